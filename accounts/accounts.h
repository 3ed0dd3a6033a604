// The ledger head master: keeps the cash and bank ledger heads, lists them with live balances, wipes all vouchers.
#pragma once

#include "accounts/ledgerstore.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class accounts;
}
QT_END_NAMESPACE

class accounts : public QWidget
{
    Q_OBJECT

public:
    explicit accounts(QWidget *parent = nullptr);
    ~accounts() override;

    // Refills the head list; the main window also runs it each time this
    // window becomes active.
    void loadLedgerList();

public slots:
    void on_btnSaveLedger_clicked();
    void on_btnDeleteLedger_clicked();
    void on_btnRefreshData_clicked();
    void on_btnClearForm_clicked();
    void on_btnDeleteAllTransactions_clicked();
    void on_tableLedgerList_itemSelectionChanged();

private:
    // The store's operations on this screen's connection.
    void initDatabase();
    QList<LedgerStore::KeptAccount> ensureLedgerSchema();
    void rebuildAccountsMirror();
    double liveBalance(const QString &headName, double opening, const QString &balanceType) const;

    void setupLedgerTable();
    void clearLedgerForm();
    bool validateLedgerForm(QString &message) const;
    void saveLedgerHead();
    void deleteLedgerHead();
    void wipeAllTransactions();

    Ui::accounts *ui;
    QSqlDatabase m_db;
    int editingHeadId = -1;
};
