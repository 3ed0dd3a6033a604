// The report card console: one student's transcript of an exam compiled with grades, detained subjects, totals and result, and its two documents.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QWidget>

class QShowEvent;
class QTableWidgetItem;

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
    // Empties the grid. Its items are kept, by column, for the next
    // transcript rather than made anew for every student of a section.
    void clearTranscript();
    // An item for the grid's column with the text, as a new one would be:
    // a kept one (a column's items all carry the same flags and alignment,
    // and whatever else a transcript gives them it gives every one of them
    // again) or a new one; read only.
    QTableWidgetItem *transcriptItem(int column, const QString &text);
    // False (after the warning) when no student is chosen or nothing is compiled.
    bool transcriptReady(const QString &warningText);

    Ui::reportcards *ui;
    QSqlDatabase m_db;
    static constexpr int kColumns = 6;
    QList<QTableWidgetItem *> m_keptItems[kColumns];
};
