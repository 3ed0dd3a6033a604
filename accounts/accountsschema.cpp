// The accounting books' tables: vouchers, ledger heads and their copy, with their columns and indexes, and the seeded heads.
#include "accounts/accountsschema.h"

#include "accounts/bankreconciliationdata.h"
#include "accounts/ledgerbalance.h"
#include "accounts/ledgerstore.h"
#include "accounts/ledgertotals.h"
#include "accounts/openingbalancedata.h"
#include "accounts/paymentreportsdata.h"
#include "accounts/voucherbook.h"

namespace AccountsSchema {

Schema::Area area()
{
    Schema::Area area;
    area.name = QStringLiteral("accounts");
    area.make = [](const QSqlDatabase &db) {
        // The heads' tables with the rest: the preparation that makes the
        // file's schema makes them, so the heads' rows never wait on them.
        LedgerStore::makeHeadTables(db);
        VoucherBook::ensureVoucherSchema(db);
        LedgerBalance::ensureBalanceIndex(db);
        Schema::runSchemaStatements(db, QStringList{BankReconciliationData::clearDateColumnStatement()}
                                            + OpeningBalanceData::columnStatements()
                                            + PaymentReportsData::ownStatements());
    };
    // The seeded heads, the earlier versions' ledger accounts taken in as
    // heads and the ledger accounts copy: a file holds them from the first
    // start. What the operator is to be told is kept in the file until a
    // window has shown it.
    area.recordsNeeded = &LedgerStore::headsNeedPreparing;
    area.makeRecords = &LedgerStore::prepareHeads;
    area.earlierObjects = {
        // Earlier versions' ledger index; the books replace it.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_voucher_details_account_amounts "
                       "ON voucher_details (account_name, debit_amt, credit_amt)"),
        QString::fromLatin1(VoucherBook::kTrimmedNameIndex),
    };
    // The ledgers' running totals per day and month, from which every balance
    // as on a date is read.
    area.runningFigures = {LedgerTotals::part()};
    // The ledger accounts the reset console writes again once it has made the
    // accounts table anew; the area's records then take them in as heads.
    area.resetSeeds = {
        QStringLiteral("INSERT OR IGNORE INTO accounts (account_name, account_type) VALUES ('Cash Account', 'Cash-in-Hand / Current Asset')"),
        QStringLiteral("INSERT OR IGNORE INTO accounts (account_name, account_type) VALUES ('Tuition Fee Revenue', 'Direct Revenue Income')"),
        QStringLiteral("INSERT OR IGNORE INTO accounts (account_name, account_type) VALUES ('School Main Bank A/c', 'Bank Accounts / Assets')"),
    };
    return area;
}

} // namespace AccountsSchema
