// The opening-balance screen: sets the opening amount and side of each ledger account.
#include "accounts/openingbalance.h"
#include "ui_openingbalance.h"

#include "accounts/openingbalancedata.h"
#include "core/database.h"
#include "core/masterwidgets.h"
#include "core/prompts.h"
#include "core/screenwindow.h"
#include "core/textformat.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidgetItem>

namespace {

QTableWidgetItem *gridItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

// The database is opened, and the two opening columns added, before either list is filled; both
// loaders return at once when the connection is not open, leaving the combo and grid empty.
openingbalance::openingbalance(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::openingbalance)
{
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);

    // The columns are name, group, opening amount and side. on_tableOpeningList_cellClicked reads
    // columns 0, 2 and 3 by these positions, so changing the order means changing it too.
    QTableWidget *grid = ui->tableOpeningList;
    grid->setColumnCount(4);
    grid->setHorizontalHeaderLabels({QStringLiteral("Ledger Name"), QStringLiteral("Account Group"),
                                     QStringLiteral("Opening Balance (₹)"), QStringLiteral("Balance Type")});
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);

    initDatabase();
    loadLedgerCombo();
    loadOpeningGrid();
    // Heads saved, renamed or deleted on the head master since, and openings
    // set there, are listed as they are now whenever the screen comes
    // forward again.
    reloadWhenBroughtForward(this, [this] {
        loadLedgerCombo();
        loadOpeningGrid();
    });
}

openingbalance::~openingbalance()
{
    delete ui;
}

// m_db holds the connection for every later read and save on this screen.
void openingbalance::initDatabase()
{
    // The two ALTERs fail harmlessly where the columns exist already.
    m_db = ::initDatabase(DbForm::Standard, this, OpeningBalanceData::columnStatements());
}

// refillChoices puts the placeholder first, which is why on_btnUpdateBalance_clicked treats index
// 0 as no choice.
void openingbalance::loadLedgerCombo()
{
    if (!m_db.isOpen())
        return;
    refillChoices(ui->cmbLedgerSelect, QStringLiteral("--- Select Account Head ---"),
                  OpeningBalanceData::loadAccountNames(m_db));
}

void openingbalance::loadOpeningGrid()
{
    if (!m_db.isOpen())
        return;
    QTableWidget *grid = ui->tableOpeningList;
    // The grid's signals are blocked while rows are removed and rebuilt, so no cell or selection
    // handler runs on a half-filled table.
    const QSignalBlocker blocker(grid);
    // Setting the count to zero first drops every old item before the new row count is set.
    grid->setRowCount(0);

    const QList<OpeningBalanceData::OpeningRow> rows = OpeningBalanceData::loadOpenings(m_db);
    grid->setRowCount(rows.size());
    // Only the amount column gets this bold font; the other cells keep the grid's font.
    QFont amountFont(QStringLiteral("Segoe UI"));
    amountFont.setBold(true);
    for (int row = 0; row < rows.size(); ++row) {
        const OpeningBalanceData::OpeningRow &opening = rows.at(row);
        grid->setItem(row, 0, gridItem(opening.name));
        grid->setItem(row, 1, gridItem(opening.group));

        QTableWidgetItem *amount = gridItem(formatMoney(opening.opening));
        amount->setFont(amountFont);
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(row, 2, amount);

        QTableWidgetItem *side = gridItem(opening.side);
        side->setTextAlignment(Qt::AlignCenter);
        // "Dr" is shown in green and any other side, "Cr" included, in red.
        side->setForeground(QColor(opening.side == QLatin1String("Dr") ? "#1b5e20" : "#b71c1c"));
        grid->setItem(row, 3, side);
    }
}

// Copies a clicked row into the form. The name is matched by exact, case-sensitive text among the
// combo's entries; when no entry matches, the combo keeps its current choice while the amount and
// side are still copied.
void openingbalance::on_tableOpeningList_cellClicked(int row, int /*column*/)
{
    const QTableWidget *grid = ui->tableOpeningList;
    const QTableWidgetItem *name = grid->item(row, 0);
    const QTableWidgetItem *amount = grid->item(row, 2);
    const QTableWidgetItem *side = grid->item(row, 3);
    // A row missing any of the three cells is ignored, so nothing in the form changes.
    if (!name || !amount || !side)
        return;
    const int index = ui->cmbLedgerSelect->findText(name->text(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        ui->cmbLedgerSelect->setCurrentIndex(index);
    // The amount is the grid's formatted text. It is parsed again by parseOpeningAmount on save,
    // which accepts grouping commas.
    ui->txtOpeningAmt->setText(amount->text());
    // Index 0 of the balance-type combo stands for Dr and 1 for Cr; on save, sideOf decides the
    // side from the chosen text, not the index.
    ui->cmbBalType->setCurrentIndex(side->text() == QLatin1String("Dr") ? 0 : 1);
}

void openingbalance::on_btnCancel_clicked()
{
    // Nothing is cleared unless Yes is chosen, and No is the default button.
    if (Prompts::question(this, QStringLiteral("Confirm Action"), QStringLiteral("Are you sure you want to clear the form?"),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    ui->cmbLedgerSelect->setCurrentIndex(0);
    ui->cmbBalType->setCurrentIndex(0);
    ui->txtOpeningAmt->setText(QStringLiteral("0.00"));
    // Only the form and the selection are reset; the grid's rows stay as loaded.
    ui->tableOpeningList->clearSelection();
}

void openingbalance::on_btnUpdateBalance_clicked()
{
    const QString name = ui->cmbLedgerSelect->currentText().trimmed();
    const QString amountText = ui->txtOpeningAmt->text().trimmed();
    // The placeholder at index 0 is refused, as is any name containing "---" and an empty amount.
    if (ui->cmbLedgerSelect->currentIndex() == 0 || name.contains(QLatin1String("---")) || amountText.isEmpty()) {
        Prompts::warning(this, QStringLiteral("Validation Failure"),
                         QStringLiteral("Please select a valid Account Head and enter an opening amount."));
        return;
    }
    double amount = 0.0;
    // When the amount is refused, nothing is written and the form keeps what was typed.
    if (!OpeningBalanceData::parseOpeningAmount(amountText, &amount)) {
        Prompts::warning(this, QStringLiteral("Invalid Amount"), QStringLiteral("Please enter a valid positive number."));
        return;
    }
    const QString side = OpeningBalanceData::sideOf(ui->cmbBalType->currentText());

    const OpeningBalanceData::SaveOutcome saved = OpeningBalanceData::saveOpening(m_db, name, amount, side);
    switch (saved.status) {
    case OpeningBalanceData::SaveOutcome::Saved:
        Prompts::information(this, QStringLiteral("Success"),
                             QStringLiteral("Opening balance for '%1' updated successfully.").arg(name));
        // After a save the form goes back to the placeholder, Dr and 0.00, and the grid is reread;
        // the combo itself is not refilled.
        ui->txtOpeningAmt->setText(QStringLiteral("0.00"));
        ui->cmbLedgerSelect->setCurrentIndex(0);
        ui->cmbBalType->setCurrentIndex(0);
        loadOpeningGrid();
        break;
    case OpeningBalanceData::SaveOutcome::NoSuchAccount:
        // An account removed since the list was last filled (or stored with
        // blanks around its name) cannot be updated.
        Prompts::warning(this, QStringLiteral("Account Not Found"),
                         QStringLiteral("No ledger account named '%1' was found, so no opening balance was saved. "
                                        "It may have been removed since this list was filled.").arg(name));
        break;
    case OpeningBalanceData::SaveOutcome::Failed:
        Prompts::critical(this, QStringLiteral("Database Error"),
                          QStringLiteral("Failed to update opening balance:\n") + saved.error);
        break;
    }
}
