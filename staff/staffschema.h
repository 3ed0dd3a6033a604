// The staff screens' tables: staff, attendance, leaves, exits and the identity card settings.
#pragma once

#include "core/schema.h"

namespace StaffSchema {

// The area's one list of schema statements, taken from the screens that
// make them (each screen still runs its own share when it is built).
Schema::Area area();

} // namespace StaffSchema
