// The fee structure master: the 29 fee particulars of a class (or the global default) and session.
#include "fees/feestructuremaster.h"
#include "ui_feestructuremaster.h"

#include "core/academicsession.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/prompts.h"
#include "core/proposedsession.h"
#include "core/screenwindow.h"
#include "core/textformat.h"
#include "fees/feeledger.h"
#include "fees/feestructuredata.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTableWidgetItem>

namespace {

QString cellText(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text().trimmed() : QString();
}

} // namespace

namespace {

// The question before a structure is saved for a session with receipts.
QString sessionHasReceiptsText(const QString &className, const QString &session, qint64 students)
{
    const QString whose = className == QLatin1String(FeeLedger::kGlobalClass)
        ? QStringLiteral("whose class has no fee structure of its own in %1").arg(session)
        : QStringLiteral("recorded in %1 in %2").arg(className, session);
    return QStringLiteral("Session %1 already has fee receipts. Saving this fee structure for %2 changes the dues of "
                          "%3 %4 %5: on the fee counter, the defaulters list and the dashboard, at once.\n\n"
                          "Save the fee structure for session %1?")
        .arg(session, className, QString::number(students),
             students == 1 ? QStringLiteral("student") : QStringLiteral("students"), whose);
}

// Whether the grid shows amounts other than those stored for the class and
// session it was loaded for: typed and not saved. An amount that is no
// figure, or a structure that cannot be read, counts as unsaved.
bool holdsUnsavedAmounts(const QTableWidget *grid, const QSqlDatabase &db, const QString &className,
                         const QString &session)
{
    bool ok = false;
    const QList<FeeStructureData::StoredAmount> stored = FeeStructureData::loadStructure(db, className, session, &ok);
    if (!ok)
        return true;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QString particular = cellText(grid, row, 0);
        qint64 storedPaise = 0;
        for (const FeeStructureData::StoredAmount &amount : stored) {
            if (amount.particular == particular)
                storedPaise = toPaise(amount.amount);
        }
        const FeeLedger::Amount shown = FeeLedger::parseAmount(cellText(grid, row, 1));
        if (!shown.isUsable() || shown.paise != storedPaise)
            return true;
    }
    return false;
}

} // namespace

feestructuremaster::feestructuremaster(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::feestructuremaster)
{
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);

    initDatabase();
    // A grid loaded for the session shown with amounts typed and not saved
    // holds that year's structure: the day turning over leaves the box on it.
    keepSessionWhile(ui->cmbSession, [this] {
        return ui->tableFeeStructure->rowCount() > 0 && m_loadedSession == ui->cmbSession->currentText().trimmed()
            && holdsUnsavedAmounts(ui->tableFeeStructure, m_db, m_loadedClass, m_loadedSession);
    });
    loadClassCombo();
    // The window itself takes the save keys when no control uses them.
    setFocusPolicy(Qt::StrongFocus);

    QTableWidget *grid = ui->tableFeeStructure;
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);

    connect(grid, &QTableWidget::cellChanged, this, &feestructuremaster::calculateTotal);
}

feestructuremaster::~feestructuremaster()
{
    delete ui;
}

void feestructuremaster::initDatabase()
{
    m_db = ::initDatabase(DbForm::Standard, this, {FeeStructureData::createTableStatement()});
}

void feestructuremaster::loadClassCombo()
{
    // Every showing proposes the session of its own day (unless the operator
    // chose one): a screen left open across 31 March would otherwise go on
    // proposing the year that ended.
    loadSessionCombo();
    ui->cmbClass->clear();
    ui->cmbClass->addItem(QStringLiteral("--- Select Target Class ---"));
    ui->cmbClass->addItems(FeeStructureData::targetClasses(m_db));
    ui->cmbClass->setCurrentIndex(0);
}

void feestructuremaster::loadSessionCombo()
{
    // The institution's session is proposed, as on every screen that asks
    // for one; the sessions around today stay on offer, and a session the
    // operator chose stays chosen.
    offerSessions(ui->cmbSession, [this](const QDate &today) { return AcademicSession::choice(m_db, today); });
}

void feestructuremaster::loadDefaultParticulars()
{
    QTableWidget *grid = ui->tableFeeStructure;
    grid->setRowCount(0);
    {
        const QSignalBlocker blocker(grid);
        for (const QString &particular : FeeStructureData::particulars()) {
            const int row = grid->rowCount();
            grid->insertRow(row);
            auto *name = new QTableWidgetItem(particular.trimmed());
            name->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            grid->setItem(row, 0, name);
            auto *amount = new QTableWidgetItem(QStringLiteral("0.00"));
            amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(row, 1, amount);
        }
    }
    calculateTotal();
}

void feestructuremaster::on_btnLoad_clicked()
{
    const QString className = ui->cmbClass->currentText().trimmed();
    const QString session = ui->cmbSession->currentText().trimmed();
    if (className.isEmpty() || className.contains(QLatin1String("---"))) {
        Prompts::warning(this, QStringLiteral("Setup Missing"),
                         QStringLiteral("Please select a valid active Class standard or College Default."));
        return;
    }

    m_loadedClass = className;
    m_loadedSession = session;
    showStoredStructure();
}

void feestructuremaster::showStoredStructure()
{
    m_otherPaise = 0;
    ui->lblOtherFees->hide();
    loadDefaultParticulars();
    QTableWidget *grid = ui->tableFeeStructure;
    m_shownAmounts.clear();
    for (int row = 0; row < grid->rowCount(); ++row)
        m_shownAmounts << cellText(grid, row, 1);

    bool ok = false;
    const QList<FeeStructureData::StoredAmount> stored =
        FeeStructureData::loadStructure(m_db, m_loadedClass, m_loadedSession, &ok);
    m_structureRead = ok;
    if (!ok)
        return;   // the grid keeps its zeros, but they may not be saved over the stored structure
    // A fee is shown on the row of its particular under any spelling the
    // dues count it by; one the grid has no row for is said below the grid
    // and counted in the total, never dropped from view.
    QStringList others;
    {
        const QSignalBlocker blocker(grid);
        for (const FeeStructureData::StoredAmount &amount : stored) {
            int row = amount.gridParticular.isEmpty() ? grid->rowCount() : 0;
            while (row < grid->rowCount() && cellText(grid, row, 0) != amount.gridParticular)
                ++row;
            if (row == grid->rowCount()) {
                m_otherPaise += toPaise(amount.amount);
                others << QStringLiteral("%1: %2").arg(amount.particular, formatRupees(amount.amount));
                continue;
            }
            m_shownAmounts[row] = formatMoney(amount.amount);
            grid->item(row, 1)->setText(m_shownAmounts.at(row));
        }
    }
    if (!others.isEmpty()) {
        ui->lblOtherFees->setText(QStringLiteral("Also stored for %1, session %2, under names the grid does not list "
                                                 "(counted in the total; a save leaves them as they are):\n%3")
                                      .arg(m_loadedClass, m_loadedSession, others.join(QLatin1Char('\n'))));
        ui->lblOtherFees->show();
    }
    calculateTotal();
}

void feestructuremaster::calculateTotal()
{
    const QTableWidget *grid = ui->tableFeeStructure;
    qint64 total = m_otherPaise;
    for (int row = 0; row < grid->rowCount(); ++row)
        total += FeeLedger::paiseOrZero(cellText(grid, row, 1));
    ui->lblTotal->setText(QStringLiteral("Total Course/Class Fee Structure: ") + formatRupees(fromPaise(total)));
}

void feestructuremaster::on_btnSave_clicked()
{
    QTableWidget *grid = ui->tableFeeStructure;
    const QString className = ui->cmbClass->currentText().trimmed();
    const QString session = ui->cmbSession->currentText().trimmed();
    if (grid->rowCount() == 0 || className.isEmpty() || className.contains(QLatin1String("---"))) {
        Prompts::warning(this, QStringLiteral("Save Blocked"), QStringLiteral("No data loaded or Class not selected."));
        return;
    }
    // Zeros shown because the stored structure could not be read would,
    // saved, wipe it: saving waits for a Load that reads it.
    if (!m_structureRead) {
        Prompts::warning(this, QStringLiteral("Save Blocked"),
                         QStringLiteral("The stored fee structure could not be read, so the grid does not show it. "
                                        "Press \"Load / Initialize Grid\" again before saving. Nothing was saved."));
        return;
    }
    // The grid holds the amounts of the class and session it was loaded for;
    // written under another choice they would overwrite that one's structure.
    if (className != m_loadedClass || session != m_loadedSession) {
        Prompts::warning(this, QStringLiteral("Save Blocked"),
                         QStringLiteral("The grid shows the fee structure of %1 for the session %2, but %3 and "
                                        "the session %4 are selected now.\n\nSelect %1 and %2 again to save the "
                                        "grid, or press \"Load / Initialize Grid\" to work on the new selection.")
                             .arg(m_loadedClass, m_loadedSession, className, session));
        return;
    }

    QList<FeeStructureData::GridLine> lines;
    bool changed = false;
    for (int row = 0; row < grid->rowCount(); ++row) {
        if (!grid->item(row, 0) || !grid->item(row, 1))
            continue;
        const QString particular = cellText(grid, row, 0);
        const QString typed = cellText(grid, row, 1);
        const FeeLedger::Amount amount = FeeLedger::parseAmount(typed);
        // A mistyped amount would otherwise be stored as 0 without a word, and
        // a third decimal or an exponent as some other figure; a fee is
        // charged, never paid out, so a negative one is refused too.
        if (!amount.isUsable()) {
            grid->setCurrentCell(row, 1);
            const QString problem =
                amount.isNegative() ? QStringLiteral("cannot be below 0") : QStringLiteral("is not a number");
            Prompts::warning(this, QStringLiteral("Validation Error"),
                             QStringLiteral("The amount of \"%1\" %2: \"%3\".\n\nType the amount in rupees, for "
                                            "example 1500 or 1500.50. Nothing was saved.")
                                 .arg(particular, problem, typed));
            return;
        }
        const FeeStructureData::GridLine line{particular, amount.paise,
                                              FeeLedger::parseAmount(m_shownAmounts.value(row)).paise};
        changed = changed || line.changed();
        lines << line;
    }

    // A session with receipts is a year being (or already) collected: its
    // students' dues on the counter, the defaulters list and the dashboard
    // follow the structure at once, so the operator says so first. A save
    // that changes no fee changes no dues, and asks nothing.
    QString readError;
    const std::optional<FeeStructureData::SessionReceipts> receipted =
        changed ? FeeStructureData::readSessionReceipts(m_db, className, session, &readError)
                : std::optional<FeeStructureData::SessionReceipts>(FeeStructureData::SessionReceipts{});
    if (!receipted) {
        Prompts::critical(this, QStringLiteral("Error"),
                          QStringLiteral("Failed to save data matrix: ") + readError);
        return;
    }
    if (receipted->hasReceipts && !Prompts::confirmDestructive(this, QStringLiteral("Session Has Receipts"),
                                                               sessionHasReceiptsText(className, session,
                                                                                      receipted->students)))
        return;

    const FeeStructureData::SaveResult saved = FeeStructureData::saveStructure(m_db, className, session, lines);
    if (!saved.ok) {
        // A text no stored text may hold is the input refused, not a fault
        // of the file.
        if (saved.refused)
            Prompts::warning(this, QStringLiteral("Validation Error"), saved.error);
        else
            Prompts::critical(this, QStringLiteral("Error"), QStringLiteral("Failed to save data matrix: ") + saved.error);
        return;
    }
    // The grid shows the structure as now stored, and what a next save
    // compares with.
    showStoredStructure();
    Prompts::information(this, QStringLiteral("Saved Successfully"),
                         QStringLiteral("Fee structure saved successfully!\n\nTarget: %1\nSession: %2")
                             .arg(className, session));
}

void feestructuremaster::keyPressEvent(QKeyEvent *event)
{
    const bool controlS = event->key() == Qt::Key_S && event->modifiers() == Qt::ControlModifier;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (controlS || enter) {
        on_btnSave_clicked();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
