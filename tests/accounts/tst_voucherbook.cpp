// The voucher book: numbers, balanced posting in one transaction, the tables it completes, heads and live balances.
#include "accounts/headlines.h"
#include "accounts/ledgerstore.h"
#include "accounts/voucherbook.h"
#include "accountstestutil.h"
#include "core/clock.h"
#include "core/database.h"

#include <QSqlQuery>

using namespace AccountsTest;
using VoucherBook::SameNumber;

namespace {

const QString kCash = QStringLiteral("Cash Account");

// The ledger heads as the head master leaves them: "Cash Account", "HDFC
// Bank Account" and "SBI Bank Account".
void seedHeads(const TestDatabase &fixture)
{
    // Builds only the ledger schema. Later tests post to the three heads it is expected to leave,
    // for instance the taken-number test paying out of the second bank account.
    LedgerStore::ensureLedgerSchema(fixture.db());
}

// A receipt of 500 into cash from "Parent" under "Tuition Fees", dated 3 April 2026 with a fixed
// creation time. A test that needs a second copy passes another number.
VoucherBook::Voucher receiptOf500(const QString &number = QStringLiteral("VCH-202604-0001"))
{
    return VoucherBook::entryVoucher(number, QStringLiteral("2026-04-03"), QStringLiteral("Receipt"), kCash,
                                     QStringLiteral("Parent"), QStringLiteral("Tuition Fees"), 500,
                                     QStringLiteral("2026-04-03 10:15:00"));
}

// A line that fails as it is written: the way a full disk or a broken file
// stops a post half-way.
void failLinesNumbered(const TestDatabase &fixture, int lineNo)
{
    // SQLite's RAISE(ABORT) fails only the insert of the line whose line_no matches. Whatever the
    // same post wrote before it is still there when it fires, so finding no rows afterwards shows
    // the whole voucher was rolled back. The text "line refused" comes back in the outcome's
    // error.
    fixture.exec(QStringLiteral("CREATE TRIGGER fail_line BEFORE INSERT ON voucher_details WHEN NEW.line_no = %1 "
                                "BEGIN SELECT RAISE(ABORT, 'line refused'); END")
                     .arg(lineNo));
}

QList<QStringList> headerRows(const TestDatabase &fixture)
{
    // COALESCE shows a NULL type as "<null>", so a voucher with no type can be told apart from one
    // with an empty type. Rows come back in insertion order, each value as text.
    return fixture.rows(QStringLiteral("SELECT voucher_no, voucher_date, COALESCE(voucher_type, '<null>'), party_name, "
                                       "paid_to, received_from, payment_mode, reference_no, remarks, total_amount, "
                                       "created_at FROM voucher_headers ORDER BY id"));
}

QList<QStringList> lineRows(const TestDatabase &fixture)
{
    // bank_clear_date is read as well, so the checks can show that a post leaves it empty.
    return fixture.rows(QStringLiteral("SELECT voucher_no, line_no, account_name, narration, debit_amt, credit_amt, "
                                       "paid_to, received_from, bank_clear_date FROM voucher_details ORDER BY id"));
}

} // namespace

class TestVoucherBook : public QObject
{
    Q_OBJECT

private slots:
    void numberPadsTheCounterToFourDigits_data();
    void numberPadsTheCounterToFourDigits();
    void counterFollowsTheHighestIdOfEveryKind();
    void postedVoucherHasItsHeaderAndTwoBalancedLines_data();
    void postedVoucherHasItsHeaderAndTwoBalancedLines();
    void emptyPartyLeavesBareNarrations();
    void postsAgainAfterTheFileIsOpenedAgain();
    void takenNumberMovesOnByTheCallersRule();
    void failedLineLeavesNothingBehind();
    void failedCommitLeavesNothingBehind();
    void unbalancedVoucherIsRefused_data();
    void unbalancedVoucherIsRefused();
    void systemVouchersPostThroughTheSameRoute();
    void headLineIsWrittenOnlyWhileItNamesAHead_data();
    void headLineIsWrittenOnlyWhileItNamesAHead();
    void schemaCompletesOlderTables();
    void headsComeFromHeadsOrElseLedgerAccounts();
    void liveBalanceReadsEverySpellingOfTheHeadAndGivesFeesToCashAccountAlone();
};

// Each row pairs a counter with the number expected for a date in April 2026.
void TestVoucherBook::numberPadsTheCounterToFourDigits_data()
{
    QTest::addColumn<qint64>("counter");
    QTest::addColumn<QString>("number");
    QTest::newRow("first") << qint64(1) << QStringLiteral("VCH-202604-0001");
    QTest::newRow("42") << qint64(42) << QStringLiteral("VCH-202604-0042");
    QTest::newRow("9999") << qint64(9999) << QStringLiteral("VCH-202604-9999");
    // Past 9999 the counter is written in full, five or more digits, and never cut back to four.
    QTest::newRow("10000") << qint64(10000) << QStringLiteral("VCH-202604-10000");
    QTest::newRow("123456") << qint64(123456) << QStringLiteral("VCH-202604-123456");
}

void TestVoucherBook::numberPadsTheCounterToFourDigits()
{
    QFETCH(qint64, counter);
    QFETCH(QString, number);
    // The number is "VCH-", then the year and month of the date passed, then the counter
    // zero-padded to at least four digits. For example, 42 on 30 April 2026 gives VCH-202604-0042.
    QCOMPARE(VoucherBook::voucherNumber(counter, QDate(2026, 4, 30)), number);
}

void TestVoucherBook::counterFollowsTheHighestIdOfEveryKind()
{
    TestDatabase fixture;
    Clock::setNow(QDateTime(QDate(2026, 5, 2), QTime(9, 0)));
    // With no vouchers the counter starts at 1. The month comes from the date passed, here May
    // 2026 from the fixed clock, whatever month the stored vouchers carry.
    QCOMPARE(VoucherBook::nextVoucherNumber(fixture.db(), Clock::today()), QStringLiteral("VCH-202605-0001"));

    // A salary voucher holding the highest id moves the counter on too.
    fixture.exec(QStringLiteral("INSERT INTO voucher_headers (id, voucher_no, voucher_date) VALUES (7, 'VCH-202604-0007', '2026-04-01')"));
    // The counter is the highest id plus one, whatever the prefix. Ids 7 and 41 give 42, not the 8
    // that the VCH number's own last piece would suggest.
    fixture.exec(QStringLiteral("INSERT INTO voucher_headers (id, voucher_no, voucher_date) VALUES (41, 'PRL-APR26-3600', '2026-04-30')"));
    QCOMPARE(VoucherBook::nextCounter(fixture.db()), qint64(42));
    QCOMPARE(VoucherBook::nextVoucherNumber(fixture.db(), Clock::today()), QStringLiteral("VCH-202605-0042"));

    // An id of 10000 makes the next number run to five digits, 10001.
    fixture.exec(QStringLiteral("INSERT INTO voucher_headers (id, voucher_no, voucher_date) VALUES (10000, 'ADV-20260501-1', '2026-05-01')"));
    QCOMPARE(VoucherBook::nextVoucherNumber(fixture.db(), Clock::today()), QStringLiteral("VCH-202605-10001"));

    // Vouchers deleted (a wipe, a reset) do not give their numbers again.
    fixture.exec(QStringLiteral("DELETE FROM voucher_headers"));
    // With every row gone the counter still gives 10001, so it outlives the rows it was taken from
    // and deleted numbers are not handed out again.
    QCOMPARE(VoucherBook::nextCounter(fixture.db()), qint64(10001));

    // A read that fails gives 1; a closed connection gives no number.
    fixture.exec(QStringLiteral("DROP TABLE voucher_headers"));
    // When the read fails because the table is missing, the counter falls back to 1 rather than
    // reporting an error.
    QCOMPARE(VoucherBook::nextCounter(fixture.db()), qint64(1));
    QSqlDatabase closed = fixture.db();
    closed.close();
    // A closed connection yields an empty string, which a caller has to treat as no number at all.
    QVERIFY(VoucherBook::nextVoucherNumber(closed, Clock::today()).isEmpty());
}

void TestVoucherBook::postedVoucherHasItsHeaderAndTwoBalancedLines_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("headDebit");
    QTest::addColumn<QString>("headCredit");
    // The side of the head line follows the type: a receipt debits the head and a payment credits
    // it.
    QTest::newRow("receipt") << QStringLiteral("Receipt") << QStringLiteral("500") << QStringLiteral("0");
    QTest::newRow("payment") << QStringLiteral("Payment") << QStringLiteral("0") << QStringLiteral("500");
    // The type is matched without regard to case, while the header keeps it exactly as typed (the
    // header check uses the row's own type).
    QTest::newRow("receipt in small letters") << QStringLiteral("receipt") << QStringLiteral("500") << QStringLiteral("0");
}

void TestVoucherBook::postedVoucherHasItsHeaderAndTwoBalancedLines()
{
    QFETCH(QString, type);
    QFETCH(QString, headDebit);
    QFETCH(QString, headCredit);
    TestDatabase fixture;
    // The voucher schema is ensured here before seeding, because the header check reads every
    // column it adds.
    VoucherBook::ensureVoucherSchema(fixture.db());
    seedHeads(fixture);

    const VoucherBook::Voucher voucher = VoucherBook::entryVoucher(
        QStringLiteral("VCH-202604-0001"), QStringLiteral("2026-04-03"), type, kCash, QStringLiteral("Parent"),
        QStringLiteral("Tuition Fees"), 500, QStringLiteral("2026-04-03 10:15:00"));
    // Under NextByHighestId a taken number would be moved on. This one is free, so the voucher
    // keeps the number it proposed.
    const VoucherBook::Outcome posted = VoucherBook::postVoucher(fixture.db(), voucher, SameNumber::NextByHighestId);
    QVERIFY2(posted.ok, qPrintable(posted.error));

    // The party goes into party_name while paid_to and received_from stay empty. The category
    // lands in remarks and the amount in total_amount.
    QCOMPARE(headerRows(fixture),
             (QList<QStringList>{{"VCH-202604-0001", "2026-04-03", type, "Parent", "", "", "", "", "Tuition Fees",
                                  "500", "2026-04-03 10:15:00"}}));
    QCOMPARE(lineRows(fixture),
             (QList<QStringList>{
                 {"VCH-202604-0001", "1", "Cash Account", "Parent - Tuition Fees", headDebit, headCredit, "Parent",
                  "Parent", ""},
                 {"VCH-202604-0001", "2", "Tuition Fees", "Cash Account Trans. To Parent", headCredit, headDebit,
                  "Parent", "Parent", ""}}));
    // Summed over every line, debits less credits come to exactly zero.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT SUM(debit_amt) - SUM(credit_amt) FROM voucher_details")).toDouble(),
             0.0);
}

void TestVoucherBook::emptyPartyLeavesBareNarrations()
{
    TestDatabase fixture;
    seedHeads(fixture);
    const VoucherBook::Voucher voucher = VoucherBook::entryVoucher(
        QStringLiteral("VCH-202604-0001"), QStringLiteral("2026-04-03"), QStringLiteral("Payment"), kCash, QString(),
        QStringLiteral("Stationery"), 120.25, QStringLiteral("2026-04-03 10:15:00"));
    QVERIFY(VoucherBook::postVoucher(fixture.db(), voucher, SameNumber::NextByHighestId).ok);
    // With no party the narrations keep their separators bare: " - Stationery" and "Cash Account
    // Trans. To ". The amount 120.25 is stored with its paise intact.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT narration, debit_amt, credit_amt FROM voucher_details ORDER BY line_no")),
             (QList<QStringList>{{" - Stationery", "0", "120.25"}, {"Cash Account Trans. To ", "120.25", "0"}}));
}

// The inserts stay prepared on the connection from one post to the next; a
// connection closed and opened again (as a restore does) prepares them
// afresh, and each post writes its own values.
void TestVoucherBook::postsAgainAfterTheFileIsOpenedAgain()
{
    TestDatabase fixture;
    seedHeads(fixture);
    QSqlDatabase db = fixture.db();
    // The opening is read before any post, so the final check measures only what the three posts
    // moved.
    const double opening = VoucherBook::liveBalance(db, kCash);
    QVERIFY(VoucherBook::postVoucher(db, receiptOf500(), SameNumber::NextByHighestId).ok);
    // Closing and reopening the connection, as a restore does, drops whatever was prepared on it.
    // The posts that follow must prepare their statements afresh.
    db.close();
    QVERIFY(db.open());
    const VoucherBook::Voucher payment = VoucherBook::entryVoucher(
        QStringLiteral("VCH-202604-0002"), QStringLiteral("2026-04-04"), QStringLiteral("Payment"), kCash,
        QStringLiteral("Sharma Stationers"), QStringLiteral("Stationery"), 120.25, QString());
    const VoucherBook::Outcome posted = VoucherBook::postVoucher(db, payment, SameNumber::NextByHighestId);
    QVERIFY2(posted.ok, qPrintable(posted.error));
    // The first receipt's values are posted again under a third number, which shows the payment's
    // values did not linger in the prepared inserts.
    QVERIFY(VoucherBook::postVoucher(db, receiptOf500(QStringLiteral("VCH-202604-0003")), SameNumber::NextByHighestId).ok);

    QCOMPARE(fixture.rows(QStringLiteral("SELECT voucher_no, voucher_date, voucher_type, party_name, total_amount, "
                                         "created_at IS NOT NULL FROM voucher_headers ORDER BY id")),
             (QList<QStringList>{{"VCH-202604-0001", "2026-04-03", "Receipt", "Parent", "500", "1"},
                                 {"VCH-202604-0002", "2026-04-04", "Payment", "Sharma Stationers", "120.25", "1"},
                                 {"VCH-202604-0003", "2026-04-03", "Receipt", "Parent", "500", "1"}}));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT voucher_no, SUM(debit_amt), SUM(credit_amt), COUNT(*) "
                                         "FROM voucher_details GROUP BY voucher_no ORDER BY voucher_no")),
             (QList<QStringList>{{"VCH-202604-0001", "500", "500", "2"},
                                 {"VCH-202604-0002", "120.25", "120.25", "2"},
                                 {"VCH-202604-0003", "500", "500", "2"}}));
    // The cash balance moved by the three posts alone.
    QCOMPARE(qRound64(VoucherBook::liveBalance(db, kCash) * 100), qRound64(opening * 100) + 87975);
}

void TestVoucherBook::takenNumberMovesOnByTheCallersRule()
{
    TestDatabase fixture;
    seedHeads(fixture);
    // This first post takes VCH-202604-0001, which the next proposal repeats.
    QVERIFY(VoucherBook::postVoucher(fixture.db(), receiptOf500(), SameNumber::NextByHighestId).ok);

    // Voucher entry's rule: the voucher goes in whole under the highest id
    // plus one, past numbers already held, the first one untouched.
    VoucherBook::Voucher other = VoucherBook::entryVoucher(
        QStringLiteral("VCH-202604-0001"), QStringLiteral("2026-04-04"), QStringLiteral("Payment"),
        QStringLiteral("SBI Bank Account"), QStringLiteral("Vendor"), QStringLiteral("Electricity"), 80,
        QStringLiteral("2026-04-04 11:00:00"));
    // A bare header with id 6 makes the highest id 6. The rule then proposes counter 7, but
    // VCH-202604-0007 is already held by this row, so the post moves on to 0008.
    fixture.exec(QStringLiteral("INSERT INTO voucher_headers (id, voucher_no, voucher_date) VALUES "
                                "(6, 'VCH-202604-0007', '2026-04-02')"));
    // The proposal VCH-202604-0001 is taken by the first receipt, so the caller's rule chooses the
    // number.
    const VoucherBook::Outcome moved = VoucherBook::postVoucher(fixture.db(), other, SameNumber::NextByHighestId);
    QVERIFY2(moved.ok, qPrintable(moved.error));
    QCOMPARE(moved.number, QStringLiteral("VCH-202604-0008"));
    // Both earlier headers are left as they were: the bare row keeps total 0 and no lines. The
    // moved voucher is written whole under 0008.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT voucher_no, total_amount FROM voucher_headers ORDER BY id")),
             (QList<QStringList>{{"VCH-202604-0001", "500"}, {"VCH-202604-0007", "0"}, {"VCH-202604-0008", "80"}}));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT voucher_no, line_no, account_name, debit_amt, credit_amt FROM "
                                         "voucher_details ORDER BY id")),
             (QList<QStringList>{{"VCH-202604-0001", "1", "Cash Account", "500", "0"},
                                 {"VCH-202604-0001", "2", "Tuition Fees", "0", "500"},
                                 {"VCH-202604-0008", "1", "SBI Bank Account", "0", "80"},
                                 {"VCH-202604-0008", "2", "Electricity", "80", "0"}}));

    // The rule is the caller's, not the number's: the same taken proposal
    // under payroll's rule counts on from its own last piece.
    QCOMPARE(VoucherBook::postVoucher(fixture.db(), other, SameNumber::NextByOwnCounter).number,
             QStringLiteral("VCH-202604-0002"));

    // A free proposal is kept as it is, under either rule.
    other.number = QStringLiteral("VCH-202604-0003");
    // By now 0002 is held by the own-counter post above, while 0003 is free and is kept as
    // proposed.
    QCOMPARE(VoucherBook::postVoucher(fixture.db(), other, SameNumber::NextByHighestId).number, other.number);
    // Holds the number one above the coming proposal. The own-counter rule's first step from that
    // proposal would land on it.
    fixture.exec(QStringLiteral("INSERT INTO voucher_headers (voucher_no, voucher_date) VALUES "
                                "('ADV-20260404-41000001', '2026-04-04')"));
    other.number = QStringLiteral("ADV-20260404-41000000");
    // The proposal itself is free, so it is kept even though the number after it is taken.
    QCOMPARE(VoucherBook::postVoucher(fixture.db(), other, SameNumber::NextByOwnCounter).number, other.number);
    // Proposed again, the number is now taken. Counting on from its last piece passes 41000001,
    // which is also held, and stops at 41000002.
    QCOMPARE(VoucherBook::postVoucher(fixture.db(), other, SameNumber::NextByOwnCounter).number,
             QStringLiteral("ADV-20260404-41000002"));
}

void TestVoucherBook::failedLineLeavesNothingBehind()
{
    TestDatabase fixture;
    seedHeads(fixture);
    failLinesNumbered(fixture, 2);
    const VoucherBook::Outcome posted = VoucherBook::postVoucher(fixture.db(), receiptOf500(), SameNumber::NextByHighestId);
    QVERIFY(!posted.ok);
    QVERIFY(posted.error.contains(QStringLiteral("line refused")));
    QCOMPARE(fixture.count(QStringLiteral("voucher_headers")), 0);
    QCOMPARE(fixture.count(QStringLiteral("voucher_details")), 0);

    // A voucher whose number was proposed again stays whole when the post
    // that ran into it fails.
    fixture.exec(QStringLiteral("DROP TRIGGER fail_line"));
    // With the trigger gone, the same receipt posts as VCH-202604-0001.
    QVERIFY(VoucherBook::postVoucher(fixture.db(), receiptOf500(), SameNumber::NextByHighestId).ok);
    // A snapshot of every header and line, compared after the failing post below.
    const QList<QStringList> before = headerRows(fixture) + lineRows(fixture);
    failLinesNumbered(fixture, 2);
    VoucherBook::Voucher later = receiptOf500();
    later.total = 900;
    later.lines[0].debit = 900;
    later.lines[1].credit = 900;
    QVERIFY(!VoucherBook::postVoucher(fixture.db(), later, SameNumber::NextByHighestId).ok);
    // The voucher already holding the number is neither overwritten nor removed by the failed
    // post.
    QCOMPARE(headerRows(fixture) + lineRows(fixture), before);
    // The connection is free for the next post.
    QVERIFY(fixture.db().transaction());
    QVERIFY(fixture.db().rollback());
}

void TestVoucherBook::failedCommitLeavesNothingBehind()
{
    TestDatabase fixture;
    seedHeads(fixture);
    // Lines that must find their header, checked only at commit: a voucher
    // posted without its header passes every statement and fails the commit.
    fixture.exec(QStringLiteral("DROP TABLE voucher_details"));
    // The reference is deferred to commit, so every insert of a headerless post succeeds and only
    // the commit fails. This exercises the rollback after a failed commit.
    fixture.exec(QStringLiteral("CREATE TABLE voucher_details (id INTEGER PRIMARY KEY AUTOINCREMENT, voucher_no TEXT "
                                "REFERENCES voucher_headers(voucher_no) DEFERRABLE INITIALLY DEFERRED, line_no INTEGER "
                                "DEFAULT 1, account_name TEXT, narration TEXT, debit_amt REAL DEFAULT 0, credit_amt REAL "
                                "DEFAULT 0, paid_to TEXT DEFAULT '', received_from TEXT DEFAULT '', bank_clear_date TEXT "
                                "DEFAULT '')"));
    VoucherBook::Voucher lines = receiptOf500();
    // With withHeader false only the lines are written, so nothing satisfies their reference to
    // voucher_headers.
    lines.withHeader = false;
    const VoucherBook::Outcome posted = VoucherBook::postVoucher(fixture.db(), lines, SameNumber::NextByOwnCounter);
    QVERIFY(!posted.ok);
    QVERIFY2(posted.error.contains(QStringLiteral("FOREIGN KEY"), Qt::CaseInsensitive), qPrintable(posted.error));
    // The lines inserted before the failed commit are gone as well.
    QCOMPARE(fixture.count(QStringLiteral("voucher_details")), 0);
}

void TestVoucherBook::unbalancedVoucherIsRefused_data()
{
    QTest::addColumn<double>("debit");
    QTest::addColumn<double>("credit");
    QTest::addColumn<bool>("noLines");
    // The two sides differ by one paisa.
    QTest::newRow("more debit") << 500.0 << 499.99 << false;
    // Equal negative amounts sum to a balance, yet are refused.
    QTest::newRow("negative amounts") << -10.0 << -10.0 << false;
    // A voucher with no lines is refused, even though both of its sums are zero.
    QTest::newRow("no lines") << 0.0 << 0.0 << true;
}

void TestVoucherBook::unbalancedVoucherIsRefused()
{
    QFETCH(double, debit);
    QFETCH(double, credit);
    QFETCH(bool, noLines);
    TestDatabase fixture;
    VoucherBook::Voucher voucher = receiptOf500();
    voucher.lines[0].debit = debit;
    voucher.lines[1].credit = credit;
    if (noLines)
        voucher.lines.clear();
    // Balance is checked before anything is written, and isBalanced, postVoucher and writeVoucher
    // each refuse, so no row appears.
    QVERIFY(!VoucherBook::isBalanced(voucher));
    QVERIFY(!VoucherBook::postVoucher(fixture.db(), voucher, SameNumber::NextByHighestId).ok);
    QVERIFY(!VoucherBook::writeVoucher(fixture.db(), voucher, SameNumber::NextByHighestId).ok);
    QCOMPARE(fixture.count(QStringLiteral("voucher_headers")), 0);
    QCOMPARE(fixture.count(QStringLiteral("voucher_details")), 0);
}

void TestVoucherBook::systemVouchersPostThroughTheSameRoute()
{
    TestDatabase fixture;
    // A salary voucher: no type, no party, total 0, the time the database gives.
    VoucherBook::Voucher salary;
    salary.number = QStringLiteral("PRL-APR26-36000123");
    salary.date = QStringLiteral("2026-04-30");
    // Each line gives the ledger, its narration, the debit and the credit, in that order.
    salary.lines = {{kCash, QStringLiteral("Salary Payment to Asha - April 2026"), 0, 25000},
                    {QStringLiteral("Staff Salary"), QStringLiteral("Salary Paid to Asha - April 2026"), 25000, 0}};
    QVERIFY(VoucherBook::postVoucher(fixture.db(), salary, SameNumber::NextByOwnCounter).ok);
    const QStringList header = headerRows(fixture).value(0);
    // The type stays NULL, every text field is empty and the total is 0, since nothing here sets
    // them.
    QCOMPARE(header.mid(0, 10), (QStringList{"PRL-APR26-36000123", "2026-04-30", "<null>", "", "", "", "", "", "", "0"}));
    // created_at is filled in "yyyy-MM-dd HH:mm:ss" form even though the voucher named no time.
    QVERIFY(QDateTime::fromString(header.at(10), QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid());
    // Both lines carry line_no 1 with empty party fields, so the book stores the line numbers it
    // is given rather than counting them.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT line_no, paid_to, received_from FROM voucher_details")),
             (QList<QStringList>{{"1", "", ""}, {"1", "", ""}}));

    // Inside a caller's own transaction: the caller's row and the voucher go
    // together, and a rollback takes both.
    {
        // writeVoucher is used inside this transaction instead of postVoucher, so the voucher
        // joins the caller's rows.
        ScopedTransaction transaction(fixture.db());
        // Goes through the same connection, so the rollback below covers this row as well.
        QSqlQuery(fixture.db()).exec(QStringLiteral("INSERT INTO staff_advance (staff_id, advance_date, amount) "
                                                    "VALUES (1, '2026-05-01', 300)"));
        VoucherBook::Voucher advance;
        advance.number = QStringLiteral("ADV-20260501-1");
        advance.date = QStringLiteral("2026-05-01");
        advance.type = QStringLiteral("Payment");
        advance.lines = {{QStringLiteral("Staff Advances"), QStringLiteral("Advance Given - Asha"), 300, 0},
                         {kCash, QStringLiteral("Advance Given to Staff - Asha"), 0, 300}};
        QVERIFY(VoucherBook::writeVoucher(fixture.db(), advance, SameNumber::NextByOwnCounter).ok);
        // The rollback removes the advance row and its voucher together. The counts below are the
        // salary voucher's alone: one header and two lines.
        transaction.rollback();
    }
    QCOMPARE(fixture.count(QStringLiteral("staff_advance")), 0);
    QCOMPARE(fixture.count(QStringLiteral("voucher_headers")), 1);
    QCOMPARE(fixture.count(QStringLiteral("voucher_details")), 2);
}

void TestVoucherBook::headLineIsWrittenOnlyWhileItNamesAHead_data()
{
    QTest::addColumn<QString>("head");
    // An empty value means the post is refused.
    QTest::addColumn<QString>("written");   // the ledger line 1 stands on; empty: refused
    QTest::newRow("the head") << QStringLiteral("HDFC Bank Account") << QStringLiteral("HDFC Bank Account");
    // One ledger, whatever the spelling: written under the head's own name,
    // where every book counts it.
    QTest::newRow("another spelling") << QStringLiteral(" hdfc BANK account ") << QStringLiteral("HDFC Bank Account");
    QTest::newRow("renamed meanwhile") << QStringLiteral("Axis Current A/c") << QString();
    QTest::newRow("deleted meanwhile") << QStringLiteral("Petty Cash") << QString();
    // An inactive head is refused just like a head that no longer exists.
    QTest::newRow("inactive head") << QStringLiteral("Closed Bank") << QString();
    QTest::newRow("a remarks category") << QStringLiteral("Stationery") << QString();
}

void TestVoucherBook::headLineIsWrittenOnlyWhileItNamesAHead()
{
    QFETCH(QString, head);
    QFETCH(QString, written);
    TestDatabase fixture;
    seedHeads(fixture);
    const QString asset = QStringLiteral("Asset/Receivable (+)");
    addHead(fixture, QStringLiteral("Axis Current A/c"), QStringLiteral("Bank Accounts"), 0, asset);
    addHead(fixture, QStringLiteral("Petty Cash"), QStringLiteral("Cash in Hand"), 0, asset);
    addHead(fixture, QStringLiteral("Closed Bank"), QStringLiteral("Bank Accounts"), 0, asset);
    fixture.exec(QStringLiteral("UPDATE account_heads SET active = 0 WHERE head_name = 'Closed Bank'"));
    // What a list left open meanwhile does not know.
    LedgerStore::Head renamed{0, QStringLiteral("Axis Main A/c"), QStringLiteral("Bank Accounts"), 0, asset, QString()};
    QVERIFY(LedgerStore::saveHead(
                fixture.db(),
                fixture.scalar(QStringLiteral("SELECT id FROM account_heads WHERE head_name = 'Axis Current A/c'")).toInt(),
                renamed)
                .ok);
    // Deletes the petty cash head, so its name no longer matches any head.
    QVERIFY(LedgerStore::deleteHead(
                fixture.db(),
                fixture.scalar(QStringLiteral("SELECT id FROM account_heads WHERE head_name = 'Petty Cash'")).toInt())
                .ok);

    const VoucherBook::Voucher voucher = VoucherBook::entryVoucher(
        QStringLiteral("VCH-202604-0001"), QStringLiteral("2026-04-03"), QStringLiteral("Payment"), head,
        QStringLiteral("Vendor"), QStringLiteral("Electricity"), 250, QStringLiteral("2026-04-03 10:15:00"));
    const VoucherBook::Outcome posted = VoucherBook::postVoucher(fixture.db(), voucher, SameNumber::NextByHighestId);
    if (written.isEmpty()) {
        // A refusal sets refused as well as clearing ok. Its message quotes the name exactly as
        // typed, and nothing is written, not even the header.
        QVERIFY(!posted.ok);
        QVERIFY(posted.refused);
        QCOMPARE(posted.error, VoucherBook::notAHeadMessage(head));
        QVERIFY(posted.error.startsWith(QLatin1Char('"') + head + QStringLiteral("\" is no longer a ledger head")));
        QCOMPARE(fixture.count(QStringLiteral("voucher_headers")), 0);
        QCOMPARE(fixture.count(QStringLiteral("voucher_details")), 0);
        return;
    }
    QVERIFY2(posted.ok, qPrintable(posted.error));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT account_name, credit_amt FROM voucher_details WHERE line_no = 1")),
             (QList<QStringList>{{written, "250"}}));
}

void TestVoucherBook::schemaCompletesOlderTables()
{
    // With false the file starts without these tables, so each one here is built by hand in its
    // older form.
    TestDatabase fixture(false);
    // An older header table of four columns: it has no party, total or creation time.
    fixture.exec(QStringLiteral("CREATE TABLE voucher_headers (id INTEGER PRIMARY KEY AUTOINCREMENT, voucher_no TEXT "
                                "UNIQUE, voucher_date TEXT, voucher_type TEXT)"));
    fixture.exec(QStringLiteral("CREATE TABLE voucher_details (id INTEGER PRIMARY KEY AUTOINCREMENT, voucher_no TEXT, "
                                "account_name TEXT, narration TEXT, debit_amt REAL DEFAULT 0, credit_amt REAL DEFAULT 0)"));
    fixture.exec(QStringLiteral("CREATE TABLE accounts (id INTEGER PRIMARY KEY AUTOINCREMENT, account_name TEXT UNIQUE, "
                                "opening_balance REAL DEFAULT 0, opening_type TEXT DEFAULT 'Dr')"));
    // An existing row, used to check what the added columns give to rows already stored.
    fixture.exec(QStringLiteral("INSERT INTO voucher_headers (voucher_no, voucher_date) VALUES ('OLD-1', '2025-01-01')"));

    VoucherBook::ensureVoucherSchema(fixture.db());
    // A second run must add no duplicate columns, and the exact lists below prove it.
    VoucherBook::ensureVoucherSchema(fixture.db());   // a second start changes nothing

    const auto columns = [&](const QString &table) {
        QStringList names;
        for (const QStringList &row : fixture.rows(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
            names << row.value(1);
        return names;
    };
    // The missing columns are appended after the old ones, in this order.
    QCOMPARE(columns(QStringLiteral("voucher_headers")),
             (QStringList{"id", "voucher_no", "voucher_date", "voucher_type", "party_name", "paid_to", "received_from",
                          "payment_mode", "reference_no", "remarks", "total_amount", "created_at"}));
    // The list is exact: an older line table gains line_no, paid_to and received_from, but no
    // bank_clear_date.
    QCOMPARE(columns(QStringLiteral("voucher_details")),
             (QStringList{"id", "voucher_no", "account_name", "narration", "debit_amt", "credit_amt", "line_no",
                          "paid_to", "received_from"}));
    QVERIFY(columns(QStringLiteral("accounts")).contains(QStringLiteral("account_type")));
    QVERIFY(columns(QStringLiteral("accounts")).contains(QStringLiteral("notes")));
    // The stored row reads the added columns as an empty party, a total of 0 and an empty creation
    // time.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT party_name, total_amount, created_at FROM voucher_headers")),
             (QList<QStringList>{{"", "0", ""}}));

    // An older file, its ledgers in the ledger accounts table, can post at once.
    fixture.exec(QStringLiteral("INSERT INTO accounts (account_name) VALUES ('Cash Account')"));
    // With no heads table the ledger check falls back to the accounts table, so a cash row there
    // lets the receipt post at once.
    QVERIFY(VoucherBook::postVoucher(fixture.db(), receiptOf500(), SameNumber::NextByHighestId).ok);

    // A fresh file gets all three tables.
    TestDatabase fresh(false);
    VoucherBook::ensureVoucherSchema(fresh.db());
    for (const char *table : {"voucher_headers", "voucher_details", "accounts"})
        QVERIFY(hasTable(fresh.db(), QString::fromLatin1(table)));
}

void TestVoucherBook::headsComeFromHeadsOrElseLedgerAccounts()
{
    TestDatabase fixture;
    fixture.exec(QStringLiteral("DROP TABLE account_heads"));   // a file whose heads were never built
    fixture.exec(QStringLiteral("INSERT INTO accounts (account_name, opening_balance, opening_type) VALUES "
                                "('SBI Bank Account', 0, 'Dr'), (' Petty Cash ', 0, 'Dr'), ('  ', 0, 'Dr')"));
    // With the heads table dropped, the ledger table, name column and type column all come from
    // the accounts table.
    QCOMPARE(VoucherBook::ledgerTable(fixture.db()), QStringLiteral("accounts"));
    QCOMPARE(VoucherBook::ledgerNameColumn(fixture.db()), QStringLiteral("account_name"));
    QCOMPARE(VoucherBook::ledgerTypeColumn(fixture.db()), QStringLiteral("opening_type"));
    bool ok = false;
    // Names are trimmed, the blank one is dropped and the list is sorted, so " Petty Cash " comes
    // ahead of the bank account. ok reports that the read succeeded.
    QCOMPARE(VoucherBook::loadHeadNames(fixture.db(), &ok), (QStringList{"Petty Cash", "SBI Bank Account"}));
    QVERIFY(ok);

    // Once the heads table exists again it is preferred, even though the accounts table still
    // holds rows.
    fixture.exec(LedgerStore::accountHeadsTableStatement());
    const QString asset = QStringLiteral("Asset/Receivable (+)");
    addHead(fixture, QStringLiteral("Zeta Bank "), QStringLiteral("Bank Accounts"), 0, asset);
    addHead(fixture, QStringLiteral("Cash Account"), QStringLiteral("Cash in Hand"), 0, asset);
    addHead(fixture, QStringLiteral("Closed Bank"), QStringLiteral("Bank Accounts"), 0, asset);
    fixture.exec(QStringLiteral("UPDATE account_heads SET active = 0 WHERE head_name = 'Closed Bank'"));
    QCOMPARE(VoucherBook::ledgerTable(fixture.db()), QStringLiteral("account_heads"));
    QCOMPARE(VoucherBook::ledgerNameColumn(fixture.db()), QStringLiteral("head_name"));
    QCOMPARE(VoucherBook::ledgerTypeColumn(fixture.db()), QStringLiteral("balance_type"));
    // Only active heads are listed, trimmed and sorted. The accounts rows no longer appear, and
    // the ok pointer may be left out.
    QCOMPARE(VoucherBook::loadHeadNames(fixture.db()), (QStringList{"Cash Account", "Zeta Bank"}));
}

void TestVoucherBook::liveBalanceReadsEverySpellingOfTheHeadAndGivesFeesToCashAccountAlone()
{
    TestDatabase fixture;
    fixture.exec(LedgerStore::accountHeadsTableStatement());
    addHead(fixture, kCash, QStringLiteral("Cash in Hand"), 1000, QStringLiteral("Asset/Receivable (+)"));
    addHead(fixture, QStringLiteral("Petty Cash"), QStringLiteral("Cash in Hand"), 0, QStringLiteral("Asset/Receivable (+)"));
    addHead(fixture, QStringLiteral(" Overdraft "), QStringLiteral("Bank Accounts"), 500, QStringLiteral("Liability/Payable (-)"));
    // A fee receipt of 2,500, which the balances below count on the cash ledger alone.
    addFeeReceipt(fixture, 2500);
    QVERIFY(VoucherBook::postVoucher(fixture.db(), receiptOf500(), SameNumber::NextByHighestId).ok);
    // Lines an older version left under other spellings of the heads, which
    // the next start brings to the heads' own names.
    addLine(fixture, QStringLiteral("PRL-APR26-1"), QStringLiteral(" Cash Account "), 0, 300);
    addLine(fixture, QStringLiteral("ADV-20260401-1"), QStringLiteral("Overdraft"), 0, 700.5);
    // Lines are brought to the heads inside an explicit BEGIN and COMMIT on the same connection.
    QSqlQuery start(fixture.db());
    QVERIFY(start.exec(QStringLiteral("BEGIN")));
    qint64 moved = 0;
    QVERIFY(HeadLines::bringLinesToHeads(fixture.db(), &moved, nullptr));
    QVERIFY(start.exec(QStringLiteral("COMMIT")));
    // Two lines moved, one for each stray spelling.
    QCOMPARE(moved, 2);

    // The form's name means its head, in any spelling.
    QCOMPARE(VoucherBook::liveBalance(fixture.db(), kCash), 1000 + 500 - 300 + 2500.0);
    // Fees count once, on the cash ledger, not on every ledger naming cash.
    QCOMPARE(VoucherBook::liveBalance(fixture.db(), QStringLiteral("Petty Cash")), 0.0);
    // A liability opening counts as negative and a credit lowers it further: −500 − 700.5 =
    // −1200.5, found through the untrimmed " Overdraft " head.
    QCOMPARE(VoucherBook::liveBalance(fixture.db(), QStringLiteral("Overdraft")), -1200.5);
    // An empty name gives 0 rather than matching any ledger.
    QCOMPARE(VoucherBook::liveBalance(fixture.db(), QString()), 0.0);

    // Without the heads table the ledger accounts' openings count.
    fixture.exec(QStringLiteral("DROP TABLE account_heads"));
    fixture.exec(QStringLiteral("INSERT INTO accounts (account_name, opening_balance, opening_type) VALUES "
                                "(' Overdraft ', 100, 'cr'), ('Cash Account', 50, NULL)"));
    // Opening type 'cr' in small letters counts as credit on the trimmed accounts row: −100 −
    // 700.5 = −800.5.
    QCOMPARE(VoucherBook::liveBalance(fixture.db(), QStringLiteral("Overdraft")), -800.5);
    // A NULL opening type counts as debit: 50 + 500 − 300 + 2500 = 2750, with the fees still on
    // cash.
    QCOMPARE(VoucherBook::liveBalance(fixture.db(), kCash), 50 + 500 - 300 + 2500.0);
}

QTEST_MAIN(TestVoucherBook)
#include "tst_voucherbook.moc"
