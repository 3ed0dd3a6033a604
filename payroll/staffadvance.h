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
    // chosen one while it is listed.
    void loadPaymentSources();

    // What the main window runs each time the screen is activated: the
    // payment sources and the staff list read again, each keeping its choice
    // while it is listed, so that a ledger removed or paid from elsewhere
    // meanwhile is not offered at its old figure, and a staff member added
    // or gone at the staff register is offered or no longer offered.
    void reloadListsOnActivation();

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
    // Refills the Active staff; the placeholder is chosen unless keepChoice
    // and the chosen staff member is still listed.
    void loadStaffCombo(bool keepChoice = false);
    void loadAdvanceHistory();

    Ui::staffadvance *ui;
    QSqlDatabase m_db;
};
