// The account-wise ledger report: the cash and bank book or one head's ledger over a range, and the fee receipt reprint.
#pragma once

#include <QColor>
#include <QDate>
#include <QSqlDatabase>
#include <QWidget>

class QTableWidgetItem;

QT_BEGIN_NAMESPACE
namespace Ui {
class paymentreports;
}
QT_END_NAMESPACE

class paymentreports : public QWidget
{
    Q_OBJECT

public:
    explicit paymentreports(QWidget *parent = nullptr);
    ~paymentreports() override;

    void loadLedgerReport();

public slots:
    void on_btnFetchReport_clicked();
    void on_btnPrintReport_clicked();

private:
    void initDatabase();
    void loadAccountCombo();
    void addBalanceRow(const QString &title, qint64 balance, const QString &remarks, const QColor &background);

    static QDate parseFlexibleDate(const QString &text);
    static QTableWidgetItem *makeAmountItem(const QString &text, const QColor &colour);

    Ui::paymentreports *ui;
    QSqlDatabase m_db;
};
