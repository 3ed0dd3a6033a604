// The marks entry sheet: one class, section, subject and exam type's marks typed into a grid and saved; the master marksheet export and the marks file import.
#include "exams/marksentry.h"
#include "ui_marksentry.h"

#include "core/boundedtext.h"
#include "core/busycursor.h"
#include "core/csv.h"
#include "core/database.h"
#include "core/masterwidgets.h"
#include "core/prompts.h"
#include "core/proposedsession.h"
#include "core/screenwindow.h"
#include "exams/examselection.h"
#include "exams/marksimport.h"
#include "exams/mastermarksheet.h"

#include <QAbstractItemDelegate>
#include <QBrush>
#include <QCloseEvent>
#include <QColor>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QSignalBlocker>
#include <QTableWidgetItem>

#include <algorithm>

using MarksEntryData::Selection;

namespace {

const char kGridStyle[] =
    "QTableWidget { background-color: white; gridline-color: #d4d4d4; border: 1px solid #d4d4d4; "
    "font-family: 'Segoe UI', Calibri, sans-serif; font-size: 13px; color: black; }"
    "QTableWidget::item { padding: 4px 8px; }"
    "QTableWidget::item:selected { background-color: #c6efce; color: #006100; }"
    "QTableWidget::item:focus { border: 2px solid #107c41; background-color: white; }"
    "QHeaderView::section { background-color: #f3f2f1; color: #323130; border: 1px solid #d4d4d4; "
    "padding: 6px; font-weight: normal; }"
    "QHeaderView::section:checked { background-color: #107c41; color: white; font-weight: bold; }";

const QString kInputRequiredText =
    QStringLiteral("Please select Class, Section (or All Sections), Subject and Exam Type.");

// Where a row keeps what marks_entry held for it when the sheet was read,
// and the mark it showed for it.
constexpr int kStoredMarkRole = Qt::UserRole + 1;
constexpr int kLoadedTextRole = Qt::UserRole + 2;
// Where a row keeps that it was loaded as a mark filed under the class for a
// student not recorded in it (MarksEntryData::SheetRow::filedOnly).
constexpr int kFiledOnlyRole = Qt::UserRole + 3;
// Where a subject item keeps its subjects row (its data is the subject's name).
constexpr int kSubjectIdRole = Qt::UserRole + 1;

// The title of a save's report: what kept rows from being stored, if anything.
QString savedTitle(const MarksEntryData::SaveResult &saved)
{
    if (!saved.movedStudents.isEmpty() && !saved.changedElsewhere.isEmpty())
        return QStringLiteral("Marks Not Stored");
    if (!saved.movedStudents.isEmpty())
        return QStringLiteral("Students Moved");
    if (!saved.changedElsewhere.isEmpty())
        return QStringLiteral("Marks Changed Elsewhere");
    return QStringLiteral("Success");
}

// What a save did, in words: how many rows it stored, the subject's name
// now when it was renamed meanwhile, and each row it did not store, with why.
QString savedText(const MarksEntryData::SaveResult &saved, const QString &className)
{
    QString text = QStringLiteral("Marks saved successfully for %1 students.").arg(saved.saved);
    if (saved.subjectRenamed)
        text += QStringLiteral("\n\nThe subject was renamed after this sheet was loaded; the marks were stored under "
                               "its name now, \"%1\".")
                    .arg(BoundedText::quoted(ExamSelection::subjectText({saved.subjectCode, saved.subjectName})));
    if (!saved.movedStudents.isEmpty())
        text += QStringLiteral("\n\n%1 rows were not stored: the student was moved out of %2 after this sheet was "
                               "loaded, and a mark of the class is stored only for a student of it. The marks on file "
                               "stay as they were; the typed marks stay on the sheet.\n%3")
                    .arg(saved.movedStudents.count())
                    .arg(BoundedText::quoted(className), saved.movedStudents.lines());
    if (!saved.changedElsewhere.isEmpty())
        text += QStringLiteral("\n\n%1 rows were left as they are: another desk changed their marks after this sheet "
                               "was loaded. Click Submit to load the sheet again and see them.\n%2")
                    .arg(saved.changedElsewhere.count())
                    .arg(saved.changedElsewhere.lines());
    return text;
}

} // namespace

marksentry::marksentry(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::marksentry)
{
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);
    initDatabase();
    setFocusPolicy(Qt::StrongFocus);

    QTableWidget *table = ui->tableMarks;
    table->setColumnCount(7);
    table->setHorizontalHeaderLabels({QStringLiteral("Admission No"), QStringLiteral("Section"),
                                      QStringLiteral("Roll No"), QStringLiteral("Student Name"),
                                      QStringLiteral("Max Marks"), QStringLiteral("Pass Marks"),
                                      QStringLiteral("Obtained Marks (*)")});
    QHeaderView *header = table->horizontalHeader();
    for (int column : {0, 1, 2, 4, 5})
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(3, QHeaderView::Stretch);
    header->setSectionResizeMode(6, QHeaderView::Stretch);
    table->setSelectionBehavior(QAbstractItemView::SelectItems);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                           | QAbstractItemView::AnyKeyPressed);
    table->setShowGrid(true);
    table->setAlternatingRowColors(false);
    table->setStyleSheet(QString::fromLatin1(kGridStyle));
    // A cell changed since the sheet was loaded or saved may hold a mark
    // not yet saved; until one has, nothing typed can be lost.
    connect(table, &QTableWidget::itemChanged, this, [this] { m_mayHoldTyped = true; });
    // Each session offers its own classes besides today's list.
    connect(ui->cmbSession, &QComboBox::currentTextChanged, this,
            [this](const QString &session) { ExamSelection::fillClassBox(ui->cmbClass, m_db, session); });
    // A sheet loaded (or imported) is of the year the box shows: the day
    // turning over does not move the box from under it.
    keepSessionWhile(ui->cmbSession, [this] { return m_loaded.has_value(); });
}

marksentry::~marksentry()
{
    delete ui;
}

void marksentry::initDatabase()
{
    m_db = ::initDatabase(DbForm::Standard, this, MarksEntryData::schemaStatements());
}

void marksentry::clearSheet()
{
    ui->tableMarks->setRowCount(0);
    m_loaded.reset();
    m_mayHoldTyped = false;
}

QList<MarksEntryData::EntryRow> marksentry::entryRows() const
{
    const QTableWidget *table = ui->tableMarks;
    QList<MarksEntryData::EntryRow> rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (!table->item(row, 0) || !table->item(row, 6))
            continue;
        MarksEntryData::EntryRow entry;
        entry.gridRow = row;
        entry.admissionNo = trimmedCellText(table, row, 0);
        entry.section = trimmedCellText(table, row, 1);
        double value = 0.0;
        if (table->item(row, 4))
            entry.maxMarks = MarksEntryData::parseMarks(cellText(table, row, 4), &value) ? value : 0.0;
        if (table->item(row, 5))
            entry.passMarks = MarksEntryData::parseMarks(cellText(table, row, 5), &value) ? value : 0.0;
        entry.obtainedText = trimmedCellText(table, row, 6);
        entry.loaded = MarksEntryData::StoredMark::fromVariant(table->item(row, 0)->data(kStoredMarkRole));
        entry.loadedText = table->item(row, 0)->data(kLoadedTextRole).toString();
        entry.filedOnly = table->item(row, 0)->data(kFiledOnlyRole).toBool();
        rows << entry;
    }
    return rows;
}

bool marksentry::mayDiscardTypedMarks(const QString &then)
{
    // A mark still in its cell editor is typed too: the editor hands it to
    // its cell first (the close button takes no focus from it).
    QTableWidget *table = ui->tableMarks;
    if (QWidget *editor = table->indexWidget(table->currentIndex())) {
        emit table->itemDelegate()->commitData(editor);
        emit table->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    // Nothing changed since the sheet was loaded or saved: nothing is typed
    // (and a sheet of hundreds is not read again to find that out).
    if (!m_mayHoldTyped)
        return true;
    const int unsaved = MarksEntryData::unsavedRows(entryRows());
    if (unsaved == 0)
        return true;
    const QString question =
        unsaved == 1 ? QStringLiteral("The mark typed for 1 student on this sheet has not been saved.\n\n"
                                      "Discard it and %1?")
                           .arg(then)
                     : QStringLiteral("Marks typed for %1 students on this sheet have not been saved.\n\n"
                                      "Discard them and %2?")
                           .arg(unsaved)
                           .arg(then);
    if (Prompts::confirmDestructive(this, QStringLiteral("Unsaved Marks"), question))
        return true;
    // The typed marks stay, and with them the sheet they were typed on: the
    // boxes go back to its class, section, subject and exam, so that what
    // they show is what Save would store under.
    showLoadedSelection();
    return false;
}

void marksentry::showLoadedSelection()
{
    if (!m_loaded)
        return;
    const Selection &sheet = *m_loaded;
    // The boxes still list the loaded choice: the class list is filled anew
    // only once the typed marks are discarded. Choosing another class fills
    // its sections and subjects again.
    selectTextOrPlaceholder(ui->cmbSession, sheet.session);
    selectTextOrPlaceholder(ui->cmbClass, sheet.className);
    selectTextOrPlaceholder(ui->cmbSection, sheet.sectionText);
    // Two subjects of a class may share a name: the code tells them apart.
    for (int i = 1; i < ui->cmbSubject->count(); ++i) {
        if (ui->cmbSubject->itemData(i).toString().trimmed() == sheet.subjectName
            && ExamSelection::subjectCodeFromText(ui->cmbSubject->itemText(i)) == sheet.subjectCode) {
            ui->cmbSubject->setCurrentIndex(i);
            break;
        }
    }
    selectTextOrPlaceholder(ui->cmbExamType, sheet.examType);
}

void marksentry::showSubjectAsItStands(const QString &code, const QString &name)
{
    const QString text = ExamSelection::subjectText({code, name});
    ui->cmbSubject->setItemText(ui->cmbSubject->currentIndex(), text);
    ui->cmbSubject->setItemData(ui->cmbSubject->currentIndex(), name);
    if (m_loaded) {
        m_loaded->subjectCode = code;
        m_loaded->subjectName = name;
    }
}

void marksentry::closeEvent(QCloseEvent *event)
{
    if (!mayDiscardTypedMarks(QStringLiteral("close the window"))) {
        event->ignore();
        return;
    }
    // Discarded: the next opening starts from an empty sheet without asking again.
    clearSheet();
    QWidget::closeEvent(event);
}

Selection marksentry::currentSelection() const
{
    Selection selection;
    selection.session = ui->cmbSession->currentText().trimmed();
    selection.className = ui->cmbClass->currentText().trimmed();
    selection.sectionText = ui->cmbSection->currentText().trimmed();
    selection.subjectCode = ExamSelection::subjectCodeFromText(ui->cmbSubject->currentText());
    selection.subjectName = ui->cmbSubject->currentData().toString().trimmed();
    selection.examType = ui->cmbExamType->currentText().trimmed();
    selection.subjectId = ui->cmbSubject->currentData(kSubjectIdRole).toLongLong();
    return selection;
}

void marksentry::loadFilterCombos()
{
    // Opened again from the main window while typed marks wait for a save:
    // the refresh would empty the sheet, so it asks; No leaves the screen as it is.
    if (!mayDiscardTypedMarks(QStringLiteral("start a new sheet")))
        return;
    // A sheet is of one session: the institution's is proposed, as on every
    // screen that asks for one (a session the clerk chose stays). The sheet
    // goes first: while one is loaded the box keeps its year.
    clearSheet();
    ExamSelection::fillSessionBox(ui->cmbSession, m_db);
    {
        const QSignalBlocker blockClass(ui->cmbClass);
        ui->cmbClass->clear();
        ui->cmbExamType->clear();
        ui->cmbExamType->addItems(ExamSelection::examTypes());
        ExamSelection::fillClassBox(ui->cmbClass, m_db, ui->cmbSession->currentText());
    }
    ui->cmbSection->clear();
    ui->cmbSection->addItem(ExamSelection::kSectionPlaceholder);
    ui->cmbSubject->clear();
    ui->cmbSubject->addItem(ExamSelection::kSubjectPlaceholder);
}

void marksentry::on_cmbClass_currentTextChanged(QString className)
{
    const QSignalBlocker blockSection(ui->cmbSection);
    const QSignalBlocker blockSubject(ui->cmbSubject);
    ui->cmbSection->clear();
    ui->cmbSection->addItem(ExamSelection::kSectionPlaceholder);
    ui->cmbSubject->clear();
    ui->cmbSubject->addItem(ExamSelection::kSubjectPlaceholder);
    if (!ExamSelection::classChosen(className))
        return;

    const QString trimmed = className.trimmed();
    ui->cmbSection->addItems(ExamSelection::loadSectionsOfClass(m_db, trimmed));
    ui->cmbSection->addItem(ExamSelection::kAllSections);
    for (const ExamSelection::Subject &subject : ExamSelection::loadSubjectsOfClass(m_db, trimmed)) {
        ui->cmbSubject->addItem(ExamSelection::subjectText(subject), subject.name);
        ui->cmbSubject->setItemData(ui->cmbSubject->count() - 1, subject.id, kSubjectIdRole);
    }
}

void marksentry::setRow(int row, const QString &admissionNo, const QString &section, const QString &rollNo,
                        const QString &name, const QString &maxMarks, const QString &passMarks,
                        const QString &obtained, const MarksEntryData::StoredMark &stored, bool filedOnly)
{
    QTableWidget *table = ui->tableMarks;
    // A row the grid has already keeps its items and is written over (an
    // item told a value it holds already does nothing): a sheet loaded again
    // changes only what changed rather than making hundreds of items anew.
    // A new row's items are whole before they enter the grid. Every row's
    // items carry the same data, so an item written over holds exactly what
    // a new one would.
    constexpr int kColumns = 7;
    QTableWidgetItem *items[kColumns];
    bool made[kColumns];
    for (int column = 0; column < kColumns; ++column) {
        items[column] = table->item(row, column);
        made[column] = !items[column];
        if (made[column])
            items[column] = new QTableWidgetItem;
    }
    items[0]->setText(admissionNo);
    setLoadedState(items[0], stored);
    items[0]->setData(kFiledOnlyRole, filedOnly);
    items[1]->setText(section);
    items[2]->setText(rollNo);
    items[3]->setText(name);
    items[4]->setText(maxMarks);
    items[5]->setText(passMarks);
    items[6]->setText(obtained);
    // What a column's items always carry is given to new ones; the grid's
    // own items have it from when they were made (nothing changes it).
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    static const QBrush kInputBackground(QColor(0xFD, 0xFD, 0xF0));
    for (int column = 0; column < kColumns; ++column) {
        if (!made[column])
            continue;
        QTableWidgetItem *item = items[column];
        // Every column is read only but the last, which takes the marks.
        item->setFlags(column == kColumns - 1 ? Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled
                                              : Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        if (column == 1 || column == 2)
            item->setTextAlignment(Qt::AlignCenter);
        else if (column >= 4)
            item->setTextAlignment(right);
        if (column == kColumns - 1)
            item->setBackground(kInputBackground);
        table->setItem(row, column, item);
    }
}

void marksentry::fillGrid(int rows, const std::function<void(int)> &fillRow)
{
    QTableWidget *table = ui->tableMarks;
    if (table->rowCount() > 0) {
        // The rows are filled in place, but stand as an emptied grid's
        // would: no cell current or chosen, scrolled to the top, every row
        // of the standard height.
        table->selectionModel()->clear();
        table->scrollToTop();
        QHeaderView *rowHeader = table->verticalHeader();
        const int standard = rowHeader->defaultSectionSize();
        for (int row = 0; row < std::min(rows, table->rowCount()); ++row) {
            if (rowHeader->sectionSize(row) != standard)
                rowHeader->resizeSection(row, standard);
        }
    }
    const QSignalBlocker blockGrid(table);
    table->setRowCount(rows);
    // The view is told the rows changed, as when they were made anew: it
    // lays them out and sizes its columns once, when it next shows them.
    QAbstractItemModel *model = table->model();
    emit model->layoutAboutToBeChanged();
    {
        // The cells go in unheard and the view hears of them all at once:
        // told of each, it would place each cell anew.
        const QSignalBlocker quietModel(model);
        for (int row = 0; row < rows; ++row)
            fillRow(row);
    }
    emit model->layoutChanged();
}

void marksentry::setLoadedState(QTableWidgetItem *number, const MarksEntryData::StoredMark &stored)
{
    number->setData(kStoredMarkRole, stored.toVariant());
    number->setData(kLoadedTextRole, MarksEntryData::shownMark(stored));
}

void marksentry::on_btnLoadStudents_clicked()
{
    if (!mayDiscardTypedMarks(QStringLiteral("load the sheet")))
        return;
    // No sheet stands loaded now; its rows give way to the new sheet's, or
    // to an empty grid when none can be loaded.
    m_loaded.reset();
    m_mayHoldTyped = false;
    const Selection selection = currentSelection();
    if (!MarksEntryData::selectionComplete(selection, ui->cmbSubject->currentIndex())) {
        clearSheet();
        Prompts::warning(this, QStringLiteral("Input Required"), kInputRequiredText);
        return;
    }

    const MarksEntryData::SheetRead sheet = MarksEntryData::loadSheet(m_db, selection);
    if (!sheet.ok) {
        clearSheet();
        return;
    }
    fillGrid(int(sheet.rows.size()), [&](int i) {
        const MarksEntryData::SheetRow &row = sheet.rows.at(i);
        // A student whose class was corrected after the marks were typed has
        // them on file under that class: the student's row on the new class's
        // sheet says where, rather than standing empty as if there were none,
        // and the old class's sheet shows the marks left there, saying where
        // the student stands, so that they can be corrected or cleared.
        setRow(i, row.student.admissionNo, row.student.section, row.student.rollNo,
               MarksEntryData::shownName(row, selection.session, selection.className),
               MarksEntryData::shortNumber(row.stored.maxMarks()), MarksEntryData::shortNumber(row.stored.passMarks()),
               MarksEntryData::shownMark(row.stored), row.stored, row.filedOnly);
    });
    m_loaded = selection;
}

void marksentry::on_btnSaveMarks_clicked()
{
    QTableWidget *table = ui->tableMarks;
    if (table->rowCount() == 0)
        return;
    // The grid's marks belong to the choice they were loaded under; saving
    // them under another class, section, subject or exam would file them as
    // someone else's marks.
    if (!m_loaded || *m_loaded != currentSelection()) {
        Prompts::warning(this, QStringLiteral("Selection Changed"),
                         QStringLiteral("The session, class, section, subject or exam type has changed since the "
                                        "sheet was loaded. Please click Submit to load the sheet again before "
                                        "saving."));
        return;
    }

    const QList<MarksEntryData::EntryRow> rows = entryRows();
    using Outcome = MarksEntryData::SaveResult::Outcome;
    const MarksEntryData::SaveResult saved = MarksEntryData::saveSheet(m_db, *m_loaded, rows);
    switch (saved.outcome) {
    case Outcome::Saved:
        // What this desk wrote is what the rows now stand for: saving the
        // sheet again is no other desk's change, and no mark typed anew.
        {
            // The roles are no text the grid shows: told to the view, each
            // change would size the columns afresh over every row.
            const QSignalBlocker quietModel(table->model());
            for (auto it = saved.written.cbegin(); it != saved.written.cend(); ++it) {
                setLoadedState(table->item(it.key(), 0), it.value());
                table->item(it.key(), 0)->setData(kLoadedTextRole, trimmedCellText(table, it.key(), 6));
            }
        }
        // A subject renamed meanwhile: the sheet now stands under its name
        // now, in the box as in what a save writes under.
        if (saved.subjectRenamed)
            showSubjectAsItStands(saved.subjectCode, saved.subjectName);
        // Rows another desk changed meanwhile, and rows of students moved out
        // of the class, keep what was typed in them.
        m_mayHoldTyped = !saved.changedElsewhere.isEmpty() || !saved.movedStudents.isEmpty();
        if (saved.changedElsewhere.isEmpty() && saved.movedStudents.isEmpty())
            Prompts::information(this, savedTitle(saved), savedText(saved, m_loaded->className));
        else
            Prompts::warning(this, savedTitle(saved), savedText(saved, m_loaded->className));
        break;
    case Outcome::SubjectChanged:
        // Nothing stored: the typed marks stay for the clerk to see.
        Prompts::warning(
            this, QStringLiteral("Subject Changed"),
            (saved.subjectClassNow.isEmpty()
                 ? QStringLiteral("The subject \"%1\" is no longer in the subject list of %2: it was deleted after "
                                  "this sheet was loaded.")
                       .arg(BoundedText::quoted(ui->cmbSubject->currentText().trimmed()),
                            BoundedText::quoted(m_loaded->className))
                 : QStringLiteral("The subject \"%1\" was moved to %2 after this sheet was loaded.")
                       .arg(BoundedText::quoted(ui->cmbSubject->currentText().trimmed()),
                            BoundedText::quoted(saved.subjectClassNow)))
                + QStringLiteral("\n\nNo mark was stored: the marks of %1 are stored only under one of its subjects. "
                                 "The typed marks stay on the sheet.")
                      .arg(BoundedText::quoted(m_loaded->className)));
        break;
    case Outcome::InvalidMarks:
        Prompts::critical(this, QStringLiteral("Invalid Marks"),
                          (saved.invalidNotNumber
                               ? QStringLiteral("Row %1: Obtained marks must be a number between 0 and %2.")
                               : QStringLiteral("Row %1: Obtained marks must be between 0 and %2."))
                              .arg(saved.invalidRow + 1)
                              .arg(MarksEntryData::shortNumber(saved.invalidMaximum)));
        break;
    case Outcome::WriteFailed:
        // A clerk has no console: the rows that failed are named with why.
        Prompts::critical(this, QStringLiteral("Database Error"),
                          QStringLiteral("Failed to save some marks; nothing was stored.\n%1")
                              .arg(saved.failedRows.lines()));
        break;
    case Outcome::CommitFailed:
        Prompts::critical(this, QStringLiteral("Database Error"),
                          QStringLiteral("Failed to save the marks; nothing was stored.\n") + saved.error);
        break;
    }
}

void marksentry::keyPressEvent(QKeyEvent *event)
{
    const bool controlS = event->key() == Qt::Key_S && event->modifiers() == Qt::ControlModifier;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (controlS || enter) {
        on_btnSaveMarks_clicked();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void marksentry::on_btnExportExcel_clicked()
{
    const QString session = ui->cmbSession->currentText().trimmed();
    const QString className = ui->cmbClass->currentText().trimmed();
    const QString examType = ui->cmbExamType->currentText().trimmed();
    const QString sectionText = ui->cmbSection->currentText().trimmed();
    if (!ExamSelection::classChosen(className) || examType.isEmpty() || session.isEmpty()) {
        Prompts::warning(this, QStringLiteral("Input Required"),
                         QStringLiteral("Please select at least a Class and Exam Type."));
        return;
    }

    const QString path = Prompts::getSaveFileName(this, QStringLiteral("Export Master Marksheet"),
                                                  MasterMarksheet::suggestedFileName(className, examType, session),
                                                  QStringLiteral("CSV Files (*.csv)"));
    if (path.isEmpty())
        return;

    const MasterMarksheet::Sheet sheet = MasterMarksheet::build(m_db, className, session, examType, sectionText);
    // A sheet of marks that could not be read would stand as a class that
    // sat nothing: no file is written.
    if (!sheet.error.isEmpty()) {
        Prompts::critical(this, QStringLiteral("Export Error"),
                          QStringLiteral("The students or their marks could not be read, so nothing was "
                                         "exported.\n\n")
                              + sheet.error);
        return;
    }
    // The file is written even when there is nothing to put in it (empty
    // without subjects, the header alone without students).
    if (!writeCsvFile(path, MasterMarksheet::fileRows(sheet))) {
        Prompts::critical(this, QStringLiteral("File Error"), QStringLiteral("Cannot create file."));
        return;
    }
    if (sheet.subjectNames.isEmpty()) {
        Prompts::warning(this, QStringLiteral("No Subjects"), QStringLiteral("No subjects found for this class."));
        return;
    }
    if (sheet.students == 0) {
        Prompts::warning(this, QStringLiteral("No Data"), QStringLiteral("No students found for export."));
        return;
    }
    Prompts::information(this, QStringLiteral("Export Success"),
                         QStringLiteral("Master Marksheet exported successfully!\n%1 students exported.")
                             .arg(sheet.students));
}

void marksentry::on_btnImportExcel_clicked()
{
    // The file's students are checked against the chosen class and section,
    // and the rows are saved under the chosen subject and exam: all four
    // must be chosen first.
    const Selection selection = currentSelection();
    if (!MarksEntryData::selectionComplete(selection, ui->cmbSubject->currentIndex())) {
        Prompts::warning(this, QStringLiteral("Input Required"), kInputRequiredText);
        return;
    }
    // The file's rows replace the grid's.
    if (!mayDiscardTypedMarks(QStringLiteral("import a file")))
        return;

    const QString path =
        Prompts::getOpenFileName(this, QStringLiteral("Import from Excel"), QString(), QStringLiteral("CSV Files (*.csv)"));
    if (path.isEmpty())
        return;
    // A class's file is read, checked against the class and the marks on
    // file, and laid into the grid: long enough on a big class to need the
    // busy cursor.
    BusyCursor busy;
    // Read as bytes: the reader finds line ends itself and never holds more
    // than a line of the file, however long the file or its lines.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Prompts::critical(this, QStringLiteral("File Error"), QStringLiteral("Cannot open file."));
        return;
    }

    const ExamRoll::Read students =
        ExamRoll::recordedStudents(m_db, selection.session, selection.className, selection.sectionText);
    if (!students.ok) {
        Prompts::critical(this, QStringLiteral("Database Error"),
                          QStringLiteral("The students of the class could not be read; nothing was imported."));
        return;
    }
    QHash<QString, QString> sections;
    for (const ExamRoll::Student &student : students.students)
        sections.insert(student.admissionNo, student.section);

    CsvReader reader(&file, MarksImport::kLineLimit);
    const MarksImport::ImportResult imported = MarksImport::checkRecords(reader, sections);
    file.close();
    if (!imported.headerOk) {
        QStringList quoted;
        for (const QString &name : MarksImport::expectedHeader())
            quoted << csvField(name);
        Prompts::warning(this, QStringLiteral("Invalid File"),
                         QStringLiteral("The file is not a marks sheet. Its first line must name the seven "
                                        "columns:\n%1")
                             .arg(quoted.join(QLatin1Char(','))));
        return;
    }

    // The rows stand for the marks on file now: a save leaves alone any that
    // another desk changes after this import.
    const MarksEntryData::StoredMarks stored = MarksEntryData::loadStoredMarks(m_db, selection);
    if (!stored.ok) {
        Prompts::critical(this, QStringLiteral("Database Error"),
                          QStringLiteral("The marks on file could not be read; nothing was imported."));
        return;
    }
    clearSheet();
    fillGrid(int(imported.rows.size()), [&](int i) {
        const MarksImport::ImportedRow &line = imported.rows.at(i);
        const MarksEntryData::StoredMark onFile = MarksEntryData::storedMarkOf(stored, line.admissionNo);
        const MarksImport::ImportedRow row = MarksImport::overStoredMark(line, onFile);
        setRow(i, row.admissionNo, row.section, row.rollNo, row.studentName, row.maxMarks, row.passMarks,
               row.obtainedMarks, onFile, false);
    });
    m_loaded = selection;
    // The file's marks wait for a save.
    m_mayHoldTyped = true;
    busy.release();

    const QString done = QStringLiteral("Successfully imported %1 rows from Excel.\nClick Save to store in database.")
                             .arg(imported.rows.size());
    if (imported.rejected.isEmpty()) {
        Prompts::information(this, QStringLiteral("Import Success"), done);
        return;
    }
    // The first lines are named with their reason, the rest counted, so that
    // the box stays short whatever the file holds.
    Prompts::warning(this, QStringLiteral("Lines Rejected"),
                     done
                         + QStringLiteral("\n\n%1 lines were rejected:\n")
                               .arg(QLocale(QLocale::English).toString(imported.rejected.count()))
                         + imported.rejected.lines());
}
