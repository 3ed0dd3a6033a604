// Helpers the payroll tests share: a fixed day, staff records, salary profiles, advances and month records.
#pragma once

#include "academic/academictestutil.h"
#include "accounts/bookstestutil.h"
#include "core/clock.h"

namespace PayrollTest {

using namespace AcademicTest;

// Every payroll test runs on 31 March 2026, 10:30:45.120 (37,845,120 ms after midnight).
inline QDateTime testMoment()
{
    return QDateTime(QDate(2026, 3, 31), QTime(10, 30, 45, 120));
}

// The default argument is testMoment(), so a bare freezeClock() pins Clock to the shared test
// moment, and any other moment may be passed instead.
inline void freezeClock(const QDateTime &moment = testMoment())
{
    Clock::setNow(moment);
}

// A fresh database (as TestDatabase) on the payroll tests' frozen day.
class PayrollDatabase : public TestDatabase
{
public:
    PayrollDatabase() { freezeClock(); } // after TestDatabase has let the clock run again
};

// A staff_master row; returns its id.
inline int insertStaff(const TestDatabase &fixture, const QString &name, const QString &mobile,
                       const QString &doj = QString(), double basic = 0.0,
                       const QString &status = QStringLiteral("Active"))
{
    // An empty mobile is bound as a null QVariant and so stored as NULL, not as an empty string.
    // Designation is always 'Teacher'.
    fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name, designation, mobile, doj, basic_salary, status) "
                                "VALUES (?, 'Teacher', ?, ?, ?, ?)"),
                 {name, mobile.isEmpty() ? QVariant() : QVariant(mobile), doj, basic, status});
    // The new id is read back as the table's largest id, so this relies on each insert getting a
    // larger id than any row before it.
    return fixture.scalar(QStringLiteral("SELECT MAX(id) FROM staff_master")).toInt();
}

// The salary_setup table as the set-up screen creates it.
inline void createSalarySetup(const TestDatabase &fixture)
{
    // IF NOT EXISTS lets every insert helper call this first. Because staff_name is UNIQUE, a
    // second profile under the same name is refused by the database.
    fixture.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS salary_setup (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                "staff_name TEXT UNIQUE, basic_salary REAL, hra_allowance REAL, pf_deduction REAL, "
                                "gross_pay REAL, joining_date TEXT, bank_account TEXT, ifsc_code TEXT)"));
}

// A negative basic means the basic equals the gross, so insertProfile(f, "X", 20000) stores basic
// 20000, hra 0, pf 0 and gross 20000. Joining date, account and IFSC are the same for every
// profile.
inline void insertProfile(const TestDatabase &fixture, const QString &name, double gross,
                          double basic = -1, double hra = 0, double pf = 0)
{
    createSalarySetup(fixture);
    fixture.exec(QStringLiteral("INSERT INTO salary_setup (staff_name, basic_salary, hra_allowance, pf_deduction, "
                                "gross_pay, joining_date, bank_account, ifsc_code) VALUES (?, ?, ?, ?, ?, "
                                "'2020-06-01', '1234567890', 'SBIN0000001')"),
                 {name, basic < 0 ? gross : basic, hra, pf, gross});
}

inline void insertAdvance(const TestDatabase &fixture, int staffId, double amount)
{
    // The advance is tied to the person by staff id, not by name. Only id and amount vary, while
    // the date and reason are fixed.
    fixture.exec(QStringLiteral("INSERT INTO staff_advance (staff_id, advance_date, amount, reason) "
                                "VALUES (?, '2026-01-10', ?, 'Medical')"),
                 {staffId, amount});
}

inline void createMonthRecords(const TestDatabase &fixture)
{
    // The UNIQUE constraint allows one record per staff name per month and year. A second insert
    // for the same three values is refused.
    fixture.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS monthly_salary_generation (id INTEGER PRIMARY KEY "
                                "AUTOINCREMENT, pay_month TEXT, pay_year TEXT, staff_name TEXT, total_days INTEGER, "
                                "present_days INTEGER, loan_deduction REAL, net_paid REAL, process_date TEXT, "
                                "UNIQUE(pay_month, pay_year, staff_name))"));
}

inline void insertMonthRecord(const TestDatabase &fixture, const QString &month, const QString &year,
                              const QString &name, int days, int present, double loan, double net)
{
    createMonthRecords(fixture);
    // The process date is fixed, so rows differ only in the values passed.
    fixture.exec(QStringLiteral("INSERT INTO monthly_salary_generation (pay_month, pay_year, staff_name, total_days, "
                                "present_days, loan_deduction, net_paid, process_date) VALUES (?, ?, ?, ?, ?, ?, ?, "
                                "'2026-02-28')"),
                 {month, year, name, days, present, loan, net});
}

inline void insertAccount(const TestDatabase &fixture, const QString &name, const QString &type)
{
    // This helper does not create the accounts table, so it must already exist in the fixture's
    // schema.
    fixture.exec(QStringLiteral("INSERT INTO accounts (account_name, account_type) VALUES (?, ?)"), {name, type});
}

} // namespace PayrollTest
