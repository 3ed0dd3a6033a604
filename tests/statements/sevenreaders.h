// The seven readers of the school's cash and bank: what each states as on a day, and the check that they agree.
#pragma once

#include "accounts/cashbankledgers.h"
#include "accounts/daybookdata.h"
#include "accounts/ledgerbalance.h"
#include "accounts/ledgerstatementdata.h"
#include "accounts/paymentreportsdata.h"
#include "core/clock.h"
#include "core/textformat.h"
#include "statements/balancesheet.h"
#include "statements/cashflow.h"
#include "statements/trialbalance.h"
#include "support/screentest.h"

#include <QGroupBox>
#include <QSqlDatabase>
#include <QTableWidget>
#include <QtTest>

#include <utility>

namespace StatementsTest {

inline qint64 rupeesToPaise(const QString &text)
{
    QString figure = text;
    figure.remove(QStringLiteral("₹")).remove(QLatin1Char(' '));
    return toPaise(figure.toDouble());
}

// The cash and bank money each of the seven readers states as on a day,
// the day made today first: the day book's closing, the ledger statements
// and the live balances of every cash and bank ledger added up, the
// account-wise report's combined book, and the closing figures of the
// receipts-and-payments summary, the cash flow and the balance sheet as
// their screens show them.
inline QList<std::pair<QString, qint64>> cashAndBankAsOn(const QSqlDatabase &db, const QDate &day)
{
    Clock::setNow(QDateTime(day, QTime(17, 0)));
    const QDate from(2026, 4, 1);
    const CashBankLedgers::Rule rule = CashBankLedgers::Rule::load(db);
    QStringList ledgers;
    for (const QString &name : LedgerStatementData::loadLedgerNames(db)) {
        if (rule.isCashOrBank(name))
            ledgers << name;
    }
    qint64 statements = 0, live = 0;
    for (const QString &ledger : std::as_const(ledgers)) {
        statements += LedgerStatementData::build(db, ledger, from, day).closingPaise;
        live += toPaise(LedgerBalance::liveBalanceOf(db, ledger));
    }

    trialbalance summary;
    cashflow flow;
    auto *flowTable = ScreenTest::child<QTableWidget>(&flow, "tableCashFlowGrid");
    balancesheet sheet;
    qint64 sheetRows = 0;
    for (const char *side : {"tableAssets", "tableLiabilities"}) {
        const QTableWidget *table = ScreenTest::child<QTableWidget>(&sheet, side);
        for (int row = 0; row < table->rowCount(); ++row) {
            if (!ledgers.contains(ScreenTest::itemText(table, row, 0)))
                continue;
            const qint64 amount = rupeesToPaise(ScreenTest::itemText(table, row, 1));
            sheetRows += qstrcmp(side, "tableAssets") == 0 ? amount : -amount;
        }
    }
    return {{QStringLiteral("day book"), DayBookData::load(db, day).closingPaise},
            {QStringLiteral("ledger statements"), statements},
            {QStringLiteral("live balances"), live},
            {QStringLiteral("account-wise report"), PaymentReportsData::buildReport(db, QString(), from, day).closing},
            {QStringLiteral("receipts and payments"),
             rupeesToPaise(ScreenTest::child<QGroupBox>(&summary, "tallyBox")->title().section(QStringLiteral("₹"), 1))},
            {QStringLiteral("cash flow"), rupeesToPaise(ScreenTest::itemText(flowTable, flowTable->rowCount() - 1, 3))},
            {QStringLiteral("balance sheet"), sheetRows}};
}

inline void verifyEveryReaderStates(const QList<std::pair<QString, qint64>> &readers, qint64 expected)
{
    for (const auto &[reader, figure] : readers) {
        if (figure != expected)
            QFAIL(qPrintable(QStringLiteral("%1 states %2, not %3")
                                 .arg(reader, formatMoney(fromPaise(figure)), formatMoney(fromPaise(expected)))));
    }
}

} // namespace StatementsTest
