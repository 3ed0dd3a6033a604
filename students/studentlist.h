// The student list: the read-only directory of every admitted student with filters and footer counters.
#pragma once

#include <QSqlDatabase>
#include <QStringList>
#include <QWidget>

class QShowEvent;
class RowsInView;

QT_BEGIN_NAMESPACE
namespace Ui {
class StudentList;
}
QT_END_NAMESPACE

class StudentList : public QWidget
{
    Q_OBJECT

public:
    explicit StudentList(QWidget *parent = nullptr);
    ~StudentList() override;

public slots:
    void on_btnSearch_clicked();
    void on_btnResetFilters_clicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void initDatabase();
    void loadFilterCombos();
    void loadStudentList();

    Ui::StudentList *ui;
    QSqlDatabase m_db;
    // The list's rows, read and made as they come into view.
    RowsInView *m_rows = nullptr;
};
