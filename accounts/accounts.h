// The ledger head master: keeps the cash and bank ledger heads, lists them with live balances, wipes all vouchers.
#pragma once

#include "accounts/headlines.h"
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

// Shows, once, what the heads' preparation noted for the operator (ledger
// accounts kept beside a head spelled like them, heads bearing a name the
// books keep), each kind in a warning of its own with what to do, then marks
// it shown. The program's start calls it as its main window comes up, and
// the head master when it is built, so a note waits in the file, across
// restarts, until one of them has shown it.
void tellLedgerHeadNotices(QWidget *parent, const QSqlDatabase &db);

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
    LedgerStore::Outcome ensureLedgerSchema();
    void rebuildAccountsMirror();
    double liveBalance(const QString &headName, double opening, const QString &balanceType,
                       const HeadLines::Spellings &spellings) const;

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
