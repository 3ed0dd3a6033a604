// Reading a marks file into the marks sheet: CSV records, the header, and the checks each line must pass.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace MarksImport {

// One CSV record and the file line it is on (counted from 1).
struct CsvRecord
{
    int line = 0;
    QStringList fields;
    QString error; // why the line cannot be read (a quote left open); empty when it can
};

// Splits CSV text into records as spreadsheet programs write them: fields
// separated by commas, quoted or not; inside quotes a doubled quote is one
// quote and a comma belongs to the field. Every line is one record: a quote
// still open at the end of a line makes that line a record with an error and
// never takes the lines after it into its field. A byte-order mark at the
// start is dropped; lines that hold nothing but blanks are skipped.
QList<CsvRecord> parseCsv(const QString &text);

// The seven columns of a marks file, as its first line names them:
// "Admission No", "Section", "Roll No", "Student Name", "Max Marks",
// "Pass Marks", "Obtained Marks".
QStringList expectedHeader();
// The names compared trimmed and in any letter case; the grid's own
// "Obtained Marks (*)" is taken too.
bool headerMatches(const QStringList &fields);

// A line taken into the grid, fields trimmed.
struct ImportedRow
{
    QString admissionNo;
    QString section;
    QString rollNo;
    QString studentName;
    QString maxMarks;
    QString passMarks;
    QString obtainedMarks;
};

struct ImportResult
{
    bool headerOk = false;
    QList<ImportedRow> rows;
    QStringList rejected;   // "Line 4: ..." for every line not taken
    QList<int> rejectedLines; // the same lines' numbers, in the same order
};

// Checks the records of a marks file (the first is the header). A line is
// taken when it has exactly seven fields; its admission number belongs to a
// student of the chosen class and section (`students`: admission number ->
// the student's own section) and comes once in the file; its section, when
// given, is the student's own (when empty, the student's own is filled in);
// the maximum is a number above 0, the pass mark a number from 0 to the
// maximum, and the obtained marks empty or a number from 0 to the maximum.
ImportResult checkRecords(const QList<CsvRecord> &records, const QHash<QString, QString> &students);

} // namespace MarksImport
