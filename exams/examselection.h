// What the exam screens offer for choosing: the exam types, the class, section and subject lists, and which texts count as a choice.
#pragma once

#include "core/academicsession.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QComboBox;

namespace ExamSelection {

inline const QString kClassPlaceholder = QStringLiteral("--- Select Class ---");
inline const QString kSectionPlaceholder = QStringLiteral("--- Select Section ---");
inline const QString kSubjectPlaceholder = QStringLiteral("--- Select Subject ---");
inline const QString kAllSections = QStringLiteral("All Sections");

// The five exam types, in the order every exam screen offers them. They are
// stored as these very texts.
QStringList examTypes();

// The exam screens read a choice from the text, not the index: a class text
// that is empty or holds "---" is no choice; a section text is no choice when
// empty or holding "--- Select" (so "All Sections" counts).
bool classChosen(const QString &classText);
bool sectionChosen(const QString &sectionText);
// "All Sections" in any letter case: every section of the class.
bool coversAllSections(const QString &sectionText);

// What every exam screen's session box offers and proposes: the sessions by
// the rule every screen follows, with each session the school has students
// recorded in or marks of, the institution's session proposed.
AcademicSession::Choice sessionChoice(const QSqlDatabase &db, const QDate &day);
// Fills a session box with the choice for today, unheard (the screen fills
// the class box after it): the first fill proposes the institution's
// session, a later one (the screen's refresh) proposes it anew unless the
// clerk chose another, which stays. In between, an untouched proposal
// follows the day (offerSessions), heard as the clerk's choice would be.
void fillSessionBox(QComboBox *box, const QSqlDatabase &db);

// Each non-empty class name once, in the order the classes were added, trimmed.
QStringList loadClassNames(const QSqlDatabase &db);
// Fills a class box for a session: the placeholder, then the classes of the
// session (SessionClasses::ofSession), so that a class deleted or renamed
// since can still be chosen for the years it holds. The class chosen stays
// chosen, unheard, while the session offers it; otherwise the placeholder is
// chosen and the box's handlers hear of it.
void fillClassBox(QComboBox *box, const QSqlDatabase &db, const QString &session);
// The sections of one class, each once, in name order, trimmed.
QStringList loadSectionsOfClass(const QSqlDatabase &db, const QString &className);

// A subject as the subject box offers it.
struct Subject
{
    QString code;
    QString name;
    qint64 id = 0;    // its subjects row: a sheet finds the subject again by it
};

// The subjects of one class, in code order (as text), code and name trimmed.
QList<Subject> loadSubjectsOfClass(const QSqlDatabase &db, const QString &className);
// The subject box's text for a subject: "code - name".
QString subjectText(const Subject &subject);
// The subject code in the subject box's text: the text up to its first
// " - ", trimmed; the whole text, trimmed, when it holds no " - ".
QString subjectCodeFromText(const QString &comboText);

} // namespace ExamSelection
