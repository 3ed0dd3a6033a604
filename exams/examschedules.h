// The exam routine desk: the date, time and room of each subject's exam for one class and exam type.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QWidget>

#include <optional>

QT_BEGIN_NAMESPACE
namespace Ui {
class examschedules;
}
QT_END_NAMESPACE

class examschedules : public QWidget
{
    Q_OBJECT

public:
    explicit examschedules(QWidget *parent = nullptr);
    ~examschedules() override;

    // The refresh the main window runs before every show: both boxes back to
    // their first item, the class list read again, the grid emptied.
    void loadFilterCombos();

public slots:
    void on_btnLoadRoutine_clicked();
    void on_btnSaveRoutine_clicked();

private:
    void initDatabase();

    // The class and exam type the grid was fetched for.
    struct Loaded
    {
        QString className;
        QString examType;
    };

    Ui::examschedules *ui;
    QSqlDatabase m_db;
    // Set by a fetch, cleared when the grid is emptied: a save writes under
    // these and refuses when the boxes show something else.
    std::optional<Loaded> m_loaded;
};
