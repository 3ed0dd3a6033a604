// The staff advance screen: pays a staff member ahead of salary from a cash or bank ledger, with its voucher.
#include "payroll/staffadvance.h"
#include "ui_staffadvance.h"

#include "accounts/paymentsources.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/masterwidgets.h"
#include "core/prompts.h"
#include "core/proposeddate.h"
#include "core/screenwindow.h"
#include "payroll/staffadvancedata.h"

#include <QHeaderView>
#include <QTableWidgetItem>

namespace {

const QString kNoSource = QStringLiteral("-1");

} // namespace

staffadvance::staffadvance(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::staffadvance)
{
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);
    proposeFromToday(ui->dtAdvanceDate);

    QTableWidget *table = ui->tableAdvanceHistory;
    table->setColumnCount(5);
    table->setHorizontalHeaderLabels({QStringLiteral("Advance ID"), QStringLiteral("Staff Name"), QStringLiteral("Date"),
                                      QStringLiteral("Amount (₹)"), QStringLiteral("Reason")});
    // The id, date and amount fit their texts; the staff name and the
    // reason take the rest, the reason giving way first, a long one ending
    // in "…" with the whole text on hover. (All five stretched alike, a
    // 900-wide window cut a name after "Venkatalakshmi" and a reason after
    // three words; sharing the rest alike, a long reason still cut a
    // forty-letter name.)
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    keepNamesReadable(table, {1}, ColumnRoom::GivesWayToFigures, {4});
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);

    initDatabase();
    loadStaffCombo();
    loadPaymentSources();
    loadAdvanceHistory();
}

staffadvance::~staffadvance()
{
    delete ui;
}

void staffadvance::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    loadPaymentSources();
    loadStaffCombo();
    loadAdvanceHistory();
}

void staffadvance::initDatabase()
{
    m_db = ::initDatabase(DbForm::Standard, this, {StaffAdvanceData::createTableStatement()});
}

void staffadvance::loadStaffCombo(bool keepChoice)
{
    QComboBox *staff = ui->cmbStaff;
    const QString chosen = keepChoice ? staff->currentData().toString() : QString();
    staff->clear();
    staff->addItem(QStringLiteral("--- Select Staff ---"), -1);
    for (const StaffAdvanceData::StaffChoice &member : StaffAdvanceData::activeStaff(m_db))
        staff->addItem(member.name, member.id);
    selectDataOrPlaceholder(staff, chosen);
}

void staffadvance::reloadListsOnActivation()
{
    loadPaymentSources();
    loadStaffCombo(true);
}

void staffadvance::loadPaymentSources()
{
    QComboBox *sources = ui->cmbPaymentSource;
    const QString chosen = sources->currentData().toString();
    sources->clear();
    sources->addItem(QStringLiteral("--- Select Payment Source ---"), kNoSource);
    for (const PaymentSources::Source &source : StaffAdvanceData::paymentSources(m_db).sources)
        sources->addItem(PaymentSources::choiceText(source), source.name);
    selectDataOrPlaceholder(sources, chosen);
}

void staffadvance::loadAdvanceHistory()
{
    QTableWidget *table = ui->tableAdvanceHistory;
    table->setRowCount(0);
    for (const QStringList &values : StaffAdvanceData::advanceHistory(m_db)) {
        const int row = table->rowCount();
        table->insertRow(row);
        for (int column = 0; column < values.size(); ++column)
            table->setItem(row, column, new QTableWidgetItem(values.at(column)));
    }
}

void staffadvance::on_btnClear_clicked()
{
    ui->cmbStaff->setCurrentIndex(0);
    ui->cmbPaymentSource->setCurrentIndex(0);
    proposeFromToday(ui->dtAdvanceDate);
    ui->txtAmount->clear();
    ui->txtReason->clear();
}

void staffadvance::on_btnSaveAdvance_clicked()
{
    StaffAdvanceData::AdvanceEntry entry;
    bool isNumber = false;
    const int staffId = ui->cmbStaff->currentData().toInt(&isNumber);
    entry.staffId = isNumber ? staffId : -1;
    entry.source = ui->cmbPaymentSource->currentData().toString().trimmed();
    entry.date = dateToSave(ui->dtAdvanceDate).toString(QStringLiteral("yyyy-MM-dd"));
    entry.amountPaise = StaffAdvanceData::amountPaise(ui->txtAmount->text());
    entry.reason = ui->txtReason->text().trimmed();

    if (!StaffAdvanceData::isComplete(entry)) {
        Prompts::warning(this, QStringLiteral("Validation Error"),
                         QStringLiteral("Please select Staff, Payment Source (Bank/Cash), and enter a valid amount."));
        return;
    }
    if (showTextRefusal(this, StaffAdvanceData::textRefusal(entry)))
        return;

    // Cash handed out must be in the box on the advance's date, and stay
    // there for what is already booked for the days after.
    if (!PaymentSources::confirmCashPayment(this, m_db, entry.source, ui->dtAdvanceDate->date(), entry.amountPaise))
        return;

    const StaffAdvanceData::SaveResult saved = StaffAdvanceData::saveAdvance(m_db, entry, Clock::now());
    if (!saved.ok) {
        // The voucher book's refusal (the paying ledger removed meanwhile,
        // say) or the driver's text tells the operator what to put right.
        Prompts::critical(this, QStringLiteral("Error"),
                          QStringLiteral("Failed to save advance. Transaction rolled back.")
                              + (saved.error.isEmpty() ? QString() : QStringLiteral("\n\n") + saved.error));
        return;
    }

    emit dataChanged();
    Prompts::information(this, QStringLiteral("Success"),
                         QStringLiteral("Advance given successfully.\nAmount deducted from selected account."));
    on_btnClear_clicked();
    loadAdvanceHistory();
    loadPaymentSources();
}
