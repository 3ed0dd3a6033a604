// The reset console's work: the tables it clears, drops and makes anew, the rows it seeds again, and the reset itself.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

namespace DatabaseMaintenance {

// The phrase the operator types to confirm a reset.
inline constexpr char kResetPhrase[] = "JSLRA IAG";

// True when the typed text, trimmed, is the phrase exactly (case counts).
bool isResetPhrase(const QString &typed);

// The records the reset clears besides the tables it drops: the money
// (staff advances, fee receipts with their lines, vouchers with their
// lines), then the canteen's sales with their lines, the transport log,
// the staff exits and the marks set aside when an older file's marks took
// their sessions, in an order no foreign key refuses. The money goes
// together, so every book and statement is left at the openings; the tables
// keep their definitions, indexes and id counters, so no receipt or voucher
// number already given is given again.
QStringList resetClearedTables();

// The 21 tables the reset drops, in order.
QStringList resetDroppedTables();

// The tables it creates again, in order, with the definitions the rest of
// the program uses; the salary months come back with the program's areas.
QStringList resetCreateStatements();

// The rows it writes again once the tables are made anew: every program
// area's Schema::Area::resetSeeds, in area order (the books' three ledger
// accounts, which the accounts area gives).
QStringList resetSeedStatements();

struct ResetResult
{
    bool ok = false;
    QString errorText; // the driver's text of the failing statement, or the refusal's words
    bool refused = false; // refused before anything was begun (errorText says why, in the operator's words)
};

// The words of a reset refused because no program area has given the rows
// it writes again (the books' ledger accounts): a reset without them would
// leave the books without their "Cash Account" and still say it was done.
QString resetWithoutSeedsText();

// Clears the money and the other transactional records
// (resetClearedTables), drops the 21 tables, clears the dropped tables' id
// counters, creates them again (the shared tables and every area's own,
// Schema::makeProgramSchema), writes the areas' seeds (resetSeedStatements:
// the ledger accounts) and puts the areas' records right as start-up does
// (the seeded accounts taken in as ledger heads, the ledger accounts copy),
// all in one transaction that is rolled back as a whole on failure. Other
// tables keep their rows, and every table not dropped keeps its counter.
// beforeRebuild runs between the drops and the creation (the console
// reports the step). Refused, with nothing begun, while no area has given
// its seeds (resetWithoutSeedsText).
ResetResult resetRecords(const QSqlDatabase &db, const std::function<void()> &beforeRebuild = {});

} // namespace DatabaseMaintenance
