// The daily fee report: the receipts of a date range with a live search, totals per payment mode and per-row documents.
#pragma once

#include "core/dashboard.h"
#include "core/masterlists.h"
#include "fees/dailyfeereportdata.h"

#include <QDate>
#include <QFont>
#include <QSqlDatabase>
#include <QWidget>

#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
namespace Ui {
class dailyfeereport;
}
QT_END_NAMESPACE

class QCloseEvent;
class RowCellWidgets;
class RowsInView;

class dailyfeereport : public QWidget
{
    Q_OBJECT

public:
    explicit dailyfeereport(QWidget *parent = nullptr);
    ~dailyfeereport() override;

    // Back to the last seven days and an empty search, then reloads.
    void resetFilters();

    // The receipt PDF of the grid's current row (reached from the rows' PDF
    // buttons; no button of the form bears its name).
    void on_btnDownloadReceipt_clicked();

protected:
    // Closing the window lets go of the receipts read: the window is kept
    // for the run, and every opening reads its range again.
    void closeEvent(QCloseEvent *event) override;

private slots:
    void on_btnGenerateReport_clicked();
    void onFilterChanged();

private:
    void initDatabase();
    // The list's columns, sizes and style, and its row helpers.
    void setupTable();
    // Puts a fresh list, set up alike, in place of the current one.
    void replaceTable();
    void loadReceipts(const QString &fromDate, const QString &toDate, const QString &search);
    // Lists the receipts at these positions of the list, in that order.
    void showReceipts(const std::shared_ptr<const DailyFeeReportData::ReceiptList> &receipts,
                      const QList<qint64> &listed);
    // Empties the list and lets go of the receipts read.
    void releaseReceipts();
    RowsResult shownCells(const QList<qint64> &keys) const;
    void makeRow(int row, const QStringList &cells);
    QWidget *createActionWidget(int row);
    void exportRowToExcel(int row);

    Ui::dailyfeereport *ui;
    QSqlDatabase m_db;
    // The range of the last read: a date edit that reports the same dates
    // again starts no read.
    QDate m_readFrom;
    QDate m_readTo;
    RowsInView *m_rows = nullptr;
    RowCellWidgets *m_rowButtons = nullptr;
    // The receipts the list's rows stand for (each row's key is a position
    // here): the rows' cells are made from them as they come into view.
    std::shared_ptr<const DailyFeeReportData::ReceiptList> m_shown;
    QFont m_amountFont;
    // The receipts of the range last read, kept while neither the range nor
    // the file changes: the search narrows them without reading again.
    struct ReadRange
    {
        QString fromDate;
        QString toDate;
        DashboardDataMark mark;
        std::shared_ptr<const DailyFeeReportData::ReceiptList> receipts;
    };
    std::optional<ReadRange> m_read;
};
