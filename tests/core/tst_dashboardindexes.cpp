// The indexes start-up adds: the dashboard's statements use them, and still count what they should.
#include "accounts/cashbankledgers.h"
#include "accounts/daybookdata.h"
#include "accounts/ledgerstore.h"
#include "core/clock.h"
#include "core/dashboard.h"
#include "fees/feedues.h"
#include "core/dashboardtotals.h"
#include "core/database.h"
#include "core/schema.h"
#include "core/startuppreparation.h"
#include "app/startup.h"
#include "fees/dailyfeereportdata.h"
#include "fees/receipttotals.h"
#include "students/studentcounts.h"
#include "support/testdatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

class TestDashboardIndexes : public QObject
{
    Q_OBJECT

private slots:
    void dashboardStatementsReadNoWholeTable_data();
    void dashboardStatementsReadNoWholeTable();
    void startupAddsTheIndexesToAnOlderFile();
    void receiptsOfADayOrARangeUseTheDateIndex_data();
    void receiptsOfADayOrARangeUseTheDateIndex();
    void dayBookHistoryReadsOnlyCoveringIndexes_data();
    void dayBookHistoryReadsOnlyCoveringIndexes();
    void todaysSumCountsEveryDateShape_data();
    void todaysSumCountsEveryDateShape();
    void gendersCountInAnySpelling();
    void pendingDuesTakeEachSessionsLatestReceipt();
};

namespace {

QString shape(const QDate &day, const char *format)
{
    return day.toString(QLatin1String(format));
}

// The plan's detail lines for a statement, prepared and bound as the
// dashboard binds it.
QStringList planOf(const QSqlDatabase &db, const QString &statement, const QDate &today)
{
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + statement))
        return {query.lastError().text()};
    // Positional places and ":day" take the day (the driver refuses to run
    // with any unbound).
    for (int place = int(statement.count(QLatin1Char('?'))); place > 0; --place)
        query.addBindValue(shape(today, "yyyy-MM-dd"));
    if (statement.contains(QRegularExpression(QStringLiteral(":day\\b"))))
        query.bindValue(QStringLiteral(":day"), shape(today, "yyyy-MM-dd"));
    if (statement.contains(QLatin1String(":t1"))) {
        query.bindValue(QStringLiteral(":t1"), shape(today, "yyyy-MM-dd") + QLatin1Char('%'));
        query.bindValue(QStringLiteral(":t2"), shape(today, "dd-MM-yyyy") + QLatin1Char('%'));
        query.bindValue(QStringLiteral(":t3"), shape(today, "dd/MM/yyyy") + QLatin1Char('%'));
    }
    if (!query.exec())
        return {query.lastError().text()};
    QStringList lines;
    while (query.next())
        lines << query.value(3).toString();
    return lines;
}

bool addReceipt(const TestDatabase &fixture, const QString &admissionNo, double paid, double balance,
                const QString &date, const QString &session = QStringLiteral("2026-2027"))
{
    return fixture.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, grand_total, discount, paid_amount, "
                                       "balance, payment_mode, ref_no, date, academic_session) "
                                       "VALUES (?, ?, 0, ?, ?, 'Cash', '', ?, ?)"),
                        {admissionNo, paid, paid, balance, date, session});
}

} // namespace

void TestDashboardIndexes::dashboardStatementsReadNoWholeTable_data()
{
    // The program's own statements, as the dashboard runs them when the
    // running figures cannot serve it.
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("mustUse");
    QTest::newRow("female students") << QString::fromLatin1(StudentCounts::FemaleStudents) << "USING INDEX";
    QTest::newRow("male students") << QString::fromLatin1(StudentCounts::MaleStudents) << "USING INDEX";
    QTest::newRow("today's payments") << QString::fromLatin1(ReceiptTotals::TodaysCollection) << "MULTI-INDEX OR";
    QTest::newRow("total collection") << QString::fromLatin1(ReceiptTotals::TotalCollection) << "COVERING INDEX";
    // What each student owes, from the kept rows in the order of their key:
    // no sort of every student's sessions.
    QTest::newRow("pending dues of every student") << FeeDues::duesByStudent(true, {})
                                                   << "USING INDEX sqlite_autoindex_fee_student_dues_1";
}

void TestDashboardIndexes::dashboardStatementsReadNoWholeTable()
{
    QFETCH(QString, statement);
    QFETCH(QString, mustUse);
    TestDatabase fixture;
    // Without statistics SQLite plans the same for an empty table as for ten
    // years of receipts.
    const QStringList plan = planOf(fixture.db(), statement, Clock::today());
    const QString text = plan.join(QLatin1String(" | "));
    QVERIFY2(text.contains(mustUse), qPrintable(text));
    QVERIFY2(!text.contains(QLatin1String("TEMP B-TREE")), qPrintable(text));
    for (const QString &line : plan) {
        // A bare "SCAN <table>" reads every row of the table itself.
        QVERIFY2(!QRegularExpression(QStringLiteral("^SCAN \\w+$")).match(line).hasMatch(), qPrintable(text));
    }
}

void TestDashboardIndexes::startupAddsTheIndexesToAnOlderFile()
{
    // A file an earlier version wrote: the tables and rows, no indexes.
    TestDatabase fixture(false);
    {
        QSqlDatabase db = takeConnection();
        QSqlQuery query(db);
        for (const QString &statement : Schema::sharedTables())
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
    }
    QVERIFY(addReceipt(fixture, QStringLiteral("ADM-2026-001"), 500, 0, shape(Clock::today(), "yyyy-MM-dd")));
    QVERIFY(addReceipt(fixture, QStringLiteral("ADM-2026-002"), 300, 0, QStringLiteral("01/04/2026")));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, gender) VALUES ('ADM-2026-001', 'Male')")));
    const QString anyIndex = QStringLiteral(
        "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
    QCOMPARE(fixture.scalar(anyIndex).toInt(), 0);
    // The extras' own, and the one the running figures' triggers look up by
    // (the subsystems' own indexes come with them).
    QStringList startupIndexNames;
    for (const QString &statement : Schema::startupExtras() + DashboardTotals::rebuildStatements()) {
        if (statement.startsWith(QLatin1String("CREATE INDEX")))
            startupIndexNames << StartupPreparation::createdObjectName(statement);
    }
    const int startupIndexes = int(startupIndexNames.size());
    QVERIFY(startupIndexes > 0);
    const auto indexCount = [&] {
        int present = 0;
        for (const QString &name : std::as_const(startupIndexNames))
            present += schemaObjectExists(fixture.db(), QStringLiteral("index"), name) ? 1 : 0;
        return present;
    };

    removeConnection();
    QVERIFY(openStartupDatabase());
    QCOMPARE(indexCount(), startupIndexes);
    QCOMPARE(fixture.count(QStringLiteral("fee_receipts")), 2);
    // A second start finds them and changes nothing.
    QString lastError;
    QVERIFY2(Schema::createSharedTables(fixture.db(), &lastError), qPrintable(lastError));
    QCOMPARE(indexCount(), startupIndexes);
}

void TestDashboardIndexes::receiptsOfADayOrARangeUseTheDateIndex_data()
{
    // The day book's entries of one day, and the daily fee report's range
    // (its search narrows the rows read): the program's own statements.
    QTest::addColumn<QString>("statement");
    QTest::newRow("one day") << DayBookData::dayMovementsStatement(CashBankLedgers::HeadTable::Accounts);
    QTest::newRow("one day, heads table") << DayBookData::dayMovementsStatement(CashBankLedgers::HeadTable::AccountHeads);
    QTest::newRow("a range") << DailyFeeReportData::receiptsStatement();
}

void TestDashboardIndexes::receiptsOfADayOrARangeUseTheDateIndex()
{
    QFETCH(QString, statement);
    TestDatabase fixture;
    fixture.exec(LedgerStore::accountHeadsTableStatement());
    const QString text = planOf(fixture.db(), statement, Clock::today()).join(QLatin1String(" | "));
    // Either index that starts with the stored date serves it.
    QVERIFY2(QRegularExpression(QStringLiteral("SEARCH \\w+ USING (COVERING )?INDEX idx_fee_receipts_date(_paid)? \\(date"))
                 .match(text).hasMatch(),
             qPrintable(text));
}

// The balance the day book brings forward sums the school's whole history:
// it reads the covering indexes alone, never a receipt, voucher or line row.
void TestDashboardIndexes::dayBookHistoryReadsOnlyCoveringIndexes_data()
{
    QTest::addColumn<int>("heads");
    QTest::newRow("ledger accounts") << int(CashBankLedgers::HeadTable::Accounts);
    QTest::newRow("ledger heads") << int(CashBankLedgers::HeadTable::AccountHeads);
}

void TestDashboardIndexes::dayBookHistoryReadsOnlyCoveringIndexes()
{
    QFETCH(int, heads);
    TestDatabase fixture;
    fixture.exec(LedgerStore::accountHeadsTableStatement());
    const QStringList plan =
        planOf(fixture.db(), DayBookData::historyStatement(CashBankLedgers::HeadTable(heads)), Clock::today());
    const QString text = plan.join(QLatin1String(" | "));
    for (const char *table : {"h", "d", "fee_receipts"}) {
        const QString search = QStringLiteral("SEARCH %1 USING COVERING INDEX").arg(QLatin1String(table));
        QVERIFY2(text.contains(search), qPrintable(text));
    }
    for (const QString &line : plan) {
        QVERIFY2(!line.startsWith(QLatin1String("SCAN h")) && !line.startsWith(QLatin1String("SCAN d"))
                     && !line.startsWith(QLatin1String("SCAN fee_receipts")),
                 qPrintable(text));
    }
}

void TestDashboardIndexes::todaysSumCountsEveryDateShape_data()
{
    const QDate today = QDate::currentDate();
    const QDate yesterday = today.addDays(-1);
    const QDate tomorrow = today.addDays(1);
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("counted");
    QTest::newRow("yyyy-MM-dd") << shape(today, "yyyy-MM-dd") << true;
    QTest::newRow("with a time") << shape(today, "yyyy-MM-dd") + QStringLiteral(" 10:15:00") << true;
    QTest::newRow("dd-MM-yyyy") << shape(today, "dd-MM-yyyy") << true;
    QTest::newRow("dd/MM/yyyy") << shape(today, "dd/MM/yyyy") << true;
    QTest::newRow("ISO with T") << shape(today, "yyyy-MM-dd") + QStringLiteral("T08:00") << true;
    QTest::newRow("yesterday") << shape(yesterday, "yyyy-MM-dd") << false;
    QTest::newRow("yesterday with a time") << shape(yesterday, "yyyy-MM-dd") + QStringLiteral(" 23:59:59") << false;
    QTest::newRow("tomorrow dd-MM-yyyy") << shape(tomorrow, "dd-MM-yyyy") << false;
    QTest::newRow("a year ago dd/MM/yyyy") << shape(today.addYears(-1), "dd/MM/yyyy") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestDashboardIndexes::todaysSumCountsEveryDateShape()
{
    QFETCH(QString, date);
    QFETCH(bool, counted);
    TestDatabase fixture;
    // Neighbours on both sides of today in the index, which must not count.
    QVERIFY(addReceipt(fixture, QStringLiteral("ADM-1"), 1, 0, shape(QDate::currentDate().addDays(-1), "yyyy-MM-dd")));
    QVERIFY(addReceipt(fixture, QStringLiteral("ADM-1"), 2, 0, shape(QDate::currentDate().addDays(1), "dd/MM/yyyy")));
    QVERIFY(addReceipt(fixture, QStringLiteral("ADM-2"), 250.5, 0, date));

    const DashboardFigures figures = loadDashboardFigures(fixture.db(), QDate::currentDate());
    QCOMPARE(figures.todaysCollection, counted ? 250.5 : 0.0);
    QCOMPARE(figures.totalCollection, 253.5);
}

void TestDashboardIndexes::gendersCountInAnySpelling()
{
    TestDatabase fixture;
    const QStringList genders{"Female", " female", "FEMALE ", "F", "Male", "male", " MALE ", "M", "Other", "", "Femal"};
    int number = 0;
    for (const QString &gender : genders) {
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, gender) VALUES (?, ?)"),
                             {QStringLiteral("ADM-%1").arg(++number), gender}));
    }
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no) VALUES ('ADM-NULL')")));

    const DashboardFigures figures = loadDashboardFigures(fixture.db(), QDate::currentDate());
    QCOMPARE(figures.totalStudents, 12);
    QCOMPARE(figures.femaleStudents, 3);
    QCOMPARE(figures.maleStudents, 3);
}

void TestDashboardIndexes::pendingDuesTakeEachSessionsLatestReceipt()
{
    TestDatabase fixture;
    // Students of an older file, their sessions' classes not recorded: each
    // session owes the balance of its latest receipt.
    for (const char *student : {"ADM-1", "ADM-2", "ADM-3"})
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no) VALUES (?)"),
                             {QString::fromLatin1(student)}));
    // Receipts of several students interleaved, so that the index order
    // (by admission number) differs from the order they were written in.
    QVERIFY(addReceipt(fixture, QStringLiteral("ADM-2"), 100, 400, QStringLiteral("2026-04-01")));
    QVERIFY(addReceipt(fixture, QStringLiteral("ADM-1"), 100, 500, QStringLiteral("2026-04-02")));
    QVERIFY(addReceipt(fixture, QStringLiteral("ADM-3"), 100, 50, QStringLiteral("2026-04-03")));
    QVERIFY(addReceipt(fixture, QStringLiteral("ADM-1"), 500, 0, QStringLiteral("2026-05-02")));
    QVERIFY(addReceipt(fixture, QStringLiteral("ADM-2"), 100, 70, QStringLiteral("2026-05-03")));
    QVERIFY(addReceipt(fixture, QStringLiteral("adm-2"), 100, 300, QStringLiteral("2026-05-04")));
    QVERIFY(addReceipt(fixture, QStringLiteral("ADM-3"), 100, -20, QStringLiteral("2026-06-03")));
    // ADM-1's first receipt of the next session leaves this one's 250 owed.
    QVERIFY(addReceipt(fixture, QStringLiteral("ADM-1"), 100, 250, QStringLiteral("2026-03-02"),
                       QStringLiteral("2025-2026")));
    QVERIFY(addReceipt(fixture, QStringLiteral("ADM-1"), 100, 900, QStringLiteral("2027-04-02"),
                       QStringLiteral("2027-2028")));

    // ADM-1 owes 250 of 2025-2026, nothing of 2026-2027 and 900 of
    // 2027-2028; ADM-2 owes 300 (its latest receipt, typed "adm-2" at the
    // counter, is the same student's); ADM-3 overpaid (-20).
    const DashboardFigures figures = loadDashboardFigures(fixture.db(), QDate(2027, 4, 2));
    QCOMPARE(figures.pendingDues, 1430.0);
}

QTEST_MAIN(TestDashboardIndexes)
#include "tst_dashboardindexes.moc"
