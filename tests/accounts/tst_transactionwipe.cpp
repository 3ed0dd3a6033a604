// The head master's transaction wipe leaves the seven cash-and-bank readers agreeing: payroll's vouchers stay with its records.
#include "accounts/accounts.h"
#include "accounts/cashbankledgers.h"
#include "accounts/daybookdata.h"
#include "accounts/ledgerbalance.h"
#include "accounts/ledgerstatementdata.h"
#include "accounts/ledgerstore.h"
#include "accounts/paymentreportsdata.h"
#include "core/textformat.h"
#include "statements/balancesheetdata.h"
#include "statements/cashflowdata.h"
#include "statements/statementstestutil.h"
#include "statements/trialbalancedata.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"

#include <QMap>
#include <QPushButton>
#include <QtTest>

using namespace StatementsTest;

class TestTransactionWipe : public QObject
{
    Q_OBJECT

private slots:
    void everyReaderAgreesAfterTheWipe();
};

namespace {

const QDate kFrom(2026, 1, 1);
const QDate kTo(2026, 12, 31);

// The money in every cash and bank ledger as each reader tells it, in paise.
QMap<QString, qint64> cashAndBankByReader(const QSqlDatabase &db)
{
    QMap<QString, qint64> figures;
    const CashBankLedgers::Rule rule = CashBankLedgers::Rule::load(db);

    figures.insert(QStringLiteral("day book"), toPaise(DayBookData::closingBalance(db, kTo)));

    qint64 statements = 0;
    for (const QString &name : LedgerStatementData::loadLedgerNames(db)) {
        if (rule.isCashOrBank(name))
            statements += toPaise(LedgerStatementData::closingBalance(db, name, kTo));
    }
    figures.insert(QStringLiteral("ledger statements"), statements);

    qint64 live = 0;
    for (const LedgerStore::Head &head : LedgerStore::loadActiveHeads(db).heads) {
        if (rule.isCashOrBank(head.name))
            live += toPaise(LedgerBalance::liveBalance(db, head.name, head.opening, head.balanceType));
    }
    figures.insert(QStringLiteral("live balances"), live);

    figures.insert(QStringLiteral("account-wise report"), PaymentReportsData::buildReport(db, QString(), kFrom, kTo).closing);

    const StatementSources::Sources sources = StatementSources::gather(db);
    figures.insert(QStringLiteral("receipts and payments"), TrialBalanceData::compute(sources).closingPaise());
    figures.insert(QStringLiteral("cash flow"), CashFlowData::compute(sources).closingPaise());

    // The balance sheet's cash and bank rows: held money among the assets,
    // overdrawn money among the liabilities.
    const BalanceSheetData::Sheet sheet =
        BalanceSheetData::compute(StatementSources::gather(db, StatementSources::Payroll::WithPayingLedgers));
    qint64 sheetCash = 0;
    for (const BalanceSheetData::Row &row : sheet.assets) {
        if (row.kind == BalanceSheetData::Row::Ledger && rule.isCashOrBank(row.label))
            sheetCash += row.amountPaise;
    }
    for (const BalanceSheetData::Row &row : sheet.liabilities) {
        if (row.kind == BalanceSheetData::Row::Ledger && rule.isCashOrBank(row.label))
            sheetCash -= row.amountPaise;
    }
    figures.insert(sheet.tallied() ? QStringLiteral("balance sheet") : QStringLiteral("balance sheet (not tallied)"),
                   sheetCash);
    return figures;
}

QMap<QString, qint64> allEqual(const QMap<QString, qint64> &figures, qint64 paise)
{
    QMap<QString, qint64> expected;
    for (auto it = figures.cbegin(); it != figures.cend(); ++it)
        expected.insert(it.key(), paise);
    expected.remove(QStringLiteral("balance sheet (not tallied)"));
    expected.insert(QStringLiteral("balance sheet"), paise);
    return expected;
}

} // namespace

void TestTransactionWipe::everyReaderAgreesAfterTheWipe()
{
    // The worked school with "Cash Account" opening at 60,000: fees 12,000,
    // an advance of 5,000, salaries of 45,000 net with the advance
    // recovered, stationery of 500, and a donation of 2,000 into the bank.
    TestDatabase fixture;
    ScriptedPrompts prompts;
    buildWorkedSchool(fixture);
    setOpening(fixture, QStringLiteral("Cash Account"), 60000, QStringLiteral("Asset/Receivable (+)"));
    addEntryVoucher(fixture, QStringLiteral("VCH-202604-0002"), QStringLiteral("2026-04-10"), QStringLiteral("Receipt"),
                    QStringLiteral("HDFC Bank Account"), QStringLiteral("Donation"), 2000);
    const QSqlDatabase db = fixture.db();
    const QMap<QString, qint64> before = cashAndBankByReader(db);
    QCOMPARE(before, allEqual(before, toPaise(60000 + 12000 - 5000 - 45000 - 500 + 2000)));

    accounts master;
    prompts.answerButton(QMessageBox::Ok);
    prompts.answerText(QStringLiteral("WIPE"));
    ScreenTest::child<QPushButton>(&master, "btnDeleteAllTransactions")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Done"));

    // The voucher entries are gone; the salary and the advance stay in their
    // tables and so in every reader. The day book, statements and balances
    // once kept 60,000 + fees, while the readers that take payroll from its
    // tables took the salary and advance out as well.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT voucher_no FROM voucher_headers ORDER BY voucher_no")),
             (QList<QStringList>{{"ADV-20260403-1"}, {"PRL-APR26-1"}}));
    const QMap<QString, qint64> after = cashAndBankByReader(db);
    QCOMPARE(after, allEqual(after, toPaise(60000 + 12000 - 5000 - 45000)));
}

QTEST_MAIN(TestTransactionWipe)
#include "tst_transactionwipe.moc"
