// The student admission register: the admission form, the table of all students and their profile cards.
#include "students/studentadmission.h"
#include "ui_studentadmission.h"

#include "core/academicsession.h"
#include "core/busycursor.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/masterwidgets.h"
#include "core/prompts.h"
#include "core/proposeddate.h"
#include "core/proposedsession.h"
#include "core/rowcellwidgets.h"
#include "core/rowsinview.h"
#include "core/textformat.h"
#include "students/sessionmovewords.h"
#include "students/studentadmissiondata.h"
#include "students/studentfields.h"
#include "students/studentnumbering.h"
#include "students/studentphoto.h"
#include "students/studentprofilecard.h"
#include "students/studentworkbook.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidgetItem>

using namespace StudentAdmissionData;

namespace {

const QString kPhotoFrameStyle =
    QStringLiteral("border: 2px dashed #CBD5E1; border-radius: 8px; background-color: #F8FAFC;");
const QString kSaveStyle = QStringLiteral("background-color: #6366F1; color: white;");
const QString kUpdateStyle = QStringLiteral("background-color: #059669; color: white; border-radius: 8px;");

// The date a date field shows as "no date": a stored date that is empty or
// does not read as one.
const QDate kNoDate(1900, 1, 1);

// Items added to a combo box to hold a stored value it does not offer carry
// this role, so the form can take them out again when it is cleared.
constexpr int kKeptValueRole = Qt::UserRole + 1;

const QString kScreenStyle = QStringLiteral(R"(
StudentAdmission { background-color: #F8FAFC; }
QScrollArea#scrollArea_Form, QWidget#scrollAreaWidgetContents { background: transparent; }
QGroupBox {
    background-color: #FFFFFF; border: 1px solid #E2E8F0; border-radius: 10px;
    margin-top: 16px; padding: 16px 10px 10px 10px; color: #1E293B; font-weight: 600;
}
QGroupBox::title {
    subcontrol-origin: margin; subcontrol-position: top left; left: 14px;
    padding: 3px 12px; background-color: #6366F1; color: #FFFFFF; border-radius: 6px;
}
#groupBox_Form QLabel { color: #334155; font-weight: 500; }
#groupBox_Form QLineEdit, #groupBox_Form QComboBox, #groupBox_Form QDateEdit, QLineEdit#searchLineEdit {
    background-color: #FFFFFF; color: #1E293B; border: 1px solid #CBD5E1; border-radius: 6px;
    padding: 5px 8px; min-height: 22px;
}
#groupBox_Form QLineEdit:focus, #groupBox_Form QComboBox:focus, #groupBox_Form QDateEdit:focus,
QLineEdit#searchLineEdit:focus { border: 2px solid #6366F1; }
#groupBox_Form QLineEdit:read-only { background-color: #F1F5F9; color: #475569; }
QTableWidget#Studenttable {
    background-color: #FFFFFF; alternate-background-color: #F8FAFC; color: #1E293B;
    border: 1px solid #E2E8F0; border-radius: 8px;
    selection-background-color: #E0E7FF; selection-color: #1E293B;
}
QTableWidget#Studenttable QHeaderView::section {
    background-color: #FFFFFF; color: #334155; font-weight: 600; padding: 8px 6px;
    border: none; border-bottom: 2px solid #6366F1;
}
QPushButton#btnSaveAdmission, QPushButton#searchButton, QPushButton#btnExportExcel,
QPushButton#btnDeleteStudent, QPushButton#btnClearForm, QPushButton#btnUploadPhoto,
QPushButton#btnImportExcel { border: none; border-radius: 8px; padding: 8px 12px; font-weight: 600; }
QPushButton#searchButton { background-color: #6366F1; color: #FFFFFF; }
QPushButton#btnExportExcel { background-color: #10B981; color: #FFFFFF; }
QPushButton#btnDeleteStudent { background-color: #FEE2E2; color: #DC2626; }
QPushButton#btnViewProfile {
    background-color: #6366F1; color: white; border-radius: 6px; padding: 6px 14px; font-weight: 600;
}
QPushButton#btnClearForm, QPushButton#btnUploadPhoto, QPushButton#btnImportExcel {
    background-color: #E2E8F0; color: #334155;
}
)");

// A line edit's text as it is written: an empty field gives empty text, not NULL.
QString fieldText(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// Takes out the items that held a stored value the combo does not offer.
void removeKeptItems(QComboBox *combo)
{
    for (int i = combo->count() - 1; i >= 0; --i) {
        if (combo->itemData(i, kKeptValueRole).toBool())
            combo->removeItem(i);
    }
}

// Shows a stored value in a combo box. An empty value is the placeholder
// where the combo has one; a value the combo does not offer is added as an
// item of its own, so that a save writes it back instead of another choice.
void showStoredChoice(QComboBox *combo, const QString &value)
{
    const int index = combo->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        combo->setCurrentIndex(index);
        return;
    }
    if (value.isEmpty() && combo->count() > 0 && combo->itemText(0) == kSelectPlaceholder) {
        combo->setCurrentIndex(0);
        return;
    }
    combo->addItem(value);
    combo->setItemData(combo->count() - 1, true, kKeptValueRole);
    combo->setCurrentIndex(combo->count() - 1);
}

} // namespace

StudentAdmission::StudentAdmission(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::StudentAdmission)
{
    // The screen's style sheet goes on before the form is built: set after
    // it, every widget of the long form would be polished a second time.
    setStyleSheet(kScreenStyle);
    ui->setupUi(this);
    initDatabase();
    setupCustomUi();
    setWindowState(Qt::WindowMaximized);

    connect(ui->cmbClass, &QComboBox::currentTextChanged, this, &StudentAdmission::generateRollNumber);
    connect(ui->cmbSection, &QComboBox::currentTextChanged, this, &StudentAdmission::generateRollNumber);
    connect(ui->cmbSession, &QComboBox::currentTextChanged, this, &StudentAdmission::generateRollNumber);
    connect(ui->cmbClass, &QComboBox::currentTextChanged, this, &StudentAdmission::generateTCNumber);
    connect(ui->cmbSession, &QComboBox::currentTextChanged, this, [this] { followYearChoice(true); });
    connect(ui->cmbClass, &QComboBox::currentTextChanged, this, [this] { followYearChoice(false); });
    connect(ui->cmbSection, &QComboBox::currentTextChanged, this, [this] { followYearChoice(false); });

    // A record being edited keeps its session, even the one the day proposes.
    keepSessionWhile(ui->cmbSession, [this] { return isEditMode; });
    on_btnClearForm_clicked();
}

StudentAdmission::~StudentAdmission()
{
    delete ui;
}

void StudentAdmission::initDatabase()
{
    m_db = ::initDatabase(DbForm::Reporting, this, {createTableStatement()});
}

void StudentAdmission::setupCustomUi()
{
    photoPreview = ui->lblPhotoPreview;

    // A date field can show "no date" for a record that holds none.
    for (QDateEdit *field : {ui->dateAdmission, ui->dateDOB}) {
        field->setMinimumDate(kNoDate);
        field->setSpecialValueText(QStringLiteral("\u2014"));
    }

    QTableWidget *table = ui->Studenttable;
    table->setColumnCount(tableHeaders().size());
    table->setHorizontalHeaderLabels(tableHeaders());
    QHeaderView *header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setDefaultSectionSize(150);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(25, QHeaderView::Fixed);
    header->resizeSection(25, 120);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setDefaultSectionSize(48);
    table->setAlternatingRowColors(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(false);

    // Thousands of students: the table holds every student's key and reads
    // and makes the cells (and the "View Profile" button) of the rows in view.
    m_tableRows = new RowsInView(
        table, [this](const QList<qint64> &keys) { return studentRowsOf(m_db, keys); },
        [table](int row, const QStringList &values) {
            for (int column = 0; column < values.size(); ++column)
                table->setItem(row, column, new QTableWidgetItem(values.at(column)));
        });
    m_tableRows->setReadFailedHandler(
        [this](const QString &error) { Prompts::critical(this, QStringLiteral("Load Error"), rowsNotReadText(error)); });
    m_profileButtons = new RowCellWidgets(table, 25, [this](int row) { return createProfileButton(row); });
    // Names are widened to the names in view ("Venkata ..." at 150 px).
    keepNamesReadable(table, {4, 12, 13}, ColumnRoom::OwnWidth); // student's, father's and mother's name
}

void StudentAdmission::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    loadClassSectionCombos();
    loadStudentTable();
}

void StudentAdmission::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_S && event->modifiers() == Qt::ControlModifier) {
        on_btnSaveAdmission_clicked();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void StudentAdmission::loadClassSectionCombos()
{
    if (!m_db.isOpen())
        return;
    // While a record is being edited its class and section stay chosen: a
    // refill that dropped them would let "Update Record" blank them.
    const QString keptClass = isEditMode ? storedChoice(ui->cmbClass->currentText()) : QString();
    const QString keptSection = isEditMode ? storedChoice(ui->cmbSection->currentText()) : QString();

    {
        const QSignalBlocker blocker(ui->cmbClass);
        ui->cmbClass->clear();
        ui->cmbClass->addItem(kSelectPlaceholder);
        ui->cmbClass->addItems(loadClassNames(m_db));
        if (isEditMode)
            showStoredChoice(ui->cmbClass, keptClass);
    }
    {
        const QSignalBlocker blocker(ui->cmbSection);
        ui->cmbSection->clear();
        ui->cmbSection->addItem(kSelectPlaceholder);
        ui->cmbSection->addItems(loadSectionNames(m_db));
        if (isEditMode)
            showStoredChoice(ui->cmbSection, keptSection);
    }
}

void StudentAdmission::loadStudentTable()
{
    if (!m_db.isOpen())
        return;
    // A failed read leaves the table empty, without a message.
    m_tableRows->setKeys(studentKeys(m_db).keys);
    m_profileButtons->place();
}

QWidget *StudentAdmission::createProfileButton(int row)
{
    m_tableRows->ensureRow(row);
    QTableWidgetItem *key = ui->Studenttable->item(row, 0);
    const QString admissionNo = key ? key->text() : QString(); // as read when the row was filled

    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *button = new QPushButton(QStringLiteral("View Profile"), cell);
    button->setObjectName(QStringLiteral("btnViewProfile"));
    button->setCursor(Qt::PointingHandCursor);
    // Its look is in the screen's style sheet, by its name: a sheet of its
    // own on each row's button would be parsed once per button.
    layout->addWidget(button, 0, Qt::AlignCenter);
    connect(button, &QPushButton::clicked, this, [this, admissionNo] { showStudentProfile(admissionNo); });
    return cell;
}

void StudentAdmission::on_searchButton_clicked()
{
    const QString text = ui->searchLineEdit->text().trimmed();
    if (text.isEmpty()) {
        loadStudentTable();
        return;
    }
    m_tableRows->setKeys({});
    // The search looks through every student; the table then reads the
    // rows it shows.
    const KeyList found = searchStudentKeys(m_db, text);
    if (!found.ok) {
        Prompts::critical(this, QStringLiteral("Search Error"), found.error);
        return;
    }
    m_tableRows->setKeys(found.keys);
    m_profileButtons->place();
    if (found.keys.isEmpty())
        Prompts::information(this, QStringLiteral("No Results"), QStringLiteral("No matching records found."));
}

void StudentAdmission::on_btnClearForm_clicked()
{
    for (QLineEdit *field : formLineEdits())
        field->clear();
    ui->searchLineEdit->clear();
    for (QComboBox *combo : formComboBoxes()) {
        removeKeptItems(combo);
        combo->setCurrentIndex(0);
    }
    proposeInstitutionSession();
    m_unreadDates.clear();
    proposeFromToday(ui->dateAdmission);
    proposeFromToday(ui->dateDOB, yearsBeforeToday(16));
    ui->txtAdmissionNo->setReadOnly(false);
    showPhotoPlaceholder();
    currentPhotoPath.clear();
    pendingPhotoSource.clear();
    isEditMode = false;
    m_heldYear = SessionMove::Year();
    m_shownRoll.clear();
    showEditedYear();
    ui->btnSaveAdmission->setText(QStringLiteral("Save Admission"));
    ui->btnSaveAdmission->setStyleSheet(kSaveStyle);

    generateAdmissionNumber();
    generateRollNumber();
    generateTCNumber();
}

// A new student joins the session the institution works in, or the coming
// one My Profile names, offered among the sessions every screen offers by the
// same rule: the form's own fixed pair of sessions could not name a school's
// third year at all.
void StudentAdmission::proposeInstitutionSession()
{
    // Proposed afresh when the form is shown on a later day, and at
    // midnight, while the clerk has not chosen another: a form opened on 31
    // March admitted the next morning's children into the year just ended.
    proposeSession(ui->cmbSession, [this](const QDate &day) { return admissionSessions(m_db, day); });
}

void StudentAdmission::on_btnSaveAdmission_clicked()
{
    const QString admissionNo = ui->txtAdmissionNo->text().trimmed();
    const QString studentName = ui->txtStudentName->text().trimmed();
    if (admissionNo.isEmpty() || studentName.isEmpty()) {
        Prompts::warning(this, QStringLiteral("Validation Error"),
                         QStringLiteral("Admission No and Student Name are required."));
        return;
    }
    // A stored number keeps working; only a new one must be fit to name a photo file.
    if (!isEditMode && !StudentNumbering::isSafeAdmissionNumber(admissionNo)) {
        Prompts::warning(this, QStringLiteral("Validation Error"), StudentNumbering::unsafeAdmissionNumberText());
        return;
    }

    StudentRecord values;
    values.insert(QStringLiteral("admission_date"), dateToStore(ui->dateAdmission));
    values.insert(QStringLiteral("class"), storedChoice(ui->cmbClass->currentText()));
    values.insert(QStringLiteral("section"), storedChoice(ui->cmbSection->currentText()));
    values.insert(QStringLiteral("roll_no"), fieldText(ui->txtRollNumber->text()));
    values.insert(QStringLiteral("session"), fieldText(ui->cmbSession->currentText()));
    values.insert(QStringLiteral("student_name"), fieldText(ui->txtStudentName->text()));
    values.insert(QStringLiteral("dob"), dateToStore(ui->dateDOB));
    values.insert(QStringLiteral("gender"), storedChoice(ui->cmbGender->currentText()));
    values.insert(QStringLiteral("blood_group"), fieldText(ui->cmbBloodGroup->currentText()));
    values.insert(QStringLiteral("caste"), fieldText(ui->cmbCaste->currentText()));
    values.insert(QStringLiteral("aadhar_no"), fieldText(ui->txtAadharNo->text()));
    values.insert(QStringLiteral("father_name"), fieldText(ui->txtFatherName->text()));
    values.insert(QStringLiteral("occupation"), fieldText(ui->txtOccupation->text()));
    values.insert(QStringLiteral("mother_name"), fieldText(ui->txtMotherName->text()));
    values.insert(QStringLiteral("mobile"), fieldText(ui->txtEmergencyContact->text()));
    values.insert(QStringLiteral("email"), fieldText(ui->txtEmailAddress->text()));
    values.insert(QStringLiteral("current_address"), fieldText(ui->txtCurrentAddress->text()));
    values.insert(QStringLiteral("permanent_address"), fieldText(ui->txtPermanentAddress->text()));
    values.insert(QStringLiteral("passing_years"), fieldText(ui->txtPassingYears->text()));
    values.insert(QStringLiteral("previous_school"), fieldText(ui->txtPreviousSchool->text()));
    values.insert(QStringLiteral("previous_class"), fieldText(ui->txtPreviousClass->text()));
    values.insert(QStringLiteral("passing_percentage"), fieldText(ui->txtPassingPercentage->text()));
    values.insert(QStringLiteral("grade"), fieldText(ui->txtGrade->text()));
    values.insert(QStringLiteral("tc_number"), fieldText(ui->txtTCNumber->text()));
    values.insert(QStringLiteral("photo_path"), fieldText(currentPhotoPath));
    // A loaded record is named by its number exactly as stored: an older row
    // whose number carries blanks would otherwise never be found again.
    const QString key = isEditMode ? ui->txtAdmissionNo->text() : admissionNo;
    values.insert(QStringLiteral("admission_no"), key);

    // What the operator typed is held to the rule the workbook import holds
    // its cells to: a name pasted with a control character or half a
    // character, or longer than the import takes, is refused here too.
    for (const QString &column : savedColumns()) {
        if (column == QLatin1String("admission_date") || column == QLatin1String("dob")
            || column == QLatin1String("photo_path"))
            continue;
        const QString refused = StudentFields::problem(column, values.value(column).toString());
        if (!refused.isEmpty()) {
            Prompts::warning(this, QStringLiteral("Validation Error"),
                             QStringLiteral("The %1 %2.\n\nNothing was saved; correct it and save again.")
                                 .arg(StudentFields::title(column), refused));
            return;
        }
    }

    // The student's year goes through its one door: what the change is, and
    // the question it asks first where a year is over, holds records, is
    // left out or is entered anew.
    SessionMove::Plan year;
    SessionMove::Answer answer = SessionMove::Answer::Change;
    if (!askYear(values, &year, &answer))
        return;

    // A chosen photo is copied only with the record it belongs to, under the
    // number that record is saved with, and only once the record is written:
    // an admission number that belongs to someone else fails the insert first
    // and so never overwrites that student's picture.
    StudentPhoto::PhotoCopy photoCopy;
    BeforeCommit copyPhoto;
    if (!pendingPhotoSource.isEmpty()) {
        const QString target = StudentPhoto::photoPathFor(admissionNo);
        if (target.isEmpty()) {
            Prompts::warning(this, QStringLiteral("Error"), StudentNumbering::unsafeAdmissionNumberText());
            return;
        }
        values.insert(QStringLiteral("photo_path"), target);
        // Named after the number the record is stored under, which moves on
        // when another desk took the offered one meanwhile: the save moves
        // the photo's path with the number, so the record as written names
        // both.
        copyPhoto = [this, &photoCopy](const StudentRecord &stored, QString *error) {
            const QString key = stored.value(QStringLiteral("admission_no")).toString();
            const QString target = stored.value(QStringLiteral("photo_path")).toString();
            QString readError;
            const std::optional<bool> taken = StudentPhoto::belongsToAnotherStudent(m_db, target, key, &readError);
            if (!taken) {
                *error = QStringLiteral("Whether the file \"%1\" is another student's photo could not be read, so "
                                        "it was not written over: %2")
                             .arg(QDir::toNativeSeparators(target), readError);
                return false;
            }
            if (*taken) {
                *error = QStringLiteral("The file \"%1\" is another student's photo.").arg(QDir::toNativeSeparators(target));
                return false;
            }
            return photoCopy.write(pendingPhotoSource, target, error);
        };
    }

    const SaveResult saved = isEditMode ? updateStudent(m_db, values, copyPhoto, year, answer)
                                        : insertStudent(m_db, values, copyPhoto,
                                                        {m_offeredAdmissionNo, m_offeredTCNumber, Clock::today()});
    if (!saved.ok) {
        photoCopy.undo(); // a commit that failed after the copy leaves no new picture behind
        if (saved.beforeCommitFailed)
            Prompts::warning(this, QStringLiteral("Error"),
                             StudentPhoto::copyFailedText() + QStringLiteral("\n\n") + saved.error);
        else if (saved.refused)
            Prompts::warning(this, isEditMode ? QStringLiteral("Session Not Changed") : QStringLiteral("Admission No Taken"),
                             saved.error);
        else
            Prompts::critical(this, QStringLiteral("Database Error"), saved.error);
        return;
    }
    QString message = isEditMode ? QStringLiteral("Record updated successfully!")
                                 : QStringLiteral("Student admitted successfully!");
    // Another desk may have admitted a student under the numbers this form
    // offered; the record then took the next free ones, named here.
    const auto moved = [&](const char *column, const QString &label, const QString &shown) {
        const QString stored = saved.stored.value(QLatin1String(column)).toString();
        if (!isEditMode && stored != shown)
            message += QStringLiteral("\n\n%1: %2 (%3 was taken by another record meanwhile).").arg(label, stored, shown);
    };
    // A new student's session is named: the office sees which year the
    // child's fees are owed in.
    if (!isEditMode) {
        const QString admitted =
            SessionMove::admittedIntoText(saved.stored.value(QStringLiteral("session")).toString(), Clock::today());
        if (!admitted.isEmpty())
            message += QStringLiteral("\n\n") + admitted;
    }
    moved("admission_no", QStringLiteral("Admission No"), key);
    moved("tc_number", QStringLiteral("TC Number"), fieldText(ui->txtTCNumber->text()));
    // Where the student now stands, and what became of the years on file.
    if (!saved.moveWords.isEmpty())
        message += QStringLiteral("\n\n") + saved.moveWords;
    Prompts::information(this, QStringLiteral("Success"), message);
    loadStudentTable();
    on_btnClearForm_clicked();
}

void StudentAdmission::on_btnDeleteStudent_clicked()
{
    const QString admissionNo = ui->txtAdmissionNo->text().trimmed();
    if (admissionNo.isEmpty() || !isEditMode) {
        Prompts::warning(this, QStringLiteral("Action Required"),
                         QStringLiteral("Please select a student from the table first."));
        return;
    }
    // What is on file under the number stays there: the operator is told
    // before and after, and the number is never given to another child.
    const QString stored = ui->txtAdmissionNo->text(); // as stored, like an update
    SessionMove::Holdings holdings;
    QString readError;
    if (!SessionMove::readNumberHoldings(m_db, stored, Clock::today(), &holdings, &readError)) {
        Prompts::critical(this, QStringLiteral("Database Error"), readError);
        return;
    }
    if (!Prompts::confirmDestructive(this, QStringLiteral("Confirm Delete"),
                                     QStringLiteral("Permanently delete this student record?")
                                         + deleteQuestionNote(stored, holdings)))
        return;

    const SaveResult deleted = deleteStudent(m_db, stored);
    if (!deleted.ok) {
        Prompts::critical(this, QStringLiteral("Database Error"), deleted.error);
        return;
    }
    Prompts::information(this, QStringLiteral("Deleted"),
                         QStringLiteral("Student record deleted successfully.") + deletedNote(stored, holdings));
    loadStudentTable();
    on_btnClearForm_clicked();
}

// ---- Numbering -------------------------------------------------------------

void StudentAdmission::generateAdmissionNumber()
{
    if (!m_db.isOpen())
        return;
    m_offeredAdmissionNo = StudentNumbering::nextAdmissionNumber(m_db, Clock::today());
    ui->txtAdmissionNo->setText(m_offeredAdmissionNo);
}

void StudentAdmission::generateRollNumber()
{
    if (isEditMode)
        return;
    if (!StudentNumbering::rollNumberApplies(ui->cmbClass->currentText(), ui->cmbSection->currentText())) {
        ui->txtRollNumber->clear();
        return;
    }
    if (!m_db.isOpen())
        return;
    const qint64 roll = StudentNumbering::nextRollNumber(m_db, ui->cmbClass->currentText(),
                                                         ui->cmbSection->currentText(),
                                                         ui->cmbSession->currentText());
    ui->txtRollNumber->setText(QString::number(roll));
}

void StudentAdmission::generateTCNumber()
{
    if (isEditMode || !m_db.isOpen())
        return;
    m_offeredTCNumber = StudentNumbering::nextCertificateNumber(m_db, Clock::today());
    ui->txtTCNumber->setText(m_offeredTCNumber);
}

// ---- Editing a stored record -----------------------------------------------

void StudentAdmission::showStudentProfile(const QString &admissionNo)
{
    StudentRecord record;
    if (!findStudent(m_db, admissionNo, &record))
        return;
    StudentProfileCard card(record, this);
    connect(card.editButton(), &QPushButton::clicked, &card, [this, &card, admissionNo] {
        card.accept();
        loadStudentForEdit(admissionNo);
    });
    Prompts::execDialog(&card);
}

void StudentAdmission::loadStudentForEdit(const QString &admissionNo)
{
    StudentRecord record;
    if (!findStudent(m_db, admissionNo, &record))
        return;
    // Edit mode first: the choices below must not propose numbers.
    isEditMode = true;
    m_fillingRecord = true;
    resetFormFields();

    auto text = [&record](const char *column) { return record.value(QLatin1String(column)).toString(); };
    ui->txtAdmissionNo->setText(admissionNo);
    ui->txtAdmissionNo->setReadOnly(true);
    showStoredDate(ui->dateAdmission, record.value(QStringLiteral("admission_date")));
    showStoredChoice(ui->cmbClass, text("class"));
    showStoredChoice(ui->cmbSection, text("section"));
    ui->txtRollNumber->setText(text("roll_no"));
    showStoredChoice(ui->cmbSession, text("session"));
    ui->txtStudentName->setText(text("student_name"));
    showStoredDate(ui->dateDOB, record.value(QStringLiteral("dob")));
    showStoredChoice(ui->cmbGender, text("gender"));
    showStoredChoice(ui->cmbBloodGroup, text("blood_group"));
    showStoredChoice(ui->cmbCaste, text("caste"));
    ui->txtAadharNo->setText(text("aadhar_no"));
    ui->txtFatherName->setText(text("father_name"));
    ui->txtOccupation->setText(text("occupation"));
    ui->txtMotherName->setText(text("mother_name"));
    ui->txtEmergencyContact->setText(text("mobile"));
    ui->txtEmailAddress->setText(text("email"));
    ui->txtCurrentAddress->setText(text("current_address"));
    ui->txtPermanentAddress->setText(text("permanent_address"));
    ui->txtPassingYears->setText(text("passing_years"));
    ui->txtPreviousSchool->setText(text("previous_school"));
    ui->txtPreviousClass->setText(text("previous_class"));
    ui->txtPassingPercentage->setText(text("passing_percentage"));
    ui->txtGrade->setText(text("grade"));
    ui->txtTCNumber->setText(text("tc_number"));
    takeHeldYear(admissionNo, text("session"));
    m_shownRoll = ui->txtRollNumber->text();
    m_fillingRecord = false;
    showEditedYear();
    for (QLineEdit *field : formLineEdits())
        field->setCursorPosition(0); // long addresses show their beginning

    // A photo found by its name in the photo folder (the stored path is
    // gone since the school's file moved) is the one an update stores.
    const QString storedPhoto = text("photo_path");
    const QString foundPhoto = StudentPhoto::findPhoto(storedPhoto);
    currentPhotoPath = foundPhoto.isEmpty() ? storedPhoto : foundPhoto;
    pendingPhotoSource.clear();
    if (!foundPhoto.isEmpty())
        showPhoto(foundPhoto);
    else
        showPhotoPlaceholder();

    ui->btnSaveAdmission->setText(QStringLiteral("Update Record"));
    ui->btnSaveAdmission->setStyleSheet(kUpdateStyle);
}

void StudentAdmission::followYearChoice(bool sessionChanged)
{
    if (!isEditMode || m_fillingRecord)
        return;
    SessionMove::Year year;
    QString error;
    if (!SessionMove::readRecordedYear(m_db, ui->txtAdmissionNo->text(), ui->cmbSession->currentText(), &year, &error))
        year = SessionMove::Year();
    // Choosing a year on file returns the form to the class, section and
    // roll number recorded there; the operator may still change them.
    if (sessionChanged && year.recorded) {
        m_fillingRecord = true;
        showStoredChoice(ui->cmbClass, year.className);
        showStoredChoice(ui->cmbSection, year.section);
        m_fillingRecord = false;
    }
    // A roll number typed by the operator stays while the class changes;
    // another year has its own.
    if (sessionChanged || ui->txtRollNumber->text() == m_shownRoll) {
        const bool recordedPlace = year.recorded && storedChoice(ui->cmbClass->currentText()) == year.className
            && storedChoice(ui->cmbSection->currentText()) == year.section;
        m_shownRoll = recordedPlace ? year.rollNo : QString();
        ui->txtRollNumber->setText(m_shownRoll);
    }
    showEditedYear();
}

void StudentAdmission::offerStoredSession(const QString &session)
{
    if (session.trimmed().isEmpty() || ui->cmbSession->findText(session, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        return;
    const QSignalBlocker quiet(ui->cmbSession);
    ui->cmbSession->addItem(session);
    ui->cmbSession->setItemData(ui->cmbSession->count() - 1, true, kKeptValueRole);
}

void StudentAdmission::resetFormFields()
{
    for (QLineEdit *field : formLineEdits())
        field->clear();
    for (QComboBox *combo : formComboBoxes()) {
        removeKeptItems(combo);
        combo->setCurrentIndex(0);
    }
    m_unreadDates.clear();
    ui->dateAdmission->setDate(kNoDate);
    ui->dateDOB->setDate(kNoDate);
}

QList<QLineEdit *> StudentAdmission::formLineEdits() const
{
    return {ui->txtAdmissionNo,      ui->txtRollNumber,       ui->txtStudentName,    ui->txtFatherName,
            ui->txtMotherName,       ui->txtEmergencyContact, ui->txtEmailAddress,   ui->txtAadharNo,
            ui->txtCurrentAddress,   ui->txtPermanentAddress, ui->txtOccupation,     ui->txtPreviousSchool,
            ui->txtPreviousClass,    ui->txtPassingYears,     ui->txtPassingPercentage, ui->txtGrade,
            ui->txtTCNumber};
}

QList<QComboBox *> StudentAdmission::formComboBoxes() const
{
    return {ui->cmbSession, ui->cmbClass, ui->cmbSection, ui->cmbGender, ui->cmbBloodGroup, ui->cmbCaste};
}

void StudentAdmission::showStoredDate(QDateEdit *field, const QVariant &stored)
{
    const QDate date = parseStoredDate(stored.toString());
    if (date.isValid() && date > kNoDate) {
        field->setDate(date);
        m_unreadDates.remove(field);
    } else {
        field->setDate(kNoDate);
        m_unreadDates.insert(field, stored);
    }
}

QVariant StudentAdmission::dateToStore(QDateEdit *field) const
{
    if (dateToSave(field) <= kNoDate)
        return m_unreadDates.value(field); // what the record held; NULL for a new one
    return toStoredDate(field->date());
}

void StudentAdmission::showPhotoPlaceholder()
{
    photoPreview->setPixmap(QPixmap());
    photoPreview->setStyleSheet(kPhotoFrameStyle);
    photoPreview->setText(QStringLiteral("Student\nPhoto"));
}

void StudentAdmission::showPhoto(const QString &path)
{
    const QPixmap picture(path);
    if (picture.isNull()) {
        showPhotoPlaceholder();
        return;
    }
    photoPreview->setPixmap(picture.scaled(120, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// ---- Photo and workbook commands -------------------------------------------

void StudentAdmission::on_btnUploadPhoto_clicked()
{
    const QString chosen = Prompts::getOpenFileName(this, QStringLiteral("Select Student Photo"), QDir::currentPath(),
                                                    QStringLiteral("Images (*.png *.jpg *.jpeg)"));
    if (chosen.isEmpty())
        return;
    const QString admissionNo = ui->txtAdmissionNo->text().trimmed();
    if (admissionNo.isEmpty()) {
        Prompts::warning(this, QStringLiteral("Error"), StudentPhoto::missingNumberText());
        return;
    }
    // The number names the photo file: one that could reach outside the
    // photo folder is refused before anything is kept.
    if (StudentPhoto::photoPathFor(admissionNo).isEmpty()) {
        Prompts::warning(this, QStringLiteral("Error"), StudentNumbering::unsafeAdmissionNumberText());
        return;
    }
    if (!QFileInfo(chosen).isFile() || !QFileInfo(chosen).isReadable()) {
        Prompts::warning(this, QStringLiteral("Error"), StudentPhoto::copyFailedText());
        return;
    }
    pendingPhotoSource = chosen;
    showPhoto(chosen);
}

void StudentAdmission::on_btnImportExcel_clicked()
{
    const QString path = Prompts::getOpenFileName(this, QStringLiteral("Import Students from Excel"),
                                                  QDir::currentPath(), QStringLiteral("Excel Files (*.xlsx)"));
    if (path.isEmpty())
        return;
    BusyCursor busy;
    const XlsxReader::Sheet sheet = XlsxReader::readFirstSheet(path, StudentWorkbook::importLimits());
    if (sheet.refusal == XlsxReader::Refusal::TooManyRows) {
        Prompts::critical(this, QStringLiteral("Error"), StudentWorkbook::tooManyRowsText(sheet.name));
        return;
    }
    if (!sheet.ok) {
        Prompts::critical(this, QStringLiteral("Error"),
                          QStringLiteral("Failed to open Excel file!\n\n") + sheet.error);
        return;
    }
    if (sheet.sheetNames.isEmpty()) {
        Prompts::critical(this, QStringLiteral("Error"), QStringLiteral("No worksheet found in Excel file!"));
        return;
    }

    // New students join the year a new child is proposed; the session box,
    // which may show a record being edited or a year chosen by hand, is
    // asked about, naming the year, when it shows another.
    SessionMove::Change children;
    children.writer = SessionMove::Writer::Import;
    children.newChild = true;
    children.to.session = ui->cmbSession->currentText();
    children.proposedSession = admissionSessions(m_db, Clock::today()).proposed;
    SessionMove::Plan year;
    QString planError;
    SessionMove::plan(m_db, children, Clock::today(), &year, &planError, SessionMove::Reading::Facts); // a new child's plan reads nothing
    QString session = children.proposedSession.isEmpty() ? children.to.session : children.proposedSession;
    const SessionMove::Question asked = SessionMove::question(year);
    if (!asked.title.isEmpty()) {
        const SessionMove::Answer answer = SessionMove::answerOf(
            Prompts::question(this, asked.title, asked.text, asked.buttons, asked.defaultButton));
        if (answer == SessionMove::Answer::Cancel)
            return;
        if (answer == SessionMove::Answer::Keep)
            session = children.to.session;
    }

    // The rows are numbered by the import itself: the form, which may hold a
    // record being edited, is left as it is.
    const StudentWorkbook::ImportOutcome outcome =
        StudentWorkbook::importStudents(m_db, StudentWorkbook::importRows(sheet), session, Clock::today());
    busy.release();
    if (!outcome.ok) {
        Prompts::critical(this, QStringLiteral("Database Error"),
                          QStringLiteral("No student was imported.\n\n") + outcome.error);
        return;
    }
    QString report = StudentWorkbook::importReport(outcome);
    if (outcome.imported > 0)
        report += QStringLiteral("\n\n") + SessionMove::admittedIntoText(session, Clock::today());
    Prompts::information(this, QStringLiteral("Import Complete"), report);
    loadStudentTable();

    // A proposal that an imported row has taken would fail the next save.
    StudentRecord holder;
    if (!isEditMode && findStudent(m_db, ui->txtAdmissionNo->text().trimmed(), &holder))
        generateAdmissionNumber();
}

void StudentAdmission::on_btnExportExcel_clicked()
{
    QTableWidget *table = ui->Studenttable;
    if (table->rowCount() == 0) {
        Prompts::warning(this, QStringLiteral("Export Error"), QStringLiteral("No data available to export."));
        return;
    }
    QString path = Prompts::getSaveFileName(this, QStringLiteral("Export Students to Excel"),
                                            StudentWorkbook::suggestedExportPath(Clock::today()),
                                            QStringLiteral("Excel Files (*.xlsx)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".xlsx"); // a name typed without the filter's extension gets it

    constexpr int kExportedColumns = 25; // the "Action" column of buttons stays behind
    QStringList headers;
    for (int column = 0; column < kExportedColumns; ++column) {
        const QTableWidgetItem *header = table->horizontalHeaderItem(column);
        headers << (header ? header->text() : QString());
    }
    BusyCursor busy;
    // Every row of the list, not only those made for the view.
    RowsResult read = m_tableRows->allRows();
    if (!read.ok) {
        Prompts::critical(this, QStringLiteral("Export Error"), StudentWorkbook::exportReadFailedText(read.error));
        return;
    }
    for (QStringList &values : read.rows)
        values = values.mid(0, kExportedColumns);

    const bool written = StudentWorkbook::exportStudents(path, headers, read.rows);
    busy.release();
    if (!written) {
        Prompts::critical(this, QStringLiteral("Export Error"),
                          QStringLiteral("Failed to save Excel file. Make sure it is not currently open in another "
                                         "program."));
        return;
    }
    Prompts::information(this, QStringLiteral("Export Success"), QStringLiteral("Data successfully exported to Excel!"));
}
