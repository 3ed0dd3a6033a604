// The reset console: the phrase, the question, what a reset clears and keeps, and that screens work after it.
#include "accounts/cashbankledgers.h"
#include "accounts/ledgerbalance.h"
#include "accounts/voucherbook.h"
#include "accounts/voucherentry.h"
#include "app/programschema.h"
#include "core/clearallrecords.h"
#include "core/databasereset.h"
#include "core/schema.h"
#include "core/database.h"
#include "core/documentnumber.h"
#include "app/mainwindow.h"
#include "fees/feereceipts.h"
#include "statements/sevenreaders.h"
#include "statements/statementstestutil.h"
#include "support/scriptedprompts.h"
#include "support/testdatabase.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Looks the status label up by its object name on each call, so a test reads whatever the console
// showed last without keeping a pointer. The lookup depends on the console naming its label
// "lblStatus".
QString statusOf(QWidget *console)
{
    return console->findChild<QLabel *>(QStringLiteral("lblStatus"))->text();
}

QLineEdit *phraseField(QWidget *console)
{
    return console->findChild<QLineEdit *>(QStringLiteral("txtVerifyCode"));
}

// The phrase is set before the click because the execute button checks the field at click time.
// The tests read titles, status and tables right after this returns, so the click's whole run must
// be over by then, with every question answered by ScriptedPrompts.
void runReset(QWidget *console, const QString &phrase)
{
    phraseField(console)->setText(phrase);
    console->findChild<QPushButton *>(QStringLiteral("btnExecuteTruncate"))->click();
}

// Puts at least one row into each kind of table a reset treats differently: masters, the ledger
// accounts, fee and canteen money, transport, staff exit, set-aside marks, and the institution
// profile, which must survive. This lets one call show both what is cleared and what is kept.
void fillRecords(TestDatabase &fixture)
{
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Nursery', 'NUR')"));
    fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, student_name, gender) VALUES ('ADM-1', 'Asha', 'Female')"));
    fixture.exec(QStringLiteral("INSERT INTO accounts (account_name, account_type) VALUES ('Old Ledger', 'Cash')"));
    fixture.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, paid_amount, date) VALUES ('ADM-1', 500, '2026-03-05')"));
    fixture.exec(QStringLiteral("INSERT INTO institution_profile (id, inst_name) VALUES (1, 'Meridale')"));
    // The other transactional records: a canteen sale with its line, a day of
    // the transport log and a staff exit.
    fixture.exec(QStringLiteral("INSERT INTO canteen_transactions (id, sale_date, payment_mode, grand_total) "
                                "VALUES (1, '2026-03-05', 'Cash', 40)"));
    // The line points at transaction id 1 from the statement above, so the sale and its item are
    // cleared together.
    fixture.exec(QStringLiteral("INSERT INTO canteen_items (transaction_id, item_name, quantity, rate, total_amount) "
                                "VALUES (1, 'Samosa', 4, 10, 40)"));
    fixture.exec(QStringLiteral("INSERT INTO transport_log (log_date, vehicle_no, morning_reading, evening_reading, "
                                "total_distance) VALUES ('2026-03-05', 'KA-01-1234', 100, 160, 60)"));
    fixture.exec(QStringLiteral("INSERT INTO staff_exit (staff_id, staff_name, exit_type, exit_date) "
                                "VALUES ('4', 'Ravi', 'Resignation', '2026-03-01')"));
    // A mark an older file held twice, set aside when the marks took their sessions.
    fixture.exec(QStringLiteral("INSERT INTO marks_entry_set_aside (marks_id, student_id, class_name, exam_type, "
                                "subject_name, obtained_marks, academic_session) VALUES (9, 'ADM-1', 'Nursery', "
                                "'Annual Exam', 'English', 40, '2025-2026')"));
}

// Comparing two snapshots catches changes to the schema as well as to rows. The first part is
// every object's name and SQL from sqlite_master, so a table dropped and rebuilt differently, or
// one left as a view, shows up even when the rows look alike.
QList<QStringList> snapshot(TestDatabase &fixture)
{
    QList<QStringList> all = fixture.rows(QStringLiteral("SELECT name, sql FROM sqlite_master ORDER BY name"));
    // Each table is read whole and ordered by id, so two snapshots match only when the same rows
    // come back in the same order. Tables outside this list are checked separately by count.
    for (const QString &table : {QStringLiteral("classes"), QStringLiteral("student_admissions"),
                                 QStringLiteral("accounts"), QStringLiteral("account_heads"),
                                 QStringLiteral("fee_receipts"), QStringLiteral("canteen_transactions"),
                                 QStringLiteral("transport_log")})
        all << fixture.rows(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(table));
    return all;
}

// Title of the Yes/No question, shared by the tests that check the question was asked.
QString questionTitle()
{
    return QStringLiteral("CRITICAL TOTAL RESET NOTICE \u26A0\uFE0F");
}

} // namespace

// Each slot builds its own TestDatabase, ScriptedPrompts and console, so the scripted answers and
// database rows of one test never reach another.
class TestClearAllRecords : public QObject
{
    Q_OBJECT

private slots:
    void formStartsAwaitingThePhrase();
    void wrongPhraseChangesNothing_data();
    void wrongPhraseChangesNothing();
    void answeringNoChangesNothing();
    void resetClearsRecordsAndScreensKeepWorking();
    void resetClearsTheMoneyAndTheBooksAgree();
    void resetSeedsAreHeadsTheBooksReadAsWhatTheyAre();
    void failedResetIsUndoneWhole_data();
    void failedResetIsUndoneWhole();
    void resetBeforeTheAreasGaveTheirSeedsRefusesAndStoresNothing();
};

// A console that has just been built asks nothing and touches no rows. The status text and
// placeholder are its only state until the button is clicked.
void TestClearAllRecords::formStartsAwaitingThePhrase()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    clearallrecords console;
    QCOMPARE(console.objectName(), QStringLiteral("clearallrecords"));
    QCOMPARE(console.windowTitle(), QStringLiteral("Master Administrative Database Reset Console"));
    QCOMPARE(console.size(), QSize(750, 480));
    const Qt::WindowFlags flags = console.windowFlags();
    // Masking the window type leaves the base kind, which must be a plain top-level window and not
    // a dialog. The test also requires all three title-bar buttons.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
    QVERIFY(flags.testFlags(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint));
    QCOMPARE(console.findChild<QLabel *>(QStringLiteral("lblHeader"))->text(),
             QStringLiteral("\u26A0\uFE0F CRITICAL MASTER DATABASE TRUNCATION PANEL"));
    QCOMPARE(statusOf(&console), QStringLiteral("System Status: Awaiting authorization string passphrase clearance node..."));
    QCOMPARE(phraseField(&console)->placeholderText(), QStringLiteral("Type confirmation phrase..."));
    QVERIFY(prompts.prompts().isEmpty());
}

void TestClearAllRecords::wrongPhraseChangesNothing_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::newRow("lower case") << "jslra iag";
    QTest::newRow("two spaces inside") << "JSLRA  IAG";
    QTest::newRow("empty") << "";
}

void TestClearAllRecords::wrongPhraseChangesNothing()
{
    QFETCH(QString, phrase);
    TestDatabase fixture;
    fillRecords(fixture);
    const QList<QStringList> before = snapshot(fixture);
    ScriptedPrompts prompts;
    // Yes is scripted on purpose: if the phrase check were skipped, the question would be answered
    // and the reset would run, and the snapshot comparison would fail.
    prompts.answerButton(QMessageBox::Yes); // would be the answer, were the question asked
    clearallrecords console;

    runReset(&console, phrase);

    // Exactly one message, so a wrong phrase stops before the Yes/No question is ever asked.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Access Denied")});
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Please type exactly 'JSLRA IAG' in capital letters to confirm database format parameters truncation."));
    QCOMPARE(statusOf(&console), QStringLiteral("Authorization Failed: Type 'JSLRA IAG' to confirm."));
    QCOMPARE(phraseField(&console)->text(), phrase);
    QCOMPARE(snapshot(fixture), before);
}

void TestClearAllRecords::answeringNoChangesNothing()
{
    TestDatabase fixture;
    fillRecords(fixture);
    const QList<QStringList> before = snapshot(fixture);
    ScriptedPrompts prompts;
    // Answering No must end the run after the question, with nothing written.
    prompts.answerButton(QMessageBox::No);
    clearallrecords console;

    runReset(&console, QStringLiteral("JSLRA IAG"));

    // Only the question appears, with no later box, so cancelling shows nothing beyond the status
    // line.
    QCOMPARE(prompts.messageTitles(), QStringList{questionTitle()});
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("This will permanently delete ALL entries: Admissions, Student Profiles, Classes master, "
                            "Sections master, Staff directories, and all Accounts records.\n\n"
                            "Are you absolutely sure you want a 100% blank database?"));
    QCOMPARE(statusOf(&console), QStringLiteral("Operation Canceled."));
    QCOMPARE(phraseField(&console)->text(), QStringLiteral("JSLRA IAG"));
    QCOMPARE(snapshot(fixture), before);
}

void TestClearAllRecords::resetClearsRecordsAndScreensKeepWorking()
{
    TestDatabase fixture;
    fillRecords(fixture);
    ScriptedPrompts prompts;
    prompts.answerButton(QMessageBox::Yes);
    clearallrecords console;

    // Spaces around the phrase are accepted, so the phrase check trims its ends before comparing.
    runReset(&console, QStringLiteral("  JSLRA IAG "));

    // Order matters here: first the question, then the completion box, and nothing between them.
    QCOMPARE(prompts.messageTitles(), (QStringList{questionTitle(), QStringLiteral("Format Complete")}));
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Information);
    // The box names what is kept, and what it says is gone is gone.
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Every master profile and transactional record has been deleted, except what is kept as it "
                            "was: the institution profile and settings, the ledger heads with their opening balances, "
                            "the fee heads offered by \"+ Add Fee\" and the class timetables.\n"
                            "All other forms are empty and reset to zero meter!"));
    QCOMPARE(statusOf(&console), QStringLiteral("SUCCESS: Database formatted 100% cleanly! All records deleted."));
    QVERIFY(phraseField(&console)->text().isEmpty());
    QCOMPARE(fixture.count(QStringLiteral("classes")), 0);
    QCOMPARE(fixture.count(QStringLiteral("student_admissions")), 0);
    // The ledger accounts are the copy of the ledger heads again, the
    // console's seeded accounts among them.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT account_name FROM accounts ORDER BY account_name")),
             (QList<QStringList>{{QStringLiteral("Cash Account")}, {QStringLiteral("HDFC Bank Account")},
                                 {QStringLiteral("SBI Bank Account")}, {QStringLiteral("School Main Bank A/c")},
                                 {QStringLiteral("Tuition Fee Revenue")}}));
    // Every transactional table must be empty. The table name is the failure text, so a miss says
    // which table kept rows.
    for (const char *table : {"fee_receipts", "canteen_transactions", "canteen_items", "transport_log", "staff_exit",
                              "marks_entry_set_aside"})
        QVERIFY2(fixture.count(QString::fromLatin1(table)) == 0, table);
    // The institution profile row survives a reset unchanged.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT inst_name FROM institution_profile")).toString(), QStringLiteral("Meridale"));

    // The screens write with the columns they know, and the dashboard reads them.
    QVERIFY(fixture.exec(QStringLiteral(
        "INSERT INTO student_admissions (admission_no, class, section, roll_no, session, student_name, gender, mobile, photo_path) "
        "VALUES ('ADM-7', 'Nursery', 'A', '1', '2026-2027', 'Ravi', 'Male', '98', 'student_photos/ADM-7.jpg')")));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name, mobile, photo, blood_group) VALUES ('Meena', '97', X'89', 'O+')")));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO subjects (class_name, subject_name, subject_code) VALUES ('Nursery', 'English', 'ENG')")));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO accounts (account_name, account_type, opening_balance, opening_type, notes) VALUES ('Petty Cash', 'Cash', 100, 'Dr', '')")));
    const QString mark = QStringLiteral(
        "INSERT INTO marks_entry (student_id, class_name, section_name, exam_type, subject_code, subject_name, max_marks, pass_marks, obtained_marks, academic_session) "
        "VALUES ('ADM-7', 'Nursery', 'A', 'Term 1', 'ENG', 'English', 100, 33, ?, '2026-2027') "
        "ON CONFLICT(academic_session, class_name, student_id, exam_type, subject_name) DO UPDATE SET obtained_marks = excluded.obtained_marks");
    QVERIFY(fixture.exec(mark, {70}));
    QVERIFY(fixture.exec(mark, {75}));
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT obtained_marks FROM marks_entry")).toInt(), 75);
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO staff_attendance (attendance_date, staff_id, staff_name, status) VALUES ('2026-03-05', '1', 'Meena', 'Present')")));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_structure_master (class_name, academic_session, particular_name, amount) VALUES ('Nursery', '2026-2027', 'Tuition', 900)")));

    // The dashboard counts what was written after the reset: one student, who is male, gives 1 and
    // 1.
    MainWindow window;
    window.loadDashboard();
    QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("pushButton_13"))->text(),
             QStringLiteral("Total Enrolled Students\n1"));
    QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("pushButton_16"))->text(),
             QStringLiteral("Total Male Students\n1"));
}

void TestClearAllRecords::resetClearsTheMoneyAndTheBooksAgree()
{
    TestDatabase fixture;
    // Cash opens with 8,500; fees, an advance, a voucher and a salary with
    // its recovery move it, on both sides of the books.
    StatementsTest::buildWorkedSchool(fixture);
    fixture.exec(QStringLiteral("INSERT INTO fee_receipt_items (receipt_id, fee_name, amount) VALUES (2, 'Tuition', 5000)"));
    // The highest ids are taken before the reset, so the test can show that numbering carries on
    // past them.
    const qint64 highestReceipt = fixture.scalar(QStringLiteral("SELECT MAX(id) FROM fee_receipts")).toLongLong();
    const qint64 highestVoucher = fixture.scalar(QStringLiteral("SELECT MAX(id) FROM voucher_headers")).toLongLong();
    ScriptedPrompts prompts;
    prompts.answerButton(QMessageBox::Yes);
    clearallrecords console;

    runReset(&console, QStringLiteral("JSLRA IAG"));

    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Format Complete"));
    for (const char *table : {"fee_receipts", "fee_receipt_items", "voucher_headers", "voucher_details",
                              "monthly_salary_generation", "staff_advance", "staff_master"})
        QVERIFY2(fixture.count(QString::fromLatin1(table)) == 0, table);
    // Every book and statement is back at the openings, and agrees.
    StatementsTest::verifyEveryReaderStates(StatementsTest::cashAndBankAsOn(fixture.db(), QDate(2026, 5, 31)),
                                            toPaise(8500));

    // Numbers given before the reset are not given again.
    QVERIFY(VoucherBook::nextCounter(fixture.db()) > highestVoucher);
    // The counter part of the next receipt number must be above the old highest receipt id, even
    // though fee_receipts is now empty.
    QVERIFY(DocumentNumber::split(FeeReceipts::transactionNumber(fixture.db(), QDate(2026, 6, 1))).counter > highestReceipt);
    // The admission number used before the reset can be taken again, because student_admissions
    // was emptied.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, student_name) "
                                        "VALUES ('ADM-1', 'Asha Rao')")));
    FeeReceipts::Receipt receipt;
    receipt.admissionNo = QStringLiteral("ADM-1");
    receipt.lines = {{QStringLiteral("Tuition Fee"), toPaise(100)}};
    // Both amounts are 100 in paise, so the receipt is paid in full.
    receipt.paid = receipt.grandTotal = toPaise(100);
    receipt.paymentMode = QStringLiteral("Cash");
    receipt.date = QDate(2026, 6, 1);
    receipt.session = QStringLiteral("2026-2027");
    const FeeReceipts::SaveResult saved = FeeReceipts::saveReceipt(fixture.db(), receipt);
    QVERIFY2(saved.ok, qPrintable(saved.error));
    // The new row's id is also above the old maximum, not just its number.
    QVERIFY(saved.receiptId > highestReceipt);
}

void TestClearAllRecords::resetSeedsAreHeadsTheBooksReadAsWhatTheyAre()
{
    // The seeded "School Main Bank A/c" became a head the books did not
    // count as a bank: money received into it left every cash and bank book.
    TestDatabase fixture;
    // After the reset, the books must read from the ledger heads' openings, here cash at 8,500.
    StatementsTest::buildWorkedSchool(fixture);   // cash opens with 8,500
    ScriptedPrompts prompts;
    prompts.answerButton(QMessageBox::Yes);
    clearallrecords console;
    runReset(&console, QStringLiteral("JSLRA IAG"));
    QCOMPARE(prompts.messageTitles().last(), QStringLiteral("Format Complete"));

    const QDate day(2026, 5, 4);
    // The clock is fixed so the voucher is dated on day, the date the books are read on below.
    Clock::setNow(QDateTime(day, QTime(10, 0)));
    // Earlier titles are cleared, so last() below can only be a message from the voucher screen.
    prompts.clear();
    voucherentry entry;
    ScreenTest::child<QComboBox>(&entry, "cmbVoucherType")->setCurrentText(QStringLiteral("Receipt"));
    ScreenTest::child<QComboBox>(&entry, "cmbAccountHead")->setCurrentText(QStringLiteral("School Main Bank A/c"));
    // Choosing the text on a non-editable combo only picks an item that exists. This check proves
    // the seeded bank head is offered on the screen.
    QCOMPARE(ScreenTest::child<QComboBox>(&entry, "cmbAccountHead")->currentText(), QStringLiteral("School Main Bank A/c"));
    ScreenTest::child<QLineEdit>(&entry, "txtPaidTo")->setText(QStringLiteral("Parents' Association"));
    ScreenTest::child<QLineEdit>(&entry, "txtAmount")->setText(QStringLiteral("2000"));
    ScreenTest::child<QComboBox>(&entry, "cmbRemarks")->setCurrentText(QStringLiteral("Tuition Fees"));
    // Answers the save confirmation the voucher screen asks before writing.
    prompts.answerButton(QMessageBox::Yes);   // "Confirm Save"
    ScreenTest::child<QPushButton>(&entry, "btnSaveVoucher")->click();
    QCOMPARE(prompts.messageTitles().last(), QStringLiteral("Success"));

    // In the cash and bank books: the bank a bank, the fee income head no
    // cash or bank ledger.
    const CashBankLedgers::Rule rule = CashBankLedgers::Rule::load(fixture.db());
    // The rule is loaded from the database after the reset. The seeded bank must count as cash or
    // bank, and the fee income head must not.
    QVERIFY(rule.isCashOrBank(QStringLiteral("School Main Bank A/c")));
    QVERIFY(!rule.isCashOrBank(QStringLiteral("Tuition Fee Revenue")));
    // Worked total: cash 8,500 at opening plus the 2,000 received into the bank gives 10,500, and
    // every reader must agree on it.
    StatementsTest::verifyEveryReaderStates(StatementsTest::cashAndBankAsOn(fixture.db(), day), toPaise(10500));
    // The 2,000 sits in the bank ledger alone.
    QCOMPARE(toPaise(LedgerBalance::liveBalanceOf(fixture.db(), QStringLiteral("School Main Bank A/c"))), toPaise(2000));
}

// Each row is a list of SQL statements that break the reset part way through, plus the start of
// the status text it must show.
void TestClearAllRecords::failedResetIsUndoneWhole_data()
{
    QTest::addColumn<QStringList>("obstacle");
    QTest::addColumn<QString>("status");
    // An object of a listed name that is no table stops the reset part way,
    // after the money and the first tables went.
    QTest::newRow("a listed name that is no table")
        << QStringList{QStringLiteral("DROP TABLE IF EXISTS issued_tcs"),
                       QStringLiteral("CREATE VIEW issued_tcs AS SELECT 1 AS tc_no")}
        << QStringLiteral("Schema Warning: Reconstruction issue -> use DROP VIEW");
    // Its last step, the seeded accounts taken in as ledger heads, failed
    // after everything else was committed, and the box said "Format Complete".
    QTest::newRow("the last step: the seeded accounts taken in as heads")
        << QStringList{QStringLiteral("CREATE TRIGGER refuse_seed BEFORE INSERT ON account_heads "
                                      "WHEN NEW.head_name = 'School Main Bank A/c' "
                                      "BEGIN SELECT RAISE(ABORT, 'head refused by test'); END")}
        << QStringLiteral("Schema Warning: Reconstruction issue -> head refused by test");
}

// Staff and advance rows are added so the money side, cleared first, also has rows to lose. The
// test then requires every table to be as it was, so steps taken before the failure must not
// remain.
void TestClearAllRecords::failedResetIsUndoneWhole()
{
    QFETCH(QStringList, obstacle);
    QFETCH(QString, status);
    TestDatabase fixture;
    fillRecords(fixture);
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name, mobile) VALUES ('Ravi', '999')")));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO staff_advance (staff_id, amount) VALUES (1, 500)")));
    // The obstacles run before the snapshot, so they are part of the state the failed reset must
    // leave unchanged.
    for (const QString &statement : obstacle)
        QVERIFY(fixture.exec(statement));
    const QList<QStringList> before = snapshot(fixture);
    ScriptedPrompts prompts;
    prompts.answerButton(QMessageBox::Yes);
    clearallrecords console;

    runReset(&console, QStringLiteral("JSLRA IAG"));

    // The failure box, not "Format Complete", is the last message.
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Build Error"));
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Failed to build clean system tables block matrices framework."));
    // Only the start of the status is compared. The text after the given words is not fixed by the
    // test, and the whole status is printed on failure.
    QVERIFY2(statusOf(&console).startsWith(status), qPrintable(statusOf(&console)));
    QCOMPARE(phraseField(&console)->text(), QStringLiteral("JSLRA IAG"));
    QCOMPARE(snapshot(fixture), before);
    // The staff row and its advance both survive, so the earliest part of the reset was undone
    // too.
    QCOMPARE(fixture.count(QStringLiteral("staff_master")), 1);
    QCOMPARE(fixture.count(QStringLiteral("staff_advance")), 1);
}

// The rows a reset writes again (the ledger accounts) come from the
// program's areas: a reset run before they were handed over seeded no
// "Cash Account" and still said it was complete. It is refused in words,
// with nothing deleted.
void TestClearAllRecords::resetBeforeTheAreasGaveTheirSeedsRefusesAndStoresNothing()
{
    TestDatabase fixture;
    fillRecords(fixture);
    const QList<QStringList> before = snapshot(fixture);
    ScriptedPrompts prompts;
    prompts.answerButton(QMessageBox::Yes);
    clearallrecords console;
    // Narrowing the program areas leaves the reset with no seeds to write back. Full registration
    // is restored straight after the click and before any comparison, so a failing check here
    // cannot leave the narrowed set for later slots.
    Schema::setProgramAreas({Schema::coreArea()});
    runReset(&console, QStringLiteral("JSLRA IAG"));
    registerProgramSchema();

    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Build Error"));
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Failed to build clean system tables block matrices framework.\n\n")
                                             + DatabaseMaintenance::resetWithoutSeedsText());
    // The refusal must name the missing "Cash Account" and say that nothing was deleted.
    for (const QString &phrase : {QStringLiteral("\"Cash Account\""), QStringLiteral("Nothing was deleted.")})
        QVERIFY2(prompts.lastMessage().text.contains(phrase), qPrintable(prompts.lastMessage().text));
    QCOMPARE(statusOf(&console),
             QStringLiteral("Schema Warning: Reconstruction issue -> ") + DatabaseMaintenance::resetWithoutSeedsText());
    QCOMPARE(phraseField(&console)->text(), QStringLiteral("JSLRA IAG"));
    QCOMPARE(snapshot(fixture), before);
}

// A full application object is used because the tests build widgets, including the main window.
QTEST_MAIN(TestClearAllRecords)
#include "tst_clearallrecords.moc"
