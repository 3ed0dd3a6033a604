// The fee screens' tables: the fee structure and the counter's receipts, with their columns and indexes.
#include "fees/feesschema.h"

#include "core/clock.h"
#include "fees/feedues.h"
#include "fees/feereceipts.h"
#include "fees/feestructuredata.h"
#include "fees/receipttotals.h"

#include <QSqlQuery>

namespace FeesSchema {

Schema::Area area()
{
    Schema::Area area;
    area.name = QStringLiteral("fees");
    area.make = [](const QSqlDatabase &db) {
        Schema::runSchemaStatements(db, QStringList{FeeStructureData::createTableStatement()}
                                            + FeeReceipts::schemaStatements());
        FeeReceipts::ensureCounterSchema(db);
        // The indexes the dues read by before they matched a number with
        // blanks around it: every look-up of a number goes through those of
        // its key now, and these would cost every write for nothing.
        Schema::runSchemaStatements(db, FeeDues::earlierIndexDrops());
    };
    area.earlierObjects = FeeDues::earlierIndexStatements() + QStringList{
        // The counter's number index in its plain form, made in place of
        // the unique one where the marked numbers of a file repeat.
        FeeReceipts::sharedNumberIndexStatement(),
        // Earlier versions' transaction-number indexes (the unique one, or
        // the plain one where the stored receipts held one number twice);
        // the counter drops both.
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS idx_fee_receipts_txn_no ON fee_receipts (ref_no) "
                       "WHERE ref_no GLOB 'TXN-*'"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_fee_receipts_txn_no_shared ON fee_receipts (ref_no) "
                       "WHERE ref_no GLOB 'TXN-*'"),
    };
    // The receipts' all-time paid total, for the dashboard; and what each
    // student owes, kept by the one rule the counter, the defaulters list and
    // the dashboard read.
    area.runningFigures = QList<Schema::RunningFigures>{ReceiptTotals::runningFigures()} + FeeDues::runningFigures();
    area.pendingDues = &FeeDues::pendingDues;
    area.readKept = &ReceiptTotals::readKept;
    // The dues of a session not begun wait until it begins; the first start
    // in each session settles them (and a new file's first start names the
    // session they wait for). The structure screen's particulars, which the
    // dues rank a fee's spellings by, are put right where they are not the
    // list (a version with another list, another tool's change).
    const auto settleNeeded = [](const QSqlDatabase &db) {
        QSqlQuery query(db);
        if (!query.exec(FeeDues::begunYearStatement()))
            return false;
        return !query.next() || FeeDues::keptRowsBehind(db, Clock::today());
    };
    area.recordsNeeded = [settleNeeded](const QSqlDatabase &db) {
        return FeeStructureData::particularsStale(db) || settleNeeded(db);
    };
    area.makeRecords = [settleNeeded](const QSqlDatabase &db, QSqlError *error) {
        if (FeeStructureData::particularsStale(db) && !FeeStructureData::storeParticulars(db, error))
            return false;
        return !settleNeeded(db) || FeeDues::settleKeptRows(db, error);
    };
    return area;
}

} // namespace FeesSchema
