// The pay slip screen: one staff member's salary slip for one processed month, on screen and printed.
#pragma once

#include <QSqlDatabase>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class payslip;
}
QT_END_NAMESPACE

class payslip : public QWidget
{
    Q_OBJECT

public:
    explicit payslip(QWidget *parent = nullptr);
    ~payslip() override;

    // The refresh the main window runs before each show: every salary
    // profile, the current month and year chosen, the slip cleared.
    void loadSlipFilters();

private slots:
    void on_btnGenerateSlip_clicked();
    void on_btnPrintSlip_clicked();

private:
    void initDatabase();

    Ui::payslip *ui;
    QSqlDatabase m_db;
};
