// The staff exit screen: records that a staff member has left, marks the record "Left" and shows the exit archive.
#pragma once

#include <QSqlDatabase>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class staffexitmanager;
}
QT_END_NAMESPACE

class staffexitmanager : public QWidget
{
    Q_OBJECT

public:
    explicit staffexitmanager(QWidget *parent = nullptr);
    ~staffexitmanager() override;

    // Refills the active-employee choice (placeholder current) and then the
    // archive; the main window calls it before every show.
    void loadEmployeeCombo();

public slots:
    void on_btnProcessExit_clicked();

private:
    void initDatabase();
    void loadExitHistory();

    Ui::staffexitmanager *ui;
    QSqlDatabase m_db;
};
