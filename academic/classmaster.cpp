// The class master screen: adds and deletes the institution's classes.
#include "academic/classmaster.h"
#include "ui_classmaster.h"

#include "academic/classmasterdata.h"
#include "core/masterwidgets.h"
#include "core/database.h"
#include "core/prompts.h"
#include "core/screenwindow.h"

#include <QHeaderView>
#include <QTableWidgetItem>

classmaster::classmaster(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::classmaster)
{
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);

    // Return in either field saves, like the button.
    connect(ui->txtClassName, &QLineEdit::returnPressed, this, &classmaster::on_btnSaveClass_clicked);
    connect(ui->txtClassCode, &QLineEdit::returnPressed, this, &classmaster::on_btnSaveClass_clicked);

    QTableWidget *table = ui->tableClasses;
    // The three columns take the three values loadClasses returns for each row, in order: id,
    // class_name, class_code.
    table->setColumnCount(3);
    table->setHorizontalHeaderLabels({QStringLiteral("Class ID"), QStringLiteral("Class Standard Name"),
                                      QStringLiteral("Unique Class Code")});
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // Whole-row, single selection is what lets the delete read its id from column 0 of the current
    // row.
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);

    // The connection has to exist before loadClassData reads through m_db, so these two stay in
    // this order.
    initDatabase();
    loadClassData();
}

classmaster::~classmaster()
{
    delete ui;
}

void classmaster::initDatabase()
{
    // The classes table's own CREATE statement is passed along, and the connection returned is
    // kept for every read and write this screen makes.
    m_db = ::initDatabase(DbForm::Plain, this, {ClassMasterData::createTableStatement()});
}

void classmaster::loadClassData()
{
    QTableWidget *table = ui->tableClasses;
    // The table is emptied first so a reload replaces the rows instead of adding to them. After a
    // failed read it stays empty behind the error message.
    table->setRowCount(0);

    const RowsResult read = ClassMasterData::loadClasses(m_db);
    if (!read.ok) {
        Prompts::critical(this, QStringLiteral("Query Error"),
                          QStringLiteral("Failed to reload class master: ") + read.error);
        return;
    }
    for (const QStringList &values : read.rows) {
        const int row = table->rowCount();
        table->insertRow(row);
        // values.value(column) gives an empty string for a row shorter than three values instead
        // of reading past its end.
        for (int column = 0; column < 3; ++column)
            table->setItem(row, column, readOnlyItem(values.value(column)));
    }
}

void classmaster::on_btnSaveClass_clicked()
{
    // Both texts are trimmed here, and inputComplete and insertClass trim them again, so the
    // stored name never keeps outer blanks.
    const QString name = ui->txtClassName->text().trimmed();
    const QString code = ui->txtClassCode->text().trimmed();

    // A field of blanks only, such as "   ", trims to empty and is rejected before any SQL runs.
    if (!ClassMasterData::inputComplete(name, code)) {
        Prompts::warning(this, QStringLiteral("Validation Failed"),
                         QStringLiteral("All mandatory fields (*) must be filled properly."));
        return;
    }

    // insertClass refuses text FieldText will not store, and a class_code already in use through
    // the table's UNIQUE constraint. showSaveFailure gets the whole result along with a title and
    // a message prefix.
    const WriteResult saved = ClassMasterData::insertClass(m_db, name, code);
    if (!saved.ok) {
        showSaveFailure(this, saved, QStringLiteral("SQL Error"), QStringLiteral("Insertion failed or duplicate Class Code:\n"));
        return;
    }

    Prompts::information(this, QStringLiteral("Success"),
                         QStringLiteral("Class master records inserted successfully."));
    // The fields are cleared only after a successful save, so a failed save leaves the typed text
    // in place for correction.
    ui->txtClassName->clear();
    ui->txtClassCode->clear();
    ui->txtClassName->setFocus();
    loadClassData();
}

void classmaster::on_btnDeleteClass_clicked()
{
    QTableWidget *table = ui->tableClasses;
    const int row = table->currentRow();
    // currentRow is -1 when no row is current. The item check also covers a row with no id cell.
    if (row < 0 || !table->item(row, 0)) {
        Prompts::warning(this, QStringLiteral("Selection Error"),
                         QStringLiteral("Please select a row from the table first."));
        return;
    }

    const QString id = table->item(row, 0)->text();
    // When the name cell is missing, the question names "Selected Class" instead.
    const QString name = table->item(row, 1) ? table->item(row, 1)->text() : QStringLiteral("Selected Class");

    // A class's students, marks and fee structure stay on file under its
    // name: the question says what they are, year by year, before the name
    // leaves the list.
    if (!Prompts::confirmDestructive(this, QStringLiteral("Confirm Delete"),
                                     ClassMasterData::deleteQuestion(name, ClassMasterData::readHoldings(m_db, name))))
        return;

    // Only the classes row with this id is deleted. The records counted in the question are left
    // untouched.
    const WriteResult deleted = ClassMasterData::deleteClass(m_db, id);
    if (!deleted.ok) {
        Prompts::critical(this, QStringLiteral("Delete Error"), deleted.error);
        return;
    }
    loadClassData();
}
