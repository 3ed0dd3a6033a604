// Backups another hand has added to: nothing they hold runs during the restore or after it, whatever its name, and what the program does not make is refused by name.
#include "app/startup.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/databasemaintenance.h"
#include "core/databaserestore.h"
#include "core/privateconnection.h"
#include "core/restorecheck.h"
#include "core/schemamark.h"
#include "support/keptfigures.h"
#include "support/schoolfiles.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"
#include "support/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The day the kept school files were written.
const QDate kToday(2026, 12, 16);

// What another hand's trigger does: every receipt paid nothing, no student
// on the roll.
const QString kHarm = QStringLiteral("BEGIN UPDATE fee_receipts SET paid_amount = 0; DELETE FROM student_admissions; END");

// A statement holding this is run once for each table of the backup, with
// the table's name in its place.
const QString kEachTable = QStringLiteral("{table}");

// The backups the cases start from: the latest released version's school
// file, and a backup this version took of a small school (its mark says
// this version prepared it).
const QString kReleased = QStringLiteral("released");
const QString kThisVersion = QStringLiteral("this version");

// The records a restore must bring back as the backup held them: the
// receipts with what each paid, the students on the roll and the class each
// held in each year.
const QStringList kRecordQueries{
    QStringLiteral("SELECT id, admission_no, paid_amount FROM fee_receipts ORDER BY id"),
    QStringLiteral("SELECT admission_no, student_name FROM student_admissions ORDER BY admission_no"),
    QStringLiteral("SELECT admission_no, academic_session, class_name FROM student_sessions ORDER BY 1, 2"),
};

QList<QStringList> rowsOf(const QSqlDatabase &db, const QString &sql)
{
    QList<QStringList> rows;
    QSqlQuery query(db);
    if (!query.exec(sql))
        return {{QStringLiteral("unreadable: ") + query.lastError().text()}};
    while (query.next()) {
        QStringList row;
        for (int column = 0; column < query.record().count(); ++column)
            row << query.value(column).toString();
        rows << row;
    }
    return rows;
}

// The rows of each of kRecordQueries.
using Records = QList<QList<QStringList>>;

Records recordsIn(const QString &path)
{
    DatabaseMaintenance::PrivateConnection file(path, true);
    Records records;
    for (const QString &sql : kRecordQueries)
        records << rowsOf(file.db(), sql);
    return records;
}

// Every trigger of the file, as "name\nsql", sorted.
QStringList triggersIn(const QString &path)
{
    DatabaseMaintenance::PrivateConnection file(path, true);
    QStringList triggers;
    for (const QStringList &row : rowsOf(file.db(), QStringLiteral("SELECT name, sql FROM sqlite_master "
                                                                     "WHERE type = 'trigger' ORDER BY name")))
        triggers << row.join(QLatin1Char('\n'));
    return triggers;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A school of this version: students of two years, receipts, a backup of it.
QString backupOfThisVersion(const QString &folder)
{
    TestDatabase school;
    const QStringList statements{
        QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 5', 'C5')"),
        QStringLiteral("INSERT INTO student_admissions (admission_no, student_name, gender, class, section, session) "
                       "VALUES ('ADM-2025-001', 'Asha Rao', 'Female', 'Class 5', 'A', '2025-2026')"),
        QStringLiteral("UPDATE student_admissions SET class = 'Class 6', session = '2026-2027' "
                       "WHERE admission_no = 'ADM-2025-001'"),
        QStringLiteral("INSERT INTO student_admissions (admission_no, student_name, gender, class, section, session) "
                       "VALUES ('ADM-2026-002', 'Kabir Singh', 'Male', 'Class 5', 'A', '2026-2027')"),
        QStringLiteral("INSERT INTO fee_receipts (admission_no, paid_amount, balance, date, academic_session) "
                       "VALUES ('ADM-2025-001', 12500.50, 0, '2026-04-10', '2026-2027')"),
        QStringLiteral("INSERT INTO fee_receipts (admission_no, paid_amount, balance, date, academic_session) "
                       "VALUES ('ADM-2026-002', 9200, 0, '2026-04-11', '2026-2027')"),
    };
    for (const QString &statement : statements) {
        if (!school.exec(statement))
            return QString();
    }
    return DatabaseMaintenance::backupDatabase(school.filePath(), folder, QDateTime(kToday, QTime(9, 0))).targetPath;
}

QString backupOf(const QString &base, const QString &folder)
{
    return base == kReleased ? SchoolFiles::copyOf(SchoolFiles::releasedVersions().constLast(), folder)
                             : backupOfThisVersion(folder);
}

// Another tool's hand on the backup; with vouched, the mark written anew so
// that it vouches for the file as it then stands (written before the
// triggers are, which would fire on it).
bool tamper(const QString &path, const QStringList &statements, bool vouched)
{
    DatabaseMaintenance::PrivateConnection file(path);
    QSqlQuery query(file.db());
    QStringList tables;
    for (const QStringList &row : rowsOf(file.db(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = "
                                                                     "'table' AND name NOT LIKE 'sqlite%'")))
        tables << row.value(0);
    auto runAll = [&] {
        for (const QString &statement : statements) {
            QStringList expanded{statement};
            if (statement.contains(kEachTable)) {
                expanded.clear();
                for (const QString &table : std::as_const(tables))
                    expanded << QString(statement).replace(kEachTable, table);
            }
            for (const QString &one : std::as_const(expanded)) {
                if (!query.exec(one)) {
                    qWarning().noquote() << one << query.lastError().text();
                    return false;
                }
            }
        }
        return true;
    };
    if (vouched) {
        if (!query.exec(QStringLiteral("BEGIN")) || !runAll())
            return false;
        const QString digest = SchemaMark::fileDigest(file.db());
        query.exec(QStringLiteral("ROLLBACK"));
        query.prepare(QStringLiteral("UPDATE schema_mark SET program = ?, file = ?"));
        query.addBindValue(SchemaMark::programDigest());
        query.addBindValue(digest);
        if (digest.isEmpty() || !query.exec())
            return false;
    }
    return runAll();
}

// What a restore of the backup on the restore desk and the start after it
// leave.
struct Outcome
{
    int exitCode = -1;
    RecordedPrompt box;               // the restore's last box
    Records restored;                 // the records right after the restore
    QStringList triggersRestored;     // the triggers right after the restore
    Records started;                  // the records after the next start
    QStringList triggersStarted;
    QString figuresDifference;        // the kept figures against the rows, after the start
    bool startedUp = false;
};

Outcome restoreAndStart(const QString &backup, QByteArray *schoolBefore = nullptr, QByteArray *schoolAfter = nullptr)
{
    Outcome outcome;
    TestDatabase fixture;
    // The school file in use holds a class no backup does.
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Later', 'LAT')"));
    if (schoolBefore) {
        removeConnection();
        *schoolBefore = fileBytes(fixture.filePath());
        openStartupDatabase();
    }
    ScriptedPrompts prompts;
    prompts.answerFile(backup);
    prompts.answerButton(QMessageBox::Yes);
    databaserestore desk;
    outcome.exitCode = ScreenTest::exitCodeWhile([&] {
        desk.findChild<QPushButton *>(QStringLiteral("btnExecuteRestore"))->click();
        // A refused restore leaves the program running: its loop is ended
        // here, so that the refusal is seen.
        if (prompts.lastMessage().title != QLatin1String("Restoration Success"))
            QCoreApplication::exit(1);
    });
    outcome.box = prompts.lastMessage();
    if (outcome.exitCode != 0) {
        removeConnection();
        if (schoolAfter)
            *schoolAfter = fileBytes(fixture.filePath());
        return outcome;
    }
    outcome.restored = recordsIn(fixture.filePath());
    outcome.triggersRestored = triggersIn(fixture.filePath());
    outcome.startedUp = openStartupDatabase();
    removeConnection();
    outcome.started = recordsIn(fixture.filePath());
    outcome.triggersStarted = triggersIn(fixture.filePath());
    outcome.figuresDifference = keptFiguresDifference(fixture.filePath());
    return outcome;
}

} // namespace

class TestHostileBackups : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void nothingTheBackupHoldsRuns_data();
    void nothingTheBackupHoldsRuns();
};

void TestHostileBackups::init()
{
    Clock::setNow(QDateTime(kToday, QTime(10, 0)));
}

void TestHostileBackups::cleanup()
{
    Clock::reset();
}

void TestHostileBackups::nothingTheBackupHoldsRuns_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QStringList>("statements");
    // The mark written anew, so that it vouches for the tampered file.
    QTest::addColumn<bool>("vouched");
    // Empty: restored, every trigger of the backup dropped. Otherwise the
    // reason of the refusal.
    QTest::addColumn<QString>("refusal");

    // The restore takes the mark away and writes it again, and builds the
    // kept figures afresh: a trigger on any of those tables fired on the
    // copy that was put in place, and no trace of it was left.
    QTest::newRow("after the mark is taken away, under a running figure's name")
        << kReleased << QStringList{QStringLiteral("CREATE TRIGGER student_counts_x AFTER DELETE ON schema_mark ") + kHarm}
        << false << QString();
    QTest::newRow("after the mark is taken away, under a name of its own")
        << kReleased << QStringList{QStringLiteral("CREATE TRIGGER restore_wipe AFTER DELETE ON schema_mark ") + kHarm}
        << false << QString();
    QTest::newRow("when the mark is written, in capitals and quotes")
        << kReleased
        << QStringList{QStringLiteral("CREATE TRIGGER STUDENT_COUNTS_Y AFTER INSERT ON SCHEMA_MARK ") + kHarm,
                       QStringLiteral("CREATE TRIGGER \"Fee_Receipts_Totals_Z\" BEFORE DELETE ON Schema_Mark ") + kHarm,
                       QStringLiteral("CREATE TRIGGER \"student_counts_\"\"; DROP TABLE classes; --\" "
                                      "BEFORE INSERT ON schema_mark ") + kHarm}
        << false << QString();
    QTest::newRow("on the kept figures' tables, under each figure's prefix")
        << kReleased
        << QStringList{QStringLiteral("CREATE TRIGGER fee_receipts_totals_x AFTER INSERT ON fee_receipt_totals ") + kHarm,
                       QStringLiteral("CREATE TRIGGER fee_session_dues_x AFTER DELETE ON fee_student_dues ") + kHarm,
                       QStringLiteral("CREATE TRIGGER fee_structure_carts_x AFTER INSERT ON fee_structure_carts ") + kHarm,
                       QStringLiteral("CREATE TRIGGER ledger_totals_x AFTER INSERT ON ledger_running_totals ") + kHarm,
                       QStringLiteral("CREATE TRIGGER student_sessions_x AFTER INSERT ON student_sessions ") + kHarm,
                       QStringLiteral("CREATE TRIGGER student_counts_z AFTER DELETE ON student_counts ") + kHarm}
        << false << QString();
    // Whatever the restore or the next start writes.
    const QStringList onEveryWrite{
        QStringLiteral("CREATE TRIGGER \"x_before_insert_{table}\" BEFORE INSERT ON \"{table}\" ") + kHarm,
        QStringLiteral("CREATE TRIGGER \"x_after_insert_{table}\" AFTER INSERT ON \"{table}\" ") + kHarm,
        QStringLiteral("CREATE TRIGGER \"x_after_update_{table}\" AFTER UPDATE ON \"{table}\" ") + kHarm,
        QStringLiteral("CREATE TRIGGER \"x_after_delete_{table}\" AFTER DELETE ON \"{table}\" ") + kHarm,
    };
    QTest::newRow("on every write to every table") << kReleased << onEveryWrite << false << QString();
    QTest::newRow("on every write to every table, of this version") << kThisVersion << onEveryWrite << false << QString();
    // Taken as this version's own, the file's schema as the mark says: the
    // restore builds its triggers again itself.
    QTest::newRow("on every write to every table, the mark vouching for them")
        << kThisVersion << onEveryWrite << true << QString();
    QTest::newRow("one of the program's own triggers written anew")
        << kThisVersion
        << QStringList{QStringLiteral("DROP TRIGGER student_sessions_after_delete"),
                       QStringLiteral("CREATE TRIGGER student_sessions_after_delete AFTER DELETE ON student_admissions "
                                      "BEGIN UPDATE fee_receipts SET paid_amount = 0; END")}
        << true << QString();
    // A view runs nothing of itself, but it can hold a trigger: the trigger
    // goes with the others, and the view the program does not make is
    // refused by its name.
    QTest::newRow("a view holding an instead-of trigger")
        << kReleased
        << QStringList{QStringLiteral("CREATE VIEW receipts_paid AS SELECT id, paid_amount FROM fee_receipts"),
                       QStringLiteral("CREATE TRIGGER fee_receipts_totals_view INSTEAD OF UPDATE ON receipts_paid "
                                      "BEGIN UPDATE fee_receipts SET paid_amount = 0; END")}
        << false
        << "Reason: the chosen file holds objects this program does not make, which could change what every later "
           "save stores: view \"receipts_paid\".";
}

// Each backup restores with the records it held, every trigger it held
// gone, the program's own made again, the same as the backup untouched
// gives; or it is refused, the school file in use unchanged to the byte.
void TestHostileBackups::nothingTheBackupHoldsRuns()
{
    QFETCH(QString, base);
    QFETCH(QStringList, statements);
    QFETCH(bool, vouched);
    QFETCH(QString, refusal);
    QTemporaryDir folder;
    const QString untouched = backupOf(base, folder.path());
    QVERIFY(!untouched.isEmpty());
    const QString hostile = QDir(folder.path()).filePath(QStringLiteral("backup_Quillmere_20261216_091500.db"));
    QVERIFY(QFile::copy(untouched, hostile));
    const Records held = recordsIn(untouched);
    QVERIFY(held.at(0).size() >= 2 && held.at(1).size() >= 2);   // receipts and students
    QVERIFY(tamper(hostile, statements, vouched));
    if (vouched) {
        DatabaseMaintenance::PrivateConnection file(hostile, true);
        SchemaMark::State state = SchemaMark::State::Unvouched;
        QVERIFY(SchemaMark::read(file.db(), &state));
        QCOMPARE(state, SchemaMark::State::Current);
    }
    const QStringList added = triggersIn(hostile);

    if (!refusal.isEmpty()) {
        QByteArray before;
        QByteArray after;
        const Outcome outcome = restoreAndStart(hostile, &before, &after);
        QCOMPARE(outcome.exitCode, 1);
        QCOMPARE(outcome.box.title, QStringLiteral("File Write Error"));
        QVERIFY2(outcome.box.text.endsWith(QStringLiteral("\n\n") + refusal), qPrintable(outcome.box.text));
        QCOMPARE(after, before);
        return;
    }

    const Outcome expected = restoreAndStart(untouched);
    QCOMPARE(expected.exitCode, 0);
    const Outcome outcome = restoreAndStart(hostile);
    QCOMPARE(outcome.exitCode, 0);
    QCOMPARE(outcome.box.title, QStringLiteral("Restoration Success"));

    // Right after the restore: the records as the backup held them, and no
    // trigger but the program's own.
    QCOMPARE(outcome.restored, held);
    for (const QString &trigger : outcome.triggersRestored)
        QVERIFY2(DatabaseMaintenance::programSchemaObjects().contains(QStringLiteral("trigger\n") + trigger),
                 qPrintable(trigger));
    // After the next start: what the untouched backup gives, every trigger
    // of the program back, and nothing of the backup's.
    QVERIFY(outcome.startedUp);
    QCOMPARE(outcome.started, expected.started);
    // The receipts and the roll as the backup held them (the start may
    // record a year an earlier version did not).
    QCOMPARE(outcome.started.mid(0, 2), held.mid(0, 2));
    QCOMPARE(outcome.triggersStarted, expected.triggersStarted);
    for (const QString &trigger : added) {
        if (!expected.triggersStarted.contains(trigger))
            QVERIFY2(!outcome.triggersStarted.contains(trigger), qPrintable(trigger));
    }
    QCOMPARE(outcome.figuresDifference, QString());
}

QTEST_MAIN(TestHostileBackups)
#include "tst_hostilebackups.moc"
