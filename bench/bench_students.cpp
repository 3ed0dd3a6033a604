// Benchmark cases of the students' screens: the admission register opened with its table filled.
#include "bench/benchcase.h"

#include "core/clock.h"
#include "students/studentadmission.h"
#include "students/studentnumbering.h"

#include <QApplication>
#include <QTableWidget>

#include <sqlite3.h>

#include <memory>

namespace {

// Runs one statement with its bound texts and reads every column of every
// row as text, as the screen's query object does. Returns the row count, or
// -1 with *error when the statement fails.
int readRows(sqlite3 *db, const char *sql, const QList<QByteArray> &values, QString *error)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(statement);
        return -1;
    }
    for (int i = 0; i < values.size(); ++i)
        sqlite3_bind_text(statement, i + 1, values.at(i).constData(), int(values.at(i).size()), SQLITE_TRANSIENT);
    int rows = 0;
    int step = SQLITE_ROW;
    const int columns = sqlite3_column_count(statement);
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        for (int column = 0; column < columns; ++column)
            sqlite3_column_text(statement, column);
        ++rows;
    }
    sqlite3_finalize(statement);
    if (step != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return -1;
    }
    return rows;
}

// What opening the register asks of the database: the two number proposals
// of the cleared form, then the show event's class, section and student reads.
int floorOpen(sqlite3 *db, const QDate &today, QString *error)
{
    const QByteArray admission = StudentNumbering::admissionPrefix(today.year()).toUtf8() + '%';
    const QByteArray certificate = StudentNumbering::certificatePrefix(today.year()).toUtf8() + '%';
    if (readRows(db, "SELECT admission_no FROM student_admissions WHERE admission_no LIKE ? ORDER BY id DESC LIMIT 1",
                 {admission}, error) < 0
        || readRows(db, "SELECT tc_number FROM student_admissions WHERE tc_number LIKE ? ORDER BY id DESC LIMIT 1",
                    {certificate}, error) < 0
        || readRows(db, "SELECT class_name FROM classes ORDER BY id", {}, error) < 0
        || readRows(db, "SELECT DISTINCT section_name FROM sections_table ORDER BY section_name", {}, error) < 0)
        return -1;
    return readRows(db, "SELECT * FROM student_admissions ORDER BY id DESC", {}, error);
}

bool admissionRegister(Bench::Context &context)
{
    std::unique_ptr<StudentAdmission> screen;
    int floorRows = 0;
    Bench::Comparison comparison;
    comparison.label = QStringLiteral("student admission register opened, table filled");
    // Each run opens the screen as its first request does: built, then shown
    // (the show event fills the lists and the table), laid out and painted.
    comparison.prepare = [&] {
        screen.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    comparison.program = [&](QString *error) {
        screen = std::make_unique<StudentAdmission>(nullptr);
        screen->show();
        QApplication::processEvents();
        const int shown = screen->findChild<QTableWidget *>(QStringLiteral("Studenttable"))->rowCount();
        if (floorRows > 0 && shown != floorRows) {
            *error = QStringLiteral("the table shows %1 students, the bare read %2").arg(shown).arg(floorRows);
            return false;
        }
        return true;
    };
    comparison.floor = [&](QString *error) {
        floorRows = floorOpen(context.floorDb, Clock::today(), error);
        return floorRows >= 0;
    };
    QString error;
    comparison.note = QStringLiteral("%1 students; built, shown and laid out")
                          .arg(readRows(context.floorDb, "SELECT * FROM student_admissions", {}, &error));
    const bool ok = Bench::compare(context, comparison);
    if (!screen) {
        screen = std::make_unique<StudentAdmission>(nullptr);
        screen->show();
        QApplication::processEvents();
    }
    Bench::printPaintLine(screen.get(), context, QStringLiteral("the register with its table filled"));
    screen.reset();
    return ok;
}

const Bench::CaseRegistrar registerAdmission(100, "students: admission register", admissionRegister);

} // namespace
