// Long work (reports over years, exports, imports, the backup, the statements) reads under the busy cursor and asks nothing under it.
#include "accounts/paymentreports.h"
#include "core/clock.h"
#include "core/databasebackup.h"
#include "core/xlsxtablewriter.h"
#include "fees/dailyfeereport.h"
#include "statements/balancesheet.h"
#include "statements/cashflow.h"
#include "statements/profitloss.h"
#include "statements/trialbalance.h"
#include "students/studentadmission.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"
#include "support/sqlwatch.h"
#include "support/testdatabase.h"

#include <QDateEdit>
#include <QDir>
#include <QLineEdit>

#include <functional>
#include <memory>

using namespace ScreenTest;

namespace {

// The fixed day that Scene sets as the clock's now. Receipt and voucher dates are spread back from
// it.
const QDate kToday(2026, 4, 14);

// Sets the scene on a fresh school and keeps the screen it builds; then
// starts the long work.
struct Work
{
    // prepare seeds the fresh fixture and queues any prompt answers, then returns a screen that
    // Scene owns. run then drives the long work on that screen.
    std::function<QWidget *(const TestDatabase &, ScriptedPrompts &)> prepare;
    std::function<void(QWidget *)> run;
};

void addStudentsAndReceipts(const TestDatabase &fixture)
{
    // Thirty students in one class. i % 10 runs through 0..9 three times, so every year of the
    // last ten holds three receipts: student 10 pays today and student 9 nine years back.
    for (int i = 1; i <= 30; ++i) {
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, student_name, class, "
                                            "section, session) VALUES (?, ?, 'Class 5', 'A', '2025-2026')"),
                             {QStringLiteral("ADM-%1").arg(i), QStringLiteral("Student %1").arg(i)}));
        // One receipt a year back to ten years ago.
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, grand_total, discount, "
                                            "paid_amount, balance, payment_mode, ref_no, date, academic_session) "
                                            "VALUES (?, 500, 0, 500, 0, 'Cash', '', ?, '2025-2026')"),
                             {QStringLiteral("ADM-%1").arg(i), kToday.addYears(-(i % 10)).toString(Qt::ISODate)}));
    }
}

void addVouchers(const TestDatabase &fixture)
{
    // Voucher i is dated i years back, so VCH-10 falls on the first day of a ten-year range. Each
    // voucher balances, with 100 debited to Electricity and 100 credited to Cash Account.
    for (int i = 1; i <= 10; ++i) {
        const QString number = QStringLiteral("VCH-%1").arg(i);
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO voucher_headers (voucher_no, voucher_date, voucher_type) "
                                            "VALUES (?, ?, 'Payment')"),
                             {number, kToday.addYears(-i).toString(Qt::ISODate)}));
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO voucher_details (voucher_no, account_name, narration, "
                                            "debit_amt, credit_amt) VALUES (?, 'Electricity', 'Bill', 100, 0), "
                                            "(?, 'Cash Account', 'Bill', 0, 100)"),
                             {number, number}));
    }
}

QWidget *dailyFeeReport(const TestDatabase &fixture, ScriptedPrompts &)
{
    addStudentsAndReceipts(fixture);
    // No prompt answers are queued. The row's run only changes the start date.
    return new dailyfeereport;
}

void tenYearsBack(QWidget *screen)
{
    // For the daily fee report, changing this date is the whole of the work run; no button is
    // pressed.
    child<QDateEdit>(screen, "dateFrom")->setDate(kToday.addYears(-10));
}

QWidget *paymentReport(const TestDatabase &fixture, ScriptedPrompts &)
{
    addStudentsAndReceipts(fixture);
    addVouchers(fixture);
    return new paymentreports;
}

void fetchTenYears(QWidget *screen)
{
    tenYearsBack(screen);
    // The payment report is widened to ten years first, and it reads only when the fetch button is
    // pressed.
    child<QPushButton>(screen, "btnFetchReport")->click();
}

QWidget *studentExport(const TestDatabase &fixture, ScriptedPrompts &prompts)
{
    addStudentsAndReceipts(fixture);
    // The export's file question is answered ahead of time with a path inside the fixture's
    // directory. The screen is shown before the work runs.
    prompts.answerFile(QDir(fixture.directory()).filePath(QStringLiteral("students.xlsx")));
    auto *screen = new StudentAdmission;
    screen->show();
    return screen;
}

QWidget *studentImport(const TestDatabase &fixture, ScriptedPrompts &prompts)
{
    // A twenty-row workbook with five columns is written into the fixture's directory and offered
    // as the import file. If it cannot be written, qFatal ends the whole test process, not just
    // this row.
    XlsxTable sheet;
    sheet.headers = QStringList{QStringLiteral("Name"), QStringLiteral("Father"), QStringLiteral("Class"),
                                QStringLiteral("Section"), QStringLiteral("Mobile")};
    for (int i = 1; i <= 20; ++i)
        sheet.rows << QStringList{QStringLiteral("Imported %1").arg(i), QStringLiteral("Father"),
                                  QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("9876543210")};
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("intake.xlsx"));
    QString error;
    if (!writeXlsxTable(path, sheet, &error))
        qFatal("workbook not written: %s", qPrintable(error));
    prompts.answerFile(path);
    auto *screen = new StudentAdmission;
    screen->show();
    return screen;
}

QWidget *backupDesk(const TestDatabase &fixture, ScriptedPrompts &prompts)
{
    addStudentsAndReceipts(fixture);
    const QString folder = QDir(fixture.directory()).filePath(QStringLiteral("backups"));
    // The folder is created before the directory question is answered with it.
    QDir().mkpath(folder);
    prompts.answerDirectory(folder);
    return new databasebackup;
}

template<typename Screen>
QWidget *statement(const TestDatabase &fixture, ScriptedPrompts &)
{
    addStudentsAndReceipts(fixture);
    addVouchers(fixture);
    return new Screen;
}

std::function<void(QWidget *)> click(const char *button)
{
    // The lambda keeps the button name only as a pointer, which holds here because every caller
    // passes a string literal.
    return [button](QWidget *screen) { child<QPushButton>(screen, button)->click(); };
}

// A fresh school on kToday with the work's screen made ready.
struct Scene
{
    explicit Scene(const Work &work)
    {
        // The clock is fixed before prepare runs, so anything the screen reads from the clock
        // while it is built sees kToday at 10:00.
        Clock::setNow(QDateTime(kToday, QTime(10, 0)));
        screen.reset(work.prepare(fixture, prompts));
    }

    // Members are built in order, so fixture and prompts exist before the constructor body passes
    // them to prepare. screen, declared last, is destroyed first, before the database and prompts
    // it may use.
    TestDatabase fixture;
    ScriptedPrompts prompts;
    std::unique_ptr<QWidget> screen;
};

} // namespace

// Lets Work be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(Work)

class TestBusyCursor : public QObject
{
    Q_OBJECT

private slots:
    void longWorkReadsUnderTheBusyCursor_data();
    void longWorkReadsUnderTheBusyCursor();
    void failureIsToldWithTheCursorBack_data();
    void failureIsToldWithTheCursorBack();
};

void TestBusyCursor::longWorkReadsUnderTheBusyCursor_data()
{
    QTest::addColumn<Work>("work");
    QTest::addColumn<QString>("statement"); // a part of the statements of the long work
    QTest::addColumn<QString>("told");      // the message that ends it, if any

    QTest::newRow("daily fee report over ten years")
        << Work{dailyFeeReport, tenYearsBack} << QStringLiteral("CAST(payment_mode AS BLOB)") << QString();
    QTest::newRow("payment report over ten years")
        << Work{paymentReport, fetchTenYears} << QStringLiteral("FROM voucher_headers h JOIN voucher_details d")
        << QString();
    QTest::newRow("student export") << Work{studentExport, click("btnExportExcel")}
                                    << QStringLiteral("FROM student_admissions WHERE id IN")
                                    << QStringLiteral("Export Success");
    QTest::newRow("student import") << Work{studentImport, click("btnImportExcel")}
                                    << QStringLiteral("INSERT INTO student_admissions")
                                    << QStringLiteral("Import Complete");
    QTest::newRow("backup") << Work{backupDesk, click("btnExecuteBackup")} << QStringLiteral("VACUUM INTO")
                            << QStringLiteral("Manual Storage Locked");
    // The statement column is matched as a substring, so this one shared text covers all four
    // statement screens.
    const QString statementLines = QStringLiteral("FROM voucher_details d JOIN voucher_headers h");
    QTest::newRow("income and expenditure")
        << Work{statement<profitloss>, click("btnCalculatePL")} << statementLines << QString();
    QTest::newRow("balance sheet") << Work{statement<balancesheet>, click("btnCalculateBS")} << statementLines
                                   << QString();
    QTest::newRow("receipts and payments")
        << Work{statement<trialbalance>, click("btnRefreshTrial")} << statementLines << QString();
    QTest::newRow("cash flow") << Work{statement<cashflow>, click("btnCalculateCF")} << statementLines << QString();
}

// A ten-year read once froze the window for seconds under the arrow
// cursor, as if nothing were happening. Each statement of the long work is
// seen from inside the database: the wait cursor shows as it runs, and is
// gone again before anything is said and once the work is done.
void TestBusyCursor::longWorkReadsUnderTheBusyCursor()
{
    QFETCH(Work, work);
    QFETCH(QString, statement);
    QFETCH(QString, told);
    Scene scene(work);
    const ScriptedPrompts &prompts = scene.prompts;
    SqlWatch watch(scene.fixture.db());
    // No override cursor may be set before the work. Otherwise a busy flag seen later would not
    // show that the work set it.
    QVERIFY(!QApplication::overrideCursor());

    work.run(scene.screen.get());

    const QList<WatchedStatement> seen = watch.containing(statement);
    // An empty match would let the loop below pass without checking anything, so at least one
    // matching statement is required first.
    QVERIFY2(!seen.isEmpty(), qPrintable(statement));
    for (const WatchedStatement &read : seen)
        QVERIFY2(read.busyCursor, qPrintable(read.sql));
    // Once run returns, the override cursor must be gone, not merely changed.
    QVERIFY(!QApplication::overrideCursor());
    if (!told.isEmpty())
        QCOMPARE(prompts.lastMessage().title, told);
    // Every recorded prompt is checked, not only the last one, so a question asked midway under
    // the busy cursor also fails the row.
    for (const RecordedPrompt &prompt : prompts.prompts())
        QVERIFY2(!prompt.busyCursor, qPrintable(prompt.title));
}

void TestBusyCursor::failureIsToldWithTheCursorBack_data()
{
    QTest::addColumn<Work>("work");
    QTest::addColumn<QString>("told");
    // Each screen names its own failure title. The two renames below break both the student and
    // the voucher reads, so all three rows fail partway.
    QTest::newRow("daily fee report") << Work{dailyFeeReport, tenYearsBack} << QStringLiteral("Query Error");
    QTest::newRow("payment report") << Work{paymentReport, fetchTenYears} << QStringLiteral("Report Error");
    QTest::newRow("student export") << Work{studentExport, click("btnExportExcel")} << QStringLiteral("Export Error");
}

// The read fails half way (its table gone): the failure is told with the
// arrow cursor back, and the cursor does not stay busy after it.
void TestBusyCursor::failureIsToldWithTheCursorBack()
{
    QFETCH(Work, work);
    QFETCH(QString, told);
    Scene scene(work);
    const ScriptedPrompts &prompts = scene.prompts;
    // The tables are renamed only after prepare has seeded them and built the screen, so the
    // screen opens normally and only the work's read fails.
    QVERIFY(scene.fixture.exec(QStringLiteral("ALTER TABLE student_admissions RENAME TO students_elsewhere")));
    QVERIFY(scene.fixture.exec(QStringLiteral("ALTER TABLE voucher_details RENAME TO lines_elsewhere")));

    work.run(scene.screen.get());

    QCOMPARE(prompts.lastMessage().title, told);
    // Either icon is accepted, since the screens differ in how they show a failed read.
    QVERIFY(prompts.lastMessage().icon == QMessageBox::Critical || prompts.lastMessage().icon == QMessageBox::Warning);
    for (const RecordedPrompt &prompt : prompts.prompts())
        QVERIFY2(!prompt.busyCursor, qPrintable(prompt.title));
    QVERIFY(!QApplication::overrideCursor());
}

QTEST_MAIN(TestBusyCursor)
#include "tst_busycursor.moc"
