// The class strength report's SQL: boys, girls and others per class and section.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace StudentStrengthData {

inline const QString kAllClasses = QStringLiteral("--- ALL CLASSES ---");

// The filter text names one class unless it is empty, the all-classes item
// or another text holding "---".
bool selectsOneClass(const QString &filterText);

struct StrengthRow
{
    QString className;
    QString section;
    int boys = 0;    // gender "male", trimmed, any case
    int girls = 0;   // gender "female", trimmed, any case
    int others = 0;  // any other gender text that is not NULL or empty
    int total() const { return boys + girls + others; }
};

struct StrengthReport
{
    bool ok = false;
    QString error;
    QList<StrengthRow> rows;
};

// One row per class and section (students without a class or section left
// out), by class then section as text; an empty className reports every
// class. When one class has no student at all, its sections from
// sections_table are listed with zero counts.
StrengthReport loadStrength(const QSqlDatabase &db, const QString &className);

// Class names (not NULL, not empty) in list order, trimmed.
QStringList loadClassNames(const QSqlDatabase &db);

} // namespace StudentStrengthData
