// The transfer certificate register driven through its widgets: the picker, the fetch, recording on print and export, clearing.
#include "support/pdfprobe.h"
#include "app/mainwindow.h"
#include "students/transfercertificate.h"
#include "studenttestutil.h"
#include "support/scriptedprompts.h"

#include <QAction>
#include <QCompleter>
#include <QDateEdit>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextEdit>

using namespace StudentTest;

namespace {

// Seeds two admissions. ADM-2026-001 has a padded name and a stored TC number; ADM-2026-002 has no
// mother, birth date or TC number. Because ADM-2026-002 is added second, the picker lists it
// first.
void addRecordedStudents(const TestDatabase &fixture)
{
    // The spaces around the name let the picker and fetch tests show that the screen trims names
    // before displaying them.
    addStudent(fixture, {{QStringLiteral("admission_no"), QStringLiteral("ADM-2026-001")},
                         {QStringLiteral("student_name"), QStringLiteral(" Asha Kumari Rao ")},
                         {QStringLiteral("father_name"), QStringLiteral("Ramesh Rao")},
                         {QStringLiteral("mother_name"), QStringLiteral("Sunita Rao")},
                         {QStringLiteral("dob"), QStringLiteral("2012-04-05")},
                         {QStringLiteral("class"), QStringLiteral("Class 10")},
                         {QStringLiteral("tc_number"), QStringLiteral("TC/2026/014")}});
    addStudent(fixture, {{QStringLiteral("admission_no"), QStringLiteral("ADM-2026-002")},
                         {QStringLiteral("student_name"), QStringLiteral("Bilal Khan")},
                         {QStringLiteral("father_name"), QStringLiteral("Imran Khan")},
                         {QStringLiteral("class"), QStringLiteral("Class 9")}});
}

// The student picker is an editable combo box. Every helper and test reaches it by this object
// name.
QComboBox *picker(QWidget *screen)
{
    return combo(screen, "cmbSearchAdmNo");
}

// Chooses the student's entry in the picker (by its admission number) and fetches.
void fetch(QWidget *screen, const QString &admissionNo)
{
    // Index 0 is the placeholder, whose data is empty, and findData gives -1 when no entry carries
    // the number. Only an index above 0 is a real student. A failed check returns from this helper
    // only, but the running test is still marked failed, with the admission number as the message.
    QComboBox *box = picker(screen);
    const int index = box->findData(admissionNo);
    QVERIFY2(index > 0, qPrintable(admissionNo));
    box->setCurrentIndex(index);
    // The picker only chooses a student. Nothing is loaded into the form until this button is
    // clicked.
    button(screen, "btnFetchDetails")->click();
}

QDateEdit *issueDate(QWidget *screen)
{
    return child<QDateEdit>(screen, "dateIssue");
}

// Returns all seven columns as strings, sorted by tc_no, so a test can compare the whole register
// against a literal list whatever order the rows were inserted in.
QList<QStringList> issuedRows(const TestDatabase &fixture)
{
    return fixture.rows(QStringLiteral("SELECT tc_no, admission_no, student_name, issue_date, reason, conduct, "
                                       "result FROM issued_tcs ORDER BY tc_no"));
}

// Accepts or cancels the "Print Certificate" dialog and records its title.
// An accepted dialog prints into the PDF file, when one is named, as a
// printer would on paper.
void answerPrintDialog(ScriptedPrompts &prompts, bool accept, QString *title, const QString &printedPdf = QString())
{
    // The lambda keeps a pointer to the caller's QString. The caller must keep it alive until the
    // button click that opens the dialog has returned, which every caller does within its own
    // scope. The value returned here becomes the dialog's exec() result.
    prompts.answerDialog([accept, title, printedPdf](QDialog *dialog) -> int {
        auto *printDialog = qobject_cast<QPrintDialog *>(dialog);
        *title = printDialog ? dialog->windowTitle() : QStringLiteral("(not a print dialog)");
        // Without a file name, the printer's output settings are left as they are. Callers that
        // pass none never inspect the printed output.
        if (printDialog && !printedPdf.isEmpty()) {
            printDialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            printDialog->printer()->setOutputFileName(printedPdf);
        }
        // Rejected plays the part of the user cancelling, which the cancelled-print and show-again
        // tests use.
        return accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
}

// Counts only prompts of kind "dialog", which are the print dialogs. Message boxes and save-file
// prompts are kept apart, so a test can prove that no print dialog was opened.
int dialogCount(const ScriptedPrompts &prompts)
{
    int count = 0;
    for (const RecordedPrompt &prompt : prompts.prompts())
        count += prompt.kind == QLatin1String("dialog") ? 1 : 0;
    return count;
}

} // namespace

// Each slot builds its own database fixture, scripted prompts and screen. The slots ending in
// _data supply the rows for the slot of the same name.
class TestTransferCertificate : public QObject
{
    Q_OBJECT

private slots:
    void pickerListsStudentsNewestFirst();
    void fetchOfStudentWithoutCertificate_data();
    void fetchOfStudentWithoutCertificate();
    void fetchRestoresRecordedCertificate();
    void unreadableRecordedDateLeavesDateAlone();
    void fetchRefusesWhatNamesNoStudent_data();
    void fetchRefusesWhatNamesNoStudent();
    void printRecordsThenPrints();
    void cancelledPrintKeepsRecord();
    void exportWritesPdfAndRecords();
    void twoExportsUnderOneNumberLeaveOneRow();
    void changedNumberAddsSecondRow();
    void cancelledSaveRecordsNothing();
    void outputRefusedWithoutStudentOrNumber_data();
    void outputRefusedWithoutStudentOrNumber();
    void numberOfAnotherStudentRefused_data();
    void numberOfAnotherStudentRefused();
    void failedRecordingStopsBeforeOutput_data();
    void failedRecordingStopsBeforeOutput();
    void recordBelongsToFetchedStudent();
    void unwritablePdfReported();
    void clearKeepsThemeAndConduct();
    void showingAgainKeepsChoiceAndAddsNewStudents();
    void previewFollowsEdits();
    void menuRequestShowsOneTitledWindow();
};

// Constructing the screen alone is enough to fill the picker, set the default choices and create
// the issued_tcs register.
void TestTransferCertificate::pickerListsStudentsNewestFirst()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addRecordedStudents(fixture);

    transfercertificate screen;
    QComboBox *box = picker(&screen);
    QVERIFY(box->isEditable());
    // Each entry reads "admission number, two spaces, bar, two spaces, trimmed name". A student
    // added later comes before one added earlier.
    QCOMPARE(comboItems(box), (QStringList{QStringLiteral("--- Search or Select Student ---"),
                                           QStringLiteral("ADM-2026-002  |  Bilal Khan"),
                                           QStringLiteral("ADM-2026-001  |  Asha Kumari Rao")}));
    // The placeholder carries empty data. This is the rule fetch() relies on when it demands an
    // index above 0.
    QCOMPARE(box->itemData(0).toString(), QString());
    QCOMPARE(box->itemData(2).toString(), QStringLiteral("ADM-2026-001"));
    // Contains-matching with a popup lets the user type any part of an entry, such as part of a
    // name, and pick from the suggestions.
    QCOMPARE(box->completer()->filterMode(), Qt::MatchContains);
    QCOMPARE(box->completer()->completionMode(), QCompleter::PopupCompletion);
    QCOMPARE(combo(&screen, "cmbCharacter")->currentText(), QStringLiteral("Good"));
    QCOMPARE(combo(&screen, "cmbTheme")->currentIndex(), 0);
    // This is the issue date the screen starts with. The fetch and clear tests expect the form to
    // return to this same value.
    QCOMPARE(issueDate(&screen)->date(), QDate(2026, 6, 15));
    QVERIFY(child<QTextEdit>(&screen, "txtPreview")->toPlainText().isEmpty());
    // The constructor creates the register table. The tests that insert rows into issued_tcs
    // directly rely on this, which is why they construct the screen first.
    QVERIFY(fixture.db().tables().contains(QStringLiteral("issued_tcs")));
    QVERIFY(prompts.messages().isEmpty());
}

// An ISO year-month-day value is turned round into day-month-year with dashes. Any other form is
// trimmed and shown unchanged, and a null birth date shows as an empty field.
void TestTransferCertificate::fetchOfStudentWithoutCertificate_data()
{
    QTest::addColumn<QVariant>("storedDob");
    QTest::addColumn<QString>("shownDob");
    QTest::newRow("stored date") << QVariant(QStringLiteral("2012-04-05")) << QStringLiteral("05-04-2012");
    QTest::newRow("other form, shown as stored") << QVariant(QStringLiteral(" 05/04/2012 ")) << QStringLiteral("05/04/2012");
    QTest::newRow("none") << QVariant() << QString();
}

// The father's name is stored with a trailing space, so the check on txtFather shows that it is
// trimmed.
void TestTransferCertificate::fetchOfStudentWithoutCertificate()
{
    QFETCH(QVariant, storedDob);
    QFETCH(QString, shownDob);
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addStudent(fixture, {{QStringLiteral("admission_no"), QStringLiteral("ADM-2026-001")},
                         {QStringLiteral("student_name"), QStringLiteral(" Asha Kumari Rao ")},
                         {QStringLiteral("father_name"), QStringLiteral("Ramesh Rao ")},
                         {QStringLiteral("mother_name"), QStringLiteral("Sunita Rao")},
                         {QStringLiteral("dob"), storedDob},
                         {QStringLiteral("class"), QStringLiteral("Class 10")},
                         {QStringLiteral("tc_number"), QStringLiteral("TC/2026/014")}});

    transfercertificate screen;
    // What a previous certificate left in the form goes, except the conduct.
    edit(&screen, "txtReason")->setText(QStringLiteral("Left over"));
    edit(&screen, "txtBoardResult")->setText(QStringLiteral("Left over"));
    issueDate(&screen)->setDate(QDate(2025, 1, 1));
    combo(&screen, "cmbCharacter")->setCurrentText(QStringLiteral("Excellent"));
    fetch(&screen, QStringLiteral("ADM-2026-001"));

    QVERIFY(prompts.messages().isEmpty());
    QCOMPARE(edit(&screen, "txtName")->text(), QStringLiteral("Asha Kumari Rao"));
    QCOMPARE(edit(&screen, "txtFather")->text(), QStringLiteral("Ramesh Rao"));
    QCOMPARE(edit(&screen, "txtMother")->text(), QStringLiteral("Sunita Rao"));
    QCOMPARE(edit(&screen, "txtDob")->text(), shownDob);
    QCOMPARE(edit(&screen, "txtClass")->text(), QStringLiteral("Class 10"));
    // With no row in the register, the TC number comes from the student's admission record.
    QCOMPARE(edit(&screen, "txtTCNo")->text(), QStringLiteral("TC/2026/014"));
    QVERIFY(edit(&screen, "txtReason")->text().isEmpty());
    QVERIFY(edit(&screen, "txtBoardResult")->text().isEmpty());
    QCOMPARE(issueDate(&screen)->date(), QDate(2026, 6, 15));
    QCOMPARE(combo(&screen, "cmbCharacter")->currentText(), QStringLiteral("Excellent"));
    // The preview is redrawn by the fetch itself, with the default style, whose heading is
    // "TRANSFER CERTIFICATE".
    const QString preview = child<QTextEdit>(&screen, "txtPreview")->toPlainText();
    QVERIFY(preview.contains(QStringLiteral("TRANSFER CERTIFICATE")));
    QVERIFY(preview.contains(QStringLiteral("Asha Kumari Rao")));
    QCOMPARE(fixture.count(QStringLiteral("issued_tcs")), 0); // a fetch records nothing
}

// Once a register row exists for the student, a fetch fills the number, date, reason, conduct and
// result from that row instead of from the admission record.
void TestTransferCertificate::fetchRestoresRecordedCertificate()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addRecordedStudents(fixture);
    // The row is inserted only after construction, because the table does not exist until then.
    transfercertificate screen; // creates issued_tcs
    fixture.exec(QStringLiteral("INSERT INTO issued_tcs VALUES ('TC/2025/090', 'ADM-2026-001', 'Asha Kumari Rao', "
                                "'2025-03-31', ' Moved away ', 'Satisfactory', 'Passed Class 9')"));
    fetch(&screen, QStringLiteral("ADM-2026-001"));

    QCOMPARE(edit(&screen, "txtTCNo")->text(), QStringLiteral("TC/2025/090"));
    QCOMPARE(issueDate(&screen)->date(), QDate(2025, 3, 31));
    // Register values come back exactly as stored, spaces included. Only the admission fields are
    // trimmed.
    QCOMPARE(edit(&screen, "txtReason")->text(), QStringLiteral(" Moved away "));
    QCOMPARE(combo(&screen, "cmbCharacter")->currentText(), QStringLiteral("Satisfactory"));
    QCOMPARE(edit(&screen, "txtBoardResult")->text(), QStringLiteral("Passed Class 9"));
}

// The recorded date is stored day-first rather than in ISO form, so it cannot be read. The date
// editor keeps the date set before the fetch. The conduct "Fine" is not among the choices, so the
// earlier choice stays too.
void TestTransferCertificate::unreadableRecordedDateLeavesDateAlone()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addRecordedStudents(fixture);
    transfercertificate screen;
    fixture.exec(QStringLiteral("INSERT INTO issued_tcs VALUES ('TC/2025/090', 'ADM-2026-001', 'Asha Kumari Rao', "
                                "'31/03/2025', 'Moved', 'Fine', 'Passed')"));
    issueDate(&screen)->setDate(QDate(2026, 1, 20));
    combo(&screen, "cmbCharacter")->setCurrentText(QStringLiteral("Excellent"));
    fetch(&screen, QStringLiteral("ADM-2026-001"));

    QCOMPARE(issueDate(&screen)->date(), QDate(2026, 1, 20));
    QCOMPARE(combo(&screen, "cmbCharacter")->currentText(), QStringLiteral("Excellent")); // "Fine" is no choice
    QCOMPARE(edit(&screen, "txtReason")->text(), QStringLiteral("Moved"));
}

// Four ways in which the picker names no student. The first three are refused as "Input Missing".
// The last passes the picker check, and then the database lookup finds nothing.
void TestTransferCertificate::fetchRefusesWhatNamesNoStudent_data()
{
    QTest::addColumn<bool>("chooseAsha"); // her entry made current first
    QTest::addColumn<QString>("typed");   // then this typed over it (null: nothing typed)
    QTest::addColumn<bool>("deleteRow");  // her row removed after the list was filled
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    const QString missing = QStringLiteral("Please select a valid student from the dropdown list.");
    QTest::newRow("placeholder") << false << QString() << false << QStringLiteral("Input Missing") << missing;
    QTest::newRow("text of no entry") << true << QStringLiteral("Zoya") << false << QStringLiteral("Input Missing")
                                      << missing;
    // The admission number alone is refused. It is the entry's data and the start of its text, yet
    // typing it does not select the entry.
    QTest::newRow("part of an entry") << true << QStringLiteral("ADM-2026-001") << false
                                      << QStringLiteral("Input Missing") << missing;
    // Here the entry is still in the list, because the row is deleted after the list was filled,
    // but its admission row is gone.
    QTest::newRow("student since deleted") << true << QString() << true << QStringLiteral("Not Found")
                                           << QStringLiteral("Student registration logs not found.");
}

// Each case ends with exactly one warning and an untouched form: an empty name field and an empty
// preview.
void TestTransferCertificate::fetchRefusesWhatNamesNoStudent()
{
    QFETCH(bool, chooseAsha);
    QFETCH(QString, typed);
    QFETCH(bool, deleteRow);
    QFETCH(QString, title);
    QFETCH(QString, text);
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addRecordedStudents(fixture);

    transfercertificate screen;
    QComboBox *box = picker(&screen);
    // findData is trusted to succeed here, because addRecordedStudents always adds ADM-2026-001.
    if (chooseAsha)
        box->setCurrentIndex(box->findData(QStringLiteral("ADM-2026-001")));
    // A null string means no typing. An empty one would be typed and would clear the text.
    if (!typed.isNull())
        box->setEditText(typed);
    if (deleteRow)
        fixture.exec(QStringLiteral("DELETE FROM student_admissions WHERE admission_no = 'ADM-2026-001'"));
    // Return in the picker's text fetches, as the button does.
    QTest::keyClick(box, Qt::Key_Return); // the box holds the focus and hands keys to its text

    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, title);
    QCOMPARE(prompts.lastMessage().text, text);
    QVERIFY(edit(&screen, "txtName")->text().isEmpty());
    QVERIFY(child<QTextEdit>(&screen, "txtPreview")->toPlainText().isEmpty());
}

// The register row carries the edited values and the date in ISO form. The printed page, by
// contrast, shows the reason trimmed: " Transfer " is stored with its spaces but printed as
// "Transfer".
void TestTransferCertificate::printRecordsThenPrints()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addRecordedStudents(fixture);

    transfercertificate screen;
    fetch(&screen, QStringLiteral("ADM-2026-001"));
    edit(&screen, "txtReason")->setText(QStringLiteral(" Transfer "));
    edit(&screen, "txtBoardResult")->setText(QStringLiteral("Passed AISSCE 2026"));
    combo(&screen, "cmbCharacter")->setCurrentText(QStringLiteral("Excellent"));
    issueDate(&screen)->setDate(QDate(2026, 3, 5));
    QString dialogTitle;
    // The accepted print dialog is pointed at a PDF in the fixture directory, so the printed page
    // can be counted and read back.
    const QString printed = fixture.directory() + QStringLiteral("/printed.pdf");
    answerPrintDialog(prompts, true, &dialogTitle, printed);
    button(&screen, "btnSavePrint")->click();

    QCOMPARE(dialogTitle, QStringLiteral("Print Certificate"));
    QCOMPARE(PdfProbe::pageCount(printed), 1);
    QVERIFY(PdfProbe::text(printed).contains(QStringLiteral("Reason for leaving the School : Transfer")));
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Information);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Document sent to printer successfully."));
    QCOMPARE(issuedRows(fixture),
             (QList<QStringList>{{QStringLiteral("TC/2026/014"), QStringLiteral("ADM-2026-001"),
                                  QStringLiteral("Asha Kumari Rao"), QStringLiteral("2026-03-05"),
                                  QStringLiteral(" Transfer "), QStringLiteral("Excellent"),
                                  QStringLiteral("Passed AISSCE 2026")}}));
}

// Cancelling the print dialog still leaves one register row. For printing, the certificate is
// recorded before the dialog opens, and a cancel does not undo it. No success message is shown.
void TestTransferCertificate::cancelledPrintKeepsRecord()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addRecordedStudents(fixture);

    transfercertificate screen;
    fetch(&screen, QStringLiteral("ADM-2026-001"));
    QString dialogTitle;
    answerPrintDialog(prompts, false, &dialogTitle);
    button(&screen, "btnSavePrint")->click();

    QCOMPARE(dialogTitle, QStringLiteral("Print Certificate"));
    QVERIFY(prompts.messages().isEmpty());
    QCOMPARE(fixture.count(QStringLiteral("issued_tcs")), 1);
}

// Exporting asks for a file, writes a single A4 page and records the certificate, dated with the
// issue date the screen started with.
void TestTransferCertificate::exportWritesPdfAndRecords()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addRecordedStudents(fixture);
    const QString path = fixture.directory() + QStringLiteral("/certificate.pdf");

    transfercertificate screen;
    fetch(&screen, QStringLiteral("ADM-2026-001"));
    prompts.answerFile(path);
    button(&screen, "btnExportPdf")->click();

    // The save prompt is the first prompt of all, so no validation message came before it.
    const RecordedPrompt save = prompts.prompts().first();
    QCOMPARE(save.kind, QStringLiteral("save"));
    QCOMPARE(save.title, QStringLiteral("Export TC as PDF"));
    // The suggested file name is "TC_", the admission number, an underscore, and the trimmed name
    // with its spaces turned into underscores.
    QCOMPARE(save.directory, QStringLiteral("TC_ADM-2026-001_Asha_Kumari_Rao.pdf"));
    QCOMPARE(save.filter, QStringLiteral("PDF Files (*.pdf)"));
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("PDF Generated"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Transfer Certificate exported to PDF successfully!\nPath: ") + path);
    QCOMPARE(PdfProbe::pageCount(path), 1);
    QVERIFY(PdfProbe::pageSize(path).contains(QStringLiteral("A4")));
    QVERIFY(PdfProbe::text(path).contains(QStringLiteral("Admission No. : ADM-2026-001")));
    QCOMPARE(issuedRows(fixture).size(), 1);
    QCOMPARE(issuedRows(fixture).first().mid(0, 4),
             (QStringList{QStringLiteral("TC/2026/014"), QStringLiteral("ADM-2026-001"),
                          QStringLiteral("Asha Kumari Rao"), QStringLiteral("2026-06-15")}));
}

// Two exports and a print under the same TC number leave a single register row, holding the reason
// from the later export. Recording under an existing number replaces that row and does not add
// one.
void TestTransferCertificate::twoExportsUnderOneNumberLeaveOneRow()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addRecordedStudents(fixture);

    transfercertificate screen;
    fetch(&screen, QStringLiteral("ADM-2026-001"));
    prompts.answerFile(fixture.directory() + QStringLiteral("/first.pdf"));
    button(&screen, "btnExportPdf")->click();
    edit(&screen, "txtReason")->setText(QStringLiteral("Course Completed"));
    prompts.answerFile(fixture.directory() + QStringLiteral("/second.pdf"));
    button(&screen, "btnExportPdf")->click();
    QString dialogTitle;
    answerPrintDialog(prompts, true, &dialogTitle, fixture.directory() + QStringLiteral("/printed.pdf"));
    button(&screen, "btnSavePrint")->click();

    const QList<QStringList> rows = issuedRows(fixture);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().at(4), QStringLiteral("Course Completed"));
    // Each export and the print still report success on their own.
    QCOMPARE(prompts.messageTitles(),
             (QStringList{QStringLiteral("PDF Generated"), QStringLiteral("PDF Generated"), QStringLiteral("Success")}));
}

// Changing the TC number between two exports leaves the first row in place and adds a second row
// for the same student.
void TestTransferCertificate::changedNumberAddsSecondRow()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addRecordedStudents(fixture);

    transfercertificate screen;
    fetch(&screen, QStringLiteral("ADM-2026-001"));
    prompts.answerFile(fixture.directory() + QStringLiteral("/first.pdf"));
    button(&screen, "btnExportPdf")->click();
    edit(&screen, "txtTCNo")->setText(QStringLiteral("TC/2026/015"));
    prompts.answerFile(fixture.directory() + QStringLiteral("/second.pdf"));
    button(&screen, "btnExportPdf")->click();

    QCOMPARE(fixture.rows(QStringLiteral("SELECT tc_no, admission_no FROM issued_tcs ORDER BY tc_no")),
             (QList<QStringList>{{QStringLiteral("TC/2026/014"), QStringLiteral("ADM-2026-001")},
                                 {QStringLiteral("TC/2026/015"), QStringLiteral("ADM-2026-001")}}));
}

// Unlike a cancelled print, a cancelled save records nothing. For export, the row is written only
// after a file has been chosen.
void TestTransferCertificate::cancelledSaveRecordsNothing()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addRecordedStudents(fixture);

    transfercertificate screen;
    fetch(&screen, QStringLiteral("ADM-2026-001"));
    button(&screen, "btnExportPdf")->click(); // the save dialog answers with no file

    // The save prompt is the only prompt: nothing follows it, neither an error nor a success
    // message.
    QCOMPARE(prompts.prompts().size(), 1);
    QVERIFY(prompts.messages().isEmpty());
    QCOMPARE(fixture.count(QStringLiteral("issued_tcs")), 0);
}

// Either missing precondition, no fetched student or a blank TC number, is refused for both
// commands. A number typed in before any fetch does not count as a fetch.
void TestTransferCertificate::outputRefusedWithoutStudentOrNumber_data()
{
    QTest::addColumn<bool>("fetchFirst");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("command");
    QTest::newRow("print before any fetch") << false << QStringLiteral("TC/2026/001") << QStringLiteral("btnSavePrint");
    QTest::newRow("export before any fetch") << false << QStringLiteral("TC/2026/001") << QStringLiteral("btnExportPdf");
    QTest::newRow("print without number") << true << QString() << QStringLiteral("btnSavePrint");
    QTest::newRow("export without number") << true << QString() << QStringLiteral("btnExportPdf");
}

// The single prompt is the warning itself, so neither the save prompt nor the print dialog opened,
// and nothing was recorded.
void TestTransferCertificate::outputRefusedWithoutStudentOrNumber()
{
    QFETCH(bool, fetchFirst);
    QFETCH(QString, number);
    QFETCH(QString, command);
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addRecordedStudents(fixture);

    transfercertificate screen;
    if (fetchFirst)
        fetch(&screen, QStringLiteral("ADM-2026-001"));
    edit(&screen, "txtTCNo")->setText(number);
    // Buttons are looked up by object name, which findChild takes as a char string, hence the
    // conversion to Latin-1.
    button(&screen, command.toLatin1().constData())->click();

    QCOMPARE(prompts.prompts().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Error"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Fetch details and enter TC No."));
    QCOMPARE(fixture.count(QStringLiteral("issued_tcs")), 0);
}

void TestTransferCertificate::numberOfAnotherStudentRefused_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("print") << QStringLiteral("btnSavePrint");
    QTest::newRow("export") << QStringLiteral("btnExportPdf");
}

// An issued certificate is never taken over by another student's.
void TestTransferCertificate::numberOfAnotherStudentRefused()
{
    // Both a save-file answer and a print-dialog answer are queued, so whichever command is run
    // would be answered if the duplicate check let it through.
    QFETCH(QString, command);
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addRecordedStudents(fixture);
    const QString path = fixture.directory() + QStringLiteral("/asha.pdf");

    transfercertificate screen;
    // The number is already held by ADM-2026-002, while ADM-2026-001's admission record proposes
    // the very same number when fetched.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO issued_tcs VALUES ('TC/2026/014', 'ADM-2026-002', 'Bilal Khan', "
                                        "'2026-05-02', 'Transfer', 'Good', 'Passed')")));
    fetch(&screen, QStringLiteral("ADM-2026-001")); // her admission record proposes TC/2026/014 too
    QCOMPARE(edit(&screen, "txtTCNo")->text(), QStringLiteral("TC/2026/014"));
    prompts.answerFile(path);
    QString dialogTitle;
    answerPrintDialog(prompts, true, &dialogTitle);
    button(&screen, command.toLatin1().constData())->click();

    // The warning names the holder's name and admission number. No print dialog opens, no file is
    // written, and the other student's row is left exactly as it was.
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Duplicate TC No."));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("TC No. TC/2026/014 has already been issued to Bilal Khan (Admission No. ADM-2026-002).\n\n"
                            "Enter another TC No. for this certificate."));
    QCOMPARE(dialogCount(prompts), 0);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(issuedRows(fixture),
             (QList<QStringList>{{QStringLiteral("TC/2026/014"), QStringLiteral("ADM-2026-002"),
                                  QStringLiteral("Bilal Khan"), QStringLiteral("2026-05-02"),
                                  QStringLiteral("Transfer"), QStringLiteral("Good"), QStringLiteral("Passed")}}));
}

void TestTransferCertificate::failedRecordingStopsBeforeOutput_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("print") << QStringLiteral("btnSavePrint");
    QTest::newRow("export") << QStringLiteral("btnExportPdf");
}

// A trigger that aborts every insert makes recording fail. Both commands must stop before any
// print dialog or file, and report the database's own error text after a fixed first line.
void TestTransferCertificate::failedRecordingStopsBeforeOutput()
{
    QFETCH(QString, command);
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addRecordedStudents(fixture);
    const QString path = fixture.directory() + QStringLiteral("/asha.pdf");

    transfercertificate screen;
    fetch(&screen, QStringLiteral("ADM-2026-001"));
    // The trigger is created after the screen exists, because the table it is attached to is only
    // created by the screen's constructor.
    QVERIFY(fixture.exec(QStringLiteral("CREATE TRIGGER refuse_tc BEFORE INSERT ON issued_tcs "
                                        "BEGIN SELECT RAISE(ABORT, 'register locked'); END")));
    prompts.answerFile(path);
    QString dialogTitle;
    answerPrintDialog(prompts, true, &dialogTitle);
    button(&screen, command.toLatin1().constData())->click();

    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Database Error"));
    QVERIFY(prompts.lastMessage().text.startsWith(
        QStringLiteral("The certificate could not be recorded, so it was not issued.\n\n")));
    QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("register locked")));
    QCOMPARE(dialogCount(prompts), 0);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(fixture.count(QStringLiteral("issued_tcs")), 0);
}

// Choosing another student without fetching changes nothing of the certificate.
void TestTransferCertificate::recordBelongsToFetchedStudent()
{
    // The record is made from the state of the last fetch, not from the picker's current choice.
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addRecordedStudents(fixture);

    transfercertificate screen;
    fetch(&screen, QStringLiteral("ADM-2026-001"));
    QComboBox *box = picker(&screen);
    box->setCurrentIndex(box->findData(QStringLiteral("ADM-2026-002")));
    // Editing the reason redraws the preview, which is still built from ADM-2026-001, so nothing
    // of ADM-2026-002 appears in it.
    edit(&screen, "txtReason")->setText(QStringLiteral("Transfer"));
    QVERIFY(!child<QTextEdit>(&screen, "txtPreview")->toPlainText().contains(QStringLiteral("ADM-2026-002")));
    prompts.answerFile(fixture.directory() + QStringLiteral("/out.pdf"));
    button(&screen, "btnExportPdf")->click();

    // Both the suggested file name and the register row belong to the student who was fetched.
    QCOMPARE(prompts.prompts().first().directory, QStringLiteral("TC_ADM-2026-001_Asha_Kumari_Rao.pdf"));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT admission_no, student_name FROM issued_tcs")),
             (QList<QStringList>{{QStringLiteral("ADM-2026-001"), QStringLiteral("Asha Kumari Rao")}}));
}

// The path lies under folders that do not exist, so writing fails. The only message is a critical
// "Export Error" that includes the path, and no success message follows.
void TestTransferCertificate::unwritablePdfReported()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addRecordedStudents(fixture);
    const QString path = fixture.directory() + QStringLiteral("/no/such/folder/tc.pdf");

    transfercertificate screen;
    fetch(&screen, QStringLiteral("ADM-2026-001"));
    prompts.answerFile(path);
    button(&screen, "btnExportPdf")->click();

    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Export Error")});
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QVERIFY(prompts.lastMessage().text.contains(path));
}

// Clear resets the picker to its empty placeholder, empties all eight text fields and the preview,
// and puts the issue date back to its starting value. The style and the conduct choice keep their
// settings.
void TestTransferCertificate::clearKeepsThemeAndConduct()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addRecordedStudents(fixture);

    transfercertificate screen;
    combo(&screen, "cmbTheme")->setCurrentIndex(1);
    fetch(&screen, QStringLiteral("ADM-2026-001"));
    combo(&screen, "cmbCharacter")->setCurrentText(QStringLiteral("Satisfactory"));
    edit(&screen, "txtReason")->setText(QStringLiteral("Transfer"));
    edit(&screen, "txtBoardResult")->setText(QStringLiteral("Passed"));
    issueDate(&screen)->setDate(QDate(2026, 3, 5));
    button(&screen, "btnClear")->click();

    QCOMPARE(picker(&screen)->currentIndex(), 0);
    QVERIFY(picker(&screen)->currentText().isEmpty());
    for (const char *name : {"txtName", "txtFather", "txtMother", "txtDob", "txtClass", "txtTCNo", "txtReason",
                             "txtBoardResult"})
        QVERIFY2(edit(&screen, name)->text().isEmpty(), name);
    QVERIFY(child<QTextEdit>(&screen, "txtPreview")->toPlainText().isEmpty());
    QCOMPARE(issueDate(&screen)->date(), QDate(2026, 6, 15));
    QCOMPARE(combo(&screen, "cmbTheme")->currentIndex(), 1);
    QCOMPARE(combo(&screen, "cmbCharacter")->currentText(), QStringLiteral("Satisfactory"));

    // Nothing fetched any more: both outputs refuse.
    button(&screen, "btnExportPdf")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Error"));
}

// Hiding and showing the screen refills the picker. The new student comes first, at index 1 after
// the placeholder, and the choice made earlier is kept by its admission number.
void TestTransferCertificate::showingAgainKeepsChoiceAndAddsNewStudents()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addRecordedStudents(fixture);

    transfercertificate screen;
    screen.show();
    fetch(&screen, QStringLiteral("ADM-2026-001"));
    screen.hide();
    addStudent(fixture, QStringLiteral("ADM-2026-003"), QStringLiteral("Chitra Iyer"));
    screen.show();

    QComboBox *box = picker(&screen);
    QCOMPARE(box->itemText(1), QStringLiteral("ADM-2026-003  |  Chitra Iyer"));
    QCOMPARE(box->currentData().toString(), QStringLiteral("ADM-2026-001"));
    // A cancelled print still records the certificate under ADM-2026-001, which proves the fetched
    // student survived the refill.
    QString dialogTitle;
    answerPrintDialog(prompts, false, &dialogTitle);
    button(&screen, "btnSavePrint")->click();
    QCOMPARE(fixture.rows(QStringLiteral("SELECT admission_no FROM issued_tcs")),
             QList<QStringList>{{QStringLiteral("ADM-2026-001")}});

    // Typed text that names no entry stays in the box.
    box->setEditText(QStringLiteral("Chit"));
    screen.hide();
    screen.show();
    QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(box->currentText(), QStringLiteral("Chit"));
}

// Once something has been fetched, every edit redraws the preview. Style 1 has the heading
// "College Leaving Certificate" and writes the issue date with the month's name. Style 0 has
// "TRANSFER CERTIFICATE" and writes the date as day, month and year separated by dots.
void TestTransferCertificate::previewFollowsEdits()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addRecordedStudents(fixture);

    transfercertificate screen;
    auto *preview = child<QTextEdit>(&screen, "txtPreview");
    combo(&screen, "cmbTheme")->setCurrentIndex(1);
    // Before any fetch, the preview stays empty whatever style is chosen.
    QVERIFY(preview->toPlainText().isEmpty()); // nothing fetched, whatever the style
    fetch(&screen, QStringLiteral("ADM-2026-001"));
    QVERIFY(preview->toPlainText().contains(QStringLiteral("College Leaving Certificate")));

    edit(&screen, "txtReason")->setText(QStringLiteral("Family moved"));
    QVERIFY(preview->toPlainText().contains(QStringLiteral("Family moved")));
    edit(&screen, "txtBoardResult")->setText(QStringLiteral("Second Division"));
    QVERIFY(preview->toPlainText().contains(QStringLiteral("Second Division")));
    edit(&screen, "txtTCNo")->setText(QStringLiteral("TC/2026/777"));
    QVERIFY(preview->toPlainText().contains(QStringLiteral("TC/2026/777")));
    combo(&screen, "cmbCharacter")->setCurrentText(QStringLiteral("Satisfactory"));
    QVERIFY(preview->toPlainText().contains(QStringLiteral("Satisfactory")));
    issueDate(&screen)->setDate(QDate(2026, 11, 2));
    QVERIFY(preview->toPlainText().contains(QStringLiteral("November 2026")));

    // Switching the style rebuilds the preview from the current fields, so the reason edited
    // earlier carries over.
    combo(&screen, "cmbTheme")->setCurrentIndex(0);
    QVERIFY(preview->toPlainText().contains(QStringLiteral("TRANSFER CERTIFICATE")));
    QVERIFY(preview->toPlainText().contains(QStringLiteral("02.11.2026")));
    QVERIFY(preview->toPlainText().contains(QStringLiteral("Family moved")));
}

// The menu action opens the screen as a top-level window. Triggering it again reuses that same
// window and does not create a second one.
void TestTransferCertificate::menuRequestShowsOneTitledWindow()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addRecordedStudents(fixture);
    MainWindow window;
    // No screen exists before the action fires, so the screen is created on demand.
    QVERIFY(windowsNamed(QStringLiteral("transfercertificate")).isEmpty());

    QAction *action = window.findChild<QAction *>(QStringLiteral("actionIssue_Transfer_Certificate"));
    QVERIFY(action);
    action->trigger();
    QWidget *screen = onlyWindow(QStringLiteral("transfercertificate"));
    QVERIFY(screen);
    QVERIFY(screen->isVisible());
    QVERIFY(!screen->parentWidget());
    QCOMPARE(screen->windowTitle(), QStringLiteral("Generate Student Leaving Transfer Certificate"));
    // Three entries: the placeholder and the two seeded students.
    QCOMPARE(picker(screen)->count(), 3);

    screen->close();
    addStudent(fixture, QStringLiteral("ADM-2026-003"), QStringLiteral("Chitra Iyer"));
    action->trigger();
    // The same widget is shown again. The fourth entry, for the student added while it was closed,
    // comes from its refill on showing.
    QCOMPARE(onlyWindow(QStringLiteral("transfercertificate")), screen);
    QVERIFY(screen->isVisible());
    QCOMPARE(picker(screen)->count(), 4); // its own show event refilled the list
}

// QTEST_MAIN creates the application object that widgets need. The moc include is needed because
// the Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(TestTransferCertificate)
#include "tst_transfercertificate.moc"
