// The accounting books' tables: vouchers, ledger heads and their copy, with their columns and indexes, and the seeded heads.
#pragma once

#include "core/schema.h"

namespace AccountsSchema {

// The area's one list of schema statements, taken from the screens that
// make them (each screen still runs its own share when it is built), the
// ledger heads' tables among them, and its records: the seeded heads "Cash
// Account", "HDFC Bank Account" and "SBI Bank Account", the ledger accounts
// of earlier versions taken in as heads and the ledger accounts copy, so
// that every screen that pays or receives money has them from the first
// start; and the accounts the reset console seeds again: "Cash Account",
// "Tuition Fee Revenue" and "School Main Bank A/c".
Schema::Area area();

} // namespace AccountsSchema
