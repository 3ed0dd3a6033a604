// The staff register: records, corrects and deletes staff members with their photos and lists the active staff.
#include "staff/staffmaster.h"
#include "ui_staffmaster.h"

#include "core/masterwidgets.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/prompts.h"
#include "core/proposeddate.h"
#include "core/rowcellwidgets.h"
#include "core/screenwindow.h"
#include "core/textformat.h"
#include "staff/staffmasterdata.h"
#include "staff/staffprofilecard.h"

#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidgetItem>

using namespace StaffMasterData;

namespace {

// A date edit at its minimum shows "Not recorded" and stands for a date that
// is not on file: a record without a readable date of birth or joining is
// shown so, and saved with the date empty, rather than inheriting the date
// the previous record left in the field.
const QDate kUnsetDate(1900, 1, 1);

void prepareDateEdit(QDateEdit *edit)
{
    edit->setMinimumDate(kUnsetDate);
    edit->setSpecialValueText(QStringLiteral("Not recorded"));
}

void showStoredDate(QDateEdit *edit, const QString &stored)
{
    const QDate date = parseStoredDate(stored);
    edit->setDate(date.isValid() && date > kUnsetDate ? date : kUnsetDate);
}

QString storedDateOf(QDateEdit *edit)
{
    const QDate date = dateToSave(edit);
    return date <= kUnsetDate ? QString() : toStoredDate(date);
}

// A combo's choice; the placeholder at index 0 stands for none.
QString chosenText(const QComboBox *combo)
{
    return combo->currentIndex() >= 1 ? combo->currentText().trimmed() : QString();
}

} // namespace

staffmaster::staffmaster(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::staffmaster)
{
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);

    QTableWidget *table = ui->tableStaff;
    table->setColumnCount(8);
    table->setHorizontalHeaderLabels({QStringLiteral("Staff ID"), QStringLiteral("Staff Name"),
                                      QStringLiteral("Designation"), QStringLiteral("Gender"), QStringLiteral("Mobile"),
                                      QStringLiteral("Email"), QStringLiteral("Current Address"),
                                      QStringLiteral("Action")});
    // Every column fits its heading and entries; the address takes the room
    // that is left and wraps, its row growing to hold it. Eight columns
    // stretched alike cut e-mail addresses and addresses short.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(6, QHeaderView::Stretch);
    sizeColumnsFromRowsInView(table->horizontalHeader());
    table->setWordWrap(true);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // A button widget in every row made each load of a long register slow:
    // the rows get theirs as they come into view.
    m_profileButtons = new RowCellWidgets(table, 7, [this](int row) { return createProfileButton(row); });

    ui->lblPhoto->setText(QStringLiteral("No Photo\nAvailable"));

    prepareDateEdit(ui->dtBirth);
    prepareDateEdit(ui->dtJoining);
    proposeFromToday(ui->dtJoining);
    proposeFromToday(ui->dtBirth, yearsBeforeToday(25));

    connect(ui->btnAddNewStaff, &QPushButton::clicked, this, &staffmaster::clearForm);
    saveOnEnterKeys(this, [this] { on_btnSaveStaff_clicked(); });

    initDatabase();
    loadDesignations();
    loadQualifications();
    loadStaffTable();
}

staffmaster::~staffmaster()
{
    delete ui;
}

void staffmaster::initDatabase()
{
    m_db = ::initDatabase(DbForm::Plain, this, {createTableStatement()});
}

void staffmaster::loadDesignations()
{
    ui->cmbDesignation->clear();
    ui->cmbDesignation->addItem(designationPlaceholder());
    ui->cmbDesignation->addItems(designations());
}

void staffmaster::loadQualifications()
{
    ui->cmbQualification->clear();
    ui->cmbQualification->addItem(qualificationPlaceholder());
    ui->cmbQualification->addItems(qualifications());
}

void staffmaster::loadStaffTable()
{
    QTableWidget *table = ui->tableStaff;
    table->blockSignals(true);
    table->setRowCount(0);

    const RowsResult read = loadActiveStaff(m_db);
    table->setRowCount(int(read.rows.size()));
    {
        const QuietTableFill fill(table);
        for (int row = 0; row < read.rows.size(); ++row) {
            const QStringList &values = read.rows.at(row);
            for (int column = 0; column < 7; ++column)
                table->setItem(row, column, readOnlyItem(values.value(column)));
        }
    }
    m_profileButtons->place();

    table->blockSignals(false);
    currentStaffId = -1;
}

QWidget *staffmaster::createProfileButton(int row)
{
    QTableWidget *table = ui->tableStaff;
    // Born on the viewport the list places it on: given to the list without
    // a parent (or on the table), it would be re-styled once more when the
    // list moves it there.
    auto *viewButton = new QPushButton(QStringLiteral("View Profile"), table->viewport());
    viewButton->setCursor(Qt::PointingHandCursor);
    viewButton->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: transparent; border: none; color: #28a745; font-weight: bold; "
        "padding: 4px; } QPushButton:hover { color: #1e7e34; text-decoration: underline; }"));
    // The row's staff id as listed; every load rebuilds all rows.
    const int staffId = cellText(table, row, 0).toInt();
    connect(viewButton, &QPushButton::clicked, this, [this, staffId, row] { showProfileDialog(staffId, row); });
    return viewButton;
}

void staffmaster::clearForm()
{
    ui->txtStaffName->clear();
    ui->txtMobile->clear();
    ui->txtEmail->clear();
    ui->txtCurrentAddress->clear();
    ui->txtPermanentAddress->clear();
    ui->txtSalary->clear();

    ui->cmbDesignation->setCurrentIndex(0);
    ui->cmbQualification->setCurrentIndex(0);
    ui->cmbGender->setCurrentIndex(0);

    proposeFromToday(ui->dtBirth);
    proposeFromToday(ui->dtJoining);

    ui->chkSameAddress->setChecked(false);

    photoData.clear();
    showPhoto();

    currentStaffId = -1;
    ui->txtStaffName->setFocus();
}

void staffmaster::on_btnSaveStaff_clicked()
{
    StaffRecord record;
    record.name = ui->txtStaffName->text().trimmed();
    record.mobile = ui->txtMobile->text().trimmed();
    record.email = ui->txtEmail->text().trimmed();
    record.designation = chosenText(ui->cmbDesignation);
    record.qualification = chosenText(ui->cmbQualification);
    record.gender = chosenText(ui->cmbGender);
    record.dob = storedDateOf(ui->dtBirth);
    record.doj = storedDateOf(ui->dtJoining);
    record.currentAddress = ui->txtCurrentAddress->text().trimmed();
    record.permanentAddress = ui->txtPermanentAddress->text().trimmed();
    const std::optional<double> salary = salaryFromText(ui->txtSalary->text());
    record.basicSalary = salary.value_or(0.0);
    record.photo = photoData;

    if (!requiredPresent(record)) {
        Prompts::warning(this, QStringLiteral("Validation Failed"),
                         QStringLiteral("Name, Mobile, and Designation are required!"));
        return;
    }
    // A salary that is no amount is refused rather than stored as 0.
    if (!salary) {
        Prompts::warning(this, QStringLiteral("Validation Failed"),
                         QStringLiteral("Please enter a valid basic salary."));
        return;
    }
    // A text no field may hold is refused before any question is asked.
    if (showTextRefusal(this, textRefusal(record)))
        return;
    // After a save the form proposes today as the date of birth: a record
    // saved without a look at it would have a staff member born today.
    const QString birthQuestion = birthDateQuestion(record.name, parseStoredDate(record.dob), Clock::today());
    if (!birthQuestion.isEmpty()
        && Prompts::question(this, QStringLiteral("Confirm Date of Birth"), birthQuestion,
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return;

    // A correction of one of two namesakes says first what stays with the
    // old name and what goes with the new one.
    bool splitConfirmed = false;
    if (currentStaffId != -1) {
        const QString question = nameCorrectionQuestion(m_db, currentStaffId, record.name);
        if (!question.isEmpty()) {
            if (Prompts::question(this, QStringLiteral("Confirm Name Correction"), question,
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                != QMessageBox::Yes)
                return;
            splitConfirmed = true;
        }
    }

    const WriteResult saved = currentStaffId == -1 ? insertStaff(m_db, record)
                                                   : updateStaff(m_db, currentStaffId, record, splitConfirmed);
    if (!saved.ok) {
        // A name or mobile number another record holds is the typed value
        // refused, not a fault of the file.
        showSaveFailure(this, saved, QStringLiteral("Database Error"), QStringLiteral("Save failed: "));
        return;
    }

    Prompts::information(this, QStringLiteral("Success"), QStringLiteral("Staff record saved successfully."));
    clearForm();
    loadStaffTable();
}

void staffmaster::on_tableStaff_cellClicked(int row, int column)
{
    Q_UNUSED(column);
    const QTableWidgetItem *idItem = ui->tableStaff->item(row, 0);
    if (!idItem)
        return;
    currentStaffId = idItem->text().trimmed().toInt();
    loadCurrentRecord();
}

void staffmaster::loadStaffById(int staffId)
{
    currentStaffId = staffId;
    loadCurrentRecord();
}

void staffmaster::loadCurrentRecord()
{
    StaffRecord record;
    if (!loadStaff(m_db, currentStaffId, &record))
        return; // the form keeps its content; a save then finds no row to update

    ui->txtStaffName->setText(record.name);
    ui->txtMobile->setText(record.mobile);
    ui->txtEmail->setText(record.email);
    ui->txtCurrentAddress->setText(record.currentAddress);
    ui->txtPermanentAddress->setText(record.permanentAddress);
    ui->txtSalary->setText(formatMoney(record.basicSalary));
    showStoredDate(ui->dtBirth, record.dob);
    showStoredDate(ui->dtJoining, record.doj);
    selectTextOrPlaceholder(ui->cmbDesignation, record.designation);
    selectTextOrPlaceholder(ui->cmbQualification, record.qualification);
    selectTextOrPlaceholder(ui->cmbGender, record.gender);
    photoData = record.photo;
    showPhoto();
}

void staffmaster::showPhoto()
{
    const QImage picture = QImage::fromData(photoData);
    if (photoData.isEmpty() || picture.isNull()) {
        ui->lblPhoto->clear();
        ui->lblPhoto->setText(QStringLiteral("No Photo\nAvailable"));
        return;
    }
    ui->lblPhoto->setPixmap(QPixmap::fromImage(coverScaled(picture, kPhotoFrame)));
}

void staffmaster::on_btnDeleteStaff_clicked()
{
    QTableWidget *table = ui->tableStaff;
    const int row = table->currentRow();
    if (row < 0 || !table->item(row, 0)) {
        Prompts::warning(this, QStringLiteral("Selection Error"),
                         QStringLiteral("Please select a staff member from the list."));
        return;
    }

    const QString name = table->item(row, 1) ? table->item(row, 1)->text() : QString();
    if (!Prompts::confirmDestructive(this, QStringLiteral("Confirm"), QStringLiteral("Delete '") + name + QStringLiteral("'?")))
        return;

    const WriteResult deleted = deleteStaff(m_db, table->item(row, 0)->text());
    if (!deleted.ok) {
        // A staff member with advances on file cannot be deleted; say so
        // rather than leave the operator guessing why the row stays.
        Prompts::critical(this, QStringLiteral("Database Error"), QStringLiteral("Delete failed: ") + deleted.error);
        return;
    }
    clearForm();
    loadStaffTable();
}

void staffmaster::on_chkSameAddress_stateChanged(int arg1)
{
    if (arg1 == Qt::Checked) {
        ui->txtPermanentAddress->setText(ui->txtCurrentAddress->text());
        ui->txtPermanentAddress->setReadOnly(true);
    } else {
        ui->txtPermanentAddress->clear();
        ui->txtPermanentAddress->setReadOnly(false);
    }
}

void staffmaster::on_txtCurrentAddress_textChanged(const QString &arg1)
{
    if (ui->chkSameAddress->isChecked())
        ui->txtPermanentAddress->setText(arg1);
}

void staffmaster::on_btnUploadPhoto_clicked()
{
    const QString fileName = Prompts::getOpenFileName(this, QStringLiteral("Select Staff Photo"), QString(),
                                                      QStringLiteral("Images (*.png *.jpeg *.jpg)"));
    if (fileName.isEmpty())
        return;

    const QImage picture(fileName);
    if (picture.isNull()) {
        Prompts::warning(this, QStringLiteral("Image Error"), QStringLiteral("Failed to load the selected image."));
        return;
    }

    photoData = photoBytesForUpload(picture);
    showPhoto();
}

void staffmaster::showProfileDialog(int staffId, int rowIndex)
{
    StaffRecord record;
    if (!loadStaff(m_db, staffId, &record))
        return;

    StaffProfileCard card(record, this);
    connect(&card, &StaffProfileCard::editRequested, this, [this, rowIndex] {
        on_tableStaff_cellClicked(rowIndex, 0);
    });
    Prompts::execDialog(&card);
}
