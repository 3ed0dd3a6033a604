// CSV files as every export of the program writes them and its imports read them.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

// The UTF-8 byte-order mark. Spreadsheet programs read a CSV file without it
// in the system's own code page, turning Devanagari names and "₹" into
// gibberish; every file meant for a spreadsheet starts with it, and every
// reader drops it.
inline const QByteArray kUtf8ByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

// A field in double quotes with inner quotes doubled: a"b -> "a""b".
QString csvField(const QString &value);
// One line of quoted fields joined by commas (no line end).
QString csvRecord(const QStringList &fields);

// Writes the records as UTF-8 after the byte-order mark, one per line, every
// field quoted. Returns false (with the reason) when the file cannot be
// written; the file is replaced only once all of it is written.
bool writeCsvFile(const QString &path, const QList<QStringList> &records, QString *error = nullptr);
// Writes already formed lines the same way (for files with title lines
// before the header).
bool writeTextFile(const QString &path, const QStringList &lines, QString *error = nullptr);
// Writes the text as it stands after the byte-order mark: the HTML tables
// saved as ".xls", which a spreadsheet opens the same way as a CSV file.
bool writeSpreadsheetFile(const QString &path, const QString &text, QString *error = nullptr);

// One record read from a CSV file and the file line it is on (counted from 1).
struct CsvRecord
{
    int line = 0;
    QStringList fields;
    QString error; // why the line cannot be read (a quote left open, a line too long); empty when it can
};

// The longest line a reader holds, in bytes, unless told otherwise.
inline constexpr int kCsvLineLimit = 64 * 1024;

// Reads CSV records one by one, as spreadsheet programs write them: fields
// separated by commas, quoted or not; inside quotes a doubled quote is one
// quote and a comma belongs to the field. A line ends at a line feed, a
// carriage return or both, and every line is one record: a quote still open
// at the end of a line makes that line a record with an error and never
// takes the lines after it into its field. A byte-order mark at the start
// is dropped; lines that hold nothing but blanks are skipped. A line longer
// than maxLineBytes is never held: it comes as a record with an error and
// no fields, so a file of any size is read in bounded memory.
class CsvReader
{
public:
    explicit CsvReader(QIODevice *device, int maxLineBytes = kCsvLineLimit);

    // The next record; false at the end of the file.
    bool readNext(CsvRecord *record);

private:
    // The next line's bytes without its end; false at the end of the file.
    // *tooLong: the line passed the bound (its bytes are then dropped).
    bool readLine(QByteArray *line, bool *tooLong);
    bool fill();

    QIODevice *m_device;
    int m_maxLineBytes;
    QByteArray m_buffer;
    qsizetype m_position = 0;
    bool m_atEnd = false;
    bool m_first = true;
    int m_line = 0;
};
