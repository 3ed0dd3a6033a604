// The staff attendance screen: the day's sheet marked and saved, and the staff-by-date report with its CSV export.
#include "staff/staffattendance.h"
#include "ui_staffattendance.h"

#include "core/csv.h"
#include "core/database.h"
#include "core/prompts.h"
#include "core/proposeddate.h"
#include "core/screenwindow.h"
#include "core/textformat.h"
#include "staff/staffattendancedata.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidgetItem>

using namespace StaffAttendanceData;

namespace {

// ColumnPresent holds a widget that wraps a tick box, and ColumnStatus holds a status choice. A
// save reads only the id, name and status.
enum MarkingColumn { ColumnId = 0, ColumnName = 1, ColumnDesignation = 2, ColumnPresent = 3, ColumnStatus = 4 };

// The ID and name are what a save stores; they come from the load and are
// not the operator's to retype.
QTableWidgetItem *fixedItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    // Only the flag is cleared. Selection and display stay as they are.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QCheckBox *tickBoxOf(const QTableWidget *table, int row)
{
    // The cell's widget is the holder built in addStatusWidgets, and the tick box is its child. A
    // row without that holder gives nullptr.
    const QWidget *cell = table->cellWidget(row, ColumnPresent);
    return cell ? cell->findChild<QCheckBox *>() : nullptr;
}

// Present is green, Absent is red and bold, and Leave and Half Day are yellow. Any other text,
// such as the report's "-", keeps the default look.
QTableWidgetItem *statusItem(const QString &status)
{
    auto *item = new QTableWidgetItem(status);
    item->setTextAlignment(Qt::AlignCenter);
    if (status == QLatin1String("Present")) {
        item->setForeground(QColor(QStringLiteral("#22c55e")));
    } else if (status == QLatin1String("Absent")) {
        item->setForeground(QColor(QStringLiteral("#ef4444")));
        QFont font(QStringLiteral("Segoe UI"));
        font.setWeight(QFont::Bold);
        item->setFont(font);
    } else if (status == QLatin1String("Leave") || status == QLatin1String("Half Day")) {
        item->setForeground(QColor(QStringLiteral("#eab308")));
    }
    return item;
}

} // namespace

staffattendance::staffattendance(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::staffattendance)
{
    ui->setupUi(this);

    setWindowFlags(kScreenWindowFlags);

    // The marking date and the report range are proposed separately, so loading a report does not
    // change which day the sheet belongs to.
    proposeFromToday(ui->dateAttendance);
    proposeFromToday(ui->dateFrom, daysBeforeToday(7));
    proposeFromToday(ui->dateTo);

    // The table must exist before any button reads or writes it.
    initDatabase();

    QTableWidget *sheet = ui->tableAttendance;
    sheet->setColumnCount(5);
    sheet->setHorizontalHeaderLabels({QStringLiteral("Staff ID"), QStringLiteral("Staff Name"),
                                      QStringLiteral("Designation"), QStringLiteral("Present"),
                                      QStringLiteral("Remarks (If Absent)")});
    sheet->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Every column stretches except Present, which stays as narrow as its tick box.
    sheet->horizontalHeader()->setSectionResizeMode(ColumnPresent, QHeaderView::ResizeToContents);
    sheet->setSelectionBehavior(QAbstractItemView::SelectRows);

    QTableWidget *report = ui->tableReport;
    report->setColumnCount(4);
    report->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Staff ID"),
                                       QStringLiteral("Staff Name"), QStringLiteral("Status")});
    report->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

staffattendance::~staffattendance()
{
    delete ui;
}

void staffattendance::initDatabase()
{
    m_db = ::initDatabase(DbForm::Standard, this, {createTableStatement()});
}

// ---- Marking ---------------------------------------------------------------

void staffattendance::on_btnLoadStaff_clicked()
{
    QTableWidget *table = ui->tableAttendance;
    // m_loadedDate is set before the read. If the read fails, the grid is empty and a save stops
    // at its row-count check.
    table->setRowCount(0);
    m_loadedDate = dateToSave(ui->dateAttendance);

    const SheetRead sheet = loadSheet(m_db, m_loadedDate);
    if (!sheet.ok) {
        // The grid stays empty, so nothing can be saved over the day.
        ui->lblSummary->setText(QStringLiteral("Total Staff Loaded: 0"));
        Prompts::critical(this, QStringLiteral("Error"),
                          QStringLiteral("Failed to load attendance for %1.").arg(displayDate(m_loadedDate)));
        return;
    }

    {
        // Table signals are held back while rows are filled in. The blocker lifts them when this
        // inner scope ends.
        const QSignalBlocker blocker(table);
        for (int row = 0; row < sheet.rows.size(); ++row) {
            const SheetRow &person = sheet.rows.at(row);
            table->insertRow(row);
            table->setItem(row, ColumnId, fixedItem(person.staffId));
            table->setItem(row, ColumnName, fixedItem(person.staffName));
            // Designation stays editable, but a save never stores it: the save passes an empty
            // designation.
            table->setItem(row, ColumnDesignation, new QTableWidgetItem(person.designation));
            // The status is the stored one, or "Present" when the date had no stored sheet.
            addStatusWidgets(row, person.status);
        }
    }
    ui->lblSummary->setText(QStringLiteral("Total Staff Loaded: ") + QString::number(sheet.rows.size()));
}

void staffattendance::addStatusWidgets(int row, const QString &status)
{
    QTableWidget *table = ui->tableAttendance;
    const bool ticked = isTicked(status);

    // The holder with zero margins lets the tick box sit centred in its cell.
    auto *holder = new QWidget;
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *tick = new QCheckBox;
    tick->setChecked(ticked);
    layout->addWidget(tick, 0, Qt::AlignCenter);
    table->setCellWidget(row, ColumnPresent, holder);

    auto *choice = new QComboBox;
    choice->addItems(statuses());
    choice->setEditable(false);
    // A text outside the four leaves the choice at "Present" (it is unticked all the same).
    choice->setCurrentText(status.isEmpty() ? QStringLiteral("Present") : status);
    // A ticked row keeps its choice locked at Present. Unticking unlocks it so Absent, Leave or
    // Half Day can be picked.
    choice->setEnabled(!ticked);
    table->setCellWidget(row, ColumnStatus, choice);

    // The choice is the context object, so the connection ends when the choice is destroyed. For
    // example, ticking and then unticking a stored Leave row leaves it at Absent, not Leave.
    connect(tick, &QCheckBox::toggled, choice, [choice](bool checked) {
        choice->setCurrentText(checked ? QStringLiteral("Present") : QStringLiteral("Absent"));
        choice->setEnabled(!checked);
    });
}

// setChecked(true) emits toggled only for rows not already ticked. Each of those has its choice
// set to Present and locked.
void staffattendance::on_btnMarkAllPresent_clicked()
{
    QTableWidget *table = ui->tableAttendance;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (QCheckBox *tick = tickBoxOf(table, row))
            tick->setChecked(true);
    }
}

void staffattendance::on_btnSaveAttendance_clicked()
{
    QTableWidget *table = ui->tableAttendance;
    // With an empty grid there is nothing to store, so it returns without a message.
    if (table->rowCount() == 0)
        return;

    // The grid is the sheet of the date it was loaded for; storing it under
    // another date would copy one day's attendance onto a different day.
    const QDate shown = ui->dateAttendance->date();
    if (shown != m_loadedDate) {
        Prompts::warning(this, QStringLiteral("Date Changed"),
                         QStringLiteral("The staff list was loaded for %1, but the date now shows %2.\n\n"
                                        "Press \"Load Staff\" to load %2, or set the date back to %1, "
                                        "before saving.")
                             .arg(displayDate(m_loadedDate), displayDate(shown)));
        return;
    }

    QList<SheetRow> rows;
    rows.reserve(table->rowCount());
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *id = table->item(row, ColumnId);
        const QTableWidgetItem *name = table->item(row, ColumnName);
        const auto *choice = qobject_cast<const QComboBox *>(table->cellWidget(row, ColumnStatus));
        // The status comes from the choice, not the tick box; the tick box only drives the choice.
        // A row without a choice is stored as Present.
        rows.append({id ? id->text() : QString(), name ? name->text() : QString(), QString(),
                     choice ? choice->currentText() : QStringLiteral("Present")});
    }

    // The save uses m_loadedDate, which the check above has just matched to the date box.
    const SaveResult saved = saveSheet(m_db, m_loadedDate, rows);
    if (saved.stage != SaveStage::Saved) {
        Prompts::critical(this, QStringLiteral("Error"),
                          withBusyDeskReason(QStringLiteral("Failed to save attendance."), saved.error));
        return;
    }
    Prompts::information(this, QStringLiteral("Success"),
                         QStringLiteral("Attendance saved for %1 staff members.").arg(rows.size()));
}

// ---- Report and export -------------------------------------------------------

void staffattendance::on_btnLoadReport_clicked()
{
    QTableWidget *table = ui->tableReport;
    // clear() also drops the header labels. The column count is rebuilt below from the dates
    // found.
    table->clear();
    table->setRowCount(0);
    table->setColumnCount(0);

    const Matrix matrix = loadMatrix(m_db, ui->dateFrom->date(), ui->dateTo->date());
    // A range without records and a failed dates read both leave dates empty. Either way the grid
    // shows an empty four-column header and no message.
    if (matrix.dates.isEmpty()) {
        table->setColumnCount(4);
        table->setHorizontalHeaderLabels({QStringLiteral("Staff ID"), QStringLiteral("Staff Name"),
                                          QStringLiteral("Status"), QStringLiteral("Date")});
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        return;
    }

    // There are two fixed columns plus one per stored date. Three dates give five columns: Staff
    // ID, Staff Name, then the three dates in ascending order.
    table->setColumnCount(2 + matrix.dates.size());
    table->setHorizontalHeaderLabels(QStringList{QStringLiteral("Staff ID"), QStringLiteral("Staff Name")}
                                     + matrix.dates);

    for (const QString &staffId : matrix.staffIds) {
        const int row = table->rowCount();
        table->insertRow(row);
        auto *id = new QTableWidgetItem(staffId);
        id->setTextAlignment(Qt::AlignCenter);
        table->setItem(row, 0, id);
        // The name is the first one read for this staff ID.
        table->setItem(row, 1, new QTableWidgetItem(matrix.names.value(staffId)));
        for (int k = 0; k < matrix.dates.size(); ++k)
            table->setItem(row, 2 + k, statusItem(matrix.status(staffId, matrix.dates.at(k))));
    }

    QHeaderView *header = table->horizontalHeader();
    // Every column fits its contents except the name column, which takes the spare width.
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
}

void staffattendance::on_btnExportExcel_clicked()
{
    // This check looks only at the grid. The export itself rereads the range now in the date
    // boxes, so the file follows those dates even if they changed after the report was loaded.
    if (ui->tableReport->rowCount() == 0) {
        Prompts::warning(this, QStringLiteral("No Data"), QStringLiteral("Please load a report first before exporting."));
        return;
    }
    const QString fileName = Prompts::getSaveFileName(this, QStringLiteral("Export Excel"),
                                                      QStringLiteral("Staff_Attendance_Report.csv"),
                                                      QStringLiteral("CSV Files (*.csv)"));
    // An empty name means the dialog was cancelled.
    if (fileName.isEmpty())
        return;
    exportMatrixCsv(fileName);
}

void staffattendance::exportMatrixCsv(const QString &fileName)
{
    // Read first: a range without records, or a failed read, must leave the
    // chosen file as it was instead of emptying it.
    const Matrix matrix = loadMatrix(m_db, ui->dateFrom->date(), ui->dateTo->date());
    // It fails when the dates query did not run, or when dates were found but the cells query did
    // not run. With no dates the cells are never read, so cellsRead false is expected there.
    if (!matrix.datesRead || (!matrix.dates.isEmpty() && !matrix.cellsRead)) {
        Prompts::critical(this, QStringLiteral("Database Error"),
                          QStringLiteral("Could not read the attendance records:\n") + matrix.error);
        return;
    }
    if (matrix.dates.isEmpty()) {
        Prompts::warning(this, QStringLiteral("No Data"),
                         QStringLiteral("No attendance records found in the database for this date range."));
        return;
    }

    if (!writeCsvFile(fileName, spreadsheetRows(matrixRecords(matrix)))) { // IDs, names, dates, statuses: all text
        Prompts::critical(this, QStringLiteral("Error"), QStringLiteral("Cannot create export file."));
        return;
    }
    Prompts::information(this, QStringLiteral("Matrix Generated"),
                         QStringLiteral("Horizontal Matrix Report successfully compiled and exported!"));
}
