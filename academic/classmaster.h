// The class master screen: adds and deletes the institution's classes.
#pragma once

#include <QSqlDatabase>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class classmaster;
}
QT_END_NAMESPACE

class classmaster : public QWidget
{
    Q_OBJECT

public:
    explicit classmaster(QWidget *parent = nullptr);
    ~classmaster() override;

public slots:
    void on_btnSaveClass_clicked();
    void on_btnDeleteClass_clicked();
    void loadClassData();
    void initDatabase();

private:
    Ui::classmaster *ui;
    QSqlDatabase m_db;
};
