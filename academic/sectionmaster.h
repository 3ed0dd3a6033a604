// The section master screen: adds and deletes the sections of each class.
#pragma once

#include <QSqlDatabase>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class sectionmaster;
}
QT_END_NAMESPACE

class sectionmaster : public QWidget
{
    Q_OBJECT

public:
    explicit sectionmaster(QWidget *parent = nullptr);
    ~sectionmaster() override;

    // Refills the class choice; the main window runs it before every showing.
    void loadClassCombo();
    void loadSectionData();
    void initDatabase();

public slots:
    void on_btnSaveSection_clicked();
    void on_btnDeleteSection_clicked();

private:
    Ui::sectionmaster *ui;
    QSqlDatabase m_db;
};
