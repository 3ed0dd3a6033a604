// The salary profiles' SQL and arithmetic: schema, staff look-ups, gross pay, saving and deleting.
#pragma once

#include "core/masterlists.h"

#include <optional>

namespace SalarySetupData {

// CREATE TABLE salary_setup, then the three columns added later; the screen
// runs them all at every start and ignores the ALTER errors once the columns
// exist.
QStringList schemaStatements();

// The staff choice's first item.
QString staffPlaceholder();

// Names of the Active staff in name order, each trimmed.
QStringList activeStaffNames(const QSqlDatabase &db);

// What the staff register says of a name: its joining date as stored and its
// basic salary. found is false when no staff record has exactly that name.
struct StaffJoining
{
    bool found = false;
    QString doj;
    double basicSalary = 0.0;
};
StaffJoining loadStaffJoining(const QSqlDatabase &db, const QString &name);

// One salary_setup row. Amounts are rupees as stored.
struct SalaryProfile
{
    int id = -1;
    QString staffName;
    double basicSalary = 0.0;
    double hraAllowance = 0.0;
    double pfDeduction = 0.0;
    double grossPay = 0.0;
    QString joiningDate;
    QString bankAccount;
    QString ifscCode;
};

// The profile of a name, or of an id; nothing when there is none or the read fails.
std::optional<SalaryProfile> loadProfileByName(const QSqlDatabase &db, const QString &name);
std::optional<SalaryProfile> loadProfileById(const QSqlDatabase &db, int id);
// The profile the salary sheet lists under a name: stored names are matched
// trimmed, as the sheet shows them, and of two the first made is taken.
std::optional<SalaryProfile> loadSheetProfile(const QSqlDatabase &db, const QString &trimmedName);

// An amount field's text in paise as readFieldAmount reads it: blank counts
// 0, as does text that is no amount (see anyAmountUnusable, which the save
// asks first).
qint64 amountPaise(const QString &text);
// The largest amount the basic salary, HRA and PF fields take: 99999999.99.
inline constexpr qint64 kLargestSalaryPaise = 9'999'999'999;

// Any of the texts no amount as readFieldAmount reads it (not a number, a
// minus, an exponent, a third decimal) or above kLargestSalaryPaise: such a
// profile is refused rather than saved with the figure counted 0 or read as
// another. Blank texts pass: they count 0.
bool anyAmountUnusable(const QStringList &texts);

// Basic + HRA - PF, never below 0 (HRA and PF are amounts, not percentages).
qint64 grossPaise(qint64 basicPaise, qint64 hraPaise, qint64 pfPaise);

// A PF above basic + HRA: the gross would be below 0. Such a profile is
// refused: saved with a gross of 0, its month was paid and locked at 0.00
// (a PF typed as 25,000 for 2,500).
bool deductionAbovePay(qint64 basicPaise, qint64 hraPaise, qint64 pfPaise);

// id, staff_name, joining_date, gross_pay, bank_account, ifsc_code of every
// profile, newest first, as trimmed text.
RowsResult loadProfileList(const QSqlDatabase &db);

// What the save writes: the amounts in paise, the rest as given (trimmed by the caller).
struct ProfileEntry
{
    QString staffName;
    qint64 basicPaise = 0;
    qint64 hraPaise = 0;
    qint64 pfPaise = 0;
    qint64 grossPaise = 0;
    QString joiningDate; // "yyyy-MM-dd"
    QString bankAccount;
    QString ifscCode;
};

// A new profile; the UNIQUE staff_name refuses a second one for a name, and
// a bank account or IFSC code holding what no stored text may (FieldText)
// is refused (WriteResult::refused, as is the second profile).
WriteResult insertProfile(const QSqlDatabase &db, const ProfileEntry &entry);

// Rewrites the loaded profile by id, never its name, refused as
// insertProfile refuses texts. An update that reaches no row (the profile
// was deleted meanwhile) is a failure: nothing was saved.
WriteResult updateProfile(const QSqlDatabase &db, int id, const ProfileEntry &entry);

WriteResult deleteProfile(const QSqlDatabase &db, const QString &idText);

} // namespace SalarySetupData
