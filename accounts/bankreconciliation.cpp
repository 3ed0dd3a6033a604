// The bank reconciliation: one bank ledger's uncleared lines, its book and cleared balances, and the passbook dates typed against them.
#include "accounts/bankreconciliation.h"
#include "ui_bankreconciliation.h"

#include "accounts/bankreconciliationdata.h"
#include "core/database.h"
#include "core/masterwidgets.h"
#include "core/prompts.h"
#include "core/screenwindow.h"

#include <QHeaderView>
#include <QTableWidgetItem>

namespace {

// Every cell the grid fills from the books is made read-only, so only the clearing-date column,
// which clearDateCell leaves editable, takes typing.
QTableWidgetItem *readOnlyCell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// Debit and credit cells take amountText's form, so the side a line is not on reads "-" and
// figures sit on the right.
QTableWidgetItem *amountCell(qint64 paise)
{
    QTableWidgetItem *item = readOnlyCell(BankReconciliationData::amountText(paise));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// The clearing-date cell starts empty on every load; no saved date is ever shown, since only
// uncleared lines reach the grid.
QTableWidgetItem *clearDateCell()
{
    auto *item = new QTableWidgetItem(QString());
    item->setToolTip(QStringLiteral("Double-click to enter Bank Passbook Clear Date (YYYY-MM-DD)"));
    item->setBackground(QColor(QStringLiteral("#FFFDE7")));
    return item;
}

} // namespace

// Builds the grid's columns from BankReconciliationData's Column enum, so the cell positions that
// loadBankLines fills and the save reads match the headers; the hidden id column carries each
// line's voucher_details id for the save.
bankreconciliation::bankreconciliation(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::bankreconciliation)
{
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);
    // initDatabase must run before loadBankLedgers, which returns without filling the choice list
    // while the database is not open.
    initDatabase();

    QTableWidget *grid = ui->tableBrsGrid;
    grid->setColumnCount(BankReconciliationData::ColumnCount);
    grid->setHorizontalHeaderLabels(BankReconciliationData::columnHeaders());
    // The narration takes the room that is left; every other column fits its
    // heading and figures (stretched alike, "Bank Clear Date (YYYY-MM-DD)" was cut).
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setSectionResizeMode(BankReconciliationData::ColNarration, QHeaderView::Stretch);
    grid->setColumnHidden(BankReconciliationData::ColId, true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);

    loadBankLedgers();
    // Bank heads saved, renamed or deleted on the head master since are
    // listed as they are now whenever the screen comes forward again.
    reloadWhenBroughtForward(this, [this] { loadBankLedgers(); });
}

bankreconciliation::~bankreconciliation()
{
    delete ui;
}

void bankreconciliation::initDatabase()
{
    // Files made before the clearing date existed get the column here.
    m_db = ::initDatabase(DbForm::Standard, this, {BankReconciliationData::clearDateColumnStatement()});
}

void bankreconciliation::loadBankLedgers()
{
    if (!m_db.isOpen())
        return;
    refillChoices(ui->cmbBankLedger, QStringLiteral("--- Choose Active Bank Ledger ---"),
                  BankReconciliationData::loadBankLedgers(m_db));
}

void bankreconciliation::on_btnLoadTransactions_clicked()
{
    loadBankLines();
}

void bankreconciliation::loadBankLines()
{
    QTableWidget *grid = ui->tableBrsGrid;
    grid->setRowCount(0);
    // Index 0 is the prompt entry refillChoices puts first, so with no ledger chosen the grid
    // stays empty and both labels read zero.
    if (ui->cmbBankLedger->currentIndex() < 1) {
        ui->lblCompanyBalance->setText(QStringLiteral("Balance as per Software: ₹ 0.00"));
        ui->lblActualBankBalance->setText(QStringLiteral("Balance as per Bank Statement: ₹ 0.00"));
        return;
    }
    const QString name = ui->cmbBankLedger->currentText().trimmed();
    // load is called without a day, so it reads the lines dated up to today.
    const BankReconciliationData::Reconciliation reconciliation = BankReconciliationData::load(m_db, name);
    // With the database closed, load returns ok false and no error, so only an open database shows
    // the prompt; either way the grid keeps zero rows and the labels keep their earlier text.
    if (!reconciliation.ok) {
        if (m_db.isOpen())
            Prompts::critical(this, QStringLiteral("Data Error"),
                              QStringLiteral("Failed to load bank reconciliation data: ") + reconciliation.error);
        return;
    }

    // Rows follow the uncleared list in voucher date order; a row's position later becomes the
    // 1-based row number the save reports.
    grid->setRowCount(reconciliation.uncleared.size());
    for (int row = 0; row < reconciliation.uncleared.size(); ++row) {
        const BankReconciliationData::Line &line = reconciliation.uncleared.at(row);
        grid->setItem(row, BankReconciliationData::ColId, readOnlyCell(QString::number(line.id)));
        grid->setItem(row, BankReconciliationData::ColDate, readOnlyCell(line.date));
        grid->setItem(row, BankReconciliationData::ColNumber, readOnlyCell(line.number));
        grid->setItem(row, BankReconciliationData::ColNarration, readOnlyCell(line.narration));
        grid->setItem(row, BankReconciliationData::ColDebit, amountCell(line.debitPaise));
        grid->setItem(row, BankReconciliationData::ColCredit, amountCell(line.creditPaise));
        grid->setItem(row, BankReconciliationData::ColClearDate, clearDateCell());
    }
    // The two balances differ by the uncleared lines alone: opening 100.00 Dr, an uncleared debit
    // of 40.00 and a cleared debit of 50.00 give a book balance of 190.00 Dr and a cleared balance
    // of 150.00 Dr.
    ui->lblCompanyBalance->setText(BankReconciliationData::bookLabel(reconciliation.bookPaise));
    ui->lblActualBankBalance->setText(BankReconciliationData::bankLabel(reconciliation.clearedPaise));
}

void bankreconciliation::on_btnSaveReconciliation_clicked()
{
    if (!m_db.isOpen())
        return;
    const QTableWidget *grid = ui->tableBrsGrid;
    QList<BankReconciliationData::ClearDate> dates;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QTableWidgetItem *id = grid->item(row, BankReconciliationData::ColId);
        const QTableWidgetItem *date = grid->item(row, BankReconciliationData::ColClearDate);
        // A row missing its id or date cell is left out of the save rather than stopping it.
        if (!id || !date)
            continue;
        // row + 1 gives the 1-based row the invalid-date warning names; the hidden id text turns
        // back into the line's id, and the date goes as typed, trimmed later by saveClearDates.
        dates << BankReconciliationData::ClearDate{row + 1, id->text().toLongLong(), date->text()};
    }

    // saveClearDates writes all dates or none, so after InvalidDate or Failed nothing is stored
    // and the typed dates stay in the grid to be corrected.
    const BankReconciliationData::SaveOutcome saved = BankReconciliationData::saveClearDates(m_db, dates);
    switch (saved.status) {
    case BankReconciliationData::SaveOutcome::NothingToSave:
        Prompts::information(this, QStringLiteral("No Changes"),
                             QStringLiteral("No valid clear dates were entered. Double-click the clear date column "
                                            "to reconcile entries."));
        break;
    case BankReconciliationData::SaveOutcome::InvalidDate:
        Prompts::warning(this, QStringLiteral("Invalid Format"),
                         QStringLiteral("Row %1 has an invalid date format. Please use YYYY-MM-DD (e.g., 2026-06-15).")
                             .arg(saved.invalidRow));
        break;
    case BankReconciliationData::SaveOutcome::Failed:
        Prompts::critical(this, QStringLiteral("Database Error"),
                          QStringLiteral("Failed to save reconciliation: ") + saved.error);
        break;
    case BankReconciliationData::SaveOutcome::Saved:
        Prompts::information(this, QStringLiteral("Reconciliation Saved"),
                             QStringLiteral("Successfully reconciled %1 transactions with the bank passbook!")
                                 .arg(saved.updated));
        // The grid reloads only after a save: the lines just cleared leave it and the cleared
        // balance takes them in.
        loadBankLines();
        break;
    }
}
