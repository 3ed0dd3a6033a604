// A save or delete that the database refused by a UNIQUE or FOREIGN KEY rule, told in the office's words.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// The driver says "UNIQUE constraint failed: staff_master.mobile Unable to
// fetch row" or "FOREIGN KEY constraint failed": true, but a clerk cannot
// tell from it which field to change or what is still on file. Every save
// and delete that can meet such a rule passes its failure through here; the
// screen keeps its own title and first words ("Save failed: ") and shows
// these words after them.
namespace RefusalWords {

// The record a refused statement was about.
struct Subject
{
    QString table;
    QVariantMap values;  // a write: the values it stored, by column
    QString keyColumn;   // a delete: the column that names the row
    QVariant key;        //           and its value

    // A row written (inserted or updated) with these values.
    static Subject writing(const QString &table, const QVariantMap &values);
    // The row of table whose keyColumn holds key, deleted.
    static Subject deleting(const QString &table, const QVariant &key,
                            const QString &keyColumn = QStringLiteral("id"));
};

// The failure in words when it is a UNIQUE or FOREIGN KEY refusal:
// - a value another record already holds: "Another staff member already
//   has the mobile number "9876543210"." (several columns: "the same class,
//   section and academic year (Class 5, A, 2025-2026)");
// - a delete of a record others still refer to: "2 staff advances still
//   refer to this staff member." (each referring table counted);
// - a write referring to a record that is not there: "The staff member this
//   staff advance refers to does not exist; it may have been deleted
//   meanwhile."
// A write that found the file busy past the timeout gives busyDeskMessage();
// any other failure gives errorText as it is. Values are quoted only as far
// as a message may, a character no one-line text holds by its code
// (FieldText::quoted).
QString explain(const QSqlDatabase &db, const QString &errorText, const Subject &subject);
QString explain(const QSqlDatabase &db, const QSqlError &error, const Subject &subject);

// True when the text is one of the two refusals.
bool isUniqueRefusal(const QString &errorText);
bool isReferenceRefusal(const QString &errorText);

// What the office calls a table's record ("staff member", or with a count
// "2 staff advances") and a column ("mobile number"). Tables and columns
// without words of their own are named after themselves, underscores as
// blanks.
QString recordWords(const QString &table);
QString countedRecords(const QString &table, qint64 count);
QString fieldWords(const QString &table, const QString &column);

} // namespace RefusalWords
