// The reset console's work: the tables it clears, drops and makes anew, the rows it seeds again, and the reset itself.
#include "core/databasereset.h"

#include "core/database.h"
#include "core/schema.h"

#include <QSqlError>
#include <QSqlQuery>

namespace DatabaseMaintenance {

bool isResetPhrase(const QString &typed)
{
    return typed.trimmed() == QLatin1String(kResetPhrase);
}

QStringList resetClearedTables()
{
    return {
        QStringLiteral("staff_advance"),
        QStringLiteral("fee_receipt_items"),
        QStringLiteral("fee_receipts"),
        QStringLiteral("voucher_details"),
        QStringLiteral("voucher_headers"),
        // The other transactional records, which the console says are
        // deleted: the canteen's sales (lines before their sales), the
        // transport log and the exits of the staff the reset drops.
        QStringLiteral("canteen_items"),
        QStringLiteral("canteen_transactions"),
        QStringLiteral("transport_log"),
        QStringLiteral("staff_exit"),
        // Marks an older file held twice for one paper, kept aside when the
        // marks took their sessions: marks go with the reset.
        QStringLiteral("marks_entry_set_aside"),
    };
}

QStringList resetDroppedTables()
{
    return {
        QStringLiteral("student_admissions"),
        QStringLiteral("classes"),
        QStringLiteral("sections_table"),
        QStringLiteral("subjects"),
        QStringLiteral("staff_master"),
        QStringLiteral("fee_collection"),
        QStringLiteral("fee_collection_particulars"),
        QStringLiteral("marks_entry"),
        QStringLiteral("exam_schedules"),
        QStringLiteral("voucher_entries"),
        QStringLiteral("voucher_particulars"),
        QStringLiteral("staff_attendance"),
        QStringLiteral("staff_leaves"),
        QStringLiteral("class_teacher_assignments"),
        QStringLiteral("salary_setup"),
        QStringLiteral("monthly_salary_generation"),
        QStringLiteral("fee_structure_master"),
        QStringLiteral("subject_teacher_mapping"),
        QStringLiteral("staff_timetable_matrix"),
        QStringLiteral("issued_tcs"),
        QStringLiteral("accounts"),
    };
}

QStringList resetCreateStatements()
{
    // The same definitions start-up and the screens use, so that every screen
    // reads and writes these tables after a reset as before it. The two
    // tables nothing else defines keep the console's own statements. The
    // salary months come back with payroll's own tables (Schema::Area).
    return {
        QString::fromLatin1(Schema::Classes),
        QString::fromLatin1(Schema::SectionsTable),
        QString::fromLatin1(Schema::StudentAdmissions),
        QStringLiteral("CREATE TABLE fee_collection (id INTEGER PRIMARY KEY AUTOINCREMENT, admission_no TEXT, paid_amount REAL, date TEXT)"),
        QString::fromLatin1(Schema::Accounts),
        QStringLiteral("CREATE TABLE voucher_entries (id INTEGER PRIMARY KEY AUTOINCREMENT, voucher_no TEXT UNIQUE, voucher_date TEXT, voucher_type TEXT, account_name TEXT, amount REAL, narration TEXT)"),
        QString::fromLatin1(Schema::StaffMaster),
        QString::fromLatin1(Schema::MarksEntry),
        QString::fromLatin1(Schema::Subjects),
    };
}

QStringList resetSeedStatements()
{
    // Each area gives the rows of its own that a reset writes again, so the
    // console names no area's rows.
    QStringList seeds;
    for (const Schema::Area &area : Schema::programAreas())
        seeds << area.resetSeeds;
    return seeds;
}

QString resetWithoutSeedsText()
{
    return QStringLiteral("The reset was not begun: no part of the program has given it the rows it writes again "
                          "(the books' ledger accounts, \"Cash Account\" among them), and the books would be left "
                          "without them. Nothing was deleted.\n\n"
                          "Close Quillmere, start it again and run the reset once more.");
}

ResetResult resetRecords(const QSqlDatabase &db, const std::function<void()> &beforeRebuild)
{
    ResetResult result;
    const QStringList seeds = resetSeedStatements();
    if (seeds.isEmpty()) {
        result.errorText = resetWithoutSeedsText();
        result.refused = true;
        return result;
    }
    ScopedTransaction transaction(db);
    if (!transaction.isActive()) {
        result.errorText = transaction.errorText();
        return result;
    }

    QSqlQuery query(db);
    const auto run = [&](const QString &statement) {
        if (query.exec(statement))
            return true;
        result.errorText = query.lastError().text();
        return false;
    };

    // The money goes first and together: a reset that dropped the salary
    // months but kept the vouchers paying them (or the receipts) would leave
    // the books disagreeing. Advances go before the staff they refer to.
    for (const QString &table : resetClearedTables()) {
        if (hasTable(db, table) && !run(QStringLiteral("DELETE FROM %1").arg(table)))
            return result;
    }

    const QStringList dropped = resetDroppedTables();
    for (const QString &table : dropped) {
        // With foreign keys on, a table that kept rows still refer to
        // refuses to go, and the whole reset is undone.
        if (!run(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table)))
            return result;
    }

    // Only the dropped tables lose their counters: the cleared receipts and
    // vouchers must never hand out a number again.
    if (hasTable(db, QStringLiteral("sqlite_sequence"))) {
        query.prepare(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = :name"));
        for (const QString &table : dropped) {
            query.bindValue(QStringLiteral(":name"), table);
            if (!query.exec()) {
                result.errorText = query.lastError().text();
                return result;
            }
        }
    }

    if (beforeRebuild)
        beforeRebuild();

    for (const QString &statement : resetCreateStatements()) {
        if (!run(statement))
            return result;
    }
    // The shared tables the list drops without creating again come back as
    // start-up makes them, so screens already open keep working; so do the
    // screens' own tables and the indexes and triggers that went with the
    // dropped tables.
    for (const QString &statement : Schema::sharedTables() + Schema::startupExtras()) {
        if (!run(statement))
            return result;
    }
    Schema::makeProgramSchema(db);
    for (const QString &statement : seeds) {
        if (!run(statement))
            return result;
    }
    query.finish();
    // The seeded accounts taken in as ledger heads and the ledger accounts
    // made a copy of the heads again, so every book reads the same openings
    // at once: part of the reset, so that it is said complete only when
    // this last step succeeded too.
    QSqlError recordsError;
    if (!Schema::makeProgramRecords(db, &recordsError)) {
        result.errorText = recordsError.text();
        return result;
    }

    if (!transaction.commit()) {
        result.errorText = transaction.errorText();
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace DatabaseMaintenance
