// The screens the main window builds on their first request: none is built with it, and each opens with its data.
#include "core/clock.h"
#include "app/mainwindow.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"
#include "support/sqlitehandle.h"
#include "support/testdatabase.h"

#include <QAction>
#include <QLineEdit>

using namespace ScreenTest;

namespace {

// Whether a list, a choice or a field of the screen shows the text.
bool screenShows(QWidget *screen, const QString &text)
{
    for (const QTableWidget *table : screen->findChildren<QTableWidget *>()) {
        for (int row = 0; row < table->rowCount(); ++row) {
            if (rowTexts(table, row).join(QLatin1Char('|')).contains(text))
                return true;
        }
    }
    for (const QComboBox *combo : screen->findChildren<QComboBox *>()) {
        if (comboItems(combo).join(QLatin1Char('|')).contains(text))
            return true;
    }
    for (const QLineEdit *field : screen->findChildren<QLineEdit *>()) {
        if (field->text().contains(text))
            return true;
    }
    return false;
}

// One record of each kind the screens list, written after the main window
// was built and before any screen was requested.
void writeRecords(const TestDatabase &fixture)
{
    const QString today = Clock::today().toString(Qt::ISODate);
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class Nine', 'C9')")));
    QVERIFY(fixture.exec(
        QStringLiteral("INSERT INTO subjects (class_name, subject_name, subject_code) VALUES ('Class Nine', 'Botany', 'BOT9')")));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, student_name, class, section, "
                                        "session) VALUES ('ADM-2026-077', 'Asha Rao', 'Class Nine', 'A', '2026-2027')")));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name, designation, mobile, status) "
                                        "VALUES ('Meena Iyer', 'Teacher', '9000000001', 'Active')")));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO salary_setup (staff_name, basic_salary, hra_allowance, pf_deduction, "
                                        "gross_pay) VALUES ('Meena Iyer', 20000, 2000, 1000, 21000)")));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO voucher_headers (voucher_no, voucher_date, voucher_type, party_name, "
                                        "total_amount) VALUES ('VCH-202601-0009', ?, 'Payment', 'Sharma Stationers', 500)"),
                         {today}));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO accounts (account_name, account_type) "
                                        "VALUES ('Axis Bank Current', 'Bank Accounts')")));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO account_heads (head_name, account_group, opening_balance, "
                                        "balance_type, active) VALUES ('Axis Bank Current', 'Bank Accounts', 0, "
                                        "'Asset/Receivable (+)', 1)")));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO transport_log (log_date, vehicle_type, vehicle_no, driver_name) "
                                        "VALUES (?, 'Bus', 'KA-01-7777', 'Ravi')"),
                         {today}));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO canteen_transactions (sale_date, payment_mode, grand_total, remarks) "
                                        "VALUES (?, 'Card Tap', 45, 'Lunch')"),
                         {today}));
}

// The statements of every open connection left stepped and not reset. Each
// holds a read of the file open: while it stands, no checkpoint can take
// the write-ahead log back to its start, so the log grows with every write
// of the day and each later read and write looks through more of it.
QStringList readsLeftOpen()
{
    QStringList open;
    for (const QString &name : QSqlDatabase::connectionNames()) {
        sqlite3 *connection = sqliteHandleOf(QSqlDatabase::database(name, false));
        for (sqlite3_stmt *statement = connection ? sqlite3_next_stmt(connection, nullptr) : nullptr; statement;
             statement = sqlite3_next_stmt(connection, statement)) {
            if (sqlite3_stmt_busy(statement))
                open << name + QStringLiteral(": ") + QString::fromUtf8(sqlite3_sql(statement)).left(100);
        }
    }
    return open;
}

} // namespace

class TestMainWindowScreens : public QObject
{
    Q_OBJECT

private slots:
    void firstRequestBuildsTheScreenWithItsData_data();
    void firstRequestBuildsTheScreenWithItsData();
};

void TestMainWindowScreens::firstRequestBuildsTheScreenWithItsData_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("shown");
    QTest::newRow("fee counter") << "actionFee_Collection" << "feecollection" << "Asha Rao (ADM-2026-077)";
    QTest::newRow("voucher entry") << "actionVoucher_Entry" << "voucherentry" << "Axis Bank Current";
    QTest::newRow("class master") << "actionAdd_Profile" << "classmaster" << "Class Nine";
    QTest::newRow("section master") << "actionSections" << "sectionmaster" << "Class Nine";
    QTest::newRow("subject master") << "actionSubjects" << "subjectmaster" << "Botany";
    QTest::newRow("staff register") << "actionNew_Registration" << "staffmaster" << "Meena Iyer";
    QTest::newRow("staff directory") << "actionVew_Staff" << "viewstaff" << "Meena Iyer";
    QTest::newRow("class teacher") << "actionClass_Teacher_Assignment" << "classteacherassignment" << "Meena Iyer";
    QTest::newRow("salary set-up") << "actionSalary_Setup" << "salarysetup" << "Meena Iyer";
    QTest::newRow("monthly salary") << "actionGenerate_Monthly_Salary" << "generatemonthlysalary"
                                    << QString::number(Clock::today().year());
    QTest::newRow("pay slip") << "actionpayslip" << "payslip" << "Meena Iyer";
    QTest::newRow("voucher register") << "actionVoucher_Report" << "voucher_payments" << "Sharma Stationers";
    QTest::newRow("transport") << "actionTransport" << "transport" << "KA-01-7777";
    QTest::newRow("canteen") << "actionCanteen" << "canteen" << "Card Tap";
}

void TestMainWindowScreens::firstRequestBuildsTheScreenWithItsData()
{
    QFETCH(QString, action);
    QFETCH(QString, screen);
    QFETCH(QString, shown);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    // Start-up builds the main window and no screen: every window without a
    // parent is the main window.
    for (QWidget *topLevel : QApplication::topLevelWidgets())
        QVERIFY2(topLevel == &window || topLevel->parentWidget(), qPrintable(topLevel->objectName()));
    writeRecords(fixture);

    QAction *menuAction = window.findChild<QAction *>(action);
    QVERIFY(menuAction);
    menuAction->trigger();
    QWidget *opened = onlyWindow(screen);
    QVERIFY(opened);
    QVERIFY(opened->isVisible());
    QVERIFY(!opened->parentWidget());
    // What was written before the first request is on the screen.
    QVERIFY2(screenShows(opened, shown), qPrintable(shown));
    // Its read, and the dashboard's on the way back, are over once shown.
    QCOMPARE(readsLeftOpen(), QStringList());
    window.loadDashboard();
    QCOMPARE(readsLeftOpen(), QStringList());

    // The next request shows the same window.
    opened->close();
    menuAction->trigger();
    QCOMPARE(onlyWindow(screen), opened);
    QVERIFY(opened->isVisible());
    QVERIFY(prompts.messages().isEmpty());
}

QTEST_MAIN(TestMainWindowScreens)
#include "tst_mainwindowscreens.moc"
