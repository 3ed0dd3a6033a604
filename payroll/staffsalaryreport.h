// The staff salary report: the stored month records of a month, a year or all of them, with three totals.
#pragma once

#include <QSqlDatabase>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class staffsalaryreport;
}
QT_END_NAMESPACE

class staffsalaryreport : public QWidget
{
    Q_OBJECT

public:
    explicit staffsalaryreport(QWidget *parent = nullptr);
    ~staffsalaryreport() override;

    // The refresh the main window runs on every request: the filters back
    // to all months and all years, and the report of every record.
    void loadPeriodFilters();

private slots:
    void on_btnGeneratePayrollReport_clicked();

private:
    void initDatabase();

    Ui::staffsalaryreport *ui;
    QSqlDatabase m_db;
};
