// The toppers list: every student with marks in one class and exam ranked by overall percentage, with the pass ratio.
#pragma once

#include "exams/toppersdata.h"

#include <QList>
#include <QSqlDatabase>
#include <QWidget>

class RowsInView;

QT_BEGIN_NAMESPACE
namespace Ui {
class topperslist;
}
QT_END_NAMESPACE

class topperslist : public QWidget
{
    Q_OBJECT

public:
    explicit topperslist(QWidget *parent = nullptr);
    ~topperslist() override;

    // The refresh the main window runs before every show: the class list read
    // again on its placeholder, the first exam type chosen, the grid and the
    // summary emptied.
    void loadFilterCombos();

public slots:
    void on_btnGenerateToppers_clicked();

private:
    void initDatabase();
    // The list shows these students, ranked; an empty list shows none.
    void showRanking(const QList<ToppersData::RankedStudent> &students);
    // One ranked student's row (row counted from 0).
    void makeRow(int row, const QStringList &cells);

    Ui::topperslist *ui;
    QSqlDatabase m_db;
    // The students ranked, and the cells of those of them in view: a class
    // ranks ten years of its students.
    QList<ToppersData::RankedStudent> m_ranked;
    RowsInView *m_rows = nullptr;
};
