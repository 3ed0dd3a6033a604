// The application's shell: dashboard, menus, quick buttons and screen launching.
#include "core/mainwindow.h"
#include "ui_mainwindow.h"

#include "core/accesscode.h"
#include "core/actionrouting.h"
#include "core/clock.h"
#include "core/dashboard.h"
#include "core/database.h"
#include "core/gateway.h"
#include "core/pindialog.h"
#include "core/prompts.h"
#include "core/screenwindow.h"
// Screens of subsystem 1
#include "core/whatsapplinkpanel.h"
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
// Screens of subsystem 5
#include "staff/leavemanagement.h"
#include "staff/staffexitmanager.h"
#include "staff/staffmaster.h"
// Screens of subsystem 8
#include "accounts/accounts.h"
#include "accounts/openingbalance.h"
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
#include <QUrl>

// Sets up the form first, then asks for the access code. Only when the lock is passed are the
// startup screens built, the menu actions connected, the application-wide filter installed and the
// dashboard read. A refused lock returns with just the form in place.
MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
{
    ui->setupUi(this);

    // On a refused PIN dialog nothing else is built or connected: no screens, no routed actions,
    // no event filter and no dashboard figures. m_lockDismissed records that the window stopped
    // here.
    if (!passAccessLock()) {
        m_lockDismissed = true;
        return;
    }

    buildStartupScreens();
    connectActions();
    // The filter goes on the whole application, not just this window, so activation events of the
    // parentless accounts and voucher entry screens reach eventFilter as well.
    qApp->installEventFilter(this);
    loadDashboard();
    setWindowState(Qt::WindowMaximized);
}

MainWindow::~MainWindow()
{
    // Screens are parentless and outlive the main window; only the form and
    // the handle belong to it.
    delete ui;
}

// Lets the window through in every case but one: a closed database, a stored code that cannot be
// read or is blank, or a lock already passed in this run all return true. Only a PIN dialog that
// is not accepted returns false.
bool MainWindow::passAccessLock()
{
    // The handle is kept in m_db for the life of the window.
    m_db = takeConnection();
    if (!m_db.isOpen())
        return true;

    QString stored;
    if (!AccessCode::readStored(m_db, &stored) || stored.trimmed().isEmpty() || PinDialog::passedThisRun())
        return true;

    PinDialog lock(this);
    if (Prompts::execDialog(&lock) != QDialog::Accepted)
        return false;
    // Marks the lock as passed, so a later check in the same run skips the dialog through the test
    // above.
    PinDialog::setPassedThisRun(true);
    return true;
}

void MainWindow::buildStartupScreens()
{
    // Fourteen screens are built here, in this order: feecollection,
    // voucherentry, classmaster, sectionmaster, subjectmaster, staffmaster,
    // viewstaff, classteacherassignment, salarysetup, generatemonthlysalary,
    // payslip, voucher_payments, transport, canteen (each as its subsystem
    // arrives).
    m_voucherentry = new voucherentry(nullptr);
    m_classmaster = new classmaster(nullptr);
    m_sectionmaster = new sectionmaster(nullptr);
    m_subjectmaster = new subjectmaster(nullptr);
    m_staffmaster = new staffmaster(nullptr);
    // (viewstaff comes here)
    m_classteacherassignment = new classteacherassignment(nullptr);
    // Of the screens built here, only voucher payments, transport and canteen are built again by
    // their trigger when the pointer is null. The class, section, subject, staff, class teacher
    // and voucher entry triggers just return instead.
    m_voucher_payments = new voucher_payments(nullptr);
    m_transport = new transport(nullptr);
    m_canteen = new canteen(nullptr);
}

// Every QAction under the window is looked up in the route table by its text and object name. An
// action with no route stays unconnected, and the two fixed connections below are added after the
// loop.
void MainWindow::connectActions()
{
    const QList<QAction *> actions = findChildren<QAction *>();
    for (QAction *action : actions) {
        if (!action)
            continue;
        const ActionRoute *route = routeForAction(action->text(), action->objectName());
        if (!route)
            continue;
        // openTransferCertificate is reached through a lambda that calls it with no arguments.
        // Every other route's slot is connected straight to triggered.
        if (route->slot == &MainWindow::openTransferCertificate)
            connect(action, &QAction::triggered, this, [this] { openTransferCertificate(); });
        else
            connect(action, &QAction::triggered, this, route->slot);
    }
    // No keyword row reaches "Clear All Records"; it opens the reset console.
    connect(ui->actionDelet_All_Data, &QAction::triggered, this, &MainWindow::triggerClearAllRecords);
    // Nor "WhatsApp Gateway"; it opens the gateway link panel.
    connect(ui->actionWhatsApp_Gateway, &QAction::triggered, this, &MainWindow::triggerWhatsAppLinkPanel);
}

// On each activation, the activated window's data is read again: the main window reloads the
// dashboard at most once per activation, the accounts screen its ledger list, and voucher entry
// its account heads. Deactivating the main window clears the once-per-activation flag.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
        if (watched == this)
            reloadDashboardForActivation();
        else if (m_accounts && watched == m_accounts)
            m_accounts->loadLedgerList();
        else if (m_voucherentry && watched == m_voucherentry)
            m_voucherentry->loadAccountHeads();
    } else if (event->type() == QEvent::WindowDeactivate && watched == this) {
        m_dashboardReloadedForActivation = false;
    }
    // The base class's answer is returned, so no event is ever consumed here.
    return QMainWindow::eventFilter(watched, event);
}

// Works the same way as the filter for this window. Gaining activation asks for one dashboard
// reload, and losing it clears the flag so the next activation reads again.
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
    // The flag is set before reading and is cleared only on deactivation. For example, on one
    // activation the filter call loads the figures and the changeEvent call returns early. After a
    // deactivation, the next activation loads them again.
    m_dashboardReloadedForActivation = true;
    loadDashboard();
}

// With the database closed, only a debug line is written and every tile keeps its previous text.
void MainWindow::loadDashboard()
{
    const QSqlDatabase db = takeConnection();
    if (!db.isOpen()) {
        qDebug() << "Dashboard: Database could not be opened!";
        return;
    }

    // All the figures come from one read for today's date, so the count tiles and the payment tile
    // set below agree with each other.
    const DashboardFigures figures = loadDashboardFigures(db, Clock::today());
    ui->pushButton_13->setText(studentTileText(figures.totalStudents));
    ui->pushButton_15->setText(femaleTileText(figures.femaleStudents));
    ui->pushButton_16->setText(maleTileText(figures.maleStudents));

    // The banner is replaced only when a banner is found. Otherwise the label keeps whatever it
    // showed before.
    if (const std::optional<DashboardBanner> banner = loadBanner(db)) {
        ui->lblAdBanner->setStyleSheet(bannerStyleSheet(banner->picturePath));
        ui->lblAdBanner->setText(bannerLabelHtml(banner->text));
    }

    ui->pushButton_14->setText(paymentTileText(figures));
}

// ---- Subsystem 1 -----------------------------------------------------------

void MainWindow::triggerInstitutionProfile()
{
    if (!m_InstitutionProfile) {
        m_InstitutionProfile = new InstitutionProfile(nullptr);
        // When the screen is destroyed, the pointer is reset, so the next trigger builds a fresh
        // screen together with its connections.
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
    // The title is set on every open, whether the panel was just built or reused.
    m_databaserestore->setWindowTitle(QStringLiteral("Manual Disaster Recovery: Database Restore Panel"));
    bringForward(m_databaserestore);
}

void MainWindow::triggerClearAllRecords()
{
    if (!m_clearallrecords)
        m_clearallrecords = new clearallrecords(nullptr);
    bringForward(m_clearallrecords);
}

void MainWindow::triggerLogout()
{
    // If the user declines, or the wipe fails, the window and the session stay as they are.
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
    // A panel that already exists re-reads its stored settings, so reopening it shows what is
    // stored now rather than what it read when it was built.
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
    if (!m_classmaster) // built by the constructor; nothing to show otherwise
        return;
    m_classmaster->setWindowTitle(QStringLiteral("Academic Class Matrix Configuration Master"));
    bringForward(m_classmaster);
}

void MainWindow::triggerSectionMaster()
{
    if (!m_sectionmaster)
        return;
    // The class list is reloaded on every open, so classes saved since the last open are offered.
    m_sectionmaster->loadClassCombo();
    m_sectionmaster->setWindowTitle(QStringLiteral("Section Allocation Configuration Master"));
    bringForward(m_sectionmaster);
}

void MainWindow::triggerSubjectMaster()
{
    if (!m_subjectmaster)
        return;
    // The screen reloads its class choice and list in its own show event.
    m_subjectmaster->setWindowTitle(QStringLiteral("Course & Subject Central Inventory Master"));
    bringForward(m_subjectmaster);
}

void MainWindow::triggerClassTeacherAssignment()
{
    if (!m_classteacherassignment)
        return;
    // The selection lists are read again on each open, before the screen is shown.
    m_classteacherassignment->loadSelectionCombos();
    m_classteacherassignment->setWindowTitle(QStringLiteral("Class Teacher Assignment"));
    bringForward(m_classteacherassignment);
}

void MainWindow::triggerSubjectTeacherAllocation()
{
    if (!m_subjectteacherallocation)
        m_subjectteacherallocation = new subjectteacherallocation(nullptr);
    // The allocation lists are reloaded on every open, both for a newly built screen and for a
    // reused one.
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
    // The faculty list is reloaded on every open.
    m_teachertimetable->loadFacultyCombo();
    bringForward(m_teachertimetable);
}

// ---- Subsystem 5 -----------------------------------------------------------

void MainWindow::triggerStaffMaster()
{
    if (!m_staffmaster) // built by the constructor; nothing to show otherwise
        return;
    m_staffmaster->setWindowTitle(QStringLiteral("Staff / Faculty Central Directory Master"));
    bringForward(m_staffmaster);
}

void MainWindow::triggerLeaveManagement()
{
    if (!m_leavemanagement)
        m_leavemanagement = new leavemanagement(nullptr);
    // The staff list is read again on each open, whether the screen was just built or reused.
    m_leavemanagement->loadStaffCombo();
    bringForward(m_leavemanagement);
}

void MainWindow::triggerStaffExitManager()
{
    if (!m_staffexitmanager)
        m_staffexitmanager = new staffexitmanager(nullptr);
    // The employee list is reloaded each time the screen is brought forward.
    m_staffexitmanager->loadEmployeeCombo();
    bringForward(m_staffexitmanager);
}

// ---- Screens of later subsystems: each is added with its subsystem. ---------

void MainWindow::triggerStudentAdmission() {}
void MainWindow::triggerStudentList() {}
void MainWindow::triggerStudentPromotion() {}
void MainWindow::triggerStudentStrength() {}
void MainWindow::openTransferCertificate() {}
void MainWindow::triggerFeeStructureMaster() {}
void MainWindow::triggerFeeCollection() {}
void MainWindow::triggerDailyFeeReport() {}
void MainWindow::triggerFeeDefaulters() {}
void MainWindow::triggerViewStaff() {}
void MainWindow::triggerStaffAttendance() {}
void MainWindow::triggerStaffIdGenerator() {}
void MainWindow::triggerSalarySetup() {}
void MainWindow::triggerGenerateMonthlySalary() {}
void MainWindow::triggerPaySlip() {}
void MainWindow::triggerStaffAdvance() {}
void MainWindow::triggerStaffSalaryReport() {}
void MainWindow::triggerExamSchedules() {}
void MainWindow::triggerMarksEntry() {}
void MainWindow::triggerReportCards() {}
void MainWindow::triggerToppersList() {}
void MainWindow::triggerAccountLedgerMaster()
{
    if (!m_accounts) {
        m_accounts = new accounts(nullptr);
        // As with the profile screen, a destroyed accounts screen nulls its pointer. The filter's
        // check on m_accounts then skips it, and the next trigger builds a new one.
        connect(m_accounts, &QObject::destroyed, this, [this] { m_accounts = nullptr; });
    }
    m_accounts->setWindowTitle(QStringLiteral("Account Head / Ledger Master Configuration"));
    bringForward(m_accounts);
}
void MainWindow::triggerVoucherEntry()
{
    if (!m_voucherentry) // built by the constructor; nothing to show otherwise
        return;
    m_voucherentry->setWindowTitle(QStringLiteral("Day Book Financial Voucher Entry System"));
    // The account heads are read first and then a voucher number is generated, every time the
    // screen is brought forward.
    m_voucherentry->loadAccountHeads();
    m_voucherentry->generateVoucherNumber();
    bringForward(m_voucherentry);
}

void MainWindow::triggerVoucherPayments()
{
    if (!m_voucher_payments) // built by the constructor; built again if it was destroyed
        m_voucher_payments = new voucher_payments(nullptr);
    m_voucher_payments->setWindowTitle(QStringLiteral("Voucher Payments Report"));
    bringForward(m_voucher_payments);
}
// One opening-balance screen per process, outside the main window.
static QPointer<openingbalance> s_openingbalance;

void MainWindow::triggerOpeningBalance()
{
    // QPointer becomes null when its screen is deleted, so a destroyed opening-balance screen is
    // built afresh. One pointer serves every main window of the process.
    if (!s_openingbalance)
        s_openingbalance = new openingbalance(nullptr);
    s_openingbalance->setWindowTitle(QStringLiteral("Opening Balance"));
    bringForward(s_openingbalance);
}
void MainWindow::triggerDayBook() {}
void MainWindow::triggerLedgerStatements() {}
void MainWindow::triggerBankReconciliation() {}
void MainWindow::triggerPaymentReports() {}
void MainWindow::triggerTrialBalance() {}
void MainWindow::triggerProfitLoss() {}
void MainWindow::triggerBalanceSheet() {}
void MainWindow::triggerCashFlow() {}
void MainWindow::triggerTransport()
{
    // Rebuilt whenever the pointer is null, even though the constructor builds it first.
    if (!m_transport) // built by the constructor; built again if it was destroyed
        m_transport = new transport(nullptr);
    m_transport->setWindowTitle(QStringLiteral("Transport Management"));
    bringForward(m_transport);
}

void MainWindow::triggerCanteen()
{
    if (!m_canteen)
        m_canteen = new canteen(nullptr);
    m_canteen->setWindowTitle(QStringLiteral("Canteen Management"));
    bringForward(m_canteen);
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
    // Opens the gateway's base address with the desktop's default handler. TolerantMode lets QUrl
    // accept common slips in the text, such as unescaped spaces.
    QDesktopServices::openUrl(QUrl(gatewayBaseAddress(), QUrl::TolerantMode));
}

void MainWindow::on_btnRefreshDashboard_clicked()
{
    // Calls loadDashboard directly, bypassing the activation flag, so the figures are read again
    // on every click.
    loadDashboard();
}
