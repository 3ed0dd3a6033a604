// Renaming a ledger head on the head master: its voucher lines, clearing dates, opening and balance go with it, in one transaction.
#include "accounts/accounts.h"
#include "accounts/bankreconciliationdata.h"
#include "accounts/bookstestutil.h"
#include "accounts/daybookdata.h"
#include "accounts/ledgerbalance.h"
#include "accounts/ledgerstatementdata.h"
#include "accounts/ledgerstore.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "core/database.h"
#include "core/textformat.h"
#include "statements/sevenreaders.h"
#include "statements/statementstestutil.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace BooksTest;
using namespace ScreenTest;

class TestLedgerRename : public QObject
{
    Q_OBJECT

private slots:
    void renamedBankKeepsItsStatementReconciliationAndBalance();
    void renameOntoAnotherHeadChangesNothing();
    void cashAccountKeepsItsName_data();
    void cashAccountKeepsItsName();
    void headBearingABooksNameIsNamedAtStartAndRenamedWithItsLines_data();
    void headBearingABooksNameIsNamedAtStartAndRenamedWithItsLines();
};

namespace {

enum { ColId, ColName };

const QDate kFrom(2026, 4, 1);
const QDate kTo(2026, 4, 30);

void setHeadOpening(const TestDatabase &fixture, const QString &name, double opening)
{
    fixture.exec(QStringLiteral("UPDATE account_heads SET opening_balance = ? WHERE head_name = ?"), {opening, name});
    LedgerStore::rebuildAccountsMirror(fixture.db());
}

// Selects the head in the list, types the new name and saves.
void rename(accounts *screen, const QString &from, const QString &to)
{
    child<QPushButton>(screen, "btnRefreshData")->click();
    auto *list = child<QTableWidget>(screen, "tableLedgerList");
    list->selectRow(rowWith(list, ColName, from));
    child<QLineEdit>(screen, "txtLedgerName")->setText(to);
    child<QPushButton>(screen, "btnSaveLedger")->click();
}

// The bank's book: an opening of 1,000, a receipt of 500 cleared on the
// 10th, an advance of 200 and a salary of 300 paid from it, uncleared.
void buildBank(const TestDatabase &fixture, const QString &bank)
{
    setHeadOpening(fixture, bank, 1000);
    addHeader(fixture, QStringLiteral("VCH-202604-0001"), QStringLiteral("2026-04-05"), QStringLiteral("Receipt"));
    addLine(fixture, QStringLiteral("VCH-202604-0001"), bank, QStringLiteral("Party - Donation"), 500, 0,
            QStringLiteral("2026-04-10"));
    addLine(fixture, QStringLiteral("VCH-202604-0001"), QStringLiteral("Donation"), QStringLiteral("x"), 0, 500);
    addStaffAdvance(fixture, QStringLiteral("ADV-20260406-1"), QStringLiteral("2026-04-06"), bank, 200);
    addSalary(fixture, QStringLiteral("PRL-APR26-1"), QStringLiteral("2026-04-30"), bank, 300, 0);
}

} // namespace

void TestLedgerRename::renamedBankKeepsItsStatementReconciliationAndBalance()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    accounts screen;
    const QString oldName = QStringLiteral("HDFC Bank Account");
    const QString newName = QStringLiteral("HDFC Bank A/c");
    buildBank(fixture, oldName);
    const QSqlDatabase db = fixture.db();
    const LedgerStatementData::Statement before = LedgerStatementData::build(db, oldName, kFrom, kTo);
    const BankReconciliationData::Reconciliation reconciledBefore = BankReconciliationData::load(db, oldName);
    const qint64 dayBookBefore = DayBookData::load(db, kTo).closingPaise;
    QCOMPARE(before.closingPaise, toPaise(1000));
    QCOMPARE(before.rows.size(), 3);

    rename(&screen, oldName, newName);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));

    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM voucher_details WHERE account_name = ?"), {oldName})
                 .toInt(),
             0);
    const QStringList names = LedgerStatementData::loadLedgerNames(db);
    QVERIFY(names.contains(newName));
    QVERIFY(!names.contains(oldName));
    const LedgerStatementData::Statement after = LedgerStatementData::build(db, newName, kFrom, kTo);
    QCOMPARE(after.opening.balancePaise(), before.opening.balancePaise());
    QCOMPARE(after.rows.size(), before.rows.size());
    QCOMPARE(after.runningPaise, before.runningPaise);
    QCOMPARE(after.closingPaise, before.closingPaise);

    QVERIFY(BankReconciliationData::loadBankLedgers(db).contains(newName));
    QVERIFY(!BankReconciliationData::loadBankLedgers(db).contains(oldName));
    const BankReconciliationData::Reconciliation reconciledAfter = BankReconciliationData::load(db, newName);
    QVERIFY(reconciledAfter.ok);
    QCOMPARE(reconciledAfter.bookPaise, reconciledBefore.bookPaise);
    QCOMPARE(reconciledAfter.clearedPaise, reconciledBefore.clearedPaise);
    QCOMPARE(reconciledAfter.clearedPaise, toPaise(1500));
    QCOMPARE(reconciledAfter.uncleared.size(), 2);

    QCOMPARE(toPaise(LedgerBalance::liveBalanceOf(db, newName)), before.closingPaise);
    auto *list = child<QTableWidget>(&screen, "tableLedgerList");
    QCOMPARE(list->item(rowWith(list, ColName, newName), 5)->text(), QStringLiteral("1000.00 Dr"));
    QCOMPARE(DayBookData::load(db, kTo).closingPaise, dayBookBefore);
}

void TestLedgerRename::renameOntoAnotherHeadChangesNothing()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    accounts screen;
    buildBank(fixture, QStringLiteral("HDFC Bank Account"));
    const QList<QStringList> lines =
        fixture.rows(QStringLiteral("SELECT id, account_name FROM voucher_details ORDER BY id"));

    rename(&screen, QStringLiteral("HDFC Bank Account"), QStringLiteral("SBI Bank Account"));
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Error"));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT id, account_name FROM voucher_details ORDER BY id")), lines);
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM account_heads WHERE head_name = 'HDFC Bank Account'"))
                 .toInt(),
             1);
}

void TestLedgerRename::cashAccountKeepsItsName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("refusal");   // empty: saved
    const QString refused = QStringLiteral(
        "Failed to save ledger head.\n\nEvery fee receipt is booked on \"Cash Account\" by that name, so this "
        "ledger head cannot be renamed: under another name its cash would stand apart from the fees taken after it. "
        "Its group, opening balance and remarks can be changed under its own name.");
    QTest::newRow("renamed Cash Box") << "Cash Box" << "500.00" << refused;
    QTest::newRow("renamed in capitals") << "CASH ACCOUNT" << "500.00" << refused;
    QTest::newRow("a new opening under its own name") << "Cash Account" << "750.00" << QString();
}

// Renamed, "Cash Account" took the drawer's cash to "Cash Box" while every
// later fee stood on a "Cash Account" made anew: two cash heads on every
// book, and the rename back refused. It keeps its name; the rest of it can
// be changed.
void TestLedgerRename::cashAccountKeepsItsName()
{
    QFETCH(QString, name);
    QFETCH(QString, opening);
    QFETCH(QString, refusal);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    accounts screen;
    setHeadOpening(fixture, QStringLiteral("Cash Account"), 500);
    addEntryVoucher(fixture, QStringLiteral("VCH-202604-0001"), QStringLiteral("2026-04-04"), QStringLiteral("Payment"),
                    QStringLiteral("Cash Account"), QStringLiteral("Stationery"), 120.5);
    addFee(fixture, 1, QStringLiteral("2026-04-02"), 1000);
    const QSqlDatabase db = fixture.db();
    const QString heads = QStringLiteral("SELECT 'head', head_name, opening_balance FROM account_heads UNION ALL "
                                         "SELECT 'line', account_name, debit_amt - credit_amt FROM voucher_details "
                                         "UNION ALL SELECT 'copy', account_name, opening_balance FROM accounts "
                                         "ORDER BY 1, 2");
    const QList<QStringList> before = fixture.rows(heads);
    QCOMPARE(toPaise(LedgerBalance::liveBalanceOf(db, QStringLiteral("Cash Account"))), toPaise(1379.5));

    child<QPushButton>(&screen, "btnRefreshData")->click();
    auto *list = child<QTableWidget>(&screen, "tableLedgerList");
    list->selectRow(rowWith(list, ColName, QStringLiteral("Cash Account")));
    child<QLineEdit>(&screen, "txtLedgerName")->setText(name);
    child<QLineEdit>(&screen, "txtOpeningBalance")->setText(opening);
    child<QPushButton>(&screen, "btnSaveLedger")->click();

    QCOMPARE(prompts.messages().size(), 1);
    if (refusal.isEmpty()) {
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
        QCOMPARE(toPaise(LedgerBalance::liveBalanceOf(db, QStringLiteral("Cash Account"))), toPaise(1629.5));
        return;
    }
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Validation Error"));
    QCOMPARE(prompts.lastMessage().text, refusal);
    // Nothing moved: one cash head, its lines, its copy and its balance.
    QCOMPARE(fixture.rows(heads), before);
    QCOMPARE(toPaise(LedgerBalance::liveBalanceOf(db, QStringLiteral("Cash Account"))), toPaise(1379.5));
    QCOMPARE(child<QLineEdit>(&screen, "txtLedgerName")->text(), name); // kept for correction
}

void TestLedgerRename::headBearingABooksNameIsNamedAtStartAndRenamedWithItsLines_data()
{
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("renamed");
    QTest::addColumn<QString>("use");
    // A bank "Staff Salary" took every salary's expense line as money in the
    // bank: the day book disagreed with the other six, and nobody was told.
    QTest::newRow("payroll's salaries") << QStringLiteral("Staff Salary") << QStringLiteral("Salary Bank A/c")
                                        << QStringLiteral("the salaries payroll pays");
    QTest::newRow("payroll's advances") << QStringLiteral("Staff Advances") << QStringLiteral("Advance Bank A/c")
                                        << QStringLiteral("the staff advances payroll gives and recovers");
    QTest::newRow("a remarks category") << QStringLiteral("Stationery") << QStringLiteral("Stationery Bank A/c")
                                        << QStringLiteral("a remarks category of voucher entry");
}

// An earlier version's bank head bearing a name the books keep is named at
// the program's start, once, with what to do; renamed to a name of its own
// on the head master it takes its own lines, the books keep theirs, and the
// seven readers agree again.
void TestLedgerRename::headBearingABooksNameIsNamedAtStartAndRenamedWithItsLines()
{
    QFETCH(QString, head);
    QFETCH(QString, renamed);
    QFETCH(QString, use);
    TestDatabase fixture;
    // Cash at -30,000 on 30 April: the advance, the stationery and the salary
    // (its expense and its recovery booked on payroll's two ledgers) paid
    // from it. The bank head took a donation of 15,000.
    StatementsTest::buildWorkedSchool(fixture);
    StatementsTest::addHead(fixture, head, QStringLiteral("Bank Accounts"), 0, QStringLiteral("Asset/Receivable (+)"));
    LedgerStore::rebuildAccountsMirror(fixture.db());
    addEntryVoucher(fixture, QStringLiteral("VCH-202604-0009"), QStringLiteral("2026-04-12"), QStringLiteral("Receipt"),
                    head, QStringLiteral("Donation"), 15000);
    const QDate day(2026, 4, 30);
    const qint64 held = toPaise(-15000);
    const QString linesOnHead = QStringLiteral("SELECT COUNT(*) FROM voucher_details WHERE account_name = ?");
    const int booksLines = fixture.scalar(linesOnHead, {head}).toInt() - 1;
    QVERIFY(booksLines > 0);
    ScriptedPrompts prompts;

    auto &app = static_cast<QApplication &>(*QCoreApplication::instance());
    int exitCode = 99;
    removeConnection();
    MainWindow *window = startQuillmere(app, &exitCode);
    QVERIFY(window);
    QCOMPARE(exitCode, 0);
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Ledger Heads to Rename")});
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QVERIFY2(prompts.lastMessage().text.contains(
                 QStringLiteral("\n\n\"%1\": the books keep this name for %2\n\n").arg(head, use)),
             qPrintable(prompts.lastMessage().text));
    QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("Update Ledger Head")));
    delete window;
    // Named once: neither the next start nor the head master says it again.
    prompts.clear();
    window = startQuillmere(app, &exitCode);
    QVERIFY(window);
    delete window;
    accounts screen;
    QVERIFY(prompts.messages().isEmpty());

    rename(&screen, head, renamed);
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
    QCOMPARE(fixture.rows(QStringLiteral("SELECT account_name FROM voucher_details WHERE voucher_no = 'VCH-202604-0009' "
                                         "ORDER BY id")),
             (QList<QStringList>{{renamed}, {QStringLiteral("Donation")}}));
    QCOMPARE(fixture.scalar(linesOnHead, {head}).toInt(), booksLines);
    StatementsTest::verifyEveryReaderStates(StatementsTest::cashAndBankAsOn(fixture.db(), day), held);
}

QTEST_MAIN(TestLedgerRename)
#include "tst_ledgerrename.moc"
