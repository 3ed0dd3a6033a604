// The class-teacher screen: names the class teacher of each class section for a session.
#pragma once

#include <QSqlDatabase>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class classteacherassignment;
}
QT_END_NAMESPACE

class classteacherassignment : public QWidget
{
    Q_OBJECT

public:
    explicit classteacherassignment(QWidget *parent = nullptr);
    ~classteacherassignment() override;

    // Refills the class, section and teacher choices and returns the session
    // to its placeholder; the main window runs it before every showing.
    void loadSelectionCombos();
    void loadAssignmentData();
    void initDatabase();

    // Save and remove. Their names follow buttons the form does not have, so
    // the constructor connects them to the real buttons; they stay out of the
    // slot table, where the form's by-name wiring would look for those
    // buttons and complain at every start.
    void on_btnAssignClassTeacher_clicked();
    void on_btnRemoveAssignment_clicked();

public slots:
    // Connected by name to btnClearSelection when the form is set up.
    void on_btnClearSelection_clicked();

private:
    // Copies a clicked list row into the four choices.
    void onAssignmentCellClicked(int row, int column);

    Ui::classteacherassignment *ui;
    QSqlDatabase m_db;
};
