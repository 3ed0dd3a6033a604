// Cash and bank ledgers by one rule: the rule in code and in SQL, and every book, statement and balance agreeing on the cash and bank closing.
#include "accounts/cashbankledgers.h"
#include "accounts/daybookdata.h"
#include "accounts/ledgerbalance.h"
#include "accounts/ledgerstatementdata.h"
#include "accounts/paymentreportsdata.h"
#include "core/textformat.h"
#include "statements/balancesheet.h"
#include "statements/balancesheetdata.h"
#include "statements/cashflowdata.h"
#include "statements/trialbalancedata.h"
#include "statementstestutil.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QtTest>

using namespace StatementsTest;

class TestCashBankLedgers : public QObject
{
    Q_OBJECT

private slots:
    void ruleInCodeAndSqlAgree_data();
    void ruleInCodeAndSqlAgree();
    void linesUnderAnotherSpellingAreTheirHeads_data();
    void linesUnderAnotherSpellingAreTheirHeads();
    void everyReaderAgreesOnCashAndBank_data();
    void everyReaderAgreesOnCashAndBank();
    void payrollFromABankLeavesThatBank();
};

namespace {

// The reporting period every check in this file reads is all of April 2026. Each fee and voucher
// below is dated inside it, so closings taken at kTo include them all.
const QDate kFrom(2026, 4, 1);
const QDate kTo(2026, 4, 30);
// The balance-side text passed to setOpening and addHead for each debit-side head these tests
// create.
const QString kAsset = QStringLiteral("Asset/Receivable (+)");

// The small school every case starts from: "Cash Account" opens with
// 20,000 and one fee of 3,000 is received.
void buildSchool(const TestDatabase &fixture)
{
    createLedgerHeads(fixture);
    setOpening(fixture, QStringLiteral("Cash Account"), 20000, kAsset);
    // The fee raises "Cash Account" from its 20,000 opening to 23,000. That is why every
    // scenario's expected closing starts from 20,000 + 3,000.
    addFee(fixture, 1, QStringLiteral("2026-04-02"), 3000);
    // Runs each SQL statement that PaymentReportsData::ownStatements returns on the fixture, so
    // the payment reports built later can be read from this database.
    for (const QString &statement : PaymentReportsData::ownStatements())
        fixture.exec(statement);
}

// Writes a voucher typed "Payment" that debits `to` and credits `from` by the same amount, moving
// money from one ledger into the other. When both are cash or bank ledgers, their combined closing
// does not change.
void addContra(const TestDatabase &fixture, const QString &number, const QString &date, const QString &from,
               const QString &to, double amount)
{
    addHeader(fixture, number, date, QStringLiteral("Payment"));
    addLine(fixture, number, to, QStringLiteral("Cash deposited"), amount, 0);
    addLine(fixture, number, from, QStringLiteral("Cash deposited"), 0, amount);
}

// Every cash and bank ledger the ledger statement offers, by the shared rule.
QStringList cashAndBankLedgers(const QSqlDatabase &db)
{
    // The rule is loaded once and asked about each name. The result keeps the order in which
    // loadLedgerNames lists the names and holds only those the rule accepts.
    const CashBankLedgers::Rule rule = CashBankLedgers::Rule::load(db);
    QStringList names;
    for (const QString &name : LedgerStatementData::loadLedgerNames(db)) {
        if (rule.isCashOrBank(name))
            names << name;
    }
    return names;
}

// The balance sheet's row of a ledger, signed: + among the assets, - among the liabilities.
qint64 sheetRow(const BalanceSheetData::Sheet &sheet, const QString &ledger, bool *found)
{
    *found = false;
    // Both sides are searched and summed because a label may appear among assets or among
    // liabilities. Subtracting liability rows lets a ledger shown as a liability compare equal to
    // a negative statement closing. `found` stays false only when no Ledger-kind row carries the
    // label.
    qint64 amount = 0;
    for (const BalanceSheetData::Row &row : sheet.assets) {
        if (row.kind == BalanceSheetData::Row::Ledger && row.label == ledger) {
            amount += row.amountPaise;
            *found = true;
        }
    }
    for (const BalanceSheetData::Row &row : sheet.liabilities) {
        if (row.kind == BalanceSheetData::Row::Ledger && row.label == ledger) {
            amount -= row.amountPaise;
            *found = true;
        }
    }
    return amount;
}

} // namespace

void TestCashBankLedgers::ruleInCodeAndSqlAgree_data()
{
    // Each row gives a ledger name, the group its head is filed under, and whether it should count
    // as cash or bank. The same expectation is checked against the rule in code and against the
    // SQL condition.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("group");   // invalid: the name is no head
    QTest::addColumn<bool>("cashOrBank");
    // The name holds no cash or bank word, so only its group makes it count.
    QTest::newRow("bank group, plain name") << "Staff Welfare Fund" << QVariant("Bank Accounts") << true;
    QTest::newRow("cash group") << "Main Till" << QVariant("Cash in Hand") << true;
    QTest::newRow("imported group in small letters") << "Counter" << QVariant("cash-in-hand / current asset") << true;
    // When the group names another kind, a bank or cash word in the name does not bring the ledger
    // in.
    QTest::newRow("bank word, expense group") << "Bank Charges" << QVariant("Expenses") << false;
    QTest::newRow("cash word, income group") << "Cash Discount Received" << QVariant("Income") << false;
    // A group of only spaces counts as blank, so the name's own words decide: "Petty Cash" is in
    // and "Till" is out.
    QTest::newRow("blank group: the name") << "Petty Cash" << QVariant("  ") << true;
    QTest::newRow("blank group, plain name") << "Till" << QVariant("") << false;
    QTest::newRow("imported without group: the name") << "Old Bank" << QVariant("Legacy / Imported") << true;
    QTest::newRow("no head, cash word any case") << "cash account" << QVariant() << true;
    QTest::newRow("no head, bank word") << "HDFC BANK Old" << QVariant() << true;
    QTest::newRow("no head, category") << "Donation" << QVariant() << false;
    // No head has this exact spelling, so it is judged by its words, which hold neither cash nor
    // bank. A head differing from it only in letter case does not change that.
    QTest::newRow("no head, letter case of a head differs") << "staff welfare fund" << QVariant() << false;
}

void TestCashBankLedgers::ruleInCodeAndSqlAgree()
{
    QFETCH(QString, name);
    QFETCH(QVariant, group);
    QFETCH(bool, cashOrBank);
    TestDatabase fixture;
    createLedgerHeads(fixture);
    // Staff Welfare Fund is a bank head in every row, so names without heads are also judged
    // against a file that holds one.
    addHead(fixture, QStringLiteral("Staff Welfare Fund"), QStringLiteral("Bank Accounts"), 0, kAsset);
    // A second head is added only when the row gives a group. The row naming Staff Welfare Fund
    // itself is skipped, since that head already exists.
    if (group.isValid() && name != QLatin1String("Staff Welfare Fund"))
        addHead(fixture, name, group.toString(), 0, kAsset);
    const QSqlDatabase db = fixture.db();
    QCOMPARE(CashBankLedgers::Rule::load(db).isCashOrBank(name), cashOrBank);
    QSqlQuery query(db);
    // COALESCE turns a NULL result of the condition into 0. A name the condition cannot decide
    // then reads as not cash or bank, and next() still has a row.
    QVERIFY(query.prepare(QStringLiteral("SELECT COALESCE(") + CashBankLedgers::sqlCondition(db, QStringLiteral(":n"))
                          + QStringLiteral(", 0)")));
    query.bindValue(QStringLiteral(":n"), name);
    QVERIFY(query.exec() && query.next());
    QCOMPARE(query.value(0).toInt() != 0, cashOrBank);
    // Releases the active result before the tables change below.
    query.finish();

    // A file without account_heads: the ledger accounts table stands in.
    fixture.exec(QStringLiteral("DROP TABLE account_heads"));
    // Emptied so the accounts added next are the only ledgers. Staff Welfare Fund is re-added as a
    // bank ledger unless the row is about that very name.
    fixture.exec(QStringLiteral("DELETE FROM accounts"));
    if (group.isValid())
        addAccount(fixture, name, group.toString(), 0, QStringLiteral("Dr"));
    if (name != QLatin1String("Staff Welfare Fund"))
        addAccount(fixture, QStringLiteral("Staff Welfare Fund"), QStringLiteral("Bank Accounts"), 0, QStringLiteral("Dr"));
    // With account_heads gone, headTable must report Accounts. Both the code rule and the SQL must
    // then reach the same answer from that table.
    QCOMPARE(CashBankLedgers::headTable(db), CashBankLedgers::HeadTable::Accounts);
    QCOMPARE(CashBankLedgers::Rule::load(db).isCashOrBank(name), cashOrBank);
    QSqlQuery old(db);
    // The "?" form uses positional placeholders, which bindValue fills by index.
    QVERIFY(old.prepare(QStringLiteral("SELECT COALESCE(") + CashBankLedgers::sqlCondition(db, QStringLiteral("?"))
                        + QStringLiteral(", 0)")));
    for (int index = 0; index < 4; ++index)   // the name stands four times in the condition
        old.bindValue(index, name);
    QVERIFY(old.exec() && old.next());
    QCOMPARE(old.value(0).toInt() != 0, cashOrBank);
}

void TestCashBankLedgers::linesUnderAnotherSpellingAreTheirHeads_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("cashOrBank");
    // Lines another program wrote under other spellings of two heads: each
    // is its head's, whatever words its name holds.
    QTest::newRow("a bank head in other letters") << " staff WELFARE fund" << true;
    // Its name holds "cash", but it is stored as a spelling of the Income head, so it is not cash
    // or bank.
    QTest::newRow("an income head with the word cash") << "cash discount received (₹ 10.00)" << false;
    QTest::newRow("the bank head's own name") << "Staff Welfare Fund" << true;
    QTest::newRow("the income head's own name") << "Cash Discount Received" << false;
    QTest::newRow("no head: its words, cash") << "cash box" << true;
    QTest::newRow("no head: its words, none") << "Donation" << false;
}

void TestCashBankLedgers::linesUnderAnotherSpellingAreTheirHeads()
{
    QFETCH(QString, name);
    QFETCH(bool, cashOrBank);
    TestDatabase fixture;
    createLedgerHeads(fixture);
    addHead(fixture, QStringLiteral("Staff Welfare Fund"), QStringLiteral("Bank Accounts"), 0, kAsset);
    addHead(fixture, QStringLiteral("Cash Discount Received"), QStringLiteral("Income"), 0, kAsset);
    addHeader(fixture, QStringLiteral("VCH-1"), QStringLiteral("2026-04-03"), QStringLiteral("Receipt"));
    // Four line names are stored. Two are other spellings of the two heads, and two match no head
    // at all.
    for (const char *stored : {" staff WELFARE fund", "cash discount received (₹ 10.00)", "cash box", "Donation"})
        addLine(fixture, QStringLiteral("VCH-1"), QString::fromUtf8(stored), QStringLiteral("x"), 10, 0);
    const QSqlDatabase db = fixture.db();
    // Line spellings that differ from a head are sorted into the cash-or-bank list or the other
    // list. "cash box" and "Donation" are in neither list because no head is theirs.
    const CashBankLedgers::SpeltNames spelt = CashBankLedgers::SpeltNames::load(db);
    QCOMPARE(spelt.cashOrBank, QStringList{QStringLiteral(" staff WELFARE fund")});
    QCOMPARE(spelt.other, QStringList{QStringLiteral("cash discount received (₹ 10.00)")});
    QSqlQuery query(db);
    // This overload of sqlCondition takes the spellings. bindings() returns each placeholder it
    // added with its value, and these are bound after the name.
    QVERIFY(query.prepare(QStringLiteral("SELECT COALESCE(")
                          + CashBankLedgers::sqlCondition(QStringLiteral(":n"), CashBankLedgers::headTable(db), spelt)
                          + QStringLiteral(", 0)")));
    query.bindValue(QStringLiteral(":n"), name);
    for (const auto &value : spelt.bindings())
        query.bindValue(value.first, value.second);
    // QVERIFY2 prints the driver's error text if the built SQL fails to run.
    QVERIFY2(query.exec() && query.next(), qPrintable(query.lastError().text()));
    QCOMPARE(query.value(0).toInt() != 0, cashOrBank);
}

void TestCashBankLedgers::everyReaderAgreesOnCashAndBank_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<qint64>("closing");
    // 20,000 + 3,000 fee + 125,000 opening + 7,500 received into the fund.
    QTest::newRow("fund in the bank group") << "fund" << toPaise(155500);
    // 20,000 + 3,000 fee + 50,000 opening; the deposit moves money between two of them.
    QTest::newRow("bank head with a plain name, cash deposit") << "axis" << toPaise(73000);
    // 20,000 + 3,000 fee - 200 of charges paid from cash.
    QTest::newRow("expense head with a bank word") << "charges" << toPaise(22800);
}

void TestCashBankLedgers::everyReaderAgreesOnCashAndBank()
{
    QFETCH(QString, scenario);
    QFETCH(qint64, closing);
    TestDatabase fixture;
    buildSchool(fixture);
    QString chosen;
    // Each scenario adds one head and one voucher on top of the school. Only the first two choose
    // a cash or bank head.
    if (scenario == QLatin1String("fund")) {
        chosen = QStringLiteral("Staff Welfare Fund");
        addHead(fixture, chosen, QStringLiteral("Bank Accounts"), 125000, kAsset);
        addEntryVoucher(fixture, QStringLiteral("VCH-202604-0001"), QStringLiteral("2026-04-05"),
                        QStringLiteral("Receipt"), chosen, QStringLiteral("Donation"), 7500);
    } else if (scenario == QLatin1String("axis")) {
        chosen = QStringLiteral("Axis Current A/c");
        addHead(fixture, chosen, QStringLiteral("Bank Accounts"), 50000, kAsset);
        addContra(fixture, QStringLiteral("VCH-202604-0001"), QStringLiteral("2026-04-06"),
                  QStringLiteral("Cash Account"), chosen, 10000);
    } else {
        addHead(fixture, QStringLiteral("Bank Charges"), QStringLiteral("Expenses"), 0, kAsset);
        addEntryVoucher(fixture, QStringLiteral("VCH-202604-0001"), QStringLiteral("2026-04-07"),
                        QStringLiteral("Payment"), QStringLiteral("Cash Account"), QStringLiteral("Bank Charges"), 200);
    }
    // Rebuilt once every head and voucher is in place, before any reader below runs.
    LedgerStore::rebuildAccountsMirror(fixture.db());
    const QSqlDatabase db = fixture.db();

    const QStringList ledgers = cashAndBankLedgers(db);
    QVERIFY(ledgers.contains(QStringLiteral("Cash Account")));
    // In the charges scenario Bank Charges is filed under Expenses, so its bank word must not
    // bring it in. In the other two scenarios it does not exist.
    QVERIFY(!ledgers.contains(QStringLiteral("Bank Charges")));
    if (!chosen.isEmpty())
        QVERIFY(ledgers.contains(chosen));

    // The sheet, trial balance and cash flow all use these same gathered sources, so their
    // closings are compared on equal terms.
    const StatementSources::Sources sources = StatementSources::gather(db, StatementSources::Payroll::WithPayingLedgers);
    const BalanceSheetData::Sheet sheet = BalanceSheetData::compute(sources);
    QVERIFY(sheet.tallied());
    qint64 statements = 0, live = 0, sheetRows = 0;
    for (const QString &ledger : ledgers) {
        const qint64 statementClosing = LedgerStatementData::build(db, ledger, kFrom, kTo).closingPaise;
        const qint64 liveBalance = toPaise(LedgerBalance::liveBalanceOf(db, ledger));
        bool found = false;
        const qint64 row = sheetRow(sheet, ledger, &found);
        // A ledger may be missing from the sheet only when its closing is zero. The message names
        // the ledger that failed.
        QVERIFY2(found || statementClosing == 0, qPrintable(ledger));
        QCOMPARE(row, statementClosing);
        QCOMPARE(liveBalance, statementClosing);
        statements += statementClosing;
        live += liveBalance;
        sheetRows += row;
    }

    // Every reader must reach the row's total. In the axis case: 20,000 + 3,000 + 50,000 = 73,000,
    // with the 10,000 deposit leaving Cash Account at 13,000 and Axis at 60,000.
    QCOMPARE(DayBookData::load(db, kTo).closingPaise, closing);
    QCOMPARE(statements, closing);
    QCOMPARE(live, closing);
    QCOMPARE(sheetRows, closing);
    // With an empty ledger name, the report's closing must equal the whole cash and bank closing.
    const PaymentReportsData::Report accountWise = PaymentReportsData::buildReport(db, QString(), kFrom, kTo);
    QVERIFY(accountWise.ok);
    QCOMPARE(accountWise.closing, closing);
    // Asking for one cash or bank head must also return the combined closing, not that head's own.
    if (!chosen.isEmpty())   // a cash or bank head chosen gives the combined book
        QCOMPARE(PaymentReportsData::buildReport(db, chosen, kFrom, kTo).closing, closing);
    QCOMPARE(TrialBalanceData::compute(sources).closingPaise(), closing);
    QCOMPARE(CashFlowData::compute(sources).closingPaise(), closing);
}

void TestCashBankLedgers::payrollFromABankLeavesThatBank()
{
    TestDatabase fixture;
    buildSchool(fixture);
    setOpening(fixture, QStringLiteral("HDFC Bank Account"), 100000, kAsset);
    setOpening(fixture, QStringLiteral("SBI Bank Account"), 40000, kAsset);
    addStaffAdvance(fixture, QStringLiteral("ADV-20260403-1"), QStringLiteral("2026-04-03"),
                    QStringLiteral("SBI Bank Account"), 5000);
    addStaffAdvance(fixture, QStringLiteral("ADV-20260404-1"), QStringLiteral("2026-04-04"),
                    QStringLiteral("Cash Account"), 1000);
    addSalary(fixture, QStringLiteral("PRL-APR26-1"), QStringLiteral("2026-04-30"), QStringLiteral("HDFC Bank Account"),
              30000, 2000);
    const QSqlDatabase db = fixture.db();

    const BalanceSheetData::Sheet sheet =
        BalanceSheetData::compute(StatementSources::gather(db, StatementSources::Payroll::WithPayingLedgers));
    QVERIFY(sheet.tallied());
    QCOMPARE(sheet.liabilitiesPaise, sheet.assetsPaise);
    // Cash: 20,000 + 3,000 fee − 1,000 advance = 22,000. HDFC: 100,000 − 30,000 salary = 70,000.
    // SBI: 40,000 − 5,000 advance = 35,000. Each leaves the bank named as its paying ledger.
    const QList<std::pair<QString, qint64>> expected{{QStringLiteral("Cash Account"), toPaise(22000)},
                                                      {QStringLiteral("HDFC Bank Account"), toPaise(70000)},
                                                      {QStringLiteral("SBI Bank Account"), toPaise(35000)}};
    qint64 total = 0;
    for (const auto &[ledger, figure] : expected) {
        bool found = false;
        QCOMPARE(sheetRow(sheet, ledger, &found), figure);
        QVERIFY(found);
        QCOMPARE(LedgerStatementData::build(db, ledger, kFrom, kTo).closingPaise, figure);
        total += figure;
    }
    bool found = false;
    // Staff Advances is the 5,000 and 1,000 advanced less the 2,000 passed to addSalary: 4,000.
    QCOMPARE(sheetRow(sheet, QStringLiteral("Staff Advances"), &found), toPaise(4000));
    // The day book's closing is 127,000, the sum of the three cash and bank closings.
    QCOMPARE(DayBookData::load(db, kTo).closingPaise, total);

    // The screen shows the same rows.
    ScriptedPrompts prompts;
    balancesheet screen;
    auto *assets = ScreenTest::child<QTableWidget>(&screen, "tableAssets");
    QStringList shown;
    for (int row = 0; row < assets->rowCount(); ++row) {
        // Keeps only labels ending in "Account". This picks the three cash and bank ledgers and
        // leaves out Staff Advances.
        if (assets->item(row, 0)->text().endsWith(QLatin1String("Account")))
            shown << assets->item(row, 0)->text() + QLatin1Char('=') + assets->item(row, 1)->text();
    }
    QCOMPARE(shown, (QStringList{"Cash Account=22000.00", "HDFC Bank Account=70000.00", "SBI Bank Account=35000.00"}));
}

QTEST_MAIN(TestCashBankLedgers)
#include "tst_cashbankledgers.moc"
