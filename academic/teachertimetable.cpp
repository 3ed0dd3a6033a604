// The faculty timetable: one teacher's week across all class sections, with its CSV and PDF exports.
#include "academic/teachertimetable.h"
#include "ui_teachertimetable.h"

#include "academic/timetabledata.h"
#include "academic/timetabledocuments.h"
#include "academic/timetableexport.h"
#include "academic/timetablegrid.h"
#include "core/clock.h"
#include "core/csv.h"
#include "core/database.h"
#include "core/prompts.h"
#include "core/screenwindow.h"

#include <QDebug>
#include <QHeaderView>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableWidgetItem>

namespace {

// Every grid cell is centred; the lunch and taught cells build on this item.
QTableWidgetItem *centredItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

QTableWidgetItem *lunchItem()
{
    QTableWidgetItem *item = centredItem(QStringLiteral("LUNCH BREAK"));
    item->setBackground(QColor(QStringLiteral("#f1f5f9")));
    item->setForeground(QColor(QStringLiteral("#94a3b8")));
    // Selectable and enabled but without the editable flag, so the lunch cells cannot be typed
    // over.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

QTableWidgetItem *taughtItem(const QString &text)
{
    QTableWidgetItem *item = centredItem(text);
    item->setBackground(QColor(QStringLiteral("#e0f2fe")));
    item->setForeground(QColor(QStringLiteral("#0369a1")));
    return item;
}

} // namespace

teachertimetable::teachertimetable(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::teachertimetable)
{
    // Window flags are set before setupUi builds the form.
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);
    // The window's own background comes from the style sheet.
    setAttribute(Qt::WA_StyledBackground, true);
    // Eight 75-pixel rows cut the last period off at the form's size: the
    // rows share the height there is (and the days the width), each down to
    // a size that still shows a taught slot's two lines.
    QHeaderView *days = ui->tableTimetable->horizontalHeader();
    days->setMinimumSectionSize(110);
    days->setSectionResizeMode(QHeaderView::Stretch);
    days->setStretchLastSection(false); // it would keep its own width, not an equal share
    QHeaderView *periods = ui->tableTimetable->verticalHeader();
    periods->setMinimumSectionSize(58);
    periods->setSectionResizeMode(QHeaderView::Stretch);
    initDatabase();
    // The grid holds empty cells and the lunch row from the start, before any faculty member is
    // chosen.
    resetRoutineGrid();
}

teachertimetable::~teachertimetable()
{
    delete ui;
}

void teachertimetable::initDatabase()
{
    m_db = ::initDatabase(DbForm::Plain, this);
}

void teachertimetable::showEvent(QShowEvent *event)
{
    // The header and the faculty list reload on every showing, so staff added since the last
    // showing appear.
    QWidget::showEvent(event);
    loadInstitutionHeader();
    loadFacultyCombo();
}

void teachertimetable::loadInstitutionHeader()
{
    // The fallback name is set first, so with a closed connection it stays and the header label
    // keeps its text.
    institutionName = TimetableDocuments::kFacultyFallbackInstitution;
    if (!m_db.isOpen())
        return;
    institutionName = TimetableData::institutionName(m_db, TimetableDocuments::kFacultyFallbackInstitution);
    ui->lblHeaderTitle->setText(institutionName.toUpper() + QStringLiteral(" - FACULTY TIMETABLE"));
}

void teachertimetable::resetRoutineGrid()
{
    QTableWidget *grid = ui->tableTimetable;
    // Only the row count is set here; the day columns come from the form.
    grid->setRowCount(TimetableGrid::kRowCount);
    for (int r = 0; r < TimetableGrid::kRowCount; ++r) {
        for (int c = 0; c < TimetableGrid::kDayCount; ++c)
            grid->setItem(r, c, r == TimetableGrid::kLunchRow ? lunchItem() : centredItem(TimetableGrid::kEmptyCell));
    }
}

void teachertimetable::loadFacultyCombo()
{
    if (!m_db.isOpen())
        return;
    {
        const QSignalBlocker blocker(ui->cmbTeacher);
        ui->cmbTeacher->clear();
        // The placeholder at index 0 is what the index checks of less than 1 treat as no choice
        // made.
        ui->cmbTeacher->addItem(TimetableData::kSelectFaculty);
        ui->cmbTeacher->addItems(TimetableData::loadFacultyNames(m_db));
    }
    // Refilling the list drops the previous selection, so the grid is cleared to match.
    resetRoutineGrid();
}

void teachertimetable::loadFacultyRoutine()
{
    if (!m_db.isOpen())
        return;
    if (ui->cmbTeacher->currentIndex() < 1) {
        Prompts::warning(this, QStringLiteral("Selection Missing"),
                         QStringLiteral("Please select a Faculty member to view their routine."));
        return;
    }
    // The grid is cleared first, so the previous teacher's slots are gone even when the load below
    // fails.
    resetRoutineGrid();
    const QString teacher = ui->cmbTeacher->currentText().trimmed();
    bool ok = false;
    QString error;
    const TimetableGrid::Matrix week = TimetableData::loadTeacherWeek(m_db, teacher, &ok, &error);
    if (!ok) {
        // A failed load is only logged; the user sees the empty grid.
        qDebug().noquote() << "Failed to fetch teacher routine:" << error;
        return;
    }
    for (int r = 0; r < week.size(); ++r) {
        for (int c = 0; c < week.at(r).size(); ++c) {
            // Only cells with text are replaced, so the empty and lunch cells from
            // resetRoutineGrid stay wherever the week has nothing.
            if (!week.at(r).at(c).isEmpty())
                ui->tableTimetable->setItem(r, c, taughtItem(week.at(r).at(c)));
        }
    }
}

void teachertimetable::on_cmbTeacher_currentTextChanged(const QString &)
{
    // Going back to the placeholder clears the grid instead of loading, since loadFacultyRoutine
    // would warn about the missing choice.
    if (ui->cmbTeacher->currentIndex() < 1)
        resetRoutineGrid();
    else
        loadFacultyRoutine();
}

void teachertimetable::on_btnFetchRoutine_clicked()
{
    loadFacultyRoutine();
}

bool teachertimetable::teacherChosenForExport()
{
    // Only the placeholder is refused; the export takes whatever the grid shows at that moment.
    if (ui->cmbTeacher->currentIndex() >= 1)
        return true;
    Prompts::warning(this, QStringLiteral("Export Failed"),
                     QStringLiteral("Please select a Faculty member and load their schedule first."));
    return false;
}

void teachertimetable::on_btnExportExcel_clicked()
{
    if (!teacherChosenForExport())
        return;
    const QString teacher = ui->cmbTeacher->currentText().trimmed();
    const QString fileName = Prompts::getSaveFileName(
        this, QStringLiteral("Export to Excel (CSV)"),
        TimetableGrid::suggestedName(QStringLiteral("Faculty_Schedule_%1"), {teacher}),
        QStringLiteral("CSV Files (*.csv)"));
    // An empty name means the dialog was cancelled, and nothing is written.
    if (fileName.isEmpty())
        return;
    // Quotes inside a cell are doubled like in every other CSV of the program,
    // so that a quote in a class or subject name cannot split the field; every
    // cell is text (times, classes, subjects).
    const QList<QStringList> records =
        TimetableExport::facultyCsvRecords(TimetableGrid::snapshotOf(ui->tableTimetable));
    if (!writeCsvFile(fileName, spreadsheetRows(records))) {
        Prompts::critical(this, QStringLiteral("File Error"),
                          QStringLiteral("Could not create or open file for writing."));
        return;
    }
    Prompts::information(this, QStringLiteral("Success"),
                         QStringLiteral("Data exported successfully. You can now open this file in Microsoft "
                                        "Excel."));
}

void teachertimetable::on_btnExportPDF_clicked()
{
    if (!teacherChosenForExport())
        return;
    const QString teacher = ui->cmbTeacher->currentText().trimmed();
    const QString fileName = Prompts::getSaveFileName(
        this, QStringLiteral("Export Faculty PDF Blueprint"),
        TimetableGrid::suggestedName(QStringLiteral("Faculty_Schedule_%1"), {teacher}),
        QStringLiteral("PDF Documents (*.pdf)"));
    if (fileName.isEmpty())
        return;
    // Falls back when the name is empty, as it is if the PDF is exported before the screen has
    // been shown.
    const QString institution =
        institutionName.isEmpty() ? TimetableDocuments::kFacultyFallbackInstitution : institutionName;
    // The page is stamped with the current time.
    const TimetablePage page = TimetableDocuments::facultyPage(institution, teacher, Clock::now(),
                                                               TimetableGrid::snapshotOf(ui->tableTimetable));
    // A file that cannot be written is reported like the class timetable
    // documents do, not passed over in silence.
    if (!TimetableDocuments::writePages(fileName, {page})) {
        Prompts::critical(this, QStringLiteral("Engine Error"),
                          QStringLiteral("Failed to open canvas tracking pipeline for writing."));
        return;
    }
    Prompts::information(this, QStringLiteral("Success"),
                         QStringLiteral("Faculty schedule successfully exported to PDF."));
}
