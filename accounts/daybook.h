// The day book: the cash and bank movements of one business date with the balance brought forward, a running balance and the closing.
#pragma once

#include "core/dashboard.h"

#include <QSqlDatabase>
#include <QWidget>

#include <optional>

QT_BEGIN_NAMESPACE
namespace Ui {
class daybook;
}
QT_END_NAMESPACE

class daybook : public QWidget
{
    Q_OBJECT

public:
    explicit daybook(QWidget *parent = nullptr);
    ~daybook() override;

    // Rebuilds the table and the two totals for the date chosen.
    void loadDayBook();

public slots:
    void on_btnLoadReport_clicked();
    void on_btnPrintDaybook_clicked();

private:
    void initDatabase();

    Ui::daybook *ui;
    QSqlDatabase m_db;
    // What the table was last filled from; while it stays the same a reload
    // would read the same rows again.
    std::optional<DashboardDataMark> m_loadedFrom;
};
