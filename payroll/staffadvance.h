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

    // Refills the payment sources with their live balances, keeping the
    // chosen one while it is listed; the main window also runs it each time
    // the screen is activated, so a ledger removed or paid from elsewhere
    // meanwhile is not offered at its old figure.
    void loadPaymentSources();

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
    void loadAdvanceHistory();

    Ui::staffadvance *ui;
    QSqlDatabase m_db;
};
