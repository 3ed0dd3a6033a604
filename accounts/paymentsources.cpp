// The cash and bank ledgers a payment leaves from, what each holds, and the question before cash in hand goes below nothing.
#include "accounts/paymentsources.h"

#include "accounts/cashbankledgers.h"
#include "accounts/ledgerbalance.h"
#include "core/prompts.h"
#include "core/textformat.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace PaymentSources {

// Reads every name first and finishes the query before any balance is read, then works out each
// balance as on asOn with one shared set of head spellings.
SourceList load(const QSqlDatabase &db, const QDate &asOn)
{
    SourceList list;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The paying ledgers are the cash and bank ledgers of the books' one
    // rule, each ledger-list row once. Joined to the heads by spelling, two
    // heads spelled alike (an older file's "HDFC BANK ACCOUNT" kept beside
    // "HDFC Bank Account") listed each of the two once per head, half of
    // them with the other head's opening.
    if (!query.exec(QStringLiteral("SELECT a.account_name FROM accounts a WHERE ")
                    + CashBankLedgers::sqlCondition(db, QStringLiteral("a.account_name"))
                    + QStringLiteral(" ORDER BY a.account_name ASC"))) {
        list.error = query.lastError().text();
        return list;
    }
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    // Frees the name query's results before the balance reads that follow run on the same
    // connection.
    query.finish();

    // Read once for every source's balance.
    const HeadLines::Spellings spellings = HeadLines::Spellings::load(db);
    for (const QString &name : std::as_const(names))
        list.sources.append({name.trimmed(), balanceAsOn(db, name, asOn, &spellings)});
    list.ok = true;
    return list;
}

double balanceAsOn(const QSqlDatabase &db, const QString &ledgerName, const QDate &asOn,
                   const HeadLines::Spellings *spellings)
{
    // Resolves the ledger's stored name and opening amount and side, and the live balance starts
    // from them.
    const LedgerBalance::NamedLedger ledger = LedgerBalance::ledgerNamed(db, ledgerName);
    return LedgerBalance::liveBalance(db, ledger.name, ledger.opening.amount, ledger.opening.side, asOn, spellings);
}

QString choiceText(const Source &source)
{
    return QStringLiteral("%1 (₹ %2)").arg(source.name, formatMoney(source.balance));
}

// A ledger that the rule does not count as cash in hand returns at once with ok true and
// cashInHand false, so leavesCashBelowZero is false and no question follows.
CashCheck checkPayment(const QSqlDatabase &db, const QString &ledgerName, const QDate &date, qint64 amountPaise)
{
    CashCheck check;
    check.cashInHand = CashBankLedgers::Rule::load(db).isCashInHand(ledgerName);
    if (!check.cashInHand)
        return check;
    const LedgerBalance::NamedLedger ledger = LedgerBalance::ledgerNamed(db, ledgerName);
    const LedgerBalance::Outlook outlook =
        LedgerBalance::balanceOutlook(db, ledger.name, ledger.opening.amount, ledger.opening.side, date);
    if (!outlook.ok) {
        check.ok = false;
        check.error = outlook.error;
        return check;
    }
    // The payment lowers that day's balance and every later one. Example: 465000 paise held and
    // 500000 paid leave -35000. If the lowest later day holds 150000, it falls to -350000 and
    // becomes lowestDay.
    check.balancePaise = outlook.asOnPaise;
    check.leavesPaise = check.balancePaise - amountPaise;
    check.lowestDay = date;
    check.lowestPaise = check.leavesPaise;
    // An empty lowestDay leaves the payment's own date as the lowest day. The strict less-than
    // keeps that date when a later day would fall to the same amount.
    if (!outlook.lowestDay.isEmpty() && outlook.lowestPaise - amountPaise < check.lowestPaise) {
        check.lowestDay = parseStoredDate(outlook.lowestDay);
        check.lowestPaise = outlook.lowestPaise - amountPaise;
    }
    return check;
}

QString shortfallTitle()
{
    return QStringLiteral("Not Enough Cash");
}

QString shortfallQuestion(const QString &ledgerName, const QDate &date, qint64 amountPaise, const CashCheck &check)
{
    // When a later day is the lowest, the text gives both the date's balance and that day's
    // balance. Otherwise it gives only the date's.
    if (check.lowestDay != date)
        return QStringLiteral("%1 holds ₹ %2 as on %3, and the ₹ %4 to be paid out of it leaves ₹ %5 that day.\n"
                              "With what is booked for the days after, the balance in cash falls to ₹ %6 on %7.\n\n"
                              "Save it all the same?")
            .arg(ledgerName, formatMoney(fromPaise(check.balancePaise)), displayDate(date),
                 formatMoney(fromPaise(amountPaise)), formatMoney(fromPaise(check.leavesPaise)),
                 formatMoney(fromPaise(check.lowestPaise)), displayDate(check.lowestDay));
    return QStringLiteral("%1 holds ₹ %2 as on %3, less than the ₹ %4 to be paid out of it.\n"
                          "The payment leaves a balance of ₹ %5 in cash.\n\nSave it all the same?")
        .arg(ledgerName, formatMoney(fromPaise(check.balancePaise)), displayDate(date),
             formatMoney(fromPaise(amountPaise)), formatMoney(fromPaise(check.leavesPaise)));
}

bool confirmCashPayment(QWidget *parent, const QSqlDatabase &db, const QString &ledgerName, const QDate &date,
                        qint64 amountPaise)
{
    // The check runs before the question. A failed read is shown and returns false, so the payment
    // does not go ahead.
    const CashCheck check = checkPayment(db, ledgerName, date, amountPaise);
    if (!check.ok) {
        Prompts::critical(parent, QStringLiteral("Database Error"),
                          QStringLiteral("The cash in hand could not be read:\n") + check.error);
        return false;
    }
    // Banks, and cash that never falls below zero, pass without asking.
    if (!check.leavesCashBelowZero())
        return true;
    // No is the default, so pressing Enter or closing the box refuses the payment.
    return Prompts::question(parent, shortfallTitle(), shortfallQuestion(ledgerName, date, amountPaise, check),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

} // namespace PaymentSources
