// The transport log screen: one vehicle's daily entry, the filtered log with its totals, and its documents.
#include "services/transport.h"
#include "ui_transport.h"

#include "core/clock.h"
#include "core/csv.h"
#include "core/database.h"
#include "core/fieldtext.h"
#include "core/prompts.h"
#include "core/proposeddate.h"
#include "core/textformat.h"
#include "core/masterwidgets.h"
#include "core/apppaths.h"
#include "core/documents.h"
#include "services/transportdata.h"
#include "services/transportdocuments.h"

#include <QHeaderView>
#include <QMenu>


namespace {

// The remarks of an entry ride on its first cell; the list shows no column for them.
constexpr int kRemarksRole = Qt::UserRole + 1;

} // namespace

transport::transport(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::transport)
{
    // The widget becomes a top-level window with maximize and close buttons, even when it has a
    // parent.
    setWindowFlags(Qt::Window | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // setupUi must run first, because everything below reaches the widgets through ui.
    ui->setupUi(this);

    // The database is opened before the unfiltered load at the end of the constructor, which reads
    // through m_db.
    initDatabase();
    setupReportTable();

    // The filter range starts 30 days back and ends today.
    proposeFromToday(ui->dateFrom, daysBeforeToday(30));
    proposeFromToday(ui->dateTo);
    // An entry is most often for today; the edit's own start (1 January
    // 2000) would file every hurried entry under the wrong year.
    proposeFromToday(ui->dateEntry);

    // Made after the dates are set, so building the screen runs no reload.
    connect(ui->dateFrom, &QDateEdit::dateChanged, this, &transport::onFilterChanged);
    // Every filter change reloads with all three values at once, so the dates and the search text
    // always apply together.
    connect(ui->dateTo, &QDateEdit::dateChanged, this, &transport::onFilterChanged);
    connect(ui->txtSearch, &QLineEdit::textChanged, this, &transport::onFilterChanged);
    connect(ui->btnExportAllPDF, &QPushButton::clicked, this, &transport::exportAllToPDF);
    // The per-entry documents are offered on the list's context menu.
    ui->tableReport->setContextMenuPolicy(Qt::CustomContextMenu);
    // showRowMenu receives the click position in the table viewport's coordinates. It uses that
    // position both to find the row and to place the menu.
    connect(ui->tableReport, &QWidget::customContextMenuRequested, this, &transport::showRowMenu);

    // Every saved entry, although the date filter shows the last 30 days.
    loadTransportLogs(QString(), QString(), QString());
}

transport::~transport()
{
    delete ui;
}

void transport::initDatabase()
{
    // The scope operator calls the free initDatabase; an unqualified call here would resolve to
    // this member and recurse.
    m_db = ::initDatabase(DbForm::Plain, this);
}

void transport::setupReportTable()
{
    QTableWidget *table = ui->tableReport;
    // There are seven columns: S.No, then the cells of each LogRow, which loadTransportLogs places
    // from column 1 onward.
    table->setColumnCount(7);
    table->setHorizontalHeaderLabels({QStringLiteral("S.No"), QStringLiteral("Date"), QStringLiteral("Vehicle Type"),
                                      QStringLiteral("Vehicle No"), QStringLiteral("Morning (km)"),
                                      QStringLiteral("Evening (km)"), QStringLiteral("Total (km)")});
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->setDefaultSectionSize(42);
}

void transport::on_btnSave_clicked()
{
    // A mistyped or missing reading would otherwise be stored as 0 and turn
    // into a distance of the whole odometer; the form keeps what was typed.
    const TransportData::EntryProblem problem =
        TransportData::checkEntry(ui->txtVehicleNo->text(), ui->txtMorning->text(), ui->txtEvening->text());
    // checkEntry returns the readings it parsed along with any problem, so the values saved below
    // are the checked numbers, not a second reading of the text.
    if (problem.field != TransportData::EntryProblem::None) {
        Prompts::warning(this, QStringLiteral("Validation Error"), problem.message);
        // Any field other than the vehicle number and the morning reading falls to the default and
        // focuses the evening reading.
        switch (problem.field) {
        case TransportData::EntryProblem::VehicleNo: ui->txtVehicleNo->setFocus(); break;
        case TransportData::EntryProblem::Morning: ui->txtMorning->setFocus(); break;
        default: ui->txtEvening->setFocus(); break;
        }
        return;
    }

    TransportData::Entry entry;
    entry.date = dateToSave(ui->dateEntry);
    entry.vehicleType = ui->cmbVehicleType->currentText();
    entry.vehicleNo = ui->txtVehicleNo->text();
    entry.driverName = ui->txtDriver->text();
    entry.morning = problem.morning;
    entry.evening = problem.evening;
    entry.remarks = ui->txtRemarks->toPlainText();

    const WriteResult saved = TransportData::saveEntry(m_db, entry);
    if (!saved.ok) {
        // A refused text gets the shared refusal title, and any other failure gets "Error"; either
        // way the form keeps its contents.
        Prompts::warning(this, saved.refused ? FieldText::refusalTitle() : QStringLiteral("Error"), saved.error);
        return;
    }

    Prompts::information(this, QStringLiteral("Success"), QStringLiteral("Transport log saved!"));
    // The list reloads without filters, so the new entry shows even when its date lies outside the
    // range; the date and search widgets keep their values.
    loadTransportLogs(QString(), QString(), QString());
    // Only the readings and remarks are cleared. The date, vehicle type, vehicle number and driver
    // stay filled for the next entry.
    ui->txtMorning->clear();
    ui->txtEvening->clear();
    ui->txtRemarks->clear();
}

void transport::loadTransportLogs(const QString &fromDate, const QString &toDate, const QString &search)
{
    QTableWidget *table = ui->tableReport;
    // The table is emptied first, so a failed read leaves an empty list while the trip and
    // distance labels keep their previous texts.
    table->setRowCount(0);

    const TransportData::LogResult read = TransportData::loadLogs(m_db, fromDate, toDate, search);
    if (!read.ok)
        return;

    for (const TransportData::LogRow &entry : read.rows) {
        const int row = table->rowCount();
        table->insertRow(row);
        // S.No is the row position plus 1, not a stored id, and this cell also carries the entry's
        // remarks under kRemarksRole.
        QTableWidgetItem *number = readOnlyItem(QString::number(row + 1));
        number->setData(kRemarksRole, entry.remarks);
        table->setItem(row, 0, number);
        for (int column = 0; column < entry.cells.size(); ++column)
            table->setItem(row, column + 1, readOnlyItem(entry.cells.at(column)));
    }
    // The totals come from the same read, so they match the rows just listed.
    ui->lblTotalTrips->setText(TransportData::tripsText(read.rows.size()));
    ui->lblTotalDistance->setText(TransportData::distanceText(read.totalDistance));
}

void transport::onFilterChanged()
{
    // Both dates are always passed, so every filter change applies the date range.
    loadTransportLogs(toStoredDate(ui->dateFrom->date()), toStoredDate(ui->dateTo->date()), ui->txtSearch->text());
}

void transport::on_btnRefresh_clicked()
{
    // Loads every entry and ignores the filter widgets, which keep their values.
    loadTransportLogs(QString(), QString(), QString());
}

// ---- Documents --------------------------------------------------------------

TransportDocuments::ListRow transport::listRow(int row) const
{
    TransportDocuments::ListRow listed;
    // All seven columns, S.No included, are copied as the list shows them.
    for (int column = 0; column < 7; ++column)
        listed.cells << cellText(ui->tableReport, row, column);
    if (const QTableWidgetItem *first = ui->tableReport->item(row, 0))
        listed.remarks = first->data(kRemarksRole).toString();
    return listed;
}

void transport::showRowMenu(const QPoint &position)
{
    // rowAt gives -1 below the last row, so a right-click on empty space opens no menu.
    const int row = ui->tableReport->rowAt(position.y());
    if (row < 0)
        return;
    // WA_DeleteOnClose frees each menu once it closes; popup returns at once and a new menu is
    // made on every right-click.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("menuTransportRow"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // row is captured when the menu opens. The list may be reloaded before an action is chosen, so
    // both handlers check it against the current row count.
    menu->addAction(QStringLiteral("Download PDF"), this, [this, row] { downloadPDF(row); });
    menu->addAction(QStringLiteral("Export to Excel"), this, [this, row] { exportToExcel(row); });
    menu->popup(ui->tableReport->viewport()->mapToGlobal(position));
}

void transport::exportAllToPDF()
{
    QTableWidget *table = ui->tableReport;
    // The export reads the table as shown, so only the filtered rows reach the report.
    if (table->rowCount() == 0) {
        Prompts::warning(this, QStringLiteral("No Data"), QStringLiteral("No records to export."));
        return;
    }
    const QString fileName = Prompts::getSaveFileName(this, QStringLiteral("Export Transport Report"),
                                 AppPaths::documentsFilePath(QStringLiteral("Transport_Report.pdf")),
                                 QStringLiteral("PDF Files (*.pdf)"));
    if (fileName.isEmpty())
        return;

    QList<TransportDocuments::ListRow> rows;
    for (int row = 0; row < table->rowCount(); ++row)
        rows << listRow(row);
    // The success message follows only when writeHtmlPdf returns true.
    if (!writeHtmlPdf(TransportDocuments::reportHtml(rows, Clock::today()), fileName,
                      landscapeReportPage())) {
        Prompts::warning(this, QStringLiteral("Error"), QStringLiteral("Could not create file."));
        return;
    }
    Prompts::information(this, QStringLiteral("Success"),
                         QStringLiteral("Full Transport Report exported to PDF successfully!"));
}

void transport::downloadPDF(int row)
{
    if (row < 0 || row >= ui->tableReport->rowCount())
        return;
    const TransportDocuments::ListRow entry = listRow(row);
    // The proposed name is built from the entry and placed in the documents folder; the dialog can
    // still change it.
    const QString fileName = Prompts::getSaveFileName(
        this, QStringLiteral("Save PDF"),
        AppPaths::documentsFilePath(TransportDocuments::entryFileName(entry, QStringLiteral(".pdf"))),
        QStringLiteral("PDF Files (*.pdf)"));
    if (fileName.isEmpty())
        return;

    // Portrait A4 with the entry document's own margins, given in points, unlike the landscape
    // page of the full report.
    if (!writeHtmlPdf(TransportDocuments::entryPdfHtml(entry, Clock::today()), fileName,
                      PageSetup{QPageSize::A4, QPageLayout::Portrait, TransportDocuments::kEntryMarginsPoints, QPageLayout::Point})) {
        Prompts::warning(this, QStringLiteral("Error"), QStringLiteral("Could not create file."));
        return;
    }
    Prompts::information(this, QStringLiteral("Success"), QStringLiteral("PDF saved successfully!"));
}

void transport::exportToExcel(int row)
{
    if (row < 0 || row >= ui->tableReport->rowCount())
        return;
    const TransportDocuments::ListRow entry = listRow(row);
    const QString fileName = Prompts::getSaveFileName(
        this, QStringLiteral("Export to Excel"),
        AppPaths::documentsFilePath(TransportDocuments::entryFileName(entry, QStringLiteral(".xls"))),
        QStringLiteral("Excel Files (*.xls)"));
    if (fileName.isEmpty())
        return;

    // The text from entryXlsHtml is written under the chosen .xls name, and a failed write ends in
    // the same error as the PDF paths.
    if (!writeSpreadsheetFile(fileName, TransportDocuments::entryXlsHtml(entry))) {
        Prompts::warning(this, QStringLiteral("Error"), QStringLiteral("Could not create file."));
        return;
    }
    Prompts::information(this, QStringLiteral("Success"), QStringLiteral("Excel file exported successfully!"));
}
