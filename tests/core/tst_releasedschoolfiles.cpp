// School files that released versions wrote: a backup of each restores through the restore desk, and the program starts on each, its kept figures built from the rows and its records read as the rows say.
#include "app/startup.h"
#include "core/clock.h"
#include "core/dashboard.h"
#include "core/dashboardtotals.h"
#include "core/database.h"
#include "core/databaserestore.h"
#include "core/restorecheck.h"
#include "core/restorestaging.h"
#include "core/schemamark.h"
#include "core/textformat.h"
#include "support/keptfigures.h"
#include "support/schoolfiles.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"
#include "support/testdatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QtTest>

namespace {

// The day the kept files were written; the start settles the sessions begun
// by the day it runs.
const QDate kToday(2026, 12, 16);

// What the kept files' rows hold (tests/schoolfiles/rows.sql): four students
// on the roll, two of each gender; five receipts paying 51,500.00; owed,
// 2,000.00 of 2025-2026 (Om Prakash) and 29,700.00 of 2026-2027 (Om Prakash
// 14,500.00 with no receipt yet, Asha Rao 6,000.00, Kabir Singh 9,200.00).
constexpr int kStudents = 4;
constexpr double kPaid = 51500.0;
constexpr double kOwed = 31700.0;

} // namespace

class TestReleasedSchoolFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void releasedVersionsFileRestoresAndStarts_data();
    void releasedVersionsFileRestoresAndStarts();
};

void TestReleasedSchoolFiles::init()
{
    Clock::setNow(QDateTime(kToday, QTime(10, 0)));
}

void TestReleasedSchoolFiles::cleanup()
{
    Clock::reset();
}

void TestReleasedSchoolFiles::releasedVersionsFileRestoresAndStarts_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("restored");
    const QStringList versions = SchoolFiles::releasedVersions();
    for (const QString &version : versions) {
        // A backup the school took before it upgraded, restored on the
        // restore desk; and the same file found in place as the school file
        // when the upgraded program first starts.
        QTest::addRow("%s, restored", qPrintable(version)) << version << true;
        QTest::addRow("%s, started in place", qPrintable(version)) << version << false;
    }
}

void TestReleasedSchoolFiles::releasedVersionsFileRestoresAndStarts()
{
    QFETCH(QString, version);
    QFETCH(bool, restored);
    TestDatabase fixture;
    // The school file in use holds a class the kept files do not.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Later', 'LAT')")));
    const QString folder = QDir(fixture.directory()).filePath(QStringLiteral("backups"));
    QVERIFY(QDir().mkpath(folder));
    const QString backup = SchoolFiles::copyOf(version, folder);
    QVERIFY(!backup.isEmpty());

    if (restored) {
        {
            // The check alone first, so that a refusal is told by its reason.
            DatabaseMaintenance::StagedRestore staged(backup, fixture.filePath());
            QVERIFY2(staged.isReady(), qPrintable(staged.refusalReason()));
        }
        ScriptedPrompts prompts;
        prompts.answerFile(backup);
        prompts.answerButton(QMessageBox::Yes);
        databaserestore desk;
        const int exitCode = ScreenTest::exitCodeWhile([&] {
            desk.findChild<QPushButton *>(QStringLiteral("btnExecuteRestore"))->click();
            // A refused restore leaves the program running: its loop is
            // ended here, so that the refusal's words are seen below.
            if (prompts.lastMessage().title != QLatin1String("Restoration Success"))
                QCoreApplication::exit(1);
        });
        QVERIFY2(prompts.lastMessage().title == QLatin1String("Restoration Success"),
                 qPrintable(prompts.lastMessage().text));
        QCOMPARE(exitCode, 0);
        QVERIFY(!QSqlDatabase::contains(QLatin1String(kMainConnection)));
        QCOMPARE(keptFiguresDifference(fixture.filePath()), QString());
    } else {
        removeConnection();
        QVERIFY(QFile::remove(fixture.filePath()));
        QVERIFY(QFile::rename(backup, fixture.filePath()));
    }

    // The next start.
    QVERIFY(openStartupDatabase());
    const QSqlDatabase db = fixture.db();
    QCOMPARE(fixture.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT class_name FROM classes ORDER BY class_code")),
             (QList<QStringList>{{QStringLiteral("Class 5")}, {QStringLiteral("Class 6")}, {QStringLiteral("Class 7")}}));
    QVERIFY(DashboardTotals::isComplete(db));
    const DashboardTotals::Reading kept = DashboardTotals::read(db, QDate(2026, 12, 14));
    QVERIFY(kept.receiptsLive && kept.studentsLive);
    QCOMPARE(keptFiguresDifference(fixture.filePath()), QString());
    QCOMPARE(markOfFile(fixture.filePath()), SchemaMark::State::Current);
    // What the start left is all the program's own: a backup taken now
    // restores too. The earlier versions' running figures are gone, their
    // triggers with them: every trigger is one this version makes.
    bool read = false;
    QCOMPARE(DatabaseMaintenance::foreignSchemaObjects(db, &read), QStringList());
    QVERIFY(read);
    const QList<QStringList> triggers =
        fixture.rows(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type = 'trigger'"));
    QVERIFY(!triggers.isEmpty());
    for (const QStringList &trigger : triggers)
        QVERIFY2(DatabaseMaintenance::programSchemaObjects().contains(trigger.join(QLatin1Char('\n'))),
                 qPrintable(trigger.value(1)));

    const DashboardFigures shown = loadDashboardFigures(db, kToday);
    QCOMPARE(shown.totalStudents, kStudents);
    QCOMPARE(shown.femaleStudents, 2);
    QCOMPARE(shown.maleStudents, 2);
    QCOMPARE(formatMoney(shown.totalCollection), formatMoney(kPaid));
    QCOMPARE(shown.pendingDuesError, QString());
    QCOMPARE(formatMoney(shown.pendingDues), formatMoney(kOwed));
}

QTEST_MAIN(TestReleasedSchoolFiles)
#include "tst_releasedschoolfiles.moc"
