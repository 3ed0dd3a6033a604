// The canteen screen: the sales desk with its cart, and the sales report with its PDF.
#include "services/canteen.h"
#include "ui_canteen.h"

#include "core/clock.h"
#include "core/database.h"
#include "core/prompts.h"
#include "core/proposeddate.h"
#include "core/textformat.h"
#include "services/canteendata.h"
#include "core/masterwidgets.h"
#include "core/apppaths.h"
#include "core/documents.h"

#include <QDebug>
#include <QHeaderView>
#include <QKeyEvent>


namespace {

// These are indices into the cart's five columns, in setupCartTable's header order. The save and
// cartTotalPaise read cells by these indices.
enum CartColumn { CartName, CartQty, CartUnit, CartRate, CartTotal };
// ReportId is hidden on screen, but a row click still reads it to find that sale's items.
enum ReportColumn { ReportId, ReportDate, ReportMode, ReportAmount, ReportRemarks, ReportItems };

// Every column stretches, whole rows are selected and nothing is editable. The cart, the report
// and the item detail all share this setup.
void setupList(QTableWidget *table, const QStringList &headers)
{
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// Adds one row at the end, with a read-only item for each text, in column order.
void appendRow(QTableWidget *table, const QStringList &texts)
{
    const int row = table->rowCount();
    table->insertRow(row);
    for (int column = 0; column < texts.size(); ++column)
        table->setItem(row, column, readOnlyItem(texts.at(column)));
}

// Collects one column's text from every row. The totals are summed from these display texts, not
// from stored numbers.
QStringList columnTexts(const QTableWidget *table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << cellText(table, row, column);
    return texts;
}

} // namespace

canteen::canteen(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::canteen)
{
    // This is a separate top-level window with maximize and close buttons.
    setWindowFlags(Qt::Window | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    ui->setupUi(this);

    // Closing only hides the screen, so the cart, filters and report are kept for the next
    // showing.
    setAttribute(Qt::WA_DeleteOnClose, false);

    initDatabase();

    setupCartTable();
    setupReportTable();
    setupItemsDetailTable();

    ui->cmbUnit->clear();
    ui->cmbUnit->addItems(CanteenData::units());
    // "kg" is preselected as the unit, if the units list offers it.
    ui->cmbUnit->setCurrentText(QStringLiteral("kg"));

    proposeFromToday(ui->dateEntry);
    // The report's date range is proposed as the last 30 days up to today.
    proposeFromToday(ui->dateFrom, daysBeforeToday(30));
    proposeFromToday(ui->dateTo);

    loadMonthFilter();
    loadWeekFilter();

    // eventFilter then makes Enter in these fields add an item, and Delete in the cart remove the
    // selected row.
    ui->txtItemName->installEventFilter(this);
    ui->txtQty->installEventFilter(this);
    ui->txtRate->installEventFilter(this);
    ui->tableItems->installEventFilter(this);

    // Made after the filters are filled, so building the screen runs no reload.
    connect(ui->btnExportPDF, &QPushButton::clicked, this, &canteen::exportAllToPDF);
    connect(ui->dateFrom, &QDateEdit::dateChanged, this, &canteen::onFilterChanged);
    connect(ui->dateTo, &QDateEdit::dateChanged, this, &canteen::onFilterChanged);
    connect(ui->txtSearch, &QLineEdit::textChanged, this, &canteen::onFilterChanged);
    connect(ui->cmbMonth, &QComboBox::currentIndexChanged, this, &canteen::onFilterChanged);
    connect(ui->cmbWeek, &QComboBox::currentIndexChanged, this, &canteen::onFilterChanged);
    // A click on a report row loads that sale's items into the detail table.
    connect(ui->tableReport, &QTableWidget::cellClicked, this, &canteen::onReportRowClicked);

    // Every saved sale, although the date filters show the last 30 days.
    loadSales(QString(), QString(), QString(), 0, 0);
}

canteen::~canteen()
{
    delete ui;
}

void canteen::initDatabase()
{
    m_db = ::initDatabase(DbForm::Plain, this);
}

// ---- Sales desk -------------------------------------------------------------

void canteen::setupCartTable()
{
    setupList(ui->tableItems, {QStringLiteral("Item Name"), QStringLiteral("Qty"), QStringLiteral("Unit"),
                               QStringLiteral("Rate (₹)"), QStringLiteral("Total (₹)")});
}

void canteen::on_btnAddItem_clicked()
{
    // readItemInput parses and validates the name, quantity and rate, and works out the line total
    // in paise.
    const CanteenData::ItemInput input =
        CanteenData::readItemInput(ui->txtItemName->text(), ui->txtQty->text(), ui->txtRate->text());
    if (!input.valid) {
        Prompts::warning(this, QStringLiteral("Invalid Input"), QStringLiteral("Enter valid Item, Qty and Rate."));
        return;
    }

    // The unit is taken from the combo at the moment of adding. The row stores formatted texts,
    // and both the total and the save later read these texts back.
    appendRow(ui->tableItems, {input.name, QString::number(input.quantity), ui->cmbUnit->currentText(),
                               formatMoney(fromPaise(input.ratePaise)), formatMoney(fromPaise(input.totalPaise))});
    updateGrandTotal();
    ui->txtItemName->clear();
    ui->txtQty->clear();
    ui->txtRate->clear();
    // The fields are cleared and focus returns to the item name, so the next item can be typed
    // straight away.
    ui->txtItemName->setFocus();
}

void canteen::on_btnRemoveItem_clicked()
{
    const int row = ui->tableItems->currentRow();
    // With no current row (-1), nothing is removed.
    if (row < 0)
        return;
    ui->tableItems->removeRow(row);
    updateGrandTotal();
}

qint64 canteen::cartTotalPaise() const
{
    // The cart total is worked out again each time from the Total column's texts, so it always
    // matches the rows on screen.
    return CanteenData::sumOfTextsPaise(columnTexts(ui->tableItems, CartTotal));
}

void canteen::updateGrandTotal()
{
    ui->lblGrandTotal->setText(QStringLiteral("Grand Total: ") + formatRupees(fromPaise(cartTotalPaise())));
}

void canteen::clearCart()
{
    ui->tableItems->setRowCount(0);
    // The label is set to a fixed zero text, since the cart is now empty.
    ui->lblGrandTotal->setText(QStringLiteral("Grand Total: ₹ 0.00"));
    ui->txtRemarks->clear();
}

bool canteen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool itemField = watched == ui->txtItemName || watched == ui->txtQty || watched == ui->txtRate;
        // Returning true consumes Return or Enter in the item fields, so the key goes no further.
        if (itemField && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            on_btnAddItem_clicked();
            return true;
        }
        // Delete in the cart removes the current row. Other keys and events go on to
        // QWidget::eventFilter.
        if (watched == ui->tableItems && key == Qt::Key_Delete) {
            on_btnRemoveItem_clicked();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void canteen::on_btnSaveTransaction_clicked()
{
    QTableWidget *cart = ui->tableItems;
    // An empty cart never reaches saveSale.
    if (cart->rowCount() == 0) {
        Prompts::warning(this, QStringLiteral("No Items"), QStringLiteral("Add at least one item."));
        return;
    }

    CanteenData::Sale sale;
    // The date is read with dateToSave, the form used for storing.
    sale.date = dateToSave(ui->dateEntry);
    sale.paymentMode = ui->cmbPaymentMode->currentText();
    sale.remarks = ui->txtRemarks->text().trimmed();
    // Each cart row becomes a CartLine of its five cell texts exactly as shown, so saveSale
    // receives texts, not parsed numbers.
    for (int row = 0; row < cart->rowCount(); ++row) {
        sale.lines << CanteenData::CartLine{cellText(cart, row, CartName), cellText(cart, row, CartQty),
                                            cellText(cart, row, CartUnit), cellText(cart, row, CartRate),
                                            cellText(cart, row, CartTotal)};
    }

    const CanteenData::SaveResult saved = CanteenData::saveSale(m_db, sale);
    if (!saved.ok) {
        // Nothing of the sale was kept; the cart stays for another try.
        showSaveFailure(this, saved.refused, saved.error, QStringLiteral("Database Error"),
                        QStringLiteral("Could not save the transaction.\n\n"));
        return;
    }

    Prompts::information(this, QStringLiteral("Success"), QStringLiteral("Transaction saved!"));
    clearCart();
    // After a save, every sale is loaded with no filters, whatever the filter widgets currently
    // show.
    loadSales(QString(), QString(), QString(), 0, 0);
}

// ---- Report -----------------------------------------------------------------

void canteen::setupReportTable()
{
    setupList(ui->tableReport, {QStringLiteral("ID"), QStringLiteral("Date"), QStringLiteral("Payment Mode"),
                                QStringLiteral("Amount (₹)"), QStringLiteral("Remarks"), QStringLiteral("Items")});
    // The id column stays in the model so a row click can find its sale.
    ui->tableReport->setColumnHidden(ReportId, true);
}

void canteen::setupItemsDetailTable()
{
    setupList(ui->tableItemsDetail, {QStringLiteral("Item Name"), QStringLiteral("Qty"), QStringLiteral("Unit"),
                                     QStringLiteral("Rate (₹)"), QStringLiteral("Total (₹)")});
}

void canteen::loadMonthFilter()
{
    ui->cmbMonth->clear();
    // Item data 0 means no month filter. Months carry 1 to 12, with names from the default locale.
    ui->cmbMonth->addItem(QStringLiteral("All Months"), 0);
    const QLocale locale;
    for (int month = 1; month <= 12; ++month)
        ui->cmbMonth->addItem(locale.monthName(month), month);
}

void canteen::loadWeekFilter()
{
    ui->cmbWeek->clear();
    ui->cmbWeek->addItem(QStringLiteral("All Weeks"), 0);
    // Item data 0 means no week filter. The weeks offered carry 1 to 5.
    for (int week = 1; week <= 5; ++week)
        ui->cmbWeek->addItem(QStringLiteral("Week %1").arg(week), week);
}

void canteen::loadSales(const QString &fromDate, const QString &toDate, const QString &search, int month,
                        int week)
{
    // The detail table is cleared as well, so it never shows the items of a sale that may no
    // longer be listed.
    ui->tableReport->setRowCount(0);
    ui->tableItemsDetail->setRowCount(0);

    const CanteenData::SalesResult read =
        CanteenData::loadSales(m_db, CanteenData::SalesFilter{fromDate, toDate, search, month, week});
    // A failed read is only logged with qDebug. The method returns before updateSummary, leaving
    // the report empty.
    if (!read.ok) {
        qDebug().noquote() << read.error;
        return;
    }
    for (const QStringList &row : read.rows)
        appendRow(ui->tableReport, row);
    updateSummary();
}

void canteen::updateSummary()
{
    // This total sums only the rows shown, so it follows the filters. The week and month totals
    // below are read from the database separately.
    const qint64 paise = CanteenData::sumOfTextsPaise(columnTexts(ui->tableReport, ReportAmount));
    ui->lblTotalTransactions->setText(QStringLiteral("Total Transactions: %1").arg(ui->tableReport->rowCount()));
    ui->lblTotalSales->setText(QStringLiteral("Total Purchases: ") + formatRupees(fromPaise(paise)));
    updatePeriodTotals();
}

void canteen::updatePeriodTotals()
{
    // The week and month ranges are taken around Clock's today, not around the filter dates.
    const QDate today = Clock::today();
    const auto week = CanteenData::weekAround(today);
    const auto month = CanteenData::monthAround(today);
    // periodTotal's value goes straight to formatRupees, while the cart and report totals pass
    // through fromPaise first.
    ui->lblWeeklyTotal->setText(QStringLiteral("This Week Total: ")
                                + formatRupees(CanteenData::periodTotal(m_db, week.first, week.second)));
    ui->lblMonthlyTotal->setText(QStringLiteral("This Month Total: ")
                                 + formatRupees(CanteenData::periodTotal(m_db, month.first, month.second)));
}

void canteen::onFilterChanged()
{
    // All five filters are sent together, whichever one changed. A combo's data 0 means "all" for
    // month and week.
    loadSales(toStoredDate(ui->dateFrom->date()), toStoredDate(ui->dateTo->date()), ui->txtSearch->text().trimmed(),
              ui->cmbMonth->currentData().toInt(), ui->cmbWeek->currentData().toInt());
}

void canteen::on_btnRefresh_clicked()
{
    // Each change below runs its own filter reload; the last load shows every sale.
    ui->cmbMonth->setCurrentIndex(0);
    ui->cmbWeek->setCurrentIndex(0);
    ui->txtSearch->clear();
    proposeFromToday(ui->dateFrom, daysBeforeToday(30));
    proposeFromToday(ui->dateTo);
    // The date edits return to the last 30 days, but this final load passes empty dates, so every
    // sale is listed.
    loadSales(QString(), QString(), QString(), 0, 0);
}

void canteen::onReportRowClicked(int row, int /*column*/)
{
    const QTableWidgetItem *idItem = ui->tableReport->item(row, ReportId);
    // A row that has no id item is ignored.
    if (!idItem)
        return;
    // The hidden text is parsed as a number, and text that is not a number gives 0.
    loadTransactionItems(idItem->text().toLongLong());
}

void canteen::loadTransactionItems(qint64 saleId)
{
    // Only the detail table is replaced. The report's selection stays as it was.
    ui->tableItemsDetail->setRowCount(0);
    const QList<QStringList> lines = CanteenData::loadItems(m_db, saleId);
    for (const QStringList &line : lines)
        appendRow(ui->tableItemsDetail, line);
}

void canteen::exportAllToPDF()
{
    QTableWidget *list = ui->tableReport;
    // An empty report is refused before any file dialog opens.
    if (list->rowCount() == 0) {
        Prompts::warning(this, QStringLiteral("No Data"), QStringLiteral("No records to export."));
        return;
    }

    // The dialog proposes Canteen_Report.pdf in the documents folder that AppPaths names.
    const QString fileName = Prompts::getSaveFileName(this, QStringLiteral("Export Canteen Report"),
                                 AppPaths::documentsFilePath(QStringLiteral("Canteen_Report.pdf")),
                                 QStringLiteral("PDF Files (*.pdf)"));
    // Cancelling the dialog gives an empty name, and the export stops there.
    if (fileName.isEmpty())
        return;

    QList<QStringList> rows;
    // The rows exported are exactly the rows shown, so the filters apply and the hidden id is left
    // out. A missing amount cell is written as "0.00".
    for (int row = 0; row < list->rowCount(); ++row) {
        const QTableWidgetItem *amount = list->item(row, ReportAmount);
        rows << QStringList{cellText(list, row, ReportDate), cellText(list, row, ReportMode),
                            amount ? amount->text() : QStringLiteral("0.00"), cellText(list, row, ReportRemarks),
                            cellText(list, row, ReportItems)};
    }

    // The HTML is built from the rows with today's date and written on a landscape page. A failed
    // write names the file in the error message.
    if (!writeHtmlPdf(CanteenData::reportHtml(rows, Clock::today()), fileName,
                      landscapeReportPage())) {
        Prompts::critical(this, QStringLiteral("Export Error"),
                          QStringLiteral("Could not write the PDF file:\n") + fileName);
        return;
    }
    Prompts::information(this, QStringLiteral("Success"),
                         QStringLiteral("Canteen Report exported successfully!\n\nFile: ") + fileName);
}
