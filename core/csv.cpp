// CSV files as every export of the program writes them and its imports read them.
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

QString csvField(const QString &value)
{
    QString escaped = value;
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString csvRecord(const QStringList &fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &field : fields)
        quoted << csvField(field);
    return quoted.join(QLatin1Char(','));
}

bool writeSpreadsheetFile(const QString &path, const QString &text, QString *error)
{
    return writeBytes(path, kUtf8ByteOrderMark + text.toUtf8(), error);
}

bool writeTextFile(const QString &path, const QStringList &lines, QString *error)
{
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += QLatin1Char('\n');
    }
    return writeSpreadsheetFile(path, text, error);
}

bool writeCsvFile(const QString &path, const QList<QStringList> &records, QString *error)
{
    QStringList lines;
    lines.reserve(records.size());
    for (const QStringList &record : records)
        lines << csvRecord(record);
    return writeTextFile(path, lines, error);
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
