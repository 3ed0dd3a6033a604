// The leave register: records a staff member's leave and lists and deletes recorded leaves.
#include "staff/leavemanagement.h"
#include "ui_leavemanagement.h"

#include "core/masterwidgets.h"
#include "core/database.h"
#include "core/fieldtext.h"
#include "core/prompts.h"
#include "core/proposeddate.h"
#include "core/screenwindow.h"
#include "staff/leavedata.h"

#include <QHeaderView>

using namespace LeaveData;

// The order matters: the form is built first, then initDatabase sets m_db, because both the staff
// choice and the history read through m_db.
leavemanagement::leavemanagement(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::leavemanagement)
{
    ui->setupUi(this);

    setWindowFlags(kScreenWindowFlags);

    proposeFromToday(ui->dateFrom);
    proposeFromToday(ui->dateTo);

    // The record id leads each row: the delete reads it from the first cell.
    QTableWidget *table = ui->tableLeaveHistory;
    // Six columns, one for each text of a history row (id, staff name, type, "first to last",
    // duration, reason). This must match the 6 used by the fill loop in loadLeaveHistory.
    table->setColumnCount(6);
    table->setHorizontalHeaderLabels({QStringLiteral("Log ID"), QStringLiteral("Staff Name"),
                                      QStringLiteral("Leave Category"), QStringLiteral("Duration Path"),
                                      QStringLiteral("Total Days"), QStringLiteral("Approved Reason Log")});
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    // This must come before the two loads below, since m_db is unset until it runs.
    initDatabase();
    loadStaffCombo();
    loadLeaveHistory();
}

leavemanagement::~leavemanagement()
{
    delete ui;
}

void leavemanagement::initDatabase()
{
    // The leading :: calls the free initDatabase, not this member of the same name. Its statements
    // also create the staff table and a sample staff member, so the staff choice has at least one
    // entry on a new database.
    m_db = ::initDatabase(DbForm::Standard, this, schemaStatements());
}

void leavemanagement::loadStaffCombo()
{
    // The placeholder sits at index 0. The save treats any index below 1 as no choice. If the
    // staff read fails, only the placeholder remains.
    ui->cmbStaff->clear();
    ui->cmbStaff->addItem(QStringLiteral("--- Select Faculty ---"));
    ui->cmbStaff->addItems(loadActiveStaffNames(m_db));
}

void leavemanagement::loadLeaveHistory()
{
    QTableWidget *table = ui->tableLeaveHistory;
    // Emptying first lets a reload after a save or delete replace the rows instead of adding to
    // them.
    table->setRowCount(0);
    const RowsResult read = LeaveData::loadLeaveHistory(m_db);
    for (const QStringList &values : read.rows) {
        const int row = table->rowCount();
        table->insertRow(row);
        // values.value(column) yields an empty string for a short row, so a missing text becomes a
        // blank cell rather than an out-of-range read.
        for (int column = 0; column < 6; ++column)
            table->setItem(row, column, readOnlyItem(values.value(column)));
    }
}

void leavemanagement::on_btnSaveLeave_clicked()
{
    // Index 0 is the placeholder, and -1 means the choice is empty. Neither names a staff member.
    if (ui->cmbStaff->currentIndex() < 1) {
        Prompts::warning(this, QStringLiteral("Validation Error"), QStringLiteral("Please select a staff member."));
        return;
    }

    LeaveEntry entry;
    entry.staffName = ui->cmbStaff->currentText();
    entry.leaveType = ui->cmbLeaveType->currentText();
    entry.first = dateToSave(ui->dateFrom);
    entry.last = dateToSave(ui->dateTo);
    entry.reason = ui->txtReason->text().trimmed();

    // leaveDays counts both ends. From the 10th to the 12th is 3, the same day is 1, and a last
    // day one day before the first is 0, which is refused here before anything is written.
    if (leaveDays(entry.first, entry.last) <= 0) {
        Prompts::warning(this, QStringLiteral("Date Error"), QStringLiteral("To Date cannot be earlier than From Date."));
        return;
    }

    // Each failing stage returns after its own message. Only Saved reaches the success path below.
    const LeaveSaveResult saved = saveLeave(m_db, entry);
    if (saved.stage == LeaveSaveStage::Refused) {
        Prompts::warning(this, FieldText::refusalTitle(), saved.error);
        return;
    }
    if (saved.stage == LeaveSaveStage::PrepareFailed) {
        // The driver's text says what is wrong; deleting the database file
        // (every record of the institution) is never the cure to suggest.
        Prompts::critical(this, QStringLiteral("Schema Error"),
                          QStringLiteral("Failed to prepare query.\n\n") + saved.error);
        return;
    }
    if (saved.stage == LeaveSaveStage::ExecFailed) {
        Prompts::critical(this, QStringLiteral("DB Error"), saved.error);
        return;
    }

    // The history is reread so the new leave shows at the top, since rows come newest first. The
    // form is then reset for the next entry.
    Prompts::information(this, QStringLiteral("Success"), QStringLiteral("Leave approved and saved."));
    loadLeaveHistory();
    // Going back to the placeholder forces a fresh staff choice before the next save can pass the
    // index check.
    ui->cmbStaff->setCurrentIndex(0);
    ui->cmbLeaveType->setCurrentIndex(0);
    proposeFromToday(ui->dateFrom);
    proposeFromToday(ui->dateTo);
    ui->txtReason->clear();
}

void leavemanagement::on_btnDeleteLeave_clicked()
{
    QTableWidget *table = ui->tableLeaveHistory;
    // currentRow is -1 when the table has no current row, for instance right after a reload.
    const int row = table->currentRow();
    if (row < 0) {
        Prompts::warning(this, QStringLiteral("Selection Error"),
                         QStringLiteral("Please highlight/select a row from the History table to delete."));
        return;
    }
    // Column 0 holds the Log ID, as the constructor's layout fixes it. A row without an item there
    // is left alone silently.
    const QTableWidgetItem *idItem = table->item(row, 0);
    if (!idItem)
        return;
    const QString idText = idItem->text();

    if (!Prompts::confirmDestructive(this, QStringLiteral("Confirm Deletion"),
                                     QStringLiteral("Are you sure you want to permanently delete Leave Record Log ID: %1?").arg(idText)))
        return;

    // The id goes over as text; deleteLeave reads text that is not a number as 0.
    const WriteResult deleted = deleteLeave(m_db, idText);
    if (!deleted.ok) {
        Prompts::critical(this, QStringLiteral("DB Error"), QStringLiteral("Failed to delete record:\n") + deleted.error);
        return;
    }
    Prompts::information(this, QStringLiteral("Deleted"), QStringLiteral("Leave application entry successfully removed."));
    // Rereading removes the deleted row from the grid.
    loadLeaveHistory();
}
