// Reading a marks file into the marks sheet: CSV records, the header, and the checks each line must pass.
#pragma once

#include "core/boundedtext.h"
#include "core/csv.h"
#include "exams/marksentrydata.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace MarksImport {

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

// The longest line a marks file may hold: seven fields at the bounds of
// their kinds of text (FieldText) and their quotes, with room to spare.
inline constexpr int kLineLimit = 4096;

struct ImportResult
{
    bool headerOk = false;
    QList<ImportedRow> rows;
    BoundedText::ItemList rejected; // "Line 4: ..." for every line not taken (the first few kept)
};

// Reads and checks the records of a marks file (the first is the header),
// one at a time: a file of any length is read in bounded memory. A line is
// taken when it has exactly seven fields, each fit to be stored as its kind
// of text (FieldText::problem: no control character, no half a character,
// none past its bound); its admission number belongs to a
// student of the chosen class and section (`students`: admission number ->
// the student's own section) in any letter case and with blanks around it,
// as the register matches a number, and comes once in the file; its
// section, when given, is the student's own by the same rule. The row
// carries the number and the section as the student's record holds them;
// the maximum is a number above 0, the pass mark a number from 0 to the
// maximum, and the obtained marks empty, a number from 0 to the maximum, or
// "AB" in any letter case for an absence (taken as "AB").
ImportResult checkRecords(CsvReader &reader, const QHash<QString, QString> &students);

// The grid row a taken line makes, beside what was on file for its student
// when the file was read. A line without an obtained mark fills nothing: its
// row shows the stored mark or absence, as a loaded row would, and a save
// leaves it alone. A file of one teacher's half of a class does not erase the
// other half's marks.
ImportedRow overStoredMark(ImportedRow row, const MarksEntryData::StoredMark &stored);

} // namespace MarksImport
