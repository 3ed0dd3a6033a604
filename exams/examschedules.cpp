// The exam routine desk: the date, time and room of each subject's exam for one class and exam type.
#include "exams/examschedules.h"
#include "ui_examschedules.h"

#include "core/masterwidgets.h"
#include "core/database.h"
#include "core/fieldtext.h"
#include "core/prompts.h"
#include "core/screenwindow.h"
#include "exams/examschedulesdata.h"
#include "exams/examselection.h"

#include <QHeaderView>
#include <QTableWidgetItem>

using ExamSchedulesData::RoutineRow;

// Builds the five-column grid that on_btnLoadRoutine_clicked fills and on_btnSaveRoutine_clicked
// reads back by column index (0 code, 1 name, 2 date, 3 time, 4 room); adding or reordering a
// column means changing both slots together.
examschedules::examschedules(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::examschedules)
{
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);
    initDatabase();

    QTableWidget *table = ui->tableRoutine;
    table->setColumnCount(5);
    table->setHorizontalHeaderLabels({QStringLiteral("Subject Code"), QStringLiteral("Subject Name"),
                                      QStringLiteral("Exam Date (YYYY-MM-DD)"), QStringLiteral("Exam Time Slot"),
                                      QStringLiteral("Room Number")});
    // The code column fits its text, and the name, date, time and room columns share the rest of
    // the width.
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    for (int column = 1; column < 5; ++column)
        table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
    // Single cells are selected rather than whole rows, so each date, time or room cell can be
    // picked and edited on its own.
    table->setSelectionBehavior(QAbstractItemView::SelectItems);
}

examschedules::~examschedules()
{
    delete ui;
}

void examschedules::initDatabase()
{
    // The routine table's create statement goes to the shared opener, so the fetch and save below
    // can query exam_schedules without creating it themselves.
    m_db = ::initDatabase(DbForm::Standard, this, {ExamSchedulesData::createTableStatement()});
}

void examschedules::loadFilterCombos()
{
    ui->cmbClass->clear();
    ui->cmbExamType->clear();
    // Emptying the grid also forgets what it was fetched for, so the save check below cannot match
    // a stale choice after a refresh.
    ui->tableRoutine->setRowCount(0);
    m_loaded.reset();

    // The class box starts on the placeholder, which classChosen rejects. The exam box has no
    // placeholder, so its first exam type is selected from the start.
    ui->cmbClass->addItem(ExamSelection::kClassPlaceholder);
    ui->cmbExamType->addItems(ExamSelection::examTypes());
    ui->cmbClass->addItems(ExamSelection::loadClassNames(m_db));
}

void examschedules::on_btnLoadRoutine_clicked()
{
    QTableWidget *table = ui->tableRoutine;
    // The grid and m_loaded are cleared before the filters are checked, so a refused or empty
    // fetch leaves nothing that a save would accept.
    table->setRowCount(0);
    m_loaded.reset();

    const QString className = ui->cmbClass->currentText().trimmed();
    const QString examType = ui->cmbExamType->currentText().trimmed();
    if (!ExamSelection::classChosen(className) || examType.isEmpty()) {
        Prompts::warning(this, QStringLiteral("Filters Empty"),
                         QStringLiteral("Please select a valid Class and Exam Type to load the schedule routing grid."));
        return;
    }

    // loadRoutine returns one row per subject, with empty date, time and room where nothing is
    // stored for this class and exam under that subject's name.
    const QList<RoutineRow> rows = ExamSchedulesData::loadRoutine(m_db, className, examType);
    for (const RoutineRow &routine : rows) {
        const int row = table->rowCount();
        table->insertRow(row);
        // The code and name go in through readOnlyItem, while date, time and room are plain
        // editable items. The save matches stored rows by name, so changing a name cell would file
        // its dates under another subject.
        table->setItem(row, 0, readOnlyItem(routine.code));
        table->setItem(row, 1, readOnlyItem(routine.name));
        table->setItem(row, 2, new QTableWidgetItem(routine.date));
        table->setItem(row, 3, new QTableWidgetItem(routine.time));
        table->setItem(row, 4, new QTableWidgetItem(routine.room));
    }
    // With no subjects (or a failed subject read), m_loaded stays unset, so a later save is
    // refused.
    if (rows.isEmpty()) {
        Prompts::information(this, QStringLiteral("Empty Master Subjects"),
                             QStringLiteral("No core syllabus modules found. Please configure master subjects "
                                            "inside the layout database console first."));
        return;
    }
    // The choice is recorded only after a fetch that produced rows; the save compares the boxes
    // against it.
    m_loaded = Loaded{className, examType};
}

void examschedules::on_btnSaveRoutine_clicked()
{
    QTableWidget *table = ui->tableRoutine;
    const QString className = ui->cmbClass->currentText().trimmed();
    const QString examType = ui->cmbExamType->currentText().trimmed();
    // Catches a save pressed with no rows fetched or with the class box on its placeholder.
    if (table->rowCount() == 0 || !ExamSelection::classChosen(className)) {
        Prompts::warning(this, QStringLiteral("Compilation Error"),
                         QStringLiteral("No scheduling routine records grids active or loaded to execute database "
                                        "save operations."));
        return;
    }
    // The grid's dates belong to the class and exam they were fetched for;
    // saving them under another choice would file one routine as another's.
    if (!m_loaded || m_loaded->className != className || m_loaded->examType != examType) {
        Prompts::warning(this, QStringLiteral("Selection Changed"),
                         QStringLiteral("The class or exam type has changed since the routine was fetched. "
                                        "Please fetch the routine again before saving."));
        return;
    }

    QList<RoutineRow> rows;
    // Rows without a code or name item are skipped. Every other row is passed on, even with an
    // empty date, and saveRoutine drops those.
    for (int row = 0; row < table->rowCount(); ++row) {
        if (!table->item(row, 0) || !table->item(row, 1))
            continue;
        rows << RoutineRow{cellText(table, row, 0), cellText(table, row, 1), cellText(table, row, 2),
                           cellText(table, row, 3), cellText(table, row, 4)};
    }

    // The write uses the class and exam type of the fetch, which the check above has shown equal
    // to what the boxes now show.
    const ExamSchedulesData::SaveResult saved =
        ExamSchedulesData::saveRoutine(m_db, m_loaded->className, m_loaded->examType, rows);
    // A refused text stops the save before any statement runs, so the table is unchanged.
    if (saved.refused) {
        Prompts::warning(this, FieldText::refusalTitle(), saved.error);
        return;
    }
    if (!saved.ok) {
        Prompts::critical(this, QStringLiteral("Transaction Aborted"),
                          QStringLiteral("Failed examination routine scheduling database compilation: ") + saved.error);
        return;
    }
    // A save that succeeds with zero rows written means no row had a date; for example, a fetched
    // grid left untouched writes nothing.
    if (saved.saved > 0) {
        Prompts::information(this, QStringLiteral("Success Locked"),
                             QStringLiteral("Master Examination routine dates sheets compiled and saved perfectly "
                                            "for Class: %1 (%2).")
                                 .arg(m_loaded->className, m_loaded->examType));
    } else {
        Prompts::warning(this, QStringLiteral("Save Skipped"),
                         QStringLiteral("No transactions processed. Please fill out 'Exam Date' fields inside data "
                                        "rows grid to log schedule inputs."));
    }
}
