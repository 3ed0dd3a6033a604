// The students' screens' tables: admissions and issued transfer certificates.
#include "students/studentsschema.h"

#include "students/studentadmissiondata.h"
#include "students/transfercertificatedata.h"

namespace StudentsSchema {

Schema::Area area()
{
    return Schema::statementArea(QStringLiteral("students"), [] {
        return QStringList{StudentAdmissionData::createTableStatement(), TransferCertificateData::createTableStatement()};
    });
}

} // namespace StudentsSchema
