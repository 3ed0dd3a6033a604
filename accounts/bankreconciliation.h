// The bank reconciliation: one bank ledger's uncleared lines, its book and cleared balances, and the passbook dates typed against them.
#pragma once

#include <QSqlDatabase>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class bankreconciliation;
}
QT_END_NAMESPACE

class bankreconciliation : public QWidget
{
    Q_OBJECT

public:
    explicit bankreconciliation(QWidget *parent = nullptr);
    ~bankreconciliation() override;

public slots:
    void on_btnLoadTransactions_clicked();
    void on_btnSaveReconciliation_clicked();

private:
    void initDatabase();
    void loadBankLedgers();
    void loadBankLines();

    Ui::bankreconciliation *ui;
    QSqlDatabase m_db;
};
