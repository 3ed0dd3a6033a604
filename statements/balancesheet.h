// The balance sheet: liabilities and capital beside assets, with the profit and loss block, a suspense row when they differ, and the tally status.
#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class balancesheet;
}
QT_END_NAMESPACE

class balancesheet : public QWidget
{
    Q_OBJECT

public:
    explicit balancesheet(QWidget *parent = nullptr);
    ~balancesheet() override;

    // Clears and refills both tables, both totals and the status box.
    void calculateBalanceSheet();
    bool tableExists(const QString &table) const;

public slots:
    void on_btnCalculateBS_clicked();
    void on_btnPrintBS_clicked();

private:
    void initDatabase();

    Ui::balancesheet *ui;
    QSqlDatabase m_db;
    QDate m_asOn;   // the day the sheet shown is as on (invalid before the first)
};
