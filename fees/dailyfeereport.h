// The daily fee report: the receipts of a date range with a live search, totals per payment mode and per-row documents.
#pragma once

#include "core/dashboard.h"
#include "core/masterlists.h"
#include "fees/dailyfeereportdata.h"

#include <QDate>
#include <QFont>
#include <QSqlDatabase>
#include <QWidget>

#include <optional>

QT_BEGIN_NAMESPACE
namespace Ui {
class dailyfeereport;
}
QT_END_NAMESPACE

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

private slots:
    void on_btnGenerateReport_clicked();
    void onFilterChanged();

private:
    void initDatabase();
    void setupTable();
    void loadReceipts(const QString &fromDate, const QString &toDate, const QString &search);
    // Lists the receipts at these positions of rows, in that order.
    void showReceipts(const QList<DailyFeeReportData::ReceiptRow> &rows, const QList<qint64> &listed);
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
    QList<DailyFeeReportData::ReceiptRow> m_shown;
    QFont m_amountFont;
    // The receipts of the range last read, kept while neither the range nor
    // the file changes: the search narrows them without reading again.
    struct ReadRange
    {
        QString fromDate;
        QString toDate;
        DashboardDataMark mark;
        QList<DailyFeeReportData::ReceiptRow> rows;
    };
    std::optional<ReadRange> m_read;
};
