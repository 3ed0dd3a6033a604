// The students' screens' tables: admissions, issued transfer certificates and the class of each session.
#include "students/studentsschema.h"

#include "students/sessionmove.h"
#include "students/studentadmissiondata.h"
#include "students/studentcounts.h"
#include "students/studentnumbering.h"
#include "students/studentsessions.h"
#include "students/transfercertificatedata.h"

namespace StudentsSchema {

Schema::Area area()
{
    Schema::Area area;
    area.name = QStringLiteral("students");
    area.make = [](const QSqlDatabase &db) {
        Schema::runSchemaStatements(db, {StudentAdmissionData::createTableStatement(),
                                         TransferCertificateData::createTableStatement()});
        Schema::runSchemaStatements(db, StudentSessions::schemaStatements());
        // Its triggers, with each student's current session where a file has
        // students from before the record was kept (or written while it was
        // not); start-up has made them already, as a step of its own.
        StudentSessions::ensure(db);
        // A move reads a student's marks of a session, and a number's check
        // its marks of any: by their key, not through every paper of the
        // file. (On an older file's marks table, without sessions, it fails
        // and is passed over until the table is made again.)
        Schema::runSchemaStatements(db, {SessionMove::marksIndexStatement()});
        // Whether a number is taken looks for it in the marks in any letter case.
        Schema::runSchemaStatements(db, StudentNumbering::indexStatements());
    };
    // Made by start-up as a step whose failure (a full disk) it is told of.
    area.triggersNeeded = [](const QSqlDatabase &db) { return !StudentSessions::isComplete(db); };
    // Each student's class of each year, and the students of a class in a
    // session: what the fees area's dues are kept by.
    area.sharedRecords = StudentSessions::recordStatements();
    // The counts of students, female and male students, for the dashboard.
    area.runningFigures = {StudentCounts::runningFigures()};
    area.readKept = &StudentCounts::readKept;
    area.makeTriggers = [](const QSqlDatabase &db, QSqlError *error) { return StudentSessions::ensure(db, error); };
    // The classes its students were recorded in in a year, and those they
    // stand in now: a class deleted from the list stays to be chosen.
    area.classesOfSession = &StudentSessions::classesOfSession;
    area.classesStandingNow = &StudentSessions::classesStandingNow;
    return area;
}

} // namespace StudentsSchema
