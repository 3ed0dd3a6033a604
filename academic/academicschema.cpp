// The academic screens' tables: classes, sections, subjects, teachers' assignments and timetables.
#include "academic/academicschema.h"

#include "academic/classmasterdata.h"
#include "academic/classteacherdata.h"
#include "academic/sectionmasterdata.h"
#include "academic/subjectmasterdata.h"
#include "academic/subjectteacherdata.h"
#include "academic/timetabledata.h"

namespace AcademicSchema {

Schema::Area area()
{
    // Schema::statementArea is given the area name and a lambda returning six CREATE texts, each
    // taken from the data code of the screen that runs it, so the area's list and the screens use
    // the same text for each table.
    return Schema::statementArea(QStringLiteral("academic"), [] {
        return QStringList{ClassMasterData::createTableStatement(), SectionMasterData::createTableStatement(),
                           SubjectMasterData::createTableStatement(), ClassTeacherData::createTableStatement(),
                           SubjectTeacherData::createTableStatement(), TimetableData::createClassTimetablesStatement()};
    });
}

} // namespace AcademicSchema
