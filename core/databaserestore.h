// The restore desk: puts a backup file in place of the database and ends the program.
#pragma once

#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class databaserestore;
}
QT_END_NAMESPACE

class databaserestore : public QWidget
{
    Q_OBJECT

public:
    explicit databaserestore(QWidget *parent = nullptr);
    ~databaserestore() override;

private slots:
    void on_btnExecuteRestore_clicked();

private:
    void setStatus(const QString &text);

    Ui::databaserestore *ui;
    QString m_databasePath;
};
