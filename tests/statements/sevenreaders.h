// The seven readers of the school's cash and bank, and every reader of one head: what each states as on a day, and the check that they agree.
#pragma once

#include "accounts/accounts.h"
#include "accounts/cashbankledgers.h"
#include "accounts/daybookdata.h"
#include "accounts/ledgerbalance.h"
#include "accounts/ledgerstatementdata.h"
#include "accounts/paymentreportsdata.h"
#include "accounts/paymentsources.h"
#include "accounts/voucherentry.h"
#include "core/clock.h"
#include "core/textformat.h"
#include "statements/balancesheet.h"
#include "statements/cashflow.h"
#include "statements/trialbalance.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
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

// What every reader states for one head as on a day (made today first),
// when the head holds all the cash and bank money: the seven readers above,
// and the head's own figure on its ledger statement (from 1 April 2026), its
// live balance, its balance as on the day, voucher entry's "Live Balance",
// the payment sources, the cash question and the head master's list.
inline QList<std::pair<QString, qint64>> everyReaderOfTheHead(const QSqlDatabase &db, const QString &head,
                                                             const QDate &day)
{
    QList<std::pair<QString, qint64>> readers = cashAndBankAsOn(db, day);
    readers << std::pair{QStringLiteral("ledger statement of the head"),
                         LedgerStatementData::build(db, head, QDate(2026, 4, 1), day).closingPaise};
    readers << std::pair{QStringLiteral("live balance"), toPaise(LedgerBalance::liveBalanceOf(db, head))};
    readers << std::pair{QStringLiteral("balance as on the day"), toPaise(LedgerBalance::liveBalanceOf(db, head, day))};

    ScriptedPrompts prompts;
    {
        voucherentry entry;
        ScreenTest::child<QComboBox>(&entry, "cmbAccountHead")->setCurrentText(head);
        const QString label = ScreenTest::child<QLabel>(&entry, "lblAccountHead")->text();
        readers << std::pair{QStringLiteral("voucher entry's live balance"),
                             rupeesToPaise(label.section(QStringLiteral("₹"), 1).section(QLatin1Char(' '), 1, 1))};
    }
    qint64 source = -1;
    for (const PaymentSources::Source &one : PaymentSources::load(db, day).sources) {
        if (one.name == head)
            source = toPaise(one.balance);
    }
    readers << std::pair{QStringLiteral("payment sources"), source};
    readers << std::pair{QStringLiteral("the cash question"),
                         PaymentSources::checkPayment(db, head, day, 0).balancePaise};
    // Last: the head master prepares the heads as it opens, bringing lines
    // under other spellings to their heads' names, which the readers above
    // must not have had done for them.
    {
        accounts master;
        auto *list = ScreenTest::child<QTableWidget>(&master, "tableLedgerList");
        const QString live = ScreenTest::itemText(list, ScreenTest::rowWith(list, 1, head), 5);
        readers << std::pair{QStringLiteral("head master's list"),
                             rupeesToPaise(live.section(QLatin1Char(' '), 0, 0))
                                 * (live.endsWith(QLatin1String("Cr")) ? -1 : 1)};
    }
    return readers;
}

// Fails naming every reader that states another figure, not just the first.
inline void verifyEveryReaderStates(const QList<std::pair<QString, qint64>> &readers, qint64 expected)
{
    QStringList wrong;
    for (const auto &[reader, figure] : readers) {
        if (figure != expected)
            wrong << QStringLiteral("%1 states %2").arg(reader, formatMoney(fromPaise(figure)));
    }
    if (!wrong.isEmpty())
        QFAIL(qPrintable(wrong.join(QLatin1String("; ")) + QStringLiteral(", not %1").arg(formatMoney(fromPaise(expected)))));
}

} // namespace StatementsTest
