// The payment voucher a staff advance posts in the voucher book: its number, its two lines and the writing of them.
#pragma once

#include "payroll/salaryvoucher.h"

#include <QDateTime>

namespace AdvanceVoucher {

// "ADV-" + the advance's own date as "yyyyMMdd" + "-" + the milliseconds
// since midnight of the moment of saving ("ADV-20260331-37845120"). The
// number carries the date the voucher is stored with, as a voucher entry
// number carries its month: an advance typed for 30 April and saved after
// midnight stands in April's series, not May's.
QString voucherNumber(const QDate &advanceDate, const QTime &moment);

// The two lines, in the order they are written: "Staff Advances" debited
// the amount ("Advance Given - <reason>"), then the paying cash or bank
// ledger credited it ("Advance Given to Staff - <reason>").
QList<SalaryVoucher::Line> voucherLines(const QString &sourceLedger, const QString &reason, qint64 amountPaise);

// Writes the header (number, the advance's date, type 'Payment'; the voucher
// book's defaults for the rest) and the two lines. Runs inside the caller's
// transaction; the first failing statement stops it and its driver text is
// returned. A number already in the book (two desks saving in the same
// millisecond) is never replaced: the next free one is taken and the
// outcome's number tells which. A source ledger that is no longer a head
// refuses it (refused, with the book's message).
VoucherBook::Outcome postAdvanceVoucher(const QSqlDatabase &db, const QString &voucherNo, const QString &advanceDate,
                                        const QString &sourceLedger, const QString &reason, qint64 amountPaise);

} // namespace AdvanceVoucher
