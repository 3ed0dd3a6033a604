// The staff screens' tables: staff, attendance, leaves, exits and the identity card settings.
#include "staff/staffschema.h"

#include "staff/idcarddata.h"
#include "staff/leavedata.h"
#include "staff/staffattendancedata.h"
#include "staff/staffexitdata.h"
#include "staff/staffmasterdata.h"

namespace StaffSchema {

Schema::Area area()
{
    return Schema::statementArea(QStringLiteral("staff"), [] {
        return QStringList{StaffMasterData::createTableStatement(), StaffAttendanceData::createTableStatement(),
                           StaffExitData::createTableStatement(), IdCardData::createSettingsStatement()}
            + LeaveData::schemaStatements();
    });
}

} // namespace StaffSchema
