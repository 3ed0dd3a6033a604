// A save while another desk holds the school file's write lock past the busy timeout: it says so and stores nothing.
#include "accounts/accountstestutil.h"
#include "accounts/ledgerstore.h"
#include "accounts/voucherbook.h"
#include "accounts/voucherentry.h"
#include "core/clock.h"
#include "core/database.h"
#include "fees/feereceipts.h"
#include "payroll/staffadvancedata.h"
#include "students/studentadmissiondata.h"
#include "support/scriptedprompts.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>

using namespace AccountsTest;

namespace {

const QDate kToday(2026, 4, 14);

// Another desk in the middle of a save: it has taken the write lock and
// written a row it has not committed yet.
class DeskHoldingTheLock
{
public:
    explicit DeskHoldingTheLock(const TestDatabase &fixture)
        : m_desk(fixture.filePath(), QStringLiteral("busy_desk"))
    {
        QSqlQuery query(m_desk.db());
        m_holding = query.exec(QStringLiteral("BEGIN IMMEDIATE"))
            && query.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 9', 'C9')"));
    }
    ~DeskHoldingTheLock() { release(); }

    bool isHolding() const { return m_holding; }
    void release()
    {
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
    QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout = 50"));
}

// Everything a save below could have written.
int storedRows(const TestDatabase &fixture)
{
    int rows = 0;
    for (const char *table : {"fee_receipts", "fee_receipt_items", "voucher_headers", "voucher_details",
                              "staff_advance", "student_admissions"})
        rows += fixture.count(QString::fromLatin1(table));
    return rows;
}

enum class Save { FeeReceipt, Voucher, StaffAdvance, Admission };

// One save of each kind through the rules the screens call; its error text.
QString save(const TestDatabase &fixture, Save kind, int staffId, bool *ok)
{
    const QSqlDatabase db = fixture.db();
    switch (kind) {
    case Save::FeeReceipt: {
        FeeReceipts::Receipt receipt;
        receipt.admissionNo = QStringLiteral("ADM-2026-001");
        receipt.lines = {{QStringLiteral("Tuition Fee"), 150000}};
        receipt.grandTotal = 150000;
        receipt.paid = 150000;
        receipt.paymentMode = QStringLiteral("Cash");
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
        for (const QString &column : StudentAdmissionData::savedColumns())
            record.insert(column, QString());
        record.insert(QStringLiteral("admission_no"), QStringLiteral("ADM-2026-001"));
        record.insert(QStringLiteral("student_name"), QStringLiteral("Kiran Rao"));
        const StudentAdmissionData::SaveResult saved = StudentAdmissionData::insertStudent(db, record);
        *ok = saved.ok;
        return saved.error;
    }
    }
    *ok = false;
    return QString();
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
};

void TestBusyDesk::busyErrorsAreTold_data()
{
    QTest::addColumn<QString>("nativeCode");
    QTest::addColumn<bool>("busy");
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
    QCOMPARE(saveFailureText(error), busy ? busyDeskMessage() : error.text());
}

void TestBusyDesk::saveUnderAnotherDesksLockSaysSoAndStoresNothing_data()
{
    QTest::addColumn<Save>("kind");
    QTest::newRow("fee receipt") << Save::FeeReceipt;
    QTest::newRow("voucher") << Save::Voucher;
    QTest::newRow("staff advance") << Save::StaffAdvance;
    QTest::newRow("admission") << Save::Admission;
}

void TestBusyDesk::saveUnderAnotherDesksLockSaysSoAndStoresNothing()
{
    QFETCH(Save, kind);
    TestDatabase fixture;
    FeeReceipts::ensureCounterSchema(fixture.db());
    VoucherBook::ensureVoucherSchema(fixture.db());
    LedgerStore::ensureLedgerSchema(fixture.db());   // "Cash Account", the head the voucher and advance pay from
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name, status) VALUES ('Asha Rao', 'Active')")));
    const int staffId = fixture.scalar(QStringLiteral("SELECT MAX(id) FROM staff_master")).toInt();
    const int before = storedRows(fixture);

    DeskHoldingTheLock other(fixture);
    QVERIFY(other.isHolding());
    shortenBusyTimeout(fixture.db());
    bool ok = true;
    const QString error = save(fixture, kind, staffId, &ok);
    QVERIFY(!ok);
    QCOMPARE(error, busyDeskMessage());
    QCOMPARE(storedRows(fixture), before);

    // Once the other desk is done the same save goes through: the lock was
    // all that stood in its way.
    other.release();
    const QString again = save(fixture, kind, staffId, &ok);
    QVERIFY2(ok, qPrintable(again));
    QVERIFY(storedRows(fixture) > before);
}

void TestBusyDesk::voucherEntryBoxKeepsItsWordsAndSaysAnotherDeskIsBusy()
{
    TestDatabase fixture;
    Clock::setNow(QDateTime(kToday, QTime(10, 30)));
    ScriptedPrompts prompts;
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
    prompts.answerButton(QMessageBox::Yes);
    child<QPushButton>(&screen, "btnSaveVoucher")->click();

    const RecordedPrompt box = prompts.lastMessage();
    QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.text, QStringLiteral("Failed to save voucher.\n\n") + busyDeskMessage());
    other.release();
    QCOMPARE(fixture.count(QStringLiteral("voucher_headers")), 0);
    QCOMPARE(fixture.count(QStringLiteral("voucher_details")), 0);
}

QTEST_MAIN(TestBusyDesk)
#include "tst_busydesk.moc"
