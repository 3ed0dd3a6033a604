// The ledger statement: one ledger account's movements between two dates, like a passbook, with opening, running and closing balances.
#pragma once

#include <QSqlDatabase>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class ledgerstatements;
}
QT_END_NAMESPACE

class ledgerstatements : public QWidget
{
    Q_OBJECT

public:
    explicit ledgerstatements(QWidget *parent = nullptr);
    ~ledgerstatements() override;

public slots:
    void on_btnSearch_clicked();
    void on_btnPrint_clicked();

private:
    void initDatabase();
    void loadLedgerCombo();
    void buildStatement();

    Ui::ledgerstatements *ui;
    QSqlDatabase m_db;
};
