// The daily fee report: the receipts of a date range with a live search, totals per payment mode and per-row documents.
#include "fees/dailyfeereport.h"
#include "ui_dailyfeereport.h"

#include "core/masterwidgets.h"
#include "core/apppaths.h"
#include "core/busycursor.h"
#include "core/clock.h"
#include "core/csv.h"
#include "core/dashboard.h"
#include "core/database.h"
#include "core/prompts.h"
#include "core/proposeddate.h"
#include "core/rowcellwidgets.h"
#include "core/rowsinview.h"
#include "core/screenwindow.h"
#include "core/textformat.h"
#include "fees/dailyfeereportdata.h"
#include "fees/feereceiptdocument.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidgetItem>

namespace {

// The receipt's session stands beside the class: a family's two receipts
// of one day, this year's fees and last year's arrears, are told apart by it.
enum Column { ColReceiptNo, ColDate, ColAdmissionNo, ColStudentName, ColClassSection, ColSession, ColPaymentMode,
              ColPaidAmount, ColActions, ColumnCount };

// The columns a receipt document is made from: all but the buttons.
constexpr int kDocumentColumns = ColActions;

QTableWidgetItem *reportItem(const QString &text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setTextAlignment(alignment);
    return item;
}

QFont amountFont()
{
    QFont font(QStringLiteral("Segoe UI"));
    font.setBold(true);
    return font;
}

} // namespace

dailyfeereport::dailyfeereport(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::dailyfeereport)
{
    // The Generate button reaches its slot through setupUi's connection by name, once.
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);

    initDatabase();
    setupTable();
    m_amountFont = amountFont();

    // A date typed digit by digit passes through other dates (a year of
    // "2", "20", "201" on the way to "2016"), each a read of years of
    // receipts. The range is read once the date is complete: on Return, on
    // leaving the field, on an arrow step or a pick from the calendar.
    for (QDateEdit *date : {ui->dateFrom, ui->dateTo}) {
        date->setKeyboardTracking(false);
        connect(date, &QDateEdit::dateChanged, this, [this] {
            // Return on a date left as it was reports it once more.
            if (ui->dateFrom->date() != m_readFrom || ui->dateTo->date() != m_readTo)
                onFilterChanged();
        });
    }
    connect(ui->txtStudentSearch, &QLineEdit::textChanged, this, &dailyfeereport::onFilterChanged);

    ui->grpGrid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    resetFilters();
}

dailyfeereport::~dailyfeereport()
{
    delete ui;
}

void dailyfeereport::initDatabase()
{
    // The date range is served by the receipts' date index, which start-up makes.
    m_db = ::initDatabase(DbForm::Standard, this);
}

void dailyfeereport::setupTable()
{
    QTableWidget *table = ui->tableReport;
    table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    table->verticalHeader()->setDefaultSectionSize(50);
    table->verticalHeader()->setMinimumSectionSize(45);
    table->setColumnCount(ColumnCount);
    table->setHorizontalHeaderLabels({QStringLiteral("Receipt No"), QStringLiteral("Date"),
                                      QStringLiteral("Admission No"), QStringLiteral("Student Name"),
                                      QStringLiteral("Class & Sec"), QStringLiteral("Session"),
                                      QStringLiteral("Payment Mode"),
                                      QStringLiteral("Paid Amount (₹)"), QStringLiteral("Actions")});
    QHeaderView *header = table->horizontalHeader();
    for (int column = 0; column < ColumnCount; ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(ColStudentName, QHeaderView::Stretch);
    // Widths from the first rows and those in view: measuring every cell of a
    // month's receipts on each keystroke of the search is what made it slow.
    sizeColumnsFromRowsInView(header);
    table->setStyleSheet(QStringLiteral(
        "QTableWidget#tableReport { background-color: #FFFFFF; alternate-background-color: #F8FAFC; "
        "border: 1px solid #E2E8F0; border-radius: 6px; color: #1E293B; }"
        "QTableWidget#tableReport::item { padding: 8px; }"
        "QTableWidget#tableReport::item:selected { background-color: #DBEAFE; color: #0F172A; }"
        "QTableWidget#tableReport QHeaderView::section { background-color: #F1F5F9; color: #334155; "
        "font-weight: bold; padding: 8px; border: none; border-bottom: 3px solid #CBD5E1; }"
        // The rows' buttons, styled here once rather than each on its own.
        "QPushButton#btnRowPdf { background-color: #10B981; border: none; border-radius: 6px; }"
        "QPushButton#btnRowPdf:hover { background-color: #059669; }"
        "QPushButton#btnRowExcel { background-color: #3B82F6; border: none; border-radius: 6px; }"
        "QPushButton#btnRowExcel:hover { background-color: #2563EB; }"));

    // Ten years hold hundreds of thousands of receipts, and the first letter
    // of a search still lists most of them: a cell for each took half a
    // second a keystroke. The cells of a row, and its buttons, are made as
    // the row comes into view, from the receipts listed.
    m_rows = new RowsInView(
        table, [this](const QList<qint64> &keys) { return shownCells(keys); },
        [this](int row, const QStringList &cells) { makeRow(row, cells); });
    m_rowButtons = new RowCellWidgets(table, ColActions, [this](int row) { return createActionWidget(row); });
}

void dailyfeereport::replaceTable()
{
    // A list once filled keeps the room of its longest filling (a slot per
    // cell and per row header, for every row) while it lives, emptied or
    // not: over ten years, tens of megabytes. A closed window keeps a fresh
    // list, set up as the form sets up its own, in the old one's place.
    QTableWidget *old = ui->tableReport;
    auto *fresh = new QTableWidget(old->parentWidget());
    fresh->setObjectName(old->objectName());
    fresh->setMinimumSize(old->minimumSize());
    fresh->setEditTriggers(old->editTriggers());
    fresh->setAlternatingRowColors(old->alternatingRowColors());
    fresh->setSelectionMode(old->selectionMode());
    fresh->setSelectionBehavior(old->selectionBehavior());
    fresh->setShowGrid(old->showGrid());
    fresh->horizontalHeader()->setStretchLastSection(old->horizontalHeader()->stretchLastSection());
    fresh->verticalHeader()->setVisible(!old->verticalHeader()->isHidden());
    delete ui->tableLayout->replaceWidget(old, fresh);
    // Its row helpers and button cells go with it.
    delete old;
    ui->tableReport = fresh;
    setupTable();
}

// ---- Loading --------------------------------------------------------------------

void dailyfeereport::resetFilters()
{
    {
        // One load below rather than one per changed filter.
        const QSignalBlocker blockFrom(ui->dateFrom);
        const QSignalBlocker blockTo(ui->dateTo);
        const QSignalBlocker blockSearch(ui->txtStudentSearch);
        proposeFromToday(ui->dateFrom, daysBeforeToday(6));
        proposeFromToday(ui->dateTo);
        ui->txtStudentSearch->clear();
    }
    onFilterChanged();
}

void dailyfeereport::onFilterChanged()
{
    m_readFrom = ui->dateFrom->date();
    m_readTo = ui->dateTo->date();
    loadReceipts(toStoredDate(ui->dateFrom->date()), toStoredDate(ui->dateTo->date()),
                 ui->txtStudentSearch->text().trimmed());
}

void dailyfeereport::loadReceipts(const QString &fromDate, const QString &toDate, const QString &search)
{
    if (!m_db.isOpen())
        return;
    // Each keystroke of the search read the whole range again: over ten
    // years, a second and more per letter. The range is read when it or the
    // file changed since the last read; otherwise the search narrows the
    // receipts that read gave.
    const std::optional<DashboardDataMark> mark = dashboardDataMark(m_db, Clock::today());
    const bool readIsCurrent = m_read && m_read->fromDate == fromDate && m_read->toDate == toDate && mark
        && m_read->mark == *mark;
    if (!readIsCurrent) {
        // A range of years holds tens of thousands of receipts.
        BusyCursor busy;
        // The list lets go of the last range before the next is read, so the
        // two are never held at once.
        releaseReceipts();
        DailyFeeReportData::ReceiptListResult result = DailyFeeReportData::readReceiptList(m_db, fromDate, toDate);
        if (!result.ok) {
            // The totals keep their previous figures.
            Prompts::critical(this, QStringLiteral("Query Error"), result.error);
            return;
        }
        auto receipts = std::make_shared<const DailyFeeReportData::ReceiptList>(std::move(result.receipts));
        if (!mark) {
            // Nothing would tell a later change of the file: kept for no
            // keystroke.
            showReceipts(receipts, receipts->matching(search));
            return;
        }
        m_read = ReadRange{fromDate, toDate, *mark, std::move(receipts)};
    }
    showReceipts(m_read->receipts, m_read->receipts->matching(search));
}

void dailyfeereport::showReceipts(const std::shared_ptr<const DailyFeeReportData::ReceiptList> &receipts,
                                  const QList<qint64> &listed)
{
    m_shown = receipts;
    const DailyFeeReportData::Totals totals = receipts->totals(listed);
    m_rows->setKeys(listed);
    m_rowButtons->place();

    ui->txtTotalCash->setText(formatRupees(fromPaise(totals.cash)));
    ui->txtTotalOnline->setText(formatRupees(fromPaise(totals.online)));
    ui->txtTotalCheque->setText(formatRupees(fromPaise(totals.cheque)));
    ui->txtGrossTotal->setText(formatRupees(fromPaise(totals.gross)));
}

void dailyfeereport::releaseReceipts()
{
    m_rows->setKeys({});
    m_read.reset();
    m_shown.reset();
}

void dailyfeereport::closeEvent(QCloseEvent *event)
{
    releaseReceipts();
    replaceTable();
    QWidget::closeEvent(event);
}

RowsResult dailyfeereport::shownCells(const QList<qint64> &keys) const
{
    RowsResult cells;
    cells.ok = true;
    cells.rows.reserve(keys.size());
    for (qint64 key : keys)
        cells.rows << m_shown->cells(key);
    return cells;
}

void dailyfeereport::makeRow(int row, const QStringList &cells)
{
    QTableWidget *table = ui->tableReport;
    for (int column = ColReceiptNo; column < ColPaidAmount; ++column)
        table->setItem(row, column, reportItem(cells.value(column)));
    QTableWidgetItem *amount = reportItem(cells.value(ColPaidAmount), Qt::AlignRight | Qt::AlignVCenter);
    amount->setFont(m_amountFont);
    table->setItem(row, ColPaidAmount, amount);
}

void dailyfeereport::on_btnGenerateReport_clicked()
{
    onFilterChanged();
    if (ui->tableReport->rowCount() == 0) {
        Prompts::information(this, QStringLiteral("No Records"),
                             QStringLiteral("No fee collection entries found between %1 and %2.")
                                 .arg(displayDate(ui->dateFrom->date()), displayDate(ui->dateTo->date())));
    }
}

QWidget *dailyfeereport::createActionWidget(int row)
{
    static const QIcon pdfIcon(QStringLiteral(":/icons/pdf.png"));
    static const QIcon excelIcon(QStringLiteral(":/icons/excel.png"));

    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(6);

    const auto makeButton = [cell](const char *name, const QIcon &icon, const QString &tip) {
        auto *button = new QPushButton(cell);
        button->setObjectName(QLatin1String(name));
        button->setFixedSize(34, 30);
        button->setIcon(icon);
        button->setIconSize(QSize(20, 20));
        button->setToolTip(tip);
        button->setCursor(Qt::PointingHandCursor);
        return button;
    };
    QPushButton *pdf = makeButton("btnRowPdf", pdfIcon, QStringLiteral("Download Receipt (PDF)"));
    QPushButton *excel = makeButton("btnRowExcel", excelIcon, QStringLiteral("Export this record to Excel"));
    layout->addWidget(pdf);
    layout->addWidget(excel);
    layout->addStretch();

    connect(pdf, &QPushButton::clicked, this, [this, row] {
        QTableWidget *table = ui->tableReport;
        if (row < 0 || row >= table->rowCount())
            return;
        table->setCurrentCell(row, ColReceiptNo, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        on_btnDownloadReceipt_clicked();
    });
    connect(excel, &QPushButton::clicked, this, [this, row] { exportRowToExcel(row); });
    return cell;
}

// ---- Documents ----------------------------------------------------------------------

void dailyfeereport::on_btnDownloadReceipt_clicked()
{
    QTableWidget *table = ui->tableReport;
    const int row = table->currentRow();
    if (row < 0) {
        Prompts::warning(this, QStringLiteral("Selection Required"),
                         QStringLiteral("Please select a payment record from the table first."));
        return;
    }

    m_rows->ensureRow(row);
    FeeReceiptDocument::ReceiptFields receipt;
    receipt.receiptNo = cellText(table, row, ColReceiptNo);
    receipt.date = cellText(table, row, ColDate);
    receipt.admissionNo = cellText(table, row, ColAdmissionNo);
    receipt.studentName = cellText(table, row, ColStudentName);
    receipt.classSection = cellText(table, row, ColClassSection);
    receipt.session = cellText(table, row, ColSession);
    receipt.paymentMode = cellText(table, row, ColPaymentMode);
    receipt.paidAmount = cellText(table, row, ColPaidAmount);
    const FeeReceiptDocument::Heading heading = FeeReceiptDocument::readHeading(m_db);

    const QString filePath = Prompts::getSaveFileName(
        this, QStringLiteral("Save Receipt as PDF"),
        AppPaths::documentsFilePath(FeeReceiptDocument::pdfFileName(receipt.receiptNo, receipt.studentName)),
        QStringLiteral("PDF Files (*.pdf)"));
    if (filePath.isEmpty())
        return;

    if (!FeeReceiptDocument::writeReceiptPdf(filePath, FeeReceiptDocument::receiptHtml(receipt, heading),
                                             heading.name)) {
        Prompts::critical(this, QStringLiteral("File Error"),
                          QStringLiteral("Could not write the receipt PDF:\n") + filePath);
        return;
    }
    Prompts::information(this, QStringLiteral("✅ Receipt Generated"),
                         QStringLiteral("Receipt saved successfully!\n") + filePath);
}

void dailyfeereport::exportRowToExcel(int row)
{
    QTableWidget *table = ui->tableReport;
    if (row < 0 || row >= table->rowCount())
        return;
    m_rows->ensureRow(row);

    const QString filePath = Prompts::getSaveFileName(
        this, QStringLiteral("Export Record to Excel"),
        AppPaths::documentsFilePath(FeeReceiptDocument::xlsFileName(cellText(table, row, ColReceiptNo))),
        QStringLiteral("Excel Files (*.xls);;All Files (*)"));
    if (filePath.isEmpty())
        return;

    QStringList headers;
    QStringList cells;
    for (int column = 0; column < kDocumentColumns; ++column) {
        const QTableWidgetItem *header = table->horizontalHeaderItem(column);
        headers << (header ? header->text() : QString());
        cells << cellText(table, row, column);
    }
    // Written whole or not at all: a file that cannot be made is never reported as exported.
    if (!writeSpreadsheetFile(filePath, FeeReceiptDocument::rowExportHtml(headers, cells))) {
        Prompts::critical(this, QStringLiteral("File Error"), QStringLiteral("Cannot create the file."));
        return;
    }
    Prompts::information(this, QStringLiteral("✅ Exported"), QStringLiteral("Record exported successfully!\n") + filePath);
}
