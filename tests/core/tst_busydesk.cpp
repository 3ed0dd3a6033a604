// A save while another desk holds the school file's write lock past the busy timeout: it says so and stores nothing.
#include "academic/classmaster.h"
#include "accounts/accountstestutil.h"
#include "accounts/ledgerstore.h"
#include "accounts/voucherbook.h"
#include "accounts/voucherentry.h"
#include "core/clearallrecords.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/gateway.h"
#include "core/institutionprofile.h"
#include "core/refusalwords.h"
#include "fees/feecollection.h"
#include "fees/feereceipts.h"
#include "payroll/salarysetup.h"
#include "payroll/staffadvancedata.h"
#include "services/transport.h"
#include "staff/leavemanagement.h"
#include "staff/staffattendance.h"
#include "staff/staffmaster.h"
#include "students/studentadmission.h"
#include "students/studentadmissiondata.h"
#include "support/scriptedprompts.h"

#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>
#include <memory>

using namespace AccountsTest;

namespace {

// The fixed day used for the clock, the receipt date, the voucher number and date, and the advance
// date.
const QDate kToday(2026, 4, 14);

// Another desk in the middle of a save: it has taken the write lock and
// written a row it has not committed yet.
class DeskHoldingTheLock
{
public:
    // A second connection named busy_desk opens the same file. BEGIN IMMEDIATE takes the write
    // lock at once, and the uncommitted insert leaves it mid-save. m_holding is true only if both
    // steps succeed, which is why every test checks isHolding before relying on the lock.
    explicit DeskHoldingTheLock(const TestDatabase &fixture)
        : m_desk(fixture.filePath(), QStringLiteral("busy_desk"))
    {
        QSqlQuery query(m_desk.db());
        m_holding = query.exec(QStringLiteral("BEGIN IMMEDIATE"))
            && query.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 9', 'C9')"));
    }
    // Rolling back in the destructor frees the file even when a failed check returns from the test
    // early.
    ~DeskHoldingTheLock() { release(); }

    bool isHolding() const { return m_holding; }
    void release()
    {
        // The rollback runs only while holding, so calling release a second time, for example from
        // the destructor after an explicit release, does nothing.
        if (m_holding)
            QSqlQuery(m_desk.db()).exec(QStringLiteral("ROLLBACK"));
        m_holding = false;
    }

private:
    OtherDesk m_desk;
    bool m_holding = false;
};

// The busy timeout of this desk's connection, shortened so that a test
// need not wait the eight seconds an office waits.
void shortenBusyTimeout(const QSqlDatabase &db)
{
    // The timeout is in milliseconds and applies only to this connection, not to the other desk's.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout = 50"));
}

// Everything a save below could have written.
int storedRows(const TestDatabase &fixture)
{
    // Summing every table any Save kind can write lets one before-and-after comparison serve all
    // kinds. The classes table, where the other desk writes its uncommitted row, is not among
    // them.
    int rows = 0;
    for (const char *table : {"fee_receipts", "fee_receipt_items", "voucher_headers", "voucher_details",
                              "staff_advance", "student_admissions", "gateway_settings"})
        rows += fixture.count(QString::fromLatin1(table));
    return rows;
}

enum class Save { FeeReceipt, Voucher, StaffAdvance, Admission, GatewaySettings };

// One save of each kind through the rules the screens call; its error text.
QString save(const TestDatabase &fixture, Save kind, int staffId, bool *ok)
{
    // Each case builds one record, writes the outcome to *ok and returns the save's error text, so
    // the test can compare that text with busyDeskMessage().
    const QSqlDatabase db = fixture.db();
    switch (kind) {
    case Save::FeeReceipt: {
        FeeReceipts::Receipt receipt;
        receipt.admissionNo = QStringLiteral("ADM-2026-001");
        // The single fee line equals grandTotal, and paid equals grandTotal.
        receipt.lines = {{QStringLiteral("Tuition Fee"), 150000}};
        receipt.grandTotal = 150000;
        receipt.paid = 150000;
        receipt.paymentMode = QStringLiteral("Cash");
        // The transaction number is read from the database at call time, so the retry after
        // release works out its own number.
        receipt.refNo = FeeReceipts::transactionNumber(db, kToday);
        receipt.date = kToday;
        receipt.session = QStringLiteral("2026-2027");
        const FeeReceipts::SaveResult saved = FeeReceipts::saveReceipt(db, receipt);
        *ok = saved.ok;
        return saved.error;
    }
    case Save::Voucher: {
        const VoucherBook::Outcome posted = VoucherBook::postVoucher(
            db,
            VoucherBook::entryVoucher(VoucherBook::nextVoucherNumber(db, kToday), kToday.toString(Qt::ISODate),
                                      QStringLiteral("Payment"), QStringLiteral("Cash Account"),
                                      QStringLiteral("Sharma Stationers"), QStringLiteral("Stationery"), 500.0,
                                      QStringLiteral("2026-04-14 10:30:00")),
            VoucherBook::SameNumber::NextByHighestId);
        *ok = posted.ok;
        return posted.error;
    }
    case Save::StaffAdvance: {
        StaffAdvanceData::AdvanceEntry advance;
        advance.staffId = staffId;
        advance.source = QStringLiteral("Cash Account");
        advance.date = kToday.toString(Qt::ISODate);
        advance.amountPaise = 200000;
        advance.reason = QStringLiteral("Festival");
        const StaffAdvanceData::SaveResult given =
            StaffAdvanceData::saveAdvance(db, advance, QDateTime(kToday, QTime(10, 30)));
        *ok = given.ok;
        return given.error;
    }
    case Save::Admission: {
        StudentAdmissionData::StudentRecord record;
        // Every column in savedColumns() is first set to an empty string, so the record holds a
        // key for each. Only the admission number and name are then given values.
        for (const QString &column : StudentAdmissionData::savedColumns())
            record.insert(column, QString());
        record.insert(QStringLiteral("admission_no"), QStringLiteral("ADM-2026-001"));
        record.insert(QStringLiteral("student_name"), QStringLiteral("Kiran Rao"));
        const StudentAdmissionData::SaveResult saved = StudentAdmissionData::insertStudent(db, record);
        *ok = saved.ok;
        return saved.error;
    }
    case Save::GatewaySettings: {
        QString error;
        *ok = saveGatewaySettings(db, QStringLiteral("instance-token-7781"), QStringLiteral("https://gw.example.org"),
                                  &error);
        return error;
    }
    }
    *ok = false;
    return QString();
}

// The screens whose saves (and deletes) are a single statement outside a
// transaction, or whose failure box gave no reason of its own.
enum class ScreenSave {
    ClassMaster,
    ClassDelete,
    StaffRecord,
    InstitutionProfile,
    Leave,
    SalarySetup,
    Transport,
    StudentDelete,
    StaffAttendance,
    ResetConsole,
    NewFeeHead,
};

// A screen opened on the fixture's records with its form filled, and one
// press of its save (or delete) button, any question answered Yes.
struct OpenScreen
{
    // The screen lives as long as the OpenScreen, which keeps the raw button pointers captured in
    // press valid.
    std::unique_ptr<QWidget> screen;
    std::function<void()> press;
};

OpenScreen openScreen(ScreenSave kind, const TestDatabase &fixture, ScriptedPrompts &prompts)
{
    OpenScreen open;
    // Each press queues a fresh Yes before clicking, so a confirmation the click raises is
    // answered. This matters because the test presses twice. The lambda keeps prompts by
    // reference, and prompts lives in the caller's scope alongside the OpenScreen.
    const auto clickWithYes = [&prompts](QPushButton *button) {
        return [&prompts, button] {
            prompts.answerButton(QMessageBox::Yes);
            button->click();
        };
    };
    switch (kind) {
    case ScreenSave::ClassMaster: {
        auto *screen = new classmaster;
        open.screen.reset(screen);
        child<QLineEdit>(screen, "txtClassName")->setText(QStringLiteral("Class 5"));
        child<QLineEdit>(screen, "txtClassCode")->setText(QStringLiteral("C5"));
        open.press = clickWithYes(child<QPushButton>(screen, "btnSaveClass"));
        break;
    }
    case ScreenSave::ClassDelete: {
        // The class is inserted before the screen is built, so that row 0 holds it when it is
        // selected for deletion.
        fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 5', 'C5')"));
        auto *screen = new classmaster;
        open.screen.reset(screen);
        child<QTableWidget>(screen, "tableClasses")->setCurrentCell(0, 0);
        open.press = clickWithYes(child<QPushButton>(screen, "btnDeleteClass"));
        break;
    }
    case ScreenSave::StaffRecord: {
        auto *screen = new staffmaster;
        open.screen.reset(screen);
        child<QLineEdit>(screen, "txtStaffName")->setText(QStringLiteral("Asha Rao"));
        child<QLineEdit>(screen, "txtMobile")->setText(QStringLiteral("9876543210"));
        // The form is filled with a name, mobile, a designation other than the first entry and a
        // salary before the save button is bound.
        child<QComboBox>(screen, "cmbDesignation")->setCurrentIndex(1);
        child<QLineEdit>(screen, "txtSalary")->setText(QStringLiteral("25000"));
        open.press = clickWithYes(child<QPushButton>(screen, "btnSaveStaff"));
        break;
    }
    case ScreenSave::InstitutionProfile: {
        auto *screen = new InstitutionProfile(nullptr);
        open.screen.reset(screen);
        child<QLineEdit>(screen, "txtInstName")->setText(QStringLiteral("Harbourside Public School"));
        open.press = clickWithYes(child<QPushButton>(screen, "btnSaveProfile"));
        break;
    }
    case ScreenSave::Leave: {
        // An active staff member is inserted before the screen is built, so that choose can find
        // her name in the staff box. The salary set-up case does the same.
        fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name, status) VALUES ('Asha Rao', 'Active')"));
        auto *screen = new leavemanagement;
        open.screen.reset(screen);
        choose(child<QComboBox>(screen, "cmbStaff"), QStringLiteral("Asha Rao"));
        child<QLineEdit>(screen, "txtReason")->setText(QStringLiteral("Wedding in the family"));
        open.press = clickWithYes(child<QPushButton>(screen, "btnSaveLeave"));
        break;
    }
    case ScreenSave::SalarySetup: {
        fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name, basic_salary, doj, status) "
                                    "VALUES ('Asha Rao', 25000, '2019-07-15', 'Active')"));
        auto *screen = new salarysetup;
        open.screen.reset(screen);
        choose(child<QComboBox>(screen, "cmbStaff"), QStringLiteral("Asha Rao"));
        child<QLineEdit>(screen, "txtHRA")->setText(QStringLiteral("5000"));
        open.press = clickWithYes(child<QPushButton>(screen, "btnSaveSalary"));
        break;
    }
    case ScreenSave::Transport: {
        auto *screen = new transport;
        open.screen.reset(screen);
        child<QLineEdit>(screen, "txtVehicleNo")->setText(QStringLiteral("KA 01 AB 1234"));
        child<QLineEdit>(screen, "txtDriver")->setText(QStringLiteral("Ravi"));
        child<QLineEdit>(screen, "txtMorning")->setText(QStringLiteral("45210"));
        child<QLineEdit>(screen, "txtEvening")->setText(QStringLiteral("45298"));
        open.press = clickWithYes(child<QPushButton>(screen, "btnSave"));
        break;
    }
    case ScreenSave::StudentDelete: {
        fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, student_name) "
                                    "VALUES ('ADM-2026-001', 'Kiran Rao')"));
        auto *screen = new StudentAdmission;
        open.screen.reset(screen);
        screen->show();
        // The record is opened for editing from its profile card.
        prompts.answerDialog([](QDialog *card) {
            card->findChild<QPushButton *>(QStringLiteral("btnProfileEdit"))->click();
            return card->result();
        });
        // Column 25 of the table holds the button that opens the profile card. If the cell or its
        // button is missing, nothing is clicked.
        QWidget *cell = child<QTableWidget>(screen, "Studenttable")->cellWidget(0, 25);
        if (QPushButton *view = cell ? cell->findChild<QPushButton *>() : nullptr)
            view->click();
        open.press = clickWithYes(child<QPushButton>(screen, "btnDeleteStudent"));
        break;
    }
    case ScreenSave::StaffAttendance: {
        fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name, status) VALUES ('Asha Rao', 'Active')"));
        auto *screen = new staffattendance;
        open.screen.reset(screen);
        child<QDateEdit>(screen, "dateAttendance")->setDate(kToday);
        // Attendance is loaded for kToday before the save button is bound.
        child<QPushButton>(screen, "btnLoadStaff")->click();
        open.press = clickWithYes(child<QPushButton>(screen, "btnSaveAttendance"));
        break;
    }
    case ScreenSave::NewFeeHead: {
        // "+ Add Fee" with a name that is no fee head yet stores the head.
        auto *screen = new feecollection;
        open.screen.reset(screen);
        // The fee name is typed into the editable term box rather than chosen from it.
        child<QComboBox>(screen, "cmbFeeTerm")->setEditText(QStringLiteral("Hostel Laundry"));
        child<QLineEdit>(screen, "txtFeeAmount")->setText(QStringLiteral("300"));
        open.press = clickWithYes(child<QPushButton>(screen, "btnAddFee"));
        break;
    }
    case ScreenSave::ResetConsole: {
        fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 5', 'C5')"));
        auto *screen = new clearallrecords;
        open.screen.reset(screen);
        // The confirmation text is typed exactly as given before the truncate button is bound.
        child<QLineEdit>(screen, "txtVerifyCode")->setText(QStringLiteral("JSLRA IAG"));
        open.press = clickWithYes(child<QPushButton>(screen, "btnExecuteTruncate"));
        break;
    }
    }
    return open;
}

} // namespace

class TestBusyDesk : public QObject
{
    Q_OBJECT

private slots:
    void busyErrorsAreTold_data();
    void busyErrorsAreTold();
    void saveUnderAnotherDesksLockSaysSoAndStoresNothing_data();
    void saveUnderAnotherDesksLockSaysSoAndStoresNothing();
    void voucherEntryBoxKeepsItsWordsAndSaysAnotherDeskIsBusy();
    void screenSaveUnderAnotherDesksLockSaysSoAfterItsOwnWords_data();
    void screenSaveUnderAnotherDesksLockSaysSoAfterItsOwnWords();
};

void TestBusyDesk::busyErrorsAreTold_data()
{
    QTest::addColumn<QString>("nativeCode");
    QTest::addColumn<bool>("busy");
    // Every row carries the same "database is locked" text, but only the busy, locked and
    // busy-snapshot codes count as busy; constraint, read-only and an empty code do not. So the
    // decision rests on the native code, not on the words.
    QTest::newRow("SQLITE_BUSY") << "5" << true;
    QTest::newRow("SQLITE_LOCKED") << "6" << true;
    QTest::newRow("SQLITE_BUSY_SNAPSHOT") << "517" << true;
    QTest::newRow("SQLITE_CONSTRAINT") << "19" << false;
    QTest::newRow("SQLITE_READONLY") << "8" << false;
    QTest::newRow("no code") << "" << false;
}

void TestBusyDesk::busyErrorsAreTold()
{
    QFETCH(QString, nativeCode);
    QFETCH(bool, busy);
    const QSqlError error(QStringLiteral("database is locked"), QStringLiteral("Unable to fetch row"),
                          QSqlError::ConnectionError, nativeCode);
    QCOMPARE(isBusyError(error), busy);
    // saveFailureText puts busyDeskMessage() in place of the error only when it is busy, and
    // otherwise returns error.text() unchanged.
    QCOMPARE(saveFailureText(error), busy ? busyDeskMessage() : error.text());
    // Saves that put a refusal into the office's words pass the busy
    // message on in place of the driver's text.
    TestDatabase fixture;
    // For a non-busy error, explain passes on databaseText(), not the combined text() that
    // saveFailureText returns.
    QCOMPARE(RefusalWords::explain(fixture.db(), error, RefusalWords::Subject::writing(QStringLiteral("classes"), {})),
             busy ? busyDeskMessage() : error.databaseText());
}

void TestBusyDesk::saveUnderAnotherDesksLockSaysSoAndStoresNothing_data()
{
    QTest::addColumn<Save>("kind");
    QTest::newRow("fee receipt") << Save::FeeReceipt;
    QTest::newRow("voucher") << Save::Voucher;
    QTest::newRow("staff advance") << Save::StaffAdvance;
    QTest::newRow("admission") << Save::Admission;
    QTest::newRow("gateway settings") << Save::GatewaySettings;
}

void TestBusyDesk::saveUnderAnotherDesksLockSaysSoAndStoresNothing()
{
    QFETCH(Save, kind);
    TestDatabase fixture;
    // The counter, voucher and ledger tables are created while no other desk holds the lock.
    FeeReceipts::ensureCounterSchema(fixture.db());
    VoucherBook::ensureVoucherSchema(fixture.db());
    LedgerStore::ensureLedgerSchema(fixture.db());   // "Cash Account", the head the voucher and advance pay from
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name, status) VALUES ('Asha Rao', 'Active')")));
    const int staffId = fixture.scalar(QStringLiteral("SELECT MAX(id) FROM staff_master")).toInt();
    // The student the receipt is for.
    if (kind == Save::FeeReceipt)
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, student_name) "
                                            "VALUES ('ADM-2026-001', 'Asha Rao')")));
    // The baseline is counted before the other desk starts, and the other desk's row goes to
    // classes, which storedRows leaves out.
    const int before = storedRows(fixture);

    DeskHoldingTheLock other(fixture);
    QVERIFY(other.isHolding());
    // The timeout is shortened only after the lock is taken, and on this fixture's connection, so
    // the save waits 50 ms and then fails.
    shortenBusyTimeout(fixture.db());
    bool ok = true;
    const QString error = save(fixture, kind, staffId, &ok);
    QVERIFY(!ok);
    QCOMPARE(error, busyDeskMessage());
    // The failed attempt left no row behind in any table it could have touched.
    QCOMPARE(storedRows(fixture), before);

    // Once the other desk is done the same save goes through: the lock was
    // all that stood in its way.
    other.release();
    // The same kind is run again with the same staff id. It must now succeed and add rows.
    const QString again = save(fixture, kind, staffId, &ok);
    QVERIFY2(ok, qPrintable(again));
    QVERIFY(storedRows(fixture) > before);
}

void TestBusyDesk::voucherEntryBoxKeepsItsWordsAndSaysAnotherDeskIsBusy()
{
    TestDatabase fixture;
    Clock::setNow(QDateTime(kToday, QTime(10, 30)));
    ScriptedPrompts prompts;
    // Only the account heads table is created, holding one head, "Cash Account", which the form
    // then picks as its account head.
    fixture.exec(LedgerStore::accountHeadsTableStatement());
    addHead(fixture, QStringLiteral("Cash Account"), QStringLiteral("Cash in Hand"), 1000,
            QStringLiteral("Asset/Receivable (+)"));
    voucherentry screen;
    child<QComboBox>(&screen, "cmbVoucherType")->setCurrentText(QStringLiteral("Payment"));
    child<QComboBox>(&screen, "cmbAccountHead")->setCurrentText(QStringLiteral("Cash Account"));
    child<QLineEdit>(&screen, "txtPaidTo")->setText(QStringLiteral("Sharma Stationers"));
    child<QLineEdit>(&screen, "txtAmount")->setText(QStringLiteral("500"));
    child<QComboBox>(&screen, "cmbRemarks")->setCurrentText(QStringLiteral("Stationery"));

    DeskHoldingTheLock other(fixture);
    QVERIFY(other.isHolding());
    // After the screen's own opening routine, which sets the office's timeout.
    shortenBusyTimeout(fixture.db());
    // One Yes is queued for the save's confirmation question.
    prompts.answerButton(QMessageBox::Yes);
    child<QPushButton>(&screen, "btnSaveVoucher")->click();

    const RecordedPrompt box = prompts.lastMessage();
    QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    // The box keeps the screen's own first line and blank line, then gives the busy message where
    // the driver's text would have gone.
    QCOMPARE(box.text, QStringLiteral("Failed to save voucher.\n\n") + busyDeskMessage());
    // The lock is released before counting, and both tables must be empty: neither the header nor
    // its lines were kept.
    other.release();
    QCOMPARE(fixture.count(QStringLiteral("voucher_headers")), 0);
    QCOMPARE(fixture.count(QStringLiteral("voucher_details")), 0);
}

void TestBusyDesk::screenSaveUnderAnotherDesksLockSaysSoAfterItsOwnWords_data()
{
    QTest::addColumn<ScreenSave>("kind");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("ownWords");   // what the box says before the busy message
    QTest::addColumn<QString>("stored");     // a read of what the save changes
    // Rows with an empty ownWords expect the box to hold only the busy message.
    const QMessageBox::Icon critical = QMessageBox::Critical;
    QTest::newRow("class master save") << ScreenSave::ClassMaster << critical << "SQL Error"
                                       << "Insertion failed or duplicate Class Code:\n"
                                       << "SELECT COUNT(*) FROM classes";
    QTest::newRow("class delete") << ScreenSave::ClassDelete << critical << "Delete Error" << ""
                                  << "SELECT COUNT(*) FROM classes";
    QTest::newRow("staff record") << ScreenSave::StaffRecord << critical << "Database Error" << "Save failed: "
                                  << "SELECT COUNT(*) FROM staff_master";
    QTest::newRow("institution profile") << ScreenSave::InstitutionProfile << critical << "Database Error"
                                         << "Failed to update profile: "
                                         << "SELECT inst_name FROM institution_profile WHERE id = 1";
    QTest::newRow("leave") << ScreenSave::Leave << critical << "DB Error" << ""
                           << "SELECT COUNT(*) FROM staff_leaves";
    QTest::newRow("salary set-up") << ScreenSave::SalarySetup << critical << "Database Error" << "Save failed: "
                                   << "SELECT COUNT(*) FROM salary_setup";
    QTest::newRow("transport entry") << ScreenSave::Transport << QMessageBox::Warning << "Error" << ""
                                     << "SELECT COUNT(*) FROM transport_log";
    QTest::newRow("student removal") << ScreenSave::StudentDelete << critical << "Database Error" << ""
                                     << "SELECT COUNT(*) FROM student_admissions";
    QTest::newRow("staff attendance") << ScreenSave::StaffAttendance << critical << "Error"
                                      << "Failed to save attendance.\n\n"
                                      << "SELECT COUNT(*) FROM staff_attendance";
    QTest::newRow("fee counter's new fee head") << ScreenSave::NewFeeHead << critical << "Database Error"
                                                << "The fee \"Hostel Laundry\" was not added: "
                                                << "SELECT COUNT(*) FROM fee_master";
    QTest::newRow("reset console") << ScreenSave::ResetConsole << critical << "Build Error"
                                   << "Failed to build clean system tables block matrices framework.\n\n"
                                   << "SELECT COUNT(*) FROM classes";
}

void TestBusyDesk::screenSaveUnderAnotherDesksLockSaysSoAfterItsOwnWords()
{
    QFETCH(ScreenSave, kind);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QString, title);
    QFETCH(QString, ownWords);
    QFETCH(QString, stored);
    TestDatabase fixture;
    Clock::setNow(QDateTime(kToday, QTime(10, 30)));
    ScriptedPrompts prompts;
    const OpenScreen open = openScreen(kind, fixture, prompts);
    // The read must be valid before the lock, so that comparing it later means something. A table
    // the screen had not created would give an invalid value.
    const QVariant before = fixture.scalar(stored);
    QVERIFY(before.isValid());
    // Prompts are cleared so that lastMessage sees only what the press raises, not anything shown
    // while opening.
    prompts.clear();

    DeskHoldingTheLock other(fixture);
    QVERIFY(other.isHolding());
    // After the screen's own opening routine, which sets the office's timeout.
    shortenBusyTimeout(fixture.db());
    open.press();

    const RecordedPrompt box = prompts.lastMessage();   // after the question, where the press asks one
    QCOMPARE(box.icon, icon);
    QCOMPARE(box.title, title);
    QCOMPARE(box.text, ownWords + busyDeskMessage());
    // An unchanged value shows that the failed press stored nothing. For a delete, the row is
    // still there.
    QCOMPARE(fixture.scalar(stored), before);

    // The lock was all that stood in the way: once the other desk is done,
    // the same press stores what it could not, and shows no failure box.
    other.release();
    // Cleared again, so the failure box from the first press does not count against the second.
    prompts.clear();
    open.press();
    QVERIFY(!prompts.messageTitles().contains(title));
    // A changed value shows the second press went through: a count moves up or down (a delete
    // takes the one seeded class from 1 to 0), or the profile name changes.
    QVERIFY(fixture.scalar(stored) != before);
}

QTEST_MAIN(TestBusyDesk)
#include "tst_busydesk.moc"
