// The students' screens' tables: admissions, issued transfer certificates and the class of each session.
#include "students/studentsschema.h"

#include "students/studentadmissiondata.h"
#include "students/studentsessions.h"
#include "students/transfercertificatedata.h"

namespace StudentsSchema {

Schema::Area area()
{
    Schema::Area area = Schema::statementArea(QStringLiteral("students"), [] {
        return QStringList{StudentAdmissionData::createTableStatement(), TransferCertificateData::createTableStatement()}
            + StudentSessions::schemaStatements();
    });
    // Each student's current session recorded, where a file has students
    // from before the record was kept (or written while it was not).
    area.recordsNeeded = &StudentSessions::recordsNeeded;
    area.makeRecords = &StudentSessions::makeRecords;
    return area;
}

} // namespace StudentsSchema
