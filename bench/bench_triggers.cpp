// Benchmark case of what the running figures' triggers add to a write: a whole class promoted, one admission and one receipt, each with the file's triggers and on a copy without them.
#include "bench/baresql.h"
#include "bench/benchcase.h"

#include "core/academicsession.h"
#include "core/schema.h"

#include <QDir>
#include <QFile>

#include <memory>

#include <sqlite3.h>

namespace {

// Given as the targetRatio of each of the three comparisons below.
constexpr double kTargetRatio = 10.0;


// A connection on a copy, opened as the program opens its file, with the
// writes' statements prepared on it once (the triggers a statement fires
// are compiled when it is prepared).
class Desk
{
public:
    // m_db is declared before m_cache, so the connection is open before the cache is built on it.
    Desk(const QString &file, QString *error)
        : m_db(BareSql::open(file, error)), m_cache(std::make_unique<BareSql::StatementCache>(m_db))
    {
        for (const QString &pragma : Schema::startupPragmas())
            BareSql::exec(m_db, pragma);
    }
    ~Desk()
    {
        m_cache.reset(); // its statements finalised before the handle closes
        BareSql::close(m_db);
    }
    sqlite3 *db() const { return m_db; }
    BareSql::StatementCache &cache() { return *m_cache; }

private:
    sqlite3 *m_db;
    std::unique_ptr<BareSql::StatementCache> m_cache;
};

// The class, its students and the payer, read once by readWork and shared by the three writes.
struct Work
{
    QString session;
    QString target;
    QString className;
    QString nextClass;
    QList<QPair<QString, QString>> students; // admission number, section
    // Admission number of the first student, used as the receipt's payer; empty when the class has
    // none.
    QString payer;
};

// A null handle means the statement failed to prepare; that and any step result other than
// SQLITE_DONE take the connection's message.
bool done(Desk &desk, const BareSql::Kept &statement, QString *error)
{
    if (statement.handle && sqlite3_step(statement.handle) == SQLITE_DONE)
        return true;
    *error = QString::fromUtf8(sqlite3_errmsg(desk.db()));
    return false;
}

// The class's students moved into the next session, one transaction,
// rolled back: the statement the promotion runs for each student.
bool promoteClass(Desk &desk, const Work &work, QString *error)
{
    if (!BareSql::exec(desk.db(), QStringLiteral("BEGIN"), error))
        return false;
    bool ok = true;
    // Each student gets the same update, taken through the cache, with their own section and
    // number.
    for (const auto &[number, section] : work.students) {
        const BareSql::Kept update(desk.cache(), "UPDATE student_admissions SET session = ?, class = ?, "
                                                 "section = ?, roll_no = ? WHERE admission_no = ?");
        update.text(1, work.target);
        update.text(2, work.nextClass);
        update.text(3, section);
        // The roll number is cleared, as the promotion clears it.
        update.text(4, QString());
        update.text(5, number);
        // The first failure stops the loop and leaves ok false.
        if (!(ok = done(desk, update, error)))
            break;
    }
    // Rolled back whatever happened, so both copies keep the class where it was and every run
    // writes the same rows.
    BareSql::exec(desk.db(), QStringLiteral("ROLLBACK"));
    return ok;
}

// One admission as the admission form saves it, rolled back.
bool admitOne(Desk &desk, const Work &work, QString *error)
{
    if (!BareSql::exec(desk.db(), QStringLiteral("BEGIN"), error))
        return false;
    bool ok = false;
    {
        // The braces end the statement's scope before the rollback.
        const BareSql::Kept insert(desk.cache(), "INSERT INTO student_admissions (admission_date, admission_no, "
                                                 "class, section, roll_no, session, student_name, gender) VALUES "
                                                 "(?, 'BENCH-ADM-1', ?, 'A', '99', ?, 'Bench Student', 'Female')");
        // The date is the session's first four characters followed by -12-16, so a session text
        // beginning 2024 gives 2024-12-16.
        insert.text(1, work.session.left(4) + QStringLiteral("-12-16"));
        insert.text(2, work.className);
        insert.text(3, work.session);
        ok = done(desk, insert, error);
    }
    // Rolling back lets the fixed admission number be inserted again on every run.
    BareSql::exec(desk.db(), QStringLiteral("ROLLBACK"));
    return ok;
}

// One receipt of five lines as the counter saves it, rolled back.
bool receiptOfFive(Desk &desk, const Work &work, QString *error)
{
    if (!BareSql::exec(desk.db(), QStringLiteral("BEGIN"), error))
        return false;
    bool ok = false;
    {
        // The figures are fixed: a grand total of 10000 with 100 paid leaves the balance of 9900.
        const BareSql::Kept receipt(desk.cache(), "INSERT INTO fee_receipts (admission_no, grand_total, discount, "
                                                  "paid_amount, balance, payment_mode, ref_no, date, "
                                                  "academic_session) VALUES (?, 10000, 0, 100, 9900, 'Cash', "
                                                  "'BENCH-RCPT-1', ?, ?)");
        receipt.text(1, work.payer);
        receipt.text(2, work.session.left(4) + QStringLiteral("-12-16"));
        receipt.text(3, work.session);
        ok = done(desk, receipt, error);
    }
    // Read right after the receipt's insert, before any line insert changes it, so every line
    // points to this receipt.
    const qint64 id = sqlite3_last_insert_rowid(desk.db());
    // Runs only while ok holds, so a failed receipt adds no lines; five lines of 2000 make the
    // 10000 grand total.
    for (int i = 1; ok && i <= 5; ++i) {
        const BareSql::Kept line(desk.cache(), "INSERT INTO fee_receipt_items (receipt_id, fee_name, amount, "
                                               "line_kind) VALUES (?, ?, 2000, 'structure')");
        sqlite3_bind_int64(line.handle, 1, id);
        line.text(2, QStringLiteral("Bench Fee %1").arg(i));
        ok = done(desk, line, error);
    }
    // Rolled back so the fixed receipt reference can be written again on the next run.
    BareSql::exec(desk.db(), QStringLiteral("ROLLBACK"));
    return ok;
}

bool readWork(sqlite3 *db, const QDate &today, Work *work, QString *error)
{
    work->session = AcademicSession::current(today);
    work->target = AcademicSession::next(work->session);
    // Largest class of the session, ties broken by class name, so the choice is the same on every
    // run over the same file.
    BareSql::Statement largest(db, "SELECT class FROM student_admissions WHERE session = ? GROUP BY class "
                                   "ORDER BY COUNT(*) DESC, class LIMIT 1");
    largest.text(1, work->session);
    // A failed preparation and a session without students both end here with the same message.
    if (largest.prepared != SQLITE_OK || sqlite3_step(largest.handle) != SQLITE_ROW) {
        *error = QStringLiteral("no class has students in %1").arg(work->session);
        return false;
    }
    work->className = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(largest.handle, 0)));
    // The class after is the next higher id in the class list; MIN(id) takes the first row of a
    // repeated name.
    BareSql::Statement next(db, "SELECT class_name FROM classes WHERE id > (SELECT MIN(id) FROM classes WHERE "
                                "class_name = ?) ORDER BY id LIMIT 1");
    next.text(1, work->className);
    // The top class is followed by itself.
    work->nextClass = sqlite3_step(next.handle) == SQLITE_ROW
        ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(next.handle, 0)))
        : work->className;
    // Sorted by section, then admission number, so the promotion updates students in a fixed
    // order.
    BareSql::Statement placed(db, "SELECT admission_no, section FROM student_admissions WHERE session = ? "
                                  "AND class = ? ORDER BY section, admission_no");
    placed.text(1, work->session);
    placed.text(2, work->className);
    const auto textAt = [&](int column) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(placed.handle, column)));
    };
    while (sqlite3_step(placed.handle) == SQLITE_ROW)
        work->students.append({textAt(0), textAt(1)});
    // The payer exists only when the class has a student; otherwise the work is reported as
    // unusable below.
    work->payer = work->students.isEmpty() ? QString() : work->students.constFirst().first;
    return !work->students.isEmpty();
}

// The bytes of trigger text the file keeps: every trigger, and those of
// the dues (the structures' carts and each student's dues), whose text
// every write they watch compiles.
void printTriggerText(sqlite3 *db)
{
    // Sums the stored SQL's length in bytes (the cast to BLOB counts bytes, not characters) over
    // the sqlite_master rows matching the condition; IFNULL gives 0 when none match, and 25431
    // bytes print as 25.4.
    const auto bytes = [db](const QString &condition) {
        const QStringList total = BareSql::column(
            db, QStringLiteral("SELECT IFNULL(SUM(length(CAST(sql AS BLOB))), 0) FROM sqlite_master WHERE %1")
                    .arg(condition));
        // A question mark stands in the line when the read returned nothing.
        return total.isEmpty() ? QStringLiteral("?") : QString::number(total.constFirst().toLongLong() / 1000.0, 'f', 1);
    };
    // Four figures: the dues triggers, the cart triggers among them, every trigger, and every
    // stored statement of the schema.
    Bench::printLine(QStringLiteral("stored trigger text: dues %1 KB (carts %2 KB), all triggers %3 KB, "
                                    "whole schema %4 KB")
                         .arg(bytes(QStringLiteral("type = 'trigger' AND (name GLOB 'fee_structure_carts_*' "
                                                   "OR name GLOB 'fee_session_dues_*')")),
                              bytes(QStringLiteral("type = 'trigger' AND name GLOB 'fee_structure_carts_*'")),
                              bytes(QStringLiteral("type = 'trigger'")), bytes(QStringLiteral("sql IS NOT NULL"))));
}

bool writesWithoutTriggers(Bench::Context &context)
{
    const QString label = QStringLiteral("writes: with the file's triggers and without them");
    Work work;
    QString error;
    // Both copies go in the data folder and are removed when the case ends.
    const QString withFile = QDir(context.dataFolder).filePath(QStringLiteral("with-triggers.db"));
    const QString withoutFile = QDir(context.dataFolder).filePath(QStringLiteral("without-triggers.db"));
    // Removes both copies with their WAL and shared-memory files, on failure and at the end.
    const auto cleanUp = [&] {
        for (const QString &file : {withFile, withoutFile}) {
            for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                QFile::remove(file + suffix);
        }
    };
    int triggers = 0;
    // Each step runs only if the ones before succeeded, so *error holds the first failure's
    // message.
    bool ready = readWork(context.floorDb, context.today, &work, &error)
        && BareSql::copyTo(context.floorDb, withFile, &error) && BareSql::copyTo(context.floorDb, withoutFile, &error);
    if (ready) {
        // The triggers are dropped only from the copy used as the floor.
        sqlite3 *bare = BareSql::open(withoutFile, &error);
        const QStringList names =
            bare ? BareSql::column(bare, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'"))
                 : QStringList();
        // The trigger count goes into each comparison's note.
        triggers = names.size();
        // Once a drop fails, ready is false and the remaining drops are skipped by the &&.
        for (const QString &name : names)
            ready = ready && BareSql::exec(bare, QStringLiteral("DROP TRIGGER \"%1\"").arg(name), &error);
        BareSql::close(bare);
        // A failed open also makes the setup fail.
        ready = ready && bare;
    }
    if (!ready) {
        Bench::printLine(QStringLiteral("%1: FAILED: %2").arg(label, error));
        cleanUp();
        return false;
    }

    bool ok = true;
    // Printed once, from the file the copies were made of, before the writes are timed.
    printTriggerText(context.floorDb);
    {
        // Declared outside the loop so every comparison's lambdas, which capture by reference,
        // find the desks that prepare opens.
        std::unique_ptr<Desk> with;
        std::unique_ptr<Desk> without;
        const struct
        {
            QString what;
            std::function<bool(Desk &, const Work &, QString *)> write;
        } writes[] = {
            {QStringLiteral("a whole class promoted (%1 students of %2, %3 to %4 of %5, one transaction)")
                 .arg(work.students.size())
                 .arg(work.className, work.session, work.nextClass, work.target),
             promoteClass},
            {QStringLiteral("one admission"), admitOne},
            {QStringLiteral("one receipt of five lines"), receiptOfFive},
        };
        for (const auto &write : writes) {
            Bench::Comparison comparison;
            comparison.label = QStringLiteral("writes: %1, with the triggers").arg(write.what);
            // Each run on a fresh connection, as a desk's first write of
            // the kind: the statements prepared (their triggers compiled)
            // within the time.
            comparison.prepare = [&] {
                // The old connections are closed before the new ones open, so each run starts on a
                // fresh connection to each copy.
                with.reset();
                without.reset();
                with = std::make_unique<Desk>(withFile, &error);
                without = std::make_unique<Desk>(withoutFile, &error);
            };
            // The program and the floor run the same write function; only the copy differs.
            comparison.program = [&](QString *failure) { return write.write(*with, work, failure); };
            comparison.floor = [&](QString *failure) { return write.write(*without, work, failure); };
            comparison.targetRatio = kTargetRatio;
            comparison.processorTime = true;
            comparison.note = QStringLiteral("the floor: the same statements on a copy without the file's %1 "
                                             "triggers; each on a fresh connection, rolled back")
                                  .arg(triggers);
            // compare stands before the &&, so every write is measured even after one fails.
            ok = Bench::compare(context, comparison) && ok;
        }
    }
    // The copies are removed whether the comparisons passed or not.
    cleanUp();
    return ok;
}

// Constructed during static initialisation, pairing a number and a name with the case function.
const Bench::CaseRegistrar registerWrites(940, "writes: with and without the triggers", writesWithoutTriggers);

} // namespace
