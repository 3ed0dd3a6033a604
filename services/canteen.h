// The canteen screen: the sales desk with its cart, and the sales report with its PDF.
#pragma once

#include <QSqlDatabase>
#include <QWidget>

// Only the generated form class is declared here, so this header needs no generated form header;
// the ui pointer member is all it uses.
QT_BEGIN_NAMESPACE
namespace Ui {
class canteen;
}
QT_END_NAMESPACE

class canteen : public QWidget
{
    Q_OBJECT

public:
    explicit canteen(QWidget *parent = nullptr);
    ~canteen() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    // Slots named on_<object>_<signal> are the ones Qt's connectSlotsByName joins to the form's
    // widgets when setupUi runs, so renaming a button or one of these slots silently breaks the
    // link.
    void on_btnAddItem_clicked();
    void on_btnRemoveItem_clicked();
    void on_btnSaveTransaction_clicked();
    void on_btnRefresh_clicked();
    void onFilterChanged();
    void exportAllToPDF();
    void onReportRowClicked(int row, int column);

private:
    // The sales desk
    void setupCartTable();
    void updateGrandTotal();
    void clearCart();
    void initDatabase();
    qint64 cartTotalPaise() const;

    // The report
    void loadSales(const QString &fromDate, const QString &toDate, const QString &search, int month, int week);
    void setupReportTable();
    void setupItemsDetailTable();
    void loadMonthFilter();
    void loadWeekFilter();
    void updateSummary();
    void updatePeriodTotals();
    void loadTransactionItems(qint64 saleId);

    Ui::canteen *ui;
    QSqlDatabase m_db;
};
