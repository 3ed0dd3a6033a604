// The staff register: records, corrects and deletes staff members with their photos and lists the active staff.
#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class staffmaster;
}
QT_END_NAMESPACE

class RowCellWidgets;

class staffmaster : public QWidget
{
    Q_OBJECT

public:
    explicit staffmaster(QWidget *parent = nullptr);
    ~staffmaster() override;

    // Loads the record with this id into the form for editing; the staff
    // directory's "Edit Staff Record" windows open through it. The id becomes
    // the record being edited even when no row has it; a save then reports
    // that nothing could be updated.
    void loadStaffById(int staffId);

    // The read-only profile card of one staff member; rowIndex is the list
    // row whose "View Profile" button asked for it. Returns when it closes.
    void showProfileDialog(int staffId, int rowIndex);

    // The record being edited, -1 in new-record mode.
    int currentRecordId() const { return currentStaffId; }

public slots:
    void on_btnSaveStaff_clicked();
    void on_tableStaff_cellClicked(int row, int column);
    void on_btnDeleteStaff_clicked();
    void on_chkSameAddress_stateChanged(int arg1);
    void on_txtCurrentAddress_textChanged(const QString &arg1);
    void on_btnUploadPhoto_clicked();

private:
    void initDatabase();
    void loadStaffTable();
    // A row's "View Profile" button, made when the row first comes into view.
    QWidget *createProfileButton(int row);
    void clearForm();
    void loadDesignations();
    void loadQualifications();

    // Reads the row with currentStaffId into the form (shared by a cell click
    // and loadStaffById).
    void loadCurrentRecord();
    void showPhoto();

    Ui::staffmaster *ui;
    QSqlDatabase m_db;
    RowCellWidgets *m_profileButtons = nullptr;
    int currentStaffId = -1;
    QByteArray photoData;
};
