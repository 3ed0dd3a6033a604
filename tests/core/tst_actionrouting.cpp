// The main window's menus and the keyword table that wires each action to its trigger.
#include "app/actionrouting.h"
#include "app/mainwindow.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"
#include "support/testdatabase.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPushButton>
#include <QtTest>

namespace {

// QObject::receivers() is protected; naming it through a subclass gives a
// member pointer that may be used on any object.
struct ReceiverProbe : QObject
{
    // Counts every connection made to the action's triggered(bool) signal, including the one its
    // menu makes.
    static int triggeredReceivers(QAction *action)
    {
        // Named through ReceiverProbe, the member is accessible here, yet its type is a pointer to
        // a QObject member, so ->* can apply it to a QAction.
        auto receivers = &ReceiverProbe::receivers;
        // SIGNAL() gives the normalized signature string that receivers() expects.
        return (action->*receivers)(SIGNAL(triggered(bool)));
    }
};

struct FormAction
{
    // nullptr marks an action the window owns but places in no menu of the menu bar. The menu test
    // checks that such an action exists and sits in no menu.
    const char *menu; // object name of its menu, or nullptr
    const char *text;
    const char *objectName;
    // The empty string is compared with routeForAction's result. When there is no route, the
    // result is a null QString, which QString equality treats as equal to an empty one.
    const char *target; // trigger reached, or "" when none
};

// Every action of the form, menu by menu, in menu order.
const FormAction kActions[] = {
    {"menuMaster", "Class Master", "actionAdd_Profile", "triggerClassMaster"},
    {"menuMaster", "Section Master", "actionSections", "triggerSectionMaster"},
    {"menuMaster", "Subject Master", "actionSubjects", "triggerSubjectMaster"},
    {"menuMaster", "Class TimeTable", "actionTimetable", "triggerClassTimetable"},
    {"menuMaster", "Fee Structure Master", "actionFee_Structure_Master", "triggerFeeStructureMaster"},
    {"menuStudent_Record", "Student Admission Entry", "actionNaye_admission", "triggerStudentAdmission"},
    {"menuStudent_Record", "Student List ", "actionstudent_list", "triggerStudentList"},
    {"menuStudent_Record", "Student Promotion", "actionPromotion", "triggerStudentPromotion"},
    {"menuStudent_Record", "Bulk Student Promotion", "actionBulk_Student_Promotion", "triggerStudentPromotion"},
    {"menuStudent_Record", "Transfer Certificate", "actionIssue_Transfer_Certificate", "openTransferCertificate"},
    {"menuStudent_Record", "Student Strength Report", "actionStudent_Strength_Report", "triggerStudentStrength"},
    {"menuStaff_Record", "Add Staff (Staff Master)", "actionNew_Registration", "triggerStaffMaster"},
    {"menuStaff_Record", "Vew Staff", "actionVew_Staff", "triggerViewStaff"},
    {"menuStaff_Record", "Staff Attendance", "actionStaff_Attendance", "triggerStaffAttendance"},
    {"menuStaff_Record", "Leave Management", "actionLeave_Management", "triggerLeaveManagement"},
    {"menuStaff_Record", "Staff ID Card Generator", "actionStaff_ID_Card_Generator", "triggerStaffIdGenerator"},
    {"menuStaff_Record", "Staff Resignation / Termination", "actionStaff_Resignation_Termination", "triggerStaffExitManager"},
    {"menuTeachers", "Class Teacher Assignment", "actionClass_Teacher_Assignment", "triggerClassTeacherAssignment"},
    {"menuTeachers", "Subject Teacher Allocation", "actionSubject_Teacher_Allocation", "triggerSubjectTeacherAllocation"},
    {"menuTeachers", "Teacher Timetable", "actionTeacher_Timetable", "triggerTeacherTimetable"},
    {"menuSalary", "Salary Setup", "actionSalary_Setup", "triggerSalarySetup"},
    {"menuSalary", "Staff Advance", "actionAdvance_Payment", "triggerStaffAdvance"},
    {"menuSalary", "Generate Monthly Salary", "actionGenerate_Monthly_Salary", "triggerGenerateMonthlySalary"},
    {"menuSalary", "Pay Slip", "actionpayslip", "triggerPaySlip"},
    {"menuAccounts", "Fee Collection", "actionFee_Collection", "triggerFeeCollection"},
    {"menuAccounts", "Voucher Entry", "actionVoucher_Entry", "triggerVoucherEntry"},
    {"menuAccounts", "Account Head / Ledger Master", "actionAccount_Head_Ledger_Master", "triggerAccountLedgerMaster"},
    {"menuAccounts", "Opening Balance Setup", "actionOpening_Balance_Setup", "triggerOpeningBalance"},
    {"menuAccounts", "Day Book", "actionDay_Book", "triggerDayBook"},
    {"menuAccounts", "Account Ledger Statements", "actionAccount_Ledger_Statements", "triggerLedgerStatements"},
    {"menuAccounts", "Bank Reconciliation", "actionBank_Reconciliation", "triggerBankReconciliation"},
    {"menuAccounts", "School / College Audit", "actionTrial_Balance", "triggerTrialBalance"},
    {"menuAccounts", "Profit Loss", "actionProfit_Loss", "triggerProfitLoss"},
    {"menuAccounts", "Balance Sheet", "actionBalance_Sheet", "triggerBalanceSheet"},
    {"menuAccounts", "Cash Flow Statement", "actionCash_Flow_Statement", "triggerCashFlow"},
    {"menuReports", "Daily Fee Collection Report", "actionpayment_Report", "triggerDailyFeeReport"},
    {"menuReports", "Fee Defaulters List", "actionFee_Defaulters_List", "triggerFeeDefaulters"},
    {"menuReports", "Staff Salary Report", "actionStaff_Salary_Report", "triggerStaffSalaryReport"},
    {"menuReports", "Payment Report", "actionPayment_Report", "triggerPaymentReports"},
    {"menuReports", "Voucher Report", "actionVoucher_Report", "triggerVoucherPayments"},
    {"menuExamination", "Report Cards", "actionReport_Cards", "triggerReportCards"},
    {"menuExamination", "Marks Entry", "actionMarks_Entry", "triggerMarksEntry"},
    {"menuExamination", "Exam Schedules", "actionExam_Schedules", "triggerExamSchedules"},
    {"menuExamination", "Toppers List / Exam Reports", "actionToppers_List_Exam_Reports", "triggerToppersList"},
    {"menuUtilities", "Transport", "actionTransport", "triggerTransport"},
    {"menuUtilities", "Canteen ", "actionCanteen", "triggerCanteen"},
    {"menuUtilities", "Backup", "actionBackup", "triggerDatabaseBackup"},
    {"menuUtilities", "Restore", "actionRestore", "triggerDatabaseRestore"},
    {"menuAccount", "My Profile", "actionMy_Prifl", "triggerInstitutionProfile"},
    {"menuAccount", "WhatsApp Gateway", "actionWhatsApp_Gateway", ""}, // wired outside the table
    {"menuHelp", "Clear All Data", "actionClear_All_Dats", "triggerLogout"},
    {"menuHelp", "Clear All Records", "actionDelet_All_Data", ""}, // wired outside the table
    {"menuHelp", "About", "actionAbout", ""},                      // wired outside the table
    {nullptr, "Documents Upload", "actionDocuments_Upload", ""},
    {nullptr, "Staff Document Upload", "actionStaff_Document_Upload", ""},
    {nullptr, "My Profile", "actionMy_Profile", "triggerInstitutionProfile"},
    {nullptr, "Calculator", "actionCalculator", ""},
    {nullptr, "Logout", "actionLogout", "triggerLogout"},
    {nullptr, "Logout", "actionLogout_3", "triggerLogout"},
};

// Takes the web addresses the program hands to the desktop, so that no
// browser starts during the test.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    UrlCatcher()
    {
        // Registers this object's open slot for both schemes, so QDesktopServices::openUrl on a
        // web address calls it instead of a browser.
        for (const char *scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~UrlCatcher() override
    {
        // Unregisters on destruction so that no handler points at a destroyed object once the test
        // ends.
        for (const char *scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

public slots:
    // Drops the address, so nothing opens.
    void open(const QUrl &) {}
};

// The object names of the task windows on show (the main window aside).
QSet<QString> screensOnShow(const QWidget *mainWindow)
{
    QSet<QString> names;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // Popup menus are top-level widgets too, so they are left out; only visible windows count.
        if (window != mainWindow && window->isVisible() && !qobject_cast<QMenu *>(window))
            names << window->objectName();
    }
    return names;
}

// The screens one request brings up, starting with every screen hidden.
QSet<QString> screensOpenedBy(const QWidget *mainWindow, const std::function<void()> &request)
{
    // Hiding every other top-level window first means a screen that was already open and is shown
    // again still counts as opened by this request.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != mainWindow && !qobject_cast<QMenu *>(window))
            window->hide();
    }
    request();
    return screensOnShow(mainWindow);
}

} // namespace

class TestActionRouting : public QObject
{
    Q_OBJECT

private slots:
    void everyFormActionReachesItsTrigger_data();
    void everyFormActionReachesItsTrigger();
    void matchingIgnoresCaseAndSurroundingBlanks_data();
    void matchingIgnoresCaseAndSurroundingBlanks();
    void menusHoldExactlyTheirActions();
    void mainWindowConnectsEachActionOnce();
    void everyScreenOpensFromAMenuOrAButton();
    void helpMenuOpensTheAboutBoxAndTheResetConsoleAfterAQuestion();
};

void TestActionRouting::everyFormActionReachesItsTrigger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("target");
    // Rows are named by object name, which stays unique where texts repeat, as with the two Logout
    // actions.
    for (const FormAction &action : kActions)
        QTest::newRow(action.objectName) << action.text << action.objectName << action.target;
}

void TestActionRouting::everyFormActionReachesItsTrigger()
{
    QFETCH(QString, text);
    QFETCH(QString, objectName);
    QFETCH(QString, target);
    // Both the text and the object name are passed; a null result means no keyword row matched.
    const ActionRoute *route = routeForAction(text, objectName);
    QCOMPARE(route ? QString::fromLatin1(route->target) : QString(), target);
}

void TestActionRouting::matchingIgnoresCaseAndSurroundingBlanks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("target");
    // Matching trims blanks and ignores case, so "  CANTEEN  " reaches triggerCanteen.
    QTest::newRow("upper case and blanks") << "  CANTEEN  " << "triggerCanteen";
    QTest::newRow("equality row after trimming") << "Marks Entry " << "triggerMarksEntry";
    // Some rows match only on the whole trimmed text: Report Card is not Report Cards, and Backup
    // Now is not Backup.
    QTest::newRow("equality row needs the whole text") << "Report Card" << "";
    QTest::newRow("equality row refuses a longer text") << "Backup Now" << "";
    // When several rows fit, the first row in the table wins; this text gets
    // triggerDailyFeeReport, not triggerPaymentReports.
    QTest::newRow("first row wins") << "daily fee payment reports" << "triggerDailyFeeReport";
    // A menu title such as Profile has no route.
    QTest::newRow("menu title") << "Profile" << "";
}

void TestActionRouting::matchingIgnoresCaseAndSurroundingBlanks()
{
    QFETCH(QString, text);
    QFETCH(QString, target);
    // An empty object name leaves the text alone to choose the route.
    const ActionRoute *route = routeForAction(text, QString());
    QCOMPARE(route ? QString::fromLatin1(route->target) : QString(), target);
}

void TestActionRouting::menusHoldExactlyTheirActions()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;

    QStringList menuTitles;
    for (QAction *menuAction : window.menuBar()->actions())
        menuTitles << menuAction->text();
    // The titles must appear on the menu bar in exactly this order.
    QCOMPARE(menuTitles, (QStringList{"Master", "Student Record", "Staff Record", "Teachers", "Salary", "Accounts",
                                      "Reports", "Examination", "Utilities", "Profile", "Help"}));

    QHash<QString, QStringList> expected;
    QStringList inNoMenu;
    // Builds each menu's actions in kActions order, keyed by the menu's object name; actions with
    // no menu are collected separately.
    for (const FormAction &action : kActions) {
        if (action.menu)
            expected[QString::fromLatin1(action.menu)] << QString::fromLatin1(action.objectName);
        else
            inNoMenu << QString::fromLatin1(action.objectName);
    }
    QStringList placed;
    // Each menu under the menu bar, submenus included, must list exactly its expected actions in
    // order, ignoring separators. A menu missing from kActions expects an empty list, because
    // QHash::value returns a default.
    for (QMenu *menu : window.menuBar()->findChildren<QMenu *>()) {
        QStringList names;
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator())
                names << action->objectName();
        }
        QCOMPARE(names, expected.value(menu->objectName()));
        placed << names;
    }
    // Actions with no menu must exist in the window but sit in no menu.
    for (const QString &name : inNoMenu) {
        QVERIFY2(window.findChild<QAction *>(name), qPrintable(name));
        QVERIFY2(!placed.contains(name), qPrintable(name));
    }
}

void TestActionRouting::mainWindowConnectsEachActionOnce()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    for (const FormAction &expected : kActions) {
        auto *action = window.findChild<QAction *>(QString::fromLatin1(expected.objectName));
        QVERIFY2(action, expected.objectName);
        QCOMPARE(action->text(), QString::fromLatin1(expected.text));
        const QByteArray name(expected.objectName);
        // An action is wired when its row names a trigger or it is one of the three connected
        // outside the table; *expected.target is false only for the empty string.
        const bool wired = *expected.target || name == "actionDelet_All_Data" || name == "actionWhatsApp_Gateway"
            || name == "actionAbout";
        // A menu listens to its own actions as well.
        const int menuListener = expected.menu ? 1 : 0;
        // The exact count catches a doubled connection. For example, actionAbout in menuHelp
        // expects 1 + 1 = 2, while actionCalculator expects 0.
        QCOMPARE(ReceiverProbe::triggeredReceivers(action), (wired ? 1 : 0) + menuListener);
    }
}

void TestActionRouting::everyScreenOpensFromAMenuOrAButton()
{
    TestDatabase fixture;
    ScriptedPrompts prompts; // the wipe behind "Clear All Data" gets No for an answer
    UrlCatcher browser;
    MainWindow window;

    // What the main window can open: each of its public request slots, called
    // directly. The wipe opens no screen of its own.
    QHash<QString, QString> triggerOf; // screen's object name -> the request that opened it
    const QMetaObject *meta = window.metaObject();
    // Starting at methodOffset skips the slots inherited from Qt base classes, so only
    // MainWindow's own are tried; triggerLogout is left out of the loop.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Slot || method.access() != QMetaMethod::Public
            || method.parameterCount() != 0 || method.name() == "triggerLogout")
            continue;
        // Clear All Records asks a question first and defaults to No, so Yes is queued to let its
        // console open.
        if (method.name() == "triggerClearAllRecords")
            prompts.answerButton(QMessageBox::Yes); // its question before the console opens
        // Each slot must bring up exactly one screen. The map records screen name to slot, and a
        // later slot opening the same screen replaces the earlier entry.
        const QSet<QString> opened = screensOpenedBy(&window, [&] { QVERIFY(method.invoke(&window)); });
        QVERIFY2(opened.size() == 1, method.name().constData());
        triggerOf.insert(*opened.cbegin(), QString::fromLatin1(method.name()));
    }
    // These two screens are named outright, so the map is known to cover them.
    QVERIFY(triggerOf.contains(QStringLiteral("bankreconciliation")));
    QVERIFY(triggerOf.contains(QStringLiteral("studentstrength")));

    // What a person can open: every entry of every menu and every button of the dashboard.
    QSet<QString> reached;
    for (QMenu *menu : window.menuBar()->findChildren<QMenu *>()) {
        for (QAction *action : menu->actions()) {
            // Separators and submenu entries open nothing themselves; each submenu is visited as
            // its own QMenu from findChildren.
            if (action->isSeparator() || action->menu())
                continue;
            // The queued Yes lets this entry open the reset console, as the slot loop did.
            if (action->objectName() == QLatin1String("actionDelet_All_Data"))
                prompts.answerButton(QMessageBox::Yes);
            reached += screensOpenedBy(&window, [&] { action->trigger(); });
        }
    }
    // Every push button in the main window is clicked, with every other window hidden before each
    // click.
    for (QPushButton *button : window.findChildren<QPushButton *>())
        reached += screensOpenedBy(&window, [&] { button->click(); });

    // The About box and the reset console, both wired outside the keyword table, must also be in
    // the map.
    QVERIFY(triggerOf.contains(QStringLiteral("AboutPage")));
    QVERIFY(triggerOf.contains(QStringLiteral("clearallrecords")));
    // Every screen a slot opens must also be reachable from a menu entry or a button; a failure
    // names the screen and its slot.
    for (auto it = triggerOf.cbegin(); it != triggerOf.cend(); ++it) {
        const QString what = it.key() + QStringLiteral(" (") + it.value() + QLatin1Char(')');
        QVERIFY2(reached.contains(it.key()), qPrintable(what));
    }
}

void TestActionRouting::helpMenuOpensTheAboutBoxAndTheResetConsoleAfterAQuestion()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    auto *help = window.findChild<QMenu *>(QStringLiteral("menuHelp"));
    QVERIFY(help);
    QHash<QString, QAction *> entries;
    // Entries are keyed by text; the Help menu's texts in kActions are all distinct.
    for (QAction *action : help->actions())
        entries.insert(action->text(), action);
    QVERIFY(entries.contains(QStringLiteral("About")));
    QVERIFY(entries.contains(QStringLiteral("Clear All Records")));

    // About opens the AboutPage and nothing else.
    QCOMPARE(screensOpenedBy(&window, [&] { entries.value(QStringLiteral("About"))->trigger(); }),
             QSet<QString>{QStringLiteral("AboutPage")});
    QCOMPARE(ScreenTest::onlyWindow(QStringLiteral("AboutPage"))->windowTitle(), QStringLiteral("About Quillmere"));

    // Enter (or No) on the question leaves the console closed.
    QCOMPARE(screensOpenedBy(&window, [&] { entries.value(QStringLiteral("Clear All Records"))->trigger(); }),
             QSet<QString>());
    // The question box offers Yes and No with No as the default, which is why Enter leaves the
    // console closed.
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Database Reset Console"));
    QCOMPARE(prompts.lastMessage().buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(prompts.lastMessage().defaultButton, QMessageBox::No);
    // With Yes queued, the same entry now opens the clearallrecords console.
    prompts.answerButton(QMessageBox::Yes);
    QCOMPARE(screensOpenedBy(&window, [&] { entries.value(QStringLiteral("Clear All Records"))->trigger(); }),
             QSet<QString>{QStringLiteral("clearallrecords")});
}

QTEST_MAIN(TestActionRouting)
#include "tst_actionrouting.moc"
