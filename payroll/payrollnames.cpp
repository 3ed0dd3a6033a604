// Payroll's records of a staff member follow a correction of that staff member's name.
#include "payroll/payrollnames.h"

#include "core/database.h"
#include "core/textformat.h"

#include <optional>

namespace PayrollNames {

namespace {

// One sum read as paise; nothing when the read failed (*error then holds the driver's text).
std::optional<qint64> sumPaise(const QSqlDatabase &db, const QString &sql, const Bindings &values, QString *error)
{
    const RowsResult read = readTrimmedRows(db, sql, values);
    if (!read.ok) {
        *error = read.error;
        return std::nullopt;
    }
    return toPaise(read.rows.value(0).value(0).toDouble());
}

} // namespace

// The reads run one after another. The first failure returns with ok still false and that read's
// error, leaving every later field at its default.
Namesakes readNamesakes(const QSqlDatabase &db, int staffId, const QString &oldName)
{
    Namesakes namesakes;
    const QString from = oldName.trimmed();
    const Bindings name{{QStringLiteral(":from"), from}};
    const Bindings nameAndId{{QStringLiteral(":from"), from}, {QStringLiteral(":id"), staffId}};

    // These are the other staff records with the same old name, in ascending id order. An empty
    // list means the name is not shared.
    const RowsResult keepers = readTrimmedRows(
        db, QStringLiteral("SELECT id FROM staff_master WHERE staff_name = :from AND id <> :id ORDER BY id"), nameAndId);
    if (!keepers.ok) {
        namesakes.error = keepers.error;
        return namesakes;
    }
    for (const QStringList &keeper : keepers.rows)
        namesakes.keeperIds << keeper.value(0);

    // The query is built only from the payroll tables present. UNION ALL with LIMIT 1 stops at the
    // first row found, and one row is enough. With neither table present, holdsPayroll keeps its
    // default.
    QStringList held;
    if (hasTable(db, QStringLiteral("salary_setup")))
        held << QStringLiteral("SELECT 1 FROM salary_setup WHERE staff_name = :from");
    const bool records = hasTable(db, QStringLiteral("monthly_salary_generation"));
    if (records)
        held << QStringLiteral("SELECT 1 FROM monthly_salary_generation WHERE staff_name = :from");
    if (!held.isEmpty()) {
        const RowsResult payroll =
            readTrimmedRows(db, held.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" LIMIT 1"), name);
        if (!payroll.ok) {
            namesakes.error = payroll.error;
            return namesakes;
        }
        namesakes.holdsPayroll = !payroll.rows.isEmpty();
    }

    // These are all loan deductions ever booked under the name, whoever they were meant for, since
    // salary months carry only the name.
    if (records) {
        const std::optional<qint64> recovered = sumPaise(
            db, QStringLiteral("SELECT COALESCE(SUM(loan_deduction), 0) FROM monthly_salary_generation "
                               "WHERE staff_name = :from"),
            name, &namesakes.error);
        if (!recovered)
            return namesakes;
        namesakes.recoveredPaise = *recovered;
    }
    if (hasTable(db, QStringLiteral("staff_advance"))) {
        // Advances are linked by staff id: kept sums the other namesakes' advances and own sums
        // this record's. own is read only when kept succeeded, so the single check of own covers a
        // failure of either read.
        const std::optional<qint64> kept = sumPaise(
            db, QStringLiteral("SELECT COALESCE(SUM(a.amount), 0) FROM staff_advance a JOIN staff_master s "
                               "ON a.staff_id = s.id WHERE s.staff_name = :from AND s.id <> :id"),
            nameAndId, &namesakes.error);
        const std::optional<qint64> own = kept ? sumPaise(db, QStringLiteral("SELECT COALESCE(SUM(amount), 0) FROM "
                                                                             "staff_advance WHERE staff_id = :id"),
                                                          {{QStringLiteral(":id"), staffId}}, &namesakes.error)
                                               : std::nullopt;
        if (!own)
            return namesakes;
        namesakes.keptAdvancesPaise = *kept;
        namesakes.ownAdvancesPaise = *own;
    }
    namesakes.ok = true;
    return namesakes;
}

namespace {

// "Staff ID 3", "Staff ID 3 and Staff ID 7".
QString keeperText(const QStringList &ids)
{
    QStringList named;
    for (const QString &id : ids)
        named << QStringLiteral("Staff ID %1").arg(id);
    return named.join(QStringLiteral(" and "));
}

} // namespace

// %1 is the old name, %2 the other records holding it, %3 the new name and %4 this record's own
// advances.
QString splitQuestion(const Namesakes &namesakes, const QString &oldName, const QString &newName)
{
    return QStringLiteral("%2 is also named \"%1\". Correcting this record's name to \"%3\":\n\n"
                          "- its advances (₹ %4) go with it to \"%3\";\n"
                          "- the salary set-up and the salary months kept under \"%1\" stay with that name, "
                          "which %2 keeps.\n\nSave the corrected name?")
        .arg(oldName.trimmed(), keeperText(namesakes.keeperIds), newName.trimmed(),
             formatMoney(fromPaise(namesakes.ownAdvancesPaise)));
}

WriteResult carryStaffName(const QSqlDatabase &db, int staffId, const QString &oldName, const QString &newName,
                           bool splitConfirmed)
{
    const QString from = oldName.trimmed();
    const QString to = newName.trimmed();
    // Nothing is carried when the old name is blank or unchanged after trimming: "Sunita " to
    // "Sunita" counts as the same name, and success is returned with no write.
    if (from.isEmpty() || from == to)
        return WriteResult{true, QString()};
    const Bindings names{{QStringLiteral(":from"), from}, {QStringLiteral(":to"), to}};

    const bool profiles = hasTable(db, QStringLiteral("salary_setup"));
    const bool records = hasTable(db, QStringLiteral("monthly_salary_generation"));

    const Namesakes namesakes = readNamesakes(db, staffId, from);
    if (!namesakes.ok)
        return WriteResult{false, namesakes.error};
    // A shared name never moves payroll rows; this branch only allows or refuses. Advances are
    // keyed by staff id, so they follow this record without any write here.
    if (!namesakes.keeperIds.isEmpty()) {
        // The profile and month records of a shared name stay with the name;
        // the other record keeps it, and this one's advances go with it.
        if (!namesakes.holdsPayroll)
            return WriteResult{true, QString()};
        // When the recoveries cannot be shared out, the refusal quotes all three sums, so the
        // operator sees why.
        if (!namesakes.canSplit())
            return WriteResult{
                false, QStringLiteral("%2 is also named \"%1\". This record was advanced ₹ %4 and %2 ₹ %5, and the "
                                      "salary months of \"%1\" recover ₹ %6 of advances without saying whose. "
                                      "Those recoveries cannot be told apart between the two, so the name was not "
                                      "changed to \"%3\".")
                           .arg(from, keeperText(namesakes.keeperIds), to,
                                formatMoney(fromPaise(namesakes.ownAdvancesPaise)),
                                formatMoney(fromPaise(namesakes.keptAdvancesPaise)),
                                formatMoney(fromPaise(namesakes.recoveredPaise)))};
        // The caller must first ask splitQuestion and call again with splitConfirmed set before
        // the change is allowed.
        if (!splitConfirmed)
            return WriteResult{
                false, QStringLiteral("%2 is also named \"%1\", and the salary set-up and salary months of \"%1\" "
                                      "would stay with that name. The name was not changed to \"%3\".")
                           .arg(from, keeperText(namesakes.keeperIds), to)};
        return WriteResult{true, QString()};
    }
    // Both conflicts are checked before any UPDATE, so a refusal leaves both tables as they were:
    // a profile already under the new name, or a month that both names already hold.
    if (profiles) {
        const RowsResult both = readTrimmedRows(db, QStringLiteral("SELECT 1 FROM salary_setup o JOIN salary_setup n "
                                                                   "ON n.staff_name = :to WHERE o.staff_name = :from "
                                                                   "LIMIT 1"),
                                                names);
        if (!both.ok)
            return WriteResult{false, both.error};
        if (!both.rows.isEmpty())
            return WriteResult{false,
                               QStringLiteral("The salary set-up already has a profile for \"%1\" beside the one of "
                                              "\"%2\". Remove one of the two in Salary Setup before correcting the name.")
                                   .arg(to, from)};
    }
    if (records) {
        const RowsResult month = readTrimmedRows(
            db, QStringLiteral("SELECT o.pay_month, o.pay_year FROM monthly_salary_generation o JOIN "
                               "monthly_salary_generation n ON n.pay_month = o.pay_month AND n.pay_year = o.pay_year "
                               "AND n.staff_name = :to WHERE o.staff_name = :from LIMIT 1"),
            names);
        if (!month.ok)
            return WriteResult{false, month.error};
        if (!month.rows.isEmpty())
            return WriteResult{false,
                               QStringLiteral("\"%1\" already has a salary record for %2 %3, and so has \"%4\"; the two "
                                              "cannot be joined under one name.")
                                   .arg(to, month.rows.first().value(0), month.rows.first().value(1), from)};
    }

    // Profiles are updated before months. The first UPDATE that fails returns its result at once.
    if (profiles) {
        const WriteResult moved = execWrite(
            db, QStringLiteral("UPDATE salary_setup SET staff_name = :to WHERE staff_name = :from"), names);
        if (!moved.ok)
            return moved;
    }
    if (records) {
        const WriteResult moved = execWrite(
            db, QStringLiteral("UPDATE monthly_salary_generation SET staff_name = :to WHERE staff_name = :from"), names);
        if (!moved.ok)
            return moved;
    }
    return WriteResult{true, QString()};
}

} // namespace PayrollNames
