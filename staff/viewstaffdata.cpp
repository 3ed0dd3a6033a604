// The staff directory's SQL and fixed lists: every staff_master row, narrowed by designation and search text.
#include "staff/viewstaffdata.h"

#include "core/textformat.h"
#include "staff/staffmasterdata.h"

namespace ViewStaffData {

QString allDesignationsItem()
{
    return QStringLiteral("--- All Designations ---");
}

QStringList designationFilterItems()
{
    // One definition with the register's list, so a designation the register
    // stores is always one the directory can filter on.
    return QStringList{allDesignationsItem()} + StaffMasterData::designations();
}

RowsResult loadDirectory(const QSqlDatabase &db, const QString &designation, const QString &search)
{
    const QString designationText = designation.trimmed();
    const QString searchText = search.trimmed();

    QString sql = QStringLiteral("SELECT id, staff_name, designation, mobile, email, status FROM staff_master WHERE 1=1");
    Bindings values;
    if (!designationText.isEmpty() && !designationText.contains(QLatin1String("---"))) {
        sql += QStringLiteral(" AND designation = :desig");
        values.append({QStringLiteral(":desig"), designationText});
    }
    if (!searchText.isEmpty()) {
        sql += QStringLiteral(
            " AND (staff_name LIKE :search ESCAPE '\\' OR mobile LIKE :search ESCAPE '\\' "
            "OR email LIKE :search ESCAPE '\\' OR id LIKE :search ESCAPE '\\')");
        values.append({QStringLiteral(":search"), containsPattern(searchText)});
    }
    sql += QStringLiteral(" ORDER BY id ASC");
    return readTrimmedRows(db, sql, values);
}

} // namespace ViewStaffData
