// Figures kept for speed are never taken on trust: a restore builds them from the backup's rows, and a start builds them afresh where the file's mark cannot vouch for them.
#include "app/programschema.h"
#include "app/startup.h"
#include "core/clock.h"
#include "core/dashboard.h"
#include "core/database.h"
#include "core/databasemaintenance.h"
#include "core/databaserestore.h"
#include "core/privateconnection.h"
#include "core/schemamark.h"
#include "fees/feedefaultersdata.h"
#include "support/keptfigures.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"
#include "support/testdatabase.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

const QDate kToday(2026, 12, 14);   // in the session 2026-2027

// A small school with what every kept figure follows: students of two
// sessions, the structure of their classes, receipts with their lines, and
// vouchers on the cash and an expense ledger.
void fillSchool(const TestDatabase &fixture)
{
    for (const QString &session : {QStringLiteral("2025-2026"), QStringLiteral("2026-2027")}) {
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_structure_master (class_name, academic_session, "
                                            "particular_name, amount) VALUES ('Class 5', ?, 'Tuition Fee', 24000), "
                                            "('Class 5', ?, 'Exam Fee', 1500)"),
                             {session, session}));
    }
    for (int n = 1; n <= 6; ++n) {
        const QString admissionNo = QStringLiteral("ADM-2025-%1").arg(n, 3, 10, QLatin1Char('0'));
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, student_name, class, section, "
                                            "session, gender) VALUES (?, ?, 'Class 5', 'A', '2026-2027', ?)"),
                             {admissionNo, QStringLiteral("Student %1").arg(n),
                              n % 2 ? QStringLiteral("Female") : QStringLiteral("Male")}));
        for (const QString &session : {QStringLiteral("2025-2026"), QStringLiteral("2026-2027")}) {
            const double paid = 5000.0 + 250.0 * n;
            QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, grand_total, discount, "
                                                "paid_amount, balance, payment_mode, ref_no, date, academic_session) "
                                                "VALUES (?, 25500, 0, ?, ?, 'Cash', '', ?, ?)"),
                                 {admissionNo, paid, 25500.0 - paid,
                                  session.startsWith(QLatin1String("2025")) ? QStringLiteral("2025-06-10")
                                                                            : QStringLiteral("2026-06-10"),
                                  session}));
            QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_receipt_items (receipt_id, fee_name, amount) "
                                                "VALUES (last_insert_rowid(), 'Tuition Fee', ?)"),
                                 {paid}));
        }
    }
    for (int n = 1; n <= 4; ++n) {
        const QString number = QStringLiteral("VCH-202609-%1").arg(n, 4, 10, QLatin1Char('0'));
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO voucher_headers (voucher_no, voucher_date, voucher_type, "
                                            "total_amount) VALUES (?, ?, 'Payment', ?)"),
                             {number, QDate(2026, 9, n).toString(Qt::ISODate), 1000.0 * n}));
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO voucher_details (voucher_no, line_no, account_name, debit_amt, "
                                            "credit_amt) VALUES (?, 1, 'Office Expenses', ?, 0), (?, 2, 'Cash Account', 0, ?)"),
                             {number, 1000.0 * n, number, 1000.0 * n}));
    }
}

// What another tool can do to the kept figures: raise the dues of a session
// by 11,00,000.00 (the dashboard's pending dues then read that much more
// than the defaulters list), or every row of the ledgers' running totals.
const QString kRaiseDues = QStringLiteral("UPDATE fee_dues_totals SET dues_paise = dues_paise + 110000000");
const QString kRaiseLedgers = QStringLiteral("UPDATE ledger_running_totals SET debit = debit + 100");

bool runOn(const QString &path, const QStringList &statements)
{
    DatabaseMaintenance::PrivateConnection tool(path);
    QSqlQuery query(tool.db());
    for (const QString &statement : statements) {
        if (!query.exec(statement)) {
            qWarning() << statement << query.lastError().text();
            return false;
        }
    }
    return true;
}

// The dashboard's pending dues against the defaulters list on the same file,
// and every kept figure against a fresh build: all of them must tell the
// rows' story.
void checkEveryReaderAgrees(const QString &path, const char *when)
{
    const QString difference = keptFiguresDifference(path);
    QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(when), difference)));
    DatabaseMaintenance::PrivateConnection file(path, true);
    const DashboardFigures figures = loadDashboardFigures(file.db(), kToday);
    const FeeDefaultersData::DefaultersResult defaulters = FeeDefaultersData::loadDefaulters(file.db(), QString(), kToday);
    QVERIFY(defaulters.ok);
    qint64 outstanding = 0;
    for (const FeeDefaultersData::Defaulter &row : defaulters.rows)
        outstanding += row.outstanding;
    QVERIFY2(outstanding > 0, when);
    QCOMPARE(qRound64(figures.pendingDues * 100), outstanding);
}

} // namespace

class TestKeptFigures : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void restoreBuildsTheFiguresFromTheBackupsRows_data();
    void restoreBuildsTheFiguresFromTheBackupsRows();
    void startBuildsAfreshWhatTheMarkCannotVouchFor_data();
    void startBuildsAfreshWhatTheMarkCannotVouchFor();
};

void TestKeptFigures::init()
{
    registerProgramSchema();
    Clock::setNow(QDateTime(kToday, QTime(10, 0)));
}

void TestKeptFigures::cleanup()
{
    Clock::reset();
}

void TestKeptFigures::restoreBuildsTheFiguresFromTheBackupsRows_data()
{
    QTest::addColumn<QStringList>("edits");
    // What the next start makes of the restored file: a backup this version
    // prepared is taken as it is; any other is prepared, its figures as the
    // restore built them.
    QTest::addColumn<SchemaMark::State>("restoredMark");
    const SchemaMark::State current = SchemaMark::State::Current;
    QTest::newRow("a session's dues raised by hand") << QStringList{kRaiseDues} << current;
    QTest::newRow("every row of the ledgers' totals raised") << QStringList{kRaiseLedgers} << current;
    // The backup says it was prepared by this version: the restore builds
    // its figures all the same.
    QTest::newRow("both, in a file whose mark is this version's") << QStringList{kRaiseDues, kRaiseLedgers} << current;
    QTest::newRow("both, in a backup of an earlier version")
        << QStringList{kRaiseDues, kRaiseLedgers, QStringLiteral("DROP TABLE schema_mark")}
        << SchemaMark::State::OtherVersion;
    // An earlier version kept the fee structure's particulars in the dues'
    // trigger text, with no table of them.
    QTest::newRow("a backup without the particulars' rows")
        << QStringList{kRaiseDues, QStringLiteral("DROP TABLE fee_structure_particulars"),
                       QStringLiteral("DROP TABLE schema_mark")}
        << SchemaMark::State::OtherVersion;
}

// A backup edited by another tool (or damaged on a pen drive where the
// figures live) restores with figures no row supports unless the restore
// builds them; right after the restore and after the next start every
// reader tells the rows' story.
void TestKeptFigures::restoreBuildsTheFiguresFromTheBackupsRows()
{
    QFETCH(QStringList, edits);
    QFETCH(SchemaMark::State, restoredMark);
    TestDatabase fixture;
    fillSchool(fixture);
    checkEveryReaderAgrees(fixture.filePath(), "before the backup");
    const QString folder = QDir(fixture.directory()).filePath(QStringLiteral("backups"));
    QVERIFY(QDir().mkpath(folder));
    const QString backup =
        DatabaseMaintenance::backupDatabase(fixture.filePath(), folder, QDateTime(kToday, QTime(9, 0))).targetPath;
    QVERIFY(runOn(backup, edits));
    QVERIFY(!keptFiguresDifference(backup).isEmpty());

    ScriptedPrompts prompts;
    prompts.answerFile(backup);
    prompts.answerButton(QMessageBox::Yes);
    databaserestore desk;
    QCOMPARE(ScreenTest::exitCodeWhile(
                 [&] { desk.findChild<QPushButton *>(QStringLiteral("btnExecuteRestore"))->click(); }),
             0);
    QCOMPARE(prompts.messageTitles().last(), QStringLiteral("Restoration Success"));

    checkEveryReaderAgrees(fixture.filePath(), "right after the restore");
    QCOMPARE(markOfFile(fixture.filePath()), restoredMark);
    QVERIFY(openStartupDatabase());
    removeConnection();
    checkEveryReaderAgrees(fixture.filePath(), "after the next start");
    QCOMPARE(markOfFile(fixture.filePath()), SchemaMark::State::Current);
}

void TestKeptFigures::startBuildsAfreshWhatTheMarkCannotVouchFor_data()
{
    QTest::addColumn<QStringList>("edits");
    // Another tool's file, or an earlier version's: no mark at all.
    QTest::newRow("no mark") << QStringList{kRaiseDues, kRaiseLedgers, QStringLiteral("DROP TABLE schema_mark")};
    QTest::newRow("the mark taken away") << QStringList{kRaiseDues, QStringLiteral("DELETE FROM schema_mark")};
    // A tool that takes a trigger away writes rows the figures never see;
    // one that writes it anew leaves a schema the mark does not describe.
    QTest::newRow("a trigger of the ledgers' totals taken away")
        << QStringList{kRaiseLedgers, QStringLiteral("DROP TRIGGER ledger_totals_lines_after_insert")};
    QTest::newRow("a trigger of the dues written anew")
        << QStringList{kRaiseDues, QStringLiteral("DROP TRIGGER fee_structure_carts_after_delete"),
                       QStringLiteral("CREATE TRIGGER fee_structure_carts_after_delete AFTER DELETE ON "
                                      "fee_structure_master BEGIN SELECT 1; END")};
}

// A file whose figures the program cannot vouch for (its mark missing, or
// a schema the mark does not describe) has every figure built afresh from
// its rows at its start, and its mark written again.
void TestKeptFigures::startBuildsAfreshWhatTheMarkCannotVouchFor()
{
    QFETCH(QStringList, edits);
    TestDatabase fixture;
    fillSchool(fixture);
    removeConnection();
    QCOMPARE(markOfFile(fixture.filePath()), SchemaMark::State::Current);
    QVERIFY(runOn(fixture.filePath(), edits));
    QCOMPARE(markOfFile(fixture.filePath()), SchemaMark::State::Unvouched);

    QVERIFY(openStartupDatabase());
    removeConnection();
    checkEveryReaderAgrees(fixture.filePath(), "after the start");
    QCOMPARE(markOfFile(fixture.filePath()), SchemaMark::State::Current);
}

QTEST_MAIN(TestKeptFigures)
#include "tst_keptfigures.moc"
