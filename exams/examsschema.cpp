// The examination screens' tables: schedules and marks, with the marks' index and their sessions.
#include "exams/examsschema.h"

#include "exams/examschedulesdata.h"
#include "exams/markssessions.h"

namespace ExamsSchema {

Schema::Area area()
{
    Schema::Area area;
    area.name = QStringLiteral("exams");
    area.make = [](const QSqlDatabase &db) {
        Schema::runSchemaStatements(db, {ExamSchedulesData::createTableStatement()});
        MarksSessions::makeSchema(db);
    };
    // An older file's marks take their session at its first start (the
    // table is made again with its new key).
    area.recordsNeeded = &MarksSessions::recordsNeeded;
    area.makeRecords = &MarksSessions::makeRecords;
    // The marks table and its class index as earlier versions made them:
    // their backups restore, and the start that follows brings them up to
    // date.
    area.earlierTables = {MarksSessions::earlierTableStatement()};
    area.earlierObjects = {MarksSessions::earlierClassIndexStatement()};
    // The classes marks were typed under in a year: a class deleted from the
    // list keeps its results reachable.
    area.classesOfSession = &MarksSessions::classesOfSession;
    return area;
}

} // namespace ExamsSchema
