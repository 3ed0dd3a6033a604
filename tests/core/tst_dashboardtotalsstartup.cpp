// The fee receipts' running figures across starts: built when missing and only then, and right after a restore, the logout wipe and the reset console.
#include "core/clearallrecords.h"
#include "core/dashboard.h"
#include "core/dashboardtotals.h"
#include "core/database.h"
#include "core/databasemaintenance.h"
#include "core/databaserestore.h"
#include "app/mainwindow.h"
#include "core/schema.h"
#include "app/startup.h"
#include "core/textformat.h"
#include "fees/feedues.h"
#include "receiptfigures.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"
#include "support/testdatabase.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

#include <functional>

using namespace ReceiptFigures;

namespace {

using ScreenTest::exitCodeWhile;

// The running figures of the dues read a session's receipts by the key of
// the admission number (UPPER(TRIM(admission_no))) and academic_session;
// without the receipts' index on both, every receipt written reads every
// one before it. Wherever their triggers stand, the indexes they read by
// stand too (a receipt's lines, a student and a student's record by the
// key of the number), and SQLite answers that read from it.
void checkSessionIndexBesideTriggers(const QSqlDatabase &db, const QString &step)
{
    for (const char *index : {"idx_fee_receipts_admission_key_session", "idx_fee_receipt_items_receipt_id",
                              "idx_student_admissions_admission_key",
                              "idx_student_sessions_admission_key_session", "idx_student_sessions_class"})
        QVERIFY2(schemaObjectExists(db, QStringLiteral("index"), QLatin1String(index)),
                 qPrintable(step + QStringLiteral(": the triggers stand without ") + QLatin1String(index)));
    QSqlQuery query(db);
    QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' "
                                      "AND name LIKE 'fee!_session!_dues!_%' ESCAPE '!'")));
    QVERIFY(query.next());
    QVERIFY2(query.value(0).toInt() > 0, qPrintable(step + QStringLiteral(": no triggers of the sessions' dues")));
    QVERIFY2(schemaObjectExists(db, QStringLiteral("index"),
                                QStringLiteral("idx_fee_receipts_admission_key_session")),
             qPrintable(step + QStringLiteral(": the triggers stand without the index they read by")));
    QVERIFY(query.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT MAX(id), SUM(paid_amount) FROM fee_receipts "
                                      "WHERE UPPER(TRIM(admission_no)) IS 'ADM-1' AND academic_session IS '2026-2027'")));
    QString plan;
    while (query.next())
        plan += query.value(3).toString() + QLatin1Char('\n');
    QVERIFY2(plan.contains(QLatin1String("idx_fee_receipts_admission_key_session")),
             qPrintable(step + QStringLiteral(": ") + plan));
}

// Nothing is left of the latest balances an earlier version kept: no table,
// index or trigger of theirs, no column of their sum.
void checkLatestBalancesGone(const QSqlDatabase &db, const QString &step)
{
    QSqlQuery query(db);
    QVERIFY(query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE name LIKE '%latest%' UNION ALL "
                                      "SELECT name FROM pragma_table_info('fee_receipt_totals') "
                                      "WHERE name LIKE 'dues%'")));
    QStringList left;
    while (query.next())
        left << query.value(0).toString();
    QVERIFY2(left.isEmpty(), qPrintable(step + QStringLiteral(": ") + left.join(QStringLiteral(", "))));
}

} // namespace

class TestDashboardTotalsStartup : public QObject
{
    Q_OBJECT

private slots:
    void aNewFileHasTheIndexItsTriggersReadBy();
    void startupBuildsWhatIsMissingAndOnlyThen_data();
    void startupBuildsWhatIsMissingAndOnlyThen();
    void missingTriggersSendTheDashboardBackToEveryReceipt();
    void figuresStayRightAfterARestore_data();
    void figuresStayRightAfterARestore();
    void figuresStayRightAfterTheLogoutWipe();
    void figuresStayRightAfterTheResetConsole();
};

void TestDashboardTotalsStartup::aNewFileHasTheIndexItsTriggersReadBy()
{
    TestDatabase fixture;
    checkSessionIndexBesideTriggers(fixture.db(), QStringLiteral("a new file"));
}

void TestDashboardTotalsStartup::startupBuildsWhatIsMissingAndOnlyThen_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("writesAfterIt");
    QTest::newRow("a file an earlier version wrote") << "earlier version" << true;
    // Its receipts have no session: the sessions' dues are built all the
    // same, at the first start.
    QTest::newRow("a file from before receipts had sessions") << "before sessions" << true;
    QTest::newRow("a file from before the sessions' dues were kept") << "before sessions' dues" << true;
    QTest::newRow("a file that kept each admission number's latest balance") << "latest balances" << true;
    QTest::newRow("a trigger missing") << "DROP TRIGGER fee_receipts_totals_paid_after_delete" << true;
    // The triggers left standing without the index they read by (a tool
    // that dropped it): the next start makes it again.
    QTest::newRow("the receipts' session index dropped")
        << "DROP INDEX idx_fee_receipts_admission_key_session" << true;
    QTest::newRow("the receipts table dropped and made again") << "receipts made again" << true;
    QTest::newRow("the students table dropped and made again") << "students made again" << true;
    QTest::newRow("a trigger of another definition")
        << "DROP TRIGGER fee_receipts_totals_paid_after_update\n"
           "CREATE TRIGGER fee_receipts_totals_paid_after_update AFTER UPDATE ON fee_receipts BEGIN SELECT 1; END"
        << true;
    // (the triggers cannot write into it, so nothing is written before the start)
    QTest::newRow("a bookkeeping table of other columns")
        << "DROP TABLE fee_receipt_replaced\nCREATE TABLE fee_receipt_replaced (id INTEGER PRIMARY KEY, paid_amount)"
        << false;
}

void TestDashboardTotalsStartup::startupBuildsWhatIsMissingAndOnlyThen()
{
    QFETCH(QString, damage);
    QFETCH(bool, writesAfterIt);
    TestDatabase fixture;
    addSomeReceipts(fixture.db(), 1);
    addSomeStudents(fixture.db(), 1);
    QVERIFY(DashboardTotals::isComplete(fixture.db()));

    // A start that finds everything in place builds nothing: a row planted in
    // the kept receipts survives it.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_receipt_replaced VALUES (999, 'PLANTED', 1)")));
    removeConnection();
    QVERIFY(openStartupDatabase());
    QSqlDatabase db = fixture.db();
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM fee_receipt_replaced WHERE id = 999")).toInt(), 1);
    QVERIFY(fixture.exec(QStringLiteral("DELETE FROM fee_receipt_replaced WHERE id = 999")));

    // Writes that the triggers no longer see, then the damage.
    if (damage == QLatin1String("earlier version") || damage == QLatin1String("before sessions")) {
        for (const QString &name : DashboardTotals::triggerNames())
            QVERIFY(fixture.exec(QStringLiteral("DROP TRIGGER %1").arg(name)));
        for (const char *table : {"fee_receipt_totals", "fee_receipt_replaced",
                                  "fee_student_dues", "fee_dues_totals", "fee_dues_replaced",
                                  "fee_dues_replaced_lines", "fee_dues_pending", "fee_dues_replaced_students",
                                  "fee_structure_carts", "student_counts",
                                  "student_replaced"})
            QVERIFY(fixture.exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table))));
        if (damage == QLatin1String("before sessions")) {
            QVERIFY(fixture.exec(QStringLiteral("DROP INDEX idx_fee_receipts_admission_key_session")));
            QVERIFY(fixture.exec(QStringLiteral("ALTER TABLE fee_receipts DROP COLUMN academic_session")));
        }
        addSomeReceipts(db, 20);
        addSomeStudents(db, 20);
    } else if (damage == QLatin1String("latest balances")) {
        keepLatestBalancesAsBefore(db);
        addSomeReceipts(db, 20);
        QVERIFY(fixture.exec(QStringLiteral("DELETE FROM fee_receipts WHERE id IN (3, 4)")));
    } else if (damage == QLatin1String("before sessions' dues")) {
        dropSessionDues(db);
        addSomeReceipts(db, 20);
    } else if (damage == QLatin1String("students made again")) {
        QVERIFY(fixture.exec(QStringLiteral("DROP TABLE student_admissions")));
        QVERIFY(fixture.exec(QString::fromLatin1(Schema::StudentAdmissions)));
        addSomeStudents(db, 30);
    } else if (damage == QLatin1String("receipts made again")) {
        // As a tool that rebuilds a table does: the triggers go with the old one.
        QVERIFY(fixture.exec(QStringLiteral("CREATE TABLE receipts_copy AS SELECT * FROM fee_receipts")));
        QVERIFY(fixture.exec(QStringLiteral("PRAGMA foreign_keys = OFF")));
        QVERIFY(fixture.exec(QStringLiteral("DROP TABLE fee_receipts")));
        QVERIFY(fixture.exec(QString::fromLatin1(Schema::FeeReceipts)));
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_receipts SELECT id, admission_no, grand_total, discount, "
                                            "paid_amount, balance, payment_mode, ref_no, date, academic_session "
                                            "FROM receipts_copy WHERE id <> 5")));
        addSomeReceipts(db, 30);
    } else {
        for (const QString &statement : damage.split(QLatin1Char('\n')))
            QVERIFY2(fixture.exec(statement), qPrintable(statement));
        if (writesAfterIt) {
            QVERIFY(fixture.exec(QStringLiteral("DELETE FROM fee_receipts WHERE id IN (3, 4)")));
            addSomeReceipts(db, 40);
            QVERIFY(fixture.exec(QStringLiteral("UPDATE fee_receipts SET balance = 1.5 WHERE id = 9")));
        }
    }
    QVERIFY(!DashboardTotals::isComplete(db));
    db = QSqlDatabase();

    startAgainAndCheck(fixture, damage);
    QVERIFY(DashboardTotals::isComplete(fixture.db()));
    checkSessionIndexBesideTriggers(fixture.db(), damage);
    checkLatestBalancesGone(fixture.db(), damage);
    addSomeReceipts(fixture.db(), 50);
    addSomeStudents(fixture.db(), 50);
    checkExact(fixture.db(), QStringLiteral("after the start"));
}

void TestDashboardTotalsStartup::missingTriggersSendTheDashboardBackToEveryReceipt()
{
    TestDatabase fixture;
    const QSqlDatabase db = fixture.db();
    addSomeReceipts(db, 1);
    // While the program runs, someone drops a trigger and writes on: the
    // kept figures fall behind, and the dashboard no longer uses them.
    QVERIFY(fixture.exec(QStringLiteral("DROP TRIGGER fee_receipts_totals_paid_after_insert")));
    addSomeReceipts(db, 20);
    QVERIFY(!DashboardTotals::read(db, QDate(2026, 12, 14)).receiptsLive);
    QCOMPARE(figuresDifference(db), QString());
}

void TestDashboardTotalsStartup::figuresStayRightAfterARestore_data()
{
    QTest::addColumn<bool>("earlierVersion");
    QTest::addColumn<bool>("beforeSessionsDues");
    QTest::addColumn<bool>("eachSessionsLatestBalance");
    QTest::addColumn<bool>("eachNumbersLatestBalance");
    QTest::newRow("a backup of this version") << false << false << false << false;
    QTest::newRow("a file an earlier version wrote") << true << false << false << false;
    // The running figures of the versions before, whose triggers it holds
    // word for word: without any dues kept, and with each session's latest
    // balance kept.
    QTest::newRow("a backup taken before the sessions' dues were kept") << false << true << false << true;
    QTest::newRow("a backup that kept each session's latest balance") << false << true << true << true;
    // The version just before this one: the dues kept as now, and beside
    // the paid total each admission number's latest balance.
    QTest::newRow("a backup that kept each admission number's latest balance") << false << false << false << true;
}

void TestDashboardTotalsStartup::figuresStayRightAfterARestore()
{
    QFETCH(bool, earlierVersion);
    QFETCH(bool, beforeSessionsDues);
    QFETCH(bool, eachSessionsLatestBalance);
    QFETCH(bool, eachNumbersLatestBalance);
    TestDatabase fixture;
    addSomeReceipts(fixture.db(), 1);
    addSomeStudents(fixture.db(), 1);
    const QString folder = fixture.directory() + QStringLiteral("/backups");
    QDir().mkpath(folder);
    const QString backup = DatabaseMaintenance::backupDatabase(fixture.filePath(), folder,
                                                               QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)))
                               .targetPath;
    QVERIFY(QFileInfo::exists(backup));
    if (eachNumbersLatestBalance) {
        const QString name = QStringLiteral("latest");
        {
            QSqlDatabase before = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            before.setDatabaseName(backup);
            QVERIFY(before.open());
            keepLatestBalancesAsBefore(before);
            addSomeReceipts(before, 40);
            before.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    if (beforeSessionsDues) {
        const QString name = QStringLiteral("before");
        {
            QSqlDatabase before = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            before.setDatabaseName(backup);
            QVERIFY(before.open());
            dropSessionDues(before);
            if (eachSessionsLatestBalance) {
                // Word for word as the version that kept them wrote them.
                QSqlQuery earlier(before);
                const QStringList statements =
                    SchoolFiles::storedStatements(QStringLiteral("a7a4b2e"), QStringLiteral("*fee_session_*"));
                QCOMPARE(statements.size(), 11);
                for (const QString &statement : statements)
                    QVERIFY2(earlier.exec(statement), qPrintable(statement));
            }
            addSomeReceipts(before, 60);
            before.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    if (earlierVersion) {
        // The backup as an earlier version would have left it: receipts
        // written with no bookkeeping at all.
        const QString name = QStringLiteral("earlier");
        {
            QSqlDatabase earlier = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            earlier.setDatabaseName(backup);
            QVERIFY(earlier.open());
            QSqlQuery query(earlier);
            for (const QString &trigger : DashboardTotals::triggerNames())
                QVERIFY(query.exec(QStringLiteral("DROP TRIGGER %1").arg(trigger)));
            QVERIFY(query.exec(QStringLiteral("DROP INDEX idx_fee_receipts_admission_key_session")));
            addSomeReceipts(earlier, 60);
            addSomeStudents(earlier, 60);
            query.finish();
            earlier.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    const EveryReceipt inBackup = [&] {
        const QString name = QStringLiteral("look");
        EveryReceipt figures;
        {
            QSqlDatabase look = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            look.setDatabaseName(backup);
            look.open();
            figures = overEveryReceipt(look);
            look.close();
        }
        QSqlDatabase::removeDatabase(name);
        return figures;
    }();
    // Written after the backup, so the restore must take them away again.
    addSomeReceipts(fixture.db(), 30);
    addSomeStudents(fixture.db(), 30);

    ScriptedPrompts prompts;
    prompts.answerFile(backup);
    prompts.answerButton(QMessageBox::Yes);
    databaserestore desk;
    QCOMPARE(exitCodeWhile([&] { desk.findChild<QPushButton *>(QStringLiteral("btnExecuteRestore"))->click(); }), 0);

    startAgainAndCheck(fixture, QStringLiteral("restored"));
    checkSessionIndexBesideTriggers(fixture.db(), QStringLiteral("restored"));
    checkLatestBalancesGone(fixture.db(), QStringLiteral("restored"));
    const DashboardFigures shown = loadDashboardFigures(fixture.db(), QDate(2026, 12, 14));
    QCOMPARE(formatMoney(shown.totalCollection), formatMoney(inBackup.total));
    QCOMPARE(formatMoney(shown.pendingDues), formatMoney(inBackup.pending));
    addSomeReceipts(fixture.db(), 90);
    checkExact(fixture.db(), QStringLiteral("written after the restore"));
}

void TestDashboardTotalsStartup::figuresStayRightAfterTheLogoutWipe()
{
    TestDatabase fixture;
    addSomeReceipts(fixture.db(), 1);
    addSomeStudents(fixture.db(), 1);
    ScriptedPrompts prompts;
    prompts.answerButton(QMessageBox::Yes);
    {
        MainWindow window;
        window.show();
        QCOMPARE(exitCodeWhile([&] { window.findChild<QAction *>(QStringLiteral("actionClear_All_Dats"))->trigger(); }), 0);
    }
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Logout & Clear Data")});

    startAgainAndCheck(fixture, QStringLiteral("wiped"));
    const DashboardFigures shown = loadDashboardFigures(fixture.db(), QDate(2026, 12, 14));
    QCOMPARE(shown.totalCollection, 0.0);
    QCOMPARE(shown.pendingDues, 0.0);
    QCOMPARE(shown.totalStudents, 0);
    addSomeReceipts(fixture.db(), 1);
    addSomeStudents(fixture.db(), 1);
    checkExact(fixture.db(), QStringLiteral("written after the wipe"));
}

void TestDashboardTotalsStartup::figuresStayRightAfterTheResetConsole()
{
    TestDatabase fixture;
    addSomeReceipts(fixture.db(), 1);
    addSomeStudents(fixture.db(), 1);
    ScriptedPrompts prompts;
    prompts.answerButton(QMessageBox::Yes);
    clearallrecords console;
    console.findChild<QLineEdit *>(QStringLiteral("txtVerifyCode"))->setText(QStringLiteral("JSLRA IAG"));
    console.findChild<QPushButton *>(QStringLiteral("btnExecuteTruncate"))->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Format Complete"));

    // The reset clears the receipts, their figures with them, and makes the
    // students' table anew with its triggers: both are kept running at once.
    const DashboardTotals::Reading afterReset = DashboardTotals::read(fixture.db(), QDate(2026, 12, 14));
    QVERIFY(afterReset.receiptsLive);
    QVERIFY(afterReset.studentsLive);
    QVERIFY(FeeDues::isLive(fixture.db()));
    QCOMPARE(figuresDifference(fixture.db()), QString());
    const DashboardFigures shown = loadDashboardFigures(fixture.db(), QDate(2026, 12, 14));
    QCOMPARE(formatMoney(shown.totalCollection), formatMoney(0));
    QCOMPARE(shown.totalStudents, 0);
    addSomeReceipts(fixture.db(), 20);
    addSomeStudents(fixture.db(), 20);
    QCOMPARE(figuresDifference(fixture.db()), QString());

    startAgainAndCheck(fixture, QStringLiteral("next start after the reset"));
    addSomeStudents(fixture.db(), 40);
    checkExact(fixture.db(), QStringLiteral("admitted after the next start"));
}

QTEST_MAIN(TestDashboardTotalsStartup)
#include "tst_dashboardtotalsstartup.moc"
