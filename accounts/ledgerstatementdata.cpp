// The ledger statement's figures: one ledger's opening on a first date, its movements to a last date, the running balance and the closing.
#include "accounts/ledgerstatementdata.h"

#include "accounts/bookledgers.h"
#include "accounts/ledgertotals.h"
#include "core/masterlists.h"
#include "core/sqlitereader.h"
#include "core/textformat.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <numeric>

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
    const MoneySum amount = MoneySum::ofRupees(query.value(0).toDouble());
    account.opening = isCreditOpening(query.value(1).toString()) ? -amount : amount;
    return account;
}

namespace {

MoneySum signedFees(FeeSide side, const MoneySum &fees)
{
    return side == FeeSide::Credit ? -fees : fees;
}

} // namespace

Opening openingBalance(const QSqlDatabase &db, const QString &ledgerName, const QDate &from, QString *error,
                       const HeadLines::Spellings *spellings)
{
    Opening opening;
    if (!db.isOpen())
        return opening;
    opening.account = readAccount(db, ledgerName);
    const FeeSide side = feeSide(ledgerName);
    const QStringList names = HeadLines::Spellings::namesOf(db, ledgerName, spellings);

    // The running totals of the days before the first date, when they can
    // say; otherwise the rows themselves.
    LedgerTotals::Reading reading;
    reading.name = ledgerName;
    reading.otherNames = names.mid(1);
    reading.day = from;
    reading.bound = LedgerTotals::Bound::Before;
    reading.withFees = side != FeeSide::None;
    if (const auto kept = LedgerTotals::sums(db, reading)) {
        opening.vouchers = MoneySum::ofPaise(kept->debitPaise - kept->creditPaise);
        opening.fees = signedFees(side, MoneySum::ofPaise(kept->feesPaise));
        return opening;
    }

    const QString fromText = toStoredDate(from);
    QSqlQuery vouchers(db);
    vouchers.setForwardOnly(true);
    if (runBound(vouchers,
                 QStringLiteral("SELECT COALESCE(SUM(d.debit_amt), 0), COALESCE(SUM(d.credit_amt), 0) "
                                "FROM voucher_headers h JOIN voucher_details d ON h.voucher_no = d.voucher_no "
                                "WHERE %1 AND h.voucher_date < :fDate")
                     .arg(HeadLines::oneOfNames(QStringLiteral("d.account_name"), QStringLiteral(":name"),
                                                names.size())),
                 HeadLines::nameBindings(QStringLiteral(":name"), names)
                     + Bindings{{QStringLiteral(":fDate"), fromText}})
        && vouchers.next())
        opening.vouchers =
            MoneySum::ofRupees(vouchers.value(0).toDouble()) - MoneySum::ofRupees(vouchers.value(1).toDouble());
    else if (error)
        *error = vouchers.lastError().text();

    if (side != FeeSide::None) {
        QSqlQuery fees(db);
        fees.setForwardOnly(true);
        if (runBound(fees, QStringLiteral("SELECT COALESCE(SUM(paid_amount), 0) FROM fee_receipts WHERE date < :fDate"),
                     {{QStringLiteral(":fDate"), fromText}})
            && fees.next())
            opening.fees = signedFees(side, MoneySum::ofRupees(fees.value(0).toDouble()));
        else if (error)
            *error = fees.lastError().text();
    }
    return opening;
}


// ---- The rows -----------------------------------------------------------------------

namespace {

// A receipt's number as its reference writes it, in Latin-1.
QByteArray receiptNumber(qint64 id)
{
    return QByteArray::number(id);
}

// How a text compares with the reference "FEE-" + id, as the texts compare
// (respecting case); the reference is made only for a text that begins as
// it does.
int compareWithReceipt(const QString &text, qint64 id)
{
    const QLatin1StringView prefix(kReceiptPrefix);
    if (!text.startsWith(prefix))
        return QString::compare(text, prefix, Qt::CaseSensitive);
    const QByteArray reference = QByteArray(kReceiptPrefix) + receiptNumber(id);
    return QString::compare(text, QLatin1StringView(reference), Qt::CaseSensitive);
}

int decimalDigits(qint64 value)
{
    int digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}

// Whether receipt a's reference comes before receipt b's.
bool receiptBefore(qint64 a, qint64 b)
{
    // Numbers of as many digits (and the same sign) sort as their texts do.
    if (a >= 0 && b >= 0 && decimalDigits(a) == decimalDigits(b))
        return a < b;
    return receiptNumber(a) < receiptNumber(b);
}

} // namespace

const QString &Rows::dateAt(qint32 at) const
{
    return at >= 0 ? m_lines.at(at).date : m_days.at(m_receipts.at(-1 - at).day);
}

QString Rows::referenceAt(qint32 at) const
{
    return at >= 0 ? m_lines.at(at).reference
                   : QLatin1String(kReceiptPrefix) + QString::number(m_receipts.at(-1 - at).id);
}

const QString &Rows::date(qsizetype row) const
{
    return dateAt(m_order.at(row));
}

QString Rows::reference(qsizetype row) const
{
    return referenceAt(m_order.at(row));
}

qint64 Rows::receiptId(qsizetype row) const
{
    const qint32 at = m_order.at(row);
    return at >= 0 ? 0 : m_receipts.at(-1 - at).id;
}

QString Rows::lineNarration(qsizetype row) const
{
    const qint32 at = m_order.at(row);
    return at >= 0 ? m_lines.at(at).narration : QString();
}

qint32 Rows::receiptDayEnd(qsizetype row) const
{
    const qint32 at = m_order.at(row);
    return at >= 0 ? 0 : m_dayEnds.at(m_receipts.at(-1 - at).day);
}

MoneySum Rows::amount(qsizetype row) const
{
    const qint32 at = m_order.at(row);
    return at >= 0 ? m_lines.at(at).amount : MoneySum::ofRupees(m_receipts.at(-1 - at).amount);
}

Row Rows::row(qsizetype row, const QString &receiptNarration) const
{
    return Row{date(row), reference(row), isReceipt(row) ? receiptNarration : lineNarration(row), amount(row)};
}

// Reads a statement's rows, each source in the order shown, and merges them.
struct RowsReader
{
    const QSqlDatabase &db;
    QString fromText;
    QString toText;
    Rows rows;
    // The driver's text of the first read that failed, part way or whole.
    QString error;

    void noteFailure(const QSqlError &failure)
    {
        if (error.isEmpty())
            error = failure.text().isEmpty() ? QStringLiteral("the read failed") : failure.text();
    }

    // The ledger's voucher lines of the period, in the order of their dates
    // and numbers as the headers' index gives them. False when that order is
    // not the order of their texts (a date stored as a number, letters beyond
    // the common ones).
    bool readLines(const QStringList &names)
    {
        SqliteReader lines(db, voucherLinesStatement(names.size()),
                           HeadLines::nameBindings(QStringLiteral(":name"), names)
                               + Bindings{{QStringLiteral(":fDate"), fromText}, {QStringLiteral(":tDate"), toText}});
        bool ordered = true;
        while (lines.next()) {
            const MoneySum amount =
                MoneySum::ofRupees(lines.toDouble(3)) - MoneySum::ofRupees(lines.toDouble(4));
            if (amount.isZero())
                continue;
            Row row{lines.toString(0), lines.toString(1), lines.toString(2), amount};
            if (!rows.m_lines.isEmpty()) {
                const Row &last = rows.m_lines.constLast();
                const int byDate = QString::compare(last.date, row.date, Qt::CaseSensitive);
                ordered = ordered && (byDate < 0 || (byDate == 0 && QString::compare(last.reference, row.reference,
                                                                                     Qt::CaseSensitive) <= 0));
            }
            rows.m_lines.append(std::move(row));
        }
        if (lines.failed())
            noteFailure(lines.lastError());
        return ordered;
    }

    // The receipts of the period: their days (each date once, with how many
    // receipts it has), then their numbers and amounts day by day, both read
    // from the receipts' index of dates and amounts alone, in one read
    // transaction (reading the date with every receipt, or each receipt from
    // its table, cost more than the rest of the read). Each day's receipts
    // are put in the order of their references. False when the days' order
    // is not that of their texts.
    bool readReceipts(FeeSide side)
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SAVEPOINT ledger_statement_receipts"))) {
            noteFailure(query.lastError());
            return true;
        }
        const Bindings period{{QStringLiteral(":fDate"), fromText}, {QStringLiteral(":tDate"), toText}};
        QList<qint64> counts;
        bool ordered = true;
        {
            SqliteReader days(db, feeDaysStatement(), period);
            while (days.next()) {
                const QString day = days.toString(0);
                ordered = ordered
                    && (rows.m_days.isEmpty()
                        || QString::compare(rows.m_days.constLast(), day, Qt::CaseSensitive) < 0);
                rows.m_days << day;
                counts << days.toLongLong(1);
            }
            if (days.failed())
                noteFailure(days.lastError());
        }
        if (!counts.isEmpty()) {
            SqliteReader receipts(db, feeRowsStatement(), period);
            rows.m_receipts.reserve(std::accumulate(counts.cbegin(), counts.cend(), qint64(0)));
            qint32 day = 0;
            qint64 left = counts.first();
            bool any = false;
            while (receipts.next()) {
                any = true;
                while (left == 0 && day + 1 < counts.size()) {
                    closeDay();
                    left = counts.at(++day);
                }
                --left;
                const double paid = receipts.toDouble(1);
                rows.m_receipts.append(
                    Rows::Receipt{receipts.toLongLong(0), side == FeeSide::Credit ? -paid : paid, day});
            }
            if (any || !receipts.failed())
                closeDay();
            if (receipts.failed())
                noteFailure(receipts.lastError());
        }
        query.exec(QStringLiteral("RELEASE ledger_statement_receipts"));
        return ordered;
    }

    // The receipts of the day just read in the order of their references
    // ("FEE-10" before "FEE-9").
    void closeDay()
    {
        const auto first = rows.m_receipts.begin() + (rows.m_dayEnds.isEmpty() ? 0 : rows.m_dayEnds.constLast());
        const auto last = rows.m_receipts.end();
        const auto before = [](const Rows::Receipt &a, const Rows::Receipt &b) { return receiptBefore(a.id, b.id); };
        if (!std::is_sorted(first, last, before))
            std::sort(first, last, before);
        rows.m_dayEnds << qint32(rows.m_receipts.size());
    }

    // Whether the receipt comes before the voucher line.
    bool receiptBeforeLine(qint32 receipt, const Row &line) const
    {
        const Rows::Receipt &values = rows.m_receipts.at(receipt);
        const int byDate = QString::compare(rows.m_days.at(values.day), line.date, Qt::CaseSensitive);
        if (byDate != 0)
            return byDate < 0;
        return compareWithReceipt(line.reference, values.id) > 0;
    }

    // Merges the two sources; on equal dates and references a voucher line
    // comes first, as read.
    void merge(bool ordered)
    {
        rows.m_order.reserve(rows.m_lines.size() + rows.m_receipts.size());
        qint32 line = 0;
        for (qint32 receipt = 0; receipt < rows.m_receipts.size(); ++receipt) {
            while (line < rows.m_lines.size() && !receiptBeforeLine(receipt, rows.m_lines.at(line)))
                rows.m_order.append(line++);
            rows.m_order.append(-1 - receipt);
        }
        while (line < rows.m_lines.size())
            rows.m_order.append(line++);
        if (ordered)
            return;
        // The database's order was not that of the texts: the rows are put
        // in order here, equal ones keeping their places.
        const Rows &all = rows;
        std::stable_sort(rows.m_order.begin(), rows.m_order.end(), [&all](qint32 a, qint32 b) {
            const int byDate = QString::compare(all.dateAt(a), all.dateAt(b), Qt::CaseSensitive);
            if (byDate != 0)
                return byDate < 0;
            return QString::compare(all.referenceAt(a), all.referenceAt(b), Qt::CaseSensitive) < 0;
        });
    }
};

QString voucherLinesStatement(qsizetype names)
{
    return QStringLiteral("SELECT h.voucher_date, h.voucher_no, d.narration, d.debit_amt, d.credit_amt "
                          "FROM voucher_headers h JOIN voucher_details d ON h.voucher_no = d.voucher_no "
                          "WHERE %1 AND h.voucher_date BETWEEN :fDate AND :tDate "
                          "ORDER BY h.voucher_date, h.voucher_no")
        .arg(HeadLines::oneOfNames(QStringLiteral("d.account_name"), QStringLiteral(":name"), names));
}

QString feeDaysStatement()
{
    return QStringLiteral("SELECT date, COUNT(*) FROM fee_receipts WHERE date BETWEEN :fDate AND :tDate "
                          "GROUP BY date ORDER BY date");
}

QString feeRowsStatement()
{
    return QStringLiteral("SELECT id, paid_amount FROM fee_receipts WHERE date BETWEEN :fDate AND :tDate "
                          "ORDER BY date, paid_amount, id");
}

Rows periodRows(const QSqlDatabase &db, const QString &ledgerName, const QDate &from, const QDate &to,
                QString *error, const HeadLines::Spellings *spellings)
{
    if (!db.isOpen()) {
        if (error)
            *error = QStringLiteral("the school file is not open");
        return Rows();
    }
    // Each source is read in the order shown and the two are merged: ten
    // years of the cash ledger are hundreds of thousands of rows, which a
    // sort of the whole list kept waiting several times as long as the read.
    RowsReader reader{db, toStoredDate(from), toStoredDate(to), Rows(), QString()};
    bool ordered = reader.readLines(HeadLines::Spellings::namesOf(db, ledgerName, spellings));
    const FeeSide side = feeSide(ledgerName);
    if (side != FeeSide::None)
        ordered = reader.readReceipts(side) && ordered;
    if (!reader.error.isEmpty()) {
        // A list short of some rows would show balances no book holds.
        if (error)
            *error = reader.error;
        return Rows();
    }
    reader.merge(ordered);
    return std::move(reader.rows);
}

Statement build(const QSqlDatabase &db, const QString &ledgerName, const QDate &from, const QDate &to)
{
    Statement statement;
    statement.ledgerName = ledgerName;
    statement.from = from;
    statement.to = to;
    QString openingError;
    // Read once for both.
    const HeadLines::Spellings spellings = HeadLines::Spellings::load(db);
    statement.opening = openingBalance(db, ledgerName, from, &openingError, &spellings);
    statement.rows = periodRows(db, ledgerName, from, to, &statement.readError, &spellings);
    if (statement.readError.isEmpty())
        statement.readError = openingError;
    // The running balance is the exact sum so far, rounded as it is shown:
    // its last row is the closing figure.
    MoneySum running = statement.opening.balance();
    statement.runningPaise.reserve(statement.rows.size());
    for (qsizetype row = 0; row < statement.rows.size(); ++row) {
        running += statement.rows.amount(row);
        statement.runningPaise << running.paise();
    }
    statement.closingPaise = running.paise();
    return statement;
}

QString readErrorText(const QString &ledgerName, const QString &error)
{
    return QStringLiteral("The statement of %1 could not be read: %2\n\nNo rows or balances are shown, as part of "
                          "them would not be the ledger's. Try again; if it keeps failing, the school file may be "
                          "damaged: restore it from a backup.")
        .arg(ledgerName, error);
}

namespace {

// "Admission No: " and the admission number, into a line of its own.
QString admissionNarration(const QVariant &admissionNo)
{
    return QLatin1String(kAdmissionPrefix) + admissionNo.toString();
}

} // namespace

Narrations narrations(const QSqlDatabase &db, const Statement &statement, const QList<qint64> &positions)
{
    Narrations result;
    QList<qint64> receipts;
    for (qint64 position : positions) {
        if (statement.rows.isReceipt(position))
            receipts << statement.rows.receiptId(position);
    }
    QHash<qint64, QString> byId;
    if (!receipts.isEmpty()) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        QStringList marks(receipts.size(), QStringLiteral("?"));
        if (!query.prepare(QStringLiteral("SELECT id, admission_no FROM fee_receipts WHERE id IN (%1)")
                               .arg(marks.join(QLatin1Char(','))))) {
            result.error = query.lastError().text();
            return result;
        }
        for (qint64 id : std::as_const(receipts))
            query.addBindValue(id);
        if (!query.exec()) {
            result.error = query.lastError().text();
            return result;
        }
        while (query.next())
            byId.insert(query.value(0).toLongLong(), admissionNarration(query.value(1)));
    }
    result.ok = true;
    result.texts.reserve(positions.size());
    for (qint64 position : positions) {
        // A receipt deleted since the statement was read shows its prefix alone.
        result.texts << (statement.rows.isReceipt(position)
                             ? byId.value(statement.rows.receiptId(position), QLatin1String(kAdmissionPrefix))
                             : statement.rows.lineNarration(position));
    }
    return result;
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
    return balanceText(paise, sideWords(accountName, accountType));
}

SideWords sideWords(const QString &accountName, const QString &accountType)
{
    return {balanceSuffix(-1, accountName, accountType), balanceSuffix(0, accountName, accountType),
            balanceSuffix(1, accountName, accountType)};
}

QString balanceText(qint64 paise, const SideWords &words)
{
    QString text;
    appendBalanceText(&text, paise, words);
    return text;
}

void appendBalanceText(QString *text, qint64 paise, const SideWords &words)
{
    appendMoneyPaise(text, paise < 0 ? -paise : paise);
    text->append(paise < 0 ? words.below : paise > 0 ? words.above : words.zero);
}

QStringList rowTexts(const Statement &statement, qsizetype row, const QString &narration, const SideWords &words)
{
    return {displayDate(statement.rows.date(row)), statement.rows.reference(row), narration,
            amountText(statement.rows.amountPaise(row)), balanceText(statement.runningPaise.at(row), words)};
}

QString amountText(qint64 paise)
{
    QString text;
    appendAmountText(&text, paise);
    return text;
}

void appendAmountText(QString *text, qint64 paise)
{
    if (paise > 0)
        text->append(QLatin1String("+ "));
    else if (paise < 0)
        text->append(QLatin1String("- "));
    appendMoneyPaise(text, paise < 0 ? -paise : paise);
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

} // namespace LedgerStatementData
