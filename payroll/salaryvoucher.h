// The payroll voucher a salary payment posts in the voucher book: its number, its lines and the writing of them.
#pragma once

#include "core/masterlists.h"
#include "accounts/voucherbook.h"

#include <QList>
#include <QString>

namespace SalaryVoucher {

// "PRL-" + the pay month's first three letters in capitals + the year text's
// last two characters + "-" + the milliseconds since midnight of the moment of
// processing ("PRL-MAR26-37845120").
QString voucherNumber(const QString &month, const QString &year, int msecsSinceMidnight);

// True when a payment has anything to book: a net pay or a recovery above 0.
bool needsVoucher(qint64 netPaise, qint64 loanPaise);

struct Line
{
    QString accountName;
    QString narration;
    qint64 debitPaise = 0;
    qint64 creditPaise = 0;
};

// The voucher's lines, in the order they are written:
//   the paying account credited the net (only when the net is above 0),
//   "Staff Salary" debited the net plus the recovery,
//   "Staff Advances" credited the recovery (only when it is above 0).
// The debit always equals the sum of the credits. Empty when needsVoucher()
// is false. A recovery below 0 is not booked (the screen refuses one).
QList<Line> voucherLines(const QString &staffName, const QString &month, const QString &year,
                         const QString &paymentAccount, qint64 netPaise, qint64 loanPaise);

// The voucher book's form of a payroll voucher: the header's number, date
// and type (the rest the book's defaults) and the lines in order. Every line
// not on payroll's own two ledgers names the paying cash or bank ledger,
// which the book writes only while it is still a ledger head.
VoucherBook::Voucher bookVoucher(const QString &voucherNo, const QString &voucherDate, const QVariant &type,
                                 const QList<Line> &lines);

// Writes the salary voucher (no type) through the voucher book, inside the
// caller's transaction. A number already in the book is never replaced: the
// voucher takes the next free one (the millisecond counter plus one, two
// desks paying in the same millisecond) and the outcome's number tells
// which. The first failing statement stops it and its driver text is
// returned; a paying ledger that is no longer a head refuses it (refused,
// with the book's message).
VoucherBook::Outcome postSalaryVoucher(const QSqlDatabase &db, const QString &voucherNo, const QString &voucherDate,
                                       const QList<Line> &lines);

} // namespace SalaryVoucher
