// CSV files as the exports write them and the imports read them, and the cells of every file a spreadsheet opens.
#include "core/csv.h"

#include <QIODevice>
#include <QSaveFile>
#include <QStringEncoder>

#include <algorithm>

namespace {

// What is gathered before it goes to the file, in characters.
constexpr qsizetype kBlock = 64 * 1024;

// Opens the file to replace and writes the byte-order mark; nullptr with the
// reason when it cannot be made.
std::unique_ptr<QSaveFile> openSpreadsheetFile(const QString &path, QString *error)
{
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly)) {
        if (error)
            *error = file->errorString();
        return nullptr;
    }
    file->write(kUtf8ByteOrderMark);
    return file;
}

bool commitFile(QSaveFile *file, QString *error)
{
    if (!file || !file->commit()) {
        if (error && file)
            *error = file->errorString();
        return false;
    }
    return true;
}

// Whether a spreadsheet would take the text for a formula (see
// spreadsheetText), or the text is an apostrophe before such a text.
bool takenForFormula(QStringView text)
{
    while (!text.isEmpty() && text.front() == QLatin1Char('\''))
        text = text.mid(1);
    if (text.isEmpty())
        return false;
    if (text.front() == QLatin1Char('\t') || text.front() == QLatin1Char('\r'))
        return true;
    // A spreadsheet drops the blanks before a cell's text (an HTML table's
    // cell loses them as it is read) and then runs what follows: " =1+1"
    // opened as 2.
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    const QStringView rest = text.mid(start);
    if (rest.isEmpty())
        return false;
    switch (rest.front().unicode()) {
    case '=':
    case '+':
    case '@':
        return true;
    case '-':
        return rest.size() > 1;
    default:
        return false;
    }
}

// Splits one line (without its end) into fields.
CsvRecord splitLine(const QString &content)
{
    CsvRecord record;
    QString field;
    bool quoted = false; // inside a quoted field
    for (qsizetype i = 0; i < content.size(); ++i) {
        const QChar c = content.at(i);
        if (quoted) {
            if (c != QLatin1Char('"'))
                field += c;
            else if (i + 1 < content.size() && content.at(i + 1) == QLatin1Char('"'))
                field += content.at(++i);
            else
                quoted = false;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            record.fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    record.fields << field;
    if (quoted)
        record.error = QStringLiteral("a quote is left open at the end of the line.");
    return record;
}

} // namespace

QString spreadsheetText(const QString &text)
{
    return takenForFormula(text) ? QLatin1Char('\'') + text : text;
}

QString typedSpreadsheetText(const QString &cell)
{
    return cell.startsWith(QLatin1Char('\'')) && takenForFormula(QStringView(cell).mid(1)) ? cell.mid(1) : cell;
}

SpreadsheetCell SpreadsheetCell::figure(const QString &value)
{
    SpreadsheetCell cell(value);
    cell.m_figure = true;
    return cell;
}

QString SpreadsheetCell::written() const
{
    return m_figure ? m_value : spreadsheetText(m_value);
}

SpreadsheetRow spreadsheetRow(const QStringList &cells, const QList<int> &figureColumns)
{
    SpreadsheetRow row;
    row.reserve(cells.size());
    for (int column = 0; column < cells.size(); ++column) {
        row << (figureColumns.contains(column) ? SpreadsheetCell::figure(cells.at(column))
                                               : SpreadsheetCell(cells.at(column)));
    }
    return row;
}

QList<SpreadsheetRow> spreadsheetRows(const QList<QStringList> &rows, const QList<int> &figureColumns)
{
    QList<SpreadsheetRow> sheet;
    sheet.reserve(rows.size());
    for (const QStringList &cells : rows)
        sheet << spreadsheetRow(cells, figureColumns);
    return sheet;
}

namespace {

// A field's text in double quotes, inner quotes doubled, written at `out`
// (room for the text, its quotes and two more is made by the caller); the
// end written is returned. One rule for the UTF-16 lines and the ASCII bytes
// the file writer puts down directly.
template <typename Char>
Char *writeQuoted(Char *out, QStringView text)
{
    *out++ = Char('"');
    for (const QChar c : text) {
        *out++ = Char(c.unicode());
        if (c == QLatin1Char('"'))
            *out++ = Char('"');
    }
    *out++ = Char('"');
    return out;
}

} // namespace

void appendCsvField(QString *line, const SpreadsheetCell &cell)
{
    // Written into the line in place: a list of years writes millions of
    // fields, and an append per quote and per text cost more than the rest.
    const QString written = cell.written();
    const qsizetype start = line->size();
    line->resize(start + written.size() + written.count(QLatin1Char('"')) + 2);
    writeQuoted(reinterpret_cast<char16_t *>(line->data()) + start, written);
}

QString csvField(const SpreadsheetCell &cell)
{
    QString field;
    appendCsvField(&field, cell);
    return field;
}

QString csvRecord(const SpreadsheetRow &cells)
{
    QString line;
    for (const SpreadsheetCell &cell : cells) {
        if (!line.isEmpty())
            line.append(QLatin1Char(','));
        appendCsvField(&line, cell);
    }
    return line;
}

bool writeSpreadsheetFile(const QString &path, const QString &text, QString *error)
{
    const std::unique_ptr<QSaveFile> file = openSpreadsheetFile(path, error);
    if (!file)
        return false;
    // One encoder for the whole text: a character split across two blocks
    // is written whole.
    QStringEncoder utf8(QStringEncoder::Utf8);
    for (qsizetype from = 0; from < text.size(); from += kBlock)
        file->write(utf8.encode(QStringView(text).mid(from, kBlock)));
    return commitFile(file.get(), error);
}

CsvFileWriter::CsvFileWriter(const QString &path)
    : m_file(openSpreadsheetFile(path, &m_openError))
{
    m_pending.reserve(kBlock + 1024);
}

CsvFileWriter::~CsvFileWriter() = default;

void CsvFileWriter::field(const SpreadsheetCell &cell)
{
    const QString written = cell.written();
    const qsizetype start = m_pending.size();
    // Room for a comma, the quotes and every character doubled.
    m_pending.resize(start + 2 * written.size() + 3);
    char *out = m_pending.data() + start;
    if (!m_firstField)
        *out++ = ',';
    m_firstField = false;
    // Most fields are plain ASCII and go down as bytes as they are quoted;
    // any other text is quoted, then encoded.
    const bool ascii = std::all_of(written.cbegin(), written.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        out = writeQuoted(out, written);
        m_pending.resize(out - m_pending.constData());
    } else {
        m_pending.resize(out - m_pending.constData());
        QString quoted;
        appendCsvField(&quoted, SpreadsheetCell::figure(written));
        m_pending.append(quoted.toUtf8());
    }
}

void CsvFileWriter::endRecord()
{
    m_pending.append('\n');
    m_firstField = true;
    if (m_pending.size() >= kBlock)
        flush();
}

void CsvFileWriter::record(const SpreadsheetRow &cells)
{
    for (const SpreadsheetCell &cell : cells)
        field(cell);
    endRecord();
}

void CsvFileWriter::flush()
{
    if (m_file)
        m_file->write(m_pending);
    m_pending.resize(0);
}

bool CsvFileWriter::commit(QString *error)
{
    if (!m_file) {
        if (error)
            *error = m_openError;
        return false;
    }
    flush();
    return commitFile(m_file.get(), error);
}

bool writeCsvFile(const QString &path, const QList<SpreadsheetRow> &records, QString *error)
{
    CsvFileWriter writer(path);
    for (const SpreadsheetRow &record : records)
        writer.record(record);
    return writer.commit(error);
}

CsvReader::CsvReader(QIODevice *device, int maxLineBytes)
    : m_device(device)
    , m_maxLineBytes(maxLineBytes)
{
}

bool CsvReader::fill()
{
    if (m_atEnd)
        return false;
    // What has been handed out is dropped before more is read, so the
    // buffer never holds much more than one line.
    if (m_position > 0) {
        m_buffer.remove(0, m_position);
        m_position = 0;
    }
    const QByteArray more = m_device->read(64 * 1024);
    if (more.isEmpty()) {
        m_atEnd = true;
        return false;
    }
    m_buffer += more;
    return true;
}

bool CsvReader::readLine(QByteArray *line, bool *tooLong)
{
    line->clear();
    *tooLong = false;
    qsizetype scanned = m_position;
    for (;;) {
        qsizetype end = scanned;
        while (end < m_buffer.size() && m_buffer.at(end) != '\n' && m_buffer.at(end) != '\r')
            ++end;
        if (end < m_buffer.size()) {
            if (end - m_position > m_maxLineBytes)
                *tooLong = true;
            if (!*tooLong)
                *line = m_buffer.mid(m_position, end - m_position);
            // "\r\n" is one end; the "\n" may still be unread.
            if (m_buffer.at(end) == '\r' && end + 1 >= m_buffer.size()) {
                const qsizetype offset = end - m_position;
                fill();
                end = m_position + offset;
            }
            m_position = end + 1;
            if (m_buffer.at(end) == '\r' && m_position < m_buffer.size() && m_buffer.at(m_position) == '\n')
                ++m_position;
            return true;
        }
        // No end yet. Past the bound the line's bytes are let go as they
        // come: only whether it ends is still of interest.
        if (m_buffer.size() - m_position > m_maxLineBytes) {
            *tooLong = true;
            m_position = m_buffer.size();
        }
        const qsizetype offset = m_buffer.size() - m_position;
        if (!fill()) {
            if (m_buffer.size() == m_position && !*tooLong)
                return false;
            if (m_buffer.size() - m_position > m_maxLineBytes)
                *tooLong = true;
            if (!*tooLong)
                *line = m_buffer.mid(m_position);
            m_position = m_buffer.size();
            return true;
        }
        scanned = m_position + offset;
    }
}

bool CsvReader::readNext(CsvRecord *record)
{
    QByteArray bytes;
    bool tooLong = false;
    while (readLine(&bytes, &tooLong)) {
        ++m_line;
        if (m_first) {
            m_first = false;
            if (bytes.startsWith(kUtf8ByteOrderMark))
                bytes.remove(0, kUtf8ByteOrderMark.size());
        }
        if (tooLong) {
            *record = CsvRecord();
            record->line = m_line;
            record->error = QStringLiteral("the line is longer than %1 characters.").arg(m_maxLineBytes);
            return true;
        }
        const QString content = QString::fromUtf8(bytes);
        if (content.trimmed().isEmpty())
            continue;
        *record = splitLine(content);
        record->line = m_line;
        return true;
    }
    return false;
}
