// Benchmark cases of the students' screens: the admission register opened with its table filled, the promotion of a whole class.
#include "bench/benchcase.h"

#include "bench/baresql.h"
#include "core/academicsession.h"
#include "core/clock.h"
#include "core/prompts.h"
#include "students/studentadmission.h"
#include "students/studentnumbering.h"
#include "students/studentpromotion.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

#include <sqlite3.h>

#include <memory>

namespace {

// Runs one statement with its bound texts and reads every column of every
// row as text, as the screen's query object does. Returns the row count, or
// -1 with *error when the statement fails.
int readRows(sqlite3 *db, const char *sql, const QList<QByteArray> &values, QString *error)
{
    // Stays null when preparation fails before a statement exists; finalising a null statement
    // does nothing in SQLite, so the finalise below is a no-op then.
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(statement);
        return -1;
    }
    // SQLite parameters count from 1, so the first value fills the first ?; SQLITE_TRANSIENT makes
    // SQLite copy each text, so the byte arrays need not outlive the binding.
    for (int i = 0; i < values.size(); ++i)
        sqlite3_bind_text(statement, i + 1, values.at(i).constData(), int(values.at(i).size()), SQLITE_TRANSIENT);
    int rows = 0;
    // Holds a value only until the loop overwrites it with each step's result.
    int step = SQLITE_ROW;
    const int columns = sqlite3_column_count(statement);
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        // Each column is asked for as text and the pointer dropped, so the conversion is paid as
        // the screen pays it without keeping the values.
        for (int column = 0; column < columns; ++column)
            sqlite3_column_text(statement, column);
        ++rows;
    }
    sqlite3_finalize(statement);
    // The loop stops on any result other than SQLITE_ROW; only SQLITE_DONE means every row was
    // read, and anything else is reported as a failure.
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
    // The year's prefix with a trailing % forms a LIKE pattern matching every number that starts
    // with that prefix, and ORDER BY id DESC LIMIT 1 reads the newest such number.
    const QByteArray admission = StudentNumbering::admissionPrefix(today.year()).toUtf8() + '%';
    const QByteArray certificate = StudentNumbering::certificatePrefix(today.year()).toUtf8() + '%';
    // The reads run in order and the || chain stops at the first one returning -1, leaving that
    // statement's message in *error.
    if (readRows(db, "SELECT admission_no FROM student_admissions WHERE admission_no LIKE ? ORDER BY id DESC LIMIT 1",
                 {admission}, error) < 0
        || readRows(db, "SELECT tc_number FROM student_admissions WHERE tc_number LIKE ? ORDER BY id DESC LIMIT 1",
                    {certificate}, error) < 0
        || readRows(db, "SELECT class_name FROM classes ORDER BY id", {}, error) < 0
        || readRows(db, "SELECT DISTINCT section_name FROM sections_table ORDER BY section_name", {}, error) < 0)
        return -1;
    // Only this read's row count is returned: the number of students the register's table should
    // show.
    return readRows(db, "SELECT * FROM student_admissions ORDER BY id DESC", {}, error);
}

bool admissionRegister(Bench::Context &context)
{
    // Kept across runs so the screen built by the last run is still there for the paint line
    // below.
    std::unique_ptr<StudentAdmission> screen;
    // Stays 0 until the floor has run once; while it is 0, and also when the file has no students,
    // the program's row check is skipped.
    int floorRows = 0;
    Bench::Comparison comparison;
    comparison.label = QStringLiteral("student admission register opened, table filled");
    // Each run opens the screen as its first request does: built, then shown
    // (the show event fills the lists and the table), laid out and painted.
    comparison.prepare = [&] {
        screen.reset();
        // Flushes the deletions queued with deleteLater while the old screen was torn down, so
        // none are still pending when the next screen is built.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    comparison.program = [&](QString *error) {
        screen = std::make_unique<StudentAdmission>(nullptr);
        screen->show();
        // Lets the show event, layout and paint run before the run ends, so the table is filled
        // when its row count is read.
        QApplication::processEvents();
        const int shown = screen->findChild<QTableWidget *>(QStringLiteral("Studenttable"))->rowCount();
        // A mismatch means the screen's table and the bare read saw different student counts,
        // which fails the run.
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
    // Counts every admission row; when that read fails, readRows returns -1 and the note shows
    // that figure.
    comparison.note = QStringLiteral("%1 students; built, shown and laid out")
                          .arg(readRows(context.floorDb, "SELECT * FROM student_admissions", {}, &error));
    const bool ok = Bench::compare(context, comparison);
    // When no run left a screen in place, one is built and shown the same way so the paint line
    // still measures a filled register.
    if (!screen) {
        screen = std::make_unique<StudentAdmission>(nullptr);
        screen->show();
        QApplication::processEvents();
    }
    Bench::printPaintLine(screen.get(), context, QStringLiteral("the register with its table filled"));
    // Destroyed here, while the application object still exists.
    screen.reset();
    return ok;
}

// One student of the class as the promotion finds and leaves them.
struct Placed
{
    // The key the undo matches on; section and roll are the values it writes back.
    QString admissionNo;
    QString section;
    QString roll;
};

// The class of the session with the most students, its students, and the
// class after it in the class list.
bool pickClass(sqlite3 *db, const QString &session, QString *className, QString *nextClass, QList<Placed> *students,
               QString *error)
{
    // Largest class first, ties broken by class name, so the same file always yields the same
    // class: of two classes with 40 students each, the one whose name sorts first wins.
    BareSql::Statement largest(db, "SELECT class, COUNT(*) FROM student_admissions WHERE session = ? GROUP BY class "
                                   "ORDER BY 2 DESC, class LIMIT 1");
    largest.text(1, session);
    // A failed preparation and a session without students both end here with the same message.
    if (largest.prepared != 0 || sqlite3_step(largest.handle) != SQLITE_ROW) {
        *error = QStringLiteral("no class has students in %1").arg(session);
        return false;
    }
    *className = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(largest.handle, 0)));
    // The class after is the one with the next higher id in the class list; MIN(id) picks the
    // first row when a class name occurs more than once.
    BareSql::Statement next(db, "SELECT class_name FROM classes WHERE id > (SELECT MIN(id) FROM classes WHERE "
                                "class_name = ?) ORDER BY id LIMIT 1");
    next.text(1, *className);
    *nextClass = sqlite3_step(next.handle) == SQLITE_ROW
        ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(next.handle, 0)))
        : *className; // the top class repeats
    // Sorted by section first, so the section list built from these students comes out in section
    // order.
    BareSql::Statement placed(db, "SELECT admission_no, section, roll_no FROM student_admissions WHERE session = ? "
                                  "AND class = ? ORDER BY section, admission_no");
    placed.text(1, session);
    placed.text(2, *className);
    const auto textAt = [&](int column) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(placed.handle, column)));
    };
    while (sqlite3_step(placed.handle) == SQLITE_ROW)
        students->append({textAt(0), textAt(1), textAt(2)});
    // Succeeds only when the class yielded at least one student.
    return !students->isEmpty();
}

// The bare statements of the same promotion, section by section: the fetch
// of the section's students, then their updates in one transaction.
bool floorPromotion(BareSql::StatementCache &cache, const QString &session, const QString &className,
                    const QStringList &sections, const QString &target, const QString &targetClass, QString *error)
{
    // The section's students as the screen fetches them (before and after).
    const auto fetchSection = [&](const QString &section) {
        QStringList numbers;
        // Taken through the cache rather than prepared here; the CAST makes roll numbers sort as
        // numbers, so 10 comes after 9 rather than after 1.
        BareSql::Kept fetch(cache, "SELECT admission_no, student_name, roll_no, father_name FROM student_admissions "
                                   "WHERE session = :session AND class = :cls AND section = :sec "
                                   "ORDER BY CAST(roll_no AS INTEGER) ASC, student_name ASC");
        fetch.text(":session", session);
        fetch.text(":cls", className);
        fetch.text(":sec", section);
        // Columns 1 to 3 are read as text and dropped, as the screen reads them; only the
        // admission number in column 0 is kept for the updates.
        while (fetch.step()) {
            for (int column = 1; column < 4; ++column)
                fetch.textAt(column);
            numbers << fetch.textAt(0);
        }
        return numbers;
    };
    for (const QString &section : sections) {
        const QStringList numbers = fetchSection(section);
        // Each section is its own transaction, matching a promotion made one section at a time.
        if (!BareSql::exec(cache.db(), QStringLiteral("BEGIN"), error))
            return false;
        for (const QString &number : std::as_const(numbers)) {
            BareSql::Kept update(cache, "UPDATE student_admissions SET session = :ns, class = :nc, section = :nsec, "
                                        "roll_no = :roll WHERE admission_no = :admNo");
            update.text(":ns", target);
            update.text(":nc", targetClass);
            update.text(":nsec", section);
            // The roll number is cleared with an empty string, while the student keeps the same
            // section name in the target class.
            update.text(":roll", QString());
            update.text(":admNo", number);
            // A null handle means the update could not be prepared; either failure rolls the
            // section back and stops the whole promotion.
            if (!update.handle || sqlite3_step(update.handle) != SQLITE_DONE) {
                *error = QString::fromUtf8(sqlite3_errmsg(cache.db()));
                // Called without an error pointer so the update's message in *error is kept.
                BareSql::exec(cache.db(), QStringLiteral("ROLLBACK"));
                return false;
            }
        }
        if (!BareSql::exec(cache.db(), QStringLiteral("COMMIT"), error))
            return false;
        // Fetched again after the commit, as the screen refreshes its list; the numbers are
        // dropped.
        fetchSection(section);
    }
    return true;
}

// Puts the class back where it stood: each student in the session, class,
// section and roll number left, and the year entered gone.
bool undoPromotion(sqlite3 *db, const QList<Placed> &students, const QString &session, const QString &className,
                   const QString &target, QString *error)
{
    // One transaction for the whole class, so a failing student leaves nobody restored.
    if (!BareSql::exec(db, QStringLiteral("BEGIN"), error))
        return false;
    // Both statements are prepared once and reset for each student.
    BareSql::Statement back(db, "UPDATE student_admissions SET session = ?, class = ?, section = ?, roll_no = ? "
                                "WHERE admission_no = ?");
    // Removes the rows for the target session that the promotion left in student_sessions.
    BareSql::Statement drop(db, "DELETE FROM student_sessions WHERE admission_no = ? AND academic_session = ?");
    for (const Placed &student : students) {
        // Resetting lets the same statement run again; every parameter is bound anew, so nothing
        // carries over from the previous student.
        sqlite3_reset(back.handle);
        back.text(1, session);
        back.text(2, className);
        back.text(3, student.section);
        back.text(4, student.roll);
        back.text(5, student.admissionNo);
        sqlite3_reset(drop.handle);
        drop.text(1, student.admissionNo);
        drop.text(2, target);
        // The || stops at a failed restore, so the delete is not run for that student.
        if (sqlite3_step(back.handle) != SQLITE_DONE || sqlite3_step(drop.handle) != SQLITE_DONE) {
            *error = QString::fromUtf8(sqlite3_errmsg(db));
            BareSql::exec(db, QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    return BareSql::exec(db, QStringLiteral("COMMIT"), error);
}

bool classPromotion(Bench::Context &context)
{
    const QString session = AcademicSession::current(context.today);
    // The session promoted into, and the one whose student_sessions rows the undo removes.
    const QString target = AcademicSession::next(session);
    QString className, nextClass, error;
    QList<Placed> students;
    if (!pickClass(context.floorDb, session, &className, &nextClass, &students, &error)) {
        Bench::printLine(QStringLiteral("students: promotion of a whole class: FAILED: %1").arg(error));
        return false;
    }
    QStringList sections;
    // Each section appears once, in first-seen order, which pickClass's ordering makes section
    // order.
    for (const Placed &student : std::as_const(students)) {
        if (!sections.contains(student.section))
            sections << student.section;
    }

    Bench::QuietPrompts prompts; // the question answered Yes, the boxes Ok
    // Installed before the screen exists and removed at the end, so no box waits for a click
    // during the runs.
    Prompts::setHandler(&prompts);
    studentpromotion screen;
    screen.show();
    // Lets the show event run before the widgets are looked up by object name.
    QApplication::processEvents();
    auto *fromSession = screen.findChild<QComboBox *>(QStringLiteral("cmbFromSession"));
    auto *fromClass = screen.findChild<QComboBox *>(QStringLiteral("cmbFromClass"));
    auto *fromSection = screen.findChild<QComboBox *>(QStringLiteral("cmbFromSection"));
    auto *toSession = screen.findChild<QComboBox *>(QStringLiteral("cmbToSession"));
    auto *toClass = screen.findChild<QComboBox *>(QStringLiteral("cmbToClass"));
    auto *toSection = screen.findChild<QComboBox *>(QStringLiteral("cmbToSection"));
    auto *fetch = screen.findChild<QPushButton *>(QStringLiteral("btnFetch"));
    auto *promote = screen.findChild<QPushButton *>(QStringLiteral("btnPromote"));
    // One cache for all floor runs of this case.
    BareSql::StatementCache floorCache(context.floorDb);

    Bench::Comparison comparison;
    comparison.label = QStringLiteral("students: promotion of a whole class, section by section (screen)");
    // Before every run the class is put back in the current session, so each run promotes the same
    // students from the same places; a failed undo is printed and the run still goes ahead.
    comparison.prepare = [&] {
        QString undoError;
        if (!undoPromotion(context.floorDb, students, session, className, target, &undoError))
            Bench::printLine(QStringLiteral("    undoing the promotion failed: %1").arg(undoError));
    };
    // For each section: the source chosen and fetched, then the target chosen and promoted, in the
    // order a person works the screen.
    comparison.program = [&](QString *failure) {
        for (const QString &section : std::as_const(sections)) {
            fromSession->setCurrentText(session);
            fromClass->setCurrentText(className);
            fromSection->setCurrentText(section);
            fetch->click();
            toSession->setCurrentText(target);
            toClass->setCurrentText(nextClass);
            toSection->setCurrentText(section);
            promote->click();
            QApplication::processEvents();
            // A section passes only when the last prompt shown was titled No Records; any other
            // title fails the run and names the section.
            if (prompts.lastTitle != QLatin1String("No Records")) {
                *failure = QStringLiteral("section %1 ended on \"%2\"").arg(section, prompts.lastTitle);
                return false;
            }
        }
        return true;
    };
    comparison.floor = [&](QString *failure) {
        return floorPromotion(floorCache, session, className, sections, target, nextClass, failure);
    };
    // The last arg call fills %4, %5 and %6 at once: the current session, the next class and the
    // target session.
    comparison.note = QStringLiteral("%1 students of %2 in %3 sections, %4 to %5 of %6; each section fetched, "
                                     "promoted and fetched again; the floor is the same statements alone")
                          .arg(students.size())
                          .arg(className)
                          .arg(sections.size())
                          .arg(session, nextClass, target);
    const bool ok = Bench::compare(context, comparison);
    // Puts the class back once more so the file is left as found; its error is not reported.
    undoPromotion(context.floorDb, students, session, className, target, &error);
    Prompts::setHandler(nullptr);
    return ok;
}

// Constructed during static initialisation, before main runs, each pairing a number and a name
// with its case function.
const Bench::CaseRegistrar registerAdmission(100, "students: admission register", admissionRegister);
const Bench::CaseRegistrar registerPromotion(101, "students: promotion of a whole class", classPromotion);

} // namespace
