// Students in and out of xlsx workbooks: the import of new students from a sheet and the export of the student table.
#include "students/studentworkbook.h"

#include "core/database.h"
#include "core/textformat.h"
#include "core/xlsxtablewriter.h"
#include "students/studentnumbering.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

namespace StudentWorkbook {

namespace {

// How many skipped rows the closing message names one by one.
constexpr int kListedSkips = 15;

} // namespace

XlsxReader::Limits importLimits()
{
    XlsxReader::Limits limits;
    limits.filledRows = kImportRowLimit + 1; // the header row is filled too
    return limits;
}

QString tooManyRowsText(const QString &sheetName)
{
    return QStringLiteral("The sheet \"%1\" holds more than %2 student rows, more than one import takes.\n"
                          "No student was imported. Split the list into smaller workbooks.")
        .arg(sheetName)
        .arg(kImportRowLimit);
}

QList<ImportRow> importRows(const XlsxReader::Sheet &sheet)
{
    static const QStringList kColumnTitles = {QStringLiteral("student name"), QStringLiteral("father's name"),
                                              QStringLiteral("class"), QStringLiteral("section"),
                                              QStringLiteral("mobile")};
    QList<ImportRow> rows;
    for (int row = 2; row <= sheet.lastRow; ++row) {
        ImportRow read;
        read.studentName = sheet.cell(row, 1).trimmed();
        // A name that could not be read is not a blank name: the row is
        // reported rather than dropped without a word.
        for (int column = 1; column <= kColumnTitles.size() && read.problem.isEmpty(); ++column) {
            const QString problem = sheet.problem(row, column);
            if (!problem.isEmpty())
                read.problem = QStringLiteral("the %1 in %2%3 could not be read: %4.")
                                   .arg(kColumnTitles.at(column - 1), QChar(u'A' + column - 1))
                                   .arg(row)
                                   .arg(problem);
        }
        if (read.studentName.isEmpty() && read.problem.isEmpty())
            continue;
        read.sheetRow = row;
        read.fatherName = sheet.cell(row, 2).trimmed();
        read.className = sheet.cell(row, 3).trimmed();
        read.section = sheet.cell(row, 4).trimmed();
        read.mobile = sheet.cell(row, 5).trimmed();
        rows << read;
    }
    return rows;
}

ImportOutcome importStudents(const QSqlDatabase &db, const QList<ImportRow> &rows, const QString &session,
                             const QDate &today)
{
    ImportOutcome outcome;
    ScopedTransaction transaction(db);
    if (!transaction.isActive()) {
        outcome.error = transaction.errorText();
        return outcome;
    }

    // The rows are numbered here, not through the form: each continues the
    // newest record's serial, as a proposal on the screen would.
    const QString prefix = StudentNumbering::admissionPrefix(today.year());
    qint64 serial = 1;
    {
        QSqlQuery newest(db);
        newest.prepare(QStringLiteral(
            "SELECT admission_no FROM student_admissions WHERE admission_no LIKE ? ORDER BY id DESC LIMIT 1"));
        newest.addBindValue(prefix + QLatin1Char('%'));
        if (newest.exec() && newest.next())
            serial = StudentNumbering::admissionSerialAfter(newest.value(0).toString());
    }

    QSqlQuery taken(db);
    taken.prepare(QStringLiteral("SELECT 1 FROM student_admissions WHERE admission_no = ?"));
    QSqlQuery insert(db);
    const bool prepared = insert.prepare(QStringLiteral(
        "INSERT INTO student_admissions (admission_no, student_name, father_name, class, section, mobile, "
        "admission_date, session) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    if (!prepared) {
        outcome.error = insert.lastError().text();
        return outcome;
    }
    QSqlQuery savepoint(db);
    const QString date = toStoredDate(today);

    for (const ImportRow &row : rows) {
        if (!row.problem.isEmpty()) {
            outcome.skipped << (row.studentName.isEmpty()
                                    ? QStringLiteral("Row %1: %2").arg(row.sheetRow).arg(row.problem)
                                    : QStringLiteral("Row %1 (%2): %3").arg(row.sheetRow).arg(row.studentName, row.problem));
            continue;
        }
        // A number typed by hand may already hold the next serial; the
        // import moves on to a free one instead of failing every row after it.
        QString number = StudentNumbering::withSerial(prefix, serial);
        for (;;) {
            taken.addBindValue(number);
            if (!taken.exec() || !taken.next())
                break;
            taken.finish();
            number = StudentNumbering::withSerial(prefix, ++serial);
        }
        taken.finish();

        if (!savepoint.exec(QStringLiteral("SAVEPOINT import_row"))) {
            outcome.error = savepoint.lastError().text();
            return outcome;
        }
        insert.addBindValue(number);
        insert.addBindValue(row.studentName);
        insert.addBindValue(row.fatherName);
        insert.addBindValue(row.className);
        insert.addBindValue(row.section);
        insert.addBindValue(row.mobile);
        insert.addBindValue(date);
        insert.addBindValue(session);
        if (insert.exec()) {
            ++outcome.imported;
            outcome.lastNumber = number;
            ++serial;
        } else {
            outcome.skipped << QStringLiteral("Row %1 (%2): %3")
                                   .arg(row.sheetRow)
                                   .arg(row.studentName, insert.lastError().text());
            savepoint.exec(QStringLiteral("ROLLBACK TO import_row"));
        }
        insert.finish();
        if (!savepoint.exec(QStringLiteral("RELEASE import_row"))) {
            outcome.error = savepoint.lastError().text();
            return outcome;
        }
    }

    if (!transaction.commit()) {
        outcome.error = transaction.errorText();
        outcome.imported = 0;
        outcome.lastNumber.clear();
        return outcome;
    }
    outcome.ok = true;
    return outcome;
}

QString importReport(const ImportOutcome &outcome)
{
    QString text = QStringLiteral("%1 students imported successfully!").arg(outcome.imported);
    if (outcome.skipped.isEmpty())
        return text;
    text += QStringLiteral("\n\n%1 row(s) could not be imported and were skipped:").arg(outcome.skipped.size());
    for (int i = 0; i < outcome.skipped.size() && i < kListedSkips; ++i)
        text += QLatin1Char('\n') + outcome.skipped.at(i);
    if (outcome.skipped.size() > kListedSkips)
        text += QStringLiteral("\n... and %1 more.").arg(outcome.skipped.size() - kListedSkips);
    return text;
}

QString suggestedExportPath(const QDate &today)
{
    return QDir::homePath() + QStringLiteral("/Students_Export_") + today.toString(QStringLiteral("yyyy_MM_dd"))
        + QStringLiteral(".xlsx");
}

bool exportStudents(const QString &path, const QStringList &headers, const QList<QStringList> &rows,
                    QString *error)
{
    XlsxTable table;
    table.headers = headers;
    table.rows = rows;
    return writeXlsxTable(path, table, error);
}

} // namespace StudentWorkbook
