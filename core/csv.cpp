// CSV files as the exports write them and the imports read them, and the cells of every file a spreadsheet opens.
#include "core/csv.h"

#include <QIODevice>
#include <QSaveFile>

namespace {

bool writeBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.write(bytes);
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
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

QString csvField(const SpreadsheetCell &cell)
{
    QString escaped = cell.written();
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString csvRecord(const SpreadsheetRow &cells)
{
    QStringList quoted;
    quoted.reserve(cells.size());
    for (const SpreadsheetCell &cell : cells)
        quoted << csvField(cell);
    return quoted.join(QLatin1Char(','));
}

bool writeSpreadsheetFile(const QString &path, const QString &text, QString *error)
{
    return writeBytes(path, kUtf8ByteOrderMark + text.toUtf8(), error);
}

bool writeCsvFile(const QString &path, const QList<SpreadsheetRow> &records, QString *error)
{
    QString text;
    for (const SpreadsheetRow &record : records) {
        text += csvRecord(record);
        text += QLatin1Char('\n');
    }
    return writeSpreadsheetFile(path, text, error);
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
