// The report card console: one student's transcript of an exam compiled with grades, detained subjects, totals and result, and its two documents.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QWidget>

class QShowEvent;

QT_BEGIN_NAMESPACE
namespace Ui {
class reportcards;
}
QT_END_NAMESPACE

class reportcards : public QWidget
{
    Q_OBJECT

public:
    explicit reportcards(QWidget *parent = nullptr);
    ~reportcards() override;

    // The refresh run before every show and by every show event: class and
    // exam lists read again, every box on its placeholder, the grid and the
    // two result labels emptied.
    void resetReportForm();

    static QString calculateGrade(double percentage);

    // The two exports, run only through the format question of
    // onExportReportClicked. Plain members rather than slots: no object of
    // the form bears the names they carry.
    void on_btnExportSingleReport_clicked();
    void on_btnExportSingleExcel_clicked();

public slots:
    void on_cmbClass_currentTextChanged(QString className);
    void on_cmbSection_currentTextChanged(QString sectionName);
    void on_btnGenerateReportCard_clicked();
    void onExportReportClicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void initDatabase();
    void clearStudents();
    // False (after the warning) when no student is chosen or nothing is compiled.
    bool transcriptReady(const QString &warningText);

    Ui::reportcards *ui;
    QSqlDatabase m_db;
};
