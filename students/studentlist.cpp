// The student list: the read-only directory of every admitted student with filters and footer counters.
#include "students/studentlist.h"
#include "ui_studentlist.h"

#include "core/academicsession.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/masterwidgets.h"
#include "core/prompts.h"
#include "core/rowsinview.h"
#include "students/studentlistdata.h"

#include <QDebug>
#include <QSignalBlocker>
#include <QTableWidgetItem>

#include <algorithm>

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

// A session counter's label names the session it counts: "Current Session
// (26-27): 41".
QString sessionCountText(const QString &title, const QString &session, int count)
{
    QString text = title;
    if (!session.isEmpty())
        text += QStringLiteral(" (") + AcademicSession::shortText(session) + QLatin1Char(')');
    return text + QStringLiteral(": ") + QString::number(count);
}

} // namespace

StudentList::StudentList(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::StudentList)
{
    ui->setupUi(this);
    initDatabase();
    // Thousands of students: the list holds every student's key and reads
    // and makes the cells of the rows in view.
    QTableWidget *table = ui->tableStudentList;
    m_rows = new RowsInView(
        table, [this](const QList<qint64> &keys) { return studentRowsOf(m_db, keys); },
        [table](int row, const QStringList &values) {
            for (int column = 0; column < values.size(); ++column) {
                auto *item = new QTableWidgetItem(values.at(column));
                item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
                table->setItem(row, column, item);
            }
        });
    // Names are widened to the names in view ("Venkata ..." at 140 px).
    keepNamesReadable(table, {2, 6, 7}, ColumnRoom::OwnWidth); // student's, father's and mother's name
    // The rows are read as they come into view, long after the list was
    // filled: a read that fails then is said, not left as blank rows.
    m_rows->setReadFailedHandler([this](const QString &error) {
        qDebug() << "Data Load Error:" << error;
        Prompts::critical(this, QStringLiteral("Load Error"), rowsNotReadText(error));
    });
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
    // The sessions by the rule every screen offers them, with those the
    // students are stored in; the session chosen stays chosen.
    QComboBox *sessions = ui->cmbFilterSession;
    const QString chosenSession = chosenFilter(sessions);
    refill(sessions, sessions->itemText(0),
           AcademicSession::choice(m_db, Clock::today(), storedSessions(m_db)).sessions);
    if (!chosenSession.isEmpty()) {
        const QSignalBlocker blocker(sessions);
        sessions->setCurrentIndex(
            std::max(0, sessions->findText(chosenSession, Qt::MatchExactly | Qt::MatchCaseSensitive)));
    }
    refill(ui->cmbFilterClass, QStringLiteral("--- All Classes ---"), loadClassNames(m_db));
    refill(ui->cmbFilterSection, QStringLiteral("--- All Sections ---"), loadSectionNames(m_db));
}

void StudentList::loadStudentList()
{
    if (!m_db.isOpen())
        return;
    const KeyList read = studentKeys(m_db);
    if (!read.ok)
        qDebug() << "Data Load Error:" << read.error;
    m_rows->setKeys(read.keys); // every earlier row goes; a failed read lists nothing

    // The current session is the institution's, as every screen proposes it.
    const Counters counters = loadCounters(m_db, AcademicSession::institution(m_db, Clock::today()));
    ui->lblCount->setText(QStringLiteral("Total Students Found: %1").arg(counters.total));
    ui->lblLastYearCount->setText(
        sessionCountText(QStringLiteral("Previous Session"), counters.previousSession, counters.previousCount));
    ui->lblCurrentYearCount->setText(
        sessionCountText(QStringLiteral("Current Session"), counters.currentSession, counters.currentCount));
    ui->lblFirstYearCount->setText(QStringLiteral("New Admissions : %1").arg(counters.newAdmissions));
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

    const KeyList found = searchStudentKeys(m_db, filter);
    m_rows->setKeys(found.keys); // a failed search lists nothing
    ui->lblCount->setText(QStringLiteral("Total Students Found: %1").arg(found.keys.size()));
}

void StudentList::on_btnResetFilters_clicked()
{
    ui->searchLineEdit->clear();
    ui->cmbFilterSession->setCurrentIndex(0);
    ui->cmbFilterClass->setCurrentIndex(0);
    ui->cmbFilterSection->setCurrentIndex(0);
    loadStudentList();
}
