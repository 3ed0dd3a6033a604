// The staff advance screen: pays a staff member ahead of salary from a cash or bank ledger, with its voucher.
#pragma once

#include <QSqlDatabase>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class staffadvance;
}
QT_END_NAMESPACE

class staffadvance : public QWidget
{
    Q_OBJECT

public:
    explicit staffadvance(QWidget *parent = nullptr);
    ~staffadvance() override;

signals:
    // After each committed save, before the success message.
    void dataChanged();

private slots:
    void on_btnSaveAdvance_clicked();
    void on_btnClear_clicked();

protected:
    // Every showing reloads the sources (keeping the choice), the staff and the history.
    void showEvent(QShowEvent *event) override;

private:
    void initDatabase();
    void loadStaffCombo();
    void loadPaymentSources();
    void loadAdvanceHistory();

    Ui::staffadvance *ui;
    QSqlDatabase m_db;
};
