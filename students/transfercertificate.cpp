// The transfer certificate screen: a student's leaving certificate fetched, previewed, printed or saved as PDF, and recorded.
#include "students/transfercertificate.h"
#include "ui_transfercertificate.h"

#include "core/database.h"
#include "core/documents.h"
#include "core/fieldtext.h"
#include "core/masterwidgets.h"
#include "core/prompts.h"
#include "core/proposeddate.h"
#include "core/screenwindow.h"
#include "students/transfercertificatedata.h"
#include "students/transfercertificatedocument.h"

#include <QCompleter>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QSignalBlocker>

using namespace TransferCertificateData;
using namespace TransferCertificateDocument;

namespace {

// The placeholder carries empty item data, so fetching while it is shown finds no admission number
// and warns.
const QString kPlaceholder = QStringLiteral("--- Search or Select Student ---");

} // namespace

transfercertificate::transfercertificate(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::transfercertificate)
{
    ui->setupUi(this);

    setWindowFlags(kScreenWindowFlags);
    // The issue date is proposed before any certificate is fetched; a fetch replaces it with a
    // stored certificate's date.
    proposeFromToday(ui->dateIssue);
    initDatabase();
    loadStudentCombo();
    // lineEdit() exists only on an editable box. loadStudentCombo returns early without an open
    // connection, so this line makes sure the line edit exists before the connect below uses it.
    ui->cmbSearchAdmNo->setEditable(true);

    connect(ui->cmbSearchAdmNo->lineEdit(), &QLineEdit::returnPressed, this,
            &transfercertificate::on_btnFetchDetails_clicked);
    // Each edit of the TC number, reason, result, conduct or issue date rebuilds the preview. The
    // name and the other fetched fields have no such link, so a fetch rebuilds the preview itself.
    connect(ui->txtTCNo, &QLineEdit::textChanged, this, &transfercertificate::generatePreviewHTML);
    connect(ui->txtReason, &QLineEdit::textChanged, this, &transfercertificate::generatePreviewHTML);
    connect(ui->txtBoardResult, &QLineEdit::textChanged, this, &transfercertificate::generatePreviewHTML);
    connect(ui->cmbCharacter, &QComboBox::currentTextChanged, this, &transfercertificate::generatePreviewHTML);
    connect(ui->dateIssue, &QDateEdit::dateChanged, this, &transfercertificate::generatePreviewHTML);
}

transfercertificate::~transfercertificate()
{
    delete ui;
}

void transfercertificate::initDatabase()
{
    // The issued-certificate table is passed along with the connection, so it is made if the file
    // lacks it.
    m_db = ::initDatabase(DbForm::Plain, this, {createTableStatement()});
}

void transfercertificate::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The list is reloaded on every show, so students added while the screen was hidden can be
    // chosen. The text shown in the box is kept.
    loadStudentCombo();
}

void transfercertificate::loadStudentCombo()
{
    if (!m_db.isOpen())
        return;

    QComboBox *combo = ui->cmbSearchAdmNo;
    // The shown text is read before clear() wipes it; the blocker keeps the clearing and refilling
    // from signalling.
    const QString shown = combo->currentText();
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItem(kPlaceholder, QString());
    for (const StudentChoice &choice : loadStudentChoices(m_db))
        combo->addItem(choiceText(choice), choice.admissionNo);

    // Typing part of a name or number pops up every entry holding it.
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    if (QCompleter *completer = combo->completer()) {
        completer->setCompletionMode(QCompleter::PopupCompletion);
        completer->setFilterMode(Qt::MatchContains);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
    }

    // An entry whose text matches exactly is selected again. Otherwise the placeholder becomes
    // current with the old text typed over it, so a half-typed search stays on screen but names no
    // student until an entry is chosen.
    const int again = combo->findText(shown, Qt::MatchExactly);
    if (again >= 0) {
        combo->setCurrentIndex(again);
    } else {
        combo->setCurrentIndex(0);
        combo->setEditText(shown);
    }
}

void transfercertificate::on_cmbTheme_currentIndexChanged(int)
{
    // A change of theme rebuilds the preview in the other style.
    generatePreviewHTML();
}

void transfercertificate::on_btnFetchDetails_clicked()
{
    // The student is the entry whose text the box shows: text typed without
    // choosing an entry names nobody, whatever entry was current before.
    QComboBox *combo = ui->cmbSearchAdmNo;
    // The lookup needs an exact match. For example, typing "Asha" without picking an entry gives
    // index -1, and the placeholder's text finds empty data; both warn.
    const int index = combo->findText(combo->currentText(), Qt::MatchExactly);
    const QString admissionNo = index >= 0 ? combo->itemData(index).toString() : QString();
    if (admissionNo.isEmpty()) {
        Prompts::warning(this, QStringLiteral("Input Missing"),
                         QStringLiteral("Please select a valid student from the dropdown list."));
        return;
    }
    // Makes the current item agree with the text, so later reads of the box name the same student.
    if (index != combo->currentIndex())
        combo->setCurrentIndex(index);

    StudentParticulars student;
    if (!fetchStudent(m_db, admissionNo, &student)) {
        Prompts::warning(this, QStringLiteral("Not Found"), QStringLiteral("Student registration logs not found."));
        return;
    }

    // Set only after a successful fetch. This number, not whatever the box shows later, goes into
    // the preview, the record and the PDF name.
    m_fetchedAdmissionNo = admissionNo;
    ui->txtName->setText(student.name);
    ui->txtFather->setText(student.father);
    ui->txtMother->setText(student.mother);
    ui->txtDob->setText(student.dob);
    ui->txtClass->setText(student.className);
    // The student's own TC number comes first; a certificate already issued overrides it below.
    ui->txtTCNo->setText(student.tcNumber);

    IssuedCertificate issued;
    // With a certificate already on record, the form reloads its values. A date not in yyyy-MM-dd
    // form leaves the picker as it was. The conduct is chosen only when its exact text, case
    // included, is an item. Without a record, the reason and result are cleared and the date is
    // proposed again; the conduct box keeps its choice.
    if (findIssuedCertificate(m_db, admissionNo, &issued)) {
        ui->txtTCNo->setText(issued.tcNo);
        const QDate issueDate = QDate::fromString(issued.issueDate, QStringLiteral("yyyy-MM-dd"));
        if (issueDate.isValid())
            ui->dateIssue->setDate(issueDate);
        ui->txtReason->setText(issued.reason);
        const int conduct = ui->cmbCharacter->findText(issued.conduct, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (conduct >= 0)
            ui->cmbCharacter->setCurrentIndex(conduct);
        ui->txtBoardResult->setText(issued.result);
    } else {
        ui->txtReason->clear();
        ui->txtBoardResult->clear();
        proposeFromToday(ui->dateIssue);
    }

    // The explicit rebuild is needed because filling the name, father, mother, birth date or class
    // sends no signal to the preview.
    generatePreviewHTML();
}

void transfercertificate::generatePreviewHTML()
{
    // An empty name means nothing is fetched: both the shown preview and the kept HTML are
    // emptied.
    if (ui->txtName->text().isEmpty()) {
        ui->txtPreview->clear();
        m_previewHtml.clear();
        return;
    }

    // The heading is read from the database on every rebuild. Theme index 0 gives the school
    // style; any other index gives the college style.
    const InstitutionHeading heading = loadHeading(m_db);
    if (ui->cmbTheme->currentIndex() == 0) {
        m_previewHtml = generateSchoolStyleHTML(heading.name, heading.tagline, heading.affiliation, heading.address,
                                                heading.logoUrl, m_fetchedAdmissionNo);
    } else {
        m_previewHtml = generateCollegeStyleHTML(heading.name, heading.tagline, heading.affiliation,
                                                 heading.address, heading.logoUrl, m_fetchedAdmissionNo);
    }
    // m_previewHtml holds the exact HTML that printing and PDF export use, so the output matches
    // what is on screen.
    ui->txtPreview->setHtml(m_previewHtml);
}

namespace {

InstitutionHeading headingOf(const QString &instName, const QString &tagline, const QString &affiliation,
                             const QString &address, const QString &logoUrl)
{
    // The five separate heading strings are packed back into one heading for the document
    // builders.
    InstitutionHeading heading;
    heading.name = instName;
    heading.tagline = tagline;
    heading.affiliation = affiliation;
    heading.address = address;
    heading.logoUrl = logoUrl;
    return heading;
}

} // namespace

// The certificate's values as the form holds them.
CertificateValues transfercertificate::formValues(const QString &admissionNo) const
{
    // The form is read at call time; the admission number comes from the caller instead of the
    // box.
    CertificateValues values;
    values.pupilName = ui->txtName->text();
    values.fatherName = ui->txtFather->text();
    values.motherName = ui->txtMother->text();
    values.birthDate = ui->txtDob->text();
    values.className = ui->txtClass->text();
    values.tcNo = ui->txtTCNo->text();
    values.issueDate = ui->dateIssue->date();
    values.reason = ui->txtReason->text();
    values.conduct = ui->cmbCharacter->currentText();
    values.result = ui->txtBoardResult->text();
    values.admissionNo = admissionNo;
    return values;
}

QString transfercertificate::generateSchoolStyleHTML(const QString &instName, const QString &tagline,
                                                     const QString &affiliation, const QString &address,
                                                     const QString &logoUrl, const QString &admissionNo)
{
    return schoolStyleHtml(headingOf(instName, tagline, affiliation, address, logoUrl), formValues(admissionNo));
}

QString transfercertificate::generateCollegeStyleHTML(const QString &instName, const QString &tagline,
                                                      const QString &affiliation, const QString &address,
                                                      const QString &logoUrl, const QString &admissionNo)
{
    return collegeStyleHtml(headingOf(instName, tagline, affiliation, address, logoUrl), formValues(admissionNo));
}

bool transfercertificate::readyForOutput()
{
    // A missing name or TC number stops output first. After that, output is ready only when
    // showTextRefusal returns false for the record's refusal text.
    if (ui->txtName->text().isEmpty() || ui->txtTCNo->text().isEmpty()) {
        Prompts::warning(this, QStringLiteral("Validation Error"), QStringLiteral("Fetch details and enter TC No."));
        return false;
    }
    // What the certificate prints is held to the rule of every stored text
    // before a printer or a file is asked for.
    return !showTextRefusal(this, TransferCertificateData::textRefusal(certificateRecord()));
}

CertificateRecord transfercertificate::certificateRecord() const
{
    CertificateRecord record;
    record.tcNo = ui->txtTCNo->text();
    // The record carries the fetched admission number, not the one the box currently shows.
    record.admissionNo = m_fetchedAdmissionNo;
    record.studentName = ui->txtName->text();
    record.issueDate = dateToSave(ui->dateIssue);
    record.reason = ui->txtReason->text();
    record.conduct = ui->cmbCharacter->currentText();
    record.result = ui->txtBoardResult->text();
    return record;
}

bool transfercertificate::recordCertificate()
{
    const CertificateRecord record = certificateRecord();
    const RecordResult recorded = TransferCertificateData::recordCertificate(m_db, record);
    // Recorded gives true. Refused and NumberTaken warn and give false; NumberTaken names the
    // student already holding that TC number. Failed leaves the switch and reaches the database
    // error below.
    switch (recorded.outcome) {
    case RecordOutcome::Recorded:
        return true;
    case RecordOutcome::Refused:
        Prompts::warning(this, FieldText::refusalTitle(), recorded.error);
        return false;
    case RecordOutcome::NumberTaken:
        Prompts::warning(this, QStringLiteral("Duplicate TC No."),
                         QStringLiteral("TC No. %1 has already been issued to %2 (Admission No. %3).\n\n"
                                        "Enter another TC No. for this certificate.")
                             .arg(record.tcNo, recorded.holderName, recorded.holderAdmissionNo));
        return false;
    case RecordOutcome::Failed:
        break;
    }
    Prompts::critical(this, QStringLiteral("Database Error"),
                      QStringLiteral("The certificate could not be recorded, so it was not issued.\n\n")
                          + recorded.error);
    return false;
}

void transfercertificate::on_btnSavePrint_clicked()
{
    // The certificate is recorded before the print dialog opens, so it stays recorded even when
    // the dialog is cancelled.
    if (!readyForOutput() || !recordCertificate())
        return;

    QPrinter printer(QPrinter::HighResolution);
    // The certificate's page setup is applied before the dialog, so the dialog opens with it.
    applyPageSetup(&printer, certificatePage());
    QPrintDialog dialog(&printer);
    dialog.setWindowTitle(QStringLiteral("Print Certificate"));
    Prompts::attachToScreen(&dialog, this);
    if (Prompts::execDialog(&dialog) != QDialog::Accepted)
        return;
    // Prints the kept preview HTML, not a fresh build.
    printCertificate(m_previewHtml, &printer);
    Prompts::information(this, QStringLiteral("Success"), QStringLiteral("Document sent to printer successfully."));
}

void transfercertificate::on_btnExportPdf_clicked()
{
    if (!readyForOutput())
        return;

    // The file is chosen before recording, so cancelling the save dialog records nothing.
    const QString fileName = Prompts::getSaveFileName(this, QStringLiteral("Export TC as PDF"),
                                                      suggestedPdfName(m_fetchedAdmissionNo, ui->txtName->text()),
                                                      QStringLiteral("PDF Files (*.pdf)"));
    if (fileName.isEmpty())
        return;
    if (!recordCertificate())
        return;

    // A write failure here comes after the certificate was recorded; the record stays.
    if (!writeCertificatePdf(m_previewHtml, fileName)) {
        Prompts::critical(this, QStringLiteral("Export Error"),
                          QStringLiteral("Could not write the PDF file:\n") + fileName);
        return;
    }
    Prompts::information(this, QStringLiteral("PDF Generated"),
                         QStringLiteral("Transfer Certificate exported to PDF successfully!\nPath: ") + fileName);
}

void transfercertificate::on_btnClear_clicked()
{
    // The placeholder is made current first; clearEditText below then empties the search text the
    // placeholder put in the edit.
    ui->cmbSearchAdmNo->setCurrentIndex(0);
    m_fetchedAdmissionNo.clear();
    // Clearing the name before the TC number means the TC number's textChanged rebuild finds an
    // empty name and clears the preview.
    ui->txtName->clear();
    ui->txtFather->clear();
    ui->txtMother->clear();
    ui->txtDob->clear();
    ui->txtClass->clear();
    ui->txtTCNo->clear();
    ui->txtReason->clear();
    ui->txtBoardResult->clear();
    ui->cmbSearchAdmNo->clearEditText();
    ui->txtPreview->clear();
    m_previewHtml.clear();
    // The date change rebuilds the preview again, which with the name empty stays cleared. The
    // character and theme boxes keep their choices.
    proposeFromToday(ui->dateIssue);
}
