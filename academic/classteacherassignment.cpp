// The class-teacher screen: names the class teacher of each class section for a session.
#include "academic/classteacherassignment.h"
#include "ui_classteacherassignment.h"

#include "academic/classteacherdata.h"
#include "core/masterwidgets.h"
#include "core/database.h"
#include "core/prompts.h"
#include "core/screenwindow.h"

#include <QHeaderView>

classteacherassignment::classteacherassignment(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::classteacherassignment)
{
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);

    // Save and remove are wired here; "Clear Selection" only by name when the
    // form is set up, so one click clears once.
    connect(ui->btnSaveAssignment, &QPushButton::clicked, this,
            &classteacherassignment::on_btnAssignClassTeacher_clicked);
    connect(ui->btnDeleteAssignment, &QPushButton::clicked, this,
            &classteacherassignment::on_btnRemoveAssignment_clicked);

    QTableWidget *table = ui->tableAssignments;
    // The five columns take loadAssignments' values in order, with the id in column 0.
    table->setColumnCount(5);
    table->setHorizontalHeaderLabels({QStringLiteral("Assignment ID"), QStringLiteral("Class Standard"),
                                      QStringLiteral("Section"), QStringLiteral("Assigned Faculty Name"),
                                      QStringLiteral("Academic Session")});
    QHeaderView *header = table->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(3, QHeaderView::Stretch);
    header->setSectionResizeMode(4, QHeaderView::Stretch);
    // The id column is hidden but still filled, because remove reads its text to know which row to
    // delete.
    table->setColumnHidden(0, true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);

    // The connection must exist before the combos and the table are read. The click handler is
    // connected only after the first fill.
    initDatabase();
    loadSelectionCombos();
    loadAssignmentData();

    connect(table, &QTableWidget::cellClicked, this, &classteacherassignment::onAssignmentCellClicked);
}

classteacherassignment::~classteacherassignment()
{
    delete ui;
}

void classteacherassignment::initDatabase()
{
    m_db = ::initDatabase(DbForm::Standard, this, {ClassTeacherData::createTableStatement()});
}

void classteacherassignment::loadSelectionCombos()
{
    // The session combo is not cleared: its entries come from the form. It is only put back on its
    // placeholder.
    ui->cmbClass->clear();
    ui->cmbSection->clear();
    ui->cmbTeacher->clear();
    ui->cmbSession->setCurrentIndex(0);

    // Each placeholder sits at index 0, so index 0 means nothing is chosen in that combo, which is
    // what the save check tests.
    ui->cmbClass->addItem(QStringLiteral("--- Select Class ---"));
    ui->cmbSection->addItem(QStringLiteral("--- Select Section ---"));
    ui->cmbTeacher->addItem(QStringLiteral("--- Select Class Teacher ---"));

    // The stored values follow the placeholder, in the order the data functions return them.
    ui->cmbClass->addItems(ClassTeacherData::loadClassNames(m_db));
    ui->cmbSection->addItems(ClassTeacherData::loadSectionNames(m_db));
    ui->cmbTeacher->addItems(ClassTeacherData::loadTeacherNames(m_db));
}

void classteacherassignment::loadAssignmentData()
{
    QTableWidget *table = ui->tableAssignments;
    table->setRowCount(0);

    const RowsResult read = ClassTeacherData::loadAssignments(m_db);
    // The table shows whatever rows the read returned. An empty read leaves the cleared table
    // empty.
    for (const QStringList &values : read.rows) {
        const int row = table->rowCount();
        table->insertRow(row);
        for (int column = 0; column < 5; ++column)
            table->setItem(row, column, readOnlyItem(values.value(column)));
    }
}

void classteacherassignment::on_btnAssignClassTeacher_clicked()
{
    // All four combos must be past their placeholder. Any one left at index 0 stops the save.
    if (ui->cmbSession->currentIndex() < 1 || ui->cmbClass->currentIndex() < 1
        || ui->cmbSection->currentIndex() < 1 || ui->cmbTeacher->currentIndex() < 1) {
        Prompts::warning(this, QStringLiteral("Validation Failed"),
                         QStringLiteral("Please select correct Academic Session, Target Class, Section and a "
                                        "Teacher variable!"));
        return;
    }

    // The combos' texts are passed as shown. saveAssignment trims them and replaces an existing
    // row for the same class, section and session, so saving a new teacher over an old one gives
    // no duplicate error.
    const WriteResult saved = ClassTeacherData::saveAssignment(
        m_db, ui->cmbClass->currentText(), ui->cmbSection->currentText(), ui->cmbTeacher->currentText(),
        ui->cmbSession->currentText());
    if (!saved.ok) {
        Prompts::critical(this, QStringLiteral("SQL Error"),
                          QStringLiteral("Transaction failed inside system databases pathways: ") + saved.error);
        return;
    }

    Prompts::information(this, QStringLiteral("Success Status"),
                         QStringLiteral("Class Teacher allocation assignment records updated successfully!"));
    // The choices go back to their placeholders before the reload shows the saved row at the top,
    // since rows are loaded newest first.
    on_btnClearSelection_clicked();
    loadAssignmentData();
}

void classteacherassignment::on_btnRemoveAssignment_clicked()
{
    QTableWidget *table = ui->tableAssignments;
    const int row = table->currentRow();
    // The check runs against the hidden id column: a row with no id item cannot be removed.
    if (row < 0 || !table->item(row, 0)) {
        Prompts::warning(this, QStringLiteral("Selection Error"),
                         QStringLiteral("Please highlight a valid assignment entry row from the table grid to remove."));
        return;
    }

    const QString id = table->item(row, 0)->text();
    if (!Prompts::confirmDestructive(this, QStringLiteral("Confirm Deletion"),
                                     QStringLiteral("Are you completely sure you want to drop this Class Teacher allocation "
                                                    "assignment log node?")))
        return;

    const WriteResult deleted = ClassTeacherData::deleteAssignment(m_db, id);
    if (!deleted.ok) {
        Prompts::critical(this, QStringLiteral("Delete Error"), deleted.error);
        return;
    }
    // After the reload the former row is gone. Clearing afterwards also drops the four choices
    // copied from it by the click.
    loadAssignmentData();
    on_btnClearSelection_clicked();
}

void classteacherassignment::on_btnClearSelection_clicked()
{
    // All four go back to index 0 and the table selection is dropped, so remove needs a fresh
    // pick.
    ui->cmbSession->setCurrentIndex(0);
    ui->cmbClass->setCurrentIndex(0);
    ui->cmbSection->setCurrentIndex(0);
    ui->cmbTeacher->setCurrentIndex(0);
    ui->tableAssignments->clearSelection();
}

void classteacherassignment::onAssignmentCellClicked(int row, int column)
{
    Q_UNUSED(column);
    QTableWidget *table = ui->tableAssignments;
    // A click on a row without an id item changes none of the choices.
    if (!table->item(row, 0))
        return;

    // A value no longer offered (a teacher whose designation changed, a
    // deleted class) leaves that choice on its placeholder rather than on the
    // previous choice, so Save cannot assign another class or teacher.
    selectTextOrPlaceholder(ui->cmbSession, trimmedCellText(table, row, 4));
    selectTextOrPlaceholder(ui->cmbClass, trimmedCellText(table, row, 1));
    selectTextOrPlaceholder(ui->cmbSection, trimmedCellText(table, row, 2));
    selectTextOrPlaceholder(ui->cmbTeacher, trimmedCellText(table, row, 3));
}
