// The staff salary report: the stored month records of a month, a year or all of them, with three totals.
#include "payroll/staffsalaryreport.h"
#include "ui_staffsalaryreport.h"

#include "core/clock.h"
#include "core/database.h"
#include "core/masterwidgets.h"
#include "core/screenwindow.h"
#include "core/textformat.h"
#include "payroll/staffsalaryreportdata.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidgetItem>

#include <memory>

namespace {

// The enum order matches the header labels set in the constructor. ColumnCount stays last, so it
// equals the six columns.
enum Column { ColSerial, ColName, ColDays, ColPresent, ColLoan, ColNet, ColumnCount };

// A plain cell with default alignment, used for the serial number, the name and the two day
// counts.
QTableWidgetItem *textCell(const QString &text)
{
    return new QTableWidgetItem(text);
}

// A right-aligned money cell. The generate slot builds two of these at 0 as patterns and copies
// each one per row with that row's figure.
QTableWidgetItem *amountCell(qint64 paise)
{
    auto *item = new QTableWidgetItem(formatMoney(fromPaise(paise)));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

staffsalaryreport::staffsalaryreport(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::staffsalaryreport)
{
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);
    // The connection is opened before the table is set up. DbForm::Plain creates no table, since
    // this screen only reads.
    initDatabase();

    QTableWidget *table = ui->tableSalaryReport;
    table->setColumnCount(ColumnCount);
    table->setHorizontalHeaderLabels({QStringLiteral("Staff ID Code"), QStringLiteral("Employee Full Name"),
                                      QStringLiteral("Month Days"), QStringLiteral("Present Days"),
                                      QStringLiteral("Loan Deduct (₹)"), QStringLiteral("Net Disbursed Amount (₹)")});
    QHeaderView *header = table->horizontalHeader();
    // The serial, day and loan columns fit their texts, while the name and net columns share the
    // spare width between them.
    header->setSectionResizeMode(ColSerial, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(ColName, QHeaderView::Stretch);
    header->setSectionResizeMode(ColDays, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(ColPresent, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(ColLoan, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(ColNet, QHeaderView::Stretch);
    sizeColumnsFromRowsInView(header);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Only one whole row can be selected at a time, and cells cannot be edited.
    table->setSelectionMode(QAbstractItemView::SingleSelection);
}

staffsalaryreport::~staffsalaryreport()
{
    delete ui;
}

void staffsalaryreport::initDatabase()
{
    m_db = ::initDatabase(DbForm::Plain, this);
}

void staffsalaryreport::loadPeriodFilters()
{
    {
        // The blockers stop the combos' signals while they are cleared, refilled and reset, so no
        // handler runs on a half-filled state. The block ends with the inner scope, before the
        // single explicit run.
        const QSignalBlocker quietMonth(ui->cmbMonth);
        const QSignalBlocker quietYear(ui->cmbYear);
        ui->cmbMonth->clear();
        ui->cmbYear->clear();
        // The old rows are dropped before the combos change, so no stale rows remain under the new
        // filters.
        ui->tableSalaryReport->setRowCount(0);
        ui->cmbMonth->addItems(StaffSalaryReportData::monthFilterItems());
        // The years offered are counted from Clock's today, so the list moves on with the
        // calendar.
        ui->cmbYear->addItems(StaffSalaryReportData::yearFilterItems(Clock::today().year()));
        // Every request opens on "All Months" and "All Years": every record.
        ui->cmbMonth->setCurrentIndex(0);
        ui->cmbYear->setCurrentIndex(0);
    }
    // This runs after the blockers are released, with both filters on their "All" items, so every
    // stored month record is listed.
    on_btnGeneratePayrollReport_clicked();
}

void staffsalaryreport::on_btnGeneratePayrollReport_clicked()
{
    QTableWidget *table = ui->tableSalaryReport;
    table->setRowCount(0);

    // The combo texts are passed as they stand. An "All" item matches its constant exactly and
    // sets no condition.
    const StaffSalaryReportData::Report report = StaffSalaryReportData::loadReport(
        m_db, ui->cmbMonth->currentText().trimmed(), ui->cmbYear->currentText().trimmed());

    // Filled at its final size in one go: a year of records is a few thousand rows.
    table->setRowCount(int(report.rows.size()));
    QFont netFont(QStringLiteral("Segoe UI"));
    netFont.setBold(true);
    // The amounts are copies of a styled pattern with their own text.
    const std::unique_ptr<QTableWidgetItem> loan(amountCell(0));
    const std::unique_ptr<QTableWidgetItem> net(amountCell(0));
    // Only the net pattern is bold, so every net cell copied from it is bold too.
    net->setFont(netFont);
    const QuietTableFill fill(table);
    for (int row = 0; row < report.rows.size(); ++row) {
        const StaffSalaryReportData::ReportRow &record = report.rows.at(row);
        // The serial is the row's position plus 1, not a stored id. For example, the third row
        // shows 3.
        table->setItem(row, ColSerial, textCell(QString::number(row + 1)));
        table->setItem(row, ColName, textCell(record.name));
        table->setItem(row, ColDays, textCell(QString::number(record.totalDays)));
        table->setItem(row, ColPresent, textCell(QString::number(record.presentDays)));
        table->setItem(row, ColLoan, copyWithText(*loan, formatMoney(fromPaise(record.loanPaise))));
        table->setItem(row, ColNet, copyWithText(*net, formatMoney(fromPaise(record.netPaise))));
    }

    // All three totals come from loadReport. A failed read leaves no rows and shows 0.00 in each
    // total. Gross here is loan plus net, summed row by row.
    ui->lblTotalAdvance->setText(QStringLiteral("Total Advance Paid: ₹ %1").arg(formatMoney(fromPaise(report.advancePaise))));
    ui->lblTotalGross->setText(QStringLiteral("Total Gross Salary: ₹ %1").arg(formatMoney(fromPaise(report.grossPaise))));
    ui->lblTotalPaid->setText(QStringLiteral("Total Net Paid: ₹ %1").arg(formatMoney(fromPaise(report.netPaise))));
}
