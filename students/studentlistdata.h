// The student list's SQL: the directory of every student, its filters and its four footer counters.
#pragma once

#include "core/keyedrows.h"
#include "core/masterlists.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace StudentListData {

// The 14 columns the list shows, in order.
QStringList listColumns();

// The conditions of a search; an empty value adds no condition.
struct Filter
{
    QString text;      // anywhere in name, admission no, roll no, father's name or Aadhar no (LIKE)
    QString session;   // exact
    QString className; // exact, case included
    QString section;   // exact, case included
};

// The keys (student ids) of every student and of those a search finds,
// newest first, and the list's rows of given keys, each value trimmed (NULL
// as empty): the screen reads only the rows it shows (RowsInView).
KeyList studentKeys(const QSqlDatabase &db);
KeyList searchStudentKeys(const QSqlDatabase &db, const Filter &filter);
RowsResult studentRowsOf(const QSqlDatabase &db, const QList<qint64> &keys);

// The footer's counters; a failed count is 0. The two session counters
// count the institution's session and the one before it, and carry the
// sessions they counted, which their labels name.
struct Counters
{
    int total = 0;
    QString previousSession; // empty when the current one is no session text ("2025-2026")
    int previousCount = 0;
    QString currentSession;
    int currentCount = 0;
    int newAdmissions = 0; // class contains "1st yr" or "11th" (trimmed, any case), every session
};

Counters loadCounters(const QSqlDatabase &db, const QString &currentSession);

// The sessions students are stored in, newest first, as stored (the filter
// compares them exactly). Empty when the read fails.
QStringList storedSessions(const QSqlDatabase &db);

// Class names in list order and the distinct section names of all classes,
// trimmed. Empty when the read fails.
QStringList loadClassNames(const QSqlDatabase &db);
QStringList loadSectionNames(const QSqlDatabase &db);

} // namespace StudentListData
