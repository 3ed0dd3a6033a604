// Running totals of the ledgers per day and per month, kept by triggers, so that a balance as on a date need not read every voucher line and receipt of the school's history.
#pragma once

#include "core/dashboardtotals.h"
#include "core/masterlists.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// What every voucher line and fee receipt adds to a ledger, summed per day
// and per month in whole paise and kept in step by triggers in the same
// transaction as the write (see ledgertotals.cpp). A balance as on a day
// reads the months before the day's month and the days of that month up to
// the day: a few hundred rows at most, however long the history and however
// large the school.
//
// The totals answer only when they can answer exactly: while their triggers
// are all present and no amount in what they add up is a fraction of a
// paisa. Otherwise (a file whose totals are not yet built, a table dropped
// and made again, an amount with more decimals than money has) every reader
// gets nothing and sums the rows as it always did, so both ways give the
// same figure.
namespace LedgerTotals {

// The running figures' part: tables, indexes, triggers and fills.
Schema::RunningFigures part();

// Which voucher lines and receipts count up to a day.
enum class Bound {
    Before,     // dated before the day (a statement's opening on its first day)
    OnOrBefore, // dated on or before the day
};

// A read of a ledger's money up to a day: when withLines, its voucher lines
// (under its name and otherNames: HeadLines) of
// every voucher, whatever its number (a line whose voucher has no header
// row only when withUnheaded: it has no date and counts from the start);
// when withFees, every fee receipt (as the cash ledger takes them).
struct Reading
{
    QString name;
    // Further stored names its lines carry: other spellings of the head
    // (HeadLines::Spellings) that no start has yet brought to its name.
    QStringList otherNames;
    QDate day;
    Bound bound = Bound::OnOrBefore;
    bool withLines = true;
    bool withUnheaded = false;
    bool withFees = false;
};

// What a read comes to, in paise.
struct Sums
{
    qint64 debitPaise = 0;   // the voucher lines' debits
    qint64 creditPaise = 0;  // the voucher lines' credits
    qint64 feesPaise = 0;    // the receipts' paid amounts
    qint64 netPaise() const { return debitPaise - creditPaise + feesPaise; }
};
std::optional<Sums> sums(const QSqlDatabase &db, const Reading &reading);

// What the reading holds as on its day (its net figure), and what each
// later day moves it by (lines and receipts dated after the day, one figure
// per day in the order of the stored dates). Lines and receipts without a
// date are in neither.
struct Outlook
{
    qint64 asOnPaise = 0;
    QList<std::pair<QString, qint64>> laterDays;
};
std::optional<Outlook> outlook(const QSqlDatabase &db, const Reading &reading);

// The cash and bank money of the books up to a day: the voucher lines on
// every cash or bank ledger of a dated voucher, and every dated fee
// receipt. `cashOrBank` is the books' rule in SQL
// (CashBankLedgers::sqlCondition) on the column "n".
// `values` are bound to the condition's own placeholders.
std::optional<Sums> cashAndBank(const QSqlDatabase &db, const QString &cashOrBank, const QDate &day, Bound bound,
                                const Bindings &values = {});

// The statement of sums() on one ledger (":name", ":month" the
// day's first seven characters, ":day"), for the benchmark's floor; its
// first four columns are the debits, credits, receipts and the count of
// inexact amounts, its fifth 1 while the totals are live.
QString sumsStatement(Bound bound, bool withUnheaded, bool withFees);
// The statement of outlook()'s later days on one ledger (":name", ":day"):
// each later day's stored date and what it moves the
// ledger by, in day order.
QString laterDaysStatement(bool withFees);

} // namespace LedgerTotals
