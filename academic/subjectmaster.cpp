// The subject master screen: adds, edits and deletes the subjects of each class.
#include "academic/subjectmaster.h"
#include "ui_subjectmaster.h"

#include "core/masterwidgets.h"
#include "academic/subjectmasterdata.h"
#include "core/database.h"
#include "core/fieldtext.h"
#include "core/prompts.h"
#include "core/screenwindow.h"

#include <QCursor>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSqlError>

namespace {

// The Edit buttons look like links: green, underlined and bold on a transparent background with no
// border, turning darker green on hover.
const char kEditButtonStyle[] =
    "QPushButton {   color: #28a745;   text-decoration: underline;   background: transparent;   border: none;   "
    "font-weight: bold; } QPushButton:hover {   color: #1e7e34; }";

} // namespace

// The constructor only builds the empty table and opens the database. Class names and subjects are
// loaded on every showing instead.
subjectmaster::subjectmaster(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::subjectmaster)
{
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);

    saveOnEnterKeys(this, [this] { on_btnSaveSubject_clicked(); });

    QTableWidget *table = ui->tableSubjects;
    // The columns are hidden id, class, name, code, and an Edit button in column 4.
    table->setColumnCount(5);
    table->setHorizontalHeaderLabels({QStringLiteral("Internal ID"), QStringLiteral("Target Class"),
                                      QStringLiteral("Subject Nomenclature Name"),
                                      QStringLiteral("Unique Subject Code"), QStringLiteral("Action")});
    QHeaderView *header = table->horizontalHeader();
    // The id and button columns take only the width of their contents, and the three text columns
    // share the rest.
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    header->setSectionResizeMode(3, QHeaderView::Stretch);
    header->setSectionResizeMode(4, QHeaderView::ResizeToContents);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setColumnHidden(0, true);

    initDatabase();
    // Nothing is loaded here: the first showing fills the combo and the list.
}

subjectmaster::~subjectmaster()
{
    delete ui;
}

void subjectmaster::initDatabase()
{
    // This is the box initDatabase is given for reporting a failure; it shows the handle's last
    // error text.
    const auto failureBox = [this](const QSqlDatabase &db) {
        Prompts::critical(this, QStringLiteral("Database Storage Error"),
                          QStringLiteral("Failed to access persistent engine pipelines: ") + db.lastError().text());
    };
    m_db = ::initDatabase(DbForm::Bare, this, {SubjectMasterData::createTableStatement()}, failureBox);
}

void subjectmaster::showEvent(QShowEvent *event)
{
    // The base class runs first. The refill then picks up classes and subjects added on other
    // screens since the last showing.
    QWidget::showEvent(event);
    loadClassCombo();
    loadSubjectData();
}

void subjectmaster::loadClassCombo()
{
    // With a closed database the combo keeps whatever it held, which is nothing before the first
    // successful fill.
    if (!m_db.isOpen())
        return;
    QComboBox *combo = ui->cmbClass;
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItem(SubjectMasterData::kClassPlaceholder);
    combo->addItems(SubjectMasterData::loadClassNames(m_db));
    combo->setCurrentIndex(0);
}

void subjectmaster::loadSubjectData()
{
    QTableWidget *table = ui->tableSubjects;
    const QSignalBlocker blocker(table);
    // Removing the rows also deletes their Edit buttons, because the table owns its cell widgets.
    table->setRowCount(0);

    QFont codeFont = table->font();
    // The code font copies the table font with a different family and bold. If the family is
    // missing, Qt substitutes another font.
    codeFont.setFamilies({QStringLiteral("Segoe UI")});
    codeFont.setBold(true);

    const RowsResult read = SubjectMasterData::loadSubjects(m_db);
    for (const QStringList &values : read.rows) {
        const int row = table->rowCount();
        table->insertRow(row);
        const QString id = values.value(0);
        const QString className = values.value(1);
        const QString name = values.value(2);
        const QString code = values.value(3);

        table->setItem(row, 0, readOnlyItem(id));
        table->setItem(row, 1, readOnlyItem(className));
        table->setItem(row, 2, readOnlyItem(name));
        QTableWidgetItem *codeItem = readOnlyItem(code);
        codeItem->setFont(codeFont);
        table->setItem(row, 3, codeItem);

        auto *edit = new QPushButton(QStringLiteral("Edit"));
        edit->setCursor(Qt::PointingHandCursor);
        edit->setStyleSheet(QString::fromLatin1(kEditButtonStyle));
        // The lambda captures the row's values when the list is loaded, so Edit fills the form
        // with what was listed. The context object this drops the connection once the screen is
        // destroyed.
        connect(edit, &QPushButton::clicked, this, [this, id, className, name, code] {
            loadSubjectForEdit(id, className, name, code);
        });
        // The table takes ownership of the button.
        table->setCellWidget(row, 4, edit);
    }
}

void subjectmaster::on_tableSubjects_cellDoubleClicked(int row, int column)
{
    Q_UNUSED(column);
    QTableWidget *table = ui->tableSubjects;
    // A missing cell reads as empty text. The clicked column is ignored, so a double-click
    // anywhere in the row loads the whole row.
    const auto cellText = [table, row](int c) {
        const QTableWidgetItem *item = table->item(row, c);
        return item ? item->text() : QString();
    };
    loadSubjectForEdit(cellText(0), cellText(1), cellText(2), cellText(3));
}

void subjectmaster::loadSubjectForEdit(const QString &id, const QString &className, const QString &name,
                                       const QString &code)
{
    // toInt returns 0 for empty or non-numeric text, so a row without a readable id sets 0 here,
    // not -1.
    editSubjectId = id.toInt();
    // A class no longer offered leaves the placeholder, so a save cannot put
    // the subject under whichever class happened to be chosen before.
    selectTextOrPlaceholder(ui->cmbClass, className);
    ui->txtSubjectName->setText(name);
    ui->txtSubjectCode->setText(code);
    ui->txtSubjectName->setFocus();
}

void subjectmaster::resetForm()
{
    ui->txtSubjectName->clear();
    ui->txtSubjectCode->clear();
    ui->cmbClass->setCurrentIndex(0);
    editSubjectId = -1;
}

void subjectmaster::on_btnSaveSubject_clicked()
{
    // The placeholder's text is read as it stands; unlike the section screen, the index is not
    // checked here, so rejection is left to inputValid.
    const QString className = ui->cmbClass->currentText().trimmed();
    const QString name = ui->txtSubjectName->text().trimmed();
    const QString code = SubjectMasterData::normaliseCode(ui->txtSubjectCode->text());

    if (!SubjectMasterData::inputValid(className, name, code)) {
        Prompts::warning(this, QStringLiteral("Validation Failed"),
                         QStringLiteral("Class, Subject Name, and Subject Code are all mandatory fields."));
        return;
    }

    const SubjectMasterData::SaveResult saved =
        SubjectMasterData::saveSubject(m_db, editSubjectId, className, name, code);
    // A refusal keeps the typed values and the edit target, so the user can correct the text and
    // save again.
    if (!saved.ok && saved.refused) {
        Prompts::warning(this, FieldText::refusalTitle(), saved.error);
        return;
    }
    if (!saved.ok) {
        QString text = QStringLiteral("Database execution pipeline aborted: ") + saved.error;
        // vanished means the row being edited no longer exists.
        if (saved.vanished) {
            // Nothing is left to update: the typed values stay and the next
            // save registers them as a new subject.
            editSubjectId = -1;
            text += QStringLiteral(" Save again to register it as a new subject.");
        }
        Prompts::critical(this, QStringLiteral("SQL Write Processing Error"), text);
        return;
    }

    // updated tells whether an existing subject was changed or a new one added, and picks the word
    // used in the message.
    Prompts::information(this, QStringLiteral("Configuration Saved"),
                         QStringLiteral("Subject entry [%1 - %2] successfully %3 for %4.")
                             .arg(code, name,
                                  saved.updated ? QStringLiteral("updated") : QStringLiteral("registered"),
                                  className));
    // resetForm sets editSubjectId back to -1, so the next save adds a new subject instead of
    // updating this one again.
    resetForm();
    loadSubjectData();
    ui->txtSubjectName->setFocus();
}

void subjectmaster::on_btnDeleteSubject_clicked()
{
    QTableWidget *table = ui->tableSubjects;
    const int row = table->currentRow();
    // currentRow is -1 with no selection. A row without an id cell is refused as well.
    if (row < 0 || !table->item(row, 0)) {
        Prompts::warning(this, QStringLiteral("Selection Missing Error"),
                         QStringLiteral("Please select an active subject row inside the grid first."));
        return;
    }

    const QString id = table->item(row, 0)->text().trimmed();
    // Missing cells fall back to an empty code and to "Selected Course" for the name, both used
    // only in the confirmation text.
    const QString code = table->item(row, 3) ? table->item(row, 3)->text().trimmed() : QString();
    const QString name = table->item(row, 2) ? table->item(row, 2)->text().trimmed() : QStringLiteral("Selected Course");

    if (!Prompts::confirmDestructive(this, QStringLiteral("Confirm Deletion"),
                                     QStringLiteral("Permanently drop subject entry: %1 (%2)?").arg(code, name)))
        return;

    const WriteResult deleted = SubjectMasterData::deleteSubject(m_db, id);
    if (!deleted.ok) {
        Prompts::critical(this, QStringLiteral("Processing Exception"),
                          QStringLiteral("Database write failure: ") + deleted.error);
        return;
    }
    // The form is reset after every delete, so a deleted subject cannot remain the target of an
    // update through editSubjectId.
    resetForm();
    loadSubjectData();
}
