// The voucher register: vouchers of a date range with a live search, receipt and payment sums, and per-row documents.
#pragma once

#include "accounts/voucherregister.h"

#include <QIcon>
#include <QSqlDatabase>
#include <QString>
#include <QWidget>

class RowsInView;

QT_BEGIN_NAMESPACE
namespace Ui {
class voucher_payments;
}
QT_END_NAMESPACE

class voucher_payments : public QWidget
{
    Q_OBJECT

public:
    explicit voucher_payments(QWidget *parent = nullptr);
    ~voucher_payments() override;

    // The last 30 days up to today, no search; loads the register.
    void resetFilters();
    void loadVoucherRegister(const QString &fromDate, const QString &toDate, const QString &search);

    // The two documents of one listed row (nothing happens for an index
    // outside the list).
    void exportCashVoucherPdf(int row);
    void exportRowToExcel(int row);

public slots:
    void on_btnRefresh_clicked();
    void onFilterChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void initDatabase();
    void setupTable();
    QWidget *createActionButtons(int row);
    void addVisibleActionButtons();
    VoucherRegister::Row displayedRow(int row) const;

    Ui::voucher_payments *ui;
    QSqlDatabase m_db;
    // Loaded once; every row's buttons share them.
    QIcon m_pdfIcon;
    QIcon m_excelIcon;
    // The keys of the last load's rows, in list order; the table makes the
    // cells of those in view (RowsInView), the buttons and documents read
    // their rows by them.
    QList<qint64> m_shown;
    RowsInView *m_tableRows = nullptr;
};
