// The cash closing figure agrees across the books: the day book, the ledger statement of "Cash Account" and its live balance, day by day.
#include "accounts/daybookdata.h"
#include "accounts/ledgerbalance.h"
#include "accounts/ledgerstatementdata.h"
#include "bookstestutil.h"

#include <QtTest>

using namespace BooksTest;

class TestCashClosing : public QObject
{
    Q_OBJECT

private slots:
    void booksAgreeOnCashClosing();
};

void TestCashClosing::booksAgreeOnCashClosing()
{
    // "Cash Account" is the only cash or bank ledger. Every source of cash
    // appears once: ordinary vouchers, a staff advance (its row and its
    // "ADV-" voucher), a salary with an advance recovery (its row and its
    // "PRL-" voucher), fee receipts; and the opening of a ledger that is no
    // money in hand.
    TestDatabase fixture;
    addAccount(fixture, QStringLiteral("Cash Account"), QStringLiteral("Cash in Hand"), 10000, QStringLiteral("Dr"));
    addAccount(fixture, QStringLiteral("Capital Fund"), QStringLiteral("Capital"), 10000, QStringLiteral("Cr"));
    addAccount(fixture, QStringLiteral("Staff Advances"), QStringLiteral("Loans & Advances"), 0, QStringLiteral("Dr"));
    addEntryVoucher(fixture, QStringLiteral("VCH-202604-0001"), QStringLiteral("2026-04-01"), QStringLiteral("Receipt"),
                    QStringLiteral("Cash Account"), QStringLiteral("Hostel Fees"), 1500);
    addFee(fixture, 1, QStringLiteral("2026-04-01"), 2500);
    addStaffAdvance(fixture, QStringLiteral("ADV-20260402-1"), QStringLiteral("2026-04-02"),
                    QStringLiteral("Cash Account"), 3000);
    addEntryVoucher(fixture, QStringLiteral("VCH-202604-0002"), QStringLiteral("2026-04-03"), QStringLiteral("Payment"),
                    QStringLiteral("Cash Account"), QStringLiteral("Stationery"), 500);
    addSalary(fixture, QStringLiteral("PRL-APR26-1"), QStringLiteral("2026-04-04"), QStringLiteral("Cash Account"),
              9000, 1000);
    addFee(fixture, 2, QStringLiteral("2026-04-04"), 700.5);

    // 10000 + 1500 + 2500 - 3000 - 500 - 9000 + 700.50
    const double expected = 2200.5;
    const QSqlDatabase db = fixture.db();
    for (QDate day(2026, 3, 31); day <= QDate(2026, 4, 5); day = day.addDays(1)) {
        const double dayBook = DayBookData::closingBalance(db, day);
        QCOMPARE(LedgerStatementData::closingBalance(db, QStringLiteral("Cash Account"), day), dayBook);
    }
    QCOMPARE(DayBookData::closingBalance(db, QDate(2026, 4, 4)), expected);
    QCOMPARE(LedgerStatementData::closingBalance(db, QStringLiteral("Cash Account"), QDate(2026, 4, 4)), expected);
    QCOMPARE(LedgerBalance::liveBalanceOf(db, QStringLiteral("Cash Account")), expected);
    QCOMPARE(DayBookData::closingBalance(db, QDate(2026, 3, 31)), 10000.0);
}

QTEST_MAIN(TestCashClosing)
#include "tst_cashclosing.moc"
