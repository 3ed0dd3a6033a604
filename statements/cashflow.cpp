// The cash flow statement: the cash and bank opening, operating, investing and financing flows with their nets, and the closing balance.
#include "statements/cashflow.h"
#include "ui_cashflow.h"

#include "core/busycursor.h"
#include "core/masterwidgets.h"
#include "core/apppaths.h"
#include "core/clock.h"
#include "core/csv.h"
#include "core/database.h"
#include "core/prompts.h"
#include "core/screenwindow.h"
#include "core/textformat.h"
#include "statements/cashflowdata.h"
#include "statements/statementsources.h"
#include "statements/statementwidgets.h"

#include <QHeaderView>

namespace {

// Green marks money in, a positive net and a closing balance of zero or more; orange marks money
// out and a negative net; red marks only a closing balance below zero.
const QColor kGreen(QStringLiteral("#1b5e20"));
const QColor kOrange(QStringLiteral("#d35400"));
const QColor kRed(QStringLiteral("#b71c1c"));

} // namespace

cashflow::cashflow(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::cashflow)
{
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);

    // The grid gets the four columns of CashFlowData::columnHeaders (particulars, inflow, outflow,
    // net), which is why the row helpers below fill columns 0 to 3 and the balances go in column
    // 3.
    StatementWidgets::setUpGrid(ui->tableCashFlowGrid, CashFlowData::columnHeaders());

    // Computing here means the screen opens already filled; the calculate button only repeats the
    // same work.
    initDatabase();
    calculateCashFlow();
}

cashflow::~cashflow()
{
    delete ui;
}

void cashflow::initDatabase()
{
    m_db = ::initDatabase(DbForm::Standard, this);
}

bool cashflow::tableExists(const QString &table) const
{
    return hasTable(m_db, table);
}

void cashflow::on_btnCalculateCF_clicked()
{
    calculateCashFlow();
}

void cashflow::addSectionHeader(const QString &heading)
{
    QTableWidget *table = ui->tableCashFlowGrid;
    const int row = table->rowCount();
    table->insertRow(row);
    QTableWidgetItem *title = StatementWidgets::textCell(heading);
    StatementWidgets::makeBold(title, 10);
    title->setForeground(QColor(QStringLiteral("#0d47a1")));
    table->setItem(row, 0, title);
    // The blank cells are made unselectable, so selecting a heading row picks up only its title.
    for (int column = 1; column < 4; ++column) {
        QTableWidgetItem *empty = StatementWidgets::textCell(QString());
        empty->setFlags(empty->flags() & ~Qt::ItemIsSelectable);
        table->setItem(row, column, empty);
    }
}

void cashflow::addFlowRow(const QString &name, double inflow, double outflow, int &row)
{
    QTableWidget *table = ui->tableCashFlowGrid;
    // Both amounts are turned back into whole paise before anything is decided, so the colours and
    // texts follow the rounded figures: an inflow of 12000.00 and an outflow of 3000.00 give a net
    // of 900000 paise, shown green as "9000.00 In (+)". A zero amount gets a default colour.
    const qint64 in = toPaise(inflow), out = toPaise(outflow), net = in - out;
    table->insertRow(row);
    table->setItem(row, 0, StatementWidgets::textCell(QStringLiteral("   ") + name));
    table->setItem(row, 1, StatementWidgets::amountCell(CashFlowData::inflowText(in), in > 0 ? kGreen : QColor()));
    table->setItem(row, 2, StatementWidgets::amountCell(CashFlowData::outflowText(out), out > 0 ? kOrange : QColor()));
    table->setItem(row, 3, StatementWidgets::amountCell(CashFlowData::netText(net),
                                                        net != 0 ? (net < 0 ? kOrange : kGreen) : QColor()));
    // Advancing the caller's position puts the next flow row directly beneath this one.
    ++row;
}

void cashflow::calculateCashFlow()
{
    // One attempt is made to reopen a closed connection. If it is still closed, the method returns
    // before the table is cleared, so the rows already shown stay.
    if (!m_db.isOpen())
        initDatabase();
    if (!m_db.isOpen())
        return;
    // Every voucher, receipt and salary on record is read and summed.
    const BusyCursor busy;
    QTableWidget *table = ui->tableCashFlowGrid;
    // Clearing first keeps a repeated calculation from appending a second copy of the statement.
    table->setRowCount(0);

    const CashFlowData::Statement statement = CashFlowData::compute(StatementSources::gather(m_db));
    // The next flow row goes at this position. It is reset to the row count after each appended
    // heading, opening or closing row, so flow rows always follow the latest of these.
    int position = 0;
    for (const CashFlowData::TableRow &row : CashFlowData::tableRows(statement)) {
        switch (row.kind) {
        case CashFlowData::TableRow::Heading:
            addSectionHeader(row.particulars);
            position = table->rowCount();
            break;
        case CashFlowData::TableRow::FlowRow:
            addFlowRow(row.particulars, fromPaise(row.inPaise), fromPaise(row.outPaise), position);
            break;
        case CashFlowData::TableRow::Opening:
        case CashFlowData::TableRow::Closing: {
            const int at = table->rowCount();
            table->insertRow(at);
            QTableWidgetItem *label = StatementWidgets::textCell(row.particulars);
            StatementWidgets::makeBold(label, 10);
            QTableWidgetItem *amount = StatementWidgets::amountCell(formatRupees(fromPaise(row.balancePaise)));
            // The opening is bold at 10 pt. The closing is bold at 11 pt and coloured by its sign.
            if (row.kind == CashFlowData::TableRow::Opening) {
                StatementWidgets::makeBold(amount, 10);
            } else {
                StatementWidgets::makeBold(amount, 11);
                amount->setForeground(row.balancePaise >= 0 ? kGreen : kRed);
            }
            table->setItem(at, 0, label);
            // Opening and closing balances have an item only in the net column; the inflow and
            // outflow columns are left without items.
            table->setItem(at, 3, amount);
            position = table->rowCount();
            break;
        }
        }
    }
    ui->lblNetChangeReadout->setText(CashFlowData::readoutText(statement));
    ui->lblNetChangeReadout->setStyleSheet(CashFlowData::readoutStyle(statement));
}

void cashflow::on_btnPrintCF_clicked()
{
    // tableRows always yields at least the opening, heading A, its net and the closing, so the
    // table is empty only when no calculation has filled it.
    if (ui->tableCashFlowGrid->rowCount() == 0) {
        Prompts::warning(this, QStringLiteral("Empty Report"), QStringLiteral("No data to export."));
        return;
    }
    const QString fileName = Prompts::getSaveFileName(
        this, QStringLiteral("Export Cash Flow"),
        AppPaths::documentsFilePath(QString::fromLatin1(CashFlowData::kExportFileName)),
        QStringLiteral("CSV Files (*.csv)"));
    if (fileName.isEmpty())
        return;
    // The file is built from what the screen shows (headers, cell texts and readout), not
    // recomputed, so it matches the table even if the records have changed since.
    const QList<SpreadsheetRow> records = CashFlowData::csvRecords(
        Clock::today(), StatementWidgets::headerTexts(ui->tableCashFlowGrid),
        tableTexts(ui->tableCashFlowGrid), ui->lblNetChangeReadout->text());
    if (!writeCsvFile(fileName, records)) {
        Prompts::critical(this, QStringLiteral("Error"), QStringLiteral("Failed to create file. Ensure it is not open in Excel."));
        return;
    }
    Prompts::information(this, QStringLiteral("Exported"), QStringLiteral("Cash Flow exported successfully to Excel!"));
}
