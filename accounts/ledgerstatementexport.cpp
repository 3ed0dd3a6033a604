// The ledger statement's CSV export: the file's name and the file, written record by record as the statement's rows are made.
#include "accounts/ledgerstatementexport.h"

#include "core/apppaths.h"
#include "core/csv.h"
#include "core/sqlitereader.h"
#include "core/textformat.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>

#include <optional>

namespace LedgerStatementData {

QString exportFileName(const QString &accountText, const QDate &from, const QDate &to)
{
    return QStringLiteral("Ledger_%1_%2_to_%3.csv")
        .arg(AppPaths::fileNamePart(accountText), from.toString(QStringLiteral("yyyyMMdd")), to.toString(QStringLiteral("yyyyMMdd")));
}

namespace {

// The receipts' admission numbers as the file needs them: one read of the
// period's receipts in the order the statement read them, each taken as it
// comes (a day whose references differ in length is taken a little ahead).
// A receipt the read does not bring where it is expected (the receipts
// changed since the statement was read) is looked up by its number.
class AdmissionNumbers
{
public:
    AdmissionNumbers(const QSqlDatabase &db, const Statement &statement)
        : m_db(db)
        // The numbers as stored bytes: a text would be turned into another
        // encoding and back for each of hundreds of thousands of receipts.
        , m_read(db,
                 QStringLiteral("SELECT id, CAST(admission_no AS BLOB) FROM fee_receipts "
                                "WHERE date BETWEEN :fDate AND :tDate ORDER BY date, id"),
                 {{QStringLiteral(":fDate"), toStoredDate(statement.from)},
                  {QStringLiteral(":tDate"), toStoredDate(statement.to)}})
    {
    }

    // Whether the read could begin; error() says why not.
    bool ok() const { return !m_read.failed() && m_error.isEmpty(); }
    QString error() const { return m_read.failed() ? m_read.lastError().text() : m_error; }

    // Puts "Admission No: " and the admission number of the receipt with
    // this number in *narration; the read goes no further than the end of
    // the receipt's day (dayEnd, an index among the receipts in order).
    void narrationOf(qint64 id, qint32 dayEnd, QString *narration)
    {
        narration->resize(0);
        narration->append(QLatin1String(kAdmissionPrefix));
        // The next receipt read is mostly the one wanted.
        // (The number is read as a blob: a NULL one writes as an empty one.)
        if (ok() && m_ahead.isEmpty() && m_next < dayEnd && m_read.next()) {
            ++m_next;
            const qint64 read = m_read.toLongLong(0);
            if (read == id) {
                appendUtf8(narration, m_read.blob(1));
                return;
            }
            m_ahead.insert(read, m_read.blob(1).toByteArray());
        }
        while (ok() && !m_ahead.contains(id) && m_next < dayEnd && m_read.next()) {
            ++m_next;
            m_ahead.insert(m_read.toLongLong(0), m_read.blob(1).toByteArray());
        }
        const auto found = m_ahead.constFind(id);
        if (found != m_ahead.constEnd()) {
            appendUtf8(narration, found.value());
            m_ahead.erase(found);
            return;
        }
        QSqlQuery single(m_db);
        single.setForwardOnly(true);
        if (single.prepare(QStringLiteral("SELECT admission_no FROM fee_receipts WHERE id = ?"))) {
            single.addBindValue(id);
            if (single.exec() && single.next())
                narration->append(single.value(0).toString());
            else if (single.lastError().isValid())
                m_error = single.lastError().text();
        }
    }

    // Whether every receipt was read (none failed part way).
    bool readWhole() const { return ok(); }

private:
    void appendUtf8(QString *text, QByteArrayView bytes)
    {
        const qsizetype start = text->size();
        text->resize(start + bytes.size());
        QChar *end = m_utf8.appendToBuffer(text->data() + start, bytes);
        text->resize(end - text->constData());
    }

    QSqlDatabase m_db;
    SqliteReader m_read;
    QString m_error;
    qint32 m_next = 0;
    // Receipts read before they are written (a day not in the order of
    // their numbers), by number.
    QHash<qint64, QByteArray> m_ahead;
    QStringDecoder m_utf8{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
};

// "FEE-" and the receipt's number.
void appendReceiptReference(QString *text, qint64 id)
{
    char digits[24];
    char *end = digits + sizeof digits;
    char *at = end;
    quint64 magnitude = id < 0 ? 0 - quint64(id) : quint64(id);
    do {
        *--at = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (id < 0)
        *--at = '-';
    text->append(QLatin1String(kReceiptPrefix)).append(QLatin1StringView(at, end - at));
}

} // namespace

bool writeCsv(const QSqlDatabase &db, const QString &path, const QString &accountText, const QDate &from,
              const QDate &to, const QString &openingText, const Statement &statement, const SideWords &words,
              const QString &closingText, QString *error)
{
    std::optional<AdmissionNumbers> admissions;
    bool anyReceipt = false;
    for (qsizetype row = 0; row < statement.rows.size() && !anyReceipt; ++row)
        anyReceipt = statement.rows.isReceipt(row);
    if (anyReceipt) {
        admissions.emplace(db, statement);
        if (!admissions->ok()) {
            if (error)
                *error = admissions->error();
            return false;
        }
    }

    CsvFileWriter file(path);
    file.record({QStringLiteral("LEDGER ACCOUNT STATEMENT")});
    file.record({QStringLiteral("Account:"), accountText});
    file.record({QStringLiteral("Period:"), ::displayDate(from) + QStringLiteral(" to ") + ::displayDate(to)});
    file.record({QStringLiteral("Opening Balance:"), SpreadsheetCell::figure(openingText)});
    file.endRecord();
    file.record(spreadsheetRow(columnHeaders()));
    // Each row's texts are made into the same few texts, row after row, as
    // the table makes them; the days' shown dates once per day.
    QString storedDay;
    QString shownDay;
    QString reference;
    QString narration;
    QString amount;
    QString balance;
    const Rows &rows = statement.rows;
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const QString &date = rows.date(row);
        if (date != storedDay || date.isNull() != storedDay.isNull()) {
            storedDay = date;
            shownDay = displayDate(date);
        }
        file.field(shownDay);
        if (rows.isReceipt(row)) {
            const qint64 id = rows.receiptId(row);
            reference.resize(0);
            appendReceiptReference(&reference, id);
            admissions->narrationOf(id, rows.receiptDayEnd(row), &narration);
            file.field(reference);
            file.field(narration);
        } else {
            file.field(rows.reference(row));
            file.field(rows.lineNarration(row));
        }
        amount.resize(0);
        appendAmountText(&amount, rows.amountPaise(row));
        file.field(SpreadsheetCell::figure(amount));
        balance.resize(0);
        appendBalanceText(&balance, statement.runningPaise.at(row), words);
        file.field(SpreadsheetCell::figure(balance));
        file.endRecord();
    }
    if (admissions && !admissions->readWhole()) {
        if (error)
            *error = admissions->error();
        return false;
    }
    file.endRecord();
    file.record({QString(), QString(), QString(), QStringLiteral("CLOSING BALANCE:"),
                 SpreadsheetCell::figure(closingText)});
    return file.commit(error);
}

} // namespace LedgerStatementData
