// What the student record's typed fields may hold, one rule for the admission form and the workbook import alike.
#include "students/studentfields.h"

#include "core/fieldtext.h"

#include <QHash>

namespace StudentFields {

namespace {

// A column's entry: the title a sentence names the field by, and the kind of text FieldText checks
// its value as.
struct Field
{
    QString title;
    // Kind::Line is what a Field built from a title alone gets, as title() builds one for an
    // unknown column, and so what problem() falls back to.
    FieldText::Kind kind = FieldText::Kind::Line;
};

// The table is built once, on the first call, and kept for the program's life; its keys are the
// columns of student_admissions that carry a typed rule, so a column not listed here has no entry.
const QHash<QString, Field> &fields()
{
    using FieldText::Kind;
    static const QHash<QString, Field> fields{
        {QStringLiteral("admission_no"), {QStringLiteral("admission number"), Kind::Code}},
        {QStringLiteral("class"), {QStringLiteral("class"), Kind::ClassName}},
        {QStringLiteral("section"), {QStringLiteral("section"), Kind::SectionName}},
        {QStringLiteral("roll_no"), {QStringLiteral("roll number"), Kind::Code}},
        {QStringLiteral("session"), {QStringLiteral("academic year"), Kind::Code}},
        {QStringLiteral("student_name"), {QStringLiteral("student name"), Kind::PersonName}},
        {QStringLiteral("gender"), {QStringLiteral("gender"), Kind::Line}},
        {QStringLiteral("blood_group"), {QStringLiteral("blood group"), Kind::Line}},
        {QStringLiteral("caste"), {QStringLiteral("caste / category"), Kind::Line}},
        {QStringLiteral("aadhar_no"), {QStringLiteral("Aadhar card number"), Kind::Code}},
        {QStringLiteral("father_name"), {QStringLiteral("father's name"), Kind::PersonName}},
        {QStringLiteral("occupation"), {QStringLiteral("parent occupation"), Kind::Line}},
        {QStringLiteral("mother_name"), {QStringLiteral("mother's name"), Kind::PersonName}},
        {QStringLiteral("mobile"), {QStringLiteral("mobile"), Kind::Phone}},
        {QStringLiteral("email"), {QStringLiteral("email address"), Kind::Email}},
        {QStringLiteral("current_address"), {QStringLiteral("current address"), Kind::Lines}},
        {QStringLiteral("permanent_address"), {QStringLiteral("permanent address"), Kind::Lines}},
        {QStringLiteral("passing_years"), {QStringLiteral("passing year"), Kind::Code}},
        {QStringLiteral("previous_school"), {QStringLiteral("previous school"), Kind::Name}},
        {QStringLiteral("previous_class"), {QStringLiteral("previous class"), Kind::ClassName}},
        {QStringLiteral("passing_percentage"), {QStringLiteral("passing percentage"), Kind::Code}},
        {QStringLiteral("grade"), {QStringLiteral("grade"), Kind::Code}},
        {QStringLiteral("tc_number"), {QStringLiteral("TC number"), Kind::Code}},
    };
    return fields;
}

} // namespace

QString title(const QString &column)
{
    // An unknown column names itself: title("dob") finds no entry, so the fallback Field{"dob"}
    // gives back "dob" as the title.
    return fields().value(column, Field{column}).title;
}

QString problem(const QString &column, const QString &value)
{
    // An unknown column gets a default Field, whose kind is Line, so its value is checked as a
    // single line of text; an address column is checked as Lines and keeps its line breaks.
    return FieldText::problem(value, fields().value(column).kind);
}

} // namespace StudentFields
