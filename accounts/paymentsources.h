// The cash and bank ledgers a payment leaves from, what each holds, and the question before cash in hand goes below nothing.
#pragma once

#include "accounts/headlines.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

class QWidget;

// Staff advances, salaries and voucher entry pay out of a cash or bank
// ledger. Each shows what the ledger holds as the books read it (the live
// balance of LedgerBalance: opening, every voucher line on it by the rule of HeadLines,
// and the fees on "Cash Account"), and a payment that would leave a
// cash-in-hand ledger below nothing on its date, or on any later day up to
// the ledger's last dated entry, is asked about first: cash that is not in
// the box cannot be handed out, and the books would then list the cash among
// the liabilities. A bank may be overdrawn.
namespace PaymentSources {

struct Source
{
    QString name;         // the ledger name, trimmed
    double balance = 0.0; // as on the day the list was read for
};

// Every row of the ledger list (accounts) that the books' rule counts as
// cash or bank, in name order, each once with its own balance as on the day
// (today when invalid). ok is false (with the driver's text) when the read
// fails.
struct SourceList
{
    bool ok = false;
    QString error;
    QList<Source> sources;
};
SourceList load(const QSqlDatabase &db, const QDate &asOn = QDate());

// A ledger's balance as on the day (today when invalid), as the books read
// it. The opening is that of the head of exactly the ledger's name (in a
// file without heads, the ledger list's own); a ledger that no head bears
// exactly (a ledger-list row of an older file) takes the head spelled like
// it (outer blanks, letter case), and opening 0 on the asset side when there
// is none. Two heads spelled alike are two ledgers, each with its own
// opening.
// The lines under other spellings of the head (HeadLines::Spellings) are
// read by the call unless given.
double balanceAsOn(const QSqlDatabase &db, const QString &ledgerName, const QDate &asOn = QDate(),
                   const HeadLines::Spellings *spellings = nullptr);

// "Cash Account (₹ 6500.00)".
QString choiceText(const Source &source);

// What paying an amount out of a ledger leaves on the payment's date and on
// the days after it. The payment lowers every later day's balance too: a
// post-dated payment booked earlier, or payments booked for the days after a
// back-dated one, may leave the box short on a later day although the day
// itself bears the payment.
struct CashCheck
{
    bool ok = true;            // false when the read failed (error holds the driver's text)
    QString error;
    bool cashInHand = false;   // the ledger is cash in hand (not a bank)
    qint64 balancePaise = 0;   // what it holds as on the date
    qint64 leavesPaise = 0;    // what it holds that day after the payment
    // The day, from the payment's date to the ledger's last dated entry, on
    // which it holds least after the payment (the first such day), and what
    // it holds then.
    QDate lowestDay;
    qint64 lowestPaise = 0;
    // A cash-in-hand ledger would go below nothing on some day: ask first.
    bool leavesCashBelowZero() const { return cashInHand && lowestPaise < 0; }
};
CashCheck checkPayment(const QSqlDatabase &db, const QString &ledgerName, const QDate &date, qint64 amountPaise);

// The question's title and text: "Cash Account holds ₹ 4650.00 as on
// 05-Mar-2026, less than the ₹ 5000.00 to be paid out of it. The payment
// leaves a balance of ₹ -350.00 in cash. …"; when a later day is the lowest,
// what the date leaves and that day's balance: "… falls to ₹ -3500.00 on
// 30-Apr-2026."
QString shortfallTitle();
QString shortfallQuestion(const QString &ledgerName, const QDate &date, qint64 amountPaise, const CashCheck &check);

// Asks the question (No the default) when paying the amount out of the
// ledger on the date would leave cash in hand below nothing on that day or a
// later one. True when the payment may go ahead: no such shortfall, or Yes.
// A failed read is said ("Database Error") and stops the payment.
bool confirmCashPayment(QWidget *parent, const QSqlDatabase &db, const QString &ledgerName, const QDate &date,
                        qint64 amountPaise);

} // namespace PaymentSources
