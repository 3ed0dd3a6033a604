// The monthly salary sheet: every salary profile for a month, live net pay, and paying one row at a time.
#include "payroll/generatemonthlysalary.h"
#include "ui_generatemonthlysalary.h"

#include "accounts/paymentsources.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/gateway.h"
#include "core/masterwidgets.h"
#include "core/prompts.h"
#include "core/screenwindow.h"
#include "core/textformat.h"
#include "payroll/salaryprocessing.h"
#include "payroll/salarysheet.h"

#include <QColor>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidgetItem>

namespace {

// ColumnCount comes last, so it equals the number of real columns (seven). It sizes the table and
// bounds the loop that greys a locked row.
enum Column { ColName, ColGross, ColDays, ColPresent, ColLoan, ColNet, ColStatus, ColumnCount };

// The loan cell of a pending row remembers the advance still owed and the
// recovery last proposed, so that a change of days proposes again (never
// more than the pay) while a recovery typed by hand is left as typed.
constexpr int kOutstandingRole = Qt::UserRole;
// Both roles sit on the one loan item of a row, so the owed amount and the proposal always travel
// with that cell.
constexpr int kProposedRole = Qt::UserRole + 1;

// Rows are told apart by comparing the status cell's text with these exact strings, so a status
// cell must hold one of them character for character.
const QString kPending = QStringLiteral("⏳ Pending");
const QString kLocked = QStringLiteral("✅ Locked");

// Every money cell and every message amount passes through here: paise to a money value, then
// formatMoney.
QString paiseText(qint64 paise)
{
    return formatMoney(fromPaise(paise));
}

// New items are editable by default, so a read-only cell needs that flag cleared. The item is
// returned without an owner; setItem hands it to the table.
QTableWidgetItem *cell(const QString &text, bool editable)
{
    auto *item = new QTableWidgetItem(text);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QTableWidgetItem *amountCell(const QString &text, bool editable)
{
    QTableWidgetItem *item = cell(text, editable);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// The net pay cell is an amount cell in a bold Segoe UI font, so it stands out in each row.
QTableWidgetItem *netCell(const QString &text, bool editable)
{
    QTableWidgetItem *item = amountCell(text, editable);
    QFont bold(QStringLiteral("Segoe UI"));
    bold.setBold(true);
    item->setFont(bold);
    return item;
}

// A cell with no item gives nothing rather than empty text, so processing sees an absent cell
// apart from a blank one.
std::optional<QString> textOf(const QTableWidget *table, int row, int column)
{
    if (const QTableWidgetItem *item = table->item(row, column))
        return item->text();
    return std::nullopt;
}

// The figures of a row of the sheet, as processing reads them.
SalaryProcessing::RowCells rowCells(const QTableWidget *table, int row)
{
    // Brace initialisation fills RowCells in the order its fields are declared, so these five
    // reads must stay in that order: days, present, loan, net, gross.
    return {textOf(table, row, ColDays), textOf(table, row, ColPresent), textOf(table, row, ColLoan),
            textOf(table, row, ColNet), textOf(table, row, ColGross)};
}

} // namespace

// The sheet starts with no rows. on_btnLoadStaff_clicked fills it and handleLiveCellRecalculation
// keeps each pending row's net pay in step with its edits.
generatemonthlysalary::generatemonthlysalary(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::generatemonthlysalary)
{
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);

    QTableWidget *table = ui->tablePayroll;
    table->setColumnCount(ColumnCount);
    table->setHorizontalHeaderLabels({QStringLiteral("Staff Name"), QStringLiteral("Base Gross (₹)"),
                                      QStringLiteral("Month Days"), QStringLiteral("Present Days"),
                                      QStringLiteral("Loan Deduct (₹)"), QStringLiteral("Final Net Pay (₹)"),
                                      QStringLiteral("Status")});
    // The figures fit their headings and amounts and stay in view; the name
    // takes the rest of the width. (All seven stretched alike, a
    // 1366 x 768 screen gave the name 128 px: "Sunita Devi ...".)
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    keepNamesReadable(table, {ColName}, ColumnRoom::GivesWayToFigures);
    // Processing acts on currentRow(), so one whole row at a time is selectable.
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);

    // The connection has to be open before any fetch, and the combos need it as little as the
    // sheet does, so it is opened first.
    initDatabase();
    loadMonthYearCombos();
    connect(table, &QTableWidget::cellChanged, this, &generatemonthlysalary::handleLiveCellRecalculation);
}

generatemonthlysalary::~generatemonthlysalary()
{
    delete ui;
}

void generatemonthlysalary::initDatabase()
{
    // The leading :: calls the free initDatabase, not this member of the same name. The salary
    // sheet's schema statements are passed so its tables exist before the first fetch.
    m_db = ::initDatabase(DbForm::Standard, this, SalarySheet::schemaStatements());
}

void generatemonthlysalary::loadMonthYearCombos()
{
    const QDate today = Clock::today();
    ui->cmbMonth->clear();
    ui->cmbMonth->addItems(SalarySheet::monthNames());
    ui->cmbYear->clear();
    ui->cmbYear->addItems(SalarySheet::yearChoices(today.year()));
    // Month indexes start at 0, so March (month 3) selects index 2. This holds only while
    // monthNames() lists January first.
    ui->cmbMonth->setCurrentIndex(today.month() - 1);
    ui->cmbYear->setCurrentText(QString::number(today.year()));
}

void generatemonthlysalary::on_btnLoadStaff_clicked()
{
    QTableWidget *table = ui->tablePayroll;
    // Without the blocker, every setItem below would emit cellChanged and run the live
    // recalculation on half-filled rows, overwriting the loaded figures. The blocker lifts when
    // the method returns.
    const QSignalBlocker quiet(table);
    // Setting the row count to 0 deletes every old item, including the roles stored on the loan
    // cells.
    table->setRowCount(0);

    // The period is recorded at fetch time so that processing can refuse rows shown for another
    // month.
    m_fetchedMonth = ui->cmbMonth->currentText().trimmed();
    m_fetchedYear = ui->cmbYear->currentText().trimmed();
    const QList<SalarySheet::SheetRow> rows =
        SalarySheet::loadSheet(m_db, m_fetchedMonth, m_fetchedYear, ui->cmbMonth->currentIndex());

    const QColor lockedBackground(QStringLiteral("#f5f5f5"));
    // Made at its final size at once, not grown a row at a time.
    table->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        const SalarySheet::SheetRow &sheetRow = rows.at(row);
        // A pending row lets days, present days, loan and net be typed. A locked row lets none of
        // them be typed. Name, gross and status are never editable.
        const bool editable = !sheetRow.locked;
        table->setItem(row, ColName, cell(sheetRow.name, false));
        table->setItem(row, ColGross, amountCell(paiseText(sheetRow.grossPaise), false));
        table->setItem(row, ColDays, cell(QString::number(sheetRow.totalDays), editable));
        table->setItem(row, ColPresent, cell(QString::number(sheetRow.presentDays), editable));
        QTableWidgetItem *loan = amountCell(paiseText(sheetRow.loanPaise), editable);
        // The proposal starts equal to the loan shown, so the loaded loan counts as proposed until
        // the operator types a different figure.
        loan->setData(kOutstandingRole, sheetRow.outstandingPaise);
        loan->setData(kProposedRole, sheetRow.loanPaise);
        table->setItem(row, ColLoan, loan);
        table->setItem(row, ColNet, netCell(paiseText(sheetRow.netPaise), editable));
        QTableWidgetItem *status = cell(sheetRow.locked ? kLocked : kPending, false);
        status->setForeground(QColor(sheetRow.locked ? QStringLiteral("#008000") : QStringLiteral("#FF0000")));
        table->setItem(row, ColStatus, status);
        // Every column's item was set just above, so item() cannot be null here.
        if (sheetRow.locked) {
            for (int column = 0; column < ColumnCount; ++column)
                table->item(row, column)->setBackground(lockedBackground);
        }
    }
}

void generatemonthlysalary::handleLiveCellRecalculation(int row, int column)
{
    QTableWidget *table = ui->tablePayroll;
    // Only days, present days and loan feed net pay. A net typed by hand stays until one of these
    // three changes.
    if (column != ColDays && column != ColPresent && column != ColLoan)
        return;
    // A row without a name or status item is not a filled row, and a locked row's figures are
    // final, so neither is recalculated.
    if (!table->item(row, ColName) || !table->item(row, ColStatus) || table->item(row, ColStatus)->text() == kLocked)
        return;

    // The setText calls below emit cellChanged again. The blocker stops this slot from re-entering
    // itself.
    const QSignalBlocker quiet(table);
    const qint64 earned = SalaryProcessing::earnedPaise(rowCells(table, row));
    QTableWidgetItem *loanItem = table->item(row, ColLoan);
    // The loan is proposed again only when a days column changed and the loan cell still shows the
    // last proposal. Say the proposal was ₹2,000 and the present days fall: the new proposal from
    // the owed amount and the new earned pay replaces both the text and the role, so the next days
    // change still sees a proposal. If the operator had typed ₹1,500, it differs from ₹2,000 and
    // is kept.
    if (column != ColLoan && loanItem && loanItem->data(kProposedRole).isValid()
        && SalarySheet::amountPaise(loanItem->text()) == loanItem->data(kProposedRole).toLongLong()) {
        const qint64 proposed =
            SalarySheet::proposedLoanPaise(loanItem->data(kOutstandingRole).toLongLong(), earned);
        loanItem->setText(paiseText(proposed));
        loanItem->setData(kProposedRole, proposed);
    }
    // The loan is read after any new proposal, so the net uses the figure now shown. An absent
    // loan cell counts as zero.
    const std::optional<QString> loan = textOf(table, row, ColLoan);
    // Net pay never goes below zero: earned ₹9,000 less a loan of ₹10,000 gives 0, not −₹1,000.
    const qint64 net = std::max<qint64>(0, earned - (loan ? SalarySheet::amountPaise(*loan) : 0));
    // A row with no net cell gets an editable one, the same as a pending row's.
    if (QTableWidgetItem *item = table->item(row, ColNet))
        item->setText(paiseText(net));
    else
        table->setItem(row, ColNet, netCell(paiseText(net), true));
}

// Every check below warns and returns before anything is written. The database is touched only
// from the advance check onward, and a write happens only after the final confirmation.
void generatemonthlysalary::on_btnProcessSalary_clicked()
{
    QTableWidget *table = ui->tablePayroll;
    // currentRow() is −1 when nothing is selected.
    const int row = table->currentRow();
    if (row < 0) {
        Prompts::warning(this, QStringLiteral("No Selection"), QStringLiteral("Please select one staff row first."));
        return;
    }
    if (!table->item(row, ColName) || !table->item(row, ColStatus)) {
        Prompts::warning(this, QStringLiteral("Invalid Row"), QStringLiteral("Selected row is incomplete."));
        return;
    }
    // The row's figures belong to the month it was fetched for: booking them
    // under a month chosen since would pay the wrong period.
    const QString month = ui->cmbMonth->currentText().trimmed();
    const QString year = ui->cmbYear->currentText().trimmed();
    // The combos can be changed after a fetch without fetching again, so the comparison is with
    // the period recorded at fetch time.
    if (month != m_fetchedMonth || year != m_fetchedYear) {
        Prompts::warning(this, QStringLiteral("Fetch Again"),
                         QStringLiteral("The sheet on screen was fetched for %1 %2.\n"
                                        "Press \"Fetch Structure Details\" to load %3 %4 before processing.")
                             .arg(m_fetchedMonth, m_fetchedYear, month, year));
        return;
    }
    if (table->item(row, ColStatus)->text().trimmed() == kLocked) {
        Prompts::information(this, QStringLiteral("Already Paid"),
                             QStringLiteral("This salary is already locked for the selected month."));
        return;
    }

    // The cells are read once, and every check and the payment use this same snapshot of the row.
    const SalaryProcessing::RowCells cells = rowCells(table, row);
    const QString name = table->item(row, ColName)->text().trimmed();
    if (SalaryProcessing::hasNegativeFigures(cells)) {
        Prompts::warning(this, QStringLiteral("Invalid Figures"),
                         QStringLiteral("Present days, loan deduction and net pay cannot be negative.\n"
                                        "Correct the row of %1 before processing.")
                             .arg(name));
        return;
    }
    // Month days must be readable before present days can be bounded. The present-days message
    // names that bound, paidOnDays.
    switch (SalaryProcessing::unreadableDays(cells)) {
    case SalaryProcessing::DaysProblem::MonthDays:
        Prompts::warning(this, QStringLiteral("Invalid Figures"),
                         QStringLiteral("Month days must be a whole number.\n"
                                        "Correct the row of %1 before processing.")
                             .arg(name));
        return;
    case SalaryProcessing::DaysProblem::PresentDays:
        // With two arguments, arg fills %1 with the name and %2 with the bound.
        Prompts::warning(this, QStringLiteral("Invalid Figures"),
                         QStringLiteral("Present days must be a whole number from 0 to %2.\n"
                                        "Correct the row of %1 before processing.")
                             .arg(name, QString::number(SalaryProcessing::paidOnDays(cells))));
        return;
    case SalaryProcessing::DaysProblem::None:
        break;
    }
    // Amounts are checked only after the days, so the earned-pay check below works on readable
    // figures.
    if (SalaryProcessing::hasUnreadableAmounts(cells)) {
        Prompts::warning(this, QStringLiteral("Invalid Figures"),
                         QStringLiteral("Loan deduction and net pay must be valid amounts.\n"
                                        "Correct the row of %1 before processing.")
                             .arg(name));
        return;
    }
    if (SalaryProcessing::loanAboveEarnedPay(cells)) {
        Prompts::warning(this, QStringLiteral("Invalid Figures"),
                         QStringLiteral("Loan deduction cannot be more than the pay earned this month (₹ %2).\n"
                                        "Correct the row of %1 before processing.")
                             .arg(name, paiseText(SalaryProcessing::earnedPaise(cells))));
        return;
    }
    // Only what the staff member still owes can be recovered: a recovery
    // typed for someone who owes nothing would withhold pay nobody owes back.
    qint64 owed = 0;
    // This is the only check that reads the database. On failure it fills owed, which the message
    // shows.
    if (SalaryProcessing::loanAboveAdvance(m_db, name, m_fetchedMonth, m_fetchedYear, cells, &owed)) {
        Prompts::warning(this, QStringLiteral("Invalid Figures"),
                         QStringLiteral("Loan deduction cannot be more than the advance still outstanding (₹ %2).\n"
                                        "Correct the row of %1 before processing.")
                             .arg(name, paiseText(owed)));
        return;
    }
    // The payment is built under the fetched period. By this point that period matches the combos.
    SalaryProcessing::SalaryPayment payment =
        SalaryProcessing::paymentFromCells(name, m_fetchedMonth, m_fetchedYear, cells);
    // A month once processed is locked for good: closing it with nothing
    // paid while pay was earned beyond the recovery is asked about first.
    const SalaryProcessing::UnpaidMonth unpaid = SalaryProcessing::unpaidMonth(m_db, payment);
    // The question is asked only when unpaidMonth says so. No is the default button, and any
    // answer but Yes stops the payment.
    if (unpaid.asks
        && Prompts::question(this, SalaryProcessing::unpaidMonthTitle(),
                             SalaryProcessing::unpaidMonthQuestion(payment, unpaid), QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No)
            != QMessageBox::Yes)
        return;

    // Only a positive net pay needs a paying account. When everything is recovered, no account is
    // asked for, and the confirmation shows "-" for an empty account.
    if (payment.netPaise > 0) {
        // Each paying ledger with what it holds, as the advance screen shows them.
        const PaymentSources::SourceList accounts = PaymentSources::load(m_db);
        // A failed read of the accounts is reported as a database error, apart from the case of no
        // accounts at all.
        if (!accounts.ok) {
            Prompts::critical(this, QStringLiteral("Database Error"), accounts.error);
            return;
        }
        if (accounts.sources.isEmpty()) {
            Prompts::warning(this, QStringLiteral("No Accounts"),
                             QStringLiteral("No Cash or Bank accounts found. Please create one first."));
            return;
        }
        // The choices are built in the order of accounts.sources, so the position of the picked
        // text maps back to its source.
        QStringList choices;
        for (const PaymentSources::Source &source : accounts.sources)
            choices << PaymentSources::choiceText(source);
        bool chosen = false;
        const QString choice = Prompts::getItem(
            this, QStringLiteral("Salary Payment Source"),
            QStringLiteral("Selected Staff: %1\nSalary Pay: ₹ %2\nSelect account to deduct from:")
                .arg(payment.staffName, paiseText(payment.netPaise)),
            choices, 0, &chosen);
        // A cancelled dialog leaves chosen false. A text not among the choices gives −1. Either
        // way nothing is paid.
        const qsizetype index = choices.indexOf(choice);
        if (!chosen || index < 0)
            return;
        payment.paymentAccount = accounts.sources.at(index).name;
        // The salary is paid today: the cash must be in the box today and
        // stay there for what is already booked for the days after.
        if (!PaymentSources::confirmCashPayment(this, m_db, payment.paymentAccount, Clock::today(), payment.netPaise))
            return;
    }

    // The question names the recovery too: it is booked against the
    // staff member's advance along with the pay.
    const QString recovery = payment.loanPaise > 0
        ? QStringLiteral("\nLoan/Advance Recovery: ₹ %1").arg(paiseText(payment.loanPaise))
        : QString();
    if (Prompts::question(this, QStringLiteral("Confirm Individual Salary"),
                          QStringLiteral("Pay salary to %1 for %2 %3?\n\nNet Pay: ₹ %4%5\nDeduct from: %6")
                              .arg(payment.staffName, payment.month, payment.year, paiseText(payment.netPaise),
                                   recovery,
                                   payment.paymentAccount.isEmpty() ? QStringLiteral("-") : payment.paymentAccount),
                          QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;

    // The current time is handed to processing. What it returns decides whether the sheet is
    // fetched again.
    const SalaryProcessing::ProcessResult result =
        SalaryProcessing::processSalaryPayment(m_db, payment, Clock::now());
    switch (result.outcome) {
    // Another desk locked this month after the fetch. Fetching again shows the row as locked.
    case SalaryProcessing::Outcome::AlreadyPaid:
        Prompts::information(this, QStringLiteral("Already Paid"),
                             QStringLiteral("This salary is already locked for the selected month."));
        on_btnLoadStaff_clicked();
        return;
    case SalaryProcessing::Outcome::LoanAboveAdvance:
        // Recovered meanwhile (another desk paying another month of the
        // same advance): the sheet is fetched again with what is owed now.
        Prompts::warning(this, QStringLiteral("Invalid Figures"),
                         QStringLiteral("Loan deduction cannot be more than the advance still outstanding (₹ %2).\n"
                                        "It was recovered meanwhile; the sheet has been fetched again for %1.")
                             .arg(payment.staffName, paiseText(result.owedPaise)));
        on_btnLoadStaff_clicked();
        return;
    // The sheet is not fetched again here, so the operator's figures stay on screen for another
    // try.
    case SalaryProcessing::Outcome::RecordFailed:
        Prompts::critical(this, QStringLiteral("Error"), QStringLiteral("Failed to save salary record.\n") + result.error);
        return;
    case SalaryProcessing::Outcome::VoucherFailed:
        // The voucher book's refusal (a paying ledger removed meanwhile,
        // say) or the driver's text tells the operator what to put right.
        Prompts::critical(this, QStringLiteral("Error"),
                          QStringLiteral("Failed to process individual salary. Changes rolled back.")
                              + (result.error.isEmpty() ? QString() : QStringLiteral("\n\n") + result.error));
        on_btnLoadStaff_clicked();
        return;
    // Only a paid salary reaches the success message and the notice below.
    case SalaryProcessing::Outcome::Paid:
        break;
    }

    Prompts::information(this, QStringLiteral("Success"),
                         QStringLiteral("Salary processed for %1.\nNet Paid: ₹ %2")
                             .arg(payment.staffName, paiseText(payment.netPaise)));
    // The notice goes out only after the payment is recorded, and the sheet is fetched again
    // afterwards so the row shows as locked.
    sendSalaryNotice(payment);
    on_btnLoadStaff_clicked();
}

void generatemonthlysalary::sendSalaryNotice(const SalaryProcessing::SalaryPayment &payment)
{
    const QString token = fetchWhatsAppToken();
    const QString mobile = SalaryProcessing::staffMobile(m_db, payment.staffName);
    // Without a configured token or a mobile number on record, no notice is sent and nothing is
    // shown.
    if (!isWhatsAppTokenConfigured(token) || mobile.isEmpty())
        return;
    const QString notice = SalaryProcessing::salaryNotice(SalaryProcessing::institutionName(m_db), payment);
    // Silent: neither the send nor its failure is shown; the salary stays paid.
    sendGatewayMessage(this, token, mobile, notice, payment.staffName, GatewayNotice::Silent);
}
