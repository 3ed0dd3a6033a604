// The account-wise ledger report: the cash and bank book or one head's ledger over a range, and the fee receipt reprint.
#include "accounts/paymentreports.h"
#include "ui_paymentreports.h"

#include "accounts/paymentreportsdata.h"
#include "accounts/paymentreportsreprint.h"
#include "core/busycursor.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/documents.h"
#include "core/masterwidgets.h"
#include "core/prompts.h"
#include "core/proposeddate.h"
#include "core/screenwindow.h"
#include "core/textformat.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidgetItem>

namespace {

// Received amounts and a zero-or-positive balance are green, paid amounts and a negative balance
// red; the closing label uses the same two colours as literal style text.
const QColor kReceivedGreen(QStringLiteral("#16A34A"));
const QColor kPaidRed(QStringLiteral("#DC2626"));
const QColor kOpeningBackground(QStringLiteral("#F8FAFC"));
const QColor kClosingBackground(QStringLiteral("#F1F5F9"));

// Each movement row's date cell carries its source type and id under these two roles.
// on_btnPrintReport_clicked reads them to find a fee receipt to reprint; balance rows carry
// neither.
constexpr int kSourceTypeRole = Qt::UserRole;
constexpr int kSourceIdRole = Qt::UserRole + 1;

QTableWidgetItem *textItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

paymentreports::paymentreports(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::paymentreports)
{
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);
    // The database is opened before the combo and the first report, both of which read m_db.
    initDatabase();

    QTableWidget *grid = ui->tablePaymentGrid;
    // Five columns: addBalanceRow and loadLedgerReport put paid amounts in column 2 and received
    // amounts in column 3.
    grid->setColumnCount(5);
    grid->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Account / Particulars"),
                                     QStringLiteral("Paid (₹) [-]"), QStringLiteral("Received (₹) [+]"),
                                     QStringLiteral("Remarks / Details")});
    // The date and the two amounts fit their texts and stay in view; the
    // particulars and the details share the rest, a longer text ending in
    // "…" with the whole text on hover. (Both stretched alike, a party's
    // name and a narration were cut at half the width each, however short
    // the other was.)
    QHeaderView *header = grid->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    keepNamesReadable(grid, {1, 4}, ColumnRoom::GivesWayToFigures);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(true);
    grid->setStyleSheet(QStringLiteral(
        "QTableWidget { background-color: #FFFFFF; border: 1px solid #E2E8F0; border-radius: 4px; }"
        "QTableWidget::item { padding: 8px; border-bottom: 1px solid #F1F5F9; }"
        "QHeaderView::section { background-color: #F8FAFC; color: #475569; font-weight: bold; padding: 10px 8px; "
        "border: none; border-bottom: 2px solid #CBD5E1; }"));

    loadAccountCombo();
    // The range is proposed as one month before today up to today, and the report is loaded once
    // when the screen opens.
    proposeFromToday(ui->dateFrom, monthsBeforeToday(1));
    proposeFromToday(ui->dateTo);
    loadLedgerReport();
}

paymentreports::~paymentreports()
{
    delete ui;
}

void paymentreports::initDatabase()
{
    m_db = ::initDatabase(DbForm::Quiet, this, PaymentReportsData::ownStatements());
}

void paymentreports::loadAccountCombo()
{
    ui->cmbAccount->clear();
    // The first entry's data is an empty string, which buildReport receives as the account for the
    // all-accounts choice.
    ui->cmbAccount->addItem(QStringLiteral("--- All Accounts ---"), QString());
    // Each name is both the shown text and the data, so loadLedgerReport reads the chosen account
    // from currentData.
    for (const QString &name : PaymentReportsData::loadAccountNames(m_db))
        ui->cmbAccount->addItem(name, name);
}

void paymentreports::on_btnFetchReport_clicked()
{
    loadLedgerReport();
}

// Places a balance by its sign: zero or positive goes under Received (column 3), negative under
// Paid (column 2), always shown as its size. For example, -250000 paise shows the amount of 2500
// rupees in red under Paid.
void paymentreports::addBalanceRow(const QString &title, qint64 balance, const QString &remarks,
                                   const QColor &background)
{
    QTableWidget *grid = ui->tablePaymentGrid;
    const int row = grid->rowCount();
    grid->insertRow(row);
    QFont bold = grid->font();
    bold.setBold(true);

    auto *titleItem = textItem(title);
    titleItem->setFont(bold);
    const bool receivedSide = balance >= 0;
    QTableWidgetItem *amount = makeAmountItem(formatMoney(fromPaise(qAbs(balance))),
                                              receivedSide ? kReceivedGreen : kPaidRed);
    // makeAmountItem leaves items editable, so editing is turned off here.
    amount->setFlags(amount->flags() & ~Qt::ItemIsEditable);
    amount->setFont(bold);
    grid->setItem(row, 0, textItem(QString()));
    grid->setItem(row, 1, titleItem);
    grid->setItem(row, receivedSide ? 3 : 2, amount);
    // The empty cells make sure all five cells exist, because the background loop below calls
    // item() on every column without a null check.
    grid->setItem(row, receivedSide ? 2 : 3, textItem(QString()));
    grid->setItem(row, 4, textItem(remarks));
    for (int column = 0; column < 5; ++column)
        grid->item(row, column)->setBackground(background);
}

void paymentreports::loadLedgerReport()
{
    // Years of vouchers, receipts and salaries are read and summed.
    BusyCursor busy;
    QTableWidget *grid = ui->tablePaymentGrid;
    // Signals stay blocked for the whole rebuild, the failure path included.
    const QSignalBlocker blocker(grid);
    grid->setRowCount(0);

    // The value is empty for the all-accounts entry, otherwise the chosen head's name.
    const QString account = ui->cmbAccount->currentData().toString().trimmed();
    const PaymentReportsData::Report report =
        PaymentReportsData::buildReport(m_db, account, ui->dateFrom->date(), ui->dateTo->date());
    // On failure the grid stays empty, since it was cleared above, and the total labels keep their
    // earlier texts.
    if (!report.ok) {
        Prompts::warning(this, QStringLiteral("Report Error"),
                         QStringLiteral("Could not load payment report.\n\n") + report.error);
        return;
    }

    addBalanceRow(QStringLiteral("Opening Balance"), report.opening, QStringLiteral("Balance carried forward"),
                  kOpeningBackground);

    for (const PaymentReportsData::Movement &movement : report.rows) {
        const int row = grid->rowCount();
        grid->insertRow(row);
        // A date that parses is shown in display form; one that does not is shown exactly as
        // stored.
        const QDate date = parseFlexibleDate(movement.reportDate);
        auto *dateItem = textItem(date.isValid() ? displayDate(date) : movement.reportDate);
        dateItem->setData(kSourceTypeRole, movement.sourceType);
        dateItem->setData(kSourceIdRole, movement.sourceId);
        grid->setItem(row, 0, dateItem);
        grid->setItem(row, 1, textItem(movement.particulars));
        // A zero or negative amount leaves a blank cell rather than showing 0.00.
        QTableWidgetItem *paid = movement.paid.paise() > 0
            ? makeAmountItem(formatMoneyPaise(movement.paid.paise()), kPaidRed)
            : new QTableWidgetItem();
        QTableWidgetItem *received = movement.received.paise() > 0
            ? makeAmountItem(formatMoneyPaise(movement.received.paise()), kReceivedGreen)
            : new QTableWidgetItem();
        paid->setFlags(paid->flags() & ~Qt::ItemIsEditable);
        received->setFlags(received->flags() & ~Qt::ItemIsEditable);
        grid->setItem(row, 2, paid);
        grid->setItem(row, 3, received);
        grid->setItem(row, 4, textItem(movement.details));
    }

    addBalanceRow(QStringLiteral("Closing Balance"), report.closing, QStringLiteral("Final balance for selected period"),
                  kClosingBackground);

    ui->lblTotalDebit->setText(PaymentReportsData::paidText(report.paidTotal));
    ui->lblTotalCredit->setText(PaymentReportsData::receivedText(report.receivedTotal));
    ui->lblClosingBalance->setText(PaymentReportsData::closingText(report.closing));
    ui->lblClosingBalance->setVisible(true);
    // A zero closing counts as green, the same as addBalanceRow's received side.
    ui->lblClosingBalance->setStyleSheet(report.closing >= 0 ? QStringLiteral("color: #16A34A; font-weight: bold;")
                                                             : QStringLiteral("color: #DC2626; font-weight: bold;"));
}

void paymentreports::on_btnPrintReport_clicked()
{
    QTableWidget *grid = ui->tablePaymentGrid;
    const int row = grid->currentRow();
    // currentRow is -1 when no row is selected.
    if (row < 0) {
        Prompts::warning(this, QStringLiteral("Selection Required"), QStringLiteral("Please select a row from the table."));
        return;
    }
    const QTableWidgetItem *dateItem = grid->item(row, 0);
    if (!dateItem) {
        Prompts::warning(this, QStringLiteral("Invalid Selection"), QStringLiteral("Selected row has no printable data."));
        return;
    }
    const QString sourceType = dateItem->data(kSourceTypeRole).toString();
    const QString sourceId = dateItem->data(kSourceIdRole).toString();
    // Only fee receipt rows with an id can be printed. Opening and closing rows have no role data,
    // so they get this message too.
    if (sourceType != QLatin1String(PaymentReportsData::kSourceFeeReceipt) || sourceId.isEmpty()) {
        Prompts::information(this, QStringLiteral("Print"),
                             QStringLiteral("Printing is enabled only for fee receipt rows.\n"
                                            "Salary, staff advance, and voucher rows are report-only here."));
        return;
    }
    const std::optional<PaymentReportsReprint::ReceiptCopy> copy = PaymentReportsReprint::readReceiptCopy(m_db, sourceId);
    // No copy means the receipt could not be read for that id.
    if (!copy) {
        Prompts::critical(this, QStringLiteral("Data Error"), QStringLiteral("Could not fetch receipt details."));
        return;
    }
    const QString html =
        PaymentReportsReprint::receiptHtml(*copy, PaymentReportsReprint::readHeading(m_db), Clock::today());
    printHtmlWithDialog(html, this, PaymentReportsReprint::page());
}

QDate paymentreports::parseFlexibleDate(const QString &text)
{
    // Date parsing is handed to PaymentReportsData so the screen and the data share one rule.
    return PaymentReportsData::parseFlexibleDate(text);
}

QTableWidgetItem *paymentreports::makeAmountItem(const QString &text, const QColor &colour)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // An invalid colour leaves the item's default text colour in place.
    if (colour.isValid())
        item->setForeground(colour);
    return item;
}
