// The fee screens' tables: the fee structure and the counter's receipts, with their columns and indexes.
#pragma once

#include "core/schema.h"

namespace FeesSchema {

// The area's one list of schema statements, taken from the screens that
// make them (each screen still runs its own share when it is built).
Schema::Area area();

} // namespace FeesSchema
