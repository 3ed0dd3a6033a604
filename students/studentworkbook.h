// Students in and out of xlsx workbooks: the import of new students from a sheet and the export of the student table.
#pragma once

#include "core/boundedtext.h"
#include "core/xlsxreader.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace StudentWorkbook {

// One row of the import sheet (row 1 is a header and never read): columns A
// to E hold the student's name, father's name, class, section and mobile.
struct ImportRow
{
    int sheetRow = 0;
    QString studentName;
    QString fatherName;
    QString className;
    QString section;
    QString mobile;
    QString problem; // why the row cannot be imported as read; empty when it can
};

// The most students one import takes: far above any school's intake, far
// below what would stall the register.
inline constexpr int kImportRowLimit = 50000;

// What the import's reading may take: the reader's part bound and, with the
// header, kImportRowLimit filled rows.
XlsxReader::Limits importLimits();

// The refusal of a sheet with more rows than kImportRowLimit.
QString tooManyRowsText(const QString &sheetName);

// Rows 2 to the sheet's last row, each cell trimmed, without the rows whose
// columns A to E hold nothing but blanks. A date in B to E is read as the
// date the sheet shows ("yyyy-MM-dd"). A row that holds something yet
// cannot be imported is kept with its problem, so that it is reported, not
// lost: a cell in A to E that could not be read, no name, a name that is a
// number, a date, a time or TRUE / FALSE rather than text, a time in B to
// E, or a cell the form would refuse too (StudentFields::problem: a control
// character, half a character, more than its column's bound).
QList<ImportRow> importRows(const XlsxReader::Sheet &sheet);

struct ImportOutcome
{
    bool ok = false;        // false: nothing was written (error says why)
    QString error;
    int imported = 0;
    BoundedText::ItemList skipped; // "Row 7 (Asha Verma): <why>", one per row not imported
    QString lastNumber;     // the admission number of the last imported row
};

// Adds the rows as new students in one transaction, each in a savepoint of
// its own: a row with a problem or whose insert fails is skipped and
// reported, the others stay. Each student gets the next admission number of today's year (a
// number that a stored record already holds is passed over), today's date
// and the session given; all other columns stay NULL.
ImportOutcome importStudents(const QSqlDatabase &db, const QList<ImportRow> &rows, const QString &session,
                             const QDate &today);

// The import's closing message: the count and, after it, the skipped rows
// (the first few named, the rest counted).
QString importReport(const ImportOutcome &outcome);

// The suggested export file: the home folder, "Students_Export_", today as
// "yyyy_MM_dd" and ".xlsx".
QString suggestedExportPath(const QDate &today);

// Writes the headers and rows (the student table's columns 0 to 24) as the
// export workbook: bold headers on "#E2E8F0", columns 15 wide, text cells.
bool exportStudents(const QString &path, const QStringList &headers, const QList<QStringList> &rows,
                    QString *error = nullptr);

// The refusal of an export whose reading of the students failed: a workbook
// of headers alone would pass for an export of nobody.
QString exportReadFailedText(const QString &error);

} // namespace StudentWorkbook
