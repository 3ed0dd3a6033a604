// What the student record's typed fields may hold, one rule for the admission form and the workbook import alike.
#include "students/studentfields.h"

#include "core/textformat.h"

#include <QHash>
#include <QLocale>

namespace StudentFields {

namespace {

struct Field
{
    QString title;
    int length = 0; // 0: no bound of its own
};

const QHash<QString, Field> &fields()
{
    static const QHash<QString, Field> fields{
        {QStringLiteral("admission_no"), {QStringLiteral("admission number")}},
        {QStringLiteral("class"), {QStringLiteral("class"), kClassLength}},
        {QStringLiteral("section"), {QStringLiteral("section"), kSectionLength}},
        {QStringLiteral("roll_no"), {QStringLiteral("roll number")}},
        {QStringLiteral("session"), {QStringLiteral("academic year")}},
        {QStringLiteral("student_name"), {QStringLiteral("student name"), kNameLength}},
        {QStringLiteral("gender"), {QStringLiteral("gender")}},
        {QStringLiteral("blood_group"), {QStringLiteral("blood group")}},
        {QStringLiteral("caste"), {QStringLiteral("caste / category")}},
        {QStringLiteral("aadhar_no"), {QStringLiteral("Aadhar card number")}},
        {QStringLiteral("father_name"), {QStringLiteral("father's name"), kNameLength}},
        {QStringLiteral("occupation"), {QStringLiteral("parent occupation")}},
        {QStringLiteral("mother_name"), {QStringLiteral("mother's name"), kNameLength}},
        {QStringLiteral("mobile"), {QStringLiteral("mobile"), kMobileLength}},
        {QStringLiteral("email"), {QStringLiteral("email address")}},
        {QStringLiteral("current_address"), {QStringLiteral("current address")}},
        {QStringLiteral("permanent_address"), {QStringLiteral("permanent address")}},
        {QStringLiteral("passing_years"), {QStringLiteral("passing year")}},
        {QStringLiteral("previous_school"), {QStringLiteral("previous school")}},
        {QStringLiteral("previous_class"), {QStringLiteral("previous class")}},
        {QStringLiteral("passing_percentage"), {QStringLiteral("passing percentage")}},
        {QStringLiteral("grade"), {QStringLiteral("grade")}},
        {QStringLiteral("tc_number"), {QStringLiteral("TC number")}},
    };
    return fields;
}

} // namespace

QString title(const QString &column)
{
    return fields().value(column, Field{column}).title;
}

QString problem(const QString &column, const QString &value)
{
    const bool address = column == QLatin1String("current_address") || column == QLatin1String("permanent_address");
    const QString unfit = unfitCharacters(value, address);
    if (!unfit.isEmpty())
        return unfit;
    const int length = fields().value(column).length;
    if (length > 0 && value.size() > length)
        return QStringLiteral("is %1 characters long; it may hold at most %2")
            .arg(QLocale(QLocale::English).toString(value.size()))
            .arg(length);
    return QString();
}

} // namespace StudentFields
