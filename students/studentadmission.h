// The student admission register: the admission form, the table of all students and their profile cards.
#pragma once

#include "students/sessionmove.h"
#include "students/studentadmissiondata.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QShowEvent;
class RowCellWidgets;
class RowsInView;

QT_BEGIN_NAMESPACE
namespace Ui {
class StudentAdmission;
}
QT_END_NAMESPACE

class StudentAdmission : public QWidget
{
    Q_OBJECT

public:
    explicit StudentAdmission(QWidget *parent = nullptr);
    ~StudentAdmission() override;

public slots:
    void on_btnUploadPhoto_clicked();
    void on_btnSaveAdmission_clicked();
    void on_btnImportExcel_clicked();
    void on_btnDeleteStudent_clicked();
    void on_btnClearForm_clicked();
    void on_btnExportExcel_clicked();
    void on_searchButton_clicked();
    void generateTCNumber();
    void generateRollNumber();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void initDatabase();
    void setupCustomUi();
    void loadClassSectionCombos();
    void loadStudentTable();
    void proposeInstitutionSession();
    void generateAdmissionNumber();
    void loadStudentForEdit(const QString &admissionNo);
    void showStudentProfile(const QString &admissionNo);
    // ---- The year whose record the form edits (studentadmissionyears.cpp)
    // The plan of the student's year the values ask for (SessionMove), and
    // the operator's answer to its question when it asks one. False when the
    // operator gave up the save or the years could not be read.
    bool askYear(const StudentAdmissionData::StudentRecord &values, SessionMove::Plan *year,
                 SessionMove::Answer *answer);
    // Takes in the year the loaded student holds, and offers every session
    // the student is recorded in.
    void takeHeldYear(const QString &admissionNo, const QString &heldSession);
    // In edit mode, the session chosen shows the class, section and roll
    // number the student's record holds for it, when that year is recorded;
    // a roll number belongs to its class and section, so another class or
    // section (or a year not on file) shows none until one is typed.
    void followYearChoice(bool sessionChanged);
    // The line under the session box naming the year whose record is edited.
    void showEditedYear();
    // Offers a stored session in the session box, leaving the choice as it is.
    void offerStoredSession(const QString &session);

    // The "View Profile" cell of a table row.
    QWidget *createProfileButton(int row);
    // Empties every field of the form (the search box excepted) before a
    // stored record is shown, so nothing of the previous one survives.
    void resetFormFields();
    // The form's line edits (the search box is not one of them) and combo boxes.
    QList<QLineEdit *> formLineEdits() const;
    QList<QComboBox *> formComboBoxes() const;
    void showPhotoPlaceholder();
    void showPhoto(const QString &path);
    // A date field shows a stored date; one that does not read as a date
    // shows "no date", and a save writes the stored text back unchanged.
    void showStoredDate(QDateEdit *field, const QVariant &stored);
    QVariant dateToStore(QDateEdit *field) const;

    Ui::StudentAdmission *ui;
    QSqlDatabase m_db;
    // The table's rows and their buttons, made as the rows come into view.
    RowsInView *m_tableRows = nullptr;
    RowCellWidgets *m_profileButtons = nullptr;
    bool isEditMode = false;
    // The year the loaded student holds (the record's own session), and the
    // roll number the form last showed by itself (one typed over it stays).
    SessionMove::Year m_heldYear;
    QString m_shownRoll;
    // Set while a stored record fills the form (its own session is not a
    // choice the operator made).
    bool m_fillingRecord = false;
    // The admission and certificate numbers last offered in the form: a save
    // that still carries them lets them move on when taken meanwhile.
    QString m_offeredAdmissionNo;
    QString m_offeredTCNumber;
    QLabel *photoPreview = nullptr;
    QString currentPhotoPath;
    // The picture chosen with "Upload Photo", copied into the photo folder
    // only when the record is saved (empty: none chosen).
    QString pendingPhotoSource;
    // What the record held in a date field that shows "no date".
    QHash<QDateEdit *, QVariant> m_unreadDates;
};
