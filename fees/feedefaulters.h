// The fee defaulters: students who still owe fees, by class, with a WhatsApp reminder for each.
#pragma once

#include "fees/feedefaultersdata.h"

#include <QList>
#include <QSqlDatabase>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class feedefaulters;
}
QT_END_NAMESPACE

class RowCellWidgets;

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
    QWidget *createReminderCell(int row);
    void showReminderDialog(const QString &studentName, const QString &mobile, double outstanding,
                            const QString &admissionNo);
    // Hands the message to the messaging gateway; the gateway's answer is
    // reported later in a box of its own.
    void sendWhatsAppMessage(const QString &mobile, const QString &message, const QString &studentName);

    Ui::feedefaulters *ui;
    QSqlDatabase m_db;
    // The students listed by the last search, row by row; each row's
    // reminder button takes its values from here when it is made.
    QList<FeeDefaultersData::Defaulter> m_listed;
    RowCellWidgets *m_reminderCells = nullptr;
};
