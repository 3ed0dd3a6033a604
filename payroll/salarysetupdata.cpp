// The salary profiles' SQL and arithmetic: schema, staff look-ups, gross pay, saving and deleting.
#include "payroll/salarysetupdata.h"

#include "core/fieldtext.h"
#include "core/refusalwords.h"
#include "core/textformat.h"

#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace SalarySetupData {

namespace {

// The caller's where text is appended after WHERE and may carry its own ORDER BY and LIMIT, as
// loadSheetProfile's does. Only the first row is read. A failed statement and a name or id with no
// row both give nullopt, so callers cannot tell the two apart.
std::optional<SalaryProfile> readProfile(const QSqlDatabase &db, const QString &where, const Bindings &values)
{
    QSqlQuery query(db);
    if (!runBound(query,
                  QStringLiteral("SELECT id, staff_name, basic_salary, hra_allowance, pf_deduction, gross_pay, "
                                 "joining_date, bank_account, ifsc_code FROM salary_setup WHERE ")
                      + where,
                  values)
        || !query.next())
        return std::nullopt;
    SalaryProfile profile;
    // The value positions 0 to 8 follow the SELECT list's order, so a column added to one must be
    // added to the other at the same place.
    profile.id = query.value(0).toInt();
    profile.staffName = query.value(1).toString();
    profile.basicSalary = query.value(2).toDouble();
    profile.hraAllowance = query.value(3).toDouble();
    profile.pfDeduction = query.value(4).toDouble();
    profile.grossPay = query.value(5).toDouble();
    profile.joiningDate = query.value(6).toString();
    profile.bankAccount = query.value(7).toString();
    profile.ifscCode = query.value(8).toString();
    return profile;
}

// The amounts go back to rupees through fromPaise because the columns are REAL. The name and id
// are bound by the callers: insertProfile adds :name and updateProfile adds :id, so an update
// never rewrites staff_name.
Bindings entryValues(const ProfileEntry &entry)
{
    return {{QStringLiteral(":basic"), fromPaise(entry.basicPaise)},
            {QStringLiteral(":hra"), fromPaise(entry.hraPaise)},
            {QStringLiteral(":pf"), fromPaise(entry.pfPaise)},
            {QStringLiteral(":gross"), fromPaise(entry.grossPaise)},
            {QStringLiteral(":doj"), entry.joiningDate},
            {QStringLiteral(":bank"), entry.bankAccount},
            {QStringLiteral(":ifsc"), entry.ifscCode}};
}

} // namespace

QStringList schemaStatements()
{
    // The CREATE lacks the last three columns, so a new file gets them from the ALTERs too. The
    // CREATE must therefore run first. On a file that already has the columns, each ALTER fails.
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS salary_setup (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                           "staff_name TEXT UNIQUE, basic_salary REAL, hra_allowance REAL, pf_deduction REAL, "
                           "gross_pay REAL)"),
            QStringLiteral("ALTER TABLE salary_setup ADD COLUMN joining_date TEXT"),
            QStringLiteral("ALTER TABLE salary_setup ADD COLUMN bank_account TEXT"),
            QStringLiteral("ALTER TABLE salary_setup ADD COLUMN ifsc_code TEXT")};
}

QString staffPlaceholder()
{
    return QStringLiteral("--- Select Staff Member ---");
}

QStringList activeStaffNames(const QSqlDatabase &db)
{
    return readTrimmedColumn(db, QStringLiteral(
        "SELECT staff_name FROM staff_master WHERE status = 'Active' ORDER BY staff_name ASC"));
}

StaffJoining loadStaffJoining(const QSqlDatabase &db, const QString &name)
{
    StaffJoining joining;
    QSqlQuery query(db);
    // The name must match exactly. When the read fails or finds no row, found stays false, doj
    // stays empty and basicSalary stays 0.
    if (!runBound(query, QStringLiteral("SELECT doj, basic_salary FROM staff_master WHERE staff_name = :name"),
                  {{QStringLiteral(":name"), name}})
        || !query.next())
        return joining;
    joining.found = true;
    joining.doj = query.value(0).toString();
    joining.basicSalary = query.value(1).toDouble();
    return joining;
}

std::optional<SalaryProfile> loadProfileByName(const QSqlDatabase &db, const QString &name)
{
    return readProfile(db, QStringLiteral("staff_name = :name"), {{QStringLiteral(":name"), name}});
}

std::optional<SalaryProfile> loadProfileById(const QSqlDatabase &db, int id)
{
    return readProfile(db, QStringLiteral("id = :id"), {{QStringLiteral(":id"), id}});
}

std::optional<SalaryProfile> loadSheetProfile(const QSqlDatabase &db, const QString &trimmedName)
{
    // UNIQUE compares the untrimmed names, so two stored names such as "Ravi" and "Ravi " can both
    // exist and trim to the same text. ORDER BY id LIMIT 1 then takes the lower id.
    return readProfile(db, QStringLiteral("TRIM(staff_name) = :name ORDER BY id LIMIT 1"),
                       {{QStringLiteral(":name"), trimmedName}});
}

qint64 amountPaise(const QString &text)
{
    return fieldAmountOrZero(text, kLargestSalaryPaise);
}

bool anyAmountUnusable(const QStringList &texts)
{
    for (const QString &text : texts) {
        const MoneyText read = readFieldAmount(text, kLargestSalaryPaise);
        // A blank text is passed over. The first non-blank text that is not an amount, or is above
        // the limit, decides the answer at once.
        if (read.kind != MoneyTextKind::Empty && !read.isAmount())
            return true;
    }
    return false;
}

qint64 grossPaise(qint64 basicPaise, qint64 hraPaise, qint64 pfPaise)
{
    // For example, basic 2,000,000 paise plus HRA 500,000 less PF 250,000 gives 2,250,000, which
    // is 22,500.00. A PF of 3,000,000 would go below 0 and is held at 0. Each input is at most
    // kLargestSalaryPaise, so the sum stays far inside qint64.
    return std::max<qint64>(0, basicPaise + hraPaise - pfPaise);
}

bool deductionAbovePay(qint64 basicPaise, qint64 hraPaise, qint64 pfPaise)
{
    // This uses the same sum as grossPaise, so a profile is refused exactly when its gross would
    // have been clamped. A PF equal to basic + HRA gives a gross of 0 and is not refused.
    return pfPaise > basicPaise + hraPaise;
}

RowsResult loadProfileList(const QSqlDatabase &db)
{
    return readTrimmedRows(db, QStringLiteral(
        "SELECT id, staff_name, joining_date, gross_pay, bank_account, ifsc_code FROM salary_setup ORDER BY id DESC"));
}

namespace {

// The texts typed into a profile, refused before anything is written.
std::optional<WriteResult> refusedTexts(const ProfileEntry &entry)
{
    // refuse fills refused and returns true when either text is refused. Otherwise nullopt means
    // both texts may be written.
    WriteResult refused;
    if (!FieldText::refuse({{QStringLiteral("bank account"), entry.bankAccount, FieldText::Kind::Code},
                            {QStringLiteral("IFSC code"), entry.ifscCode, FieldText::Kind::Code}},
                           &refused))
        return std::nullopt;
    return refused;
}

} // namespace

WriteResult insertProfile(const QSqlDatabase &db, const ProfileEntry &entry)
{
    // The texts are checked before any SQL runs, so a refused text leaves the table untouched.
    if (const std::optional<WriteResult> refused = refusedTexts(entry))
        return *refused;
    Bindings values = entryValues(entry);
    values.prepend({QStringLiteral(":name"), entry.staffName});
    WriteResult result = execWrite(db, QStringLiteral(
        "INSERT INTO salary_setup (staff_name, basic_salary, hra_allowance, pf_deduction, gross_pay, joining_date, "
        "bank_account, ifsc_code) VALUES (:name, :basic, :hra, :pf, :gross, :doj, :bank, :ifsc)"), values);
    if (!result.ok) {
        // A second profile for the name is the choice refused, no fault of the file.
        result.refused = RefusalWords::isUniqueRefusal(result.error);
        result.error = RefusalWords::explain(
            db, result.error,
            RefusalWords::Subject::writing(QStringLiteral("salary_setup"), {{QStringLiteral("staff_name"), entry.staffName}}));
    }
    return result;
}

WriteResult updateProfile(const QSqlDatabase &db, int id, const ProfileEntry &entry)
{
    if (const std::optional<WriteResult> refused = refusedTexts(entry))
        return *refused;
    Bindings values = entryValues(entry);
    values.append({QStringLiteral(":id"), id});
    // execWrite sets touched to the number of rows the UPDATE changed.
    int touched = 0;
    WriteResult result = execWrite(db, QStringLiteral(
        "UPDATE salary_setup SET basic_salary=:basic, hra_allowance=:hra, pf_deduction=:pf, gross_pay=:gross, "
        "joining_date=:doj, bank_account=:bank, ifsc_code=:ifsc WHERE id=:id"), values, &touched);
    // id is the primary key, so touched is 1 or 0. A 0 means the row was deleted after the form
    // loaded it, and it is reported as a failure even though the statement succeeded.
    if (result.ok && touched != 1) {
        result.ok = false;
        result.error = QStringLiteral("no salary profile with ID %1 exists any more.").arg(id);
    }
    return result;
}

WriteResult deleteProfile(const QSqlDatabase &db, const QString &idText)
{
    // The id is bound as the text given. No row count is asked for here, unlike updateProfile.
    return execWrite(db, QStringLiteral("DELETE FROM salary_setup WHERE id = :id"), {{QStringLiteral(":id"), idText}});
}

} // namespace SalarySetupData
