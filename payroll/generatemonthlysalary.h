// The monthly salary sheet: every salary profile for a month, live net pay, and paying one row at a time.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class generatemonthlysalary;
}
QT_END_NAMESPACE

namespace SalaryProcessing {
struct SalaryPayment;
}

class generatemonthlysalary : public QWidget
{
    Q_OBJECT

public:
    explicit generatemonthlysalary(QWidget *parent = nullptr);
    ~generatemonthlysalary() override;

    // The refresh the main window runs before each show: the twelve months
    // and five years, the current ones chosen. The sheet is left as it is.
    void loadMonthYearCombos();

public slots:
    void on_btnLoadStaff_clicked();
    void on_btnProcessSalary_clicked();
    void handleLiveCellRecalculation(int row, int column);

private:
    void initDatabase();
    void sendSalaryNotice(const SalaryProcessing::SalaryPayment &payment);

    Ui::generatemonthlysalary *ui;
    QSqlDatabase m_db;
    // The period the sheet on screen was fetched for; payments are booked
    // under it, never under a month chosen afterwards.
    QString m_fetchedMonth;
    QString m_fetchedYear;
};
