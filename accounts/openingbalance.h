// The opening-balance screen: sets the opening amount and side of each ledger account.
#pragma once

#include <QSqlDatabase>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class openingbalance;
}
QT_END_NAMESPACE

class openingbalance : public QWidget
{
    Q_OBJECT

public:
    explicit openingbalance(QWidget *parent = nullptr);
    ~openingbalance() override;

public slots:
    void on_btnUpdateBalance_clicked();
    void on_btnCancel_clicked();
    void on_tableOpeningList_cellClicked(int row, int column);

private:
    void initDatabase();
    void loadLedgerCombo();
    void loadOpeningGrid();

    Ui::openingbalance *ui;
    QSqlDatabase m_db;
};
