// The faculty timetable: one teacher's week across all class sections, with its CSV and PDF exports.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class teachertimetable;
}
QT_END_NAMESPACE

class QShowEvent;

class teachertimetable : public QWidget
{
    Q_OBJECT

public:
    explicit teachertimetable(QWidget *parent = nullptr);
    ~teachertimetable() override;

    // Refills the faculty list (placeholder first) and empties the grid.
    void loadFacultyCombo();

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_cmbTeacher_currentTextChanged(const QString &text);
    void on_btnFetchRoutine_clicked();
    void on_btnExportExcel_clicked();
    void on_btnExportPDF_clicked();

private:
    void initDatabase();
    void loadInstitutionHeader();
    void loadFacultyRoutine();
    void resetRoutineGrid();
    // The chosen teacher, or nothing (after a warning) while the placeholder is chosen.
    bool teacherChosenForExport();

    Ui::teachertimetable *ui;
    QSqlDatabase m_db;
    QString institutionName;
};
