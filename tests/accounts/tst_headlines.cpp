// One head, one set of lines: an older file's lines under other spellings of a head come to it at the first start, a rename takes them all, and every reader states one figure.
#include "accounts/accounts.h"
#include "accounts/headlines.h"
#include "accounts/ledgerbalance.h"
#include "accounts/ledgerstatementdata.h"
#include "accounts/ledgerstore.h"
#include "accounts/paymentreportsdata.h"
#include "accounts/paymentsources.h"
#include "accounts/voucherbook.h"
#include "accounts/voucherentry.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/textformat.h"
#include "payroll/payrolltestutil.h"
#include "payroll/staffadvance.h"
#include "statements/sevenreaders.h"
#include "statements/statementstestutil.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <functional>

using namespace StatementsTest;
using namespace ScreenTest;

class TestHeadLines : public QObject
{
    Q_OBJECT

private slots:
    void theRuleSaysWhoseEachNameIs_data();
    void theRuleSaysWhoseEachNameIs();
    void olderFilesLinesComeToTheirHeadAtTheFirstStart();
    void everyReaderStatesOneFigureForTheHead_data();
    void everyReaderStatesOneFigureForTheHead();
    void aWriterStoresTheHeadsOwnName();

    void cleanup() { Clock::reset(); }
};

namespace {

const QString kBox = QStringLiteral("Petty Cash Box");
const QString kAsset = QStringLiteral("Asset/Receivable (+)");
const QDate kAsOn(2026, 6, 10);

// The office's box: "Petty Cash Box" opens with 10,000 (the only money in
// cash or bank); an older version or an import left a payment of 200 under
// "Petty Cash Box " and one of 300 under "petty cash box".
void buildPettyCashBox(const TestDatabase &fixture)
{
    addHead(fixture, kBox, QStringLiteral("Cash in Hand"), 10000, kAsset);
    LedgerStore::rebuildAccountsMirror(fixture.db());
    addHeader(fixture, QStringLiteral("VCH-202605-0001"), QStringLiteral("2026-05-20"));
    addLine(fixture, QStringLiteral("VCH-202605-0001"), QStringLiteral("Petty Cash Box "), QStringLiteral("old"), 0,
            200);
    addLine(fixture, QStringLiteral("VCH-202605-0001"), QStringLiteral("Maintenance"), QStringLiteral("old"), 200, 0);
    addHeader(fixture, QStringLiteral("VCH-202605-0002"), QStringLiteral("2026-05-21"));
    addLine(fixture, QStringLiteral("VCH-202605-0002"), QStringLiteral("petty cash box"), QStringLiteral("old"), 0,
            300);
    addLine(fixture, QStringLiteral("VCH-202605-0002"), QStringLiteral("Stationery"), QStringLiteral("old"), 300, 0);
}

// A bill of 1,000 on voucher entry and an advance of 500 on the staff
// advance screen, both out of the box.
void payThroughTheScreens(const TestDatabase &fixture)
{
    ScriptedPrompts prompts;
    Clock::setNow(QDateTime(QDate(2026, 6, 2), QTime(11, 0)));
    {
        voucherentry entry;
        child<QComboBox>(&entry, "cmbVoucherType")->setCurrentText(QStringLiteral("Payment"));
        child<QComboBox>(&entry, "cmbAccountHead")->setCurrentText(kBox);
        child<QLineEdit>(&entry, "txtAmount")->setText(QStringLiteral("1000"));
        child<QComboBox>(&entry, "cmbRemarks")->setCurrentText(QStringLiteral("Electricity"));
        prompts.answerButton(QMessageBox::Yes);
        child<QPushButton>(&entry, "btnSaveVoucher")->click();
    }
    PayrollTest::insertStaff(fixture, QStringLiteral("Ravi Kumar"), QStringLiteral("9000000001"));
    PayrollTest::insertProfile(fixture, QStringLiteral("Ravi Kumar"), 20000);
    Clock::setNow(QDateTime(QDate(2026, 6, 3), QTime(11, 0)));
    {
        staffadvance advance;
        QVERIFY(choose(child<QComboBox>(&advance, "cmbStaff"), QStringLiteral("Ravi Kumar")));
        auto *sources = child<QComboBox>(&advance, "cmbPaymentSource");
        sources->setCurrentIndex(sources->findData(kBox));
        child<QLineEdit>(&advance, "txtAmount")->setText(QStringLiteral("500"));
        child<QPushButton>(&advance, "btnSaveAdvance")->click();
    }
    QCOMPARE(prompts.messageTitles(), (QStringList{"Confirm Save", "Success", "Success"}));
}

// The heads another program's lines below are posted to: the expense head
// "Cash Van Hire", and a closed expense head named "PETTY CASH BOX", spelled
// like the box but a head of its own, whose lines are never the box's.
void addHeadsForOtherWriters(const TestDatabase &fixture)
{
    addHead(fixture, QStringLiteral("Cash Van Hire"), QStringLiteral("Expenses"), 0, kAsset);
    addHead(fixture, QStringLiteral("PETTY CASH BOX"), QStringLiteral("Expenses"), 0, kAsset, 0);
    LedgerStore::rebuildAccountsMirror(fixture.db());
}

// Another program writes lines into the file while this one runs, with no
// start between: a refund of 400 into the box under " petty cash BOX", van
// hire of 150 paid from it under the balance an older version wrote after
// its name to "cash van hire", and a repair of 250 on the closed head
// "PETTY CASH BOX". The box gains 250.
void writeLinesFromAnotherProgram(const TestDatabase &fixture)
{
    addHeader(fixture, QStringLiteral("VCH-202606-0101"), QStringLiteral("2026-06-05"));
    addLine(fixture, QStringLiteral("VCH-202606-0101"), QStringLiteral(" petty cash BOX"), QStringLiteral("refund"),
            400, 0);
    addLine(fixture, QStringLiteral("VCH-202606-0101"), QStringLiteral("Maintenance"), QStringLiteral("refund"), 0, 400);
    addHeader(fixture, QStringLiteral("VCH-202606-0102"), QStringLiteral("2026-06-06"));
    addLine(fixture, QStringLiteral("VCH-202606-0102"), QStringLiteral("Petty Cash Box (₹ 8400.00)"),
            QStringLiteral("van"), 0, 150);
    addLine(fixture, QStringLiteral("VCH-202606-0102"), QStringLiteral("cash van hire"), QStringLiteral("van"), 150, 0);
    addHeader(fixture, QStringLiteral("VCH-202606-0103"), QStringLiteral("2026-06-07"));
    addLine(fixture, QStringLiteral("VCH-202606-0103"), QStringLiteral("PETTY CASH BOX"), QStringLiteral("repair"), 250,
            0);
    addLine(fixture, QStringLiteral("VCH-202606-0103"), QStringLiteral("Maintenance"), QStringLiteral("repair"), 0, 250);
}

// A start of the program on the school file, as the office starts it.
void startTheProgram()
{
    ScriptedPrompts prompts;
    removeConnection();
    int exitCode = 99;
    delete startQuillmere(*qApp, &exitCode);
    QCOMPARE(exitCode, 0);
}

// The voucher lines per stored name.
QList<QStringList> linesByName(const TestDatabase &fixture)
{
    return fixture.rows(QStringLiteral("SELECT account_name, COUNT(*) FROM voucher_details "
                                       "GROUP BY account_name ORDER BY account_name"));
}

// Renames a head on the head master: selects it, types the name, saves.
void renameOnTheHeadMaster(const QString &from, const QString &to)
{
    ScriptedPrompts prompts;
    accounts screen;
    auto *list = child<QTableWidget>(&screen, "tableLedgerList");
    list->selectRow(rowWith(list, 1, from));
    child<QLineEdit>(&screen, "txtLedgerName")->setText(to);
    child<QPushButton>(&screen, "btnSaveLedger")->click();
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Ledger head saved successfully."));
}

} // namespace

void TestHeadLines::theRuleSaysWhoseEachNameIs_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("head");
    QTest::newRow("the head's own name") << kBox << kBox;
    QTest::newRow("with a blank after it") << QStringLiteral("Petty Cash Box ") << kBox;
    QTest::newRow("in other letters") << QStringLiteral("PETTY cash box") << kBox;
    QTest::newRow("with the balance an older version wrote after it")
        << QStringLiteral("Petty Cash Box (₹ 10000.00)") << kBox;
    QTest::newRow("an inactive head keeps its own") << QStringLiteral("Closed Box") << QStringLiteral("Closed Box");
    QTest::newRow("another spelling of an inactive head is no head's") << QStringLiteral("closed box") << QString();
    QTest::newRow("an older head bearing a name the books keep keeps its own") << QStringLiteral("Stationery")
                                                                               << QStringLiteral("Stationery");
    QTest::newRow("another spelling of a name the books keep is theirs") << QStringLiteral("stationery") << QString();
    QTest::newRow("a name no head has") << QStringLiteral("Petty Cash") << QString();
}

void TestHeadLines::theRuleSaysWhoseEachNameIs()
{
    QFETCH(QString, stored);
    QFETCH(QString, head);
    TestDatabase fixture;
    addHead(fixture, kBox, QStringLiteral("Cash in Hand"), 0, kAsset);
    addHead(fixture, QStringLiteral("Closed Box"), QStringLiteral("Cash in Hand"), 0, kAsset, 0);
    addHead(fixture, QStringLiteral("Stationery"), QStringLiteral("Expenses"), 0, kAsset);
    bool ok = false;
    const HeadLines::Heads heads = HeadLines::Heads::load(fixture.db(), &ok);
    QVERIFY(ok);
    QCOMPARE(heads.headOf(stored), head);
}

void TestHeadLines::olderFilesLinesComeToTheirHeadAtTheFirstStart()
{
    TestDatabase fixture;
    buildPettyCashBox(fixture);
    bool ok = false;
    QCOMPARE(HeadLines::misspeltLines(fixture.db(), &ok, nullptr).size(), 2);
    QVERIFY(ok);
    QVERIFY(LedgerStore::headsNeedPreparing(fixture.db()));

    startTheProgram();
    // The two lines (one under each other spelling) now stand under the
    // head's name; nothing else moved.
    QCOMPARE(linesByName(fixture), (QList<QStringList>{{"Maintenance", "1"}, {kBox, "2"}, {"Stationery", "1"}}));
    QVERIFY(HeadLines::misspeltLines(fixture.db(), &ok, nullptr).isEmpty());
    QVERIFY(!LedgerStore::headsNeedPreparing(fixture.db()));
    QCOMPARE(toPaise(LedgerBalance::liveBalanceOf(fixture.db(), kBox)), toPaise(9500));
}

void TestHeadLines::everyReaderStatesOneFigureForTheHead_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("head");
    QTest::addColumn<double>("figure");
    QTest::newRow("after the first start") << QStringLiteral("start") << kBox << 8000.0;
    QTest::newRow("renamed on the head master after the start") << QStringLiteral("start, rename")
                                                                << QStringLiteral("Cash Box") << 8000.0;
    QTest::newRow("renamed in other letters") << QStringLiteral("start, rename") << QStringLiteral("PETTY CASH BOX")
                                              << 8000.0;
    QTest::newRow("renamed before any start takes every spelling") << QStringLiteral("rename")
                                                                   << QStringLiteral("Cash Box") << 8000.0;
    // Lines another program writes while this one runs are read by the same
    // rule at once, before any start brings them to the head's name.
    QTest::newRow("written by another program, no start") << QStringLiteral("other") << kBox << 8250.0;
    QTest::newRow("written by another program after the start") << QStringLiteral("start, other") << kBox << 8250.0;
}

void TestHeadLines::everyReaderStatesOneFigureForTheHead()
{
    QFETCH(QString, situation);
    QFETCH(QString, head);
    QFETCH(double, figure);
    TestDatabase fixture;
    buildPettyCashBox(fixture);
    const bool otherProgram = situation.contains(QLatin1String("other"));
    if (otherProgram)
        addHeadsForOtherWriters(fixture);
    payThroughTheScreens(fixture);
    if (situation.contains(QLatin1String("start")))
        startTheProgram();
    if (otherProgram) {
        writeLinesFromAnotherProgram(fixture);
        bool ok = false;
        QVERIFY(!HeadLines::misspeltLines(fixture.db(), &ok, nullptr).isEmpty());
    }
    if (situation.contains(QLatin1String("rename"))) {
        Clock::setNow(QDateTime(kAsOn, QTime(9, 0)));
        if (situation.contains(QLatin1String("start"))) {
            renameOnTheHeadMaster(kBox, head);
        } else {
            // The store's rename alone, on a file no start has prepared.
            const int id =
                fixture.scalar(QStringLiteral("SELECT id FROM account_heads WHERE head_name = ?"), {kBox}).toInt();
            LedgerStore::Head values{id, head, QStringLiteral("Cash in Hand"), 10000, kAsset, QString()};
            const LedgerStore::Outcome saved = LedgerStore::saveHead(fixture.db(), id, values);
            QVERIFY2(saved.ok, qPrintable(saved.error));
            LedgerStore::rebuildAccountsMirror(fixture.db());
        }
        bool ok = false;
        QVERIFY(HeadLines::misspeltLines(fixture.db(), &ok, nullptr).isEmpty());
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM voucher_details WHERE account_name = ?"), {head})
                     .toInt(),
                 4);
    }
    // 10,000 less the bill, the advance and the two older payments; and what
    // another program wrote meanwhile.
    verifyEveryReaderStates(everyReaderOfTheHead(fixture.db(), head, kAsOn), toPaise(figure));
    if (otherProgram) {
        // The closed head keeps its own line and the expense head its
        // spelling's, on every statement that names them.
        for (const auto &[name, paise] : std::initializer_list<std::pair<const char *, qint64>>{
                 {"PETTY CASH BOX", toPaise(250)}, {"Cash Van Hire", toPaise(150)}}) {
            QCOMPARE(LedgerStatementData::build(fixture.db(), QString::fromUtf8(name), QDate(2026, 4, 1), kAsOn)
                         .closingPaise,
                     paise);
            QCOMPARE(toPaise(LedgerBalance::liveBalanceOf(fixture.db(), QString::fromUtf8(name), kAsOn)), paise);
            QCOMPARE(PaymentReportsData::buildReport(fixture.db(), QString::fromUtf8(name), QDate(2026, 4, 1), kAsOn)
                         .closing,
                     paise);
        }
    }
}

void TestHeadLines::aWriterStoresTheHeadsOwnName()
{
    TestDatabase fixture;
    addHead(fixture, kBox, QStringLiteral("Cash in Hand"), 10000, kAsset);
    const VoucherBook::Outcome posted = VoucherBook::postVoucher(
        fixture.db(),
        VoucherBook::entryVoucher(QStringLiteral("VCH-202606-0001"), QStringLiteral("2026-06-02"),
                                  QStringLiteral("Payment"), QStringLiteral(" petty CASH box"), QString(),
                                  QStringLiteral("Electricity"), 1000, QStringLiteral("2026-06-02 11:00:00")),
        VoucherBook::SameNumber::NextByHighestId);
    QVERIFY2(posted.ok, qPrintable(posted.error));
    QCOMPARE(linesByName(fixture), (QList<QStringList>{{"Electricity", "1"}, {kBox, "1"}}));
}

QTEST_MAIN(TestHeadLines)
#include "tst_headlines.moc"
