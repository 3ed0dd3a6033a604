// The backup desk: a time-stamped copy of the database into a chosen folder, and a restore button.
#pragma once

#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class databasebackup;
}
QT_END_NAMESPACE

class databasebackup : public QWidget
{
    Q_OBJECT

public:
    explicit databasebackup(QWidget *parent = nullptr);
    ~databasebackup() override;

private slots:
    void on_btnExecuteBackup_clicked();
    void on_btnExecuteRestore_clicked();

private:
    void setStatus(const QString &text);

    Ui::databasebackup *ui;
    QString m_databasePath;
};
