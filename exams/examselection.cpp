// What the exam screens offer for choosing: the exam types, the class, section and subject lists, and which texts count as a choice.
#include "exams/examselection.h"

#include "core/masterlists.h"
#include "core/proposedsession.h"
#include "core/sessionclasses.h"
#include "academic/sectionmasterdata.h"
#include "academic/subjectteacherdata.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QSqlQuery>

#include <algorithm>

namespace ExamSelection {

QStringList examTypes()
{
    return {QStringLiteral("Quarterly Exam"), QStringLiteral("Half Yearly Exam"), QStringLiteral("Annual Exam"),
            QStringLiteral("Unit Test - I"), QStringLiteral("Unit Test - II")};
}

bool classChosen(const QString &classText)
{
    // The placeholder contains "---", so while it is shown no class counts as chosen.
    return !classText.isEmpty() && !classText.contains(QStringLiteral("---"));
}

bool sectionChosen(const QString &sectionText)
{
    return !sectionText.isEmpty() && !sectionText.contains(QStringLiteral("--- Select"));
}

bool coversAllSections(const QString &sectionText)
{
    return sectionText.contains(kAllSections, Qt::CaseInsensitive);
}

namespace {

// The sessions a table's rows name, each once: one look into an index that
// begins with the session for each of them, not a read of every row.
QStringList sessionsIn(const QSqlDatabase &db, const QString &table, const QString &column)
{
    // The names are the program's own, never input.
    const QString next = QStringLiteral("SELECT %2 FROM %1 WHERE %2 > v ORDER BY %2 LIMIT 1").arg(table, column);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    QStringList sessions;
    // Each step of the recursive query looks up the smallest value greater than the last through
    // the ORDER BY … LIMIT 1 subquery, and stops once it yields NULL. For 2022-23 and 2023-24 the
    // steps are 2022-23, then 2023-24, then NULL. A failed exec gives an empty list.
    if (!query.exec(QStringLiteral("WITH RECURSIVE s(v) AS (SELECT (SELECT %2 FROM %1 WHERE %2 IS NOT NULL "
                                   "ORDER BY %2 LIMIT 1) UNION ALL SELECT (%3) FROM s WHERE v IS NOT NULL) "
                                   "SELECT v FROM s WHERE v IS NOT NULL")
                        .arg(table, column, next)))
        return sessions;
    while (query.next())
        sessions << query.value(0).toString();
    return sessions;
}

} // namespace

AcademicSession::Choice sessionChoice(const QSqlDatabase &db, const QDate &day)
{
    QStringList stored = sessionsIn(db, QStringLiteral("student_sessions"), QStringLiteral("academic_session"));
    for (const QString &session :
         sessionsIn(db, QStringLiteral("marks_entry"), QStringLiteral("academic_session"))) {
        // Sessions found only in marks are appended, and one already taken from student_sessions
        // is not added twice.
        if (!stored.contains(session))
            stored << session;
    }
    // The latest first, as the other screens list the stored sessions.
    std::sort(stored.begin(), stored.end(), std::greater<QString>());
    // The descending text order puts "2024-25" before "2023-24".
    return AcademicSession::choice(db, day, stored);
}

void fillSessionBox(QComboBox *box, const QSqlDatabase &db)
{
    // The box emits no signals while it is filled, so its handlers never hear of this fill.
    const QSignalBlocker blocker(box);
    offerSessions(box, [db](const QDate &today) { return sessionChoice(db, today); });
}

QStringList loadClassNames(const QSqlDatabase &db)
{
    return SectionMasterData::loadClassNames(db);
}

void fillClassBox(QComboBox *box, const QSqlDatabase &db, const QString &session)
{
    // Index 0 is the placeholder, so only an index above it counts as a class the clerk chose.
    const QString chosen = box->currentIndex() > 0 ? box->currentText() : QString();
    const QStringList classes = SessionClasses::ofSession(db, session.trimmed());
    const bool keeps = !chosen.isEmpty() && classes.contains(chosen.trimmed());
    {
        const QSignalBlocker blocker(box);
        box->clear();
        box->addItem(kClassPlaceholder);
        box->addItems(classes);
        // The +1 skips the placeholder: class "V" at list position 3 sits at box index 4. Without
        // a match, -1 is set while the box is blocked.
        box->setCurrentIndex(keeps ? int(classes.indexOf(chosen.trimmed())) + 1 : -1);
    }
    // Moving from -1 to 0 outside the blocker makes the box emit the change, so its handlers clear
    // the sections and subjects.
    if (!keeps)
        box->setCurrentIndex(0);
}

QStringList loadSectionsOfClass(const QSqlDatabase &db, const QString &className)
{
    return SubjectTeacherData::loadSectionsOfClass(db, className);
}

QList<Subject> loadSubjectsOfClass(const QSqlDatabase &db, const QString &className)
{
    const RowsResult read = readTrimmedRows(
        db, QStringLiteral("SELECT subject_code, subject_name, id FROM subjects WHERE class_name = :cls "
                           "ORDER BY subject_code ASC"),
        {{QStringLiteral(":cls"), className.trimmed()}});
    QList<Subject> subjects;
    subjects.reserve(read.rows.size());
    // A missing or non-numeric id reads as 0.
    for (const QStringList &row : read.rows)
        subjects.append({row.value(0), row.value(1), row.value(2).toLongLong()});
    return subjects;
}

QString subjectText(const Subject &subject)
{
    return QStringLiteral("%1 - %2").arg(subject.code, subject.name);
}

QString subjectCodeFromText(const QString &comboText)
{
    const QString text = comboText.trimmed();
    const int cut = text.indexOf(QStringLiteral(" - "));
    // Only the first " - " splits the text: "MATH - Algebra - II" gives "MATH". A code that itself
    // holds " - " would be cut short.
    return cut < 0 ? text : text.left(cut).trimmed();
}

} // namespace ExamSelection
