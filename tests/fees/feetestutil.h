// Small helpers the fee screens' tests share: widgets by name, students, structures and receipts in the fixture.
#pragma once

#include "fees/feecollection.h"
#include "fees/feedefaulters.h"
#include "fees/feestructuremaster.h"
#include "support/screentest.h"
#include "support/testdatabase.h"
#include "core/textformat.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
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

// Sets particulars of a class's structure of a session on the fee structure
// screen, as the office does: loads it, writes each amount given (empty text
// for none) and saves.
inline void saveStructureOnScreen(const QString &className, const QString &session,
                                  const QList<QPair<QString, QString>> &amounts)
{
    feestructuremaster structure;
    auto *classes = child<QComboBox>(&structure, "cmbClass");
    auto *sessions = child<QComboBox>(&structure, "cmbSession");
    classes->setCurrentIndex(classes->findText(className));
    sessions->setCurrentIndex(sessions->findText(session));
    child<QPushButton>(&structure, "btnLoad")->click();
    auto *grid = child<QTableWidget>(&structure, "tableFeeStructure");
    for (const auto &[particular, amount] : amounts) {
        const int row = rowWith(grid, 0, particular);
        QVERIFY2(row >= 0, qPrintable(particular));
        grid->item(row, 1)->setText(amount);
    }
    child<QPushButton>(&structure, "btnSave")->click();
}

// The fee counter and its fields by name.
struct Counter
{
    feecollection window;
    QLineEdit *admission = child<QLineEdit>(&window, "txtAdmissionNo");
    QComboBox *students = child<QComboBox>(&window, "cmbStudentName");
    QLineEdit *className = child<QLineEdit>(&window, "txtClass");
    QLineEdit *section = child<QLineEdit>(&window, "txtSection");
    QTableWidget *cart = child<QTableWidget>(&window, "tableFees");
    QComboBox *feeTerm = child<QComboBox>(&window, "cmbFeeTerm");
    QLineEdit *feeAmount = child<QLineEdit>(&window, "txtFeeAmount");
    QLineEdit *grandTotal = child<QLineEdit>(&window, "txtGrandTotal");
    QLineEdit *previouslyPaid = child<QLineEdit>(&window, "txtPreviouslyPaid");
    QLineEdit *netPayable = child<QLineEdit>(&window, "txtNetPayable");
    QLineEdit *discount = child<QLineEdit>(&window, "txtDiscount");
    QLineEdit *paid = child<QLineEdit>(&window, "txtPaidAmount");
    QLineEdit *balance = child<QLineEdit>(&window, "txtBalanceDue");
    QComboBox *paymentMode = child<QComboBox>(&window, "cmbPaymentMode");
    QLineEdit *reference = child<QLineEdit>(&window, "txtTransactionNo");
    QDateEdit *date = child<QDateEdit>(&window, "dateTransaction");
    QComboBox *sessions = child<QComboBox>(&window, "sessionCombo");
    QLineEdit *search = child<QLineEdit>(&window, "searchEdit");
    QTableView *list = child<QTableView>(&window, "studentView");

    void save() { child<QPushButton>(&window, "btnSaveReceipt")->click(); }
    void addFee(const QString &name, const QString &amount)
    {
        feeTerm->setEditText(name);
        feeAmount->setText(amount);
        child<QPushButton>(&window, "btnAddFee")->click();
    }
    QStringList figures() const
    {
        return {grandTotal->text(), previouslyPaid->text(), netPayable->text(), balance->text()};
    }
    QList<QStringList> cartLines() const
    {
        QList<QStringList> lines;
        for (int row = 0; row < cart->rowCount(); ++row)
            lines << QStringList{cart->item(row, 0)->text(), cart->item(row, 1)->text()};
        return lines;
    }
    QStringList listedNumbers() const
    {
        QStringList numbers;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            numbers << list->model()->index(row, 0).data().toString();
        return numbers;
    }
};

// The defaulters list of all classes: each student's admission number and
// outstanding, a row that does not add up said as such.
inline QStringList defaultersListed()
{
    feedefaulters screen;
    const auto *table = child<QTableWidget>(&screen, "tableDefaulters");
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        // Every row adds up: Total - Discount - Paid = Outstanding.
        const qint64 total = toPaise(itemText(table, row, 3).toDouble());
        const qint64 given = toPaise(itemText(table, row, 4).toDouble());
        const qint64 paid = toPaise(itemText(table, row, 5).toDouble());
        const qint64 outstanding = toPaise(itemText(table, row, 6).toDouble());
        if (total - given - paid != outstanding)
            rows << QStringLiteral("row %1 does not add up").arg(row);
        rows << itemText(table, row, 0) + QLatin1Char(' ') + itemText(table, row, 6);
    }
    return rows;
}

} // namespace FeeTest
