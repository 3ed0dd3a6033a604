// What the student record's typed fields may hold, one rule for the admission form and the workbook import alike.
#pragma once

#include <QString>

namespace StudentFields {

// The longest text a column takes, in characters: room for any real name,
// class, section or mobile number, and a bound on what one field can put
// into the register (a 10 MB "name" would slow every screen that lists
// students). The form and the import hold a value to the same bound.
inline constexpr int kNameLength = 100;   // the student's, the father's and the mother's name
inline constexpr int kClassLength = 50;
inline constexpr int kSectionLength = 20;
inline constexpr int kMobileLength = 30;  // room for two numbers and a separator

// The field as a sentence names it: "student name", "father's name".
QString title(const QString &column);

// Why the value cannot be stored in the column of student_admissions, as the
// rest of a sentence that names the field: a character no one-line field
// holds (unfitCharacters; the addresses may keep their line breaks), or a
// length past the column's bound ("is 300 characters long; it may hold at
// most 100"). Empty when it may be stored.
QString problem(const QString &column, const QString &value);

} // namespace StudentFields
