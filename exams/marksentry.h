// The marks entry sheet: one class, section, subject and exam type's marks typed into a grid and saved; the master marksheet export and the marks file import.
#pragma once

#include "exams/marksentrydata.h"

#include <QSqlDatabase>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QCloseEvent;
class QKeyEvent;
class QTableWidgetItem;

QT_BEGIN_NAMESPACE
namespace Ui {
class marksentry;
}
QT_END_NAMESPACE

class marksentry : public QWidget
{
    Q_OBJECT

public:
    explicit marksentry(QWidget *parent = nullptr);
    ~marksentry() override;

    // The refresh the main window runs before every show: the class and exam
    // lists read again, section and subject back to their placeholders, the
    // grid emptied.
    void loadFilterCombos();

public slots:
    void on_cmbClass_currentTextChanged(QString className);
    void on_btnLoadStudents_clicked();
    void on_btnSaveMarks_clicked();
    void on_btnExportExcel_clicked();
    void on_btnImportExcel_clicked();

protected:
    // Ctrl+S, Return and Enter save the sheet.
    void keyPressEvent(QKeyEvent *event) override;
    // Closing with typed marks not saved asks first; No keeps the window
    // open with its marks.
    void closeEvent(QCloseEvent *event) override;

private:
    void initDatabase();
    // The four boxes' choice as the sheet would be loaded or saved under it.
    MarksEntryData::Selection currentSelection() const;
    // Empties the grid; a sheet no longer stands loaded.
    void clearSheet();
    // The grid's rows as a save reads them.
    QList<MarksEntryData::EntryRow> entryRows() const;
    // Whether the grid's rows may go: nothing typed is unsaved, or the clerk
    // chose to discard it (`then` ends the question: "load the sheet"). When
    // they stay, the boxes go back to the sheet's own choice.
    bool mayDiscardTypedMarks(const QString &then);
    // Puts the four boxes back on the choice the grid was loaded under.
    void showLoadedSelection();
    // The loaded subject renamed meanwhile: its item and the sheet's choice
    // take its code and name now.
    void showSubjectAsItStands(const QString &code, const QString &name);
    // Makes the grid `rows` rows long, standing as an emptied grid filled
    // afresh would, and fills each row by fillRow(row).
    void fillGrid(int rows, const std::function<void(int row)> &fillRow);
    // Fills grid row `row` (the grid already has it); `stored` is what
    // marks_entry held for it when it was read, kept with the row (and the
    // mark shown for it) so that a save can tell a typed mark from one left
    // as loaded, and another desk's marks; `filedOnly` marks a row loaded as
    // a mark filed under the class for a student not recorded in it.
    void setRow(int row, const QString &admissionNo, const QString &section, const QString &rollNo,
                const QString &name, const QString &maxMarks, const QString &passMarks, const QString &obtained,
                const MarksEntryData::StoredMark &stored, bool filedOnly);
    // What a grid row stands for, kept with its first item: what was on
    // file when it was read, or after a save what this desk wrote.
    static void setLoadedState(QTableWidgetItem *number, const MarksEntryData::StoredMark &stored);

    Ui::marksentry *ui;
    QSqlDatabase m_db;
    // The choice the grid's rows were loaded or imported under; a save
    // writes under it and refuses when the boxes show something else.
    std::optional<MarksEntryData::Selection> m_loaded;
    // A cell changed (or an import filled the grid) since the sheet was
    // loaded or saved: only then can the grid hold marks not yet saved.
    bool m_mayHoldTyped = false;
};
