// The class list's SQL and rules: loading, adding and deleting classes.
#pragma once

#include "core/masterlists.h"

#include <QList>

namespace ClassMasterData {

// The screen's own CREATE statement (the same text start-up runs).
QString createTableStatement();

// id, class_name, class_code of every class, oldest first.
RowsResult loadClasses(const QSqlDatabase &db);

// Both the name and the code hold something besides blanks.
bool inputComplete(const QString &name, const QString &code);

// Adds a class with the trimmed name and code, in the letter case typed.
// Refused (WriteResult::refused) when a text may not be stored
// (FieldText) or the code is another class's: the UNIQUE constraint on
// class_code is the duplicate check.
WriteResult insertClass(const QSqlDatabase &db, const QString &name, const QString &code);

// Removes the one classes row; sections, subjects and the rest keep the name.
WriteResult deleteClass(const QSqlDatabase &db, const QString &idText);

// What the file holds under a class name in one session: the students
// recorded in the class that year, their marks of the class, and the
// class's fee structure entries for the year.
struct YearHoldings
{
    QString session;
    qint64 students = 0;
    qint64 marks = 0;
    qint64 feeEntries = 0;
};
struct HoldingsRead
{
    bool ok = false;
    QString error;
    QList<YearHoldings> years; // by session
};
HoldingsRead readHoldings(const QSqlDatabase &db, const QString &className);

// The delete's question: the confirmation, and when the class holds records
// in any year, each year's records and what becomes of them (they all stay
// on file under the name).
QString deleteQuestion(const QString &className, const HoldingsRead &holdings);

} // namespace ClassMasterData
