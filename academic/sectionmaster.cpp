// The section master screen: adds and deletes the sections of each class.
#include "academic/sectionmaster.h"
#include "ui_sectionmaster.h"

#include "core/masterwidgets.h"
#include "academic/sectionmasterdata.h"
#include "core/database.h"
#include "core/prompts.h"
#include "core/screenwindow.h"

#include <QHeaderView>
#include <QSignalBlocker>

sectionmaster::sectionmaster(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::sectionmaster)
{
    // The database must be opened before loadClassCombo and loadSectionData run, because both of
    // them query m_db.
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);

    // Enter runs the same save slot as the button, including its validation.
    saveOnEnterKeys(this, [this] { on_btnSaveSection_clicked(); });

    initDatabase();

    QTableWidget *table = ui->tableSections;
    // Columns are id, class and section. The id column stays hidden but must stay in the table,
    // because deleting reads the row id from it.
    table->setColumnCount(3);
    table->setHorizontalHeaderLabels({QStringLiteral("Internal ID"), QStringLiteral("Class Standard Name"),
                                      QStringLiteral("Assigned Section Label")});
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setColumnHidden(0, true);

    loadClassCombo();
    loadSectionData();
}

sectionmaster::~sectionmaster()
{
    delete ui;
}

void sectionmaster::initDatabase()
{
    // The :: prefix calls the free initDatabase rather than recursing into this member of the same
    // name. The sections CREATE statement is passed along with it.
    m_db = ::initDatabase(DbForm::Standard, this, {SectionMasterData::createTableStatement()});
}

void sectionmaster::loadClassCombo()
{
    QComboBox *combo = ui->cmbClass;
    // The blocker keeps the combo from emitting change signals while it is cleared and refilled,
    // and it releases them when it goes out of scope.
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItem(SectionMasterData::kClassPlaceholder);

    bool ok = false;
    const QStringList names = SectionMasterData::loadClassNames(m_db, &ok);
    combo->addItems(names);
    // When the read fails or finds no class, a single "Class Master Is Empty" item follows the
    // placeholder. inputValid rejects that item, so it can never be saved.
    if (!ok || names.isEmpty())
        combo->addItem(SectionMasterData::kClassMasterEmpty);
    combo->setCurrentIndex(0);
}

void sectionmaster::loadSectionData()
{
    QTableWidget *table = ui->tableSections;
    // Table signals are held back while every row is removed and rebuilt from the database.
    const QSignalBlocker blocker(table);
    table->setRowCount(0);

    // A failed read gives no rows, so the table stays empty and no message is shown.
    const RowsResult read = SectionMasterData::loadSections(m_db);
    for (const QStringList &values : read.rows) {
        const int row = table->rowCount();
        table->insertRow(row);
        // values.value(column) returns empty text for a column a row lacks, so a short row leaves
        // blank cells instead of failing.
        for (int column = 0; column < 3; ++column)
            table->setItem(row, column, readOnlyItem(values.value(column)));
    }
}

void sectionmaster::on_btnSaveSection_clicked()
{
    // Index 0 is the placeholder and -1 means the combo is empty; both become an empty class name,
    // which inputValid rejects.
    const QString className = ui->cmbClass->currentIndex() < 1 ? QString() : ui->cmbClass->currentText().trimmed();
    // For example, a typed " b " is stored as "B".
    const QString section = SectionMasterData::normaliseSection(ui->txtSectionName->text());

    if (!SectionMasterData::inputValid(className, section)) {
        Prompts::warning(this, QStringLiteral("Fields Missing Validation"),
                         QStringLiteral("Please select a valid Class standard and enter an explicit Section Name label."));
        return;
    }

    // insertSection may refuse a text before anything is written; that refusal comes back through
    // the same WriteResult as a database error.
    const WriteResult saved = SectionMasterData::insertSection(m_db, className, section);
    if (!saved.ok) {
        showSaveFailure(this, saved, QStringLiteral("SQL Processing Error"),
                        QStringLiteral("Database execution write tracking pipeline aborted: "));
        return;
    }

    Prompts::information(this, QStringLiteral("Configuration Saved"),
                         QStringLiteral("Section allocation parameter successfully saved for Class: %1 under label node: %2.")
                             .arg(className, section));
    // After a save the form returns to the placeholder, and the reloaded list shows the new row in
    // its sorted place.
    ui->txtSectionName->clear();
    ui->cmbClass->setCurrentIndex(0);
    loadSectionData();
}

void sectionmaster::on_btnDeleteSection_clicked()
{
    QTableWidget *table = ui->tableSections;
    const int row = table->currentRow();
    // currentRow is -1 when nothing is selected. A row without an id cell cannot be deleted
    // either.
    if (row < 0 || !table->item(row, 0)) {
        Prompts::warning(this, QStringLiteral("Selection Missing"),
                         QStringLiteral("Please highlight any valid allocation row inside grid layout pane first to delete."));
        return;
    }

    // The id comes from the hidden column. The class and section names are only used in the
    // confirmation text.
    const QString id = trimmedCellText(table, row, 0);
    const QString className = trimmedCellText(table, row, 1);
    const QString section = trimmedCellText(table, row, 2);

    if (!Prompts::confirmDestructive(this, QStringLiteral("Confirmation Check Notice"),
                                     QStringLiteral("Are you absolutely sure you want to delete section entry: Class %1 - Sec %2 "
                                                    "permanently from master databases?")
                                         .arg(className, section)))
        return;

    const WriteResult deleted = SectionMasterData::deleteSection(m_db, id);
    if (!deleted.ok) {
        Prompts::critical(this, QStringLiteral("Processing Engine Error"),
                          QStringLiteral("Deletion routine failed inside system pipelines maps: ") + deleted.error);
        return;
    }
    // Only the list is reloaded; the class choice and the typed section stay as they are.
    loadSectionData();
}
