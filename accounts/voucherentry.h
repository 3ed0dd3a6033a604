// Voucher entry: posts one receipt or payment as a balanced two-line voucher and shows the head's live balance.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class voucherentry;
}
QT_END_NAMESPACE

class voucherentry : public QWidget
{
    Q_OBJECT

public:
    explicit voucherentry(QWidget *parent = nullptr);
    ~voucherentry() override;

    // Refills the head choice, keeping the chosen head while it is listed;
    // the main window also runs it on each request and activation.
    void loadAccountHeads();
    // Puts the next voucher number into the form.
    void generateVoucherNumber();

signals:
    void databaseUpdated();

public slots:
    void on_cmbVoucherType_currentTextChanged(const QString &text);
    void on_btnSaveVoucher_clicked();
    void on_btnClear_clicked();

private:
    void initDatabase();
    void ensureVoucherSchema();
    void updatePartyFields(const QString &typeText);
    void refreshBalanceLabel(const QString &headText);
    double liveBalance(const QString &headName) const;
    // True when posted; storedNumber then holds the number the voucher went
    // in under (the shown one, or the next free one when another desk took
    // the shown one meanwhile). When the book refused the voucher (its head
    // renamed or deleted meanwhile) or another desk held the file, refusal
    // holds the message to show.
    bool postVoucher(const QString &number, const QString &date, const QString &type, const QString &head,
                     const QString &party, const QString &category, double amount, QString *storedNumber,
                     QString *refusal = nullptr);
    static double parseAmount(const QString &text);

    Ui::voucherentry *ui;
    QSqlDatabase m_db;
};
