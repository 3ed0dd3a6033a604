// The reset console: drops the record tables after a typed phrase and a confirmation, and creates them again empty.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class clearallrecords;
}
QT_END_NAMESPACE

class clearallrecords : public QWidget
{
    Q_OBJECT

public:
    explicit clearallrecords(QWidget *parent = nullptr);
    ~clearallrecords() override;

    void initDatabase();

private slots:
    void on_btnExecuteTruncate_clicked();

private:
    void setStatus(const QString &text);

    Ui::clearallrecords *ui;
    QSqlDatabase m_db;
};
