// The ledgers' running totals: kept to the paisa through every kind of write from either desk, and every balance read from them the same as read from the rows, over long ranges, after the wipe, a restore and an older file's first start.
#include "accounts/daybookdata.h"
#include "accounts/headlines.h"
#include "accounts/ledgerbalance.h"
#include "accounts/ledgerstatementdata.h"
#include "accounts/ledgerstore.h"
#include "accounts/ledgertotals.h"
#include "accounts/paymentsources.h"
#include "accounts/voucherbook.h"
#include "app/startup.h"
#include "core/clock.h"
#include "core/dashboardtotals.h"
#include "core/database.h"
#include "core/databasemaintenance.h"
#include "core/restoreflow.h"
#include "core/textformat.h"
#include "statements/statementstestutil.h"
#include "support/scriptedprompts.h"
#include "support/testdatabase.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <functional>

using namespace StatementsTest;

// Each slot is a test function or, ending in _data, its row table. The tests compare the running
// totals and the readers' figures against a rebuild from the rows.
class TestLedgerTotals : public QObject
{
    Q_OBJECT

private slots:
    void keptTotalsEqualAFreshSumAfterEveryWrite_data();
    void keptTotalsEqualAFreshSumAfterEveryWrite();
    void balancesReadTheSameFromTheTotalsAsFromTheRows_data();
    void balancesReadTheSameFromTheTotalsAsFromTheRows();
    void aFractionOfAPaisaSendsTheReadersBackToTheRows();
    void anOlderFileGetsItsTotalsAtItsFirstStart();
    void anOlderBackupRestoredGetsItsTotalsAtTheNextStart();

    // Qt runs cleanup after each test function and each data row, so a clock set by one test never
    // leaks into the next.
    void cleanup() { Clock::reset(); }
};

namespace {

const QString kCash = QStringLiteral("Cash Account");
const QString kBank = QStringLiteral("HDFC Bank Account");
// The asset balance type text, as used for heads and outlooks below.
const QString kAsset = QStringLiteral("Asset/Receivable (+)");

// The rows of the running totals that hold anything, in key order.
QList<QStringList> keptRows(const QSqlDatabase &db)
{
    QList<QStringList> rows;
    QSqlQuery query(db);
    // Only rows holding something are read, so zeroed rows left by deletes compare equal to a
    // fresh build that never made them. typeof(period) catches a period stored with another type
    // but the same text. Key order makes the lists comparable row by row.
    query.exec(QStringLiteral("SELECT source, span, kind, ledger, typeof(period), period, debit, "
                              "credit, inexact, entries FROM ledger_running_totals "
                              "WHERE debit <> 0 OR credit <> 0 OR inexact <> 0 OR entries <> 0 "
                              "ORDER BY source, span, kind, ledger, period"));
    while (query.next()) {
        QStringList row;
        for (int column = 0; column < 10; ++column)
            row << query.value(column).toString();
        rows << row;
    }
    return rows;
}

// Runs `work` while the running totals are not live (one of their triggers
// dropped), then puts everything back as it was.
void withoutTotals(const QSqlDatabase &db, const std::function<void()> &work)
{
    // If no transaction is open, SAVEPOINT starts one. Rolling back to it restores the dropped
    // trigger and undoes anything work wrote.
    QSqlQuery query(db);
    QVERIFY(query.exec(QStringLiteral("SAVEPOINT rows_only")));
    // With this trigger gone the totals are not live. freshRows and verifyReadersAgree rely on
    // this to make ensure rebuild from the rows and the readers read from the rows.
    QVERIFY(query.exec(QStringLiteral("DROP TRIGGER ledger_totals_fees_after_delete")));
    work();
    QVERIFY(query.exec(QStringLiteral("ROLLBACK TO rows_only")));
    // RELEASE after the rollback ends the savepoint with nothing of work's left in the file.
    QVERIFY(query.exec(QStringLiteral("RELEASE rows_only")));
}

// The totals made afresh from the rows, as a first start makes them.
QList<QStringList> freshRows(const QSqlDatabase &db)
{
    QList<QStringList> rows;
    // The rebuild happens inside withoutTotals, so it is read and then rolled back, and the kept
    // totals stay as they were.
    withoutTotals(db, [&] {
        QSqlError error;
        QVERIFY2(DashboardTotals::ensure(db, &error), qPrintable(error.text()));
        rows = keptRows(db);
    });
    return rows;
}

// Fails when the totals are not complete or differ from a fresh build. On a mismatch it names the
// write and the first differing row.
void verifyKeptEqualsFresh(const QSqlDatabase &db, const QString &after)
{
    QVERIFY2(DashboardTotals::isComplete(db), qPrintable(after));
    const QList<QStringList> kept = keptRows(db);
    const QList<QStringList> fresh = freshRows(db);
    if (kept != fresh) {
        int first = 0;
        // Index of the first unequal row. When one list is a prefix of the other it is the shorter
        // one's size, and value() then gives an empty row, joined as nothing.
        while (first < kept.size() && first < fresh.size() && kept.at(first) == fresh.at(first))
            ++first;
        QFAIL(qPrintable(QStringLiteral("after %1: kept %2 rows, fresh %3; first difference: kept [%4], fresh [%5]")
                             .arg(after).arg(kept.size()).arg(fresh.size())
                             .arg(kept.value(first).join(QLatin1Char('|')), fresh.value(first).join(QLatin1Char('|')))));
    }
}

// A school of some years: cash, bank and a legacy ledger spelled with outer
// blanks, fees received through the years (one back-dated, one post-dated,
// one without a date), vouchers of every kind, an advance and a salary, a
// post-dated cheque and a voucher whose lines have no header.
void buildLongSchool(const TestDatabase &fixture)
{
    // buildWorkedSchool gives the base school. The bank's opening and Petty Cash are added on top,
    // and the mirror is rebuilt so Petty Cash is copied too.
    buildWorkedSchool(fixture);
    setOpening(fixture, kBank, 20000, kAsset);
    addHead(fixture, QStringLiteral("Petty Cash"), QStringLiteral("Cash in Hand"), 300, kAsset);
    LedgerStore::rebuildAccountsMirror(fixture.db());
    // Fee ids run 11 to 40 across the 30 loop passes, ten years by three months. The write cases
    // touch receipts 12 to 20 by id.
    int fee = 10;
    for (int year = 2017; year <= 2026; ++year) {
        for (int month : {4, 9, 12}) {
            // The day of the month moves with the year: 2017 % 7 = 1 gives the 6th, and 2020 % 7 =
            // 4 gives the 9th.
            const QString day = QDate(year, month, 5 + year % 7).toString(Qt::ISODate);
            // Amounts carry paise. April 2017 gives 1000 + 2017 + 4 × 10.25 = 3058.
            addFee(fixture, ++fee, day, 1000 + year + month * 10.25);
            // September's payment goes out of Petty Cash, the other months' out of Cash, for 300 +
            // month (304, 309, 312).
            addEntryVoucher(fixture, QStringLiteral("VCH-%1-%2").arg(year).arg(month), day, QStringLiteral("Payment"),
                            month == 9 ? QStringLiteral("Petty Cash") : kCash, QStringLiteral("Stationery"),
                            300 + month);
            addEntryVoucher(fixture, QStringLiteral("VCH-%1-%2-B").arg(year).arg(month), day,
                            QStringLiteral("Receipt"), kBank, QStringLiteral("Donation"), 2500.5);
        }
    }
    // Back-dated and post-dated entries, and some without a date.
    addFee(fixture, 200, QStringLiteral("2016-01-15"), 777.77);
    addFee(fixture, 201, QStringLiteral("2027-02-01"), 999);
    addFee(fixture, 202, QString(), 55);
    addEntryVoucher(fixture, QStringLiteral("VCH-POST-1"), QStringLiteral("2027-03-10"), QStringLiteral("Payment"), kCash,
                    QStringLiteral("Rent"), 4000);
    addEntryVoucher(fixture, QStringLiteral("VCH-BACK-1"), QStringLiteral("2016-02-01"), QStringLiteral("Receipt"), kCash,
                    QStringLiteral("Donation"), 125.25);
    // A header with no date, then lines with no header at all. Both are cases the totals must
    // place.
    fixture.exec(QStringLiteral("INSERT INTO voucher_headers (voucher_no, voucher_date, voucher_type) "
                                "VALUES ('VCH-UNDATED', NULL, 'Payment')"));
    addLine(fixture, QStringLiteral("VCH-UNDATED"), kCash, QStringLiteral("undated"), 0, 60);
    addLine(fixture, QStringLiteral("VCH-ORPHAN"), kCash, QStringLiteral("no header"), 0, 40);
    // The padded name is a separate ledger from 'Old Bank'. The readers ask about both spellings.
    addLine(fixture, QStringLiteral("VCH-2020-4"), QStringLiteral("  Old Bank  "), QStringLiteral("legacy"), 10, 0);
    addStaffAdvance(fixture, QStringLiteral("ADV-20250610-1"), QStringLiteral("2025-06-10"), kCash, 1500);
    addSalary(fixture, QStringLiteral("PRL-JUN25-1"), QStringLiteral("2025-06-30"), kBank, 18000, 1500);
}

using Write = std::function<void(const QSqlDatabase &)>;

// Prepares sql, binds the values in order and runs it. False on a failure to prepare or execute,
// for QVERIFY to catch.
bool run(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

// A named write applied to a connection. The name labels the data row and the failure message.
struct WriteCase
{
    const char *name;
    Write write;
};

QList<WriteCase> writeCases()
{
    return {
        {"a voucher posted", [](const QSqlDatabase &db) {
             QVERIFY(VoucherBook::postVoucher(db,
                                              VoucherBook::entryVoucher(QStringLiteral("VCH-NEW-1"),
                                                                        QStringLiteral("2026-05-02"),
                                                                        QStringLiteral("Payment"), kCash,
                                                                        QStringLiteral("Vendor"),
                                                                        QStringLiteral("Repairs"), 450.5,
                                                                        QStringLiteral("2026-05-02 10:00:00")),
                                              VoucherBook::SameNumber::NextByHighestId)
                        .ok);
         }},
        {"a post-dated and a back-dated voucher posted", [](const QSqlDatabase &db) {
             for (const char *date : {"2029-01-01", "2015-06-30"}) {
                 const QString day = QString::fromLatin1(date);
                 const VoucherBook::Outcome posted = VoucherBook::postVoucher(
                     db,
                     VoucherBook::entryVoucher(QStringLiteral("VCH-") + day, day, QStringLiteral("Receipt"), kBank,
                                               QStringLiteral("Trust"), QStringLiteral("Grant"), 10000,
                                               day + QStringLiteral(" 09:00:00")),
                     VoucherBook::SameNumber::NextByHighestId);
                 QVERIFY2(posted.ok, qPrintable(posted.error));
             }
         }},
        {"lines written before their header", [](const QSqlDatabase &db) {
             // The lines are written while no header has their number, and then the header arrives
             // with a date. The totals must move them from headerless to dated.
             QVERIFY(run(db, QStringLiteral("INSERT INTO voucher_details (voucher_no, account_name, debit_amt, "
                                            "credit_amt) VALUES ('VCH-LATE', ?, 0, 75), ('VCH-LATE', 'Misc', 75, 0)"),
                         {kCash}));
             QVERIFY(run(db, QStringLiteral("INSERT INTO voucher_headers (voucher_no, voucher_date) "
                                            "VALUES ('VCH-LATE', '2024-08-08')")));
         }},
        {"a header dated anew", [](const QSqlDatabase &db) {
             QVERIFY(run(db, QStringLiteral("UPDATE voucher_headers SET voucher_date = '2019-01-01' "
                                            "WHERE voucher_no = 'VCH-2024-9'")));
         }},
        {"a header left without a date", [](const QSqlDatabase &db) {
             QVERIFY(run(db, QStringLiteral("UPDATE voucher_headers SET voucher_date = NULL "
                                            "WHERE voucher_no = 'VCH-2023-4'")));
         }},
        {"a header numbered anew, taking the orphan lines", [](const QSqlDatabase &db) {
             // The renumbered header takes the orphan lines in, and its own former lines become
             // headerless.
             QVERIFY(run(db, QStringLiteral("UPDATE voucher_headers SET voucher_no = 'VCH-ORPHAN' "
                                            "WHERE voucher_no = 'VCH-2022-12'")));
         }},
        {"a header deleted", [](const QSqlDatabase &db) {
             QVERIFY(run(db, QStringLiteral("DELETE FROM voucher_headers WHERE voucher_no = 'VCH-2021-4-B'")));
         }},
        {"a header replaced on its number", [](const QSqlDatabase &db) {
             // REPLACE deletes any row that conflicts before inserting. In SQLite the delete
             // triggers for such rows fire only when recursive triggers are on, so this path is
             // tested apart from a plain DELETE.
             QVERIFY(run(db, QStringLiteral("INSERT OR REPLACE INTO voucher_headers (voucher_no, voucher_date) "
                                            "VALUES ('VCH-2020-9', '2026-01-31')")));
         }},
        {"a header renumbered onto another's number", [](const QSqlDatabase &db) {
             QVERIFY(run(db, QStringLiteral("UPDATE OR REPLACE voucher_headers SET voucher_no = 'VCH-2018-4' "
                                            "WHERE voucher_no = 'VCH-2025-12'")));
         }},
        {"a header replaced on its id", [](const QSqlDatabase &db) {
             // Reuses an existing header's id under the orphan number and another date, so both
             // the number and the date of that row change at once.
             QVERIFY(run(db, QStringLiteral("INSERT OR REPLACE INTO voucher_headers (id, voucher_no, voucher_date) "
                                            "SELECT id, 'VCH-ORPHAN', '2017-07-07' FROM voucher_headers "
                                            "WHERE voucher_no = 'VCH-2017-4'")));
         }},
        {"a line changed in amount, ledger and voucher", [](const QSqlDatabase &db) {
             QVERIFY(run(db, QStringLiteral("UPDATE voucher_details SET credit_amt = credit_amt + 0.35 "
                                            "WHERE voucher_no = 'VCH-2019-4' AND account_name = ?"), {kCash}));
             QVERIFY(run(db, QStringLiteral("UPDATE voucher_details SET account_name = 'Petty Cash' "
                                            "WHERE voucher_no = 'VCH-2019-12' AND account_name = ?"), {kCash}));
             // Moves the bank receipt's lines onto the post-dated voucher, changing their day.
             QVERIFY(run(db, QStringLiteral("UPDATE voucher_details SET voucher_no = 'VCH-POST-1' "
                                            "WHERE voucher_no = 'VCH-2018-12-B'")));
         }},
        {"a line deleted", [](const QSqlDatabase &db) {
             QVERIFY(run(db, QStringLiteral("DELETE FROM voucher_details WHERE voucher_no = 'VCH-2026-4'")));
         }},
        {"a line replaced and an ignored line", [](const QSqlDatabase &db) {
             // Overwrites an existing line by id. The INSERT OR IGNORE after it reuses an existing
             // id, so it inserts nothing and must change no total.
             QVERIFY(run(db, QStringLiteral("INSERT OR REPLACE INTO voucher_details (id, voucher_no, account_name, "
                                            "debit_amt, credit_amt) SELECT id, 'VCH-BACK-1', ?, 9, 0 FROM "
                                            "voucher_details WHERE voucher_no = 'VCH-2020-12' LIMIT 1"), {kBank}));
             QVERIFY(run(db, QStringLiteral("INSERT OR IGNORE INTO voucher_details (id, voucher_no, account_name, "
                                            "debit_amt, credit_amt) SELECT id, 'VCH-BACK-1', ?, 1000, 0 FROM "
                                            "voucher_details LIMIT 1"), {kCash}));
         }},
        {"a line's id moved onto another's", [](const QSqlDatabase &db) {
             // The line with the highest id takes the lowest id, and the line that held it is
             // deleted by the replace.
             QVERIFY(run(db, QStringLiteral("UPDATE OR REPLACE voucher_details SET id = (SELECT MIN(id) FROM "
                                            "voucher_details) WHERE id = (SELECT MAX(id) FROM voucher_details)")));
         }},
        {"receipts taken, re-dated, changed and deleted", [](const QSqlDatabase &db) {
             // A new dated and a new undated receipt, a re-date, a doubled amount, a date given to
             // the undated 202, and the deletion of 12 and post-dated 201.
             QVERIFY(run(db, QStringLiteral("INSERT INTO fee_receipts (admission_no, paid_amount, balance, date) "
                                            "VALUES ('ADM-9', 1234.56, 0, '2026-11-30'), ('ADM-9', 10, 0, NULL)")));
             QVERIFY(run(db, QStringLiteral("UPDATE fee_receipts SET date = '2018-03-03' WHERE id = 15")));
             QVERIFY(run(db, QStringLiteral("UPDATE fee_receipts SET paid_amount = paid_amount * 2 WHERE id = 20")));
             QVERIFY(run(db, QStringLiteral("UPDATE fee_receipts SET date = '2020-02-02' WHERE id = 202")));
             QVERIFY(run(db, QStringLiteral("DELETE FROM fee_receipts WHERE id IN (12, 201)")));
         }},
        {"receipts replaced and renumbered", [](const QSqlDatabase &db) {
             QVERIFY(run(db, QStringLiteral("INSERT OR REPLACE INTO fee_receipts (id, admission_no, paid_amount, "
                                            "balance, date) VALUES (13, 'ADM-2', 50, 0, '2026-02-02')")));
             // Receipt 16 takes id 14, so the former 14 is deleted. Id 17 already exists, so the
             // ignored insert adds nothing.
             QVERIFY(run(db, QStringLiteral("UPDATE OR REPLACE fee_receipts SET id = 14 WHERE id = 16")));
             QVERIFY(run(db, QStringLiteral("INSERT OR IGNORE INTO fee_receipts (id, paid_amount, date) "
                                            "VALUES (17, 99999, '2026-01-01')")));
         }},
        {"an advance and a salary paid", [](const QSqlDatabase &db) {
             // The salary header has no type. The lines balance: 14000 paid and 800 recovered from
             // advances make 14800 of salary.
             QVERIFY(run(db, QStringLiteral("INSERT INTO voucher_headers (voucher_no, voucher_date, voucher_type) "
                                            "VALUES ('ADV-20260701-2', '2026-07-01', 'Payment'), "
                                            "('PRL-JUL26-2', '2026-07-31', NULL)")));
             QVERIFY(run(db, QStringLiteral("INSERT INTO voucher_details (voucher_no, account_name, debit_amt, "
                                            "credit_amt) VALUES ('ADV-20260701-2', 'Staff Advances', 800, 0), "
                                            "('ADV-20260701-2', ?, 0, 800), ('PRL-JUL26-2', ?, 0, 14000), "
                                            "('PRL-JUL26-2', 'Staff Salary', 14800, 0), "
                                            "('PRL-JUL26-2', 'Staff Advances', 0, 800)"),
                         {kCash, kCash}));
         }},
        {"the voucher wipe", [](const QSqlDatabase &db) { QVERIFY(LedgerStore::wipeAllTransactions(db).ok); }},
        {"lines under other spellings of a head brought to its name", [](const QSqlDatabase &db) {
             QVERIFY(run(db, QStringLiteral("INSERT INTO voucher_headers (voucher_no, voucher_date) "
                                            "VALUES ('VCH-SPELT', '2024-03-03')")));
             QVERIFY(run(db, QStringLiteral("INSERT INTO voucher_details (voucher_no, account_name, debit_amt, "
                                            "credit_amt) VALUES ('VCH-SPELT', ' Petty Cash ', 0, 20), "
                                            "('VCH-SPELT', 'petty CASH', 0, 30), ('VCH-SPELT', 'Misc', 50, 0)")));
             // The explicit transaction lets bringLinesToHeads run inside one. The two mis-spelt
             // Petty Cash lines are moved, and the 'Misc' line has no head to go to.
             QVERIFY(run(db, QStringLiteral("BEGIN")));
             qint64 moved = 0;
             QSqlError error;
             QVERIFY2(HeadLines::bringLinesToHeads(db, &moved, &error), qPrintable(error.text()));
             QVERIFY(run(db, QStringLiteral("COMMIT")));
             QCOMPARE(moved, 2);
         }},
        {"a write rolled back", [](const QSqlDatabase &db) {
             // Everything in the transaction is rolled back, so the totals must end where they
             // began.
             QVERIFY(run(db, QStringLiteral("BEGIN")));
             QVERIFY(run(db, QStringLiteral("DELETE FROM voucher_headers")));
             QVERIFY(run(db, QStringLiteral("UPDATE fee_receipts SET paid_amount = 1")));
             QVERIFY(run(db, QStringLiteral("ROLLBACK")));
         }},
    };
}

// What every reader of a balance as on a day states, one line per figure:
// the live balances, the
// cash question's outlook, the payment sources, the ledger statements'
// openings and closings over short and long ranges, and the day book's
// balance brought forward.
QStringList readersFigures(const QSqlDatabase &db, const QList<QDate> &days)
{
    // One string per figure, so comparing two runs points at the exact reader, ledger and day that
    // differ.
    QStringList figures;
    // Besides real ledgers, the list has the padded and plain Old Bank spellings, a revenue head
    // and a name no ledger has.
    const QStringList ledgers{kCash, kBank, QStringLiteral("Petty Cash"), QStringLiteral("Stationery"),
                              QStringLiteral("Old Bank"), QStringLiteral("  Old Bank  "), QStringLiteral("Staff Advances"),
                              QStringLiteral("Tuition Fee Revenue"), QStringLiteral("No Such Ledger")};
    for (const QDate &day : days) {
        const QString on = toStoredDate(day);
        for (const QString &ledger : ledgers) {
            figures << QStringLiteral("%1 %2 live %3, as paid from %4")
                           .arg(on, ledger)
                           .arg(toPaise(LedgerBalance::liveBalanceOf(db, ledger, day)))
                           .arg(toPaise(PaymentSources::balanceAsOn(db, ledger, day)));
            const LedgerBalance::Outlook outlook = LedgerBalance::balanceOutlook(db, ledger, 100, kAsset, day);
            figures << QStringLiteral("%1 %2 outlook %3 %4, lowest %5 on %6")
                           .arg(on, ledger)
                           .arg(outlook.ok)
                           .arg(outlook.asOnPaise)
                           .arg(outlook.lowestPaise)
                           .arg(outlook.lowestDay);
            // Each statement starts from the day before, a month back, ten years back, and the
            // first day of 2016.
            for (const QDate &from : {day.addDays(-1), day.addMonths(-1), day.addYears(-10), QDate(2016, 1, 1)}) {
                const LedgerStatementData::Statement statement = LedgerStatementData::build(db, ledger, from, day);
                figures << QStringLiteral("%1 %2 statement from %3: opening %4 (%5 + %6), %7 rows, closing %8")
                               .arg(on, ledger, toStoredDate(from))
                               .arg(statement.opening.balancePaise())
                               .arg(statement.opening.vouchers.paise())
                               .arg(statement.opening.fees.paise())
                               .arg(statement.rows.size())
                               .arg(statement.closingPaise);
            }
        }
        // Asks whether 50000 can be paid from cash on the day.
        const PaymentSources::CashCheck check = PaymentSources::checkPayment(db, kCash, day, 50000);
        figures << QStringLiteral("%1 cash question: holds %2, leaves %3, lowest %4 on %5")
                       .arg(on)
                       .arg(check.balancePaise)
                       .arg(check.leavesPaise)
                       .arg(check.lowestPaise)
                       .arg(toStoredDate(check.lowestDay));
        const DayBookData::BroughtForward carried = DayBookData::broughtForward(db, day);
        figures << QStringLiteral("%1 day book: in %2, out %3, fees %4, balance %5")
                       .arg(on)
                       .arg(carried.voucherIn.paise())
                       .arg(carried.voucherOut.paise())
                       .arg(carried.fees.paise())
                       .arg(carried.balancePaise());
        figures << QStringLiteral("%1 day book closing %2").arg(on).arg(DayBookData::load(db, day).closingPaise);
    }
    return figures;
}

// Days before every entry, on the back-dated and post-dated fee days, on the salary day and long
// after every entry. Static, so every caller gets the same list.
const QList<QDate> &longRangeDays()
{
    static const QList<QDate> days{QDate(2015, 12, 31), QDate(2016, 1, 15), QDate(2017, 4, 1),  QDate(2020, 9, 30),
                                   QDate(2025, 6, 30),  QDate(2026, 4, 30), QDate(2026, 12, 15), QDate(2027, 2, 1),
                                   QDate(2030, 1, 1)};
    return days;
}

// Runs the readers with the totals live, then again with them dropped so the readers go to the
// rows. Line by line comparison names the first figure that differs.
void verifyReadersAgree(const QSqlDatabase &db, const QList<QDate> &days)
{
    const QStringList fromTotals = readersFigures(db, days);
    QStringList fromRows;
    withoutTotals(db, [&] { fromRows = readersFigures(db, days); });
    QCOMPARE(fromTotals.size(), fromRows.size());
    for (int line = 0; line < fromTotals.size(); ++line)
        QCOMPARE(fromTotals.at(line), fromRows.at(line));
}

// The file as an earlier version left it: no running totals of the ledgers.
void dropLedgerTotals(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    // The names are taken from the part's own SQL. "CREATE TRIGGER name ..." has the name as word
    // 2. "CREATE TABLE IF NOT EXISTS name" has it as word 5, counting from 0, which assumes that
    // exact phrasing.
    const Schema::RunningFigures part = LedgerTotals::part();
    for (const QString &statement : part.triggers)
        QVERIFY(query.exec(QStringLiteral("DROP TRIGGER %1").arg(statement.section(QLatin1Char(' '), 2, 2))));
    for (const QString &statement : part.tables)
        QVERIFY(query.exec(QStringLiteral("DROP TABLE %1").arg(statement.section(QLatin1Char(' '), 5, 5))));
}

} // namespace

// Every write case runs twice, once through the test's connection and once through a second
// connection to the same file. The write is stored by index into writeCases.
void TestLedgerTotals::keptTotalsEqualAFreshSumAfterEveryWrite_data()
{
    QTest::addColumn<int>("write");
    QTest::addColumn<bool>("otherDesk");
    const QList<WriteCase> cases = writeCases();
    for (int index = 0; index < cases.size(); ++index) {
        for (bool other : {false, true}) {
            QTest::addRow("%s, %s", cases.at(index).name, other ? "another desk" : "this desk") << index << other;
        }
    }
}

void TestLedgerTotals::keptTotalsEqualAFreshSumAfterEveryWrite()
{
    QFETCH(int, write);
    QFETCH(bool, otherDesk);
    TestDatabase fixture;
    buildLongSchool(fixture);
    const QSqlDatabase db = fixture.db();
    verifyKeptEqualsFresh(db, QStringLiteral("the school was written"));
    // A school with no totals at all would let an empty comparison pass, so the totals must hold
    // something before the write.
    QVERIFY(!keptRows(db).isEmpty());

    const WriteCase writeCase = writeCases().at(write);
    if (otherDesk) {
        OtherDesk desk(fixture.filePath());
        QVERIFY(desk.isOpen());
        // The write goes through another connection, so only what the file itself keeps, such as
        // triggers, can update the totals.
        writeCase.write(desk.db());
    } else {
        writeCase.write(db);
    }
    // A QVERIFY inside a write returns only from its lambda, so a failure is caught here before
    // the comparisons run.
    if (QTest::currentTestFailed())
        return;
    verifyKeptEqualsFresh(db, QString::fromLatin1(writeCase.name));
    // What the readers state from the totals is what they state from the rows.
    verifyReadersAgree(db, {QDate(2016, 1, 31), QDate(2022, 12, 31), QDate(2026, 12, 15), QDate(2029, 1, 1)});
}

void TestLedgerTotals::balancesReadTheSameFromTheTotalsAsFromTheRows_data()
{
    QTest::addColumn<QString>("today");
    QTest::newRow("today in the school's last year") << QStringLiteral("2026-12-15");
    QTest::newRow("today before the post-dated entries are due") << QStringLiteral("2026-05-01");
    QTest::newRow("today after every entry") << QStringLiteral("2031-01-01");
}

// With today set before, among or after the post-dated entries, the readers must give the same
// figures from the totals as from the rows.
void TestLedgerTotals::balancesReadTheSameFromTheTotalsAsFromTheRows()
{
    QFETCH(QString, today);
    Clock::setNow(QDateTime(QDate::fromString(today, Qt::ISODate), QTime(12, 0)));
    TestDatabase fixture;
    buildLongSchool(fixture);
    const QSqlDatabase db = fixture.db();
    // The totals answer exactly here: the readers take their figures from them.
    LedgerTotals::Reading reading;
    reading.name = kCash;
    reading.day = Clock::today();
    reading.withUnheaded = true;
    reading.withFees = true;
    QVERIFY(LedgerTotals::sums(db, reading).has_value());
    verifyReadersAgree(db, longRangeDays());
}

// An amount with a fraction of a paisa stops the totals from answering for any day that includes
// it. The readers then fall back to the rows and still agree.
void TestLedgerTotals::aFractionOfAPaisaSendsTheReadersBackToTheRows()
{
    TestDatabase fixture;
    buildLongSchool(fixture);
    const QSqlDatabase db = fixture.db();
    // 0.001 on the voucher dated 10 September 2021 (2021 % 7 = 5, so the 10th), and 10.005 on a
    // receipt on the 9th.
    addLine(fixture, QStringLiteral("VCH-2021-9"), kCash, QStringLiteral("odd"), 0.001, 0);
    addFee(fixture, 300, QStringLiteral("2021-09-09"), 10.005);
    verifyKeptEqualsFresh(db, QStringLiteral("amounts with a fraction of a paisa"));
    LedgerTotals::Reading reading;
    reading.name = kCash;
    reading.day = QDate(2026, 12, 15);
    reading.withFees = true;
    QVERIFY(!LedgerTotals::sums(db, reading).has_value());
    // Before those amounts' days the totals still answer.
    reading.day = QDate(2021, 8, 31);
    QVERIFY(LedgerTotals::sums(db, reading).has_value());
    verifyReadersAgree(db, {QDate(2021, 8, 31), QDate(2021, 9, 9), QDate(2026, 12, 15)});
}

// A file with its ledger totals dropped reads the same from the rows. The next start builds the
// totals afresh, and the readers' figures stay the same.
void TestLedgerTotals::anOlderFileGetsItsTotalsAtItsFirstStart()
{
    TestDatabase fixture;
    buildLongSchool(fixture);
    QSqlDatabase db = fixture.db();
    const QStringList before = readersFigures(db, longRangeDays());
    dropLedgerTotals(db);
    QVERIFY(!DashboardTotals::isComplete(db));
    // Without them the readers state the same from the rows.
    QCOMPARE(readersFigures(db, longRangeDays()), before);

    removeConnection();
    // Reopening as a start does is what builds the missing totals.
    QVERIFY(openStartupDatabase());
    db = fixture.db();
    QVERIFY(DashboardTotals::isComplete(db));
    verifyKeptEqualsFresh(db, QStringLiteral("the first start"));
    QCOMPARE(readersFigures(db, longRangeDays()), before);
}

void TestLedgerTotals::anOlderBackupRestoredGetsItsTotalsAtTheNextStart()
{
    TestDatabase fixture;
    buildLongSchool(fixture);
    const QStringList before = readersFigures(fixture.db(), longRangeDays());
    // A backup an earlier version took: the same school without the totals.
    const QString older = QDir(fixture.directory()).filePath(QStringLiteral("older.db"));
    {
        QSqlQuery query(fixture.db());
        // VACUUM INTO writes a full copy of the file while the fixture keeps its own.
        QVERIFY(query.exec(QStringLiteral("VACUUM INTO '%1'").arg(older)));
    }
    {
        // A named second connection that drops the totals in the copy only. Its scope closes it
        // before the restore reads the file.
        OtherDesk earlier(older, QStringLiteral("earlier_version"));
        dropLedgerTotals(earlier.db());
    }
    // Meanwhile the school changes; the restore brings the backup back.
    addEntryVoucher(fixture, QStringLiteral("VCH-AFTER-BACKUP"), QStringLiteral("2026-06-01"), QStringLiteral("Payment"),
                    kCash, QStringLiteral("Repairs"), 999);
    // The voucher added after the backup changes the figures, so matching `before` afterwards
    // proves the backup really came back.
    QVERIFY(readersFigures(fixture.db(), longRangeDays()) != before);

    ScriptedPrompts prompts;
    // The scripted prompts pick the older file and confirm the restore with Yes.
    prompts.answerFile(older);
    prompts.answerButton(QMessageBox::Yes);
    RestoreTexts texts;
    QVERIFY(runDatabaseRestore(nullptr, fixture.filePath(), texts, [](const QString &) {}));

    // The start after the restore must build the totals the backup lacked.
    QVERIFY(openStartupDatabase());
    const QSqlDatabase db = fixture.db();
    QVERIFY(DashboardTotals::isComplete(db));
    verifyKeptEqualsFresh(db, QStringLiteral("the restore and the next start"));
    QCOMPARE(readersFigures(db, longRangeDays()), before);
}

// Generates main for this test class and runs every slot. The moc include is needed for the
// Q_OBJECT class defined in this .cpp.
QTEST_MAIN(TestLedgerTotals)
#include "tst_ledgertotals.moc"
