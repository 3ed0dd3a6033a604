// The income and expenditure (profit and loss) statement: expenses and incomes side by side with their totals and the net result.
#pragma once

#include <QSqlDatabase>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class profitloss;
}
QT_END_NAMESPACE

class profitloss : public QWidget
{
    Q_OBJECT

public:
    explicit profitloss(QWidget *parent = nullptr);
    ~profitloss() override;

    // Clears and refills both tables and the three summary labels.
    void calculateProfitLoss();
    bool tableExists(const QString &table) const;

public slots:
    void on_btnCalculatePL_clicked();
    void on_btnPrintPL_clicked();

private:
    void initDatabase();

    Ui::profitloss *ui;
    QSqlDatabase m_db;
};
