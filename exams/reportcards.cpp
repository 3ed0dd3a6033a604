// The report card console: one student's transcript of an exam compiled with grades, detained subjects, totals and result, and its two documents.
#include "exams/reportcards.h"
#include "ui_reportcards.h"

#include "core/masterwidgets.h"
#include "core/clock.h"
#include "core/csv.h"
#include "core/database.h"
#include "core/documents.h"
#include "core/prompts.h"
#include "core/screenwindow.h"
#include "core/textformat.h"
#include "exams/examselection.h"
#include "exams/exammarks.h"
#include "exams/reportcarddata.h"
#include "exams/reportcarddocuments.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

const char kGridStyle[] =
    // The text colour is set on the grid, not on its items: an item colour
    // in the style sheet would hide the grade cells' green and red.
    "QTableWidget { background-color: white; border: 1px solid #e5e7eb; border-radius: 8px; font-size: 13px; "
    "outline: none; color: #1e293b; }"
    "QTableWidget::item { padding: 10px 8px; border-bottom: 1px solid #f3f4f6; }"
    "QTableWidget::item:selected { background-color: #c6efce; color: #006100; border-top: 1px solid #107c41; "
    "border-bottom: 1px solid #107c41; }"
    "QHeaderView::section { background-color: #f8fafc; color: #334155; font-weight: 700; padding: 12px; "
    "border: none; border-bottom: 2px solid #107c41; }";

} // namespace

reportcards::reportcards(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::reportcards)
{
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);
    initDatabase();

    QTableWidget *table = ui->tableMarks;
    table->setColumnCount(kColumns);
    table->setHorizontalHeaderLabels({QStringLiteral("Subject Code"), QStringLiteral("Subject Name"),
                                      QStringLiteral("Max Marks"), QStringLiteral("Pass Marks"),
                                      QStringLiteral("Obtained Marks"), QStringLiteral("Grade")});
    QHeaderView *header = table->horizontalHeader();
    for (int column : {0, 2, 3, 4})
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(5, QHeaderView::Stretch);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setShowGrid(false);
    table->verticalHeader()->setVisible(false);
    table->setStyleSheet(QString::fromLatin1(kGridStyle));

    connect(ui->btnPrintReport, &QPushButton::clicked, this, &reportcards::onExportReportClicked);
    ui->btnPrintReport->setText(QStringLiteral("EXPORT REPORT"));

    // The documents name the student and exam the boxes show when they are
    // written: a compiled transcript must not outlive a change of either, or
    // one student's card would carry another's marks.
    connect(ui->cmbStudent, &QComboBox::currentIndexChanged, this, &reportcards::clearTranscript);
    connect(ui->cmbExamType, &QComboBox::currentIndexChanged, this, &reportcards::clearTranscript);
    // The students of a class are those of the chosen session: another
    // session lists its own, and offers its own classes besides today's list.
    connect(ui->cmbSession, &QComboBox::currentIndexChanged, this, [this] {
        ExamSelection::fillClassBox(ui->cmbClass, m_db, ui->cmbSession->currentText());
        on_cmbSection_currentTextChanged(ui->cmbSection->currentText());
    });
}

reportcards::~reportcards()
{
    delete ui;
    for (const QList<QTableWidgetItem *> &items : m_keptItems)
        qDeleteAll(items);
}

void reportcards::clearTranscript()
{
    QTableWidget *table = ui->tableMarks;
    {
        // Taken out unheard: the rows go next, and the view hears of that.
        const QSignalBlocker quietModel(table->model());
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int column = 0; column < kColumns; ++column) {
                if (QTableWidgetItem *item = table->takeItem(row, column))
                    m_keptItems[column].append(item);
            }
        }
    }
    table->setRowCount(0);
}

QTableWidgetItem *reportcards::transcriptItem(int column, const QString &text)
{
    QList<QTableWidgetItem *> &kept = m_keptItems[column];
    if (!kept.isEmpty()) {
        // A kept item of the column has its flags and alignment already.
        QTableWidgetItem *item = kept.takeLast();
        item->setText(text);
        return item;
    }
    QTableWidgetItem *item = readOnlyItem(text);
    // The subject's name reads from the left; every other cell is centred.
    if (column != 1)
        item->setTextAlignment(Qt::AlignCenter);
    return item;
}

void reportcards::initDatabase()
{
    m_db = ::initDatabase(DbForm::Standard, this, {ExamMarks::createTableStatement()});
}

QString reportcards::calculateGrade(double percentage)
{
    return ReportCardData::gradeFor(percentage);
}

void reportcards::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    resetReportForm();
}

void reportcards::clearStudents()
{
    ui->cmbStudent->clear();
    ui->cmbStudent->addItem(ReportCardData::kStudentPlaceholder);
    clearTranscript();
}

void reportcards::resetReportForm()
{
    ExamSelection::fillSessionBox(ui->cmbSession, m_db);
    {
        const QSignalBlocker blockClass(ui->cmbClass);
        ui->cmbClass->clear();
        ExamSelection::fillClassBox(ui->cmbClass, m_db, ui->cmbSession->currentText());
    }
    ui->cmbExamType->clear();
    ui->cmbExamType->addItem(ReportCardData::kExamPlaceholder);
    ui->cmbExamType->addItems(ExamSelection::examTypes());
    {
        const QSignalBlocker blockSection(ui->cmbSection);
        ui->cmbSection->clear();
        ui->cmbSection->addItem(ExamSelection::kSectionPlaceholder);
    }
    clearStudents();
    ui->lblResultStatus->setText(ReportCardData::kPendingStatus);
    ui->lblTotalSummary->setText(ReportCardData::kEmptyTotals);
}

void reportcards::on_cmbClass_currentTextChanged(QString className)
{
    {
        const QSignalBlocker blockSection(ui->cmbSection);
        ui->cmbSection->clear();
        ui->cmbSection->addItem(ExamSelection::kSectionPlaceholder);
        clearStudents();
        className = className.trimmed();
        if (!ExamSelection::classChosen(className))
            return;
        ui->cmbSection->addItems(ExamSelection::loadSectionsOfClass(m_db, className));
        ui->cmbSection->addItem(ExamSelection::kAllSections);
    }
    // Choosing a class lists all of its students at once.
    ui->cmbSection->setCurrentIndex(ui->cmbSection->count() - 1);
}

void reportcards::on_cmbSection_currentTextChanged(QString sectionName)
{
    clearStudents();
    const QString className = ui->cmbClass->currentText().trimmed();
    if (!ExamSelection::classChosen(className) || !ExamSelection::sectionChosen(sectionName))
        return;

    const ReportCardData::StudentsRead read =
        ReportCardData::loadStudents(m_db, ui->cmbSession->currentText().trimmed(), className, sectionName);
    if (!read.ok) {
        Prompts::critical(this, QStringLiteral("Error"), QStringLiteral("Failed to load students: ") + read.error);
        return;
    }
    for (const ReportCardData::StudentEntry &student : read.students)
        ui->cmbStudent->addItem(student.text, student.admissionNo);
}

void reportcards::on_btnGenerateReportCard_clicked()
{
    QTableWidget *table = ui->tableMarks;
    clearTranscript();

    if (ui->cmbStudent->currentIndex() < 1) {
        Prompts::warning(this, QStringLiteral("Input Required"), QStringLiteral("Please select a student."));
        return;
    }
    const QString studentId = ui->cmbStudent->currentData().toString().trimmed();
    const QString className = ui->cmbClass->currentText().trimmed();
    const QString examType = ui->cmbExamType->currentText().trimmed();
    if (examType.isEmpty() || examType.contains(QStringLiteral("---"))) {
        Prompts::warning(this, QStringLiteral("Input Required"), QStringLiteral("Please select an Exam Type."));
        return;
    }

    const ReportCardData::Transcript transcript = ReportCardData::compileTranscript(
        m_db, studentId, className, ui->cmbSession->currentText().trimmed(), examType);
    QFont gradeFont = table->font();
    gradeFont.setFamily(QStringLiteral("Segoe UI"));
    gradeFont.setBold(true);
    static const QColor kDetainedColour(QStringLiteral("#dc2626"));
    static const QColor kPassedColour(QStringLiteral("#16a34a"));
    const int rows = int(transcript.subjects.size());
    table->setRowCount(rows);
    {
        // The items go in unheard and the view hears of them all at once:
        // told of each, it would look up each cell's place anew.
        const QSignalBlocker quietModel(table->model());
        for (int row = 0; row < rows; ++row) {
            const ReportCardData::SubjectLine &line = transcript.subjects.at(row);
            table->setItem(row, 0, transcriptItem(0, line.code));
            table->setItem(row, 1, transcriptItem(1, line.name));
            table->setItem(row, 2, transcriptItem(2, fixedNumber(line.maxMarks, 0)));
            table->setItem(row, 3, transcriptItem(3, fixedNumber(line.passMarks, 0)));
            table->setItem(row, 4, transcriptItem(4, line.obtainedText()));
            QTableWidgetItem *grade = transcriptItem(5, line.gradeText());
            grade->setFont(gradeFont);
            grade->setForeground(line.detained ? kDetainedColour : kPassedColour);
            table->setItem(row, 5, grade);
        }
    }
    if (rows > 0) {
        QAbstractItemModel *model = table->model();
        emit model->dataChanged(model->index(0, 0), model->index(rows - 1, table->columnCount() - 1));
    }

    ui->lblTotalSummary->setText(ReportCardData::totalsText(transcript));
    const ReportCardData::Status status = ReportCardData::statusOf(transcript);
    QLabel *statusLabel = ui->lblResultStatus;
    statusLabel->setText(status.text);
    // The colour and font go in as palette and font, each only when it
    // changes: a style sheet set on the label restyles it whole, which cost
    // more than the card's read whenever a section's cards printed one after
    // another turned from passed to detained.
    QFont statusFont = statusLabel->font();
    statusFont.setBold(true);
    statusFont.setPixelSize(14);
    if (statusLabel->font() != statusFont)
        statusLabel->setFont(statusFont);
    if (statusLabel->palette().color(QPalette::WindowText) != status.colour) {
        QPalette palette = statusLabel->palette();
        palette.setColor(QPalette::WindowText, status.colour);
        statusLabel->setPalette(palette);
    }
    // A read that failed is not "No marks found": it is said, with the
    // driver's words, and the card shows no figures.
    if (!transcript.ok)
        Prompts::critical(this, QStringLiteral("Query Error"),
                          QStringLiteral("The marks of %1 could not be read, so no report card is shown.\n\n%2")
                              .arg(ui->cmbStudent->currentText().trimmed(), transcript.error));
}

bool reportcards::transcriptReady(const QString &warningText)
{
    if (ui->cmbStudent->currentIndex() < 1 || ui->tableMarks->rowCount() == 0) {
        Prompts::warning(this, QStringLiteral("Action Required"), warningText);
        return false;
    }
    return true;
}

void reportcards::onExportReportClicked()
{
    if (!transcriptReady(QStringLiteral("Please select a student and click 'Generate Transcript' first.")))
        return;

    QMessageBox box;
    box.setWindowTitle(QStringLiteral("Export Report"));
    box.setText(QStringLiteral("Choose export format for the selected student:"));
    box.setIcon(QMessageBox::Question);
    QPushButton *excel = box.addButton(QStringLiteral("Export to Excel"), QMessageBox::AcceptRole);
    QPushButton *pdf = box.addButton(QStringLiteral("Export to PDF"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    Prompts::attachToScreen(&box, this);
    Prompts::execDialog(&box);

    if (box.clickedButton() == excel)
        on_btnExportSingleExcel_clicked();
    else if (box.clickedButton() == pdf)
        on_btnExportSingleReport_clicked();
}

namespace {

ReportCardDocuments::Inputs gatherInputs(const QString &student, const QString &className, const QString &exam,
                                         const QTableWidget *table, const QString &totals, const QString &status)
{
    ReportCardDocuments::Inputs inputs;
    inputs.studentText = student;
    inputs.classText = className;
    inputs.examText = exam;
    inputs.date = displayDate(Clock::today());
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < 6; ++column)
            cells << cellText(table, row, column);
        inputs.rows << cells;
    }
    inputs.totalsText = totals;
    inputs.statusText = status;
    return inputs;
}

} // namespace

void reportcards::on_btnExportSingleExcel_clicked()
{
    if (!transcriptReady(QStringLiteral("Please select a student and click 'Generate Transcript' first.")))
        return;

    ReportCardDocuments::Inputs inputs =
        gatherInputs(ui->cmbStudent->currentText().trimmed(), ui->cmbClass->currentText().trimmed(),
                     ui->cmbExamType->currentText().trimmed(), ui->tableMarks, ui->lblTotalSummary->text(),
                     ui->lblResultStatus->text());
    // The session the card was read for; a change of session empties the
    // card, so it is the one the box shows.
    inputs.session = ui->cmbSession->currentText().trimmed();
    const QString path = Prompts::getSaveFileName(
        this, QStringLiteral("Export Selected Student Report Card to Excel"),
        ReportCardData::excelFileName(inputs.studentText, inputs.examText, inputs.session),
        QStringLiteral("Excel Files (*.xls *.xlsx)"));
    if (path.isEmpty())
        return;

    if (!writeSpreadsheetFile(path, ReportCardDocuments::excelHtml(inputs))) {
        Prompts::critical(this, QStringLiteral("File Error"),
                          QStringLiteral("Cannot create the file. Make sure it is not open in Excel."));
        return;
    }
    Prompts::information(this, QStringLiteral("Export Successful"),
                         QStringLiteral("Individual student report card exported successfully!\n\nFile: %1")
                             .arg(QFileInfo(path).fileName()));
}

void reportcards::on_btnExportSingleReport_clicked()
{
    if (!transcriptReady(QStringLiteral("Please select a student and click Generate Transcript first.")))
        return;

    ReportCardDocuments::Inputs inputs =
        gatherInputs(ui->cmbStudent->currentText().trimmed(), ui->cmbClass->currentText().trimmed(),
                     ui->cmbExamType->currentText().trimmed(), ui->tableMarks, ui->lblTotalSummary->text(),
                     ui->lblResultStatus->text());
    // The session the card was read for; a change of session empties the
    // card, so it is the one the box shows.
    inputs.session = ui->cmbSession->currentText().trimmed();
    const QString path = Prompts::getSaveFileName(
        this, QStringLiteral("Save College Grade Report (PDF)"),
        ReportCardData::pdfFileName(inputs.studentText, inputs.examText, inputs.session),
        QStringLiteral("PDF Files (*.pdf)"));
    if (path.isEmpty())
        return;

    const ReportCardDocuments::Heading heading = ReportCardDocuments::loadHeading(m_db);
    inputs.institutionName = heading.institutionName;
    inputs.tagline = heading.tagline;

    if (!writeHtmlPdf(ReportCardDocuments::pdfHtml(inputs), path, ReportCardDocuments::pdfPageSetup())) {
        Prompts::critical(this, QStringLiteral("File Error"),
                          QStringLiteral("Cannot create the PDF file. Make sure it is not open in another program."));
        return;
    }
    Prompts::information(this, QStringLiteral("Success"), QStringLiteral("Grade Report PDF generated successfully!"));
}
