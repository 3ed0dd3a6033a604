// The payroll voucher a salary payment posts in the voucher book: its number, its lines and the writing of them.
#include "payroll/salaryvoucher.h"

#include "accounts/bookledgers.h"
#include "core/textformat.h"

#include <QVariant>


namespace SalaryVoucher {

QString voucherNumber(const QString &month, const QString &year, int msecsSinceMidnight)
{
    // The prefix comes first, then the month's first three letters in upper case ("March" gives
    // "MAR"), then the year text's last two characters, a dash, and the milliseconds since
    // midnight. The first arg fills %1 and %2, and the second fills %3.
    return QLatin1String(BookLedgers::kSalaryVoucherPrefix)
        + QStringLiteral("%1%2-%3").arg(month.left(3).toUpper(), year.right(2)).arg(msecsSinceMidnight);
}

bool needsVoucher(qint64 netPaise, qint64 loanPaise)
{
    // A row with neither pay nor recovery posts no voucher.
    return netPaise > 0 || loanPaise > 0;
}

QList<Line> voucherLines(const QString &staffName, const QString &month, const QString &year,
                         const QString &paymentAccount, qint64 netPaise, qint64 loanPaise)
{
    QList<Line> lines;
    if (!needsVoucher(netPaise, loanPaise))
        return lines;
    // Negative figures count as 0, so every line amount is 0 or more.
    const qint64 net = std::max<qint64>(0, netPaise);
    const qint64 recovery = std::max<qint64>(0, loanPaise);
    const QString period = QStringLiteral("%1 - %2 %3").arg(staffName, month, year);
    // For example, a net of 1,800,000 and a recovery of 200,000 post three lines: a credit of
    // 1,800,000 to the payment account, a debit of 2,000,000 to salary, and a credit of 200,000 to
    // advances. The debits equal the credits. With a net of 0, the payment line is left out.
    if (net > 0)
        lines.append({paymentAccount, QStringLiteral("Salary Payment to ") + period, 0, net});
    lines.append({QString::fromLatin1(BookLedgers::kSalaryLedger), QStringLiteral("Salary Paid to ") + period, net + recovery, 0});
    if (recovery > 0)
        lines.append({QString::fromLatin1(BookLedgers::kAdvanceLedger), QStringLiteral("Advance Recovered from ") + period, 0,
                      recovery});
    return lines;
}

VoucherBook::Voucher bookVoucher(const QString &voucherNo, const QString &voucherDate, const QVariant &type,
                                 const QList<Line> &lines)
{
    VoucherBook::Voucher voucher;
    voucher.number = voucherNo;
    voucher.date = voucherDate;
    voucher.type = type;
    for (const Line &line : lines) {
        VoucherBook::Line bookLine;
        bookLine.account = line.accountName;
        bookLine.narration = line.narration;
        bookLine.debit = fromPaise(line.debitPaise);
        bookLine.credit = fromPaise(line.creditPaise);
        // Only the payment account's line is marked onHead, because the two fixed ledgers are
        // excluded.
        bookLine.onHead = line.accountName != QLatin1String(BookLedgers::kSalaryLedger)
            && line.accountName != QLatin1String(BookLedgers::kAdvanceLedger);
        voucher.lines << bookLine;
    }
    return voucher;
}

VoucherBook::Outcome postSalaryVoucher(const QSqlDatabase &db, const QString &voucherNo, const QString &voucherDate,
                                       const QList<Line> &lines)
{
    // Salary vouchers carry no type; a number already in the book is never replaced.
    return VoucherBook::writeVoucher(db, bookVoucher(voucherNo, voucherDate, QVariant(), lines),
                                     VoucherBook::SameNumber::NextByOwnCounter);
}

} // namespace SalaryVoucher
