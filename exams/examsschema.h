// The examination screens' tables: schedules and marks, with the marks' index and their sessions.
#pragma once

#include "core/schema.h"

namespace ExamsSchema {

// The area's one list of schema statements, taken from the screens that
// make them (each screen still runs its own share when it is built).
Schema::Area area();

} // namespace ExamsSchema
