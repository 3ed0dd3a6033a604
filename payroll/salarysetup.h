// The salary set-up screen: one salary profile per staff name (basic, HRA, PF, gross, bank details).
#pragma once

#include <QSqlDatabase>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class salarysetup;
}
QT_END_NAMESPACE

class RowCellWidgets;

class salarysetup : public QWidget
{
    Q_OBJECT

public:
    explicit salarysetup(QWidget *parent = nullptr);
    ~salarysetup() override;

    // The refresh the main window runs before each show: refills the staff
    // choice with the Active staff and resets the form.
    void loadStaffCombo();

public slots:
    void on_btnCalculate_clicked();
    void on_btnSaveSalary_clicked();
    void on_btnDeleteSalary_clicked();
    void on_cmbStaff_currentIndexChanged(int index);
    void on_tableSalary_cellClicked(int row, int column);
    void showSalaryDetails(int id);

    void initDatabase();
    void loadSalaryTable();
    void clearFormFields();

private:
    // A row's "View" button, made when the row first comes into view.
    QWidget *createViewButton(int row);

    Ui::salarysetup *ui;
    QSqlDatabase m_db;
    RowCellWidgets *m_viewButtons = nullptr;
    // The id of the saved profile shown in the form; -1 for a new one.
    int currentSalaryId = -1;
};
