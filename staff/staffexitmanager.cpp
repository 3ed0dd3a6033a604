// The staff exit screen: records that a staff member has left, marks the record "Left" and shows the exit archive.
#include "staff/staffexitmanager.h"
#include "ui_staffexitmanager.h"

#include "core/masterwidgets.h"
#include "core/database.h"
#include "core/fieldtext.h"
#include "core/prompts.h"
#include "core/proposeddate.h"
#include "core/screenwindow.h"
#include "core/textformat.h"
#include "staff/staffexitdata.h"

#include <QHeaderView>

using namespace StaffExitData;

staffexitmanager::staffexitmanager(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::staffexitmanager)
{
    ui->setupUi(this);

    setWindowFlags(kScreenWindowFlags);

    proposeFromToday(ui->dateExit);

    // The database connection must be open before the main window calls loadEmployeeCombo. The
    // constructor fills neither the choice nor the archive.
    initDatabase();

    QTableWidget *table = ui->tableExitHistory;
    // These seven columns match the seven fields of each loadExitHistory row, in the same order.
    table->setColumnCount(7);
    table->setHorizontalHeaderLabels({QStringLiteral("Exit ID"), QStringLiteral("Emp ID"),
                                      QStringLiteral("Employee Name"), QStringLiteral("Separation Type"),
                                      QStringLiteral("Exit Date"), QStringLiteral("Clearance Status"),
                                      QStringLiteral("Official Statement / Reason")});
    for (int column = 0; column < 6; ++column)
        table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    // The reason column takes whatever width is left, so long statements do not push the
    // sized-to-content columns off screen.
    table->horizontalHeader()->setSectionResizeMode(6, QHeaderView::Stretch);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
}

staffexitmanager::~staffexitmanager()
{
    delete ui;
}

void staffexitmanager::initDatabase()
{
    // The leading :: calls the global initDatabase. Without it, the call would resolve to this
    // member and recurse.
    m_db = ::initDatabase(DbForm::Standard, this, {createTableStatement()});
}

void staffexitmanager::loadEmployeeCombo()
{
    QComboBox *combo = ui->cmbStaff;
    // Signals are blocked so that clearing and refilling do not fire a change signal for every
    // item added.
    combo->blockSignals(true);
    combo->clear();
    // The placeholder sits at index 0 and carries empty data. on_btnProcessExit_clicked refuses
    // any index below 1, so the placeholder can never be processed.
    combo->addItem(QStringLiteral("--- Select Active Employee ---"), QString());
    const RowsResult read = loadActiveEmployees(m_db);
    for (const QStringList &row : read.rows)
        combo->addItem(choiceText(row.value(0), row.value(1)), row.value(0));
    combo->setCurrentIndex(0);
    combo->blockSignals(false);

    // The archive is reloaded as well, so after an exit the new row appears at the top, newest
    // first.
    loadExitHistory();
}

void staffexitmanager::loadExitHistory()
{
    QTableWidget *table = ui->tableExitHistory;
    table->blockSignals(true);
    // Old rows are dropped before the refill. Rows are appended in the order read.
    table->setRowCount(0);
    const RowsResult read = StaffExitData::loadExitHistory(m_db);
    for (const QStringList &values : read.rows) {
        const int row = table->rowCount();
        table->insertRow(row);
        for (int column = 0; column < 7; ++column)
            table->setItem(row, column, readOnlyItem(values.value(column)));
    }
    table->blockSignals(false);
}

void staffexitmanager::on_btnProcessExit_clicked()
{
    QComboBox *combo = ui->cmbStaff;
    // A count of 0 or an index of -1 means nothing is selected, and index 0 is the placeholder.
    // All three cases stop here.
    if (combo->count() == 0 || combo->currentIndex() < 1) {
        Prompts::warning(this, QStringLiteral("Empty Target Pool"),
                         QStringLiteral("Please select a valid active staff employee registration node from list option."));
        return;
    }

    // A reason made only of blanks trims to empty and is refused.
    const QString reason = ui->txtReason->text().trimmed();
    if (reason.isEmpty()) {
        Prompts::warning(this, QStringLiteral("Validation Missing"),
                         QStringLiteral("Please input an official reasons log statement for operational clearance audit histories."));
        return;
    }

    ExitEntry entry;
    entry.staffId = combo->currentData().toString().trimmed();
    entry.name = nameFromChoice(combo->currentText());
    entry.exitType = ui->cmbExitType->currentText().trimmed();
    // The date is stored in the form that archiveDateText later shows as "dd-MM-yyyy".
    entry.exitDate = toStoredDate(dateToSave(ui->dateExit));
    entry.clearance = ui->cmbClearance->currentText().trimmed();
    entry.reason = reason;
    // A reason no stored text may hold is refused before the question.
    if (showTextRefusal(this, textRefusal(entry)))
        return;

    // The question comes only after every check has passed, so the operator is never asked to
    // confirm input that would be refused.
    if (!Prompts::confirmDestructive(this, QStringLiteral("Verify Separation Status"),
                                     QStringLiteral("Are you completely sure you want to register separation sheets for '%1' "
                                                    "under status classification '%2'?\nThis action locks their transaction logs "
                                                    "and marks profile inactive.")
                                         .arg(entry.name, entry.exitType)))
        return;

    const ExitResult recorded = recordExit(m_db, entry);
    // Each failure returns before the form is cleared, so the typed reason and the choice stay in
    // place for another try.
    switch (recorded.stage) {
    case ExitStage::Refused:
        Prompts::warning(this, FieldText::refusalTitle(), recorded.error);
        return;
    case ExitStage::ArchiveFailed:
        Prompts::critical(this, QStringLiteral("Execution Error"),
                          QStringLiteral("Archive tracking node registration failed: ") + recorded.error);
        return;
    case ExitStage::StatusFailed:
    // A missing staff row and a failed commit get the same message. Both leave nothing written.
    case ExitStage::CommitFailed:
        Prompts::critical(this, QStringLiteral("Transaction Aborted"),
                          QStringLiteral("Primary master system directory status modifier pipeline crashed: ")
                              + recorded.error);
        return;
    case ExitStage::Done:
        break;
    }

    Prompts::information(this, QStringLiteral("Process Locked"),
                         QStringLiteral("Success Status: %1 has been successfully registered under separation path. "
                                        "Profile deactivated safely.")
                             .arg(entry.name));
    ui->txtReason->clear();
    // The refill drops the member who is now "Left" from the choice and puts the new archive row
    // at the top of the table.
    loadEmployeeCombo();
}
