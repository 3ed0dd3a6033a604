// Small helpers the books' tests share: widgets by name, list columns, heads and voucher lines written directly.
#pragma once

#include "support/screentest.h"
#include "support/testdatabase.h"

#include <QComboBox>
#include <QTableWidget>
#include <QtTest>

namespace AccountsTest {

using namespace ScreenTest;

// One voucher line as any writer of the book would store it.
inline void addLine(const TestDatabase &fixture, const QString &voucherNo, const QString &ledger, double debit,
                    double credit)
{
    fixture.exec(QStringLiteral("INSERT INTO voucher_details (voucher_no, account_name, narration, debit_amt, credit_amt) "
                                "VALUES (?, ?, 'test', ?, ?)"),
                 {voucherNo, ledger, debit, credit});
}

inline void addVoucher(const TestDatabase &fixture, const QString &voucherNo)
{
    fixture.exec(QStringLiteral("INSERT INTO voucher_headers (voucher_no, voucher_date, voucher_type, total_amount) "
                                "VALUES (?, '2026-04-01', 'Payment', 0)"),
                 {voucherNo});
}

// A fee receipt; a null date is stored as NULL (an undated receipt).
inline void addFeeReceipt(const TestDatabase &fixture, double paid,
                          const QVariant &date = QStringLiteral("2026-04-02"))
{
    fixture.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, grand_total, discount, paid_amount, balance, "
                                "payment_mode, ref_no, date, academic_session) "
                                "VALUES ('ADM-2025-001', ?, 0, ?, 0, 'Cash', '', ?, '2026-2027')"),
                 {paid, paid, date});
}

// A head written straight into the table (the screen's schema must exist).
inline void addHead(const TestDatabase &fixture, const QString &name, const QString &group, double opening,
                    const QString &balanceType, const QString &notes = QString())
{
    fixture.exec(QStringLiteral("INSERT INTO account_heads (head_name, account_group, opening_balance, balance_type, "
                                "notes, active, created_at, updated_at) VALUES (?, ?, ?, ?, ?, 1, '', '')"),
                 {name, group, opening, balanceType, notes});
}

} // namespace AccountsTest
