// The day book: the cash and bank movements of one business date with the balance brought forward, a running balance and the closing.
#include "accounts/daybook.h"
#include "ui_daybook.h"

#include "accounts/daybookdata.h"
#include "core/masterwidgets.h"
#include "core/apppaths.h"
#include "core/csv.h"
#include "core/database.h"
#include "core/prompts.h"
#include "core/proposeddate.h"
#include "core/screenwindow.h"
#include "core/textformat.h"

#include <QHeaderView>
#include <QTableWidgetItem>

namespace {

const QColor kOutgoingColour(QStringLiteral("#DC2626"));
const QColor kIncomingColour(QStringLiteral("#16A34A"));

QTableWidgetItem *cell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QTableWidgetItem *amountCell(const QString &text)
{
    QTableWidgetItem *item = cell(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// A running or closing balance: bold, green at 0 or more, red below.
QTableWidgetItem *balanceCell(qint64 paise)
{
    QTableWidgetItem *item = amountCell(formatMoney(fromPaise(paise)));
    QFont font = item->font();
    font.setWeight(QFont::Bold);
    item->setFont(font);
    item->setForeground(paise >= 0 ? kIncomingColour : kOutgoingColour);
    return item;
}

// A movement's amount in its column's colour, or "-" when it is not above 0.
QTableWidgetItem *movementAmountCell(qint64 paise, const QColor &colour)
{
    if (paise <= 0)
        return amountCell(QStringLiteral("-"));
    QTableWidgetItem *item = amountCell(formatMoney(fromPaise(paise)));
    item->setForeground(colour);
    return item;
}

void paintRow(QTableWidget *table, int row, const QColor &background)
{
    for (int column = 0; column < table->columnCount(); ++column) {
        if (QTableWidgetItem *item = table->item(row, column))
            item->setBackground(background);
    }
}

} // namespace

daybook::daybook(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::daybook)
{
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);
    proposeFromToday(ui->dateFilter);
    initDatabase();

    QTableWidget *table = ui->tableDaybookEntries;
    table->setColumnCount(DayBookData::ColumnCount);
    table->setHorizontalHeaderLabels(DayBookData::columnHeaders());
    // The short text columns fit their heading and entries and the three
    // amount columns hold a nine-digit figure; the head and the narration
    // share the width that is left, so the balance always stands in view. A
    // narration longer than its share ends in "…" and shows whole on hover
    // and in the export. (Widened to its whole text, a 90-letter narration
    // put Credit and Balance behind the scroll bar even maximised at
    // 1366 x 768; with every column stretched but the narration, a long one
    // squeezed the headings to "ef/Voucher N" and cut the balances.)
    QHeaderView *header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (int column : {DayBookData::ColOutgoing, DayBookData::ColIncoming, DayBookData::ColBalance})
        fixColumnForFigures(table, column, QStringLiteral("-999999999.99"));
    keepNamesReadable(table, {DayBookData::ColHead, DayBookData::ColNarration}, ColumnRoom::GivesWayToFigures);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);

    loadDayBook();
}

daybook::~daybook()
{
    delete ui;
}

void daybook::initDatabase()
{
    m_db = ::initDatabase(DbForm::Quiet, this);
}

void daybook::on_btnLoadReport_clicked()
{
    loadDayBook();
}

void daybook::loadDayBook()
{
    if (!m_db.isOpen())
        return;
    const QDate day = ui->dateFilter->date();
    // The main window reloads the book each time it brings the screen
    // forward, right after the constructor loaded it on the first request:
    // the sums over the school's whole history ran twice for one open. When
    // neither the day nor anything in the file changed since the table was
    // filled, it already shows what a reload would read.
    const std::optional<DashboardDataMark> mark = dashboardDataMark(m_db, day);
    if (mark && m_loadedFrom && *mark == *m_loadedFrom)
        return;
    m_loadedFrom = mark;

    QTableWidget *table = ui->tableDaybookEntries;
    table->setRowCount(0);
    table->setColumnCount(DayBookData::ColumnCount);

    const DayBookData::DayBook book = DayBookData::load(m_db, day);
    const QList<DayBookData::Movement> &movements = book.movements.rows;
    table->setRowCount(movements.size() + 2);

    // Brought forward: the balance at the end of the day before, plain.
    table->setItem(0, DayBookData::ColDate, cell(QStringLiteral("Up to ") + toStoredDate(day.addDays(-1))));
    table->setItem(0, DayBookData::ColReference, cell(QStringLiteral("-")));
    table->setItem(0, DayBookData::ColSource, cell(QStringLiteral("System")));
    table->setItem(0, DayBookData::ColHead, cell(QStringLiteral("Opening Balance")));
    table->setItem(0, DayBookData::ColNarration, cell(QStringLiteral("Brought Forward")));
    table->setItem(0, DayBookData::ColOutgoing, amountCell(QStringLiteral("-")));
    table->setItem(0, DayBookData::ColIncoming, amountCell(QStringLiteral("-")));
    table->setItem(0, DayBookData::ColBalance, amountCell(formatMoney(fromPaise(book.broughtForward.balancePaise()))));
    paintRow(table, 0, QColor(QStringLiteral("#F8FAFC")));

    for (int index = 0; index < movements.size(); ++index) {
        const DayBookData::Movement &movement = movements.at(index);
        const int row = index + 1;
        table->setItem(row, DayBookData::ColDate, cell(movement.date));
        table->setItem(row, DayBookData::ColReference, cell(movement.reference));
        table->setItem(row, DayBookData::ColSource, cell(movement.source));
        table->setItem(row, DayBookData::ColHead, cell(movement.head));
        table->setItem(row, DayBookData::ColNarration, cell(movement.narration));
        table->setItem(row, DayBookData::ColOutgoing, movementAmountCell(movement.out.paise(), kOutgoingColour));
        table->setItem(row, DayBookData::ColIncoming, movementAmountCell(movement.in.paise(), kIncomingColour));
        table->setItem(row, DayBookData::ColBalance, balanceCell(book.runningPaise.at(index)));
    }

    const int closing = movements.size() + 1;
    table->setItem(closing, DayBookData::ColDate, cell(toStoredDate(day)));
    table->setItem(closing, DayBookData::ColReference, cell(QStringLiteral("-")));
    table->setItem(closing, DayBookData::ColSource, cell(QStringLiteral("System")));
    QTableWidgetItem *closingHead = cell(QStringLiteral("Closing Balance"));
    QFont bold = closingHead->font();
    bold.setBold(true);
    closingHead->setFont(bold);
    table->setItem(closing, DayBookData::ColHead, closingHead);
    table->setItem(closing, DayBookData::ColNarration, cell(QStringLiteral("Net Balance Carried Forward")));
    table->setItem(closing, DayBookData::ColOutgoing, amountCell(QStringLiteral("-")));
    table->setItem(closing, DayBookData::ColIncoming, amountCell(QStringLiteral("-")));
    table->setItem(closing, DayBookData::ColBalance, balanceCell(book.closingPaise));
    paintRow(table, closing, QColor(QStringLiteral("#ECFEFF")));

    ui->lblTotalDr->setText(DayBookData::outgoingLabel(book.outgoingPaise));
    ui->lblTotalCr->setText(DayBookData::incomingLabel(book.incomingPaise));
}

void daybook::on_btnPrintDaybook_clicked()
{
    const QTableWidget *table = ui->tableDaybookEntries;
    if (table->rowCount() == 0) {
        Prompts::warning(this, QStringLiteral("Empty Report"), QStringLiteral("No data available to export."));
        return;
    }
    // The name follows the date chosen now; the rows are those on screen.
    const QString fileName = Prompts::getSaveFileName(
        this, QStringLiteral("Export Day Book to CSV"),
        AppPaths::documentsFilePath(DayBookData::exportFileName(ui->dateFilter->date())),
        QStringLiteral("CSV Files (*.csv);;All Files (*)"));
    if (fileName.isEmpty())
        return;

    const QList<QStringList> rows = tableTexts(table);
    const QList<SpreadsheetRow> records = DayBookData::csvRecords(
        rows, DayBookData::labelFigure(ui->lblTotalDr->text(), DayBookData::kOutgoingPrefix),
        DayBookData::labelFigure(ui->lblTotalCr->text(), DayBookData::kIncomingPrefix));
    if (!writeCsvFile(fileName, records)) {
        Prompts::critical(this, QStringLiteral("Export Error"), QStringLiteral("Failed to create the file."));
        return;
    }
    Prompts::information(this, QStringLiteral("Export Successful"),
                         QStringLiteral("Day Book exported successfully!\n") + fileName);
}
