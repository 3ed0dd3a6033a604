// The ledger statement's figures: one ledger's opening on a first date, its movements to a last date, the running balance and the closing.
#include "accounts/ledgerstatementdata.h"

#include "accounts/bookledgers.h"
#include "accounts/ledgertotals.h"
#include "core/apppaths.h"
#include "core/masterlists.h"
#include "core/textformat.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace LedgerStatementData {

FeeSide feeSide(const QString &ledgerName)
{
    if (ledgerName == QLatin1String(BookLedgers::kFeeCashLedger))
        return FeeSide::Debit;
    if (ledgerName == QLatin1String(BookLedgers::kFeeRevenueLedger))
        return FeeSide::Credit;
    return FeeSide::None;
}

QStringList columnHeaders()
{
    return {QStringLiteral("Date"), QStringLiteral("Ref / Slip No"), QStringLiteral("Narration / Description"),
            QStringLiteral("Amount (₹)"), QStringLiteral("Running Bal (₹)")};
}

QStringList loadLedgerNames(const QSqlDatabase &db, bool *ok)
{
    QStringList names;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const bool ran = db.isOpen() && query.exec(QStringLiteral("SELECT account_name FROM accounts ORDER BY id ASC"));
    if (ok)
        *ok = ran;
    if (!ran)
        return names;
    while (query.next())
        names << query.value(0).toString().trimmed();
    return names;
}

bool isCreditOpening(const QString &side)
{
    return side == QLatin1String("Cr") || side == QLatin1String("-");
}

Account readAccount(const QSqlDatabase &db, const QString &ledgerName)
{
    Account account;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT COALESCE(opening_balance, 0.00), COALESCE(opening_type, 'Dr'), "
                                      "account_type FROM accounts WHERE account_name = :name")))
        return account;
    query.bindValue(QStringLiteral(":name"), ledgerName);
    if (!query.exec() || !query.next())
        return account;
    account.found = true;
    account.type = query.value(2).toString();
    const qint64 amount = toPaise(query.value(0).toDouble());
    account.openingPaise = isCreditOpening(query.value(1).toString()) ? -amount : amount;
    return account;
}

namespace {

qint64 signedFees(FeeSide side, qint64 paise)
{
    return side == FeeSide::Credit ? -paise : paise;
}

} // namespace

Opening openingBalance(const QSqlDatabase &db, const QString &ledgerName, const QDate &from)
{
    Opening opening;
    if (!db.isOpen())
        return opening;
    opening.account = readAccount(db, ledgerName);
    const FeeSide side = feeSide(ledgerName);

    // The running totals of the days before the first date, when they can
    // say; otherwise the rows themselves.
    LedgerTotals::Reading reading;
    reading.name = ledgerName;
    reading.day = from;
    reading.bound = LedgerTotals::Bound::Before;
    reading.withFees = side != FeeSide::None;
    if (const auto kept = LedgerTotals::sums(db, reading)) {
        opening.vouchersPaise = kept->debitPaise - kept->creditPaise;
        opening.feesPaise = signedFees(side, kept->feesPaise);
        return opening;
    }

    const QString fromText = toStoredDate(from);
    QSqlQuery vouchers(db);
    vouchers.setForwardOnly(true);
    if (runBound(vouchers,
                 QStringLiteral("SELECT COALESCE(SUM(d.debit_amt), 0), COALESCE(SUM(d.credit_amt), 0) "
                                "FROM voucher_headers h JOIN voucher_details d ON h.voucher_no = d.voucher_no "
                                "WHERE d.account_name = :name AND h.voucher_date < :fDate"),
                 {{QStringLiteral(":name"), ledgerName}, {QStringLiteral(":fDate"), fromText}})
        && vouchers.next())
        opening.vouchersPaise = toPaise(vouchers.value(0).toDouble()) - toPaise(vouchers.value(1).toDouble());

    if (side != FeeSide::None) {
        QSqlQuery fees(db);
        fees.setForwardOnly(true);
        if (runBound(fees, QStringLiteral("SELECT COALESCE(SUM(paid_amount), 0) FROM fee_receipts WHERE date < :fDate"),
                     {{QStringLiteral(":fDate"), fromText}})
            && fees.next())
            opening.feesPaise = signedFees(side, toPaise(fees.value(0).toDouble()));
    }
    return opening;
}

void sortRows(QList<Row> *rows)
{
    std::stable_sort(rows->begin(), rows->end(), [](const Row &a, const Row &b) {
        const int byDate = QString::compare(a.date, b.date, Qt::CaseSensitive);
        if (byDate != 0)
            return byDate < 0;
        return QString::compare(a.reference, b.reference, Qt::CaseSensitive) < 0;
    });
}

QList<Row> periodRows(const QSqlDatabase &db, const QString &ledgerName, const QDate &from, const QDate &to)
{
    QList<Row> rows;
    if (!db.isOpen())
        return rows;
    const QString fromText = toStoredDate(from);
    const QString toText = toStoredDate(to);

    QSqlQuery lines(db);
    lines.setForwardOnly(true);
    if (lines.prepare(QStringLiteral("SELECT h.voucher_date, h.voucher_no, d.narration, d.debit_amt, d.credit_amt "
                                     "FROM voucher_headers h JOIN voucher_details d ON h.voucher_no = d.voucher_no "
                                     "WHERE d.account_name = :name AND h.voucher_date BETWEEN :fDate AND :tDate"))) {
        lines.bindValue(QStringLiteral(":name"), ledgerName);
        lines.bindValue(QStringLiteral(":fDate"), fromText);
        lines.bindValue(QStringLiteral(":tDate"), toText);
        if (lines.exec()) {
            while (lines.next()) {
                const qint64 amount = toPaise(lines.value(3).toDouble()) - toPaise(lines.value(4).toDouble());
                if (amount == 0)
                    continue;
                rows << Row{lines.value(0).toString(), lines.value(1).toString(), lines.value(2).toString(), amount};
            }
        }
    }

    const FeeSide side = feeSide(ledgerName);
    if (side != FeeSide::None) {
        QSqlQuery fees(db);
        fees.setForwardOnly(true);
        if (fees.prepare(QStringLiteral("SELECT date, id, admission_no, paid_amount FROM fee_receipts "
                                        "WHERE date BETWEEN :fDate AND :tDate"))) {
            fees.bindValue(QStringLiteral(":fDate"), fromText);
            fees.bindValue(QStringLiteral(":tDate"), toText);
            if (fees.exec()) {
                while (fees.next()) {
                    rows << Row{fees.value(0).toString(), QStringLiteral("FEE-") + fees.value(1).toString(),
                                QStringLiteral("Admission No: ") + fees.value(2).toString(),
                                signedFees(side, toPaise(fees.value(3).toDouble()))};
                }
            }
        }
    }

    sortRows(&rows);
    return rows;
}

Statement build(const QSqlDatabase &db, const QString &ledgerName, const QDate &from, const QDate &to)
{
    Statement statement;
    statement.ledgerName = ledgerName;
    statement.opening = openingBalance(db, ledgerName, from);
    statement.rows = periodRows(db, ledgerName, from, to);
    qint64 running = statement.opening.balancePaise();
    statement.runningPaise.reserve(statement.rows.size());
    for (const Row &row : std::as_const(statement.rows)) {
        running += row.amountPaise;
        statement.runningPaise << running;
    }
    statement.closingPaise = running;
    return statement;
}

double closingBalance(const QSqlDatabase &db, const QString &ledgerName, const QDate &day)
{
    // Everything dated up to the day is everything before the next one.
    return fromPaise(openingBalance(db, ledgerName, day.addDays(1)).balancePaise());
}

QString balanceSuffix(double balance, const QString &accountName, const QString &accountType)
{
    const auto typeHas = [&accountType](const char *word) { return accountType.contains(QLatin1String(word)); };
    if (typeHas("Bank") || typeHas("Cash") || accountName.contains(QLatin1String("Cash"))
        || accountName.contains(QLatin1String("Bank")))
        return balance < 0 ? QStringLiteral(" (Overdrawn)") : QStringLiteral(" (Available)");
    if (typeHas("Income") || typeHas("Revenue"))
        return balance > 0 ? QStringLiteral(" (Refunded)") : QStringLiteral(" (Collected)");
    if (typeHas("Expense") || typeHas("Bills Paid"))
        return balance < 0 ? QStringLiteral(" (Advance)") : QStringLiteral(" (Spent)");
    return balance < 0 ? QStringLiteral(" (Cr)") : QStringLiteral(" (Dr)");
}

QString balanceText(qint64 paise, const QString &accountName, const QString &accountType)
{
    return formatMoney(fromPaise(paise < 0 ? -paise : paise))
        + balanceSuffix(fromPaise(paise), accountName, accountType);
}

QString amountText(qint64 paise)
{
    const QString magnitude = formatMoney(fromPaise(paise < 0 ? -paise : paise));
    if (paise > 0)
        return QStringLiteral("+ ") + magnitude;
    if (paise < 0)
        return QStringLiteral("- ") + magnitude;
    return magnitude;
}

QString displayDate(const QString &stored)
{
    // A year of the cash ledger is tens of thousands of rows: the stored form
    // "yyyy-MM-dd" is rearranged by hand; anything else goes through the parser.
    const auto digitsAt = [&stored](std::initializer_list<int> positions) {
        for (int position : positions) {
            if (!stored.at(position).isDigit() || stored.at(position).unicode() > '9')
                return false;
        }
        return true;
    };
    if (stored.size() == 10 && stored.at(4) == QLatin1Char('-') && stored.at(7) == QLatin1Char('-')
        && digitsAt({0, 1, 2, 3, 5, 6, 8, 9})
        && QDate(QStringView(stored).left(4).toInt(), QStringView(stored).mid(5, 2).toInt(),
                 QStringView(stored).mid(8, 2).toInt()).isValid()) {
        QString shown;
        shown.reserve(10);
        shown.append(QStringView(stored).mid(8, 2)).append(QLatin1Char('-'))
            .append(QStringView(stored).mid(5, 2)).append(QLatin1Char('-')).append(QStringView(stored).left(4));
        return shown;
    }
    const QDate date = QDate::fromString(stored, QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy")) : stored;
}

QString readoutFigure(const QString &readout, const char *prefix)
{
    const QString start = QString::fromUtf8(prefix);
    return readout.startsWith(start) ? readout.mid(start.size()) : readout;
}

QString exportFileName(const QString &accountText, const QDate &from, const QDate &to)
{
    return QStringLiteral("Ledger_%1_%2_to_%3.csv")
        .arg(AppPaths::fileNamePart(accountText), from.toString(QStringLiteral("yyyyMMdd")), to.toString(QStringLiteral("yyyyMMdd")));
}

QList<SpreadsheetRow> csvRecords(const QString &accountText, const QDate &from, const QDate &to,
                                 const QString &openingText, const QList<QStringList> &tableRows,
                                 const QString &closingText)
{
    QList<SpreadsheetRow> records;
    records.reserve(tableRows.size() + 8);
    records << SpreadsheetRow{QStringLiteral("LEDGER ACCOUNT STATEMENT")};
    records << SpreadsheetRow{QStringLiteral("Account:"), accountText};
    records << SpreadsheetRow{QStringLiteral("Period:"), ::displayDate(from) + QStringLiteral(" to ") + ::displayDate(to)};
    records << SpreadsheetRow{QStringLiteral("Opening Balance:"), SpreadsheetCell::figure(openingText)};
    records << SpreadsheetRow();
    records << spreadsheetRow(columnHeaders());
    records << spreadsheetRows(tableRows, {ColAmount, ColBalance});
    records << SpreadsheetRow();
    records << SpreadsheetRow{QString(), QString(), QString(), QStringLiteral("CLOSING BALANCE:"),
                              SpreadsheetCell::figure(closingText)};
    return records;
}

} // namespace LedgerStatementData
