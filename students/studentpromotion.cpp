// Student promotion: moves the ticked students of a class and section to another session, class and section at once.
#include "students/studentpromotion.h"
#include "ui_studentpromotion.h"

#include "core/academicsession.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/prompts.h"
#include "core/proposedsession.h"
#include "core/screenwindow.h"
#include "core/sessionclasses.h"
#include "students/sessionmovewords.h"
#include "students/studentpromotiondata.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidgetItem>

using namespace StudentPromotionData;

namespace {

QTableWidgetItem *plainItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

void refill(QComboBox *combo, const QString &placeholder, const QStringList &names = {})
{
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItem(placeholder);
    combo->addItems(names);
}

} // namespace

studentpromotion::studentpromotion(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::studentpromotion)
{
    setWindowFlags(kScreenWindowFlags);
    ui->setupUi(this);
    initDatabase();

    QTableWidget *table = ui->tableStudents;
    table->setColumnCount(5);
    table->setHorizontalHeaderLabels({QStringLiteral("Promotion Status"), QStringLiteral("Admission Number"),
                                      QStringLiteral("Student Full Name"), QStringLiteral("Assigned Roll No"),
                                      QStringLiteral("Father's Name")});
    QHeaderView *header = table->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    header->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(4, QHeaderView::Stretch);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);

    // The Session follows the day until the clerk chooses one; while a list
    // is fetched it keeps the year the list belongs to.
    keepSessionWhile(ui->cmbFromSession, [this] { return !m_fetched.session.isEmpty(); });
    loadClassCombos();
    // Connected after the first fill: the target follows the source from
    // then on, whether the clerk chose it or the day moved it on.
    connect(ui->cmbFromSession, &QComboBox::currentTextChanged, this,
            [this](const QString &session) { proposeNextSession(session); });
}

studentpromotion::~studentpromotion()
{
    delete ui;
}

void studentpromotion::initDatabase()
{
    m_db = takeConnection();
}

void studentpromotion::loadClassCombos()
{
    const QSignalBlocker fromBlocker(ui->cmbFromClass);
    const QSignalBlocker toBlocker(ui->cmbToClass);
    refill(ui->cmbFromClass, QStringLiteral("--- Select Class/Sem ---"));
    refill(ui->cmbToClass, QStringLiteral("--- Target Class/Sem ---"));
    refill(ui->cmbFromSection, QStringLiteral("--- Select Branch ---"));
    refill(ui->cmbToSection, QStringLiteral("--- Target Branch ---"));
    // Students are fetched from the class they stand in, which a class taken
    // off the list (or renamed) keeps; they are promoted into today's classes.
    ui->cmbFromClass->addItems(SessionClasses::standingNow(m_db));
    ui->cmbToClass->addItems(SessionClasses::listed(m_db));
    loadSessionCombos();
}

AcademicSession::Choice studentpromotion::sessionsOfDay(const QDate &day) const
{
    // The year to leave: where the chosen class's students still to be
    // promoted stand (any class's while none is chosen), measured from the
    // school's session as every box proposes it.
    AcademicSession::Choice sessions = sourceSessions(m_db, day);
    const QString className = ui->cmbFromClass->currentText().trimmed();
    const bool real = !className.isEmpty() && !isPlaceholder(className);
    sessions.proposed = proposedSession(studentsToPromote(m_db, real ? className : QString(), day).rows,
                                        AcademicSession::institution(m_db, day));
    if (!sessions.sessions.contains(sessions.proposed))
        sessions.sessions << sessions.proposed;
    return sessions;
}

void studentpromotion::loadSessionCombos()
{
    // The Session by the rule every session box follows: proposed afresh
    // on every showing while the clerk has not chosen one.
    {
        const QSignalBlocker blocker(ui->cmbFromSession);
        offerSessions(ui->cmbFromSession, [this](const QDate &day) { return sessionsOfDay(day); });
    }
    QStringList sessions;
    for (int index = 0; index < ui->cmbFromSession->count(); ++index)
        sessions << ui->cmbFromSession->itemText(index);
    {
        const QSignalBlocker blocker(ui->cmbToSession);
        ui->cmbToSession->clear();
        ui->cmbToSession->addItems(targetSessions(sessions));
    }
    proposeNextSession(ui->cmbFromSession->currentText());
}

void studentpromotion::proposeNextSession(const QString &fromSession)
{
    const QString next = AcademicSession::next(fromSession.trimmed());
    if (next.isEmpty())
        return;
    if (ui->cmbToSession->findText(next, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        ui->cmbToSession->addItem(next);
    ui->cmbToSession->setCurrentText(next);
}

void studentpromotion::on_cmbFromClass_currentTextChanged(QString className)
{
    const bool real = !className.isEmpty() && !isPlaceholder(className);
    refill(ui->cmbFromSection, QStringLiteral("--- Select Branch ---"),
           real ? loadSourceSections(m_db, className) : QStringList());
    // A session the operator chose stays; otherwise the class's own year to
    // leave is proposed (heard: the target follows).
    if (holdsProposal(ui->cmbFromSession))
        proposeSession(ui->cmbFromSession, [this](const QDate &day) { return sessionsOfDay(day); });
}

void studentpromotion::on_cmbToClass_currentTextChanged(QString className)
{
    const bool real = !className.isEmpty() && !isPlaceholder(className);
    refill(ui->cmbToSection, QStringLiteral("--- Target Branch ---"), real ? loadTargetSections(m_db) : QStringList());
}

void studentpromotion::on_btnFetch_clicked()
{
    const QString session = ui->cmbFromSession->currentText().trimmed();
    const QString className = ui->cmbFromClass->currentText().trimmed();
    const QString section = ui->cmbFromSection->currentText().trimmed();
    if (isPlaceholder(className) || isPlaceholder(section) || session.isEmpty() || section.isEmpty()) {
        ui->tableStudents->setRowCount(0);
        m_fetched = Fetched();
        ui->lblFetchedList->clear();
        Prompts::warning(this, QStringLiteral("Coordinates Missing"),
                         QStringLiteral("Please select a valid Session, Class/Sem, and Branch before fetching "
                                        "students."));
        return;
    }
    fetch(session, className, section);
}

void studentpromotion::fetch(const QString &session, const QString &className, const QString &section)
{
    QTableWidget *table = ui->tableStudents;
    table->setRowCount(0);
    m_fetched = Fetched();
    ui->lblFetchedList->clear();

    const RowsResult fetched = fetchStudents(m_db, session, className, section);
    if (!fetched.ok) {
        Prompts::critical(this, QStringLiteral("Database Error"),
                          QStringLiteral("Data extraction failed: ") + fetched.error);
        return;
    }

    {
        const QSignalBlocker quiet(table);
        table->setRowCount(fetched.rows.size());
        for (int row = 0; row < fetched.rows.size(); ++row) {
            const QStringList &values = fetched.rows.at(row);
            auto *tick = new QTableWidgetItem(QStringLiteral("  Promote"));
            tick->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            tick->setCheckState(Qt::Checked);
            table->setItem(row, 0, tick);
            table->setItem(row, 1, plainItem(values.value(0)));
            table->setItem(row, 2, plainItem(values.value(1)));
            QTableWidgetItem *roll = plainItem(values.value(2));
            roll->setTextAlignment(Qt::AlignCenter);
            table->setItem(row, 3, roll);
            table->setItem(row, 4, plainItem(values.value(3)));
        }
    }

    if (fetched.rows.isEmpty()) {
        Prompts::information(this, QStringLiteral("No Records"),
                             noRecordsText(session, className, section,
                                           studentsToPromote(m_db, className, Clock::today())));
        return;
    }
    m_fetched = {session, className, section};
    ui->lblFetchedList->setText(fetchedListText(session, className, section, int(fetched.rows.size())));
}

void studentpromotion::on_btnPromote_clicked()
{
    QTableWidget *table = ui->tableStudents;
    if (table->rowCount() == 0) {
        Prompts::warning(this, QStringLiteral("Data Missing"),
                         QStringLiteral("The table is empty. Please fetch students first."));
        return;
    }

    // The students leave the year they were fetched in, whatever the boxes
    // show now (a screen shown again proposes its sessions afresh).
    const QString fromSession = m_fetched.session;
    SessionMove::Place target;
    target.session = ui->cmbToSession->currentText().trimmed();
    target.className = ui->cmbToClass->currentText().trimmed();
    target.section = ui->cmbToSection->currentText().trimmed();

    if (isPlaceholder(target.className) || isPlaceholder(target.section) || target.session.isEmpty()
        || target.section.isEmpty()) {
        Prompts::warning(this, QStringLiteral("Target Missing"),
                         QStringLiteral("Please select a valid Target Session, Target Class/Sem, and Target "
                                        "Branch."));
        return;
    }
    // A promotion only moves on: into the session it leaves it would
    // rewrite that year, into an earlier one a year that is over.
    const QString refusal = sessionRefusal(fromSession, target.session);
    if (!refusal.isEmpty()) {
        Prompts::warning(this, QStringLiteral("Logical Error"), refusal);
        return;
    }

    QStringList ticked;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *tick = table->item(row, 0);
        const QTableWidgetItem *number = table->item(row, 1);
        if (!tick || !number || tick->checkState() != Qt::Checked)
            continue;
        ticked << number->text().trimmed();
    }

    // A year left out, or a year that is over entered, is asked first,
    // naming it and what the students will owe for it.
    const SessionMove::Promotion promotion{ticked, fromSession, target};
    if (SessionMove::promotionAsks(promotion, Clock::today())) {
        qint64 dueAfter = 0;
        QString error;
        if (!SessionMove::promotionDueAfter(m_db, promotion, Clock::today(), &dueAfter, &error)) {
            Prompts::critical(this, QStringLiteral("Database Error"), QStringLiteral("Transaction aborted: ") + error);
            return;
        }
        const SessionMove::Question asked = SessionMove::promotionQuestion(promotion, dueAfter, Clock::today());
        if (Prompts::question(this, asked.title, asked.text, asked.buttons, asked.defaultButton) != QMessageBox::Yes)
            return;
    }
    if (!Prompts::confirmDestructive(this, QStringLiteral("Confirm Academic Promotion"),
                                     QStringLiteral("Are you sure you want to promote the selected students into %1 - %2 for "
                                                    "Period (%3)?")
                                         .arg(target.className, target.section, target.session)))
        return;

    const PromotionResult promoted = promoteStudents(m_db, promotion, Clock::today());
    if (promoted.refused) {
        Prompts::warning(this, QStringLiteral("Promotion Refused"), promoted.error);
        return;
    }
    if (!promoted.ok) {
        Prompts::critical(this, QStringLiteral("Database Error"), QStringLiteral("Transaction aborted: ") + promoted.error);
        return;
    }
    Prompts::information(this, QStringLiteral("Success"),
                         QStringLiteral("%1 students successfully promoted! Their roll numbers have been reset.")
                                 .arg(promoted.promoted)
                             + QStringLiteral("\n\n")
                             + QStringLiteral("They are now in %1 (%2 - %3).")
                                   .arg(target.session, target.className, target.section));
    // What is left of the class in the year it was fetched in.
    const Fetched left = m_fetched;
    fetch(left.session, left.className, left.section);
}
