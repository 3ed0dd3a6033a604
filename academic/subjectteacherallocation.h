// The subject-teacher screen: names the teacher of each subject in each class section.
#pragma once

#include <QSqlDatabase>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class subjectteacherallocation;
}
QT_END_NAMESPACE

class subjectteacherallocation : public QWidget
{
    Q_OBJECT

public:
    explicit subjectteacherallocation(QWidget *parent = nullptr);
    ~subjectteacherallocation() override;

    // Item data roles of the faculty choice: the staff id (the role the
    // stored rows are matched by) and the staff name as stored.
    static constexpr int kStaffIdRole = Qt::UserRole;
    static constexpr int kStaffNameRole = Qt::UserRole + 1;

    // Refills every choice and the list; the main window runs it after
    // building the screen and before every showing.
    void loadAllocationCombos();
    void loadAllocationData();
    void clearAllocationForm();
    // Asks, then removes the allocation with this id.
    void deleteAllocation(const QString &idText);
    void initDatabase();

    // The Delete key's action. The form has no button of that name, so it is
    // kept out of the slot table (the by-name wiring would complain at every
    // build of the screen) and the constructor connects the shortcut to it.
    void on_btnDelete_clicked();

public slots:
    void on_cmbClass_currentTextChanged(const QString &className);
    void on_btnAllocate_clicked();

private:
    // Copies a clicked list row into the four choices.
    void onAllocationCellClicked(int row, int column);
    void resetSectionCombo();

    Ui::subjectteacherallocation *ui;
    QSqlDatabase m_db;
};
