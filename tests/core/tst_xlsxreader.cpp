// The xlsx reader and table writer: workbooks saved by other programs, the parts a reader must follow, and damaged files.
#include "core/xlsxreader.h"
#include "core/xlsxtablewriter.h"
#include "support/xlsxpackage.h"

#include <QTemporaryDir>
#include <QtTest>

using XlsxReader::Sheet;

// Most slots build or find a workbook, read it with XlsxReader::readFirstSheet, and check the
// returned Sheet: cell texts, cell kinds, problems, lastRow and refusals. cellReferences tests the
// reference parser alone, and writtenTableReadsBack reads back what writeXlsxTable wrote.
class TestXlsxReader : public QObject
{
    Q_OBJECT

private slots:
    void workbooksOfOtherPrograms_data();
    void workbooksOfOtherPrograms();
    void richTextRunsReadAsOneText();
    void cellKinds_data();
    void cellKinds();
    void datesReadAsTheSheetShowsThem_data();
    void datesReadAsTheSheetShowsThem();
    void lastRowFromDimensionOrHighestRow_data();
    void lastRowFromDimensionOrHighestRow();
    void firstSheetFollowsWorkbookOrderAndRelationships();
    void workbookWithoutSheetsHasNoNames();
    void unreadableFilesReported_data();
    void unreadableFilesReported();
    void partPastTheBoundRefusedWhateverItsEntryClaims_data();
    void partPastTheBoundRefusedWhateverItsEntryClaims();
    void readingStopsPastTheRowBound_data();
    void readingStopsPastTheRowBound();
    void unreadableCellsNamed_data();
    void unreadableCellsNamed();
    void writtenTableReadsBack();
    void nestingPastTheBoundRefused_data();
    void nestingPastTheBoundRefused();
    void cellReferences_data();
    void cellReferences();

private:
    // Workbooks written during the run go here. Tests reuse fixed file names such as kinds.xlsx,
    // so each data row overwrites the last.
    QTemporaryDir m_dir;
};

void TestXlsxReader::workbooksOfOtherPrograms_data()
{
    // booleanCell is what cell (7, 2) of each workbook is expected to read as.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("booleanCell");
    // python3-openpyxl writes inline strings; LibreOffice shared strings and
    // a formula over its boolean, which is no value typed and is not read.
    QTest::newRow("openpyxl") << QStringLiteral("students_openpyxl.xlsx") << QStringLiteral("TRUE");
    QTest::newRow("LibreOffice") << QStringLiteral("students_libreoffice.xlsx") << QString();
}

void TestXlsxReader::workbooksOfOtherPrograms()
{
    QFETCH(QString, file);
    QFETCH(QString, booleanCell);
    // QFINDTESTDATA gives an empty path when the file cannot be found, which the next line turns
    // into a failure.
    const QString path = QFINDTESTDATA(QStringLiteral("students/workbooks/") + file);
    QVERIFY(!path.isEmpty());

    // cell(row, column) counts from 1, so cell(1, 1) is the header in A1.
    const Sheet sheet = XlsxReader::readFirstSheet(path);
    QVERIFY2(sheet.ok, qPrintable(sheet.error));
    // sheetNames lists every sheet in workbook order, even though only the first sheet is read.
    QCOMPARE(sheet.sheetNames, (QStringList{QStringLiteral("Students"), QStringLiteral("Notes")}));
    QCOMPARE(sheet.name, QStringLiteral("Students"));
    QCOMPARE(sheet.lastRow, 9);
    QCOMPARE(sheet.cell(1, 1), QStringLiteral("Student Name"));
    // Leading and trailing spaces are kept exactly as stored.
    QCOMPARE(sheet.cell(2, 1), QStringLiteral("  Asha Verma ")); // blanks are the reader's caller's business
    QCOMPARE(sheet.cell(3, 1), QStringLiteral("Kabir O'Neil"));
    QCOMPARE(sheet.cell(3, 3), QStringLiteral("10"));             // a number cell
    // A long phone number stored as a number reads as its digits, with no exponent form.
    QCOMPARE(sheet.cell(3, 5), QStringLiteral("9812345678"));     // plain digits, no exponent
    QCOMPARE(sheet.cell(4, 1), QStringLiteral("   "));
    QCOMPARE(sheet.cell(5, 1), QString());
    QCOMPARE(sheet.cell(7, 2), booleanCell);
    QCOMPARE(sheet.cell(7, 5), QStringLiteral("98.5"));
    QCOMPARE(sheet.cell(8, 1), QString());
    QCOMPARE(sheet.cell(9, 3), QStringLiteral("+2 1st Yr Arts"));
    // Cell F1 holds nothing and reads as an empty string.
    QCOMPARE(sheet.cell(1, 6), QString());
}

void TestXlsxReader::richTextRunsReadAsOneText()
{
    const QString path = QFINDTESTDATA(QStringLiteral("students/workbooks/richtext_libreoffice.xlsx"));
    const Sheet sheet = XlsxReader::readFirstSheet(path);
    QVERIFY2(sheet.ok, qPrintable(sheet.error));
    QCOMPARE(sheet.name, QStringLiteral("Admissions"));
    // Several formatted runs in one cell read back as a single joined text.
    QCOMPARE(sheet.cell(2, 1), QStringLiteral("Rohan Mehta")); // bold and italic runs joined
    QCOMPARE(sheet.cell(2, 5), QStringLiteral("9123456780"));
    QCOMPARE(sheet.cell(3, 1), QStringLiteral("Priya & Co"));
    QCOMPARE(sheet.cell(3, 5), QStringLiteral("0.1"));
}

void TestXlsxReader::cellKinds_data()
{
    QTest::addColumn<QByteArray>("cellXml");
    QTest::addColumn<QByteArray>("sharedStrings");
    QTest::addColumn<QString>("expected");

    // Four shared strings at indexes 0 to 3. The rows below pick one by the number in the cell's
    // <v>.
    const QByteArray strings = "<si><t>plain</t></si>"
                               "<si><r><rPr><b/></rPr><t>Ro</t></r><r><t xml:space=\"preserve\">han </t></r></si>"
                               "<si><t>\xe6\x9d\xb1\xe4\xba\xac</t><rPh sb=\"0\" eb=\"2\"><t>TOUKYOU</t></rPh></si>"
                               "<si><t>line_x000D_break</t></si>";
    QTest::newRow("shared string") << QByteArray("<c r=\"A1\" t=\"s\"><v>0</v></c>") << strings << QStringLiteral("plain");
    // The bold "Ro" run and the "han " run are joined. xml:space="preserve" keeps the trailing
    // space, so the text is "Rohan ".
    QTest::newRow("shared rich runs") << QByteArray("<c r=\"A1\" t=\"s\"><v>1</v></c>") << strings
                                      << QStringLiteral("Rohan ");
    // The phonetic rPh run is not part of the text; only the <t> before it is read.
    QTest::newRow("phonetic guide left out") << QByteArray("<c r=\"A1\" t=\"s\"><v>2</v></c>") << strings
                                             << QString::fromUtf8("\xe6\x9d\xb1\xe4\xba\xac");
    // _x000D_ is the escaped form of a carriage return, so the text reads back with \r in it.
    QTest::newRow("escaped character") << QByteArray("<c r=\"A1\" t=\"s\"><v>3</v></c>") << strings
                                       << QStringLiteral("line\rbreak");
    // Index 9 lies past the four strings, so the cell reads empty.
    QTest::newRow("shared index out of range") << QByteArray("<c r=\"A1\" t=\"s\"><v>9</v></c>") << strings
                                               << QString();
    QTest::newRow("inline string") << QByteArray("<c r=\"A1\" t=\"inlineStr\"><is><t>Inline</t></is></c>")
                                   << QByteArray() << QStringLiteral("Inline");
    QTest::newRow("inline rich runs")
        << QByteArray("<c r=\"A1\" t=\"inlineStr\"><is><r><t>In</t></r><r><rPr><i/></rPr><t>line</t></r></is></c>")
        << QByteArray() << QStringLiteral("Inline");
    // A ten-digit whole number reads without exponent or decimal point.
    QTest::newRow("whole number") << QByteArray("<c r=\"A1\"><v>9876543210</v></c>") << QByteArray()
                                  << QStringLiteral("9876543210");
    // 9.87654321E9 equals 9876543210 exactly, so it reads as those ten digits.
    QTest::newRow("number in exponent form") << QByteArray("<c r=\"A1\" t=\"n\"><v>9.87654321E9</v></c>")
                                             << QByteArray() << QStringLiteral("9876543210");
    QTest::newRow("fraction") << QByteArray("<c r=\"A1\"><v>81.25</v></c>") << QByteArray() << QStringLiteral("81.25");
    // The double nearest 0.1 + 0.2 reads as 0.3, without its trailing noise digits.
    QTest::newRow("float noise") << QByteArray("<c r=\"A1\"><v>0.30000000000000004</v></c>") << QByteArray()
                                 << QStringLiteral("0.3");
    QTest::newRow("negative") << QByteArray("<c r=\"A1\"><v>-12</v></c>") << QByteArray() << QStringLiteral("-12");
    // A boolean's stored 1 and 0 read as TRUE and FALSE.
    QTest::newRow("true") << QByteArray("<c r=\"A1\" t=\"b\"><v>1</v></c>") << QByteArray() << QStringLiteral("TRUE");
    QTest::newRow("false") << QByteArray("<c r=\"A1\" t=\"b\"><v>0</v></c>") << QByteArray() << QStringLiteral("FALSE");
    // A formula's stored result is no value anybody typed: none is read,
    // whatever its type (unreadableCellsNamed says why).
    QTest::newRow("formula text") << QByteArray("<c r=\"A1\" t=\"str\"><f>A2&amp;A3</f><v>joined</v></c>")
                                  << QByteArray() << QString();
    // A HYPERLINK formula with no type attribute still holds a formula, so its stored "Click" is
    // not read.
    QTest::newRow("link with a result of no type")
        << QByteArray("<c r=\"A1\"><f>HYPERLINK(\"http://example.org\",\"Click\")</f><v>Click</v></c>")
        << QByteArray() << QString();
    QTest::newRow("formula number") << QByteArray("<c r=\"A1\"><f>B1*2</f><v>42</v></c>") << QByteArray() << QString();
    QTest::newRow("formula boolean") << QByteArray("<c r=\"A1\" t=\"b\"><f>B1&gt;2</f><v>1</v></c>") << QByteArray()
                                     << QString();
    // A cell with a style index but no value reads empty.
    QTest::newRow("styled empty cell") << QByteArray("<c r=\"A1\" s=\"3\"/>") << QByteArray() << QString();
}

void TestXlsxReader::cellKinds()
{
    QFETCH(QByteArray, cellXml);
    QFETCH(QByteArray, sharedStrings);
    QFETCH(QString, expected);
    const QString path = m_dir.filePath(QStringLiteral("kinds.xlsx"));
    // The row's single cell becomes row 1 of a minimal workbook, together with the row's shared
    // strings.
    QVERIFY(XlsxPackage::writePackage(path, XlsxPackage::minimalWorkbook("<row r=\"1\">" + cellXml + "</row>",
                                                                         sharedStrings)));
    const Sheet sheet = XlsxReader::readFirstSheet(path);
    QVERIFY2(sheet.ok, qPrintable(sheet.error));
    QCOMPARE(sheet.cell(1, 1), expected);
    // A number or TRUE / FALSE is told from a text that reads the same; a
    // formula is refused as a cell that cannot be read.
    const bool formula = cellXml.contains("<f");
    // The expected kind is worked out from the XML. A formula is Text, t="b" is Boolean, and a
    // value with no type or t="n" is Number. Everything else is Text, including a cell whose
    // expected text is empty. For example, the styled empty cell has no t= but reads empty, so it
    // counts as Text.
    const bool number = !expected.isEmpty() && (!cellXml.contains("t=\"") || cellXml.contains("t=\"n\""));
    const XlsxReader::CellKind kind = formula       ? XlsxReader::CellKind::Text
        : cellXml.contains("t=\"b\"")                ? XlsxReader::CellKind::Boolean
        : number                                      ? XlsxReader::CellKind::Number
                                                      : XlsxReader::CellKind::Text;
    QCOMPARE(sheet.kind(1, 1), kind);
    // Only formula rows also check the problem text.
    if (formula)
        QCOMPARE(sheet.problem(1, 1), QStringLiteral("it holds a formula"));
}

// Declaring CellKind a metatype lets it serve as a column in the data table below.
Q_DECLARE_METATYPE(XlsxReader::CellKind)

void TestXlsxReader::datesReadAsTheSheetShowsThem_data()
{
    QTest::addColumn<QByteArray>("cellXml");
    QTest::addColumn<bool>("date1904");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<XlsxReader::CellKind>("kind");
    QTest::addColumn<QString>("problem");
    using Kind = XlsxReader::CellKind;
    // cell(style, value) builds cell A1 with s set to the style index and the value in <v>.
    const auto cell = [](int style, const char *value) {
        return QByteArray("<c r=\"A1\" s=\"") + QByteArray::number(style) + "\"><v>" + value + "</v></c>";
    };
    // Cell styles 1 to 11 in the order of kCellStyles below.
    QTest::newRow("typed 12/05/2026 (LibreOffice's own format)")
        << cell(1, "46361") << false << "2026-12-05" << Kind::Date << QString();
    QTest::newRow("built-in short date") << cell(2, "45383") << false << "2024-04-01" << Kind::Date << QString();
    // The fraction .75 of a day is 18:00. A format with no time part drops it, and the date alone
    // reads.
    QTest::newRow("date format over a time of day") << cell(1, "46361.75") << false << "2026-12-05" << Kind::Date
                                                    << QString();
    QTest::newRow("month in words, locale in brackets") << cell(9, "46361") << false << "2026-12-05" << Kind::Date
                                                        << QString();
    // Half a day is 12:00. Built-in format 22 shows date and time, so the cell reads both and its
    // kind is Time.
    QTest::newRow("date and time") << cell(3, "46361.5") << false << "2026-12-05 12:00" << Kind::Time << QString();
    // 0.50001157408 of 86400 seconds is 43201 seconds, which is 12:00:01. Seconds show because
    // format 168 has them.
    QTest::newRow("date and time to the second")
        << cell(8, "46361.50001157408") << false << "2026-12-05 12:00:01" << Kind::Time << QString();
    // 0.4375 of 24 hours is 10.5 hours, so the cell reads 10:30.
    QTest::newRow("time of day") << cell(4, "0.4375") << false << "10:30" << Kind::Time << QString();
    // Numbers whose formats hold the letters of dates are numbers still.
    QTest::newRow("length of time") << cell(5, "1.5") << false << "1.5" << Kind::Number << QString();
    // The E of a scientific format does not make it a date format; the value reads as 46361.
    QTest::newRow("scientific") << cell(6, "46361") << false << "46361" << Kind::Number << QString();
    // Letters inside quotes are literal text, so "Day "0 is a number format and 5 reads as 5.
    QTest::newRow("date letters in quotes") << cell(7, "5") << false << "5" << Kind::Number << QString();
    // A custom format whose code is General is a number format like the built-in one.
    QTest::newRow("General as a code") << cell(10, "46361") << false << "46361" << Kind::Number << QString();
    // Style 11 is built-in format 2, two decimals, yet the value reads as 46361, not 46361.00.
    QTest::newRow("two decimals") << cell(11, "46361") << false << "46361" << Kind::Number << QString();
    QTest::newRow("no style") << QByteArray("<c r=\"A1\"><v>46361</v></c>") << false << "46361" << Kind::Number
                              << QString();
    // Index 40 lies past the twelve styles the workbook holds, and the value reads as a plain
    // number.
    QTest::newRow("style the workbook lacks") << cell(40, "46361") << false << "46361" << Kind::Number << QString();
    // The first days of 1900, and the 29 February 1900 spreadsheets count
    // that never was.
    QTest::newRow("first day") << cell(2, "1") << false << "1900-01-01" << Kind::Date << QString();
    // Day 59 is 28 February 1900. Day 60 is the 29 February the count holds though 1900 had none,
    // so day 61 is 1 March.
    QTest::newRow("last day before the day that never was")
        << cell(2, "59") << false << "1900-02-28" << Kind::Date << QString();
    QTest::newRow("first day after it") << cell(2, "61") << false << "1900-03-01" << Kind::Date << QString();
    // 2958465 is 9999-12-31, the last count still taken as a date.
    QTest::newRow("last day a sheet shows") << cell(2, "2958465") << false << "9999-12-31" << Kind::Date << QString();
    // The refusal message carries the stored value as written, for example "60".
    const QString noDate = QStringLiteral("it holds %1 in a date format, which no sheet shows as a date");
    QTest::newRow("the day that never was") << cell(2, "60") << false << QString() << Kind::Text << noDate.arg("60");
    // In the 1900 count, day 0 and negative days are no dates. They read empty as Text, with the
    // message naming the value.
    QTest::newRow("day nought") << cell(2, "0") << false << QString() << Kind::Text << noDate.arg("0");
    QTest::newRow("before the first day") << cell(2, "-3") << false << QString() << Kind::Text << noDate.arg("-3");
    // One past 9999-12-31 is refused the same way.
    QTest::newRow("past the year 9999") << cell(2, "2958466") << false << QString() << Kind::Text
                                        << noDate.arg("2958466");
    // With the workbook's 1904 flag, days count from 1904-01-01. So 0 is that very day, and 45000
    // falls later than it would under the 1900 count.
    QTest::newRow("days from 1904") << cell(2, "45000") << true << "2027-03-16" << Kind::Date << QString();
    QTest::newRow("first day from 1904") << cell(2, "0") << true << "1904-01-01" << Kind::Date << QString();
    // A formula's result in a date format is no date anybody typed either.
    QTest::newRow("formula's date") << QByteArray("<c r=\"A1\" s=\"1\"><f>DATE(2026,12,5)</f><v>46361</v></c>")
                                    << false << QString() << Kind::Text << QStringLiteral("it holds a formula");
    // t="d" stores an ISO text. Midnight reads as the date alone with kind Date; a time of 10:30
    // reads with seconds and kind Time.
    QTest::newRow("written as a date") << QByteArray("<c r=\"A1\" t=\"d\"><v>2026-12-05T00:00:00</v></c>") << false
                                       << "2026-12-05" << Kind::Date << QString();
    QTest::newRow("written as a date and time") << QByteArray("<c r=\"A1\" t=\"d\"><v>2026-12-05T10:30:00</v></c>")
                                                << false << "2026-12-05 10:30:00" << Kind::Time << QString();
    // A text cell keeps its text under a date format: kind Text and no problem.
    QTest::newRow("text in a date format")
        << QByteArray("<c r=\"A1\" s=\"1\" t=\"inlineStr\"><is><t>12/05/2026</t></is></c>") << false << "12/05/2026"
        << Kind::Text << QString();
}

// Spreadsheets keep a date as its count of days and show it by the cell's
// number format: a father's name typed 12/05/2026 (which the spreadsheet
// made a date) was read as 46361. The reader follows the cell's style to
// its format and reads what the sheet shows.
void TestXlsxReader::datesReadAsTheSheetShowsThem()
{
    QFETCH(QByteArray, cellXml);
    QFETCH(bool, date1904);
    QFETCH(QString, expected);
    QFETCH(XlsxReader::CellKind, kind);
    QFETCH(QString, problem);
    // Twelve xf entries, indexes 0 to 11, picked by each cell's s attribute. Ids 164 to 170 are
    // defined in formats; 0, 2, 14, 20 and 22 are built-in formats of the standard.
    const QByteArray cellStyles = "<xf numFmtId=\"0\"/><xf numFmtId=\"164\" applyNumberFormat=\"true\"/>"
                                  "<xf numFmtId=\"14\"/><xf numFmtId=\"22\"/><xf numFmtId=\"20\"><alignment/></xf>"
                                  "<xf numFmtId=\"165\"/><xf numFmtId=\"166\"/><xf numFmtId=\"167\"/>"
                                  "<xf numFmtId=\"168\"/><xf numFmtId=\"169\"/><xf numFmtId=\"170\"/><xf numFmtId=\"2\"/>";
    // Each numFmt links an id used in cellStyles to its format code. &quot; is the quote that
    // makes "Day " literal.
    const QByteArray formats = "<numFmt numFmtId=\"164\" formatCode=\"MM/DD/YYYY\"/>"
                               "<numFmt numFmtId=\"165\" formatCode=\"[h]:mm\"/>"
                               "<numFmt numFmtId=\"166\" formatCode=\"0.00E+00\"/>"
                               "<numFmt numFmtId=\"167\" formatCode=\"&quot;Day &quot;0\"/>"
                               "<numFmt numFmtId=\"168\" formatCode=\"DD-MMM-YYYY HH:MM:SS\"/>"
                               "<numFmt numFmtId=\"169\" formatCode=\"[$-409]MMMM D, YYYY;@\"/>"
                               "<numFmt numFmtId=\"170\" formatCode=\"General\"/>";
    const QString path = m_dir.filePath(QStringLiteral("dates.xlsx"));
    // styledWorkbook takes the row XML, the xf list, the numFmt list and the 1904 flag.
    QVERIFY(XlsxPackage::writePackage(
        path, XlsxPackage::styledWorkbook("<row r=\"1\">" + cellXml + "</row>", cellStyles, formats, date1904)));
    const Sheet sheet = XlsxReader::readFirstSheet(path);
    QVERIFY2(sheet.ok, qPrintable(sheet.error));
    QCOMPARE(sheet.cell(1, 1), expected);
    QCOMPARE(sheet.kind(1, 1), kind);
    // Text, kind and problem are all compared, so a refused date must read empty, be Text, and
    // name its value.
    QCOMPARE(sheet.problem(1, 1), problem);
}

void TestXlsxReader::lastRowFromDimensionOrHighestRow_data()
{
    // beforeSheetData is placed ahead of sheetData in the worksheet; the dimension element goes
    // there.
    QTest::addColumn<QByteArray>("beforeSheetData");
    QTest::addColumn<QByteArray>("sheetData");
    QTest::addColumn<int>("lastRow");
    QTest::addColumn<QString>("cellB3");

    // Rows 1 and 3 hold values and row 2 is absent, so the highest row is 3 and B3 holds 2.
    const QByteArray rows = "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"3\"><c r=\"B3\"><v>2</v></c></row>";
    QTest::newRow("no dimension: highest row") << QByteArray() << rows << 3 << QStringLiteral("2");
    // A dimension reaching row 40 makes lastRow 40, though the cells end at row 3.
    QTest::newRow("dimension beyond the cells") << QByteArray("<dimension ref=\"A1:E40\"/>") << rows << 40
                                                << QStringLiteral("2");
    // A dimension of A1 alone falls short of the highest row, and the highest row, 3, wins.
    QTest::newRow("dimension short of the cells") << QByteArray("<dimension ref=\"A1\"/>") << rows << 3
                                                  << QStringLiteral("2");
    // Rows and cells may leave out their references: they follow on.
    QTest::newRow("positions without references")
        << QByteArray() << QByteArray("<row><c><v>1</v></c></row><row/><row><c/><c><v>2</v></c></row>") << 3
        << QStringLiteral("2");
    // An empty sheet gives lastRow 0 and an empty B3.
    QTest::newRow("empty sheet") << QByteArray() << QByteArray() << 0 << QString();
}

void TestXlsxReader::lastRowFromDimensionOrHighestRow()
{
    QFETCH(QByteArray, beforeSheetData);
    QFETCH(QByteArray, sheetData);
    QFETCH(int, lastRow);
    QFETCH(QString, cellB3);
    const QString path = m_dir.filePath(QStringLiteral("rows.xlsx"));
    QVERIFY(XlsxPackage::writePackage(path, XlsxPackage::minimalWorkbook(sheetData, {}, beforeSheetData)));
    const Sheet sheet = XlsxReader::readFirstSheet(path);
    QVERIFY2(sheet.ok, qPrintable(sheet.error));
    QCOMPARE(sheet.lastRow, lastRow);
    QCOMPARE(sheet.cell(3, 2), cellB3);
}

void TestXlsxReader::firstSheetFollowsWorkbookOrderAndRelationships()
{
    // The first sheet of the workbook lives in "sheet2.xml", named through an
    // absolute target; the workbook part itself is not where it usually is.
    QMap<QString, QByteArray> parts = XlsxPackage::minimalWorkbook("<row r=\"1\"><c r=\"A1\"><v>2</v></c></row>");
    // take removes xl/workbook.xml, so the workbook is found only by following relationships.
    // Front is listed ahead of Data with a new id, rId7.
    const QByteArray workbook = parts.take(QStringLiteral("xl/workbook.xml"))
                                    .replace("<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/>",
                                             "<sheet name=\"Front\" sheetId=\"2\" r:id=\"rId7\"/>"
                                             "<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/>");
    parts.insert(QStringLiteral("book/main.xml"), workbook);
    // The package's root relationships now point to book/main.xml, which the reader must follow to
    // reach the workbook.
    parts.insert(QStringLiteral("_rels/.rels"),
                 parts.value(QStringLiteral("_rels/.rels")).replace("xl/workbook.xml", "book/main.xml"));
    // The workbook's relationships move beside it into book/_rels. Data's target becomes absolute
    // from the package root. rId7 is relative to book/, hence ../xl/worksheets/sheet2.xml.
    parts.insert(QStringLiteral("book/_rels/main.xml.rels"),
                 parts.take(QStringLiteral("xl/_rels/workbook.xml.rels"))
                     .replace("Target=\"worksheets/sheet1.xml\"", "Target=\"/xl/worksheets/sheet1.xml\"")
                     .replace("</Relationships>",
                              "<Relationship Id=\"rId7\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
                              "2006/relationships/worksheet\" Target=\"../xl/worksheets/sheet2.xml\"/></Relationships>"));
    // sheet2.xml holds "front" in A1, which shows which sheet was read.
    parts.insert(QStringLiteral("xl/worksheets/sheet2.xml"),
                 "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                 "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>front</t></is></c></row></sheetData></worksheet>");
    const QString path = m_dir.filePath(QStringLiteral("order.xlsx"));
    QVERIFY(XlsxPackage::writePackage(path, parts));

    const Sheet sheet = XlsxReader::readFirstSheet(path);
    QVERIFY2(sheet.ok, qPrintable(sheet.error));
    // Names follow the order of <sheets>, so Front comes first though its sheetId is 2.
    QCOMPARE(sheet.sheetNames, (QStringList{QStringLiteral("Front"), QStringLiteral("Data")}));
    QCOMPARE(sheet.cell(1, 1), QStringLiteral("front"));
}

void TestXlsxReader::workbookWithoutSheetsHasNoNames()
{
    // The minimal parts are kept, but the workbook is replaced by one whose <sheets> is empty.
    QMap<QString, QByteArray> parts = XlsxPackage::minimalWorkbook({});
    parts.insert(QStringLiteral("xl/workbook.xml"),
                 "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheets/></workbook>");
    const QString path = m_dir.filePath(QStringLiteral("nosheets.xlsx"));
    QVERIFY(XlsxPackage::writePackage(path, parts));
    const Sheet sheet = XlsxReader::readFirstSheet(path);
    // A workbook with no sheets is no error: ok is true, there are no names, and lastRow is 0.
    QVERIFY(sheet.ok);
    QVERIFY(sheet.sheetNames.isEmpty());
    QCOMPARE(sheet.lastRow, 0);
}

void TestXlsxReader::unreadableFilesReported_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");

    // A real workbook supplies bytes to cut in half below.
    QFile real(QFINDTESTDATA(QStringLiteral("students/workbooks/students_libreoffice.xlsx")));
    QVERIFY(real.open(QIODevice::ReadOnly));
    const QByteArray whole = real.readAll();

    // Comma-separated text is no zip archive, and the error says so.
    QTest::newRow("text file") << QStringLiteral("notes.xlsx") << QByteArray("Name,Class\nAsha,5\n")
                               << QStringLiteral("zip");
    // Half an archive lacks the end of a zip, where its central directory lies, so it fails as a
    // zip.
    QTest::newRow("cut short") << QStringLiteral("cut.xlsx") << whole.left(whole.size() / 2) << QStringLiteral("zip");
    // An empty file fails with a different message, asking for a readable xlsx.
    QTest::newRow("empty file") << QStringLiteral("empty.xlsx") << QByteArray() << QStringLiteral("readable xlsx");

    QMap<QString, QByteArray> onlyText;
    onlyText.insert(QStringLiteral("readme.txt"), "hello");
    // Data rows carry bytes, not paths. So each helper package is written to the temp folder, read
    // into the row, and removed again.
    const QString noWorkbook = QDir(QDir::tempPath()).filePath(QStringLiteral("quillmere_noworkbook.zip"));
    // A valid zip holding only readme.txt has no workbook to find.
    QVERIFY(XlsxPackage::writePackage(noWorkbook, onlyText));
    QFile zipFile(noWorkbook);
    QVERIFY(zipFile.open(QIODevice::ReadOnly));
    QTest::newRow("zip without workbook") << QStringLiteral("other.xlsx") << zipFile.readAll()
                                          << QStringLiteral("no workbook");
    zipFile.close();
    QFile::remove(noWorkbook);

    const QString broken = QDir(QDir::tempPath()).filePath(QStringLiteral("quillmere_brokensheet.xlsx"));
    // The <c> of A1 is never closed before </row>, so the sheet part is malformed XML.
    QVERIFY(XlsxPackage::writePackage(broken, XlsxPackage::minimalWorkbook("<row r=\"1\"><c r=\"A1\"><v>1</v></row>")));
    QFile brokenFile(broken);
    QVERIFY(brokenFile.open(QIODevice::ReadOnly));
    QTest::newRow("sheet not XML") << QStringLiteral("broken.xlsx") << brokenFile.readAll()
                                   << QStringLiteral("not valid XML");
    brokenFile.close();
    QFile::remove(broken);

    // No workbook declares a document type; one that does could name files
    // outside the package as entities.
    QMap<QString, QByteArray> parts = XlsxPackage::minimalWorkbook({});
    parts.insert(QStringLiteral("xl/worksheets/sheet1.xml"),
                 "<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY outside SYSTEM \"file:///etc/hostname\">]>"
                 "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                 "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>&outside;</t></is></c></row></sheetData></worksheet>");
    const QString outside = QDir(QDir::tempPath()).filePath(QStringLiteral("quillmere_outside.xlsx"));
    QVERIFY(XlsxPackage::writePackage(outside, parts));
    QFile outsideFile(outside);
    QVERIFY(outsideFile.open(QIODevice::ReadOnly));
    // Such a package is refused outright, with a reason naming the document type.
    QTest::newRow("entity outside the workbook") << QStringLiteral("outside.xlsx") << outsideFile.readAll()
                                                 << QStringLiteral("declares a document type");
    outsideFile.close();
    QFile::remove(outside);
}

void TestXlsxReader::unreadableFilesReported()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    // Each row's bytes are written under the row's file name in m_dir and read back from there.
    const QString path = m_dir.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    const Sheet sheet = XlsxReader::readFirstSheet(path);
    QVERIFY(!sheet.ok);
    // A refused file gives no cells at all, not some of them.
    QVERIFY(sheet.cells.isEmpty());
    QVERIFY2(sheet.error.contains(reason), qPrintable(sheet.error));
    // A path with no file behind it is not ok either.
    QVERIFY(!XlsxReader::readFirstSheet(m_dir.filePath(QStringLiteral("missing.xlsx"))).ok);
}

void TestXlsxReader::partPastTheBoundRefusedWhateverItsEntryClaims_data()
{
    QTest::addColumn<bool>("understated");
    QTest::newRow("entry tells the size") << false;
    QTest::newRow("entry understates the size") << true;
}

// A package's entries may lie about their size: the bound holds on the bytes
// that actually come out.
void TestXlsxReader::partPastTheBoundRefusedWhateverItsEntryClaims()
{
    QFETCH(bool, understated);
    const QString path = m_dir.filePath(QStringLiteral("inflating.xlsx"));
    const QString part = QStringLiteral("xl/worksheets/sheet1.xml");
    // 60000 copies of a one-cell row without r attributes, so the rows follow on from 1 to 60000.
    const XlsxPackage::RepeatedPart sheetPart =
        XlsxPackage::repeatedSheet("<row><c t=\"inlineStr\"><is><t>Asha</t></is></c></row>", 60000);
    QVERIFY(XlsxPackage::writePackageWithRepeatedPart(path, XlsxPackage::minimalWorkbook({}), part, sheetPart));
    if (understated) {
        // The uncompressed size of the part's local header and central
        // directory entry, set to 100 bytes.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        const QByteArray name = part.toUtf8();
        int patched = 0;
        // Each place the part's name appears is checked for the zip record before it. A local file
        // header starts 30 bytes before the name, with the uncompressed size at offset 22. A
        // central directory entry starts 46 bytes before it, with that size at offset 24. Any
        // other place is skipped.
        for (qsizetype at = bytes.indexOf(name); at >= 0; at = bytes.indexOf(name, at + 1)) {
            qsizetype sizeField = -1;
            if (at >= 30 && bytes.mid(at - 30, 4) == QByteArray("PK\x03\x04"))
                sizeField = at - 30 + 22;
            else if (at >= 46 && bytes.mid(at - 46, 4) == QByteArray("PK\x01\x02"))
                sizeField = at - 46 + 24;
            if (sizeField < 0)
                continue;
            // 100 as a four-byte little-endian number, far below the real size.
            const char small[4] = {100, 0, 0, 0};
            bytes.replace(sizeField, 4, small, 4);
            ++patched;
        }
        // Both records must be patched: the local header and the central directory entry.
        QCOMPARE(patched, 2);
        QVERIFY(file.seek(0));
        // The patched bytes are the same length, so writing from the start replaces the file in
        // place.
        QCOMPARE(file.write(bytes), bytes.size());
    }

    XlsxReader::Limits limits;
    // With a 1 MB bound and a part over 2 MB, the part is refused whether or not its size is
    // understated.
    limits.partBytes = 1024 * 1024;
    QVERIFY(sheetPart.size() > 2 * limits.partBytes);
    const Sheet sheet = XlsxReader::readFirstSheet(path, limits);
    QVERIFY(!sheet.ok);
    QCOMPARE(sheet.refusal, XlsxReader::Refusal::TooLarge);
    // The message names the part and gives the bound in MB.
    QCOMPARE(sheet.error, QStringLiteral("The workbook is too large: its part \"xl/worksheets/sheet1.xml\" holds more "
                                         "than 1 MB of data."));
    QVERIFY(sheet.cells.isEmpty());

    // Under a bound it passes, the same part reads whole.
    limits.partBytes = 4 * 1024 * 1024;
    const Sheet whole = XlsxReader::readFirstSheet(path, limits);
    if (!understated) {
        QVERIFY2(whole.ok, qPrintable(whole.error));
        QCOMPARE(whole.lastRow, 60000);
    }
}

void TestXlsxReader::readingStopsPastTheRowBound_data()
{
    QTest::addColumn<int>("filledRows");
    QTest::addColumn<bool>("ok");
    QTest::newRow("as many as the bound") << 3 << true;
    QTest::newRow("one past the bound") << 2 << false;
}

// Only rows holding a value count: an empty or styled row does not.
void TestXlsxReader::readingStopsPastTheRowBound()
{
    QFETCH(int, filledRows);
    QFETCH(bool, ok);
    const QString path = m_dir.filePath(QStringLiteral("bound.xlsx"));
    // Rows 1, 4 and 9 hold values. Row 2 is empty and row 3 holds only a styled cell. That makes
    // three filled rows, so a bound of 3 reads and a bound of 2 is refused.
    QVERIFY(XlsxPackage::writePackage(
        path, XlsxPackage::minimalWorkbook("<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>2</v></c></row>"
                                           "<row r=\"2\"/><row r=\"3\"><c r=\"A3\" s=\"1\"/></row>"
                                           "<row r=\"4\"><c r=\"C4\"><v>3</v></c></row>"
                                           "<row r=\"9\"><c r=\"A9\" t=\"s\"><v>5</v></c></row>")));
    XlsxReader::Limits limits;
    limits.filledRows = filledRows;
    const Sheet sheet = XlsxReader::readFirstSheet(path, limits);
    QCOMPARE(sheet.ok, ok);
    // Refusal tells why reading stopped: None when the sheet was read, TooManyRows when the bound
    // was passed.
    QCOMPARE(sheet.refusal, ok ? XlsxReader::Refusal::None : XlsxReader::Refusal::TooManyRows);
    // A refused sheet keeps none of the cells read before the bound was passed.
    QCOMPARE(sheet.cells.isEmpty(), !ok);
    if (!ok) {
        QCOMPARE(sheet.error, QStringLiteral("The sheet holds more than 2 filled rows."));
        // Even when refused, the sheet's name is reported.
        QCOMPARE(sheet.name, QStringLiteral("Data"));
    }
}

void TestXlsxReader::unreadableCellsNamed_data()
{
    QTest::addColumn<QByteArray>("cellXml");
    QTest::addColumn<QString>("problem");
    // The workbook holds one shared string, Asha, at index 0, so index 3 lies past it.
    QTest::newRow("shared index out of range") << QByteArray("<c r=\"A1\" t=\"s\"><v>3</v></c>")
                                               << "it points to shared text \"3\", which the workbook does not hold";
    // A non-number index gets the same message, quoting the raw text.
    QTest::newRow("shared index not a number") << QByteArray("<c r=\"A1\" t=\"s\"><v>x</v></c>")
                                               << "it points to shared text \"x\", which the workbook does not hold";
    // An error cell names its stored error code.
    QTest::newRow("error value") << QByteArray("<c r=\"A1\" t=\"e\"><v>#N/A</v></c>") << "it holds the error #N/A";
    // A formula is refused whatever it stored: its result is what the sheet
    // last worked out, not what anybody typed (a link typed where a name
    // belongs was imported as the student "Click").
    const QString formula = QStringLiteral("it holds a formula");
    // Every formula row gets the same problem, whether its value is absent, empty, an error or
    // text.
    QTest::newRow("formula without value") << QByteArray("<c r=\"A1\"><f>B1</f></c>") << formula;
    QTest::newRow("formula with empty value") << QByteArray("<c r=\"A1\"><f>B1</f><v/></c>") << formula;
    QTest::newRow("formula left with an error")
        << QByteArray("<c r=\"A1\" t=\"e\"><f>Sheet2!A1</f><v>#REF!</v></c>") << formula;
    QTest::newRow("formula of empty text") << QByteArray("<c r=\"A1\" t=\"str\"><f>\"\"</f><v></v></c>") << formula;
    QTest::newRow("formula with its result") << QByteArray("<c r=\"A1\" t=\"str\"><f>B1</f><v>Asha</v></c>")
                                             << formula;
    QTest::newRow("link with its text")
        << QByteArray("<c r=\"A1\" t=\"str\"><f>HYPERLINK(\"http://x\",\"Click\")</f><v>Click</v></c>") << formula;
    // A cell that shares another's formula through si holds a formula too, though its own <f> is
    // empty.
    QTest::newRow("part of a shared formula") << QByteArray("<c r=\"A1\"><f t=\"shared\" si=\"0\"/><v>4</v></c>")
                                              << formula;
    // Index 0 is Asha, so this cell has no problem.
    QTest::newRow("shared text") << QByteArray("<c r=\"A1\" t=\"s\"><v>0</v></c>") << QString();
}

void TestXlsxReader::unreadableCellsNamed()
{
    QFETCH(QByteArray, cellXml);
    QFETCH(QString, problem);
    const QString path = m_dir.filePath(QStringLiteral("problems.xlsx"));
    QVERIFY(XlsxPackage::writePackage(
        path, XlsxPackage::minimalWorkbook("<row r=\"1\">" + cellXml + "</row>", "<si><t>Asha</t></si>")));
    const Sheet sheet = XlsxReader::readFirstSheet(path);
    QVERIFY2(sheet.ok, qPrintable(sheet.error));
    QCOMPARE(sheet.problem(1, 1), problem);
    // A cell with a problem always reads empty.
    if (!problem.isEmpty())
        QCOMPARE(sheet.cell(1, 1), QString());
}

void TestXlsxReader::writtenTableReadsBack()
{
    XlsxTable table;
    table.headers = {QStringLiteral("Admission No"), QStringLiteral("Name"), QStringLiteral("Passing %")};
    // The rows test markup characters, an empty cell and a number-like text with leading zeros.
    table.rows = {{QStringLiteral("ADM-2026-001"), QStringLiteral("Asha <Verma> & \"Sons\""), QStringLiteral("81.5")},
                  {QStringLiteral("ADM-2026-002"), QString(), QStringLiteral("0042")}};
    const QString path = m_dir.filePath(QStringLiteral("written.xlsx"));
    QString error;
    QVERIFY2(writeXlsxTable(path, table, &error), qPrintable(error));

    const Sheet sheet = XlsxReader::readFirstSheet(path);
    QVERIFY2(sheet.ok, qPrintable(sheet.error));
    // One header row plus two data rows makes lastRow 3.
    QCOMPARE(sheet.lastRow, 3);
    QCOMPARE(sheet.cell(1, 3), QStringLiteral("Passing %"));
    QCOMPARE(sheet.cell(2, 2), QStringLiteral("Asha <Verma> & \"Sons\""));
    QCOMPARE(sheet.cell(3, 2), QString());
    QCOMPARE(sheet.cell(3, 3), QStringLiteral("0042")); // text cells keep leading zeros

    // A workbook that cannot be written leaves nothing behind and says so.
    const QString unwritable = m_dir.filePath(QStringLiteral("no/such/folder/out.xlsx"));
    QVERIFY(!writeXlsxTable(unwritable, table, &error));
    QVERIFY(!error.isEmpty());
    // No partial file is left at the path.
    QVERIFY(!QFile::exists(unwritable));
}

void TestXlsxReader::nestingPastTheBoundRefused_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("read");
    // worksheet, sheetData, row, c, is: five levels before the nesting.
    QTest::newRow("deep but within the bound") << 59 << true;
    QTest::newRow("one past the bound") << 60 << false;
}

void TestXlsxReader::nestingPastTheBoundRefused()
{
    QFETCH(int, depth);
    QFETCH(bool, read);
    // Each level opens an element in an extension namespace; the closing tags are built in reverse
    // order.
    QByteArray open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<x:e xmlns:x=\"urn:extension\">";
        close.prepend("</x:e>");
    }
    const QString path = m_dir.filePath(QStringLiteral("nested.xlsx"));
    QVERIFY(XlsxPackage::writePackage(
        path, XlsxPackage::minimalWorkbook("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Asha</t></is></c>"
                                           "<c r=\"B1\" t=\"inlineStr\"><is>" + open + close + "</is></c></row>")));
    const Sheet sheet = XlsxReader::readFirstSheet(path);
    QCOMPARE(sheet.ok, read);
    // Within the bound, the nesting in B1 does not stop A1 from reading.
    if (read)
        QCOMPARE(sheet.cell(1, 1), QStringLiteral("Asha"));
    else
        QVERIFY2(sheet.error.endsWith(QStringLiteral("is not valid XML (line 1: elements are nested more than 64 "
                                                     "deep).")),
                 qPrintable(sheet.error));
}

void TestXlsxReader::cellReferences_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    // Column letters count in base 26 with A as 1. AA is 26 + 1 = 27, and XFD is 24·676 + 6·26 + 4
    // = 16384.
    QTest::newRow("A1") << QStringLiteral("A1") << true << 1 << 1;
    QTest::newRow("Y25") << QStringLiteral("Y25") << true << 25 << 25;
    QTest::newRow("AA10") << QStringLiteral("AA10") << true << 10 << 27;
    // The $ signs of an absolute reference are skipped.
    QTest::newRow("absolute") << QStringLiteral("$B$7") << true << 7 << 2;
    // XFD1048576 is the last cell: column 16384, row 1048576.
    QTest::newRow("last cell") << QStringLiteral("XFD1048576") << true << 1048576 << 16384;
    // XFE is column 16385, one past the last.
    QTest::newRow("column too far") << QStringLiteral("XFE1") << false << 0 << 0;
    QTest::newRow("row too far") << QStringLiteral("A1048577") << false << 0 << 0;
    QTest::newRow("no row") << QStringLiteral("B") << false << 0 << 0;
    QTest::newRow("no column") << QStringLiteral("12") << false << 0 << 0;
    // Row numbers start at 1, so row 0 is invalid.
    QTest::newRow("row zero") << QStringLiteral("A0") << false << 0 << 0;
}

void TestXlsxReader::cellReferences()
{
    QFETCH(QString, reference);
    QFETCH(bool, valid);
    QFETCH(int, row);
    QFETCH(int, column);
    // Row and column are compared only when the reference is valid.
    int gotRow = 0;
    int gotColumn = 0;
    QCOMPARE(XlsxReader::parseCellReference(reference, &gotRow, &gotColumn), valid);
    if (valid) {
        QCOMPARE(gotRow, row);
        QCOMPARE(gotColumn, column);
    }
}

// QTEST_GUILESS_MAIN runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestXlsxReader)
#include "tst_xlsxreader.moc"
