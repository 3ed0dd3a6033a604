// Benchmark cases of the student workbook import and the student list, each beside the bare-SQL floor of the same work.
#include "bench/baresql.h"
#include "bench/benchcase.h"

#include "core/clock.h"
#include "core/database.h"
#include "core/xlsxreader.h"
#include "core/xlsxtablewriter.h"
#include "students/studentlist.h"
#include "students/studentnumbering.h"
#include "students/studentworkbook.h"

#include <QApplication>
#include <QDir>
#include <QTableWidget>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <memory>

namespace {

// The generated workbook holds this many rows, and an import must insert exactly this many.
constexpr int kImportRows = 3000;
// This value is set as the import comparison's targetMs.
constexpr double kImportTargetMs = 1000.0;

using BareSql::Statement;

// The function copies SQLite's latest message for the connection and always returns false, so
// callers can return it directly.
bool fail(sqlite3 *db, QString *error)
{
    *error = QString::fromUtf8(sqlite3_errmsg(db));
    return false;
}

// ---- Workbook import ---------------------------------------------------------------

// A sheet as an office would fill it: a header row, then name, father's
// name, class, section and mobile; mobiles as numbers, as spreadsheets keep them.
bool writeImportWorkbook(const QString &path, QString *error)
{
    XlsxTable table;
    table.headers = {QStringLiteral("Student Name"), QStringLiteral("Father Name"), QStringLiteral("Class"),
                     QStringLiteral("Section"), QStringLiteral("Mobile")};
    // Row i gets numbered names, classes 1 to 12 in turn, sections A to C and a ten-digit mobile.
    // For example, i=13 gives "Imported Student 14", "Class 2", "B" and "9100000013".
    for (int i = 0; i < kImportRows; ++i)
        table.rows << QStringList{QStringLiteral("Imported Student %1").arg(i + 1),
                                  QStringLiteral("Parent %1").arg(i + 1), QStringLiteral("Class %1").arg(1 + i % 12),
                                  QString(QChar(u'A' + i % 3)), QStringLiteral("9%1").arg(100000000 + i)};
    return writeXlsxTable(path, table, error);
}

// The import's statements through the C API: one transaction, the newest
// number, then per row a savepoint, the taken-number look-up and the insert.
bool floorImport(sqlite3 *db, const QList<StudentWorkbook::ImportRow> &rows, const QString &session,
                 const QDate &today, QString *error)
{
    // The whole import is one transaction, which is committed at the end.
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(db, error);
    // Serials start at 1 when no admission number has this year's prefix. Otherwise they follow
    // the number of the last-inserted matching row, which is chosen by id and not by its number.
    const QString prefix = StudentNumbering::admissionPrefix(today.year());
    qint64 serial = 1;
    {
        Statement newest(db, "SELECT admission_no FROM student_admissions WHERE admission_no LIKE ? ORDER BY id DESC "
                             "LIMIT 1");
        newest.text(1, prefix + QLatin1Char('%'));
        if (sqlite3_step(newest.handle) == SQLITE_ROW)
            serial = StudentNumbering::admissionSerialAfter(
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(newest.handle, 0))));
    }
    // Both statements are prepared once and reset before each use.
    Statement taken(db, "SELECT 1 FROM student_admissions WHERE admission_no = ?");
    Statement insert(db, "INSERT INTO student_admissions (admission_no, student_name, father_name, class, section, "
                         "mobile, admission_date, session) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    const QString date = today.toString(QStringLiteral("yyyy-MM-dd"));
    for (const StudentWorkbook::ImportRow &row : rows) {
        QString number = StudentNumbering::withSerial(prefix, serial);
        // Numbers already on file are skipped by raising the serial until the look-up finds no
        // row.
        for (;;) {
            sqlite3_reset(taken.handle);
            taken.text(1, number);
            if (sqlite3_step(taken.handle) != SQLITE_ROW)
                break;
            number = StudentNumbering::withSerial(prefix, ++serial);
        }
        // A savepoint per row lets a failed insert be undone without losing the rows already
        // inserted in the transaction; the return codes of these exec calls are not checked.
        sqlite3_exec(db, "SAVEPOINT import_row", nullptr, nullptr, nullptr);
        sqlite3_reset(insert.handle);
        insert.text(1, number);
        insert.text(2, row.studentName);
        insert.text(3, row.fatherName);
        insert.text(4, row.className);
        insert.text(5, row.section);
        insert.text(6, row.mobile);
        insert.text(7, date);
        insert.text(8, session);
        // The serial advances only after a successful insert, so a failed row's number is offered
        // to the next row.
        if (sqlite3_step(insert.handle) == SQLITE_DONE)
            ++serial;
        else
            sqlite3_exec(db, "ROLLBACK TO import_row", nullptr, nullptr, nullptr);
        // RELEASE runs after a ROLLBACK TO as well, because rolling back leaves the savepoint
        // open.
        sqlite3_exec(db, "RELEASE import_row", nullptr, nullptr, nullptr);
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(db, error);
    return true;
}

bool workbookImport(Bench::Context &context)
{
    // The temporary folder and the workbook in it are removed when folder goes out of scope.
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("students.xlsx"));
    QString error;
    if (!folder.isValid() || !writeImportWorkbook(path, &error)) {
        Bench::printLine(QStringLiteral("students: workbook import: the workbook could not be written: ") + error);
        return false;
    }
    const QSqlDatabase db = takeConnection();
    // Rows with ids above lastId are the ones the import adds; prepare deletes them so every run
    // starts from the same table.
    const qint64 lastId = BareSql::scalar(context.floorDb, QStringLiteral("SELECT IFNULL(MAX(id), 0) FROM student_admissions"));
    // The floor's rows are parsed once, outside timing, while the program side reads the file
    // again on every run.
    const QList<StudentWorkbook::ImportRow> rows = StudentWorkbook::importRows(XlsxReader::readFirstSheet(path));
    const QString session = QStringLiteral("2026-2027");

    // This counts the rows added since lastId, and it runs two queries when the count is wrong.
    auto importedSince = [&] {
        return BareSql::scalar(context.floorDb,
                               QStringLiteral("SELECT COUNT(*) FROM student_admissions WHERE id > %1").arg(lastId));
    };
    Bench::Comparison comparison;
    comparison.label = QStringLiteral("students: workbook import, %1 rows").arg(kImportRows);
    comparison.prepare = [&] {
        BareSql::exec(context.floorDb, QStringLiteral("DELETE FROM student_admissions WHERE id > %1").arg(lastId));
    };
    // The program's way is the import command's work from the file on: read
    // the workbook, take its rows, number and insert them.
    comparison.program = [&](QString *error) {
        const XlsxReader::Sheet sheet = XlsxReader::readFirstSheet(path);
        if (!sheet.ok) {
            *error = sheet.error;
            return false;
        }
        const StudentWorkbook::ImportOutcome outcome =
            StudentWorkbook::importStudents(db, StudentWorkbook::importRows(sheet), session, context.today);
        // A successful import that adds fewer or more than kImportRows rows still fails the run.
        if (!outcome.ok || outcome.imported != kImportRows) {
            *error = outcome.ok ? QStringLiteral("%1 rows imported").arg(outcome.imported) : outcome.error;
            return false;
        }
        return true;
    };
    comparison.floor = [&](QString *error) {
        if (!floorImport(context.floorDb, rows, session, context.today, error))
            return false;
        // Rows whose insert failed and was rolled back lower this count, which fails the run.
        if (importedSince() != kImportRows) {
            *error = QStringLiteral("%1 rows inserted").arg(importedSince());
            return false;
        }
        return true;
    };
    comparison.targetMs = kImportTargetMs;
    // The size is in whole kilobytes by integer division.
    comparison.note = QStringLiteral("the program also unzips and parses the %1 KB workbook; floor: the inserts alone")
                          .arg(QFileInfo(path).size() / 1024);
    const bool ok = Bench::compare(context, comparison);
    // Calling prepare once more removes the last run's imported rows from the file.
    comparison.prepare();
    return ok;
}

// ---- Student list --------------------------------------------------------------------

int readRows(sqlite3 *db, const char *sql, QString *error)
{
    // The function returns the number of rows read, or -1 with *error set if preparing or stepping
    // fails.
    Statement statement(db, sql);
    if (!statement.handle) {
        fail(db, error);
        return -1;
    }
    int rows = 0;
    int step = SQLITE_ROW;
    const int columns = sqlite3_column_count(statement.handle);
    while ((step = sqlite3_step(statement.handle)) == SQLITE_ROW) {
        // Each column is fetched as text, so SQLite converts every value as a list would.
        for (int column = 0; column < columns; ++column)
            sqlite3_column_text(statement.handle, column);
        ++rows;
    }
    if (step != SQLITE_DONE) {
        fail(db, error);
        return -1;
    }
    return rows;
}

// What showing the list asks of the database: the two filter lists, the
// full list and the four counters.
int floorStudentList(sqlite3 *db, QString *error)
{
    // Because of short-circuiting, the section list is read only if the class list succeeded.
    if (readRows(db, "SELECT class_name FROM classes ORDER BY id ASC", error) < 0
        || readRows(db, "SELECT DISTINCT section_name FROM sections_table ORDER BY section_name ASC", error) < 0)
        return -1;
    // If this read fails, rows is -1; the counters still run, and that -1 is returned unless a
    // counter fails first.
    const int rows = readRows(db,
                              "SELECT admission_no, roll_no, student_name, class, section, session, father_name, "
                              "mother_name, mobile, dob, gender, blood_group, aadhar_no, current_address FROM "
                              "student_admissions ORDER BY id DESC",
                              error);
    for (const char *count :
         {"SELECT COUNT(*) FROM student_admissions", "SELECT COUNT(*) FROM student_admissions WHERE session = '2025-2026'",
          "SELECT COUNT(*) FROM student_admissions WHERE session = '2026-2027'",
          "SELECT COUNT(*) FROM student_admissions WHERE LOWER(TRIM(class)) LIKE '%1st yr%' OR LOWER(TRIM(class)) LIKE "
          "'%11th%'"}) {
        if (readRows(db, count, error) < 0)
            return -1;
    }
    return rows;
}

bool studentListFilled(Bench::Context &context)
{
    // The screen is held outside the lambdas so that prepare can destroy the one built by the
    // previous run.
    std::unique_ptr<StudentList> screen;
    int floorRows = 0;
    Bench::Comparison comparison;
    comparison.label = QStringLiteral("students: student list shown, list filled");
    comparison.prepare = [&] {
        screen.reset();
        // Widgets queued for deferred deletion are destroyed here, in prepare, rather than during
        // a later timed run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // As the main window's first request: built, then shown (the show event
    // fills the filters, the list and the counters), laid out and painted.
    comparison.program = [&](QString *error) {
        screen = std::make_unique<StudentList>(nullptr);
        screen->show();
        QApplication::processEvents();
        const int shown = screen->findChild<QTableWidget *>(QStringLiteral("tableStudentList"))->rowCount();
        // The check is skipped while floorRows is 0 or -1, as it is before the floor has first
        // run.
        if (floorRows > 0 && shown != floorRows) {
            *error = QStringLiteral("the list shows %1 students, the bare read %2").arg(shown).arg(floorRows);
            return false;
        }
        return true;
    };
    comparison.floor = [&](QString *error) {
        floorRows = floorStudentList(context.floorDb, error);
        return floorRows >= 0;
    };
    comparison.note = QStringLiteral("%1 students; built, shown and laid out")
                          .arg(BareSql::scalar(context.floorDb, QStringLiteral("SELECT COUNT(*) FROM student_admissions")));
    const bool ok = Bench::compare(context, comparison);
    // The last screen is destroyed before returning, so it does not outlive the case.
    screen.reset();
    return ok;
}

const Bench::CaseRegistrar registerImport(110, "students: workbook import", workbookImport);
const Bench::CaseRegistrar registerList(111, "students: student list", studentListFilled);

} // namespace
