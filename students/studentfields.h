// What the student record's typed fields may hold, one rule for the admission form and the workbook import alike.
#pragma once

#include <QString>

namespace StudentFields {

// The field as a sentence names it: "student name", "father's name".
QString title(const QString &column);

// Why the value cannot be stored in the column of student_admissions, as the
// rest of a sentence that names the field: the one check of every stored
// text (FieldText::problem) by the column's kind (the addresses may keep
// their line breaks). Empty when it may be stored.
QString problem(const QString &column, const QString &value);

} // namespace StudentFields
