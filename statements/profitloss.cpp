// The income and expenditure (profit and loss) statement: expenses and incomes side by side with their totals and the net result.
#include "statements/profitloss.h"
#include "ui_profitloss.h"

#include "core/busycursor.h"
#include "core/masterwidgets.h"
#include "core/apppaths.h"
#include "core/clock.h"
#include "core/csv.h"
#include "core/database.h"
#include "core/prompts.h"
#include "core/screenwindow.h"
#include "core/textformat.h"
#include "statements/profitlossdata.h"
#include "statements/statementsources.h"
#include "statements/statementwidgets.h"

#include <QHeaderView>

namespace {

// The name column stretches and the amount column sizes to its text. Rows are selected whole and
// cannot be edited, so the cells the export reads back through tableTexts keep the computed texts.
void setUpTable(QTableWidget *table, const QString &title)
{
    table->setColumnCount(2);
    table->setHorizontalHeaderLabels({title, QStringLiteral("Amount (₹)")});
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// The row is appended after the current last row. Its amount arrives as whole paise and goes
// through fromPaise and formatMoney, as the totals do, so row and total texts share one format.
void appendRow(QTableWidget *table, const ProfitLossData::Row &row, const QColor &colour)
{
    const int at = table->rowCount();
    table->insertRow(at);
    table->setItem(at, 0, StatementWidgets::textCell(row.name));
    table->setItem(at, 1, StatementWidgets::amountCell(formatMoney(fromPaise(row.amountPaise)), colour));
}

} // namespace

// The order matters: setupUi creates the tables, initDatabase opens m_db, and only then does
// calculateProfitLoss fill the first view. If the database is not open, the screen starts with
// empty tables.
profitloss::profitloss(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::profitloss)
{
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);
    initDatabase();
    setUpTable(ui->tableExpenses, QStringLiteral("Expenses / Outflows"));
    setUpTable(ui->tableIncomes, QStringLiteral("Incomes / Revenues"));
    calculateProfitLoss();
}

profitloss::~profitloss()
{
    delete ui;
}

void profitloss::initDatabase()
{
    // The leading :: calls the free initDatabase rather than this member, which would otherwise
    // call itself.
    m_db = ::initDatabase(DbForm::Bare, this);
}

bool profitloss::tableExists(const QString &table) const
{
    return hasTable(m_db, table);
}

void profitloss::on_btnCalculatePL_clicked()
{
    calculateProfitLoss();
}

void profitloss::calculateProfitLoss()
{
    // A closed database returns at once, leaving the tables and labels as they were.
    if (!m_db.isOpen())
        return;
    // Every voucher, receipt and salary on record is read and summed.
    const BusyCursor busy;
    // Both tables are emptied before refilling, so pressing Calculate again replaces the rows
    // instead of adding a second copy.
    ui->tableExpenses->setRowCount(0);
    ui->tableIncomes->setRowCount(0);

    // This gather overload reads everything up to Clock::today().
    const ProfitLossData::Statement statement = ProfitLossData::compute(StatementSources::gather(m_db));
    for (const ProfitLossData::Row &row : statement.expenses)
        appendRow(ui->tableExpenses, row, QColor(QStringLiteral("#d35400")));
    for (const ProfitLossData::Row &row : statement.incomes)
        appendRow(ui->tableIncomes, row, QColor(QStringLiteral("#1b5e20")));

    ui->lblTotalExpReadout->setText(ProfitLossData::expenseLabel(statement.expensePaise()));
    ui->lblTotalIncReadout->setText(ProfitLossData::incomeLabel(statement.incomePaise()));
    ui->lblNetResult->setText(ProfitLossData::netResultText(statement.netPaise()));
    ui->lblNetResult->setStyleSheet(ProfitLossData::netResultStyle(statement.netPaise()));
}

void profitloss::on_btnPrintPL_clicked()
{
    // The check looks only at row counts: a statement whose ledgers all round to zero has no rows
    // and is not exported.
    if (ui->tableExpenses->rowCount() == 0 && ui->tableIncomes->rowCount() == 0) {
        Prompts::warning(this, QStringLiteral("Empty Report"), QStringLiteral("There is no financial data to export."));
        return;
    }
    const QString fileName = Prompts::getSaveFileName(
        this, QStringLiteral("Export P&L to Excel"),
        AppPaths::documentsFilePath(ProfitLossData::exportFileName(Clock::today())),
        QStringLiteral("Excel CSV Files (*.csv);;All Files (*)"));
    // An empty name means the save dialog was cancelled.
    if (fileName.isEmpty())
        return;
    // The file is built from the shown cell and label texts, not from a fresh compute. It
    // therefore matches the screen, even if the data has changed since the last Calculate.
    const QList<SpreadsheetRow> records = ProfitLossData::csvRecords(
        Clock::today(), tableTexts(ui->tableIncomes), tableTexts(ui->tableExpenses),
        ui->lblTotalIncReadout->text(), ui->lblTotalExpReadout->text(), ui->lblNetResult->text());
    if (!writeCsvFile(fileName, records)) {
        Prompts::critical(this, QStringLiteral("Export Error"),
                          QStringLiteral("Failed to create the file. Ensure it is not open in Excel."));
        return;
    }
    Prompts::information(this, QStringLiteral("Export Successful"),
                         QStringLiteral("Profit & Loss statement successfully exported to Excel!\n\nSaved at:\n") + fileName);
}
