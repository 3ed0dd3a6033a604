// Live balances of ledgers: the signed opening, the exact voucher lines and the fees on the cash ledger alone, as on a day.
#include "accounts/ledgerbalance.h"
#include "accounts/ledgerstore.h"
#include "accountstestutil.h"
#include "core/clock.h"
#include "core/textformat.h"

using namespace AccountsTest;

// Each private slot runs as one test case; a slot ending in _data feeds rows to the slot of the
// same name, which reads them with QFETCH.
class TestLedgerBalance : public QObject
{
    Q_OBJECT

private slots:
    void openingTakesTheSignOfItsSide_data();
    void openingTakesTheSignOfItsSide();
    void liabilityHeadWithCreditReadsAsCredit();
    void everyLineUnderTheExactNameCounts();
    void feesCountOnTheCashAccountAlone();
    void noFeeTableMeansNoFees();
    void sumsAreKeptInWholePaise();
    void laterDatedEntriesWaitForTheirDay_data();
    void laterDatedEntriesWaitForTheirDay();
    void lowestLaterDayIsTheFirstOfTheLeast_data();
    void lowestLaterDayIsTheFirstOfTheLeast();
    void openingIsReadFromHeadsOrElseAccounts();
    void closedConnectionGivesZero();
};

// The opening is read as a size, and its side gives the sign: -500 on the asset side still counts
// as +500. "Cr" in any case or padding, or the liability type, gives a minus, while "Dr" or no
// side at all counts as a debit.
void TestLedgerBalance::openingTakesTheSignOfItsSide_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("side");
    QTest::addColumn<double>("signedAmount");
    QTest::newRow("asset") << 500.0 << QString::fromLatin1(LedgerBalance::kAssetType) << 500.0;
    QTest::newRow("asset stored negative") << -500.0 << QString::fromLatin1(LedgerBalance::kAssetType) << 500.0;
    QTest::newRow("liability") << 500.0 << QString::fromLatin1(LedgerBalance::kLiabilityType) << -500.0;
    QTest::newRow("liability stored negative") << -500.0 << QString::fromLatin1(LedgerBalance::kLiabilityType) << -500.0;
    QTest::newRow("liability in small letters") << 10.0 << QStringLiteral("liability/payable (-)") << -10.0;
    QTest::newRow("account side Cr") << 10.0 << QStringLiteral("Cr") << -10.0;
    QTest::newRow("account side cr padded") << 10.0 << QStringLiteral(" cr ") << -10.0;
    QTest::newRow("account side Dr") << 10.0 << QStringLiteral("Dr") << 10.0;
    QTest::newRow("empty side") << 10.0 << QString() << 10.0;
}

void TestLedgerBalance::openingTakesTheSignOfItsSide()
{
    QFETCH(double, amount);
    QFETCH(QString, side);
    QFETCH(double, signedAmount);
    QCOMPARE(LedgerBalance::signedOpening(amount, side), signedAmount);
}

// Opening 1,000 on the liability side signs to -1,000, and the credit of 200 takes it to -1,200.
// That prints as 1,200 Cr. A balance of zero reads Dr, and so does -0.001, because it rounds to no
// paise at all.
void TestLedgerBalance::liabilityHeadWithCreditReadsAsCredit()
{
    TestDatabase fixture;
    addLine(fixture, QStringLiteral("VCH-202604-0001"), QStringLiteral("Security Deposits"), 0, 200);

    const double balance = LedgerBalance::liveBalance(fixture.db(), QStringLiteral("Security Deposits"), 1000,
                                                      QString::fromLatin1(LedgerBalance::kLiabilityType));
    QCOMPARE(balance, -1200.0);
    QCOMPARE(LedgerBalance::balanceText(balance), QStringLiteral("1200.00 Cr"));
    QCOMPARE(LedgerBalance::balanceText(0.0), QStringLiteral("0.00 Dr"));
    QCOMPARE(LedgerBalance::balanceText(-0.001), QStringLiteral("0.00 Dr"));
}

// Only lines stored under exactly this name count, whatever their voucher prefix. Debits are 700;
// credits are 300 + 50 = 350. With the opening of 100 the balance is 100 + 700 - 350 = 450. The
// two lines of 1,000 under other spellings are left out.
void TestLedgerBalance::everyLineUnderTheExactNameCounts()
{
    TestDatabase fixture;
    const QString bank = QStringLiteral("SBI Bank Account");
    addLine(fixture, QStringLiteral("VCH-202604-0001"), bank, 700, 0);
    addLine(fixture, QStringLiteral("PRL-APR26-1"), bank, 0, 300);    // salary paid from the bank
    addLine(fixture, QStringLiteral("ADV-20260401-2"), bank, 0, 50);  // an advance paid from it
    addLine(fixture, QStringLiteral("VCH-202604-0004"), QStringLiteral("sbi bank account"), 1000, 0);
    addLine(fixture, QStringLiteral("VCH-202604-0005"), QStringLiteral(" SBI Bank Account"), 1000, 0);

    const LedgerBalance::Movement movement = LedgerBalance::voucherMovement(fixture.db(), bank);
    QVERIFY(movement.ok);
    QCOMPARE(movement.debits, 700.0);
    QCOMPARE(movement.credits, 350.0);
    QCOMPARE(LedgerBalance::liveBalance(fixture.db(), bank, 100, QString::fromLatin1(LedgerBalance::kAssetType)),
             450.0);
}

// Receipts of 1,500 and 250.5 give fees of 1,750.5, and these go only to "Cash Account", spelled
// exactly so.
void TestLedgerBalance::feesCountOnTheCashAccountAlone()
{
    TestDatabase fixture;
    addFeeReceipt(fixture, 1500);
    addFeeReceipt(fixture, 250.5);
    const QString asset = QString::fromLatin1(LedgerBalance::kAssetType);

    QCOMPARE(LedgerBalance::feeCollections(fixture.db()), 1750.5);
    QCOMPARE(LedgerBalance::liveBalance(fixture.db(), QStringLiteral("Cash Account"), 0, asset), 1750.5);
    // Other ledgers that mention cash do not take the same fees a second time.
    for (const char *name : {"Petty cash", "cash account", "Cash Account ", "CASH IN HAND"})
        QCOMPARE(LedgerBalance::liveBalance(fixture.db(), QString::fromLatin1(name), 0, asset), 0.0);
    QVERIFY(LedgerBalance::receivesFees(QStringLiteral("Cash Account")));
    QVERIFY(!LedgerBalance::receivesFees(QStringLiteral("Petty Cash Account")));
}

// With the fee tables gone, fees read as nothing rather than as a failure. The balance is then
// just the opening of 20, taken as a debit because no side is given.
void TestLedgerBalance::noFeeTableMeansNoFees()
{
    TestDatabase fixture;
    addFeeReceipt(fixture, 900);
    fixture.exec(QStringLiteral("DROP TABLE fee_receipt_items"));
    fixture.exec(QStringLiteral("DROP TABLE fee_receipts"));
    QCOMPARE(LedgerBalance::feeCollections(fixture.db()), 0.0);
    QCOMPARE(LedgerBalance::liveBalance(fixture.db(), QStringLiteral("Cash Account"), 20, QString()), 20.0);
}

// Ten lines of 0.1, a fee of 0.2 and an opening of 0.1 make 130 paise. So the sum prints as
// exactly 1.30 Dr.
void TestLedgerBalance::sumsAreKeptInWholePaise()
{
    TestDatabase fixture;
    for (int i = 0; i < 10; ++i)
        addLine(fixture, QStringLiteral("V%1").arg(i), QStringLiteral("Cash Account"), 0.1, 0);
    addFeeReceipt(fixture, 0.2);
    const double balance = LedgerBalance::liveBalance(fixture.db(), QStringLiteral("Cash Account"), 0.1, QString());
    QCOMPARE(balance, 1.3);
    QCOMPARE(LedgerBalance::balanceText(balance), QStringLiteral("1.30 Dr"));
}

void TestLedgerBalance::laterDatedEntriesWaitForTheirDay_data()
{
    QTest::addColumn<QDate>("asOn");   // invalid: today, the clock's
    QTest::addColumn<double>("balance");
    // The later day on which the balance is lowest, read with the balance
    // for a payment's question; empty when nothing is dated later.
    QTest::addColumn<QString>("lowestDay");
    QTest::addColumn<double>("lowest");
    // 100 opening + 700 of today + 50 on a line without a header + 300 of fees today.
    QTest::newRow("today") << QDate() << 1150.0 << "2026-05-10" << 1650.0;
    // On 10 May: 1,150 plus the 500 fee gives 1,650; the only later day is the cheque's, at 9,650.
    QTest::newRow("the fee's day") << QDate(2026, 5, 10) << 1650.0 << "2026-05-15" << 9650.0;
    // On the cheque's day nothing is dated after it, so the lowest day is empty and the lowest
    // figure 0.
    QTest::newRow("the cheque's day") << QDate(2026, 5, 15) << 9650.0 << "" << 0.0;
    // On 29 April only the opening and the headerless line count: 100 + 50 = 150. The lowest later
    // day is 30 April at 1,150. It is the lowest of the later days even though it stands above the
    // balance on the day.
    QTest::newRow("a day before") << QDate(2026, 4, 29) << 150.0 << "2026-04-30" << 1150.0;
}

void TestLedgerBalance::laterDatedEntriesWaitForTheirDay()
{
    QFETCH(QDate, asOn);
    QFETCH(double, balance);
    QFETCH(QString, lowestDay);
    QFETCH(double, lowest);
    TestDatabase fixture;
    // An invalid as-on date reads this clock, so "today" in the rows means 30 April.
    Clock::setNow(QDateTime(QDate(2026, 4, 30), QTime(16, 0)));
    const QString cash = QStringLiteral("Cash Account");
    // Writes a Receipt header with the given date, then one debit line on the cash ledger under
    // that number.
    const auto voucher = [&fixture, &cash](const QString &number, const QVariant &date, double debit) {
        fixture.exec(QStringLiteral("INSERT INTO voucher_headers (voucher_no, voucher_date, voucher_type) "
                                    "VALUES (?, ?, 'Receipt')"),
                     {number, date});
        addLine(fixture, number, cash, debit, 0);
    };
    voucher(QStringLiteral("VCH-202604-0001"), QStringLiteral("2026-04-30"), 700);
    voucher(QStringLiteral("VCH-202604-0002"), QStringLiteral("2026-05-15"), 8000);   // a post-dated cheque
    // A null date: this voucher's 4,000 is never counted, whatever the as-on day.
    voucher(QStringLiteral("VCH-202604-0003"), QVariant(QMetaType::fromType<QString>()), 4000);   // no day at all
    addLine(fixture, QStringLiteral("PRL-APR26-9"), cash, 50, 0);   // a line whose voucher has no header
    const auto fee = [&fixture](const QVariant &date, double paid) {
        fixture.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, paid_amount, payment_mode, date) "
                                    "VALUES ('ADM-1', ?, 'Cash', ?)"),
                     {paid, date});
    };
    fee(QStringLiteral("2026-04-30"), 300);
    fee(QStringLiteral("2026-05-10"), 500);
    fee(QVariant(QMetaType::fromType<QString>()), 2000);   // a receipt of no day counts on none

    // liveBalance and balanceOutlook must agree. The outlook gives the same figure in paise and
    // adds the lowest balance on a later day.
    QCOMPARE(LedgerBalance::liveBalance(fixture.db(), cash, 100, QString(), asOn),
             balance);
    const LedgerBalance::Outlook outlook = LedgerBalance::balanceOutlook(fixture.db(), cash, 100, QString(), asOn);
    QVERIFY2(outlook.ok, qPrintable(outlook.error));
    QCOMPARE(outlook.asOnPaise, toPaise(balance));
    QCOMPARE(outlook.lowestDay, lowestDay);
    QCOMPARE(outlook.lowestPaise, toPaise(lowest));
}

// Payments and receipts on the days after: the balance runs day by day, and
// the lowest is the first day it is reached. Fees count on the cash ledger
// alone; a voucher of no day counts on none.
void TestLedgerBalance::lowestLaterDayIsTheFirstOfTheLeast_data()
{
    // Paise are compared as whole numbers here, so any drift in fractions of a rupee would fail
    // the row.
    QTest::addColumn<QString>("ledger");
    QTest::addColumn<QDate>("asOn");
    QTest::addColumn<qint64>("balance");
    QTest::addColumn<QString>("lowestDay");
    QTest::addColumn<qint64>("lowest");
    // Cash Account: 1,000 opening; 10 Apr -400; 20 Apr -900; 25 Apr fees +300
    // and -300; 28 Apr +2,000; 30 Apr -2,000. Petty Cash: the same lines.
    QTest::newRow("back-dated: the dip of 20 April") << "Cash Account" << QDate(2026, 4, 5) << qint64(100000)
                                                     << "2026-04-20" << qint64(-30000);
    // On 10 April the balance is 600. The running balance falls to -300 on 20 April, 25 April and
    // 30 April, and the first of these, 20 April, is reported.
    QTest::newRow("the same lowest reached again: the first day") << "Cash Account" << QDate(2026, 4, 10)
                                                                   << qint64(60000) << "2026-04-20" << qint64(-30000);
    // Petty Cash gets no fee on 25 April, so it falls to -600 there. It reaches -600 again on 30
    // April, but 25 April comes first.
    QTest::newRow("fees on the cash ledger alone") << "Petty Cash" << QDate(2026, 4, 20) << qint64(-30000)
                                                   << "2026-04-25" << qint64(-60000);
    // On 25 April the balance is -300. The next day, 28 April, rises to 1,700, and 30 April falls
    // back to -300, which is reported as the lowest.
    QTest::newRow("a later receipt first") << "Cash Account" << QDate(2026, 4, 25) << qint64(-30000) << "2026-04-30"
                                           << qint64(-30000);
}

void TestLedgerBalance::lowestLaterDayIsTheFirstOfTheLeast()
{
    QFETCH(QString, ledger);
    QFETCH(QDate, asOn);
    QFETCH(qint64, balance);
    QFETCH(QString, lowestDay);
    QFETCH(qint64, lowest);
    TestDatabase fixture;
    Clock::setNow(QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
    const auto voucher = [&fixture](const QString &number, const QVariant &date, const QString &ledgerName,
                                    double debit, double credit) {
        fixture.exec(QStringLiteral("INSERT OR IGNORE INTO voucher_headers (voucher_no, voucher_date, voucher_type) "
                                    "VALUES (?, ?, 'Payment')"),
                     {number, date});
        addLine(fixture, number, ledgerName, debit, credit);
    };
    // The first letter tags each ledger's voucher numbers, so "C-1" and "P-1" keep the two sets of
    // lines apart.
    for (const QString &name : {QStringLiteral("Cash Account"), QStringLiteral("Petty Cash")}) {
        const QString tag = name.left(1);
        voucher(tag + QStringLiteral("-1"), QStringLiteral("2026-04-10"), name, 0, 400);
        voucher(tag + QStringLiteral("-2"), QStringLiteral("2026-04-20"), name, 0, 900);
        voucher(tag + QStringLiteral("-3"), QStringLiteral("2026-04-25"), name, 0, 300);
        voucher(tag + QStringLiteral("-4"), QStringLiteral("2026-04-28"), name, 2000, 0);
        voucher(tag + QStringLiteral("-5"), QStringLiteral("2026-04-30"), name, 0, 2000);
        // The -50,000 line has no date, so it never counts; if it did, every row's figures would
        // be far below zero.
        voucher(tag + QStringLiteral("-6"), QVariant(QMetaType::fromType<QString>()), name, 0, 50000);
    }
    // This fee of 300 on 25 April cancels that day's 300 payment on the cash ledger alone.
    addFeeReceipt(fixture, 300, QStringLiteral("2026-04-25"));

    const LedgerBalance::Outlook outlook = LedgerBalance::balanceOutlook(fixture.db(), ledger, 1000, QString(), asOn);
    QVERIFY2(outlook.ok, qPrintable(outlook.error));
    QCOMPARE(outlook.asOnPaise, balance);
    // The outlook's as-on figure must match liveBalance for the same day.
    QCOMPARE(outlook.asOnPaise, toPaise(LedgerBalance::liveBalance(fixture.db(), ledger, 1000, QString(), asOn)));
    QCOMPARE(outlook.lowestDay, lowestDay);
    QCOMPARE(outlook.lowestPaise, lowest);
}

// Without account_heads, the opening comes from accounts: 400 Cr signs to -400, and the debit of
// 100 gives -300.
void TestLedgerBalance::openingIsReadFromHeadsOrElseAccounts()
{
    TestDatabase fixture;
    // Without the heads table (a file whose heads were never built) the
    // ledger accounts table stands in.
    fixture.exec(QStringLiteral("DROP TABLE account_heads"));
    fixture.exec(QStringLiteral("INSERT INTO accounts (account_name, account_type, opening_balance, opening_type) "
                                "VALUES ('Loan From Trust', 'Loans', 400, 'Cr')"));
    addLine(fixture, QStringLiteral("V1"), QStringLiteral("Loan From Trust"), 100, 0);
    LedgerBalance::Opening opening = LedgerBalance::readOpening(fixture.db(), QStringLiteral("Loan From Trust"));
    QVERIFY(opening.found);
    QCOMPARE(opening.amount, 400.0);
    QCOMPARE(opening.side, QStringLiteral("Cr"));
    QCOMPARE(LedgerBalance::liveBalanceOf(fixture.db(), QStringLiteral("Loan From Trust")), -300.0);

    // With it, the head's own opening counts.
    LedgerStore::ensureLedgerSchema(fixture.db());
    fixture.exec(QStringLiteral("UPDATE account_heads SET opening_balance = 50, balance_type = ? "
                                "WHERE head_name = 'Loan From Trust'"),
                 {QString::fromLatin1(LedgerBalance::kAssetType)});
    QCOMPARE(LedgerBalance::liveBalanceOf(fixture.db(), QStringLiteral("Loan From Trust")), 150.0);
    // A ledger found in neither table has no opening and a balance of 0.
    QVERIFY(!LedgerBalance::readOpening(fixture.db(), QStringLiteral("Unknown Ledger")).found);
    QCOMPARE(LedgerBalance::liveBalanceOf(fixture.db(), QStringLiteral("Unknown Ledger")), 0.0);
}

// On a closed connection liveBalance returns 0 rather than the opening of 100 it was given, and
// voucherMovement reports failure through ok.
void TestLedgerBalance::closedConnectionGivesZero()
{
    TestDatabase fixture;
    addLine(fixture, QStringLiteral("V1"), QStringLiteral("Cash Account"), 100, 0);
    QSqlDatabase closed = fixture.db();
    closed.close();
    QCOMPARE(LedgerBalance::liveBalance(closed, QStringLiteral("Cash Account"), 100, QString()), 0.0);
    QVERIFY(!LedgerBalance::voucherMovement(closed, QStringLiteral("Cash Account")).ok);
}

// QTEST_MAIN makes the main function that runs every slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestLedgerBalance)
#include "tst_ledgerbalance.moc"
