// The promotion screen's SQL: its class and section choices, the fetch of a class and section, and the promotion itself.
#pragma once

#include "core/masterlists.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace StudentPromotionData {

// A choice holding "---" is a placeholder, not a class or section.
bool isPlaceholder(const QString &text);

// Class names (not NULL, not empty) in list order, trimmed.
QStringList loadClassNames(const QSqlDatabase &db);

// The sections that students of the class hold in any session (NULL left
// out), alphabetically, trimmed.
QStringList loadSourceSections(const QSqlDatabase &db, const QString &className);

// The section names of all classes together, alphabetically, trimmed.
QStringList loadTargetSections(const QSqlDatabase &db);

// admission_no, student_name, roll_no, father_name of the class and section
// in the session, by roll number read as a whole number, then by name.
// Values trimmed.
RowsResult fetchStudents(const QSqlDatabase &db, const QString &session, const QString &className,
                         const QString &section);

struct Target
{
    QString session;
    QString className;
    QString section;
};

struct PromotionResult
{
    bool ok = false;
    int promoted = 0; // records actually moved
    QString error;    // the driver's text of the failed statement (empty when nothing was ticked)
};

// Moves the students to the target session, class and section and empties
// their roll numbers, in one transaction: the first failing update undoes
// every one before it. Nothing moved (no number given, none found) rolls
// back and is not ok.
PromotionResult promoteStudents(const QSqlDatabase &db, const QStringList &admissionNos, const Target &target);

} // namespace StudentPromotionData
