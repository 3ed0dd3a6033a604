// The salary set-up screen: one salary profile per staff name (basic, HRA, PF, gross, bank details).
#include "payroll/salarysetup.h"
#include "ui_salarysetup.h"

#include "core/masterwidgets.h"
#include "core/database.h"
#include "core/plaintextlabel.h"
#include "core/prompts.h"
#include "core/proposeddate.h"
#include "core/rowcellwidgets.h"
#include "core/screenwindow.h"
#include "core/textformat.h"
#include "payroll/salarysetupdata.h"

#include <QDialog>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidgetItem>
#include <QVBoxLayout>

namespace {

// These are the column indices of the salary list. The constructor's header labels follow this
// order, and ColumnCount, placed last, gives the count of seven.
enum Column { ColId, ColName, ColJoining, ColGross, ColBank, ColIfsc, ColAction, ColumnCount };

const char *const kViewButtonStyle =
    "QPushButton { color: #28a745; background-color: transparent; border: none; text-decoration: underline; "
    "font-weight: bold; font-family: 'Segoe UI'; }QPushButton:hover { color: #1e7e34; }";

const char *const kDetailsStyle =
    "QDialog { background-color: #f8f9fa; }QLabel { font-family: 'Segoe UI'; font-size: 14px; }"
    "QGroupBox { font-weight: bold; border: 1px solid #ced4da; border-radius: 8px; margin-top: 10px; "
    "background-color: #ffffff; }QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 3px 0 3px; "
    "color: #495057; }";

const char *const kCloseButtonStyle =
    "QPushButton { background-color: #6c757d; color: white; border-radius: 4px; padding: 6px 12px; "
    "font-weight: bold; }QPushButton:hover { background-color: #5a6268; }";

// Turns a paise count into money text. It is used for the gross field and the PF warning.
QString paiseText(qint64 paise)
{
    return formatMoney(fromPaise(paise));
}

// Makes a horizontal sunken rule owned by parent, which separates the groups of rows in the
// details dialog.
QFrame *sunkenLine(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Gives the details dialog's value labels one shared look; the parent given takes ownership.
QLabel *valueLabel(const QString &text, QWidget *parent)
{
    QLabel *label = plainTextLabel(text, parent); // a name is shown as typed, never read as markup
    label->setStyleSheet(QStringLiteral("color: #212529; font-weight: 500;"));
    return label;
}

} // namespace

// Order matters here: setupUi must run before the table is configured, and the database must be
// open before the combo and the list are filled from it.
salarysetup::salarysetup(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::salarysetup)
{
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);

    QTableWidget *table = ui->tableSalary;
    table->setColumnCount(ColumnCount);
    table->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("Staff Name"),
                                      QStringLiteral("Joining Date"), QStringLiteral("Gross Pay (₹)"),
                                      QStringLiteral("Bank A/C"), QStringLiteral("IFSC"), QStringLiteral("Action")});
    // The figures, dates, account numbers and codes fit their texts; the
    // name takes the rest of the width, a longer one ending in "…" with the
    // whole name on hover. (With the name and the bank columns stretched
    // alike, the name had a third of what was left and the account number
    // and IFSC twice what they need.)
    QHeaderView *header = table->horizontalHeader();
    // Every column first sizes to its content; keepNamesReadable then lets the name column take
    // the remaining width.
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    keepNamesReadable(table, {ColName}, ColumnRoom::GivesWayToFigures);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list is read-only. Edits go through the form fields, and a row click only picks the
    // staff member in the combo.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A button widget in every row made each load of a long list slow: the
    // rows get theirs as they come into view.
    m_viewButtons = new RowCellWidgets(table, ColAction, [this](int row) { return createViewButton(row); });

    initDatabase();
    loadStaffCombo();
    loadSalaryTable();
}

salarysetup::~salarysetup()
{
    delete ui;
}

void salarysetup::initDatabase()
{
    // The leading :: calls the free initDatabase rather than this member of the same name, passing
    // the set-up schema statements along.
    m_db = ::initDatabase(DbForm::Plain, this, SalarySetupData::schemaStatements());
}

void salarysetup::clearFormFields()
{
    {
        // Signals are blocked so that going back to the placeholder does not fire
        // on_cmbStaff_currentIndexChanged, which would call this method again.
        const QSignalBlocker holdOff(ui->cmbStaff);
        ui->cmbStaff->setCurrentIndex(0);
    }
    for (QLineEdit *field : {ui->txtBasicSalary, ui->txtHRA, ui->txtPF, ui->txtGrossPay, ui->txtBankAcc, ui->txtIFSC})
        field->clear();
    proposeFromToday(ui->dateDOJ);
    // -1 makes the next save insert a new profile instead of updating one.
    currentSalaryId = -1;
}

void salarysetup::loadStaffCombo()
{
    {
        // Clearing and refilling the combo would fire index changes, so signals are blocked and
        // the form is cleared once below. The placeholder stays at index 0, which is why other
        // methods treat an index below 1 as no staff chosen.
        const QSignalBlocker holdOff(ui->cmbStaff);
        ui->cmbStaff->clear();
        ui->cmbStaff->addItem(SalarySetupData::staffPlaceholder());
        ui->cmbStaff->addItems(SalarySetupData::activeStaffNames(m_db));
    }
    clearFormFields();
}

void salarysetup::on_cmbStaff_currentIndexChanged(int index)
{
    // Index 0 is the placeholder and -1 is an empty combo; both reset the form.
    if (index < 1) {
        clearFormFields();
        return;
    }
    const QString name = ui->cmbStaff->currentText().trimmed();

    // The staff record supplies the joining date and basic salary first; a profile found below
    // then overwrites the basic salary.
    const SalarySetupData::StaffJoining joining = SalarySetupData::loadStaffJoining(m_db, name);
    if (joining.found) {
        // An empty or unreadable joining date leaves the date edit as it was.
        const QDate doj = QDate::fromString(joining.doj.trimmed(), QStringLiteral("yyyy-MM-dd"));
        if (doj.isValid())
            ui->dateDOJ->setDate(doj);
        ui->txtBasicSalary->setText(formatMoney(joining.basicSalary));
    }

    if (const auto profile = SalarySetupData::loadProfileByName(m_db, name)) {
        // The profile's figures replace the staff record's basic salary; the
        // date edit keeps the staff record's joining date.
        currentSalaryId = profile->id;
        ui->txtBasicSalary->setText(formatMoney(profile->basicSalary));
        ui->txtHRA->setText(formatMoney(profile->hraAllowance));
        ui->txtPF->setText(formatMoney(profile->pfDeduction));
        ui->txtBankAcc->setText(profile->bankAccount);
        ui->txtIFSC->setText(profile->ifscCode);
    } else {
        // With no profile, the next save inserts. Basic salary keeps what the staff record put
        // there, while HRA, PF, bank account and IFSC are emptied.
        currentSalaryId = -1;
        for (QLineEdit *field : {ui->txtHRA, ui->txtPF, ui->txtBankAcc, ui->txtIFSC})
            field->clear();
    }
    // Recomputes the gross field from whatever basic, HRA and PF now hold.
    on_btnCalculate_clicked();
}

void salarysetup::on_btnCalculate_clicked()
{
    // The three fields are read as paise and combined by SalarySetupData::grossPaise, so the gross
    // shown never comes from typing in the gross field.
    const qint64 gross = SalarySetupData::grossPaise(SalarySetupData::amountPaise(ui->txtBasicSalary->text()),
                                                     SalarySetupData::amountPaise(ui->txtHRA->text()),
                                                     SalarySetupData::amountPaise(ui->txtPF->text()));
    ui->txtGrossPay->setText(paiseText(gross));
}

void salarysetup::loadSalaryTable()
{
    QTableWidget *table = ui->tableSalary;
    // Dropping every row first discards the old items before the new row count is set.
    table->setRowCount(0);

    const RowsResult read = SalarySetupData::loadProfileList(m_db);
    QFont grossFont(QStringLiteral("Segoe UI"));
    grossFont.setBold(true);
    // Rows are sized in one step, then filled from each result row's values in order: id, name,
    // joining date, gross, bank account and IFSC. A short row gives empty text through
    // QStringList::value.
    table->setRowCount(int(read.rows.size()));
    {
        const QuietTableFill fill(table);
        for (int row = 0; row < read.rows.size(); ++row) {
            const QStringList &values = read.rows.at(row);
            QTableWidgetItem *id = readOnlyItem(values.value(0));
            id->setTextAlignment(Qt::AlignCenter);
            table->setItem(row, ColId, id);
            table->setItem(row, ColName, readOnlyItem(values.value(1)));
            table->setItem(row, ColJoining, readOnlyItem(values.value(2)));
            QTableWidgetItem *gross = readOnlyItem(formatMoney(values.value(3).toDouble()));
            gross->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            gross->setFont(grossFont);
            table->setItem(row, ColGross, gross);
            table->setItem(row, ColBank, readOnlyItem(values.value(4)));
            table->setItem(row, ColIfsc, readOnlyItem(values.value(5)));
        }
    }
    // Called after the fill, so the rows now in view get their View buttons.
    m_viewButtons->place();
}

QWidget *salarysetup::createViewButton(int row)
{
    QTableWidget *table = ui->tableSalary;
    // Made on the viewport the list places it on, so that placing it does
    // not re-style it once more.
    auto *view = new QPushButton(QStringLiteral("View"), table->viewport());
    view->setCursor(Qt::PointingHandCursor);
    view->setStyleSheet(QString::fromLatin1(kViewButtonStyle));
    // The row's profile id as listed; every load rebuilds all rows.
    const int profileId = cellText(table, row, ColId).toInt();
    // The id is captured by value when the button is made, and a click opens the details of that
    // profile.
    connect(view, &QPushButton::clicked, this, [this, profileId] { showSalaryDetails(profileId); });
    return view;
}

void salarysetup::on_tableSalary_cellClicked(int row, int column)
{
    Q_UNUSED(column);
    QTableWidget *table = ui->tableSalary;
    // A click on a row without an id item does nothing.
    if (!table->item(row, ColId))
        return;
    // A name the staff choice does not hold (someone who left, or an old
    // name) changes nothing; the row's own name already chosen reloads nothing.
    const int index = ui->cmbStaff->findText(cellText(table, row, ColName));
    // Choosing the name through the combo runs on_cmbStaff_currentIndexChanged, which fills the
    // form and sets currentSalaryId. findText matches the whole text, case-sensitively.
    if (index >= 0)
        ui->cmbStaff->setCurrentIndex(index);
}

void salarysetup::on_btnSaveSalary_clicked()
{
    // An index below 1 means the placeholder is still chosen. An empty basic salary means nothing
    // has filled that field.
    if (ui->cmbStaff->currentIndex() < 1 || ui->txtBasicSalary->text().trimmed().isEmpty()) {
        Prompts::warning(this, QStringLiteral("Validation Failed"),
                         QStringLiteral("Please select an explicit Employee and ensure Base Salary is loaded."));
        return;
    }
    // The gross pay is worked out from the other three, so only they are checked.
    if (SalarySetupData::anyAmountUnusable({ui->txtBasicSalary->text(), ui->txtHRA->text(), ui->txtPF->text()})) {
        Prompts::warning(this, QStringLiteral("Validation Failed"),
                         QStringLiteral("Please enter valid salary amounts."));
        return;
    }
    const qint64 basic = SalarySetupData::amountPaise(ui->txtBasicSalary->text());
    const qint64 hra = SalarySetupData::amountPaise(ui->txtHRA->text());
    const qint64 pf = SalarySetupData::amountPaise(ui->txtPF->text());
    // Example: basic 1500000 and HRA 300000 paise with a PF of 2000000 paise is refused, and the
    // message shows the PF against 1800000 paise as money.
    if (SalarySetupData::deductionAbovePay(basic, hra, pf)) {
        Prompts::warning(this, QStringLiteral("Validation Failed"),
                         QStringLiteral("PF Deduction (₹ %1) cannot be more than Basic Salary and HRA Allowance "
                                        "together (₹ %2): the gross pay would be below 0.\n\nCorrect the PF "
                                        "Deduction. Nothing was saved.")
                             .arg(paiseText(pf), paiseText(basic + hra)));
        return;
    }
    // The gross is recomputed just before saving, so the stored gross matches the three figures
    // being saved rather than an older value left in the field.
    on_btnCalculate_clicked();

    SalarySetupData::ProfileEntry entry;
    entry.staffName = ui->cmbStaff->currentText().trimmed();
    entry.basicPaise = basic;
    entry.hraPaise = hra;
    entry.pfPaise = pf;
    entry.grossPaise = SalarySetupData::amountPaise(ui->txtGrossPay->text());
    entry.joiningDate = toStoredDate(dateToSave(ui->dateDOJ));
    entry.bankAccount = ui->txtBankAcc->text().trimmed();
    entry.ifscCode = ui->txtIFSC->text().trimmed();

    // currentSalaryId picks the write: -1 inserts a new profile, and any other id updates that
    // profile.
    const WriteResult saved = currentSalaryId == -1 ? SalarySetupData::insertProfile(m_db, entry)
                                                    : SalarySetupData::updateProfile(m_db, currentSalaryId, entry);
    if (!saved.ok) {
        showSaveFailure(this, saved, QStringLiteral("Database Error"), QStringLiteral("Save failed: "));
        return;
    }
    Prompts::information(this, QStringLiteral("Success"),
                         QStringLiteral("Salary profile successfully saved for: %1.").arg(entry.staffName));
    // Clearing resets currentSalaryId to -1, and the list is reloaded to show the saved figures.
    clearFormFields();
    loadSalaryTable();
}

void salarysetup::on_btnDeleteSalary_clicked()
{
    QTableWidget *table = ui->tableSalary;
    // Deletion works from the list's selected row, not from the staff member chosen in the form.
    const int row = table->currentRow();
    if (row < 0 || !table->item(row, ColId)) {
        Prompts::warning(this, QStringLiteral("Selection Error"),
                         QStringLiteral("Please select a row from the grid below to remove."));
        return;
    }
    const QString id = cellText(table, row, ColId);
    const QString name = cellText(table, row, ColName);
    if (!Prompts::confirmDestructive(this, QStringLiteral("Confirm Deletion"),
                                     QStringLiteral("Delete salary setup for '%1'?").arg(name)))
        return;

    const WriteResult deleted = SalarySetupData::deleteProfile(m_db, id);
    if (!deleted.ok) {
        Prompts::critical(this, QStringLiteral("Delete Error"), deleted.error);
        return;
    }
    // The form is cleared so that a later save never updates by an id taken before the delete; it
    // inserts instead.
    clearFormFields();
    loadSalaryTable();
}

void salarysetup::showSalaryDetails(int id)
{
    // The profile is read fresh by id, so the dialog shows the stored figures rather than the
    // list's text.
    const auto profile = SalarySetupData::loadProfileById(m_db, id);
    if (!profile) {
        Prompts::warning(this, QStringLiteral("Error"), QStringLiteral("Could not fetch details for this record."));
        return;
    }

    auto *dialog = new QDialog(this);
    dialog->setWindowTitle(profile->staffName + QStringLiteral(" - Salary Profile"));
    dialog->setMinimumWidth(400);
    dialog->setStyleSheet(QString::fromLatin1(kDetailsStyle));

    auto *layout = new QVBoxLayout(dialog);
    auto *group = new QGroupBox(QStringLiteral("Complete Remuneration Details"), dialog);
    auto *form = new QFormLayout(group);
    form->setLabelAlignment(Qt::AlignRight);
    form->setVerticalSpacing(12);
    // The captions carry <b> tags that QLabel renders as rich text, while each value goes through
    // plainTextLabel and shows exactly as stored.
    const auto addRow = [&](const QString &label, QLabel *value) { form->addRow(new QLabel(label, group), value); };
    addRow(QStringLiteral("<b>Staff Name:</b>"), valueLabel(profile->staffName, group));
    addRow(QStringLiteral("<b>Joining Date:</b>"), valueLabel(profile->joiningDate, group));
    form->addRow(sunkenLine(group));
    addRow(QStringLiteral("<b>Basic Salary:</b>"), valueLabel(formatRupees(profile->basicSalary), group));
    addRow(QStringLiteral("<b>HRA Allowance:</b>"), valueLabel(formatRupees(profile->hraAllowance), group));
    // The PF is shown with a leading minus sign because it is taken away from the pay.
    addRow(QStringLiteral("<b>PF Deduction:</b>"),
           valueLabel(QStringLiteral("- ") + formatRupees(profile->pfDeduction), group));
    form->addRow(sunkenLine(group));
    QLabel *gross = plainTextLabel(formatRupees(profile->grossPay), group);
    gross->setStyleSheet(QStringLiteral("color: #28a745; font-weight: bold; font-size: 16px;"));
    addRow(QStringLiteral("<b>Net Gross Pay:</b>"), gross);
    form->addRow(sunkenLine(group));
    addRow(QStringLiteral("<b>Bank Account:</b>"), valueLabel(profile->bankAccount, group));
    addRow(QStringLiteral("<b>IFSC Code:</b>"), valueLabel(profile->ifscCode, group));
    layout->addWidget(group);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *close = new QPushButton(QStringLiteral("Close"), dialog);
    close->setStyleSheet(QString::fromLatin1(kCloseButtonStyle));
    connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    // execDialog runs the dialog. Deleting it afterwards frees it and its child widgets, which
    // would otherwise stay under this window until the window closes.
    Prompts::execDialog(dialog);
    delete dialog;
}
