// The ledger head master: keeps the cash and bank ledger heads, lists them with live balances, wipes all vouchers.
#include "accounts/accounts.h"
#include "ui_accounts.h"

#include "accounts/ledgerbalance.h"
#include "accounts/ledgerimport.h"
#include "accounts/ledgerstore.h"
#include "core/database.h"
#include "core/masterwidgets.h"
#include "core/prompts.h"
#include "core/screenwindow.h"
#include "core/textformat.h"

#include <QHeaderView>
#include <QTableWidgetItem>

namespace {

enum Column { ColId, ColName, ColGroup, ColOpening, ColType, ColLive, ColNotes, ColumnCount };

QTableWidgetItem *listItem(const QString &text, Qt::Alignment horizontal = Qt::AlignLeft)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setTextAlignment(horizontal | Qt::AlignVCenter);
    return item;
}

// The first item whose text contains the text (any letter case); 0 when none does.
int firstItemContaining(const QComboBox *combo, const QString &text)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).contains(text, Qt::CaseInsensitive))
            return i;
    }
    return 0;
}

} // namespace

accounts::accounts(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::accounts)
{
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);
    initDatabase();
    const LedgerStore::Outcome prepared = ensureLedgerSchema();
    setupLedgerTable();
    clearLedgerForm();
    loadLedgerList();
    // Undone whole, never half kept; said rather than passed over.
    if (!prepared.ok && m_db.isOpen())
        Prompts::critical(this, QStringLiteral("Database Error"),
                          QStringLiteral("The ledger heads could not be prepared, so the school file was left as it "
                                         "was:\n")
                              + prepared.error);
    // What the program's start noted and this screen's own build noted.
    tellLedgerHeadNotices(this, m_db);
}

void tellLedgerHeadNotices(QWidget *parent, const QSqlDatabase &db)
{
    const QList<LedgerStore::HeadNotice> untold = LedgerStore::untoldNotices(db);
    if (untold.isEmpty())
        return;
    QList<LedgerStore::HeadNotice> kept, booksNames;
    for (const LedgerStore::HeadNotice &notice : untold)
        (notice.kind == LedgerStore::HeadNotice::Kind::Kept ? kept : booksNames) << notice;
    if (!kept.isEmpty())
        Prompts::warning(parent, QStringLiteral("Ledger Accounts Kept"), LedgerStore::keptAccountsMessage(kept));
    if (!booksNames.isEmpty())
        Prompts::warning(parent, QStringLiteral("Ledger Heads to Rename"),
                         LedgerStore::booksNameHeadsMessage(booksNames));
    // A note that could not be marked is shown again next time, never lost.
    LedgerStore::markNoticesTold(db, untold);
}

accounts::~accounts()
{
    delete ui;
}

// ---- The store on this screen's connection ----------------------------------

void accounts::initDatabase()
{
    // Its own connection on the same file, with the voucher screens' strict
    // settings (busy timeout, WAL, foreign keys).
    m_db = ::initDatabase(DbForm::Strict, this, {}, {}, QString::fromLatin1(LedgerStore::kConnection));
}

LedgerStore::Outcome accounts::ensureLedgerSchema()
{
    return LedgerStore::ensureLedgerSchema(m_db);
}

void accounts::rebuildAccountsMirror()
{
    // A failed rebuild leaves the previous copy whole; the next save,
    // delete or start of this screen tries again.
    LedgerStore::rebuildAccountsMirror(m_db);
}

double accounts::liveBalance(const QString &headName, double opening, const QString &balanceType,
                             const HeadLines::Spellings &spellings) const
{
    return LedgerBalance::liveBalance(m_db, headName, opening, balanceType, QDate(), &spellings);
}

// ---- The list ------------------------------------------------------------------

void accounts::setupLedgerTable()
{
    QTableWidget *table = ui->tableLedgerList;
    table->setColumnCount(ColumnCount);
    table->setHorizontalHeaderLabels({QStringLiteral("Ledger ID"), QStringLiteral("Account Head"),
                                      QStringLiteral("Group / Type"), QStringLiteral("Opening Bal"),
                                      QStringLiteral("Base Type"), QStringLiteral("Live Av. Balance (₹)"),
                                      QStringLiteral("Remarks")});
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Seven columns share the width: long titles wrap rather than lose letters.
    table->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    table->horizontalHeader()->setMinimumHeight(2 * table->horizontalHeader()->fontMetrics().height() + 10);
    // The two balances keep a width that holds a nine-digit figure with its
    // side on one line (stretched like the rest, they broke onto two lines).
    fixColumnForFigures(table, ColOpening, QStringLiteral("999999999.99"));
    fixColumnForFigures(table, ColLive, QStringLiteral("999999999.99 Dr"));
    // The id takes only the width it needs, leaving the rest to the names and
    // groups: shared evenly, a wider face left "Account Head" short of its width.
    table->horizontalHeader()->setSectionResizeMode(ColId, QHeaderView::ResizeToContents);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAlternatingRowColors(true);
}

void accounts::loadLedgerList()
{
    QTableWidget *table = ui->tableLedgerList;
    table->setRowCount(0);

    if (!m_db.isOpen()) {
        Prompts::critical(this, QStringLiteral("Database Error"), QStringLiteral("Database is not open."));
        return;
    }
    const LedgerStore::HeadList list = LedgerStore::loadActiveHeads(m_db);
    if (!list.ok) {
        Prompts::critical(this, QStringLiteral("Load Error"), list.error);
        return;
    }

    table->setRowCount(list.heads.size());
    // Read once for every head's balance.
    const HeadLines::Spellings spellings = HeadLines::Spellings::load(m_db);
    int row = 0;
    for (const LedgerStore::Head &head : list.heads) {
        const double live = liveBalance(head.name, head.opening, head.balanceType, spellings);
        const QString baseType = head.balanceType.isEmpty() ? QString::fromLatin1(LedgerBalance::kAssetType)
                                                            : head.balanceType;
        table->setItem(row, ColId, listItem(QString::number(head.id)));
        table->setItem(row, ColName, listItem(head.name));
        table->setItem(row, ColGroup, listItem(head.group));
        table->setItem(row, ColOpening, listItem(formatMoney(head.opening), Qt::AlignRight));
        table->setItem(row, ColType, listItem(baseType));
        table->setItem(row, ColLive, listItem(LedgerBalance::balanceText(live), Qt::AlignRight));
        table->setItem(row, ColNotes, listItem(head.notes));
        ++row;
    }
    table->resizeRowsToContents();
}

// ---- The form ------------------------------------------------------------------

void accounts::clearLedgerForm()
{
    editingHeadId = -1;
    ui->txtLedgerName->clear();
    ui->cmbAccountGroup->setCurrentIndex(0);
    ui->txtOpeningBalance->setText(QStringLiteral("0.00"));
    ui->cmbBalType->setCurrentIndex(0);
    ui->txtNotes->clear();
    ui->btnSaveLedger->setText(QStringLiteral("Save Ledger Head"));
    ui->btnDeleteLedger->setEnabled(false);
    ui->tableLedgerList->clearSelection();
}

void accounts::on_tableLedgerList_itemSelectionChanged()
{
    QTableWidget *table = ui->tableLedgerList;
    const QModelIndexList selected = table->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        clearLedgerForm();
        return;
    }
    const int row = selected.first().row();
    editingHeadId = trimmedCellText(table, row, ColId).toInt();   // 0 when it is no number
    ui->txtLedgerName->setText(trimmedCellText(table, row, ColName));
    ui->cmbAccountGroup->setCurrentIndex(firstItemContaining(ui->cmbAccountGroup, trimmedCellText(table, row, ColGroup)));
    ui->txtOpeningBalance->setText(trimmedCellText(table, row, ColOpening));
    ui->cmbBalType->setCurrentIndex(firstItemContaining(ui->cmbBalType, trimmedCellText(table, row, ColType)));
    ui->txtNotes->setText(trimmedCellText(table, row, ColNotes));
    ui->btnSaveLedger->setText(QStringLiteral("Update Ledger Head"));
    ui->btnDeleteLedger->setEnabled(true);
}

bool accounts::validateLedgerForm(QString &message) const
{
    if (ui->txtLedgerName->text().trimmed().isEmpty()) {
        message = QStringLiteral("Ledger name is required.");
        return false;
    }
    if (ui->cmbAccountGroup->currentText().startsWith(QLatin1String("---"))) {
        message = QStringLiteral("Please select an account group.");
        return false;
    }
    return true;
}

// ---- Actions -------------------------------------------------------------------

void accounts::on_btnSaveLedger_clicked()
{
    saveLedgerHead();
}

void accounts::on_btnDeleteLedger_clicked()
{
    deleteLedgerHead();
}

void accounts::on_btnRefreshData_clicked()
{
    loadLedgerList();
}

void accounts::on_btnClearForm_clicked()
{
    clearLedgerForm();
}

void accounts::on_btnDeleteAllTransactions_clicked()
{
    wipeAllTransactions();
}

void accounts::saveLedgerHead()
{
    QString message;
    if (!validateLedgerForm(message)) {
        Prompts::warning(this, QStringLiteral("Validation"), message);
        return;
    }

    LedgerStore::Head values;
    values.name = ui->txtLedgerName->text().trimmed();
    values.group = ui->cmbAccountGroup->currentText().trimmed();
    // An empty opening is 0. Text that is no amount (a slip of the finger,
    // a third decimal, an exponent, a figure too large to hold) is refused
    // rather than saved as 0 or as another figure, and so is a negative
    // opening, as on the opening-balance screen: the side is chosen
    // separately.
    const MoneyText opening = readFieldAmount(ui->txtOpeningBalance->text(), kLargestAmountPaise);
    if (opening.kind != MoneyTextKind::Empty && !opening.isAmount()) {
        Prompts::warning(this, QStringLiteral("Invalid Amount"), QStringLiteral("Please enter a valid positive number."));
        return;
    }
    values.opening = fromPaise(opening.paise);
    values.balanceType = ui->cmbBalType->currentText().contains(QLatin1String("Liability"), Qt::CaseInsensitive)
        ? QString::fromLatin1(LedgerBalance::kLiabilityType)
        : QString::fromLatin1(LedgerBalance::kAssetType);
    values.notes = ui->txtNotes->text().trimmed();

    const LedgerStore::Outcome saved = LedgerStore::saveHead(m_db, editingHeadId, values);
    if (!saved.ok) {
        // Every refused save says why: a name taken in another spelling, a
        // head gone meanwhile, the driver's own text. A name or text the
        // books refuse is the typed input refused, not a fault of the file.
        QString text = QStringLiteral("Failed to save ledger head.");
        if (!saved.error.trimmed().isEmpty())
            text += QStringLiteral("\n\n") + saved.error;
        showSaveFailure(this, saved.refused, text, QStringLiteral("Error"), QString());
        return;
    }
    rebuildAccountsMirror();
    Prompts::information(this, QStringLiteral("Success"), QStringLiteral("Ledger head saved successfully."));
    clearLedgerForm();
    loadLedgerList();
}

void accounts::deleteLedgerHead()
{
    QTableWidget *table = ui->tableLedgerList;
    const QModelIndexList selected = table->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const int row = selected.first().row();
    const int id = trimmedCellText(table, row, ColId).toInt();
    const QString name = trimmedCellText(table, row, ColName);

    // A head that holds money (voucher lines, the fee collections, an
    // opening) stays: deleted, it left the books that list heads while the
    // others kept counting its money.
    const LedgerStore::DeleteCheck check = LedgerStore::deleteCheck(m_db, id);
    if (check.ok && !check.lockedBecause.isEmpty()) {
        Prompts::warning(this, QStringLiteral("Locked by Usage"), check.lockedBecause);
        return;
    }
    if (!Prompts::confirmDestructive(this, QStringLiteral("Delete Head"),
                                     QStringLiteral("Delete this ledger head?\n\n%1").arg(name)))
        return;

    // The store checks again under the write lock.
    const LedgerStore::Outcome deleted = LedgerStore::deleteHead(m_db, id);
    if (deleted.refused) {
        Prompts::warning(this, QStringLiteral("Locked by Usage"), deleted.error);
        return;
    }
    if (!deleted.ok) {
        Prompts::critical(this, QStringLiteral("Database Error"),
                          QStringLiteral("Failed to delete ledger head:\n") + deleted.error);
        return;
    }
    rebuildAccountsMirror();
    Prompts::information(this, QStringLiteral("Deleted"), QStringLiteral("Ledger head deleted successfully."));
    clearLedgerForm();
    loadLedgerList();
}

void accounts::wipeAllTransactions()
{
    if (Prompts::warning(this, QStringLiteral("Danger Zone"),
                         QStringLiteral("This will delete all transaction records from the system.\n\n"
                                        "Type WIPE to continue."),
                         QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
        != QMessageBox::Ok)
        return;

    bool entered = false;
    const QString typed = Prompts::getText(this, QStringLiteral("Final Confirmation"),
                                           QStringLiteral("Type WIPE to delete all transactions:"), QLineEdit::Normal,
                                           QString(), &entered);
    if (!entered || typed.trimmed() != QLatin1String("WIPE"))
        return;

    const LedgerStore::Outcome wiped = LedgerStore::wipeAllTransactions(m_db);
    if (!wiped.ok) {
        Prompts::critical(this, QStringLiteral("Database Error"),
                          QStringLiteral("Failed to delete the transactions:\n") + wiped.error);
        return;
    }
    Prompts::information(this, QStringLiteral("Done"),
                         QStringLiteral("All transactions were deleted.\n\n"
                                        "Salary and advance vouchers stay with the payroll records they belong to."));
    loadLedgerList();
}
