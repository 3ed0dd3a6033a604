// A ledger chosen from a list left open while its head was renamed or deleted: every writer of money refuses it and writes nothing.
#include "accounts/accounts.h"
#include "accounts/ledgerbalance.h"
#include "accounts/ledgerstore.h"
#include "accounts/voucherbook.h"
#include "accounts/voucherentry.h"
#include "core/textformat.h"
#include "payroll/payrolltestutil.h"
#include "payroll/salaryprocessing.h"
#include "payroll/salarysheet.h"
#include "payroll/staffadvance.h"
#include "support/scriptedprompts.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

using namespace PayrollTest;

class TestStaleHeads : public QObject
{
    Q_OBJECT

private slots:
    void staleAdvanceSourceRefusedAfterRename();
    void staleVoucherHeadRefused_data();
    void staleVoucherHeadRefused();
    void stalePaymentAccountRefusedForSalary();
};

namespace {

const QString kAxis = QStringLiteral("Axis Current A/c");
const QString kRenamed = QStringLiteral("Axis Main A/c");

enum { ColId, ColName };

// The head master's three seeded heads and "Axis Current A/c" holding 50,000.
void seedAxis(const TestDatabase &fixture)
{
    LedgerStore::ensureLedgerSchema(fixture.db());
    fixture.exec(QStringLiteral("INSERT INTO account_heads (head_name, account_group, opening_balance, balance_type, "
                                "notes, active, created_at, updated_at) VALUES (?, 'Bank Accounts', 50000, "
                                "'Asset/Receivable (+)', '', 1, '', '')"),
                 {kAxis});
    LedgerStore::rebuildAccountsMirror(fixture.db());
}

// On the head master, as the operator does it: select, retype or delete, confirm.
void renameOnHeadMaster(const QString &from, const QString &to)
{
    accounts master;
    auto *list = master.findChild<QTableWidget *>(QStringLiteral("tableLedgerList"));
    list->selectRow(rowWith(list, ColName, from));
    if (to.isEmpty()) {
        child<QPushButton>(&master, "btnDeleteLedger")->click();
    } else {
        child<QLineEdit>(&master, "txtLedgerName")->setText(to);
        child<QPushButton>(&master, "btnSaveLedger")->click();
    }
}

qint64 rows(const TestDatabase &fixture, const char *table)
{
    return fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toLongLong();
}

QString notAHeadText(const QString &failure, const QString &ledger)
{
    return failure + QStringLiteral("\n\n") + VoucherBook::notAHeadMessage(ledger);
}

} // namespace

void TestStaleHeads::staleAdvanceSourceRefusedAfterRename()
{
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedAxis(fixture);
    insertStaff(fixture, QStringLiteral("Asha Rao"), QStringLiteral("9000000001"));
    staffadvance window;   // lists its sources now, and is left open
    QVERIFY(choose(child<QComboBox>(&window, "cmbPaymentSource"), kAxis + QStringLiteral(" (₹ 50000.00)")));

    renameOnHeadMaster(kAxis, kRenamed);
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
    prompts.clear();

    QVERIFY(choose(child<QComboBox>(&window, "cmbStaff"), QStringLiteral("Asha Rao")));
    child<QLineEdit>(&window, "txtAmount")->setText(QStringLiteral("5000"));
    child<QPushButton>(&window, "btnSaveAdvance")->click();

    // It said "Advance given successfully." and credited a ledger that was
    // no head: the books that read heads and those that read vouchers then
    // differed by the 5,000.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Error")});
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().text,
             notAHeadText(QStringLiteral("Failed to save advance. Transaction rolled back."), kAxis));
    QCOMPARE(rows(fixture, "staff_advance"), 0);
    QCOMPARE(rows(fixture, "voucher_headers"), 0);
    QCOMPARE(rows(fixture, "voucher_details"), 0);
    QCOMPARE(toPaise(LedgerBalance::liveBalanceOf(fixture.db(), kRenamed)), toPaise(50000));
    QCOMPARE(child<QLineEdit>(&window, "txtAmount")->text(), QStringLiteral("5000"));   // kept for another try
}

void TestStaleHeads::staleVoucherHeadRefused_data()
{
    QTest::addColumn<QString>("renamedTo");   // empty: deleted
    QTest::newRow("renamed") << kRenamed;
    QTest::newRow("deleted") << QString();
}

void TestStaleHeads::staleVoucherHeadRefused()
{
    QFETCH(QString, renamedTo);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    seedAxis(fixture);
    // A head that holds no money can go.
    fixture.exec(QStringLiteral("UPDATE account_heads SET opening_balance = 0 WHERE head_name = ?"), {kAxis});
    voucherentry entry;
    child<QComboBox>(&entry, "cmbVoucherType")->setCurrentText(QStringLiteral("Payment"));
    QVERIFY(choose(child<QComboBox>(&entry, "cmbAccountHead"), kAxis));
    child<QLineEdit>(&entry, "txtAmount")->setText(QStringLiteral("1200"));
    child<QComboBox>(&entry, "cmbRemarks")->setCurrentText(QStringLiteral("Electricity"));

    if (renamedTo.isEmpty())
        prompts.answerButton(QMessageBox::Yes);   // the head master's delete question
    renameOnHeadMaster(kAxis, renamedTo);
    QCOMPARE(prompts.lastMessage().title, renamedTo.isEmpty() ? QStringLiteral("Deleted") : QStringLiteral("Success"));
    prompts.clear();

    prompts.answerButton(QMessageBox::Yes);
    child<QPushButton>(&entry, "btnSaveVoucher")->click();
    QCOMPARE(prompts.messageTitles(), (QStringList{QStringLiteral("Confirm Save"), QStringLiteral("Error")}));
    QCOMPARE(prompts.lastMessage().text, notAHeadText(QStringLiteral("Failed to save voucher."), kAxis));
    QCOMPARE(rows(fixture, "voucher_headers"), 0);
    QCOMPARE(rows(fixture, "voucher_details"), 0);
    QCOMPARE(child<QLineEdit>(&entry, "txtAmount")->text(), QStringLiteral("1200"));
}

void TestStaleHeads::stalePaymentAccountRefusedForSalary()
{
    // The account was chosen from the list the sheet read before the rename.
    PayrollDatabase fixture;
    ScriptedPrompts prompts;
    seedAxis(fixture);
    for (const QString &statement : SalarySheet::schemaStatements())
        fixture.exec(statement);   // the month records as processing writes them
    LedgerStore::Head renamed{0, kRenamed, QStringLiteral("Bank Accounts"), 50000,
                              QString::fromLatin1(LedgerBalance::kAssetType), QString()};
    const int id = fixture.scalar(QStringLiteral("SELECT id FROM account_heads WHERE head_name = ?"), {kAxis}).toInt();
    QVERIFY(LedgerStore::saveHead(fixture.db(), id, renamed).ok);

    SalaryProcessing::SalaryPayment payment;
    payment.staffName = QStringLiteral("Asha Rao");
    payment.month = QStringLiteral("March");
    payment.year = QStringLiteral("2026");
    payment.presentDays = 30;
    payment.netPaise = toPaise(20000);   // Asha owes no advance: nothing is recovered
    payment.paymentAccount = kAxis;
    const SalaryProcessing::ProcessResult result =
        SalaryProcessing::processSalaryPayment(fixture.db(), payment, testMoment());
    QVERIFY2(result.outcome == SalaryProcessing::Outcome::VoucherFailed, qPrintable(result.error));
    QCOMPARE(result.refusal, VoucherBook::notAHeadMessage(kAxis));
    QCOMPARE(rows(fixture, "monthly_salary_generation"), 0);   // the month stays unpaid
    QCOMPARE(rows(fixture, "voucher_headers"), 0);
    QCOMPARE(rows(fixture, "voucher_details"), 0);

    // Chosen again, under the head's present name, it is paid.
    payment.paymentAccount = kRenamed;
    QCOMPARE(SalaryProcessing::processSalaryPayment(fixture.db(), payment, testMoment()).outcome,
             SalaryProcessing::Outcome::Paid);
    QCOMPARE(toPaise(LedgerBalance::liveBalanceOf(fixture.db(), kRenamed)), toPaise(30000));
}

QTEST_MAIN(TestStaleHeads)
#include "tst_staleheads.moc"
