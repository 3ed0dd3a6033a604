// The student list: the read-only directory of every admitted student with filters and footer counters.
#include "students/studentlist.h"
#include "ui_studentlist.h"

#include "core/database.h"
#include "students/studentlistdata.h"

#include <QDebug>
#include <QSignalBlocker>
#include <QTableWidgetItem>

using namespace StudentListData;

namespace {

// A choice counts from index 1: the first item of each filter means "all".
QString chosenFilter(const QComboBox *combo)
{
    return combo->currentIndex() >= 1 ? combo->currentText() : QString();
}

void refill(QComboBox *combo, const QString &first, const QStringList &names)
{
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItem(first);
    combo->addItems(names);
}

} // namespace

StudentList::StudentList(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::StudentList)
{
    ui->setupUi(this);
    initDatabase();
}

StudentList::~StudentList()
{
    delete ui;
}

void StudentList::initDatabase()
{
    m_db = takeConnection();
}

void StudentList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    loadFilterCombos();
    loadStudentList();
}

void StudentList::loadFilterCombos()
{
    if (!m_db.isOpen())
        return;
    refill(ui->cmbFilterClass, QStringLiteral("--- All Classes ---"), loadClassNames(m_db));
    refill(ui->cmbFilterSection, QStringLiteral("--- All Sections ---"), loadSectionNames(m_db));
}

void StudentList::loadStudentList()
{
    if (!m_db.isOpen())
        return;
    ui->tableStudentList->setRowCount(0);
    const RowsResult read = loadAllStudents(m_db);
    if (!read.ok)
        qDebug() << "Data Load Error:" << read.error;
    fillRows(read.rows);

    const Counters counters = loadCounters(m_db);
    ui->lblCount->setText(QStringLiteral("Total Students Found: %1").arg(counters.total));
    ui->lblLastYearCount->setText(QStringLiteral("Previous Session (25-26): %1").arg(counters.previousSession));
    ui->lblCurrentYearCount->setText(QStringLiteral("Current Session (26-27): %1").arg(counters.currentSession));
    ui->lblFirstYearCount->setText(QStringLiteral("New Admissions : %1").arg(counters.newAdmissions));
}

void StudentList::fillRows(const QList<QStringList> &rows)
{
    QTableWidget *table = ui->tableStudentList;
    table->setUpdatesEnabled(false);
    table->setRowCount(rows.size());
    {
        // New rows repaint once at the end; the change signal of each of the
        // tens of thousands of cells has nothing to tell anyone.
        const QSignalBlocker quiet(table->model());
        for (int row = 0; row < rows.size(); ++row) {
            const QStringList &values = rows.at(row);
            for (int column = 0; column < values.size(); ++column) {
                auto *item = new QTableWidgetItem(values.at(column));
                item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
                table->setItem(row, column, item);
            }
        }
    }
    table->setUpdatesEnabled(true);
    table->viewport()->update();
}

void StudentList::on_btnSearch_clicked()
{
    if (!m_db.isOpen())
        return;
    Filter filter;
    filter.text = ui->searchLineEdit->text().trimmed();
    filter.session = chosenFilter(ui->cmbFilterSession);
    filter.className = chosenFilter(ui->cmbFilterClass);
    filter.section = chosenFilter(ui->cmbFilterSection);

    ui->tableStudentList->setRowCount(0);
    const RowsResult found = searchStudents(m_db, filter);
    fillRows(found.rows); // a failed search lists nothing
    ui->lblCount->setText(QStringLiteral("Total Students Found: %1").arg(found.rows.size()));
}

void StudentList::on_btnResetFilters_clicked()
{
    ui->searchLineEdit->clear();
    ui->cmbFilterSession->setCurrentIndex(0);
    ui->cmbFilterClass->setCurrentIndex(0);
    ui->cmbFilterSection->setCurrentIndex(0);
    loadStudentList();
}
