// The academic screens' tables: classes, sections, subjects, teachers' assignments and timetables.
#pragma once

#include "core/schema.h"

namespace AcademicSchema {

// The area's one list of schema statements, taken from the screens that
// make them (each screen still runs its own share when it is built).
Schema::Area area();

} // namespace AcademicSchema
