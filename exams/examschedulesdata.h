// The exam routine's SQL: its table, the routine grid of one class and exam type, and saving it.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace ExamSchedulesData {

// The routine's own table (one row per class, exam type and subject name).
QString createTableStatement();

// One subject's line of the routine.
struct RoutineRow
{
    QString code;
    QString name;
    QString date;
    QString time;
    QString room;
};

// Every subject of every class, by code as text, each with the date, time
// and room stored for this class and exam type under its name (empty texts
// when none is stored). All texts trimmed. A failed subject read gives no
// rows; a failed routine read leaves the dates empty.
QList<RoutineRow> loadRoutine(const QSqlDatabase &db, const QString &className, const QString &examType);

struct SaveResult
{
    bool ok = false;
    int saved = 0;   // rows written (rows without a date are skipped)
    QString error;   // the driver's text when a statement or the commit failed, or the refusal's words
    bool refused = false; // a typed text may not be stored (FieldText): nothing was written
};

// Writes every row that has a date, trimmed, as an insert-or-update on the
// class, exam type and subject name, in one transaction: a failed statement
// or commit leaves the table as it was. The date, time and room typed into a
// row that is written are held to the rule of every stored text first (a
// control character, half a character, past its bound): refused, nothing is
// written.
SaveResult saveRoutine(const QSqlDatabase &db, const QString &className, const QString &examType,
                       const QList<RoutineRow> &rows);

} // namespace ExamSchedulesData
