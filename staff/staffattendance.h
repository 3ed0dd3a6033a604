// The staff attendance screen: the day's sheet marked and saved, and the staff-by-date report with its CSV export.
#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class staffattendance;
}
QT_END_NAMESPACE

class staffattendance : public QWidget
{
    Q_OBJECT

public:
    explicit staffattendance(QWidget *parent = nullptr);
    ~staffattendance() override;

    // Writes the matrix of the range now in the date boxes as CSV and reports
    // the outcome.
    void exportMatrixCsv(const QString &fileName);

public slots:
    void on_btnLoadStaff_clicked();
    void on_btnMarkAllPresent_clicked();
    void on_btnSaveAttendance_clicked();
    void on_btnLoadReport_clicked();
    void on_btnExportExcel_clicked();

private:
    void initDatabase();
    // Columns 3 and 4 of a marking row: the tick box and the status choice.
    void addStatusWidgets(int row, const QString &status);

    Ui::staffattendance *ui;
    QSqlDatabase m_db;
    // The date the grid was loaded for: the sheet is saved under it only.
    QDate m_loadedDate;
};
