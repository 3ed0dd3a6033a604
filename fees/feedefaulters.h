// The fee defaulters: students who still owe fees, by class, with a WhatsApp reminder for each.
#pragma once

#include "fees/feedefaultersdata.h"

#include <QFont>
#include <QList>
#include <QSqlDatabase>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class feedefaulters;
}
QT_END_NAMESPACE

class RowCellWidgets;
class RowsInView;
struct RowsResult;

class feedefaulters : public QWidget
{
    Q_OBJECT

public:
    explicit feedefaulters(QWidget *parent = nullptr);
    ~feedefaulters() override;

    // Refills the class filter (back on "All Classes"); the list stays as it is.
    void loadClassFilter();

private slots:
    void on_btnFetchDefaulters_clicked();

private:
    void initDatabase();
    void setupTable();
    // The texts of the listed rows with these keys (their places in the
    // list), their particulars read now, and one row's items made from them.
    RowsResult listedCells(const QList<qint64> &keys);
    void makeRow(int row, const QStringList &cells);
    QWidget *createReminderCell(int row);
    void showReminderDialog(const QString &studentName, const QString &mobile, double outstanding,
                            const QString &admissionNo);
    // Hands the message to the messaging gateway; the gateway's answer is
    // reported later in a box of its own.
    void sendWhatsAppMessage(const QString &mobile, const QString &message, const QString &studentName);

    Ui::feedefaulters *ui;
    QSqlDatabase m_db;
    // The students listed by the last search, row by row: their ids and
    // dues, and the particulars of the rows made so far. A school's list
    // runs to thousands: a row's particulars are read, and its items and
    // reminder button made, as the row comes into view.
    QList<FeeDefaultersData::ListedDues> m_listed;
    QList<QStringList> m_particulars;
    RowsInView *m_rows = nullptr;
    QFont m_outstandingFont;   // the outstanding amount's, bold
    RowCellWidgets *m_reminderCells = nullptr;
};
