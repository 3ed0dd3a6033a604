// The balance sheet: liabilities and capital beside assets, with the profit and loss block, a suspense row when they differ, and the tally status.
#include "statements/balancesheet.h"
#include "ui_balancesheet.h"

#include "core/busycursor.h"
#include "core/masterwidgets.h"
#include "core/apppaths.h"
#include "core/clock.h"
#include "core/csv.h"
#include "core/database.h"
#include "core/prompts.h"
#include "core/screenwindow.h"
#include "core/textformat.h"
#include "statements/balancesheetdata.h"
#include "statements/statementsources.h"
#include "statements/statementwidgets.h"

#include <QHeaderView>

namespace {

const char kTableStyle[] =
    "QTableWidget { background-color: #f4fbf4; color: #000000; font-family: 'Segoe UI'; font-size: 10pt; "
    "gridline-color: #c8e6c9; border: 1px solid #2e7d32; } QHeaderView::section { background-color: #2e7d32; "
    "color: #ffffff; font-weight: bold; border: 1px solid #1b5e20; padding: 5px; }";

// Gives a table the two columns every statement row fills. The caption stretches over the free
// width, the amount fits its widest figure, and the table takes no edits, focus or word wrap.
void setUpTable(QTableWidget *table, const QString &title)
{
    table->setColumnCount(2);
    table->setHorizontalHeaderLabels({title, QStringLiteral("Amount (₹)")});
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(true);
    table->setWordWrap(false);
    table->setCornerButtonEnabled(false);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->setVisible(false);
    table->setFocusPolicy(Qt::NoFocus);
    table->setStyleSheet(QString::fromUtf8(kTableStyle));
}

// A ledger row as addStatementRow appends it; block and suspense rows get their own look.
void addStatementRow(QTableWidget *table, int &row, const BalanceSheetData::Row &entry, bool loss)
{
    using BalanceSheetData::Row;
    // row is the caller's counter: the row is inserted at that index and the counter is advanced
    // at the end, so successive calls append in order.
    table->insertRow(row);
    QTableWidgetItem *label = StatementWidgets::textCell(entry.label);
    // Amounts are held as whole paise and turned into money text only here; a block header carries
    // a caption alone, so its amount cell stays empty.
    QTableWidgetItem *amount = StatementWidgets::amountCell(
        entry.kind == Row::BlockHeader ? QString() : formatMoney(fromPaise(entry.amountPaise)));
    switch (entry.kind) {
    case Row::Ledger:
        if (entry.bold) {
            StatementWidgets::makeBold(label);
            StatementWidgets::makeBold(amount);
        }
        break;
    case Row::BlockHeader:
        StatementWidgets::makeBold(label);
        // The sheet's loss flag tints the profit and loss header pale red, and pale green
        // otherwise; the result row below follows with orange or dark green.
        label->setBackground(QColor(loss ? QStringLiteral("#fbe9e7") : QStringLiteral("#e8f5e9")));
        break;
    case Row::BlockIncome:
    case Row::BlockExpense:
        break;
    case Row::BlockResult: {
        const QColor colour(loss ? QStringLiteral("#d35400") : QStringLiteral("#1b5e20"));
        for (QTableWidgetItem *item : {label, amount}) {
            StatementWidgets::makeBold(item);
            item->setForeground(colour);
        }
        break;
    }
    // A suspense row, present when the two sides differ, is bold red in both cells.
    case Row::Suspense:
        for (QTableWidgetItem *item : {label, amount}) {
            StatementWidgets::makeBold(item);
            item->setForeground(QColor(QStringLiteral("#b71c1c")));
        }
        break;
    }
    table->setItem(row, 0, label);
    table->setItem(row, 1, amount);
    ++row;
}

} // namespace

// The database is opened before the tables are set up and the first calculation runs, so the sheet
// is drawn as soon as the screen is built.
balancesheet::balancesheet(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::balancesheet)
{
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);
    initDatabase();
    setUpTable(ui->tableLiabilities, QStringLiteral("Liabilities & Capital"));
    setUpTable(ui->tableAssets, QStringLiteral("Assets (Cash & Bank)"));
    calculateBalanceSheet();
}

balancesheet::~balancesheet()
{
    delete ui;
}

void balancesheet::initDatabase()
{
    m_db = ::initDatabase(DbForm::Quiet, this);
}

bool balancesheet::tableExists(const QString &table) const
{
    return hasTable(m_db, table);
}

void balancesheet::on_btnCalculateBS_clicked()
{
    calculateBalanceSheet();
}

void balancesheet::calculateBalanceSheet()
{
    // A connection that failed when the screen was built is tried again on each calculation; while
    // it stays closed the tables are left unchanged.
    if (!m_db.isOpen())
        initDatabase();
    if (!m_db.isOpen())
        return;
    // Every voucher, receipt and salary on record is read and summed.
    BusyCursor busy;
    // The day is read once, so the sources gathered and the date the export later states are the
    // same.
    const QDate asOn = Clock::today();
    const StatementSources::Sources sources =
        StatementSources::gather(m_db, asOn, StatementSources::Payroll::WithPayingLedgers);
    if (!sources.paymentsOk) {
        // Without the paying ledgers every salary and advance would be taken
        // from "Cash Account": a sheet that tallies and is wrong. Say so and
        // leave the sheet shown as it was.
        Prompts::critical(this, QStringLiteral("Database Error"),
                          QStringLiteral("Could not read which cash and bank ledgers paid the salaries and advances; "
                                         "the balance sheet was not drawn up.\n\n")
                              + sources.paymentsError);
        return;
    }
    // Both tables are emptied only once the sources are known good, and m_asOn moves with them, so
    // the stored date always belongs to the sheet on screen.
    ui->tableLiabilities->setRowCount(0);
    ui->tableAssets->setRowCount(0);
    m_asOn = asOn;

    const BalanceSheetData::Sheet sheet = BalanceSheetData::compute(sources);
    // Each side keeps its own row counter, since the two lists need not be of equal length.
    int liabilityRow = 0, assetRow = 0;
    for (const BalanceSheetData::Row &row : sheet.liabilities)
        addStatementRow(ui->tableLiabilities, liabilityRow, row, sheet.loss);
    for (const BalanceSheetData::Row &row : sheet.assets)
        addStatementRow(ui->tableAssets, assetRow, row, sheet.loss);

    ui->lblTotalLiabilities->setText(BalanceSheetData::liabilitiesLabel(sheet.liabilitiesPaise));
    ui->lblTotalAssets->setText(BalanceSheetData::assetsLabel(sheet.assetsPaise));
    // tallied() sets both the box's colour and its title, and the CSV export copies that title as
    // the tally status.
    ui->auditTallyBox->setStyleSheet(BalanceSheetData::statusStyle(sheet.tallied()));
    ui->auditTallyBox->setTitle(BalanceSheetData::statusTitle(sheet.tallied()));
}

void balancesheet::on_btnPrintBS_clicked()
{
    // Two empty tables mean no sheet has been drawn yet, for instance because the database never
    // opened or the paying ledgers could not be read.
    if (ui->tableLiabilities->rowCount() == 0 && ui->tableAssets->rowCount() == 0) {
        Prompts::warning(this, QStringLiteral("Empty Report"), QStringLiteral("There is no financial data to export."));
        return;
    }
    const QString fileName = Prompts::getSaveFileName(
        this, QStringLiteral("Export Balance Sheet"),
        AppPaths::documentsFilePath(BalanceSheetData::exportFileName(Clock::today())),
        QStringLiteral("CSV Files (*.csv);;All Files (*)"));
    if (fileName.isEmpty())
        return;
    // The sheet is as on the day it was drawn up, which the file states.
    const QList<SpreadsheetRow> records = BalanceSheetData::csvRecords(
        m_asOn.isValid() ? m_asOn : Clock::today(), tableTexts(ui->tableLiabilities),
        tableTexts(ui->tableAssets), ui->lblTotalLiabilities->text(), ui->lblTotalAssets->text(),
        ui->auditTallyBox->title());
    // A file that could not be created is reported and never announced as exported.
    if (!writeCsvFile(fileName, records)) {
        Prompts::critical(this, QStringLiteral("Export Error"), QStringLiteral("Failed to create the file."));
        return;
    }
    Prompts::information(this, QStringLiteral("Export Successful"), QStringLiteral("Balance Sheet exported successfully!"));
}
