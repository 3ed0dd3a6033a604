// The staff directory's SQL and fixed lists: every staff_master row, narrowed by designation and search text.
#pragma once

#include "core/masterlists.h"

#include <QStringList>

namespace ViewStaffData {

// The designation filter's items: "--- All Designations ---" (no filter)
// followed by the staff register's thirteen designations, in its order.
QString allDesignationsItem();
QStringList designationFilterItems();

// id, staff_name, designation, mobile, email and status of every member,
// whatever the status, ascending id, each value trimmed. A designation text
// that is empty or contains "---" filters nothing; otherwise it must equal
// the stored designation exactly. A non-empty search text must occur in the
// name, mobile, e-mail or id (LIKE, so ASCII letters in either case, "%" and
// "_" as wildcards). Both texts are trimmed first.
RowsResult loadDirectory(const QSqlDatabase &db, const QString &designation, const QString &search);

} // namespace ViewStaffData
