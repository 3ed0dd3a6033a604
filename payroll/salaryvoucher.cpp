// The payroll voucher a salary payment posts in the voucher book: its number, its lines and the writing of them.
#include "payroll/salaryvoucher.h"

#include "core/textformat.h"

#include <QSqlError>
#include <QSqlQuery>

namespace SalaryVoucher {

QString voucherNumber(const QString &month, const QString &year, int msecsSinceMidnight)
{
    return QStringLiteral("PRL-%1%2-%3").arg(month.left(3).toUpper(), year.right(2)).arg(msecsSinceMidnight);
}

bool needsVoucher(qint64 netPaise, qint64 loanPaise)
{
    return netPaise > 0 || loanPaise > 0;
}

QList<Line> voucherLines(const QString &staffName, const QString &month, const QString &year,
                         const QString &paymentAccount, qint64 netPaise, qint64 loanPaise)
{
    QList<Line> lines;
    if (!needsVoucher(netPaise, loanPaise))
        return lines;
    const qint64 net = std::max<qint64>(0, netPaise);
    const qint64 recovery = std::max<qint64>(0, loanPaise);
    const QString period = QStringLiteral("%1 - %2 %3").arg(staffName, month, year);
    if (net > 0)
        lines.append({paymentAccount, QStringLiteral("Salary Payment to ") + period, 0, net});
    lines.append({QString::fromLatin1(kSalaryLedger), QStringLiteral("Salary Paid to ") + period, net + recovery, 0});
    if (recovery > 0)
        lines.append({QString::fromLatin1(kAdvanceLedger), QStringLiteral("Advance Recovered from ") + period, 0,
                      recovery});
    return lines;
}

WriteResult postSalaryVoucher(const QSqlDatabase &db, const QString &voucherNo, const QString &voucherDate,
                              const QList<Line> &lines)
{
    WriteResult result = execWrite(db, QStringLiteral(
        "INSERT INTO voucher_headers (voucher_no, voucher_date) VALUES (:vno, :vdate)"),
                                   {{QStringLiteral(":vno"), voucherNo}, {QStringLiteral(":vdate"), voucherDate}});
    if (!result.ok)
        return result;

    return insertVoucherLines(db, voucherNo, lines);
}

WriteResult insertVoucherLines(const QSqlDatabase &db, const QString &voucherNo, const QList<Line> &lines)
{
    WriteResult result;
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("INSERT INTO voucher_details (voucher_no, account_name, narration, debit_amt, "
                                       "credit_amt) VALUES (:vno, :acc, :nar, :dr, :cr)"))) {
        result.error = insert.lastError().text();
        return result;
    }
    for (const Line &line : lines) {
        insert.bindValue(QStringLiteral(":vno"), voucherNo);
        insert.bindValue(QStringLiteral(":acc"), line.accountName);
        insert.bindValue(QStringLiteral(":nar"), line.narration);
        insert.bindValue(QStringLiteral(":dr"), fromPaise(line.debitPaise));
        insert.bindValue(QStringLiteral(":cr"), fromPaise(line.creditPaise));
        if (!insert.exec()) {
            result.error = insert.lastError().text();
            return result;
        }
    }
    result.ok = true;
    return result;
}

} // namespace SalaryVoucher
