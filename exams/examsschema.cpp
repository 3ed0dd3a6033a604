// The examination screens' tables: schedules and marks, with the marks' index.
#include "exams/examsschema.h"

#include "exams/examschedulesdata.h"
#include "exams/marksentrydata.h"

namespace ExamsSchema {

Schema::Area area()
{
    return Schema::statementArea(QStringLiteral("exams"), [] {
        return QStringList{ExamSchedulesData::createTableStatement()} + MarksEntryData::schemaStatements();
    });
}

} // namespace ExamsSchema
