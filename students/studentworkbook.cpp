// Students in and out of xlsx workbooks: the import of new students from a sheet and the export of the student table.
#include "students/studentworkbook.h"

#include "core/database.h"
#include "core/fieldtext.h"
#include "core/refusalwords.h"
#include "core/textformat.h"
#include "core/xlsxtablewriter.h"
#include "students/sessionmove.h"
#include "students/studentfields.h"
#include "students/studentnumbering.h"

#include <QDir>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

namespace StudentWorkbook {

namespace {

// "Row 7 (Asha Verma): why", the name quoted only as far as a message may,
// a character no name holds by its code: a refused name's U+202E would
// print the rest of the report right to left.
QString rowText(const ImportRow &row, const QString &why)
{
    if (row.studentName.isEmpty())
        return QStringLiteral("Row %1: %2").arg(row.sheetRow).arg(why);
    return QStringLiteral("Row %1 (%2): %3").arg(row.sheetRow).arg(FieldText::quoted(row.studentName), why);
}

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
        .arg(BoundedText::quoted(sheetName))
        .arg(kImportRowLimit);
}

QList<ImportRow> importRows(const XlsxReader::Sheet &sheet)
{
    // The columns A to E, as the student record names them.
    static const QStringList kColumns = {QStringLiteral("student_name"), QStringLiteral("father_name"),
                                         QStringLiteral("class"), QStringLiteral("section"), QStringLiteral("mobile")};
    const auto kindText = [](XlsxReader::CellKind kind) {
        switch (kind) {
        case XlsxReader::CellKind::Number:
            return QStringLiteral("a number");
        case XlsxReader::CellKind::Date:
            return QStringLiteral("a date");
        case XlsxReader::CellKind::Time:
            return QStringLiteral("a time");
        case XlsxReader::CellKind::Boolean:
        case XlsxReader::CellKind::Text:
            break;
        }
        return QStringLiteral("a TRUE / FALSE value");
    };
    QList<ImportRow> rows;
    for (int row = 2; row <= sheet.lastRow; ++row) {
        QStringList texts;
        QString problem;
        bool holdsData = false;
        for (int column = 1; column <= kColumns.size(); ++column) {
            texts << sheet.cell(row, column).trimmed();
            const QString unreadable = sheet.problem(row, column);
            holdsData = holdsData || !texts.last().isEmpty() || !unreadable.isEmpty();
            if (problem.isEmpty() && !unreadable.isEmpty())
                problem = QStringLiteral("the %1 in %2%3 could not be read: %4.")
                              .arg(StudentFields::title(kColumns.at(column - 1)), QChar(u'A' + column - 1))
                              .arg(row)
                              .arg(unreadable);
        }
        if (!holdsData)
            continue;

        ImportRow read;
        read.sheetRow = row;
        read.studentName = texts.at(0);
        read.fatherName = texts.at(1);
        read.className = texts.at(2);
        read.section = texts.at(3);
        read.mobile = texts.at(4);
        // A row with something in it but no name was once dropped without
        // a word; a number, a date or TRUE / FALSE where the name belongs
        // (a tick box) was imported as a student of that "name".
        if (problem.isEmpty() && read.studentName.isEmpty()) {
            problem = QStringLiteral("it has no student name in A%1.").arg(row);
        } else if (problem.isEmpty() && sheet.kind(row, 1) != XlsxReader::CellKind::Text) {
            problem = QStringLiteral("the student name in A%1 is %2 (%3), not a name.")
                          .arg(row)
                          .arg(kindText(sheet.kind(row, 1)), FieldText::quoted(read.studentName));
        }
        for (int column = 2; column <= kColumns.size() && problem.isEmpty(); ++column) {
            // A date stands as the sheet shows it; a time is no value of
            // these columns (a cell typed "10:30" as a section, say).
            if (sheet.kind(row, column) == XlsxReader::CellKind::Time)
                problem = QStringLiteral("the %1 in %2%3 is %4 (%5); type it in the sheet as text.")
                              .arg(StudentFields::title(kColumns.at(column - 1)), QChar(u'A' + column - 1))
                              .arg(row)
                              .arg(kindText(XlsxReader::CellKind::Time), FieldText::quoted(texts.at(column - 1)));
        }
        for (int column = 1; column <= kColumns.size() && problem.isEmpty(); ++column) {
            const QString refused = StudentFields::problem(kColumns.at(column - 1), texts.at(column - 1));
            if (!refused.isEmpty())
                problem = QStringLiteral("the %1 in %2%3 %4.")
                              .arg(StudentFields::title(kColumns.at(column - 1)), QChar(u'A' + column - 1))
                              .arg(row)
                              .arg(refused);
        }
        read.problem = problem;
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

    QSqlQuery savepoint(db);
    const QString date = toStoredDate(today);

    for (const ImportRow &row : rows) {
        if (!row.problem.isEmpty()) {
            outcome.skipped.add(rowText(row, row.problem));
            continue;
        }
        // A number typed by hand may already hold the next serial, or a
        // removed student's receipts or marks may hold it; the import moves
        // on to a free one instead of failing every row after it.
        // A look-up that failed tells nothing of the number: the row is not
        // given one that may be another child's.
        QString number = StudentNumbering::withSerial(prefix, serial);
        QString lookUpError;
        std::optional<bool> taken = StudentNumbering::admissionNumberTaken(db, number, &lookUpError);
        while (taken.value_or(false)) {
            number = StudentNumbering::withSerial(prefix, ++serial);
            taken = StudentNumbering::admissionNumberTaken(db, number, &lookUpError);
        }
        if (!taken) {
            outcome.skipped.add(rowText(row, QStringLiteral("whether admission number %1 is already taken could "
                                                             "not be read (%2).")
                                                 .arg(number, lookUpError.trimmed())));
            continue;
        }

        if (!savepoint.exec(QStringLiteral("SAVEPOINT import_row"))) {
            outcome.error = savepoint.lastError().text();
            return outcome;
        }
        // Each child enters the year through the year's one door.
        SessionMove::Change change;
        change.writer = SessionMove::Writer::Import;
        change.newChild = true;
        change.admissionNo = number;
        change.studentName = row.studentName;
        change.to = {session, row.className, row.section, QString()}; // an imported child has no roll number yet
        SessionMove::Plan year;
        QString planError;
        SessionMove::plan(db, change, today, &year, &planError, SessionMove::Reading::Facts); // a new child's plan reads nothing
        QSqlError failed;
        if (SessionMove::admit(db, year,
                               {{QStringLiteral("admission_no"), number},
                                {QStringLiteral("student_name"), row.studentName},
                                {QStringLiteral("father_name"), row.fatherName},
                                {QStringLiteral("mobile"), row.mobile},
                                {QStringLiteral("admission_date"), date}},
                               &failed)) {
            ++outcome.imported;
            outcome.lastNumber = number;
            ++serial;
        } else {
            const auto subject = RefusalWords::Subject::writing(
                QStringLiteral("student_admissions"), {{QStringLiteral("admission_no"), number}});
            outcome.skipped.add(rowText(row, RefusalWords::explain(db, failed, subject)));
            savepoint.exec(QStringLiteral("ROLLBACK TO import_row"));
        }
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
    text += QStringLiteral("\n\n%1 row(s) could not be imported and were skipped:\n")
                .arg(QLocale(QLocale::English).toString(outcome.skipped.count()));
    return text + outcome.skipped.lines();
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

QString exportReadFailedText(const QString &error)
{
    return QStringLiteral("The students could not be read, so nothing was exported.\n\n") + error;
}

} // namespace StudentWorkbook
