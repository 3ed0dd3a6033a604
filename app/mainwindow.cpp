// The application's shell: dashboard, menus, quick buttons and screen launching.
#include "app/mainwindow.h"
#include "ui_mainwindow.h"

#include "app/actionrouting.h"
#include "core/accesscode.h"
#include "core/clock.h"
#include "core/dashboard.h"
#include "core/database.h"
#include "core/gateway.h"
#include "core/pindialog.h"
#include "core/prompts.h"
#include "core/screenwindow.h"
#include "core/sessionturn.h"
// Screens of subsystem 1
#include "core/whatsapplinkpanel.h"
#include "core/aboutpage.h"
#include "core/clearallrecords.h"
#include "core/databasebackup.h"
#include "core/databaserestore.h"
#include "core/logoutwipe.h"
#include "core/institutionprofile.h"
// Screens of subsystem 2
#include "academic/classtimetable.h"
#include "academic/teachertimetable.h"
#include "academic/classmaster.h"
#include "academic/classteacherassignment.h"
#include "academic/sectionmaster.h"
#include "academic/subjectmaster.h"
#include "academic/subjectteacherallocation.h"
// Screens of subsystem 3
#include "students/studentadmission.h"
#include "students/studentlist.h"
#include "students/studentpromotion.h"
#include "students/studentstrength.h"
#include "students/transfercertificate.h"
// Screens of subsystem 4
#include "fees/feecollection.h"
#include "fees/feestructuremaster.h"
#include "fees/dailyfeereport.h"
#include "fees/feedefaulters.h"
// Screens of subsystem 5
#include "staff/leavemanagement.h"
#include "staff/staffattendance.h"
#include "staff/staffexitmanager.h"
#include "staff/staffidgenerator.h"
#include "staff/staffmaster.h"
#include "staff/viewstaff.h"
// Screens of subsystem 6
#include "payroll/generatemonthlysalary.h"
#include "payroll/payslip.h"
#include "payroll/salarysetup.h"
#include "payroll/staffadvance.h"
#include "payroll/staffsalaryreport.h"
// Screens of subsystem 7
#include "exams/examschedules.h"
#include "exams/marksentry.h"
#include "exams/reportcards.h"
#include "exams/topperslist.h"
// Screens of subsystem 8
#include "accounts/accounts.h"
#include "accounts/bankreconciliation.h"
#include "accounts/daybook.h"
#include "accounts/ledgerstatements.h"
#include "statements/balancesheet.h"
#include "statements/cashflow.h"
#include "statements/profitloss.h"
#include "statements/trialbalance.h"
#include "accounts/openingbalance.h"
#include "accounts/paymentreports.h"
#include "accounts/voucher_payments.h"
#include "accounts/voucherentry.h"
// Screens of subsystem 10
#include "services/canteen.h"
#include "services/transport.h"

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QEvent>
#include <QSqlQuery>
#include <QStyle>
#include <QUrl>

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
{
    ui->setupUi(this);

    if (!passAccessLock()) {
        m_lockDismissed = true;
        return;
    }

    connectActions();
    qApp->installEventFilter(this);
    loadDashboard();
    m_dashboardMarkAtConstruction = dashboardDataMark(takeConnection(), Clock::today());
    // The size and place the window returns to when it is un-maximised.
    placeOnScreen(this);
    setWindowState(Qt::WindowMaximized);
}

MainWindow::~MainWindow()
{
    // Screens are parentless and outlive the main window; only the form and
    // the handle belong to it.
    delete ui;
}

bool MainWindow::passAccessLock()
{
    m_db = takeConnection();
    // Fails closed: a code that cannot be read is asked for like a set one,
    // and the lock lets nobody in until it can be read.
    if (PinDialog::passedThisRun() || AccessCode::lockState(m_db) == AccessCode::LockState::Open)
        return true;

    PinDialog lock(this);
    if (Prompts::execDialog(&lock) != QDialog::Accepted)
        return false;
    PinDialog::setPassedThisRun(true);
    return true;
}

namespace {

// The screen a main-window pointer holds, built first when there is none.
template<class Screen>
Screen *builtOnRequest(QPointer<Screen> &held)
{
    if (!held)
        held = new Screen(nullptr);
    return held;
}

} // namespace

feecollection *MainWindow::feeCollectionScreen() { return builtOnRequest(m_feecollection); }
voucherentry *MainWindow::voucherEntryScreen() { return builtOnRequest(m_voucherentry); }
classmaster *MainWindow::classMasterScreen() { return builtOnRequest(m_classmaster); }
sectionmaster *MainWindow::sectionMasterScreen() { return builtOnRequest(m_sectionmaster); }
subjectmaster *MainWindow::subjectMasterScreen() { return builtOnRequest(m_subjectmaster); }
staffmaster *MainWindow::staffMasterScreen() { return builtOnRequest(m_staffmaster); }
viewstaff *MainWindow::viewStaffScreen() { return builtOnRequest(m_viewstaff); }
classteacherassignment *MainWindow::classTeacherAssignmentScreen() { return builtOnRequest(m_classteacherassignment); }
salarysetup *MainWindow::salarySetupScreen() { return builtOnRequest(m_salarysetup); }
generatemonthlysalary *MainWindow::generateMonthlySalaryScreen() { return builtOnRequest(m_generatemonthlysalary); }
payslip *MainWindow::paySlipScreen() { return builtOnRequest(m_payslip); }
voucher_payments *MainWindow::voucherPaymentsScreen() { return builtOnRequest(m_voucher_payments); }
transport *MainWindow::transportScreen() { return builtOnRequest(m_transport); }
canteen *MainWindow::canteenScreen() { return builtOnRequest(m_canteen); }

void MainWindow::connectActions()
{
    const QList<QAction *> actions = findChildren<QAction *>();
    for (QAction *action : actions) {
        if (!action)
            continue;
        const ActionRoute *route = routeForAction(action->text(), action->objectName());
        if (!route)
            continue;
        if (route->slot == &MainWindow::openTransferCertificate)
            connect(action, &QAction::triggered, this, [this] { openTransferCertificate(); });
        else
            connect(action, &QAction::triggered, this, route->slot);
    }
    // No keyword row reaches "Clear All Records"; it opens the reset console.
    connect(ui->actionDelet_All_Data, &QAction::triggered, this, &MainWindow::triggerClearAllRecords);
    // Nor "About"; it opens the about box.
    connect(ui->actionAbout, &QAction::triggered, this, &MainWindow::triggerAbout);
    // Nor "WhatsApp Gateway"; it opens the gateway link panel.
    connect(ui->actionWhatsApp_Gateway, &QAction::triggered, this, &MainWindow::triggerWhatsAppLinkPanel);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
        if (watched == this)
            reloadDashboardForActivation();
        else if (m_accounts && watched == m_accounts)
            m_accounts->loadLedgerList();
        else if (m_feecollection && watched == m_feecollection.data())
            m_feecollection->loadStudentCombo();
        else if (m_voucherentry && watched == m_voucherentry)
            m_voucherentry->loadAccountHeads();
        else if (m_staffadvance && watched == m_staffadvance)
            m_staffadvance->reloadListsOnActivation();
    } else if (event->type() == QEvent::WindowDeactivate && watched == this) {
        m_dashboardReloadedForActivation = false;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            reloadDashboardForActivation();
        else
            m_dashboardReloadedForActivation = false;
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::reloadDashboardForActivation()
{
    // One activation reaches both the application-wide filter and
    // changeEvent(); the figures are read once for it, not twice.
    if (m_dashboardReloadedForActivation)
        return;
    m_dashboardReloadedForActivation = true;
    // The constructor read the figures just before the window was shown; its
    // first activation reads them again only when something has changed
    // since (a write, another connection's commit, the schema, the day).
    if (m_dashboardMarkAtConstruction) {
        const DashboardDataMark atConstruction = *m_dashboardMarkAtConstruction;
        m_dashboardMarkAtConstruction.reset();
        const QSqlDatabase db = takeConnection();
        if (db.isOpen() && dashboardDataMark(db, Clock::today()) == atConstruction)
            return;
    }
    loadDashboard();
}

void MainWindow::loadDashboard()
{
    const QSqlDatabase db = takeConnection();
    if (!db.isOpen()) {
        qDebug() << "Dashboard: Database could not be opened!";
        return;
    }

    const DashboardFigures figures = loadDashboardFigures(db, Clock::today());
    ui->pushButton_13->setText(studentTileText(figures));
    ui->pushButton_15->setText(femaleTileText(figures));
    ui->pushButton_16->setText(maleTileText(figures));

    if (const std::optional<DashboardBanner> banner = loadBanner(db)) {
        // Setting a style sheet polishes the label again even when it is the
        // same one, which would cost every reload a restyle.
        const QString style = bannerStyleSheet(banner->picturePath);
        if (ui->lblAdBanner->styleSheet() != style)
            ui->lblAdBanner->setStyleSheet(style);
        ui->lblAdBanner->setText(bannerLabelHtml(banner->text));
    }

    ui->pushButton_14->setText(paymentTileText(figures));
    // Why a figure could not be read, for whoever looks.
    const QString unread = unreadFiguresText(figures);
    for (QPushButton *tile : {ui->pushButton_13, ui->pushButton_14, ui->pushButton_15, ui->pushButton_16})
        tile->setToolTip(unread);

    // The session every box proposes, and a profile left on a year that is over.
    const SessionTurn::SessionLine session = SessionTurn::sessionInUse(db, Clock::today());
    ui->lblSessionInUse->setText(session.text);
    if (ui->lblSessionInUse->property("profileBehind").toBool() != session.profileBehind) {
        ui->lblSessionInUse->setProperty("profileBehind", session.profileBehind);
        ui->lblSessionInUse->style()->unpolish(ui->lblSessionInUse);
        ui->lblSessionInUse->style()->polish(ui->lblSessionInUse);
    }
}

// ---- Subsystem 1 -----------------------------------------------------------

void MainWindow::triggerInstitutionProfile()
{
    if (!m_InstitutionProfile) {
        m_InstitutionProfile = new InstitutionProfile(nullptr);
        connect(m_InstitutionProfile, &QObject::destroyed, this, [this] { m_InstitutionProfile = nullptr; });
        // Made once per instance, so one save reloads the dashboard once.
        connect(m_InstitutionProfile, &InstitutionProfile::profileUpdated, this, &MainWindow::loadDashboard);
    }
    bringForward(m_InstitutionProfile);
}

void MainWindow::triggerDatabaseBackup()
{
    if (!m_databasebackup)
        m_databasebackup = new databasebackup(nullptr);
    bringForward(m_databasebackup);
}

void MainWindow::triggerDatabaseRestore()
{
    if (!m_databaserestore)
        m_databaserestore = new databaserestore(nullptr);
    m_databaserestore->setWindowTitle(QStringLiteral("Manual Disaster Recovery: Database Restore Panel"));
    bringForward(m_databaserestore);
}

void MainWindow::triggerClearAllRecords()
{
    // The console stands in the Help menu beside "Clear All Data": a slip of
    // the mouse there is caught before the console opens, as well as by the
    // console's own phrase and question.
    if (!Prompts::confirmDestructive(
            this, QStringLiteral("Database Reset Console"),
            QStringLiteral("The reset console deletes the admissions, classes, sections, subjects, staff, marks, "
                           "salary and ledger records of the school once its confirmation phrase is typed.\n\n"
                           "Open the reset console?"),
            QMessageBox::Warning))
        return;
    if (!m_clearallrecords)
        m_clearallrecords = new clearallrecords(nullptr);
    bringForward(m_clearallrecords);
}

void MainWindow::triggerAbout()
{
    if (!m_AboutPage)
        m_AboutPage = new AboutPage(nullptr);
    bringForward(m_AboutPage);
}

void MainWindow::triggerLogout()
{
    if (!confirmAndWipeAllData(this))
        return;
    // Nothing is left to work on after the wipe, so the session ends with the
    // window: the program exits with 0 (also while task screens are still
    // open) and the next start creates the shared tables afresh.
    hide();
    close();
    QCoreApplication::exit(0);
}

void MainWindow::triggerWhatsAppLinkPanel()
{
    if (!m_WhatsAppLinkPanel)
        m_WhatsAppLinkPanel = new WhatsAppLinkPanel(nullptr);   // reads the stored instance itself
    else
        m_WhatsAppLinkPanel->reloadStoredSettings();
    m_WhatsAppLinkPanel->setWindowTitle(QStringLiteral("WhatsApp Gateway"));
    bringForward(m_WhatsAppLinkPanel);
}

// ---- Subsystem 2 -----------------------------------------------------------

void MainWindow::triggerClassMaster()
{
    classmaster *screen = classMasterScreen();
    screen->setWindowTitle(QStringLiteral("Academic Class Matrix Configuration Master"));
    bringForward(screen);
}

void MainWindow::triggerSectionMaster()
{
    sectionmaster *screen = sectionMasterScreen();
    screen->loadClassCombo();
    screen->setWindowTitle(QStringLiteral("Section Allocation Configuration Master"));
    bringForward(screen);
}

void MainWindow::triggerSubjectMaster()
{
    subjectmaster *screen = subjectMasterScreen();
    // The screen reloads its class choice and list in its own show event.
    screen->setWindowTitle(QStringLiteral("Course & Subject Central Inventory Master"));
    bringForward(screen);
}

void MainWindow::triggerClassTeacherAssignment()
{
    classteacherassignment *screen = classTeacherAssignmentScreen();
    screen->loadSelectionCombos();
    screen->setWindowTitle(QStringLiteral("Class Teacher Assignment"));
    bringForward(screen);
}

void MainWindow::triggerSubjectTeacherAllocation()
{
    if (!m_subjectteacherallocation)
        m_subjectteacherallocation = new subjectteacherallocation(nullptr);
    m_subjectteacherallocation->loadAllocationCombos();
    bringForward(m_subjectteacherallocation);
}

void MainWindow::triggerClassTimetable()
{
    if (!m_ClassTimetable)
        m_ClassTimetable = new ClassTimetable(nullptr);
    m_ClassTimetable->setWindowTitle(QStringLiteral("Academic Routine Class Timetable Console"));
    bringForward(m_ClassTimetable);
}

void MainWindow::triggerTeacherTimetable()
{
    if (!m_teachertimetable)
        m_teachertimetable = new teachertimetable(nullptr);
    m_teachertimetable->loadFacultyCombo();
    bringForward(m_teachertimetable);
}

// ---- Subsystem 4 -----------------------------------------------------------

void MainWindow::triggerFeeStructureMaster()
{
    if (!m_feestructuremaster)
        m_feestructuremaster = new feestructuremaster(nullptr);
    m_feestructuremaster->loadClassCombo();
    bringForward(m_feestructuremaster);
}

void MainWindow::triggerFeeCollection()
{
    feecollection *screen = feeCollectionScreen();
    // The screen reloads its lists in its own show event.
    screen->setWindowTitle(QStringLiteral("Scholastic Tuition Fee Counter Desk"));
    bringForward(screen);
}

void MainWindow::triggerDailyFeeReport()
{
    if (!m_dailyfeereport)
        m_dailyfeereport = new dailyfeereport(nullptr);
    m_dailyfeereport->resetFilters();
    bringForward(m_dailyfeereport);
}

void MainWindow::triggerFeeDefaulters()
{
    if (!m_feedefaulters)
        m_feedefaulters = new feedefaulters(nullptr);
    m_feedefaulters->loadClassFilter();
    bringForward(m_feedefaulters);
}

// ---- Subsystem 5 -----------------------------------------------------------

void MainWindow::triggerStaffMaster()
{
    staffmaster *screen = staffMasterScreen();
    screen->setWindowTitle(QStringLiteral("Staff / Faculty Central Directory Master"));
    bringForward(screen);
}

void MainWindow::triggerLeaveManagement()
{
    if (!m_leavemanagement)
        m_leavemanagement = new leavemanagement(nullptr);
    m_leavemanagement->loadStaffCombo();
    bringForward(m_leavemanagement);
}

void MainWindow::triggerStaffExitManager()
{
    if (!m_staffexitmanager)
        m_staffexitmanager = new staffexitmanager(nullptr);
    m_staffexitmanager->loadEmployeeCombo();
    bringForward(m_staffexitmanager);
}

void MainWindow::triggerStaffAttendance()
{
    // Keeps its dates and loaded sheet between requests: nothing to refresh.
    if (!m_staffattendance)
        m_staffattendance = new staffattendance(nullptr);
    bringForward(m_staffattendance);
}

void MainWindow::triggerStaffIdGenerator()
{
    if (!m_staffidgenerator)
        m_staffidgenerator = new staffidgenerator(nullptr);
    m_staffidgenerator->refreshStaffList();
    bringForward(m_staffidgenerator);
}

// ---- Screens of later subsystems: each is added with its subsystem. ---------

void MainWindow::triggerStudentAdmission()
{
    // Built maximised; it reloads its lists in its own show event.
    if (!m_StudentAdmission)
        m_StudentAdmission = new StudentAdmission(nullptr);
    m_StudentAdmission->setWindowTitle(QStringLiteral("Student Enrollment / Admission Entry Form"));
    bringForward(m_StudentAdmission);
}

void MainWindow::triggerStudentList()
{
    // The list reloads its filters and rows in its own show event.
    if (!m_StudentList)
        m_StudentList = new StudentList(nullptr);
    m_StudentList->setWindowTitle(QStringLiteral("Student Directories Master Register Directory"));
    bringForward(m_StudentList);
}

void MainWindow::triggerStudentPromotion()
{
    if (!m_studentpromotion)
        m_studentpromotion = new studentpromotion(nullptr);
    m_studentpromotion->loadClassCombos();
    m_studentpromotion->setWindowTitle(QStringLiteral("Student Mass Promotion & Academic Roll-Over Engine"));
    bringForward(m_studentpromotion);
}

void MainWindow::triggerStudentStrength()
{
    if (!m_studentstrength)
        m_studentstrength = new studentstrength(nullptr);
    m_studentstrength->loadClassFilter();
    bringForward(m_studentstrength);
}

// One transfer-certificate screen per process, outside the main window.
static QPointer<transfercertificate> s_transfercertificate;

void MainWindow::openTransferCertificate()
{
    // The screen refreshes its student list in its own show event.
    if (!s_transfercertificate)
        s_transfercertificate = new transfercertificate(nullptr);
    s_transfercertificate->setWindowTitle(QStringLiteral("Generate Student Leaving Transfer Certificate"));
    bringForward(s_transfercertificate);
}

void MainWindow::triggerViewStaff()
{
    viewstaff *screen = viewStaffScreen();
    screen->loadStaffDirectory();
    screen->setWindowTitle(QStringLiteral("Staff Directory Look-up Register"));
    bringForward(screen);
}
void MainWindow::triggerSalarySetup()
{
    salarysetup *screen = salarySetupScreen();
    screen->loadStaffCombo();
    screen->setWindowTitle(QStringLiteral("Staff Base Salary Structure Setup Panel"));
    bringForward(screen);
}

void MainWindow::triggerGenerateMonthlySalary()
{
    generatemonthlysalary *screen = generateMonthlySalaryScreen();
    screen->loadMonthYearCombos();
    screen->setWindowTitle(QStringLiteral("Monthly Automated Payroll Generation Pipeline Engine"));
    bringForward(screen);
}

void MainWindow::triggerPaySlip()
{
    payslip *screen = paySlipScreen();
    screen->loadSlipFilters();
    screen->setWindowTitle(QStringLiteral("Staff PaySlip Distribution Receipt"));
    bringForward(screen);
}

void MainWindow::triggerStaffAdvance()
{
    if (!m_staffadvance) {
        m_staffadvance = new staffadvance(nullptr);
        connect(m_staffadvance, &QObject::destroyed, this, [this] { m_staffadvance = nullptr; });
    }
    // The screen reloads its lists in its own show event.
    m_staffadvance->setWindowTitle(QStringLiteral("Staff Advance Payment Management"));
    bringForward(m_staffadvance);
}

void MainWindow::triggerStaffSalaryReport()
{
    if (!m_staffsalaryreport)
        m_staffsalaryreport = new staffsalaryreport(nullptr);
    m_staffsalaryreport->loadPeriodFilters();
    bringForward(m_staffsalaryreport);
}

void MainWindow::triggerExamSchedules()
{
    if (!m_examschedules)
        m_examschedules = new examschedules(nullptr);
    m_examschedules->loadFilterCombos();
    bringForward(m_examschedules);
}

void MainWindow::triggerMarksEntry()
{
    if (!m_marksentry)
        m_marksentry = new marksentry(nullptr);
    m_marksentry->loadFilterCombos();
    bringForward(m_marksentry);
}

void MainWindow::triggerReportCards()
{
    if (!m_reportcards)
        m_reportcards = new reportcards(nullptr);
    m_reportcards->resetReportForm();
    bringForward(m_reportcards);
}

void MainWindow::triggerToppersList()
{
    if (!m_topperslist)
        m_topperslist = new topperslist(nullptr);
    m_topperslist->loadFilterCombos();
    bringForward(m_topperslist);
}
void MainWindow::triggerAccountLedgerMaster()
{
    if (!m_accounts) {
        m_accounts = new accounts(nullptr);
        connect(m_accounts, &QObject::destroyed, this, [this] { m_accounts = nullptr; });
    }
    m_accounts->setWindowTitle(QStringLiteral("Account Head / Ledger Master Configuration"));
    bringForward(m_accounts);
}
void MainWindow::triggerVoucherEntry()
{
    voucherentry *screen = voucherEntryScreen();
    screen->setWindowTitle(QStringLiteral("Day Book Financial Voucher Entry System"));
    screen->loadAccountHeads();
    screen->generateVoucherNumber();
    bringForward(screen);
}

void MainWindow::triggerVoucherPayments()
{
    voucher_payments *screen = voucherPaymentsScreen();
    screen->setWindowTitle(QStringLiteral("Voucher Payments Report"));
    bringForward(screen);
}
// One opening-balance screen per process, outside the main window.
static QPointer<openingbalance> s_openingbalance;

void MainWindow::triggerOpeningBalance()
{
    if (!s_openingbalance)
        s_openingbalance = new openingbalance(nullptr);
    s_openingbalance->setWindowTitle(QStringLiteral("Opening Balance"));
    bringForward(s_openingbalance);
}
// The day book, the ledger statement and the bank reconciliation: one each
// per process, outside the main window. The guarded pointers forget a
// screen that is destroyed, so the next request builds it afresh.
static QPointer<daybook> s_daybook;
static QPointer<ledgerstatements> s_ledgerstatements;
static QPointer<bankreconciliation> s_bankreconciliation;

void MainWindow::triggerDayBook()
{
    if (!s_daybook)
        s_daybook = new daybook(nullptr);
    s_daybook->setWindowTitle(QStringLiteral("Day Book & Daily Transaction Register"));
    s_daybook->loadDayBook();
    bringForward(s_daybook);
}

void MainWindow::triggerLedgerStatements()
{
    if (!s_ledgerstatements)
        s_ledgerstatements = new ledgerstatements(nullptr);
    s_ledgerstatements->setWindowTitle(QStringLiteral("Ledger Statement"));
    bringForward(s_ledgerstatements);
}

void MainWindow::triggerBankReconciliation()
{
    if (!s_bankreconciliation)
        s_bankreconciliation = new bankreconciliation(nullptr);
    s_bankreconciliation->setWindowTitle(QStringLiteral("Bank Reconcilation"));
    bringForward(s_bankreconciliation);
}
void MainWindow::triggerPaymentReports()
{
    if (!m_paymentreports)
        m_paymentreports = new paymentreports(nullptr);
    m_paymentreports->loadLedgerReport();
    bringForward(m_paymentreports);
}
void MainWindow::triggerTrialBalance()
{
    if (!m_trialbalance)
        m_trialbalance = new trialbalance(nullptr);
    m_trialbalance->refreshTrialBalance();
    bringForward(m_trialbalance);
}
// Profit and loss, the balance sheet and the cash flow statement: one each
// per process, outside the main window, built on the first request.
static QPointer<profitloss> s_profitloss;
static QPointer<balancesheet> s_balancesheet;
static QPointer<cashflow> s_cashflow;

void MainWindow::triggerProfitLoss()
{
    if (!s_profitloss)
        s_profitloss = new profitloss(nullptr);
    s_profitloss->setWindowTitle(QStringLiteral("Profit / Loss Statement"));
    bringForward(s_profitloss);
}

void MainWindow::triggerBalanceSheet()
{
    if (!s_balancesheet)
        s_balancesheet = new balancesheet(nullptr);
    bringForward(s_balancesheet);
}

void MainWindow::triggerCashFlow()
{
    if (!s_cashflow)
        s_cashflow = new cashflow(nullptr);
    s_cashflow->setWindowTitle(QStringLiteral("Cash Flow Statement"));
    bringForward(s_cashflow);
}
void MainWindow::triggerTransport()
{
    transport *screen = transportScreen();
    screen->setWindowTitle(QStringLiteral("Transport Management"));
    bringForward(screen);
}

void MainWindow::triggerCanteen()
{
    canteen *screen = canteenScreen();
    screen->setWindowTitle(QStringLiteral("Canteen Management"));
    bringForward(screen);
}

// ---- Quick buttons ----------------------------------------------------------

void MainWindow::on_stuAdmission_clicked() { triggerStudentAdmission(); }
void MainWindow::on_pushButton_5_clicked() { triggerFeeCollection(); }
void MainWindow::on_voucherBtn_clicked() { triggerVoucherEntry(); }
void MainWindow::on_pushButton_7_clicked() { triggerStudentList(); }
void MainWindow::on_pushButton_9_clicked() { triggerFeeDefaulters(); }
void MainWindow::on_stuAdmission_2_clicked() { triggerProfitLoss(); }
void MainWindow::on_pushButton_6_clicked() { triggerMarksEntry(); }
void MainWindow::on_voucherBtn_2_clicked() { triggerToppersList(); }

void MainWindow::on_pushButton_8_clicked()
{
    QDesktopServices::openUrl(QUrl(gatewayBaseAddress(), QUrl::TolerantMode));
}

void MainWindow::on_btnRefreshDashboard_clicked()
{
    loadDashboard();
}
