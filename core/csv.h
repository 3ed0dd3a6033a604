// CSV files as the exports write them and the imports read them, and the cells of every file a spreadsheet opens.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QIODevice;
class QSaveFile;

// The UTF-8 byte-order mark. Spreadsheet programs read a CSV file without it
// in the system's own code page, turning Devanagari names and "₹" into
// gibberish; every file meant for a spreadsheet starts with it, and every
// reader drops it.
inline const QByteArray kUtf8ByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

// A spreadsheet opening a file takes a cell that begins with "=", "+", "-",
// "@", a tab or a carriage return for a formula and runs it, blanks before
// the sign dropped (spaces, no-break spaces, tabs, line breaks): a student
// named =HYPERLINK(...) or " =HYPERLINK(...)", or a party named @SUM(1+1),
// would become a live link or a sum in the office's sheet. Text the program did not make itself (names,
// parties, remarks, and the labels around them) therefore goes out with an
// apostrophe before it, which a spreadsheet reads as "this cell is text",
// while a figure the program wrote from a number goes out as it stands, so
// that a negative amount stays a number. A lone "-" (the mark the exports
// write for "nothing") is no formula and keeps its look. A text that already
// begins with an apostrophe before such a text gets one more, so that every
// text reads back as it was typed.
QString spreadsheetText(const QString &text);
// The reverse, for the program's own imports: a cell written by
// spreadsheetText (or saved so by a spreadsheet) read back as it was typed.
QString typedSpreadsheetText(const QString &cell);

// One cell of a file a spreadsheet opens (a CSV file, an HTML table saved as
// ".xls"). A cell is text unless its maker says it is a figure: a forgotten
// figure shows with an apostrophe, never a name as a formula.
class SpreadsheetCell
{
public:
    SpreadsheetCell() = default;
    SpreadsheetCell(const QString &text) // NOLINT(google-explicit-constructor): a cell is text by default
        : m_value(text)
    {
    }
    SpreadsheetCell(const char *text) // NOLINT(google-explicit-constructor)
        : m_value(QString::fromUtf8(text))
    {
    }
    // An amount, a mark, a percentage or a count the program wrote from a
    // number (or its own "-" or "AB" in such a column).
    static SpreadsheetCell figure(const QString &value);

    const QString &value() const { return m_value; }
    bool isFigure() const { return m_figure; }
    // What the file holds: a figure as it stands, a text through spreadsheetText.
    QString written() const;

private:
    QString m_value;
    bool m_figure = false;
};
using SpreadsheetRow = QList<SpreadsheetCell>;

// The cells of a row as text, except those in figureColumns (from 0).
SpreadsheetRow spreadsheetRow(const QStringList &cells, const QList<int> &figureColumns = {});
QList<SpreadsheetRow> spreadsheetRows(const QList<QStringList> &rows, const QList<int> &figureColumns = {});

// A cell as the file holds it, in double quotes with inner quotes doubled:
// a"b -> "a""b"; a text cell marked as spreadsheetText marks it.
QString csvField(const SpreadsheetCell &cell);
// The same field added at the end of a line being written.
void appendCsvField(QString *line, const SpreadsheetCell &cell);
// One line of quoted fields joined by commas (no line end).
QString csvRecord(const SpreadsheetRow &cells);

// A CSV file written record by record as the records are made: UTF-8 after
// the byte-order mark, one record per line, every field quoted (csvField).
// A list of years holds hundreds of thousands of records; they go to the
// file in blocks as they come, never held whole. The file is replaced only
// by commit(), once all of it is written; a writer that goes without a
// commit leaves the file as it was.
class CsvFileWriter
{
public:
    explicit CsvFileWriter(const QString &path);
    ~CsvFileWriter();
    CsvFileWriter(const CsvFileWriter &) = delete;
    CsvFileWriter &operator=(const CsvFileWriter &) = delete;

    // The next field of the record being written.
    void field(const SpreadsheetCell &cell);
    // Ends the record being written (an empty record is an empty line).
    void endRecord();
    // A whole record.
    void record(const SpreadsheetRow &cells);
    // False (with the reason) when the file could not be written whole.
    bool commit(QString *error = nullptr);

private:
    void flush();

    QString m_openError;
    std::unique_ptr<QSaveFile> m_file;
    QByteArray m_pending;   // UTF-8, as the file holds it
    bool m_firstField = true;
};

// Writes the records with a CsvFileWriter. Returns false (with the reason)
// when the file cannot be written; the file is replaced only once all of it
// is written.
bool writeCsvFile(const QString &path, const QList<SpreadsheetRow> &records, QString *error = nullptr);
// Writes the text as it stands after the byte-order mark: the HTML tables
// saved as ".xls", which a spreadsheet opens the same way as a CSV file. Their
// makers put every cell through SpreadsheetCell::written (or spreadsheetText)
// before escaping it for HTML. The text goes to the file in blocks, without a
// second copy of it whole.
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
