// The admission register's xlsx import and export: workbooks of other programs, numbering, bad rows and files, the export read back.
#include "studenttestutil.h"
#include "core/boundedtext.h"
#include "core/xlsxreader.h"
#include "core/xlsxtablewriter.h"
#include "students/studentadmission.h"
#include "students/studentadmissiondata.h"
#include "students/studentnumbering.h"
#include "students/studentworkbook.h"
#include "support/formulatexts.h"
#include "support/scriptedprompts.h"
#include "support/sqlitereadrefusal.h"
#include "support/xlsxpackage.h"

#include <QDialog>
#include <QDir>

using namespace StudentTest;

namespace {

// Found from the tests' source folder: a build through a compiler cache that
// rewrites paths relative (ccache's base_dir) leaves this file no absolute
// name to look beside.
QString workbook(const QString &name)
{
    return QFINDTESTDATA(QStringLiteral("students/workbooks/") + name);
}

// Presses "Import" and answers its file dialog.
void importFile(ScriptedPrompts &prompts, QWidget *screen, const QString &path)
{
    prompts.answerFile(path);
    button(screen, "btnImportExcel")->click();
}

// Writes a workbook of these sheet rows and imports it; false when the
// workbook could not be written.
bool importSheetRows(ScriptedPrompts &prompts, QWidget *screen, const QString &directory, const QString &name,
                     const QByteArray &rows)
{
    const QString path = QDir(directory).filePath(name);
    if (!XlsxPackage::writePackage(path, XlsxPackage::minimalWorkbook(rows)))
        return false;
    importFile(prompts, screen, path);
    return true;
}

QString writeFile(const QString &directory, const QString &name, const QByteArray &content)
{
    const QString path = QDir(directory).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

// A figure of /proc/self/status in bytes ("VmHWM", "VmRSS"); 0 where there is none.
qint64 processMemory(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(QByteArray(field) + ':'))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

// Starts the peak (VmHWM) afresh from the present use; false where the system cannot.
bool resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// What every import says last: the year its students were admitted into.
const QString kAdmittedInto = QStringLiteral("\n\nAdmitted into 2026-2027.");

const QString kFiveImportedTwoNameless =
    QStringLiteral("5 students imported successfully!\n\n2 row(s) could not be imported and were skipped:\n"
                   "Row 4: it has no student name in A4.\nRow 5: it has no student name in A5.")
    + kAdmittedInto;

// The database file with its write-ahead log: what the import may have grown.
qint64 storedBytes(const QString &databasePath)
{
    return QFileInfo(databasePath).size() + QFileInfo(databasePath + QStringLiteral("-wal")).size();
}

// A cell of a sheet's XML holding its own text, blanks kept.
QByteArray text(const char *cell, const char *value)
{
    return QByteArray("<c r=\"") + cell + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + value + "</t></is></c>";
}

const QString kImported = QStringLiteral(
    "SELECT admission_no, student_name, father_name, class, section, mobile, admission_date, session, roll_no IS NULL, "
    "dob IS NULL, gender IS NULL, photo_path IS NULL, tc_number IS NULL FROM student_admissions ORDER BY id");

} // namespace

class TestStudentWorkbook : public QObject
{
    Q_OBJECT

private slots:
    void importsWorkbookOfAnotherProgram_data();
    void importsWorkbookOfAnotherProgram();
    void numberingContinuesAfterNewestNumber();
    void importLeavesRecordBeingEditedAlone();
    void importInNewModeLeavesFreeNumberProposed();
    void badRowSkippedAndReportedGoodRowsStay();
    void unreadableFileWritesNothing_data();
    void unreadableFileWritesNothing();
    void sheetWithoutDataImportsNothing_data();
    void sheetWithoutDataImportsNothing();
    void cancelledDialogsDoNothing();
    void inflatingWorkbookRefusedInBoundedMemory();
    void sheetPastTheRowBoundRefusedBeforeStoring();
    void unreadableCellsSkipTheirRowsAndAreCounted();
    void wrongTypedCellsAndNamelessRowsCounted();
    void datesImportAsTheSheetShowsThem();
    void controlCharactersAndBrokenCharactersRefused();
    void overlongSharedTextRefusedRowByRow();
    void refusedNamesQuotedWithTheirCodes();
    void failedTakenLookUpImportsNothingForTheRow();
    void deepNestingRefusedInBoundedMemory_data();
    void deepNestingRefusedInBoundedMemory();
    void exportWritesShownRowsUnderBoldHeaders();
    void exportWritesEveryRowOfALongList();
    void exportWritesFormulaLikeNamesAsText();
    void exportRefusedWithoutRows();
    void exportFailureReported();
    void exportWhoseReadFailsWritesNothing();
};

void TestStudentWorkbook::importsWorkbookOfAnotherProgram_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("formulaInRow7"); // LibreOffice wrote Tarun's father's TRUE as a formula
    QTest::newRow("openpyxl") << QStringLiteral("students_openpyxl.xlsx") << false;
    QTest::newRow("LibreOffice") << QStringLiteral("students_libreoffice.xlsx") << true;
}

void TestStudentWorkbook::importsWorkbookOfAnotherProgram()
{
    QFETCH(QString, file);
    QFETCH(bool, formulaInRow7);
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    StudentAdmission screen;
    screen.show();
    choose(combo(&screen, "cmbSession"), QStringLiteral("2026-2027"));

    importFile(prompts, &screen, workbook(file));
    const RecordedPrompt dialog = prompts.prompts().first();
    QCOMPARE(dialog.title, QStringLiteral("Import Students from Excel"));
    QCOMPARE(dialog.filter, QStringLiteral("Excel Files (*.xlsx)"));
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Import Complete"));
    // Row 4 (name of blanks) and row 5 (no name) hold other data: they are
    // skipped and counted, never dropped without a word. The header and the
    // second sheet are never read. A formula is no value typed: its row is
    // skipped and named too.
    QCOMPARE(prompts.lastMessage().text,
             formulaInRow7 ? QStringLiteral("4 students imported successfully!\n\n3 row(s) could not be imported and "
                                            "were skipped:\nRow 4: it has no student name in A4.\nRow 5: it has no "
                                            "student name in A5.\nRow 7 (Tarun): the father's name in B7 could not be "
                                            "read: it holds a formula.")
                               + kAdmittedInto
                           : kFiveImportedTwoNameless);
    const QString day = QStringLiteral("2026-06-15");
    const QString session = QStringLiteral("2026-2027");
    const QString yes = QStringLiteral("1");
    QList<QStringList> imported{
        {QStringLiteral("ADM-2026-001"), QStringLiteral("Asha Verma"), QStringLiteral("Ravi Verma"),
         QStringLiteral("Class 5"), QStringLiteral("B"), QStringLiteral("9876543210"), day, session, yes, yes, yes, yes,
         yes},
        {QStringLiteral("ADM-2026-002"), QStringLiteral("Kabir O'Neil"), QStringLiteral("Sunil Kumar"),
         QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("9812345678"), day, session, yes, yes, yes, yes,
         yes},
        {QStringLiteral("ADM-2026-003"), QStringLiteral("Meera"), QString(), QString(), QString(), QString(), day,
         session, yes, yes, yes, yes, yes},
        {QStringLiteral("ADM-2026-004"), QStringLiteral("Tarun"), QStringLiteral("TRUE"), QStringLiteral("Class 1"),
         QStringLiteral("A"), QStringLiteral("98.5"), day, session, yes, yes, yes, yes, yes},
        {QStringLiteral("ADM-2026-005"), QStringLiteral("Zoya Khan"), QString(), QStringLiteral("+2 1st Yr Arts"),
         QString(), QString(), day, session, yes, yes, yes, yes, yes}};
    if (formulaInRow7) {
        imported.removeAt(3);
        imported[3][0] = QStringLiteral("ADM-2026-004");
    }
    QCOMPARE(fixture.rows(kImported), imported);
    // The table shows the imported students, newest first.
    QCOMPARE(columnTexts(studentTable(&screen), 0).first(), imported.last().first());
    QCOMPARE(studentTable(&screen)->rowCount(), imported.size());
}

void TestStudentWorkbook::numberingContinuesAfterNewestNumber()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    // The newest record of the year decides (007); 009 was typed by hand
    // earlier and is passed over rather than failing the rows after it.
    addStudent(fixture, QStringLiteral("ADM-2026-009"), QStringLiteral("Typed earlier"));
    addStudent(fixture, QStringLiteral("ADM-2026-007"), QStringLiteral("Newest"));
    addStudent(fixture, QStringLiteral("ADM-2025-500"), QStringLiteral("Last year"));
    StudentAdmission screen;
    screen.show();

    importFile(prompts, &screen, workbook(QStringLiteral("richtext_libreoffice.xlsx")));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("2 students imported successfully!") + kAdmittedInto);
    QCOMPARE(fixture.rows(QStringLiteral("SELECT admission_no, student_name, class, mobile FROM student_admissions "
                                         "WHERE id > 3 ORDER BY id")),
             (QList<QStringList>{{QStringLiteral("ADM-2026-008"), QStringLiteral("Rohan Mehta"),
                                  QStringLiteral("Class 10"), QStringLiteral("9123456780")},
                                 {QStringLiteral("ADM-2026-010"), QStringLiteral("Priya & Co"), QStringLiteral("11"),
                                  QStringLiteral("0.1")}}));

    // A second import continues after the last imported number.
    importFile(prompts, &screen, workbook(QStringLiteral("richtext_libreoffice.xlsx")));
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT admission_no FROM student_admissions ORDER BY id DESC LIMIT 1")),
             QVariant(QStringLiteral("ADM-2026-012")));
}

void TestStudentWorkbook::importLeavesRecordBeingEditedAlone()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addStudent(fixture, {{QStringLiteral("admission_no"), QStringLiteral("ADM-2026-001")},
                         {QStringLiteral("student_name"), QStringLiteral("Asha")},
                         {QStringLiteral("session"), QStringLiteral("2026-2027")},
                         {QStringLiteral("admission_date"), QStringLiteral("2026-04-02")}});
    StudentAdmission screen;
    screen.show();
    editFromTable(prompts, &screen, QStringLiteral("ADM-2026-001"));
    edit(&screen, "txtStudentName")->setText(QStringLiteral("Asha Rani"));

    importFile(prompts, &screen, workbook(QStringLiteral("students_openpyxl.xlsx")));
    QCOMPARE(prompts.lastMessage().text, kFiveImportedTwoNameless);
    // The form still holds the loaded student, in edit mode.
    QCOMPARE(edit(&screen, "txtAdmissionNo")->text(), QStringLiteral("ADM-2026-001"));
    QVERIFY(edit(&screen, "txtAdmissionNo")->isReadOnly());
    QCOMPARE(edit(&screen, "txtStudentName")->text(), QStringLiteral("Asha Rani"));
    QCOMPARE(button(&screen, "btnSaveAdmission")->text(), QStringLiteral("Update Record"));

    // The update writes the loaded student only; the imported ones keep theirs.
    button(&screen, "btnSaveAdmission")->click();
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Record updated successfully!"));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT admission_no, student_name, session FROM student_admissions ORDER BY id")),
             (QList<QStringList>{{QStringLiteral("ADM-2026-001"), QStringLiteral("Asha Rani"), QStringLiteral("2026-2027")},
                                 {QStringLiteral("ADM-2026-002"), QStringLiteral("Asha Verma"), QStringLiteral("2026-2027")},
                                 {QStringLiteral("ADM-2026-003"), QStringLiteral("Kabir O'Neil"), QStringLiteral("2026-2027")},
                                 {QStringLiteral("ADM-2026-004"), QStringLiteral("Meera"), QStringLiteral("2026-2027")},
                                 {QStringLiteral("ADM-2026-005"), QStringLiteral("Tarun"), QStringLiteral("2026-2027")},
                                 {QStringLiteral("ADM-2026-006"), QStringLiteral("Zoya Khan"), QStringLiteral("2026-2027")}}));
}

void TestStudentWorkbook::importInNewModeLeavesFreeNumberProposed()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    StudentAdmission screen;
    screen.show();
    QCOMPARE(edit(&screen, "txtAdmissionNo")->text(), QStringLiteral("ADM-2026-001"));
    edit(&screen, "txtStudentName")->setText(QStringLiteral("Typed before the import"));

    importFile(prompts, &screen, workbook(QStringLiteral("students_libreoffice.xlsx")));
    // The proposal the import took is replaced by the next free one; the rest
    // of the form is kept, so the new student saves. (Four rows import: the
    // fifth holds a formula.)
    QCOMPARE(edit(&screen, "txtAdmissionNo")->text(), QStringLiteral("ADM-2026-005"));
    QCOMPARE(edit(&screen, "txtStudentName")->text(), QStringLiteral("Typed before the import"));
    button(&screen, "btnSaveAdmission")->click();
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Student admitted successfully!\n\nAdmitted into 2026-2027."));
    QCOMPARE(fixture.count(QStringLiteral("student_admissions")), 5);

    // A number the operator typed that no import row took stays as typed.
    edit(&screen, "txtAdmissionNo")->setText(QStringLiteral("MANUAL-1"));
    importFile(prompts, &screen, workbook(QStringLiteral("richtext_libreoffice.xlsx")));
    QCOMPARE(edit(&screen, "txtAdmissionNo")->text(), QStringLiteral("MANUAL-1"));
}

void TestStudentWorkbook::badRowSkippedAndReportedGoodRowsStay()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    QVERIFY(fixture.exec(QStringLiteral("CREATE TRIGGER refuse_meera BEFORE INSERT ON student_admissions "
                                        "WHEN NEW.student_name = 'Meera' BEGIN SELECT RAISE(ABORT, 'Meera refused'); END")));
    StudentAdmission screen;
    screen.show();

    importFile(prompts, &screen, workbook(QStringLiteral("students_openpyxl.xlsx")));
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Import Complete"));
    const QString text = prompts.lastMessage().text;
    QVERIFY2(text.startsWith(QStringLiteral("4 students imported successfully!\n\n3 row(s) could not be imported")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Row 6 (Meera): Meera refused")), qPrintable(text));
    // The rows after the bad one go on with the numbers it did not use.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT admission_no, student_name FROM student_admissions ORDER BY id")),
             (QList<QStringList>{{QStringLiteral("ADM-2026-001"), QStringLiteral("Asha Verma")},
                                 {QStringLiteral("ADM-2026-002"), QStringLiteral("Kabir O'Neil")},
                                 {QStringLiteral("ADM-2026-003"), QStringLiteral("Tarun")},
                                 {QStringLiteral("ADM-2026-004"), QStringLiteral("Zoya Khan")}}));
}

void TestStudentWorkbook::unreadableFileWritesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QFile real(workbook(QStringLiteral("students_openpyxl.xlsx")));
    QVERIFY(real.open(QIODevice::ReadOnly));
    const QByteArray whole = real.readAll();
    QTest::newRow("CSV renamed") << QStringLiteral("list.xlsx") << QByteArray("Student Name,Class\nAsha,5\n");
    QTest::newRow("HTML table saved as xlsx") << QStringLiteral("table.xlsx")
                                              << QByteArray("<table><tr><td>Asha</td></tr></table>");
    QTest::newRow("workbook cut short") << QStringLiteral("cut.xlsx") << whole.left(whole.size() - 300);
}

void TestStudentWorkbook::unreadableFileWritesNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addStudent(fixture, QStringLiteral("ADM-2026-001"), QStringLiteral("Asha"));
    StudentAdmission screen;
    screen.show();

    importFile(prompts, &screen, writeFile(fixture.directory(), name, content));
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Error"));
    QVERIFY2(prompts.lastMessage().text.startsWith(QStringLiteral("Failed to open Excel file!\n\nThe file is not a "
                                                                  "readable xlsx workbook")),
             qPrintable(prompts.lastMessage().text));
    QCOMPARE(fixture.count(QStringLiteral("student_admissions")), 1);
    QCOMPARE(edit(&screen, "txtAdmissionNo")->text(), QStringLiteral("ADM-2026-002"));
}

void TestStudentWorkbook::sheetWithoutDataImportsNothing_data()
{
    QTest::addColumn<QByteArray>("sheetData");
    QTest::newRow("header only") << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Name</t></is></c></row>");
    QTest::newRow("empty sheet") << QByteArray();
    QTest::newRow("blank cells only") << QByteArray("<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t> </t></is></c>"
                                                    "<c r=\"C2\" t=\"inlineStr\"><is><t>  </t></is></c></row>");
}

void TestStudentWorkbook::sheetWithoutDataImportsNothing()
{
    QFETCH(QByteArray, sheetData);
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    StudentAdmission screen;
    screen.show();
    QVERIFY(importSheetRows(prompts, &screen, fixture.directory(), QStringLiteral("empty.xlsx"), sheetData));
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Import Complete"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("0 students imported successfully!"));
    QCOMPARE(fixture.count(QStringLiteral("student_admissions")), 0);
}

void TestStudentWorkbook::cancelledDialogsDoNothing()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addStudent(fixture, QStringLiteral("ADM-2026-001"), QStringLiteral("Asha"));
    StudentAdmission screen;
    screen.show();

    button(&screen, "btnImportExcel")->click(); // no file chosen
    button(&screen, "btnExportExcel")->click(); // no file name given
    QCOMPARE(prompts.prompts().size(), 2);
    QVERIFY(prompts.messages().isEmpty());
    const RecordedPrompt save = prompts.prompts().at(1);
    QCOMPARE(save.kind, QStringLiteral("save"));
    QCOMPARE(save.title, QStringLiteral("Export Students to Excel"));
    QCOMPARE(save.directory, QDir::homePath() + QStringLiteral("/Students_Export_2026_06_15.xlsx"));
    QCOMPARE(fixture.count(QStringLiteral("student_admissions")), 1);

    // A workbook without any sheet is refused by name.
    QMap<QString, QByteArray> parts = XlsxPackage::minimalWorkbook({});
    parts.insert(QStringLiteral("xl/workbook.xml"),
                 "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheets/></workbook>");
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("nosheet.xlsx"));
    QVERIFY(XlsxPackage::writePackage(path, parts));
    importFile(prompts, &screen, path);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Error"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("No worksheet found in Excel file!"));
}

void TestStudentWorkbook::inflatingWorkbookRefusedInBoundedMemory()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    StudentAdmission screen;
    screen.show();
    // About 80 MB of rows that compress to well under a megabyte.
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("inflating.xlsx"));
    const XlsxPackage::RepeatedPart sheet = XlsxPackage::repeatedSheet(
        "<row><c t=\"inlineStr\"><is><t>Asha Verma</t></is></c><c t=\"inlineStr\"><is><t>5</t></is></c></row>",
        1000000);
    QVERIFY(sheet.size() > 64 * 1024 * 1024);
    QVERIFY(XlsxPackage::writePackageWithRepeatedPart(path, XlsxPackage::minimalWorkbook({}),
                                                      QStringLiteral("xl/worksheets/sheet1.xml"), sheet));
    QVERIFY(QFileInfo(path).size() < 1024 * 1024);

    // What was read is bounded by the part limit, not by what the part
    // would inflate to.
    const XlsxReader::Sheet read = XlsxReader::readFirstSheet(path, StudentWorkbook::importLimits());
    QCOMPARE(read.refusal, XlsxReader::Refusal::TooLarge);
    QVERIFY2(read.inflatedBytes <= StudentWorkbook::importLimits().partBytes + 1024 * 1024,
             qPrintable(QString::number(read.inflatedBytes)));

    const bool peakReset = resetPeakMemory();
    const qint64 before = processMemory("VmRSS");
    importFile(prompts, &screen, path);
    if (peakReset && before > 0) {
        const qint64 grown = processMemory("VmHWM") - before;
        QVERIFY2(grown < 32 * 1024 * 1024, qPrintable(QString::number(grown)));
    }

    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Error"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Failed to open Excel file!\n\nThe workbook is too large: its part "
                            "\"xl/worksheets/sheet1.xml\" holds more than 64 MB of data."));
    QCOMPARE(fixture.count(QStringLiteral("student_admissions")), 0);
}

void TestStudentWorkbook::sheetPastTheRowBoundRefusedBeforeStoring()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    StudentAdmission screen;
    screen.show();
    // The header and 50,001 students: one more than an import takes.
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("long.xlsx"));
    QVERIFY(XlsxPackage::writePackageWithRepeatedPart(
        path, XlsxPackage::minimalWorkbook({}), QStringLiteral("xl/worksheets/sheet1.xml"),
        XlsxPackage::repeatedSheet("<row><c t=\"inlineStr\"><is><t>Asha</t></is></c></row>",
                                   StudentWorkbook::kImportRowLimit + 2)));

    importFile(prompts, &screen, path);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Error"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("The sheet \"Data\" holds more than 50000 student rows, more than one import takes.\n"
                            "No student was imported. Split the list into smaller workbooks."));
    QCOMPARE(fixture.count(QStringLiteral("student_admissions")), 0);
    QCOMPARE(studentTable(&screen)->rowCount(), 0);
}

void TestStudentWorkbook::unreadableCellsSkipTheirRowsAndAreCounted()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    StudentAdmission screen;
    screen.show();
    const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    QMap<QString, QByteArray> parts = XlsxPackage::minimalWorkbook({}, "<si><t>Asha Verma</t></si>");
    // Row 3's name points past the shared texts, row 4's is a formula never
    // worked out (as some programs write them); row 5 has a name but its
    // class is such a formula. Row 6 is blank, as the import has always let
    // such rows be.
    parts.insert(QStringLiteral("xl/worksheets/sheet1.xml"),
                 "<?xml version=\"1.0\"?><worksheet xmlns=\"" + main + "\"><sheetData>"
                 "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Name</t></is></c></row>"
                 "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c></row>"
                 "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>7</v></c><c r=\"B3\" t=\"inlineStr\"><is><t>Ravi</t></is></c></row>"
                 "<row r=\"4\"><c r=\"A4\"><f>UPPER(B4)</f><v></v></c><c r=\"B4\" t=\"inlineStr\"><is><t>x</t></is></c></row>"
                 "<row r=\"5\"><c r=\"A5\" t=\"inlineStr\"><is><t>Kabir</t></is></c><c r=\"C5\"><f>B5</f></c></row>"
                 "<row r=\"6\"><c r=\"A6\" t=\"inlineStr\"><is><t> </t></is></c></row>"
                 "<row r=\"7\"><c r=\"A7\" t=\"inlineStr\"><is><t>Meera</t></is></c></row>"
                 "</sheetData></worksheet>");
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("unreadable.xlsx"));
    QVERIFY(XlsxPackage::writePackage(path, parts));

    importFile(prompts, &screen, path);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Import Complete"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("2 students imported successfully!\n\n3 row(s) could not be imported and were skipped:\n"
                            "Row 3: the student name in A3 could not be read: it points to shared text \"7\", which "
                            "the workbook does not hold.\n"
                            "Row 4: the student name in A4 could not be read: it holds a formula.\n"
                            "Row 5 (Kabir): the class in C5 could not be read: it holds a formula.")
                 + kAdmittedInto);
    QCOMPARE(fixture.rows(QStringLiteral("SELECT admission_no, student_name FROM student_admissions ORDER BY id")),
             (QList<QStringList>{{QStringLiteral("ADM-2026-001"), QStringLiteral("Asha Verma")},
                                 {QStringLiteral("ADM-2026-002"), QStringLiteral("Meera")}}));
}

void TestStudentWorkbook::wrongTypedCellsAndNamelessRowsCounted()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    StudentAdmission screen;
    screen.show();
    // A tick box, a broken formula and a date where the name belongs were
    // once imported as students named "FALSE", "#REF!" and "45123"; rows
    // with data but no name vanished without a word. A link's formula,
    // whatever type its worked-out "Click" was written with, was imported as
    // the student "Click": a formula is no value typed. A number elsewhere
    // (a class, a mobile) is still read as text.
    const QByteArray rows =
        "<row r=\"1\">" + text("A1", "Name") + "</row>"
        "<row r=\"2\"><c r=\"A2\" t=\"b\"><v>0</v></c>" + text("B2", "Ravi") + "</row>"
        "<row r=\"3\"><c r=\"A3\" t=\"e\"><f>Sheet2!A1</f><v>#REF!</v></c></row>"
        "<row r=\"4\"><c r=\"A4\"><v>45123</v></c>" + text("C4", "5") + "</row>"
        "<row r=\"5\">" + text("B5", "Sunil Kumar") + text("E5", "9812345678") + "</row>"
        "<row r=\"6\">" + text("A6", "Kabir") + "<c r=\"C6\" t=\"e\"><v>#N/A</v></c></row>"
        "<row r=\"7\">" + text("A7", "Meera") + "<c r=\"C7\"><v>10</v></c><c r=\"E7\"><v>9876543210</v></c></row>"
        "<row r=\"8\"><c r=\"A8\"><f>HYPERLINK(\"http://example.org\",\"Click\")</f><v>Click</v></c></row>"
        "<row r=\"9\"><c r=\"A9\" t=\"str\"><f>HYPERLINK(\"http://x\",\"Click\")</f><v>Click</v></c></row>";
    QVERIFY(importSheetRows(prompts, &screen, fixture.directory(), QStringLiteral("typed.xlsx"), rows));
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Import Complete"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("1 students imported successfully!\n\n7 row(s) could not be imported and were skipped:\n"
                            "Row 2 (FALSE): the student name in A2 is a TRUE / FALSE value (FALSE), not a name.\n"
                            "Row 3: the student name in A3 could not be read: it holds a formula.\n"
                            "Row 4 (45123): the student name in A4 is a number (45123), not a name.\n"
                            "Row 5: it has no student name in A5.\n"
                            "Row 6 (Kabir): the class in C6 could not be read: it holds the error #N/A.\n"
                            "Row 8: the student name in A8 could not be read: it holds a formula.\n"
                            "Row 9: the student name in A9 could not be read: it holds a formula.")
                 + kAdmittedInto);
    QCOMPARE(fixture.rows(QStringLiteral("SELECT student_name, class, mobile FROM student_admissions")),
             (QList<QStringList>{{QStringLiteral("Meera"), QStringLiteral("10"), QStringLiteral("9876543210")}}));
}

// A father's name typed 12/05/2026, which the spreadsheet made a date, was
// stored as 46361, the count of days the sheet keeps. A date in a text
// column is stored as the date the sheet shows, written as the program
// writes dates; a date or a time where the name belongs, a time elsewhere
// and a day count no sheet shows as a date are refused in words.
void TestStudentWorkbook::datesImportAsTheSheetShowsThem()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    StudentAdmission screen;
    screen.show();
    // Style 1: the format LibreOffice gives a date typed 12/05/2026; 2: a
    // time of day; 3: the built-in date and time.
    const QByteArray rows =
        "<row r=\"1\">" + text("A1", "Name") + "</row>"
        "<row r=\"2\">" + text("A2", "Asha") + "<c r=\"B2\" s=\"1\"><v>46361</v></c>" + text("C2", "Class 5")
        + "<c r=\"D2\" s=\"1\"><v>45383</v></c></row>"
        "<row r=\"3\"><c r=\"A3\" s=\"1\"><v>46361</v></c>" + text("B3", "Ravi") + "</row>"
        "<row r=\"4\"><c r=\"A4\" s=\"3\"><v>46361.5</v></c></row>"
        "<row r=\"5\">" + text("A5", "Kabir") + "<c r=\"D5\" s=\"2\"><v>0.4375</v></c></row>"
        "<row r=\"6\">" + text("A6", "Tara") + "<c r=\"B6\" s=\"1\"><v>60</v></c></row>"
        "<row r=\"7\">" + text("A7", "Meera") + "<c r=\"E7\"><v>9876543210</v></c></row>";
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("dates.xlsx"));
    QVERIFY(XlsxPackage::writePackage(
        path, XlsxPackage::styledWorkbook(rows, "<xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"20\"/>"
                                                "<xf numFmtId=\"22\"/>",
                                          "<numFmt numFmtId=\"164\" formatCode=\"MM/DD/YYYY\"/>")));

    importFile(prompts, &screen, path);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Import Complete"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("2 students imported successfully!\n\n4 row(s) could not be imported and were skipped:\n"
                            "Row 3 (2026-12-05): the student name in A3 is a date (2026-12-05), not a name.\n"
                            "Row 4 (2026-12-05 12:00): the student name in A4 is a time (2026-12-05 12:00), not a "
                            "name.\n"
                            "Row 5 (Kabir): the section in D5 is a time (10:30); type it in the sheet as text.\n"
                            "Row 6 (Tara): the father's name in B6 could not be read: it holds 60 in a date format, "
                            "which no sheet shows as a date.")
                 + kAdmittedInto);
    QCOMPARE(fixture.rows(QStringLiteral("SELECT student_name, father_name, class, section, mobile "
                                         "FROM student_admissions ORDER BY id")),
             (QList<QStringList>{{"Asha", "2026-12-05", "Class 5", "2024-04-01", ""},
                                 {"Meera", "", "", "", "9876543210"}}));
}

// Control characters (ESC, BEL, NUL, DEL, a line break inside a name) and
// half a character were stored from the import: "Bad" + U+D800 + "Half"
// came back as "Bad" + U+10048 + "alf", its next letter eaten. Each such
// row is refused in the words the form uses, with nothing of it stored.
void TestStudentWorkbook::controlCharactersAndBrokenCharactersRefused()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    StudentAdmission screen;
    screen.show();
    const QByteArray rows =
        "<row r=\"1\">" + text("A1", "Name") + "</row>"
        "<row r=\"2\">" + text("A2", "Esc_x001B_Name") + "</row>"
        "<row r=\"3\">" + text("A3", "Bell_x0007_") + "</row>"
        "<row r=\"4\">" + text("A4", "Nul_x0000_Name") + "</row>"
        "<row r=\"5\">" + text("A5", "Del_x007F_Name") + "</row>"
        "<row r=\"6\">" + text("A6", "Bad_xD800_Half") + "</row>"
        "<row r=\"7\">" + text("A7", "Ravi") + text("B7", "Sunil&#10;Kumar") + "</row>"
        "<row r=\"8\">" + text("A8", "Mira") + text("E8", "98450_x0009_12345") + "</row>"
        // Blanks and line breaks around a name are trimmed away, as ever;
        // letters of any script, a pair of halves among them, are kept.
        "<row r=\"9\">" + text("A9", "&#10; Zoë \xf0\x9f\x8c\xb8 Dāsgupta&#10;") + "</row>";
    QVERIFY(importSheetRows(prompts, &screen, fixture.directory(), QStringLiteral("control.xlsx"), rows));
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Import Complete"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("1 students imported successfully!\n\n7 row(s) could not be imported and were skipped:\n"
                            "Row 2 (Esc<U+001B>Name): the student name in A2 holds the control character U+001B.\n"
                            "Row 3 (Bell<U+0007>): the student name in A3 holds the control character U+0007.\n"
                            "Row 4 (Nul<U+0000>Name): the student name in A4 holds the control character U+0000.\n"
                            "Row 5 (Del<U+007F>Name): the student name in A5 holds the control character U+007F.\n"
                            "Row 6 (Bad<U+D800>Half): the student name in A6 holds half of a character (U+D800) "
                            "without its other half.\n"
                                  "Row 7 (Ravi): the father's name in B7 holds a line break.\n"
                                  "Row 8 (Mira): the mobile in E8 holds a tab.")
                 + kAdmittedInto);
    QCOMPARE(fixture.rows(QStringLiteral("SELECT student_name, length(student_name) FROM student_admissions")),
             (QList<QStringList>{{QStringLiteral("Zoë \U0001F338 Dāsgupta"), "14"}}));
}

void TestStudentWorkbook::overlongSharedTextRefusedRowByRow()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    StudentAdmission screen;
    screen.show();
    // One shared text of 10 MB, used as the name of 100 rows: a file of a
    // few kilobytes once stored a gigabyte of names. Each row is refused on
    // its own; the one good row after them is imported.
    const qint64 textLength = 10 * 1024 * 1024;
    QByteArray rows = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Name</t></is></c></row>";
    for (int row = 2; row <= 101; ++row)
        rows += "<row r=\"" + QByteArray::number(row) + "\"><c r=\"A" + QByteArray::number(row)
            + "\" t=\"s\"><v>0</v></c></row>";
    rows += "<row r=\"102\"><c r=\"A102\" t=\"s\"><v>1</v></c></row>";
    QMap<QString, QByteArray> parts = XlsxPackage::minimalWorkbook(rows, "<si><t>placeholder</t></si>");
    const XlsxPackage::RepeatedPart strings{
        "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>",
        "A", textLength, "</t></si><si><t>Asha Verma</t></si></sst>"};
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("swelling.xlsx"));
    QVERIFY(XlsxPackage::writePackageWithRepeatedPart(path, parts, QStringLiteral("xl/sharedStrings.xml"), strings));
    QVERIFY(QFileInfo(path).size() < 64 * 1024);

    const qint64 before = storedBytes(fixture.filePath());
    importFile(prompts, &screen, path);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Import Complete"));
    const QString text = prompts.lastMessage().text;
    const QString name = QString(BoundedText::kQuotedCharacters, QLatin1Char('A')) + QChar(0x2026);
    QVERIFY2(text.startsWith(QStringLiteral("1 students imported successfully!\n\n100 row(s) could not be imported and "
                                            "were skipped:\nRow 2 (%1): the student name in A2 is 10,485,760 "
                                            "characters long; it may hold at most 100.\n")
                                 .arg(name)),
             qPrintable(text.left(500)));
    // Twenty rows named, the other eighty counted: the box stays short.
    QVERIFY2(text.endsWith(QStringLiteral("\n… and 80 more") + kAdmittedInto), qPrintable(text.right(200)));
    QVERIFY2(text.size() < 25 * BoundedText::kItemCharacters, qPrintable(QString::number(text.size())));

    QCOMPARE(fixture.rows(QStringLiteral("SELECT student_name FROM student_admissions")),
             (QList<QStringList>{{QStringLiteral("Asha Verma")}}));
    const qint64 grown = storedBytes(fixture.filePath()) - before;
    QVERIFY2(grown < 256 * 1024, qPrintable(QString::number(grown)));
}

void TestStudentWorkbook::deepNestingRefusedInBoundedMemory_data()
{
    QTest::addColumn<QByteArray>("before");
    // Nested inside a cell's text, which the cell reader walks into, or
    // between rows, where the sheet reader meets them first.
    QTest::newRow("inside a cell") << QByteArray("<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is>");
    QTest::newRow("between rows") << QByteArray("<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>Asha</t></is></c></row>");
}

void TestStudentWorkbook::deepNestingRefusedInBoundedMemory()
{
    QFETCH(QByteArray, before);
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    StudentAdmission screen;
    screen.show();
    // Twenty million elements, each inside the one before: 60 MB that pass
    // the part limit and pack into a file of kilobytes, made as the package
    // is written.
    const qint64 elements = 20 * 1000 * 1000;
    const XlsxPackage::RepeatedPart sheet{
        "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<sheetData>" + before,
        "<a>", elements, QByteArray()};
    QVERIFY(sheet.size() < StudentWorkbook::importLimits().partBytes);
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("nested.xlsx"));
    QVERIFY(XlsxPackage::writePackageWithRepeatedPart(path, XlsxPackage::minimalWorkbook({}),
                                                      QStringLiteral("xl/worksheets/sheet1.xml"), sheet));
    QVERIFY(QFileInfo(path).size() < 1024 * 1024);

    // The reading stops at the first element past the bound: a few
    // kilobytes of the sixty megabytes are read.
    const XlsxReader::Sheet read = XlsxReader::readFirstSheet(path, StudentWorkbook::importLimits());
    QVERIFY(!read.ok);
    QVERIFY2(read.inflatedBytes < 1024 * 1024, qPrintable(QString::number(read.inflatedBytes)));

    const bool peakReset = resetPeakMemory();
    const qint64 memoryBefore = processMemory("VmRSS");
    importFile(prompts, &screen, path);
    if (peakReset && memoryBefore > 0) {
        const qint64 grown = processMemory("VmHWM") - memoryBefore;
        QVERIFY2(grown < 32 * 1024 * 1024, qPrintable(QString::number(grown)));
    }
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Error"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Failed to open Excel file!\n\nThe file is not a readable xlsx workbook: the part "
                            "\"xl/worksheets/sheet1.xml\" is not valid XML (line 1: elements are nested more than "
                            "64 deep)."));
    QCOMPARE(fixture.count(QStringLiteral("student_admissions")), 0);
}

void TestStudentWorkbook::exportWritesShownRowsUnderBoldHeaders()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addStudent(fixture, {{QStringLiteral("admission_no"), QStringLiteral("ADM-2026-001")},
                         {QStringLiteral("student_name"), QStringLiteral("Asha Verma")},
                         {QStringLiteral("admission_date"), QStringLiteral("2026-04-02")},
                         {QStringLiteral("mobile"), QStringLiteral("09876543210")},
                         {QStringLiteral("tc_number"), QStringLiteral("TC/2026/001")}});
    addStudent(fixture, QStringLiteral("ADM-2026-002"), QStringLiteral("Kabir"));
    addStudent(fixture, QStringLiteral("ADM-2026-003"), QStringLiteral("Ashok <&> \"Rao\""));
    StudentAdmission screen;
    screen.show();
    edit(&screen, "searchLineEdit")->setText(QStringLiteral("ash"));
    button(&screen, "searchButton")->click();
    QCOMPARE(studentTable(&screen)->rowCount(), 2);

    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("students.xlsx"));
    prompts.answerFile(QDir(fixture.directory()).filePath(QStringLiteral("students"))); // typed without ".xlsx"
    button(&screen, "btnExportExcel")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Export Success"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Data successfully exported to Excel!"));

    const XlsxReader::Sheet sheet = XlsxReader::readFirstSheet(path);
    QVERIFY2(sheet.ok, qPrintable(sheet.error));
    QCOMPARE(sheet.sheetNames.size(), 1);
    QCOMPARE(sheet.lastRow, 3);
    QCOMPARE(sheet.lastColumn, 25);
    const QStringList headers = StudentAdmissionData::tableHeaders().mid(0, 25);
    for (int column = 1; column <= 25; ++column)
        QCOMPARE(sheet.cell(1, column), headers.at(column - 1));
    QCOMPARE(sheet.cell(1, 26), QString()); // no "Action" column
    // The rows shown, in the order shown; a NULL leaves its cell empty.
    QCOMPARE(sheet.cell(2, 1), QStringLiteral("ADM-2026-003"));
    QCOMPARE(sheet.cell(2, 5), QStringLiteral("Ashok <&> \"Rao\""));
    QCOMPARE(sheet.cell(2, 2), QString());
    QCOMPARE(sheet.cell(3, 1), QStringLiteral("ADM-2026-001"));
    QCOMPARE(sheet.cell(3, 2), QStringLiteral("2026-04-02"));
    QCOMPARE(sheet.cell(3, 16), QStringLiteral("09876543210")); // a text cell keeps its leading zero
    QCOMPARE(sheet.cell(3, 25), QStringLiteral("TC/2026/001"));

    // Header cells carry a style of their own: bold on a solid "#E2E8F0";
    // data cells none. Columns A to Y are 15 wide.
    const QByteArray sheetXml = XlsxPackage::readPart(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QRegularExpression headerStyle(QStringLiteral("<c r=\"([A-Z]+)1\" s=\"(\\d+)\""));
    QSet<QString> styles;
    int headerCells = 0;
    for (auto match = headerStyle.globalMatch(QString::fromUtf8(sheetXml)); match.hasNext(); ++headerCells)
        styles << match.next().captured(2);
    QCOMPARE(headerCells, 25);
    QCOMPARE(styles.size(), 1);
    QVERIFY(!sheetXml.contains("r=\"A2\" s="));
    QVERIFY(sheetXml.contains("<col min=\"1\" max=\"25\" width=\"15.7109375\" customWidth=\"1\"/>"));
    const QByteArray stylesXml = XlsxPackage::readPart(path, QStringLiteral("xl/styles.xml"));
    QVERIFY(stylesXml.contains("<b/>"));
    QVERIFY(stylesXml.contains("<patternFill patternType=\"solid\"><fgColor rgb=\"FFE2E8F0\"/>"));
}

// The table reads and makes only the rows in view; the export still writes
// every student of the list, those never scrolled into view included.
void TestStudentWorkbook::exportWritesEveryRowOfALongList()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    for (int serial = 1; serial <= 300; ++serial)
        addStudent(fixture, StudentNumbering::withSerial(QStringLiteral("ADM-2026-"), serial),
                   QStringLiteral("Student %1").arg(serial));
    StudentAdmission screen;
    screen.show();
    QCOMPARE(studentTable(&screen)->rowCount(), 300);
    QVERIFY(!studentTable(&screen)->item(299, 0));

    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("all.xlsx"));
    prompts.answerFile(path);
    button(&screen, "btnExportExcel")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Export Success"));
    const XlsxReader::Sheet sheet = XlsxReader::readFirstSheet(path);
    QVERIFY2(sheet.ok, qPrintable(sheet.error));
    QCOMPARE(sheet.lastRow, 301);
    for (int row = 2; row <= 301; ++row) {
        const int serial = 302 - row;   // newest first
        QCOMPARE(sheet.cell(row, 1), StudentNumbering::withSerial(QStringLiteral("ADM-2026-"), serial));
        QCOMPARE(sheet.cell(row, 5), QStringLiteral("Student %1").arg(serial));
    }
}

// A workbook cell says what it is: a name a spreadsheet would run as a
// formula is a text cell, written as typed (no apostrophe, which a workbook
// would show), and no cell of the sheet is a formula.
void TestStudentWorkbook::exportWritesFormulaLikeNamesAsText()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    const QStringList names = FormulaTexts::all();
    for (int i = 0; i < names.size(); ++i)
        addStudent(fixture, QStringLiteral("ADM-2026-00%1").arg(i + 1), names.at(i));
    StudentAdmission screen;
    screen.show();
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("students.xlsx"));
    prompts.answerFile(path);
    button(&screen, "btnExportExcel")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Export Success"));

    const XlsxReader::Sheet sheet = XlsxReader::readFirstSheet(path);
    QVERIFY2(sheet.ok, qPrintable(sheet.error));
    QStringList written;
    for (int row = 2; row <= sheet.lastRow; ++row) {
        written << sheet.cell(row, 5);
        QCOMPARE(sheet.kind(row, 5), XlsxReader::CellKind::Text);
        QCOMPARE(sheet.problem(row, 5), QString());
    }
    written.sort();
    QStringList expected = names;
    expected.sort();
    QCOMPARE(written, expected);
    const QByteArray sheetXml = XlsxPackage::readPart(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    QVERIFY(!sheetXml.contains("<f>"));
    QVERIFY(!sheetXml.contains("<f "));
    const QRegularExpression nameCell(QStringLiteral("<c r=\"E(\\d+)\"([^>]*)>"));
    int nameCells = 0;
    for (auto match = nameCell.globalMatch(QString::fromUtf8(sheetXml)); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        if (found.captured(1) == QLatin1String("1"))
            continue;
        QVERIFY2(found.captured(2).contains(QStringLiteral("t=\"s\"")), qPrintable(found.captured(0)));
        ++nameCells;
    }
    QCOMPARE(nameCells, names.size());
}

void TestStudentWorkbook::exportRefusedWithoutRows()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addStudent(fixture, QStringLiteral("ADM-2026-001"), QStringLiteral("Asha"));
    StudentAdmission screen;
    screen.show();
    edit(&screen, "searchLineEdit")->setText(QStringLiteral("nobody"));
    button(&screen, "searchButton")->click();
    prompts.clear();

    button(&screen, "btnExportExcel")->click();
    QCOMPARE(prompts.prompts().size(), 1); // no save dialog
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Export Error"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("No data available to export."));
}

void TestStudentWorkbook::exportFailureReported()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addStudent(fixture, QStringLiteral("ADM-2026-001"), QStringLiteral("Asha"));
    StudentAdmission screen;
    screen.show();
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("missing/folder/students.xlsx"));
    prompts.answerFile(path);
    button(&screen, "btnExportExcel")->click();
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Export Error"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Failed to save Excel file. Make sure it is not currently open in another program."));
    QVERIFY(!QFile::exists(path));
}

// The export reads the listed students again by key. That read once failed
// unseen: a workbook of the header alone, and "Data successfully exported
// to Excel!".
void TestStudentWorkbook::exportWhoseReadFailsWritesNothing()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addStudent(fixture, QStringLiteral("ADM-2026-001"), QStringLiteral("Asha"));
    addStudent(fixture, QStringLiteral("ADM-2026-002"), QStringLiteral("Kabir"));
    StudentAdmission screen;
    screen.show();
    QCOMPARE(studentTable(&screen)->rowCount(), 2);

    QVERIFY(fixture.exec(QStringLiteral("ALTER TABLE student_admissions RENAME TO students_elsewhere")));
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("students.xlsx"));
    prompts.answerFile(path);
    button(&screen, "btnExportExcel")->click();

    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Export Error"));
    const QString text = prompts.lastMessage().text;
    QVERIFY2(text.startsWith(QStringLiteral("The students could not be read, so nothing was exported.\n\n")),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("student_admissions")));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(QDir(fixture.directory()).entryList({QStringLiteral("*.xlsx*")}, QDir::Files), QStringList());
}

// A name refused for a direction override or a C1 control is quoted in the
// skipped rows with the character by its code: the raw override turned the
// rest of the report right to left, and U+009B once went into the register.
void TestStudentWorkbook::refusedNamesQuotedWithTheirCodes()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    StudentAdmission screen;
    screen.show();
    const QByteArray rows = "<row r=\"1\">" + text("A1", "Name") + "</row>"
                            "<row r=\"2\">" + text("A2", "Asha \xe2\x80\xaeoaR") + "</row>"
                            "<row r=\"3\">" + text("A3", "Ravi\xc2\x9bKumar") + "</row>"
                            "<row r=\"4\">" + text("A4", "Mira") + text("B4", "Sunil\xc2\x90Kumar") + "</row>"
                            "<row r=\"5\">" + text("A5", "Tarun") + "</row>";
    QVERIFY(importSheetRows(prompts, &screen, fixture.directory(), QStringLiteral("directions.xlsx"), rows));
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Import Complete"));
    const QString said = prompts.lastMessage().text;
    QCOMPARE(said, QStringLiteral("1 students imported successfully!\n\n3 row(s) could not be imported and were skipped:\n"
                                  "Row 2 (Asha <U+202E>oaR): the student name in A2 holds the control character "
                                  "U+202E.\n"
                                  "Row 3 (Ravi<U+009B>Kumar): the student name in A3 holds the control character "
                                  "U+009B.\n"
                                  "Row 4 (Mira): the father's name in B4 holds the control character U+0090.")
                       + kAdmittedInto);
    QVERIFY(!said.contains(QChar(0x202E)) && !said.contains(QChar(0x9B)));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT student_name FROM student_admissions")),
             (QList<QStringList>{{QStringLiteral("Tarun")}}));
}

// Whether the next number is taken could not be read: the row is not given a
// number that may be another child's (it was once taken as free), nothing is
// stored for it and the skipped rows say why.
void TestStudentWorkbook::failedTakenLookUpImportsNothingForTheRow()
{
    StudentDatabase fixture;
    StudentWorkbook::ImportRow asha;
    asha.sheetRow = 2;
    asha.studentName = QStringLiteral("Asha Verma");
    StudentWorkbook::ImportRow kabir;
    kabir.sheetRow = 3;
    kabir.studentName = QStringLiteral("Kabir");
    StudentWorkbook::ImportOutcome outcome;
    {
        // The marks a removed student left are one of the three look-ups.
        SqliteReadRefusal refusal(fixture.db(), QStringLiteral("marks_entry"), QStringLiteral("student_id"));
        outcome = StudentWorkbook::importStudents(fixture.db(), {asha, kabir}, QStringLiteral("2026-2027"),
                                                  QDate(2026, 6, 15));
    }
    QCOMPARE(outcome.imported, 0);
    QCOMPARE(outcome.lastNumber, QString());
    QCOMPARE(outcome.skipped.count(), 2);
    const QStringList said = outcome.skipped.kept();
    QVERIFY2(said.at(0).startsWith(QStringLiteral("Row 2 (Asha Verma): whether admission number ADM-2026-001 is "
                                                  "already taken could not be read (")),
             qPrintable(said.at(0)));
    QVERIFY2(said.at(0).contains(QStringLiteral("marks_entry.student_id")), qPrintable(said.at(0)));
    QVERIFY2(said.at(1).startsWith(QStringLiteral("Row 3 (Kabir): whether admission number ADM-2026-001 is")),
             qPrintable(said.at(1)));
    QVERIFY(StudentWorkbook::importReport(outcome).startsWith(
        QStringLiteral("0 students imported successfully!\n\n2 row(s) could not be imported and were skipped:\nRow 2")));
    QCOMPARE(fixture.count(QStringLiteral("student_admissions")), 0);
}

QTEST_MAIN(TestStudentWorkbook)
#include "tst_studentworkbook.moc"
