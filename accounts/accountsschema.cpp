// The accounting books' tables: vouchers, ledger heads and their copy, with their columns and indexes, and the seeded heads.
#include "accounts/accountsschema.h"

#include "accounts/bankreconciliationdata.h"
#include "accounts/ledgerbalance.h"
#include "accounts/ledgerstore.h"
#include "accounts/openingbalancedata.h"
#include "accounts/paymentreportsdata.h"
#include "accounts/voucherbook.h"

namespace AccountsSchema {

Schema::Area area()
{
    Schema::Area area;
    area.name = QStringLiteral("accounts");
    area.make = [](const QSqlDatabase &db) {
        VoucherBook::ensureVoucherSchema(db);
        LedgerBalance::ensureBalanceIndex(db);
        Schema::runSchemaStatements(db, QStringList{BankReconciliationData::clearDateColumnStatement()}
                                            + OpeningBalanceData::columnStatements()
                                            + PaymentReportsData::ownStatements());
    };
    // The ledger heads' own tables come with their seeds: a file holds them
    // from the first start, seeded and with the ledger accounts copied.
    area.recordsNeeded = &LedgerStore::headsNeedPreparing;
    // No window is open yet: the accounts the import keeps wait for the head
    // master to name them.
    area.makeRecords = [](const QSqlDatabase &db) {
        LedgerStore::holdKeptAccounts(LedgerStore::ensureLedgerSchema(db));
    };
    area.earlierObjects = {
        // Earlier versions' ledger index; the books replace it.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_voucher_details_account_amounts "
                       "ON voucher_details (account_name, debit_amt, credit_amt)"),
    };
    return area;
}

} // namespace AccountsSchema
