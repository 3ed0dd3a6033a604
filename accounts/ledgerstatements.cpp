// The ledger statement: one ledger account's movements between two dates, like a passbook, with opening, running and closing balances.
#include "accounts/ledgerstatements.h"
#include "ui_ledgerstatements.h"

#include "accounts/ledgerstatementdata.h"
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

#include <memory>

namespace {

const QColor kCreditColour(QStringLiteral("#b71c1c"));

QTableWidgetItem *cell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

ledgerstatements::ledgerstatements(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ledgerstatements)
{
    // The window keeps the flags of a plain top-level widget.
    ui->setupUi(this);
    proposeFromToday(ui->dateFrom, startOfThisMonth());
    proposeFromToday(ui->dateTo);
    initDatabase();

    QTableWidget *table = ui->tableLedgerGrid;
    table->setColumnCount(LedgerStatementData::ColumnCount);
    table->setHorizontalHeaderLabels(LedgerStatementData::columnHeaders());
    QHeaderView *header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setSectionResizeMode(LedgerStatementData::ColAmount, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(LedgerStatementData::ColBalance, QHeaderView::ResizeToContents);
    sizeColumnsFromRowsInView(header);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);

    loadLedgerCombo();
    // Heads saved, renamed or deleted on the head master since are listed
    // as they are now whenever the screen comes forward again.
    reloadWhenBroughtForward(this, [this] { loadLedgerCombo(); });
}

ledgerstatements::~ledgerstatements()
{
    delete ui;
}

void ledgerstatements::initDatabase()
{
    m_db = ::initDatabase(DbForm::Standard, this);
}

void ledgerstatements::loadLedgerCombo()
{
    if (!m_db.isOpen())
        return;
    refillChoices(ui->cmbLedgerFilter, QStringLiteral("--- Choose Ledger Account Head ---"),
                  LedgerStatementData::loadLedgerNames(m_db));
}

void ledgerstatements::on_btnSearch_clicked()
{
    buildStatement();
}

void ledgerstatements::buildStatement()
{
    QTableWidget *table = ui->tableLedgerGrid;
    table->setRowCount(0);
    const QString name = ui->cmbLedgerFilter->currentText().trimmed();
    if (ui->cmbLedgerFilter->currentIndex() <= 0 || ui->cmbLedgerFilter->currentText().isEmpty()) {
        ui->lblOpeningReadout->setText(QStringLiteral("Opening Bal: ₹ 0.00"));
        ui->lblClosingReadout->setText(QStringLiteral("Closing Bal: ₹ 0.00"));
        return;
    }

    const LedgerStatementData::Statement statement =
        LedgerStatementData::build(m_db, name, ui->dateFrom->date(), ui->dateTo->date());
    const QString &type = statement.opening.account.type;
    ui->lblOpeningReadout->setText(
        QString::fromUtf8(LedgerStatementData::kOpeningPrefix)
        + LedgerStatementData::balanceText(statement.opening.balancePaise(), name, type));

    // Each cell starts as a copy of a styled pattern and only its text is set:
    // a year holds tens of thousands of rows, and styling every item afresh
    // costs more than the copy.
    QFont balanceFont = table->font();
    balanceFont.setFamilies({QStringLiteral("Segoe UI")});
    balanceFont.setWeight(QFont::Bold);
    const std::unique_ptr<QTableWidgetItem> plain(cell(QString()));
    const std::unique_ptr<QTableWidgetItem> debitAmount(cell(QString()));
    debitAmount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    debitAmount->setForeground(QColor(QStringLiteral("#1b5e20")));
    const std::unique_ptr<QTableWidgetItem> creditAmount(debitAmount->clone());
    creditAmount->setForeground(kCreditColour);
    const std::unique_ptr<QTableWidgetItem> balanceShown(cell(QString()));
    balanceShown->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    balanceShown->setFont(balanceFont);
    const std::unique_ptr<QTableWidgetItem> overdrawnShown(balanceShown->clone());
    overdrawnShown->setForeground(kCreditColour);

    // A year of the cash ledger holds tens of thousands of rows: they are set
    // quietly, and the columns fitted to their contents are measured once,
    // after the fill, on the rows in view.
    table->setRowCount(statement.rows.size());
    QuietTableFill fill(table);
    for (int row = 0; row < statement.rows.size(); ++row) {
        const LedgerStatementData::Row &values = statement.rows.at(row);
        table->setItem(row, LedgerStatementData::ColDate, copyWithText(*plain, LedgerStatementData::displayDate(values.date)));
        table->setItem(row, LedgerStatementData::ColReference, copyWithText(*plain, values.reference));
        table->setItem(row, LedgerStatementData::ColNarration, copyWithText(*plain, values.narration));
        table->setItem(row, LedgerStatementData::ColAmount,
                       copyWithText(values.amountPaise > 0 ? *debitAmount : *creditAmount,
                                    LedgerStatementData::amountText(values.amountPaise)));
        const qint64 running = statement.runningPaise.at(row);
        table->setItem(row, LedgerStatementData::ColBalance,
                       copyWithText(running < 0 ? *overdrawnShown : *balanceShown,
                                    LedgerStatementData::balanceText(running, name, type)));
    }

    ui->lblClosingReadout->setText(QString::fromUtf8(LedgerStatementData::kClosingPrefix)
                                   + LedgerStatementData::balanceText(statement.closingPaise, name, type));
}

void ledgerstatements::on_btnPrint_clicked()
{
    const QTableWidget *table = ui->tableLedgerGrid;
    if (table->rowCount() == 0) {
        Prompts::warning(this, QStringLiteral("Empty Ledger"),
                         QStringLiteral("There is no ledger data to export for this period."));
        return;
    }
    const QString account = ui->cmbLedgerFilter->currentText().trimmed();
    const QDate from = ui->dateFrom->date();
    const QDate to = ui->dateTo->date();
    const QString fileName = Prompts::getSaveFileName(
        this, QStringLiteral("Export Ledger to Excel"),
        AppPaths::documentsFilePath(LedgerStatementData::exportFileName(account, from, to)),
        QStringLiteral("Excel CSV Files (*.csv);;All Files (*)"));
    if (fileName.isEmpty())
        return;

    const QList<QStringList> rows = tableTexts(table);
    const QList<SpreadsheetRow> records = LedgerStatementData::csvRecords(
        account, from, to,
        LedgerStatementData::readoutFigure(ui->lblOpeningReadout->text(), LedgerStatementData::kOpeningPrefix), rows,
        LedgerStatementData::readoutFigure(ui->lblClosingReadout->text(), LedgerStatementData::kClosingPrefix));
    if (!writeCsvFile(fileName, records)) {
        Prompts::critical(this, QStringLiteral("Export Error"),
                          QStringLiteral("Failed to create the file. Ensure the file is not currently open in Excel "
                                         "or another program."));
        return;
    }
    Prompts::information(this, QStringLiteral("Export Successful"),
                         QStringLiteral("Ledger successfully exported to Excel!\n\nSaved at:\n") + fileName);
}
