// The cash and bank ledgers a payment leaves from, what each holds, and the question before cash in hand goes below nothing.
#include "accounts/paymentsources.h"

#include "accounts/cashbankledgers.h"
#include "accounts/ledgerbalance.h"
#include "core/database.h"
#include "core/masterlists.h"
#include "core/prompts.h"
#include "core/textformat.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace PaymentSources {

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
    query.finish();

    for (const QString &name : std::as_const(names))
        list.sources.append({name.trimmed(), balanceAsOn(db, name, asOn)});
    list.ok = true;
    return list;
}

double balanceAsOn(const QSqlDatabase &db, const QString &ledgerName, const QDate &asOn)
{
    LedgerBalance::Opening opening = LedgerBalance::readOpening(db, ledgerName);
    if (!opening.found && hasTable(db, QStringLiteral("account_heads"))) {
        const RowsResult alike = readTrimmedRows(
            db, QStringLiteral("SELECT COALESCE(opening_balance, 0), COALESCE(balance_type, '') FROM account_heads "
                               "WHERE LOWER(TRIM(head_name)) = LOWER(TRIM(:name)) ORDER BY id LIMIT 1"),
            {{QStringLiteral(":name"), ledgerName}});
        if (alike.ok && !alike.rows.isEmpty()) {
            opening.amount = alike.rows.first().value(0).toDouble();
            opening.side = alike.rows.first().value(1);
        }
    }
    return LedgerBalance::liveBalance(db, ledgerName, opening.amount, opening.side, LedgerBalance::NameMatch::Exact,
                                      asOn);
}

QString choiceText(const Source &source)
{
    return QStringLiteral("%1 (₹ %2)").arg(source.name, formatMoney(source.balance));
}

CashCheck checkPayment(const QSqlDatabase &db, const QString &ledgerName, const QDate &date, qint64 amountPaise)
{
    CashCheck check;
    check.cashInHand = CashBankLedgers::Rule::load(db).isCashInHand(ledgerName);
    if (!check.cashInHand)
        return check;
    check.balancePaise = toPaise(balanceAsOn(db, ledgerName, date));
    check.leavesPaise = check.balancePaise - amountPaise;
    return check;
}

QString shortfallTitle()
{
    return QStringLiteral("Not Enough Cash");
}

QString shortfallQuestion(const QString &ledgerName, const QDate &date, qint64 amountPaise, const CashCheck &check)
{
    return QStringLiteral("%1 holds ₹ %2 as on %3, less than the ₹ %4 to be paid out of it.\n"
                          "The payment leaves a balance of ₹ %5 in cash.\n\nSave it all the same?")
        .arg(ledgerName, formatMoney(fromPaise(check.balancePaise)), displayDate(date),
             formatMoney(fromPaise(amountPaise)), formatMoney(fromPaise(check.leavesPaise)));
}

bool confirmCashPayment(QWidget *parent, const QSqlDatabase &db, const QString &ledgerName, const QDate &date,
                        qint64 amountPaise)
{
    const CashCheck check = checkPayment(db, ledgerName, date, amountPaise);
    if (!check.leavesCashBelowZero())
        return true;
    return Prompts::question(parent, shortfallTitle(), shortfallQuestion(ledgerName, date, amountPaise, check),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

} // namespace PaymentSources
