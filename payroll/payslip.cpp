// The pay slip screen: one staff member's salary slip for one processed month, on screen and printed.
#include "payroll/payslip.h"
#include "ui_payslip.h"

#include "core/clock.h"
#include "core/database.h"
#include "core/prompts.h"
#include "core/screenwindow.h"
#include "payroll/payslipdata.h"
#include "payroll/salarysheet.h"

#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>

payslip::payslip(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::payslip)
{
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);
    // This must run before loadSlipFilters, which reads the profile names through m_db.
    initDatabase();
    loadSlipFilters();
}

payslip::~payslip()
{
    delete ui;
}

void payslip::initDatabase()
{
    // The leading :: calls the free function of that name. Without it the call would reach this
    // member and never return.
    m_db = ::initDatabase(DbForm::Standard, this);
}

void payslip::loadSlipFilters()
{
    const QDate today = Clock::today();
    ui->cmbStaff->clear();
    // The placeholder sits at index 0. The generate button refuses index 0, so the placeholder is
    // never looked up as a name.
    ui->cmbStaff->addItem(PaySlipData::staffPlaceholder());
    ui->cmbStaff->addItems(PaySlipData::profileNames(m_db));

    ui->cmbMonth->clear();
    ui->cmbMonth->addItems(SalarySheet::monthNames());
    // Month numbers run from 1 to 12 and indexes from 0. The current month is the entry at month -
    // 1 in monthNames' order.
    ui->cmbMonth->setCurrentIndex(today.month() - 1);

    ui->cmbYear->clear();
    ui->cmbYear->addItems(SalarySheet::yearChoices(today.year()));
    // setCurrentText selects this year only if yearChoices holds it; otherwise the choice is left
    // unchanged.
    ui->cmbYear->setCurrentText(QString::number(today.year()));

    ui->txtSlipDocument->clear();
}

void payslip::on_btnGenerateSlip_clicked()
{
    const QString name = ui->cmbStaff->currentText().trimmed();
    const QString month = ui->cmbMonth->currentText().trimmed();
    const QString year = ui->cmbYear->currentText().trimmed();
    // The index test catches the placeholder, whose text is not empty and would pass the first
    // test.
    if (name.isEmpty() || ui->cmbStaff->currentIndex() < 1) {
        Prompts::warning(this, QStringLiteral("Validation Failure"),
                         QStringLiteral("Please select a valid employee profile from dropdown list."));
        return;
    }

    const std::optional<PaySlipData::SlipRecord> record = PaySlipData::loadSlipRecord(m_db, name, month, year);
    if (!record) {
        ui->txtSlipDocument->setHtml(PaySlipData::noRecordHtml());
        return;
    }
    // Today's outstanding advance is read only for a record that does not
    // keep the advance left after its month.
    const qint64 owedToday = record->advanceLeftPaise ? 0 : SalarySheet::outstandingAdvancePaise(m_db, name);
    const PaySlipData::SlipValues values =
        PaySlipData::slipValues(PaySlipData::institutionHeading(m_db), name, month, year, *record, owedToday);
    ui->txtSlipDocument->setHtml(PaySlipData::slipHtml(values));
}

void payslip::on_btnPrintSlip_clicked()
{
    // Only the view's plain text is tested, so any page shown there passes, the no-record page
    // included.
    if (ui->txtSlipDocument->toPlainText().trimmed().isEmpty()) {
        Prompts::warning(this, QStringLiteral("Empty Document"),
                         QStringLiteral("Please generate and view a valid active salary pay slip statement first."));
        return;
    }

    // HighResolution gives the printer's own resolution, which printSlip scales its 96 dpi layout
    // up to.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // In full-page mode the page layout's paint rectangle is the whole sheet. printSlip takes its
    // width from that rectangle and keeps its own band at the top and bottom.
    printer.setFullPage(true);
    // A PDF is made by choosing a PDF printer here; the screen has no save dialog of its own.
    QPrintDialog dialog(&printer);
    dialog.setWindowTitle(QStringLiteral("Print Salary Slip Documents / Save to PDF"));
    Prompts::attachToScreen(&dialog, this);
    if (Prompts::execDialog(&dialog) != QDialog::Accepted)
        return;

    if (!PaySlipData::printSlip(*ui->txtSlipDocument->document(), &printer)) {
        // The message follows where the output went: a PDF names the file it could not write,
        // otherwise it names the printer.
        if (printer.outputFormat() == QPrinter::PdfFormat)
            Prompts::critical(this, QStringLiteral("File Error"),
                              QStringLiteral("Could not write the PDF file:\n%1").arg(printer.outputFileName()));
        else
            Prompts::critical(this, QStringLiteral("Print Error"),
                              QStringLiteral("The pay slip could not be printed on %1.").arg(printer.printerName()));
    }
}
