// The leave register: records a staff member's leave and lists and deletes recorded leaves.
#pragma once

#include <QSqlDatabase>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class leavemanagement;
}
QT_END_NAMESPACE

class leavemanagement : public QWidget
{
    Q_OBJECT

public:
    explicit leavemanagement(QWidget *parent = nullptr);
    ~leavemanagement() override;

    // Refills the staff choice with the Active staff, placeholder current; the
    // main window calls it before every show.
    void loadStaffCombo();
    void loadLeaveHistory();

public slots:
    void on_btnSaveLeave_clicked();
    void on_btnDeleteLeave_clicked();

private:
    void initDatabase();

    Ui::leavemanagement *ui;
    QSqlDatabase m_db;
};
