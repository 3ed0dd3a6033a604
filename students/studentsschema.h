// The students' screens' tables: admissions, issued transfer certificates and the class of each session.
#pragma once

#include "core/schema.h"

namespace StudentsSchema {

// The area's one list of schema statements, taken from the screens that
// make them (each screen still runs its own share when it is built).
Schema::Area area();

} // namespace StudentsSchema
