// The class strength report: boys, girls and others per class and section, for all classes or one.
#pragma once

#include <QSqlDatabase>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class studentstrength;
}
QT_END_NAMESPACE

class studentstrength : public QWidget
{
    Q_OBJECT

public:
    explicit studentstrength(QWidget *parent = nullptr);
    ~studentstrength() override;

    // Refills the class filter, resets the summary and reports all classes;
    // the main window calls it before every show.
    void loadClassFilter();

public slots:
    void on_btnLoadStrength_clicked();

private:
    void initDatabase();
    // fromButton: a press of the button, which alone reports an empty result.
    void loadStrength(bool fromButton);

    Ui::studentstrength *ui;
    QSqlDatabase m_db;
};
