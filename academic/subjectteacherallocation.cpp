// The subject-teacher screen: names the teacher of each subject in each class section.
#include "academic/subjectteacherallocation.h"
#include "ui_subjectteacherallocation.h"

#include "core/masterwidgets.h"
#include "academic/subjectteacherdata.h"
#include "core/database.h"
#include "core/prompts.h"
#include "core/screenwindow.h"

#include <QHeaderView>
#include <QIcon>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>

namespace {

// Style of each row's trash button: flat and transparent, with a tinted, rounded background only
// while the pointer is over it.
const char kDeleteButtonStyle[] =
    "QPushButton { border: none; background-color: transparent; padding: 4px; }"
    "QPushButton:hover { background-color: #ffcccc; border-radius: 4px; }";

} // namespace

subjectteacherallocation::subjectteacherallocation(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::subjectteacherallocation)
{
    ui->setupUi(this);

    setWindowFlags(kScreenWindowFlags);

    // Opens the screen's connection into m_db and passes the subject_teacher_mapping CREATE
    // statement along with it.
    initDatabase();

    QTableWidget *table = ui->tableAllocation;
    // Six columns take the six values loadAllocations selects, in the same order; the seventh,
    // Action, holds each row's delete button.
    table->setColumnCount(7);
    table->setHorizontalHeaderLabels({QStringLiteral("Allocation ID"), QStringLiteral("Class Standard"),
                                      QStringLiteral("Section Label"), QStringLiteral("Subject Nomenclature"),
                                      QStringLiteral("Faculty Assigned Name"), QStringLiteral("Teacher ID"),
                                      QStringLiteral("Action")});
    QHeaderView *header = table->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(3, QHeaderView::Stretch);
    header->setSectionResizeMode(4, QHeaderView::Stretch);
    header->setSectionResizeMode(6, QHeaderView::Fixed);
    table->setColumnWidth(6, 60);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // The id and teacher id columns are hidden but kept: on_btnDelete_clicked reads the id from
    // column 0, and a row click matches the faculty choice by the teacher id in column 5.
    table->setColumnHidden(0, true);
    table->setColumnHidden(5, true);

    // The Delete key removes the current row whichever widget of the window
    // has the focus.
    auto *deleteKey = new QShortcut(QKeySequence::Delete, table);
    // The shortcut's parent is the table, but the window context fires it even while focus is
    // outside the table.
    deleteKey->setContext(Qt::WindowShortcut);
    connect(deleteKey, &QShortcut::activated, this, &subjectteacherallocation::on_btnDelete_clicked);

    // A click on any cell copies that row back into the choices, so Allocate can then change the
    // teacher of an existing allocation.
    connect(table, &QTableWidget::cellClicked, this, &subjectteacherallocation::onAllocationCellClicked);
}

subjectteacherallocation::~subjectteacherallocation()
{
    delete ui;
}

void subjectteacherallocation::initDatabase()
{
    m_db = ::initDatabase(DbForm::Plain, this, {SubjectTeacherData::createTableStatement()});
}

void subjectteacherallocation::resetSectionCombo()
{
    // Blocked so that clearing the list does not emit a text change for every step.
    const QSignalBlocker blocker(ui->cmbSection);
    ui->cmbSection->clear();
    // Index 0 is the placeholder, so on_btnAllocate_clicked's check of index 1 or more fails until
    // a real section is chosen.
    ui->cmbSection->addItem(QStringLiteral("--- Select Section ---"));
}

void subjectteacherallocation::loadAllocationCombos()
{
    {
        // With all three lists blocked, clearing and refilling the class list does not run
        // on_cmbClass_currentTextChanged; the blockers end with this block, before the sections
        // are reset.
        const QSignalBlocker classBlocker(ui->cmbClass);
        const QSignalBlocker subjectBlocker(ui->cmbSubject);
        const QSignalBlocker teacherBlocker(ui->cmbTeacher);
        ui->cmbClass->clear();
        ui->cmbSubject->clear();
        ui->cmbTeacher->clear();

        // Each placeholder sits at index 0 and contains "---", which the class handler and
        // allocationComplete both test for.
        ui->cmbClass->addItem(QStringLiteral("--- Select Class ---"));
        ui->cmbSubject->addItem(QStringLiteral("--- Select Subject ---"));
        ui->cmbTeacher->addItem(QStringLiteral("--- Select Faculty ---"));

        ui->cmbClass->addItems(SubjectTeacherData::loadClassNames(m_db));
        ui->cmbSubject->addItems(SubjectTeacherData::loadSubjectNames(m_db));

        // The id and the name travel as item data, so a name that itself
        // contains " - " is stored whole.
        for (const FacultyMember &member : loadFacultyMembers(m_db)) {
            // The staff id goes under Qt::UserRole, which is kStaffIdRole.
            ui->cmbTeacher->addItem(QStringLiteral("%1 - %2").arg(member.id, member.name), member.id);
            // The name under its own role means Allocate reads the id and the name from item data
            // and never splits the shown "id - name" text.
            ui->cmbTeacher->setItemData(ui->cmbTeacher->count() - 1, member.name, kStaffNameRole);
        }
    }
    // The class list is at its placeholder now, so the section list gets only its placeholder too.
    resetSectionCombo();
    loadAllocationData();
}

void subjectteacherallocation::on_cmbClass_currentTextChanged(const QString &className)
{
    const QSignalBlocker blocker(ui->cmbSection);
    ui->cmbSection->clear();
    ui->cmbSection->addItem(QStringLiteral("--- Select Section ---"));
    // An empty text or a placeholder loads no sections, so the section list stays at its
    // placeholder alone.
    if (!className.isEmpty() && !className.contains(QStringLiteral("---")))
        ui->cmbSection->addItems(SubjectTeacherData::loadSectionsOfClass(m_db, className));
}

void subjectteacherallocation::loadAllocationData()
{
    QTableWidget *table = ui->tableAllocation;
    // Rebuilding the rows with signals blocked keeps cellClicked and selection handlers from
    // running on a half-filled table.
    const QSignalBlocker blocker(table);
    // Setting zero rows also destroys the old rows' items and their delete buttons.
    table->setRowCount(0);

    // The font and icon are made once and shared by every row.
    QFont facultyFont = table->font();
    facultyFont.setFamilies({QStringLiteral("Segoe UI")});
    facultyFont.setBold(true);
    const QIcon deleteIcon = style()->standardIcon(QStyle::SP_TrashIcon);

    const RowsResult read = SubjectTeacherData::loadAllocations(m_db);
    for (const QStringList &values : read.rows) {
        const int row = table->rowCount();
        table->insertRow(row);
        for (int column = 0; column < 6; ++column) {
            // QStringList::value gives an empty string for a column the row lacks, so a short row
            // shows blank cells.
            QTableWidgetItem *item = readOnlyItem(values.value(column));
            if (column == 0 || column == 2)
                item->setTextAlignment(Qt::AlignCenter);
            if (column == 4)
                item->setFont(facultyFont);
            table->setItem(row, column, item);
        }

        // The id is captured by value, so each button deletes the row it was built for, whatever
        // the table's current row is.
        const QString id = values.value(0);
        auto *remove = new QPushButton;
        remove->setIcon(deleteIcon);
        remove->setToolTip(QStringLiteral("Delete this record"));
        remove->setCursor(Qt::PointingHandCursor);
        remove->setStyleSheet(QString::fromLatin1(kDeleteButtonStyle));
        connect(remove, &QPushButton::clicked, this, [this, id] { deleteAllocation(id); });
        // The table takes ownership of the button and deletes it when the row goes.
        table->setCellWidget(row, 6, remove);
    }
}

void subjectteacherallocation::on_btnAllocate_clicked()
{
    SubjectTeacherData::Allocation allocation;
    allocation.className = ui->cmbClass->currentText().trimmed();
    allocation.section = ui->cmbSection->currentText().trimmed();
    allocation.subject = ui->cmbSubject->currentText().trimmed();
    // Teacher id and name come from the item data set in loadAllocationCombos, so a name that
    // itself contains " - " is stored whole.
    allocation.teacherId = ui->cmbTeacher->currentData(kStaffIdRole).toString().trimmed();
    allocation.teacherName = ui->cmbTeacher->currentData(kStaffNameRole).toString().trimmed();

    // Index 0 of every list is its placeholder, so each must be 1 or more.
    const bool allChosen = ui->cmbClass->currentIndex() >= 1 && ui->cmbSection->currentIndex() >= 1
        && ui->cmbSubject->currentIndex() >= 1 && ui->cmbTeacher->currentIndex() >= 1;
    if (!SubjectTeacherData::allocationComplete(allocation, allChosen)) {
        Prompts::warning(this, QStringLiteral("Incomplete Matrices"),
                         QStringLiteral("Please completely configure active Class, Section, Subject, and Faculty fields."));
        return;
    }

    // allocate updates the teacher of an existing class, section and subject row, or inserts a new
    // one; saved.updated tells which, and it picks the failure title as well.
    const SubjectTeacherData::AllocateResult saved = SubjectTeacherData::allocate(m_db, allocation);
    if (!saved.ok) {
        Prompts::critical(this, saved.updated ? QStringLiteral("Update Failure") : QStringLiteral("Insert Failure"),
                          QStringLiteral("Database transaction failed: ") + saved.error);
        return;
    }

    if (saved.updated) {
        Prompts::information(this, QStringLiteral("Success Updated"),
                             QStringLiteral("Subject mapping updated! %1 is now teaching %2 (Class %3 - %4).")
                                 .arg(allocation.teacherName, allocation.subject, allocation.className,
                                      allocation.section));
    } else {
        Prompts::information(this, QStringLiteral("Success Mapped"),
                             QStringLiteral("Academic Node Established: %1 successfully mapped to %2 (Class %3 - %4).")
                                 .arg(allocation.teacherName, allocation.subject, allocation.className,
                                      allocation.section));
    }
    // The form is cleared before the list is reloaded, so a selection made on the old rows is not
    // left behind.
    clearAllocationForm();
    loadAllocationData();
}

void subjectteacherallocation::clearAllocationForm()
{
    ui->cmbClass->setCurrentIndex(0);
    ui->cmbSubject->setCurrentIndex(0);
    ui->cmbTeacher->setCurrentIndex(0);
    // Needed even after the class reset: if the class was already at index 0, no change signal
    // fires to reset the sections.
    resetSectionCombo();
    ui->tableAllocation->clearSelection();
}

void subjectteacherallocation::deleteAllocation(const QString &idText)
{
    // Declining the confirmation leaves the table and the form as they were.
    if (!Prompts::confirmDestructive(this, QStringLiteral("Confirm Deletion"),
                                     QStringLiteral("Are you sure you want to delete this allocation record?")))
        return;

    const WriteResult deleted = SubjectTeacherData::deleteAllocation(m_db, idText);
    if (!deleted.ok) {
        Prompts::critical(this, QStringLiteral("Deletion Failed"), QStringLiteral("Database error: ") + deleted.error);
        return;
    }
    // On success the form is cleared as well, since it may still hold the deleted row's choices.
    clearAllocationForm();
    loadAllocationData();
}

void subjectteacherallocation::on_btnDelete_clicked()
{
    QTableWidget *table = ui->tableAllocation;
    // currentRow is -1 when no row is current.
    const int row = table->currentRow();
    if (row < 0) {
        Prompts::warning(this, QStringLiteral("Selection Required"),
                         QStringLiteral("Please select a record from the table to delete."));
        return;
    }
    // The id is read from the hidden column 0; a row without an item there deletes nothing.
    if (const QTableWidgetItem *item = table->item(row, 0))
        deleteAllocation(item->text().trimmed());
}

void subjectteacherallocation::onAllocationCellClicked(int row, int column)
{
    Q_UNUSED(column);
    QTableWidget *table = ui->tableAllocation;
    // A row without an id item is ignored, and the choices keep their values.
    if (!table->item(row, 0))
        return;

    // Choosing the class refills the sections at once (by the class signal),
    // before the section is looked for. A value no longer offered leaves its
    // placeholder, so Allocate cannot write the previous choice instead.
    selectTextOrPlaceholder(ui->cmbClass, trimmedCellText(table, row, 1));
    selectTextOrPlaceholder(ui->cmbSection, trimmedCellText(table, row, 2));
    selectTextOrPlaceholder(ui->cmbSubject, trimmedCellText(table, row, 3));
    // The teacher is matched by the id in hidden column 5 against kStaffIdRole, not by the shown
    // name.
    selectDataOrPlaceholder(ui->cmbTeacher, trimmedCellText(table, row, 5), kStaffIdRole);
}
