// Small helpers the fee screens' tests share: widgets by name, students, structures and receipts in the fixture.
#pragma once

#include "support/screentest.h"
#include "support/testdatabase.h"

#include <QComboBox>
#include <QMap>
#include <QTableWidget>
#include <QtTest>

namespace FeeTest {

using namespace ScreenTest;

inline void addStudent(const TestDatabase &fixture, const QString &admissionNo, const QString &name,
                       const QString &className, const QString &section, const QString &session)
{
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, student_name, class, section, "
                                        "session) VALUES (?, ?, ?, ?, ?)"),
                         {admissionNo, name, className, section, session}));
}

// Structure rows of a class and session, inserted in the order given.
inline void addStructure(const TestDatabase &fixture, const QString &className, const QString &session,
                         const QList<QPair<QString, double>> &amounts)
{
    for (const auto &amount : amounts)
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_structure_master (class_name, academic_session, "
                                            "particular_name, amount) VALUES (?, ?, ?, ?)"),
                             {className, session, amount.first, amount.second}));
}

inline void addReceipt(const TestDatabase &fixture, const QString &admissionNo, const QString &session, double paid,
                       double discount, double balance = 0.0)
{
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, grand_total, discount, paid_amount, "
                                        "balance, payment_mode, ref_no, date, academic_session) "
                                        "VALUES (?, 0, ?, ?, ?, 'Cash', '', '2025-06-01', ?)"),
                         {admissionNo, discount, paid, balance, session}));
}

// Makes the n-th line (counting from 1) written for any receipt fail.
inline void failReceiptLine(const TestDatabase &fixture, int n)
{
    QVERIFY(fixture.exec(QStringLiteral("CREATE TRIGGER fail_line BEFORE INSERT ON fee_receipt_items WHEN "
                                        "(SELECT COUNT(*) FROM fee_receipt_items WHERE receipt_id = NEW.receipt_id) "
                                        ">= %1 BEGIN SELECT RAISE(ABORT, 'line refused by test'); END")
                             .arg(n - 1)));
}

// Makes the commit of any transaction that wrote a receipt fail: the receipt
// leaves a row behind that breaks a deferred foreign key, which SQLite checks
// only at the commit.
inline void failReceiptCommit(const TestDatabase &fixture)
{
    QVERIFY(fixture.exec(QStringLiteral("CREATE TABLE nowhere (id INTEGER PRIMARY KEY)")));
    QVERIFY(fixture.exec(QStringLiteral("CREATE TABLE dangling (ref INTEGER REFERENCES nowhere(id) "
                                        "DEFERRABLE INITIALLY DEFERRED)")));
    QVERIFY(fixture.exec(QStringLiteral("CREATE TRIGGER break_commit AFTER INSERT ON fee_receipts BEGIN "
                                        "INSERT INTO dangling (ref) VALUES (999); END")));
}

} // namespace FeeTest
