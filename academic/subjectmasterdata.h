// The subject list's SQL and rules: class choices, loading, adding, updating and deleting subjects.
#pragma once

#include "core/masterlists.h"

namespace SubjectMasterData {

inline const QString kClassPlaceholder = QStringLiteral("--- Select Class ---");

// The screen's own CREATE statement (the same text start-up runs).
QString createTableStatement();

// Every class name in the order the classes were added, trimmed; a name
// held by two classes comes twice.
QStringList loadClassNames(const QSqlDatabase &db);

// id, class_name, subject_name, subject_code of every subject, by class name
// and then code as text.
RowsResult loadSubjects(const QSqlDatabase &db);

// Codes are kept in capitals without surrounding blanks.
QString normaliseCode(const QString &typed);

// A class (not the placeholder), a name and a code are all given.
bool inputValid(const QString &className, const QString &name, const QString &code);

struct SaveResult
{
    bool ok = false;
    bool updated = false; // an update (editing) rather than an insert
    bool vanished = false; // the update found no row: the subject was deleted meanwhile
    QString error;        // driver's text, or why an update found nothing
    bool refused = false; // the values typed were refused (error says why in words); nothing was written
};

// Inserts a subject (editId -1) or updates the one with id editId. The code
// is stored upper-cased; the UNIQUE constraint on subject_code is the only
// duplicate check. A text that may not be stored (FieldText) or a code
// another subject holds is refused (refused). An update that finds no row (deleted meanwhile) fails.
// An update that renames the subject or changes its code, in its class,
// carries the class's marks rows of every session with it in the same
// transaction (where another subject of the class shares the old name, the
// rows of the old code only); a subject moved to another class leaves them.
SaveResult saveSubject(const QSqlDatabase &db, int editId, const QString &className, const QString &name,
                       const QString &code);

// Removes the one subjects row; allocations, timetables and marks keep the name.
WriteResult deleteSubject(const QSqlDatabase &db, const QString &idText);

} // namespace SubjectMasterData
