// The ledger statement: one ledger account's movements between two dates, like a passbook, with opening, running and closing balances.
#include "accounts/ledgerstatements.h"
#include "ui_ledgerstatements.h"

#include "accounts/ledgerstatementdata.h"
#include "accounts/ledgerstatementexport.h"
#include "core/masterwidgets.h"
#include "core/apppaths.h"
#include "core/busycursor.h"
#include "core/rowsinview.h"
#include "core/csv.h"
#include "core/database.h"
#include "core/prompts.h"
#include "core/proposeddate.h"
#include "core/screenwindow.h"
#include "core/textformat.h"

#include <QHeaderView>
#include <QTableWidgetItem>

#include <memory>
#include <numeric>

namespace {

// Shared by credit amounts and negative running balances, so both read in the same red.
const QColor kCreditColour(QStringLiteral("#b71c1c"));

// Clearing the editable flag on a pattern carries over to every cell copied from it.
void readOnly(QTableWidgetItem *item)
{
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
}

} // namespace

// The database is opened before RowsInView is made and before loadLedgerCombo runs, since
// loadLedgerCombo does nothing while m_db is closed.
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
    // The amount and balance columns fit their figures while the date, reference and narration
    // columns share the rest of the width.
    header->setSectionResizeMode(LedgerStatementData::ColAmount, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(LedgerStatementData::ColBalance, QHeaderView::ResizeToContents);
    sizeColumnsFromRowsInView(header);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells cannot be edited: the table has no edit triggers, and every pattern the cells are
    // copied from is already read-only.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // The patterns the cells are copied from.
    for (QTableWidgetItem *pattern : {&m_plain, &m_debitAmount, &m_creditAmount, &m_balance, &m_overdrawn})
        readOnly(pattern);
    m_debitAmount.setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_debitAmount.setForeground(QColor(QStringLiteral("#1b5e20")));
    m_creditAmount.setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_creditAmount.setForeground(kCreditColour);
    QFont balanceFont = table->font();
    balanceFont.setFamilies({QStringLiteral("Segoe UI")});
    balanceFont.setWeight(QFont::Bold);
    for (QTableWidgetItem *pattern : {&m_balance, &m_overdrawn}) {
        pattern->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pattern->setFont(balanceFont);
    }
    m_overdrawn.setForeground(kCreditColour);
    // Ten years of the cash ledger are hundreds of thousands of rows: the
    // cells of a row are made as it comes into view, from the statement kept.
    m_rows = new RowsInView(
        table,
        [this](const QList<qint64> &keys) {
            // The keys are indices into m_statement->rows. Their narrations are read in one call,
            // and texts.at(i) belongs to keys.at(i). A failed read returns the error with no rows.
            RowsResult texts;
            // m_statement is not null here: buildStatement gives the view keys only after
            // m_statement is assigned, and clears the keys before resetting it.
            const LedgerStatementData::Narrations narrations = LedgerStatementData::narrations(m_db, *m_statement, keys);
            texts.ok = narrations.ok;
            texts.error = narrations.error;
            if (!texts.ok)
                return texts;
            texts.rows.reserve(keys.size());
            for (int i = 0; i < keys.size(); ++i)
                texts.rows << LedgerStatementData::rowTexts(*m_statement, keys.at(i), narrations.texts.at(i), m_words);
            return texts;
        },
        [this](int row, const QStringList &texts) { makeRow(row, texts); });

    // Filled only after m_rows exists, so a later choice and search find the row view ready.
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
    // With the database closed, the combo keeps whatever it already lists.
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
    // The keys are cleared before the statement is released, so no row is made from a statement
    // that is gone.
    m_rows->setKeys({});
    m_statement.reset();
    // No ledger chosen, or a statement not read whole: no rows, no balances.
    const auto showNothing = [this] {
        ui->lblOpeningReadout->setText(QStringLiteral("Opening Bal: ₹ 0.00"));
        ui->lblClosingReadout->setText(QStringLiteral("Closing Bal: ₹ 0.00"));
    };
    const QString name = ui->cmbLedgerFilter->currentText().trimmed();
    // Index 0 is the "--- Choose Ledger Account Head ---" prompt, and -1 means the combo is empty.
    // Neither names a ledger.
    if (ui->cmbLedgerFilter->currentIndex() <= 0 || ui->cmbLedgerFilter->currentText().isEmpty()) {
        showNothing();
        return;
    }

    // The statement is built into a local first. On a read error m_statement stays null, so the
    // print button refuses to export.
    auto statement = std::make_shared<const LedgerStatementData::Statement>(
        LedgerStatementData::build(m_db, name, ui->dateFrom->date(), ui->dateTo->date()));
    if (!statement->readError.isEmpty()) {
        // Balances over part of the rows would read as the books' own.
        showNothing();
        Prompts::warning(this, QStringLiteral("Load Error"),
                         LedgerStatementData::readErrorText(name, statement->readError));
        return;
    }
    m_statement = std::move(statement);
    // The side words come from the account's type and shape every balance text, both in the labels
    // and in the rows.
    m_words = LedgerStatementData::sideWords(name, m_statement->opening.account.type);
    ui->lblOpeningReadout->setText(QString::fromUtf8(LedgerStatementData::kOpeningPrefix)
                                   + LedgerStatementData::balanceText(m_statement->opening.balancePaise(), m_words));
    // One key per statement row, numbered from zero. For example, three rows give the keys {0, 1,
    // 2}.
    QList<qint64> rows(m_statement->rows.size());
    std::iota(rows.begin(), rows.end(), qint64(0));
    m_rows->setKeys(rows);
    ui->lblClosingReadout->setText(QString::fromUtf8(LedgerStatementData::kClosingPrefix)
                                   + LedgerStatementData::balanceText(m_statement->closingPaise, m_words));
}

void ledgerstatements::makeRow(int row, const QStringList &texts)
{
    QTableWidget *table = ui->tableLedgerGrid;
    // texts.value gives an empty text for a column the list lacks, so a short list leaves blank
    // cells instead of failing.
    table->setItem(row, LedgerStatementData::ColDate, copyWithText(m_plain, texts.value(LedgerStatementData::ColDate)));
    table->setItem(row, LedgerStatementData::ColReference,
                   copyWithText(m_plain, texts.value(LedgerStatementData::ColReference)));
    table->setItem(row, LedgerStatementData::ColNarration,
                   copyWithText(m_plain, texts.value(LedgerStatementData::ColNarration)));
    // A positive amount takes the green debit pattern. Zero or a negative amount takes the red
    // credit pattern.
    table->setItem(row, LedgerStatementData::ColAmount,
                   copyWithText(m_statement->rows.amountPaise(row) > 0 ? m_debitAmount : m_creditAmount,
                                texts.value(LedgerStatementData::ColAmount)));
    // Only a running balance below zero is drawn as overdrawn. A zero balance uses the plain
    // balance pattern.
    table->setItem(row, LedgerStatementData::ColBalance,
                   copyWithText(m_statement->runningPaise.at(row) < 0 ? m_overdrawn : m_balance,
                                texts.value(LedgerStatementData::ColBalance)));
}

void ledgerstatements::on_btnPrint_clicked()
{
    const QTableWidget *table = ui->tableLedgerGrid;
    // Both conditions are checked: the table can be empty for a period with no movements, and
    // m_statement is null after a failed read.
    if (table->rowCount() == 0 || !m_statement) {
        Prompts::warning(this, QStringLiteral("Empty Ledger"),
                         QStringLiteral("There is no ledger data to export for this period."));
        return;
    }
    const QString account = ui->cmbLedgerFilter->currentText().trimmed();
    const QDate from = ui->dateFrom->date();
    const QDate to = ui->dateTo->date();
    // The proposed path is in the documents folder, under the name built from the account and the
    // two dates.
    const QString fileName = Prompts::getSaveFileName(
        this, QStringLiteral("Export Ledger to Excel"),
        AppPaths::documentsFilePath(LedgerStatementData::exportFileName(account, from, to)),
        QStringLiteral("Excel CSV Files (*.csv);;All Files (*)"));
    // An empty name means the dialog was cancelled, and nothing is written.
    if (fileName.isEmpty())
        return;

    // The statement as shown, written row by row as each is made.
    BusyCursor busy;
    // The opening and closing figures are read back from the labels by stripping their prefixes,
    // so the file carries the same balances the screen shows.
    const bool written = LedgerStatementData::writeCsv(
        m_db, fileName, account, from, to,
        LedgerStatementData::readoutFigure(ui->lblOpeningReadout->text(), LedgerStatementData::kOpeningPrefix),
        *m_statement, m_words,
        LedgerStatementData::readoutFigure(ui->lblClosingReadout->text(), LedgerStatementData::kClosingPrefix));
    // The busy cursor is released before any message box appears, so the dialog shows the normal
    // cursor.
    busy.release();
    if (!written) {
        Prompts::critical(this, QStringLiteral("Export Error"),
                          QStringLiteral("Failed to create the file. Ensure the file is not currently open in Excel "
                                         "or another program."));
        return;
    }
    Prompts::information(this, QStringLiteral("Export Successful"),
                         QStringLiteral("Ledger successfully exported to Excel!\n\nSaved at:\n") + fileName);
}
