// The payment voucher a staff advance posts in the voucher book: its number, its two lines and the writing of them.
#include "payroll/advancevoucher.h"

#include "accounts/bookledgers.h"

namespace AdvanceVoucher {

QString voucherNumber(const QDate &advanceDate, const QTime &moment)
{
    // The date is written as eight digits and the time as a plain count of milliseconds with no
    // padding, so two saves on the same advance date get the same number only when they fall in
    // the same millisecond.
    return QLatin1String(BookLedgers::kAdvanceVoucherPrefix)
        + QStringLiteral("%1-%2")
              .arg(advanceDate.toString(QStringLiteral("yyyyMMdd")))
              .arg(moment.msecsSinceStartOfDay());
}

QList<SalaryVoucher::Line> voucherLines(const QString &sourceLedger, const QString &reason, qint64 amountPaise)
{
    // Each line is the ledger, its narration, then its debit and credit in paise. The single
    // amount is placed once as a debit and once as a credit, so the voucher's two sides always
    // balance.
    return {{QString::fromLatin1(BookLedgers::kAdvanceLedger), QStringLiteral("Advance Given - ") + reason,
             amountPaise, 0},
            {sourceLedger, QStringLiteral("Advance Given to Staff - ") + reason, 0, amountPaise}};
}

VoucherBook::Outcome postAdvanceVoucher(const QSqlDatabase &db, const QString &voucherNo, const QString &advanceDate,
                                        const QString &sourceLedger, const QString &reason, qint64 amountPaise)
{
    // The voucher type is fixed to "Payment" here. NextByOwnCounter is the voucher book's rule for
    // a number it already holds.
    return VoucherBook::writeVoucher(db,
                                     SalaryVoucher::bookVoucher(voucherNo, advanceDate, QStringLiteral("Payment"),
                                                                voucherLines(sourceLedger, reason, amountPaise)),
                                     VoucherBook::SameNumber::NextByOwnCounter);
}

} // namespace AdvanceVoucher
