// The toppers list: every student with marks in one class and exam ranked by overall percentage, with the pass ratio.
#pragma once

#include <QSqlDatabase>
#include <QWidget>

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

    Ui::topperslist *ui;
    QSqlDatabase m_db;
};
