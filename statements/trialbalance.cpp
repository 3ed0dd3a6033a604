// The receipts-and-payments summary: every sum received into or paid out of cash and bank, its totals and the closing figure.
#include "statements/trialbalance.h"
#include "ui_trialbalance.h"

#include "core/busycursor.h"
#include "core/masterwidgets.h"
#include "core/apppaths.h"
#include "core/clock.h"
#include "core/csv.h"
#include "core/database.h"
#include "core/prompts.h"
#include "core/screenwindow.h"
#include "statements/statementsources.h"
#include "statements/statementwidgets.h"
#include "statements/trialbalancedata.h"

#include <QHeaderView>

trialbalance::trialbalance(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::trialbalance)
{
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);
    // The connection has to be open before the refresh at the end of the constructor; if it is not
    // open, that refresh returns and the table stays empty.
    initDatabase();
    ui->lblTitle->setText(QStringLiteral("School Financial Summary (Receipts & Payments)"));

    // The headers and column modes are set once here; a refresh only replaces rows, so the layout
    // persists across refreshes.
    StatementWidgets::setUpGrid(ui->tableTrialGrid, TrialBalanceData::columnHeaders());

    refreshTrialBalance();
}

trialbalance::~trialbalance()
{
    delete ui;
}

void trialbalance::initDatabase()
{
    m_db = ::initDatabase(DbForm::Plain, this);
}

void trialbalance::on_btnRefreshTrial_clicked()
{
    refreshTrialBalance();
}

void trialbalance::refreshTrialBalance()
{
    // With a closed connection the table, totals and closing title keep whatever they last showed,
    // neither cleared nor recomputed.
    if (!m_db.isOpen())
        return;
    // Every voucher, receipt and salary on record is read and summed.
    const BusyCursor busy;
    QTableWidget *table = ui->tableTrialGrid;
    table->setRowCount(0);

    // The day is kept so that an export later states the day these figures were computed, even if
    // the clock has passed midnight since.
    m_asOn = Clock::today();
    // gather runs with the default Payroll::TotalsOnly, so the paying ledgers of payroll vouchers
    // are not read; compute uses only the totals.
    const TrialBalanceData::Summary summary = TrialBalanceData::compute(StatementSources::gather(m_db, m_asOn));
    table->setRowCount(summary.rows.size());
    for (int row = 0; row < summary.rows.size(); ++row) {
        const TrialBalanceData::Row &entry = summary.rows.at(row);
        QTableWidgetItem *particulars = StatementWidgets::textCell(entry.particulars);
        StatementWidgets::makeBold(particulars);
        // amountText gives "-" for a side not above 0; the comparisons below use it to leave such
        // cells uncoloured and draw real amounts green when received and red when paid.
        const QString received = TrialBalanceData::amountText(entry.receivedPaise);
        const QString paid = TrialBalanceData::amountText(entry.paidPaise);
        table->setItem(row, 0, particulars);
        table->setItem(row, 1, StatementWidgets::textCell(entry.category));
        table->setItem(row, 2, StatementWidgets::amountCell(
                                   received, received == QLatin1String("-") ? QColor() : QColor(QStringLiteral("#1b5e20"))));
        table->setItem(row, 3, StatementWidgets::amountCell(
                                   paid, paid == QLatin1String("-") ? QColor() : QColor(QStringLiteral("#b71c1c"))));
    }

    ui->lblTotalDebit->setText(TrialBalanceData::receivedLabel(summary.receivedPaise()));
    ui->lblTotalCredit->setText(TrialBalanceData::paidLabel(summary.paidPaise()));
    ui->tallyBox->setStyleSheet(QStringLiteral(
        "QGroupBox { color: #0277bd; font-weight: bold; font-size: 11pt; border: 2px solid #0277bd; }"));
    // The closing figure is received less paid and can be negative: 5000.00 received against
    // 5250.00 paid gives a title ending in "-250.00".
    ui->tallyBox->setTitle(TrialBalanceData::closingTitle(summary.closingPaise()));
}

void trialbalance::on_btnPrintTrial_clicked()
{
    // An empty table means either no refresh has filled it or every source gave nothing, and in
    // both cases there is nothing to write.
    if (ui->tableTrialGrid->rowCount() == 0) {
        Prompts::warning(this, QStringLiteral("Empty Record"), QStringLiteral("There is no financial data to export."));
        return;
    }
    const QString fileName = Prompts::getSaveFileName(
        this, QStringLiteral("Export Summary to Excel"),
        AppPaths::documentsFilePath(TrialBalanceData::exportFileName(Clock::today())),
        QStringLiteral("Excel CSV Files (*.csv);;All Files (*)"));
    // An empty file name ends the export here with no message and no file written.
    if (fileName.isEmpty())
        return;
    // The summary is as on the day it was drawn up, which the file states.
    const QList<SpreadsheetRow> records = TrialBalanceData::csvRecords(
        m_asOn.isValid() ? m_asOn : Clock::today(), StatementWidgets::headerTexts(ui->tableTrialGrid),
        tableTexts(ui->tableTrialGrid), ui->lblTotalDebit->text(), ui->lblTotalCredit->text(),
        ui->tallyBox->title());
    if (!writeCsvFile(fileName, records)) {
        Prompts::critical(this, QStringLiteral("Export Error"),
                          QStringLiteral("Failed to save the file. Please ensure it is not already open in Excel."));
        return;
    }
    Prompts::information(this, QStringLiteral("Export Successful"),
                         QStringLiteral("Financial Summary successfully exported to Excel!\n\nSaved at:\n") + fileName);
}
