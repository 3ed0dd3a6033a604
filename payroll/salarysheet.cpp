// The monthly salary sheet's rules: the pay periods, the month records, outstanding advances and the net pay.
#include "payroll/salarysheet.h"

#include "core/masterlists.h"
#include "core/textformat.h"
#include "payroll/payrollschema.h"

#include <QDate>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace SalarySheet {

QString createTableStatement()
{
    return QString::fromLatin1(PayrollSchema::MonthlySalaryGeneration);
}

QStringList schemaStatements()
{
    // The CREATE comes first and then the upgrades in their listed order, since the upgrades alter
    // the table the CREATE makes.
    return QStringList{createTableStatement()} + PayrollSchema::monthRecordUpgrades();
}

QStringList monthNames()
{
    return {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
            QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
            QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
            QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
}

QStringList yearChoices(int currentYear)
{
    QStringList years;
    // This gives five entries, oldest first, with the current year in the middle.
    for (int year = currentYear - 2; year <= currentYear + 2; ++year)
        years << QString::number(year);
    return years;
}

namespace {

// The first day of the pay period; invalid when the year text is no year or
// the month index no month.
QDate periodStart(int monthIndex, const QString &yearText)
{
    bool ok = false;
    const int year = yearText.trimmed().toInt(&ok);
    // monthIndex counts from 0 and QDate months from 1. An index of -1 (from indexOf on an unknown
    // name) or 12 gives a month outside 1 to 12 and so an invalid date.
    return ok ? QDate(year, monthIndex + 1, 1) : QDate();
}

} // namespace

int monthDays(int monthIndex, const QString &yearText)
{
    const QDate first = periodStart(monthIndex, yearText);
    // The fallback of 30 matches earnedPaise's, so an unreadable year yields the same day count in
    // both places.
    return first.isValid() ? first.daysInMonth() : 30;
}

QDate periodEnd(const QString &month, const QString &yearText)
{
    const QDate first = periodStart(monthNames().indexOf(month.trimmed()), yearText);
    // For a 31-day month this is the first plus 30 days, which is the 31st. An unknown month name
    // gives an invalid date, which advanceAccounts takes as no date limit.
    return first.isValid() ? first.addDays(first.daysInMonth() - 1) : QDate();
}

QString advanceAccountsStatement(bool oneName, bool dated)
{
    QStringList advanceFilter;
    if (oneName)
        advanceFilter << QStringLiteral("s.staff_name = :n1");
    if (dated)
        advanceFilter << QStringLiteral("a.advance_date <= :upto");
    // Both sums come out of one statement, so that a name's advances and
    // recoveries are read at the same moment.
    return QStringLiteral("SELECT 0, s.staff_name, SUM(a.amount) FROM staff_advance a JOIN staff_master s "
                          "ON a.staff_id = s.id")
        + (advanceFilter.isEmpty() ? QString() : QStringLiteral(" WHERE ") + advanceFilter.join(QStringLiteral(" AND ")))
        + QStringLiteral(" GROUP BY s.staff_name UNION ALL SELECT 1, staff_name, SUM(loan_deduction) "
                         "FROM monthly_salary_generation")
        + (oneName ? QStringLiteral(" WHERE staff_name = :n2") : QString())
        + QStringLiteral(" GROUP BY staff_name");
}

namespace {

QHash<QString, AdvanceAccount> readAccounts(QSqlQuery &query)
{
    QHash<QString, AdvanceAccount> accounts;
    while (query.next()) {
        // operator[] makes a zeroed account for a name seen first, so a name that has only
        // recoveries still gets an entry.
        AdvanceAccount &account = accounts[query.value(1).toString()];
        const qint64 sum = toPaise(query.value(2).toDouble());
        if (query.value(0).toInt() == 0)
            account.advancedPaise += sum;
        else
            account.recoveredPaise += sum;
    }
    return accounts;
}

} // namespace

std::optional<QHash<QString, AdvanceAccount>> advanceAccounts(const QSqlDatabase &db, const QDate &upTo)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    Bindings values;
    // Whether :upto is bound and whether the statement has the date filter both depend on
    // upTo.isValid(), so the two always agree.
    if (upTo.isValid())
        values.append({QStringLiteral(":upto"), toStoredDate(upTo)});
    if (!runBound(query, advanceAccountsStatement(false, upTo.isValid()), values))
        return std::nullopt;
    return readAccounts(query);
}

std::optional<qint64> readOutstandingAdvance(const QSqlDatabase &db, const QString &name, const QDate &upTo)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    Bindings values{{QStringLiteral(":n1"), name}, {QStringLiteral(":n2"), name}};
    if (upTo.isValid())
        values.append({QStringLiteral(":upto"), toStoredDate(upTo)});
    if (!runBound(query, advanceAccountsStatement(true, upTo.isValid()), values))
        return std::nullopt;
    // A name with no rows reads as a zeroed account, so its outstanding is 0. For example, 500,000
    // paise advanced and 300,000 recovered leaves 200,000. A recovery above the advance leaves 0.
    return readAccounts(query).value(name).outstandingPaise();
}

qint64 outstandingAdvancePaise(const QSqlDatabase &db, const QString &name, const QDate &upTo)
{
    return readOutstandingAdvance(db, name, upTo).value_or(0);
}

QString monthRecordsStatement()
{
    return QStringLiteral("SELECT staff_name, total_days, present_days, loan_deduction, net_paid FROM "
                          "monthly_salary_generation WHERE pay_month=:m AND pay_year=:y");
}

QList<SheetRow> loadSheet(const QSqlDatabase &db, const QString &month, const QString &year, int monthIndex)
{
    QList<SheetRow> rows;
    const int days = monthDays(monthIndex, year);

    QSqlQuery profiles(db);
    profiles.setForwardOnly(true);
    // If this read fails, the empty list is returned before the other two reads run.
    if (!profiles.exec(QStringLiteral("SELECT staff_name, gross_pay FROM salary_setup ORDER BY id ASC")))
        return rows;
    while (profiles.next()) {
        SheetRow row;
        // This trimmed name is the key for both the advance accounts and the month records looked
        // up below.
        row.name = profiles.value(0).toString().trimmed();
        row.grossPaise = toPaise(profiles.value(1).toDouble());
        row.totalDays = days;
        // A pending row starts at full attendance, so its earned pay is the whole gross.
        row.presentDays = days;
        rows << row;
    }
    // finish releases the profile query's results before the next two reads run on the same
    // connection.
    profiles.finish();

    // A failed read counts every advance as 0, as a failed read of one
    // name always has. An advance given after the month is no part of it.
    const QHash<QString, AdvanceAccount> accounts =
        advanceAccounts(db, periodEnd(monthNames().value(monthIndex), year)).value_or(QHash<QString, AdvanceAccount>());

    struct Stored
    {
        int totalDays;
        int presentDays;
        qint64 loanPaise;
        qint64 netPaise;
    };
    QHash<QString, Stored> stored;
    QSqlQuery records(db);
    records.setForwardOnly(true);
    if (runBound(records, monthRecordsStatement(), {{QStringLiteral(":m"), month}, {QStringLiteral(":y"), year}})) {
        // QHash::insert replaces an existing key, so if two records share a name, the last one
        // read is kept.
        while (records.next())
            stored.insert(records.value(0).toString(),
                          {records.value(1).toInt(), records.value(2).toInt(), toPaise(records.value(3).toDouble()),
                           toPaise(records.value(4).toDouble())});
    }

    for (SheetRow &row : rows) {
        row.outstandingPaise = accounts.value(row.name).outstandingPaise();
        // The cap is the gross, which is the pay at full attendance. For example, a gross of
        // 2,000,000 paise with 2,500,000 paise outstanding proposes 2,000,000, leaves a net of 0,
        // and leaves 500,000 owed.
        row.loanPaise = proposedLoanPaise(row.outstandingPaise, row.grossPaise);
        const auto record = stored.constFind(row.name);
        if (record != stored.constEnd()) {
            // A locked row keeps the profile's current gross and the newly read outstanding
            // advance, but its days, loan and net are the stored figures.
            row.locked = true;
            row.totalDays = record->totalDays;
            row.presentDays = record->presentDays;
            row.loanPaise = record->loanPaise;
            row.netPaise = record->netPaise;
        } else {
            row.netPaise = std::max<qint64>(0, row.grossPaise - row.loanPaise);
        }
    }
    return rows;
}

std::optional<int> readDayCount(const QString &text)
{
    bool ok = false;
    // toInt accepts only a whole number, so "12.5" or text out of range sets ok false.
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

int dayCount(const QString &text)
{
    return readDayCount(text).value_or(0);
}

qint64 amountPaise(const QString &text)
{
    return fieldAmountOrZero(text, kLargestCellPaise);
}

qint64 earnedPaise(qint64 grossPaise, int days, int present)
{
    // For example, a gross of 1,000,000 paise over 30 days with 7 present is 33,333.33 per day
    // times 7, which is 233,333.33 and rounds to 233,333. A present count of 40 is held to 30.
    const int effectiveDays = days >= 1 ? days : 30;
    const int paidDays = std::clamp(present, 0, effectiveDays);
    // The daily rate first, then the days: the order the figures have always
    // been worked out in, rounded to the paisa once at the end.
    return std::llround(double(grossPaise) / effectiveDays * paidDays);
}

qint64 proposedLoanPaise(qint64 outstandingPaise, qint64 earnedPaise)
{
    // The upper bound is held at 0 or above so that clamp's low bound never exceeds its high one.
    // A negative outstanding gives 0.
    return std::clamp<qint64>(outstandingPaise, 0, std::max<qint64>(0, earnedPaise));
}

qint64 liveNetPaise(qint64 grossPaise, int days, int present, qint64 loanPaise)
{
    return std::max<qint64>(0, earnedPaise(grossPaise, days, present) - loanPaise);
}

} // namespace SalarySheet
