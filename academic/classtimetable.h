// The class timetable editor: a class section's week built slot by slot, with its PDF, picture and e-mail exports.
#pragma once

#include <QSqlDatabase>
#include <QWidget>

// The designer-generated form class is only forward-declared here, so this header needs no
// generated include and holds the form through the ui pointer.
QT_BEGIN_NAMESPACE
namespace Ui {
class ClassTimetable;
}
QT_END_NAMESPACE

class QShowEvent;

// The slots follow Qt's on_<object>_<signal> naming, which connectSlotsByName matches to form
// objects by name. Renaming a slot or a form object drops its connection without any compile
// error.
class ClassTimetable : public QWidget
{
    Q_OBJECT

public:
    explicit ClassTimetable(QWidget *parent = nullptr);
    ~ClassTimetable() override;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_cmbClassTimetable_currentTextChanged(const QString &arg1);
    void on_cmbSectionTimetable_currentTextChanged(const QString &arg1);
    void on_cmbEntrySubject_currentTextChanged(const QString &subject);
    void on_btnFetchTimetable_clicked();
    void on_btnSaveSlot_clicked();
    void on_btnReset_clicked();
    void on_btnExportPDF_clicked();
    void on_btnExportAllPDF_clicked();
    void on_btnExportImage_clicked();
    void on_btnEmailTimetable_clicked();

private:
    void initDatabase();
    void loadClassCombo();
    void setupTimetableGrid();
    void resetTimetableGrid();

    Ui::ClassTimetable *ui;
    QSqlDatabase m_db;
};
