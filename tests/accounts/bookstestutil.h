// Rows the day book, ledger statement and bank reconciliation tests write directly: ledger accounts, vouchers, lines, fees, payroll.
#pragma once

#include "support/testdatabase.h"

#include <QDate>
#include <QLocale>
#include <QVariant>

namespace BooksTest {

// A file whose ledger heads were never built knows its ledgers from the
// ledger accounts table alone. Every start makes the heads' tables (empty
// until the start's records or the head master fill them); while they are
// still empty they go, so that the file is the one such a test describes.
inline void withoutHeads(const TestDatabase &fixture)
{
    if (fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' "
                                      "AND name = 'account_heads'")).toInt() == 1
        && fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM account_heads")).toInt() == 0)
        fixture.exec(QStringLiteral("DROP TABLE account_heads"));
}

// A ledger account of such a file.
inline void addAccount(const TestDatabase &fixture, const QString &name, const QString &type, const QVariant &opening,
                       const QVariant &side)
{
    withoutHeads(fixture);
    fixture.exec(QStringLiteral("INSERT INTO accounts (account_name, account_type, opening_balance, opening_type) "
                                "VALUES (?, ?, ?, ?)"),
                 {name, type, opening, side});
}

// A voucher header; a null type is stored as NULL (salary vouchers carry none).
inline void addHeader(const TestDatabase &fixture, const QString &number, const QString &date,
                      const QVariant &type = QStringLiteral("Payment"))
{
    fixture.exec(QStringLiteral("INSERT INTO voucher_headers (voucher_no, voucher_date, voucher_type) VALUES (?, ?, ?)"),
                 {number, date, type});
}

inline void addLine(const TestDatabase &fixture, const QString &number, const QString &ledger, const QVariant &narration,
                    double debit, double credit, const QString &clearDate = QString())
{
    fixture.exec(QStringLiteral("INSERT INTO voucher_details (voucher_no, account_name, narration, debit_amt, "
                                "credit_amt, bank_clear_date) VALUES (?, ?, ?, ?, ?, ?)"),
                 {number, ledger, narration, debit, credit, clearDate});
}

// A two-line voucher as voucher entry posts it: a receipt debits the head.
inline void addEntryVoucher(const TestDatabase &fixture, const QString &number, const QString &date,
                            const QString &type, const QString &head, const QString &category, double amount)
{
    const bool receipt = type == QLatin1String("Receipt");
    addHeader(fixture, number, date, type);
    addLine(fixture, number, head, QStringLiteral("Party - ") + category, receipt ? amount : 0, receipt ? 0 : amount);
    addLine(fixture, number, category, head + QStringLiteral(" Trans. To Party"), receipt ? 0 : amount,
            receipt ? amount : 0);
}

inline void addFee(const TestDatabase &fixture, int id, const QString &date, double paid,
                   const QVariant &mode = QStringLiteral("Cash"), const QVariant &admission = QStringLiteral("ADM-1"))
{
    fixture.exec(QStringLiteral("INSERT INTO fee_receipts (id, admission_no, grand_total, discount, paid_amount, balance, "
                                "payment_mode, ref_no, date, academic_session) VALUES (?, ?, ?, 0, ?, 0, ?, '', ?, "
                                "'2025-2026')"),
                 {id, admission, paid, paid, mode, date});
}

// A staff advance as payroll gives it: the advance row and its "ADV-" voucher.
inline void addStaffAdvance(const TestDatabase &fixture, const QString &number, const QString &date,
                            const QString &paidFrom, double amount)
{
    fixture.exec(QStringLiteral("INSERT OR IGNORE INTO staff_master (id, staff_name) VALUES (1, 'Asha Rao')"));
    fixture.exec(QStringLiteral("INSERT INTO staff_advance (staff_id, advance_date, amount, reason) VALUES (1, ?, ?, NULL)"),
                 {date, amount});
    addHeader(fixture, number, date, QStringLiteral("Payment"));
    addLine(fixture, number, QStringLiteral("Staff Advances"), QStringLiteral("Advance Given - Asha Rao"), amount, 0);
    addLine(fixture, number, paidFrom, QStringLiteral("Advance Given to Staff - Asha Rao"), 0, amount);
}

// A salary as payroll pays it: the salary row and its "PRL-" voucher (no
// type), with the advance recovery credited to "Staff Advances". The pay
// month is the month of the date unless given.
inline void addSalary(const TestDatabase &fixture, const QString &number, const QString &date, const QString &paidFrom,
                      double net, double recovered, const QString &payMonth = QString())
{
    fixture.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS monthly_salary_generation (id INTEGER PRIMARY KEY "
                                "AUTOINCREMENT, pay_month TEXT, pay_year TEXT, staff_name TEXT, total_days INTEGER, "
                                "present_days INTEGER, loan_deduction REAL, net_paid REAL, process_date TEXT, "
                                "UNIQUE(pay_month, pay_year, staff_name))"));
    fixture.exec(QStringLiteral("INSERT INTO monthly_salary_generation (pay_month, pay_year, staff_name, loan_deduction, "
                                "net_paid, process_date) VALUES (?, ?, 'Asha Rao', ?, ?, ?)"),
                 {payMonth.isEmpty() ? QLocale::c().monthName(QDate::fromString(date, Qt::ISODate).month()) : payMonth,
                  date.left(4), recovered, net, date});
    addHeader(fixture, number, date, QVariant());
    addLine(fixture, number, paidFrom, QStringLiteral("Salary Payment to Asha Rao"), 0, net);
    addLine(fixture, number, QStringLiteral("Staff Salary"), QStringLiteral("Salary Paid to Asha Rao"), net, 0);
    if (recovered > 0)
        addLine(fixture, number, QStringLiteral("Staff Advances"), QStringLiteral("Advance Recovered from Asha Rao"), 0,
                recovered);
}

} // namespace BooksTest
