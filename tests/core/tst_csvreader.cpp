// Reading CSV files as spreadsheets write them: the byte-order mark, every line end, quotes, and lines too long to hold.
#include "core/csv.h"

#include <QBuffer>
#include <QtTest>

namespace {

// Each record as "line: field|field" ("line! error" for a record with one).
QStringList readAll(const QByteArray &bytes, int maxLineBytes = kCsvLineLimit)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    CsvReader reader(&buffer, maxLineBytes);
    QStringList records;
    CsvRecord record;
    while (reader.readNext(&record)) {
        records << (record.error.isEmpty() ? QStringLiteral("%1: %2").arg(record.line).arg(record.fields.join(QLatin1Char('|')))
                                           : QStringLiteral("%1! %2").arg(record.line).arg(record.error));
    }
    return records;
}

} // namespace

class TestCsvReader : public QObject
{
    Q_OBJECT

private slots:
    void recordsAsSpreadsheetsWriteThem_data();
    void recordsAsSpreadsheetsWriteThem();
    void lineEndSplitAcrossReads();
    void overlongLineDroppedAndTheRestRead();
};

void TestCsvReader::recordsAsSpreadsheetsWriteThem_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("records");
    QTest::newRow("byte-order mark dropped") << QByteArray("\xEF\xBB\xBF\"Name\",\"Class\"\n\"Asha\",\"5\"\n")
                                             << QStringList{"1: Name|Class", "2: Asha|5"};
    QTest::newRow("every line end") << QByteArray("a,b\r\nc,d\re,f\ng,h")
                                    << QStringList{"1: a|b", "2: c|d", "3: e|f", "4: g|h"};
    QTest::newRow("quotes and commas inside") << QByteArray("\"Rao, Asha\",\"Binu \"\"B\"\" Das\",plain\n")
                                              << QStringList{"1: Rao, Asha|Binu \"B\" Das|plain"};
    QTest::newRow("blank lines skipped, counted") << QByteArray("a\n\n   \nb\n") << QStringList{"1: a", "4: b"};
    QTest::newRow("open quote ends with its line")
        << QByteArray("\"a,b\nc,d\n")
        << QStringList{"1! a quote is left open at the end of the line.", "2: c|d"};
}

void TestCsvReader::recordsAsSpreadsheetsWriteThem()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, records);
    QCOMPARE(readAll(bytes), records);
}

void TestCsvReader::lineEndSplitAcrossReads()
{
    // The reader takes the file 64 KB at a time: a "\r\n" whose halves fall
    // into two reads is still one line end.
    const int chunk = 64 * 1024;
    const QByteArray first(chunk - 1, 'x');
    QCOMPARE(readAll(first + "\r\nnext\n", 2 * chunk), (QStringList{"1: " + QString(first), "2: next"}));
}

void TestCsvReader::overlongLineDroppedAndTheRestRead()
{
    // A line of a megabyte is never held: it is one record with its reason,
    // and the lines after it are read as ever.
    const QByteArray huge(1024 * 1024, 'x');
    QCOMPARE(readAll("head\n" + huge + "\nafter,1\r\n" + huge, 4096),
             (QStringList{"1: head", "2! the line is longer than 4096 characters.", "3: after|1",
                          "4! the line is longer than 4096 characters."}));
}

QTEST_APPLESS_MAIN(TestCsvReader)
#include "tst_csvreader.moc"
