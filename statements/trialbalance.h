// The receipts-and-payments summary: every sum received into or paid out of cash and bank, its totals and the closing figure.
#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class trialbalance;
}
QT_END_NAMESPACE

class trialbalance : public QWidget
{
    Q_OBJECT

public:
    explicit trialbalance(QWidget *parent = nullptr);
    ~trialbalance() override;

    // Rebuilds the table, the two totals and the closing figure.
    void refreshTrialBalance();

public slots:
    void on_btnRefreshTrial_clicked();
    void on_btnPrintTrial_clicked();

private:
    void initDatabase();

    Ui::trialbalance *ui;
    QSqlDatabase m_db;
    QDate m_asOn;   // the day the summary shown is as on (invalid before the first)
};
