// The application's shell: dashboard, menus, quick buttons and screen launching.
#pragma once

#include "core/dashboard.h"

#include <QMainWindow>
#include <QPointer>
#include <QSqlDatabase>

#include <optional>

QT_BEGIN_NAMESPACE
namespace Ui {
class MainWindow;
}
QT_END_NAMESPACE

// Screens of subsystem 1
class WhatsAppLinkPanel;
class AboutPage;
class clearallrecords;
class databasebackup;
class databaserestore;
class InstitutionProfile;
// Screens of subsystem 2
class ClassTimetable;
class teachertimetable;
class classmaster;
class sectionmaster;
class subjectmaster;
class classteacherassignment;
class subjectteacherallocation;
// Screens of subsystem 3
class StudentAdmission;
class StudentList;
class studentpromotion;
class studentstrength;
class transfercertificate;
// Screens of subsystem 4
class feecollection;
class feestructuremaster;
class dailyfeereport;
class feedefaulters;
// Screens of subsystem 5
class staffmaster;
class viewstaff;
class leavemanagement;
class staffexitmanager;
class staffidgenerator;
class staffattendance;
// Screens of subsystem 6
class salarysetup;
class generatemonthlysalary;
class payslip;
class staffadvance;
class staffsalaryreport;
// Screens of subsystem 7
class examschedules;
class marksentry;
class reportcards;
class topperslist;
// Screens of subsystem 8
class accounts;
class voucherentry;
class voucher_payments;
class paymentreports;

class trialbalance;
// Screens of subsystem 10
class transport;
class canteen;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Recomputes the four tiles and the banner from the database.
    void loadDashboard();

    // Reloads the dashboard (the form offers no refresh button: the dashboard
    // reloads by itself on activation and after each profile save).
    void on_btnRefreshDashboard_clicked();

    // True when the access-code lock was dismissed while the window was being
    // built: nothing further was built and main() ends the program with 0.
    bool lockDismissed() const { return m_lockDismissed; }

    // The screens the main window keeps, each built (hidden) on the first
    // request for it and the same window afterwards. Start-up builds none of
    // them: their forms and first reads grow with the school and would delay
    // the first paint.
    feecollection *feeCollectionScreen();
    voucherentry *voucherEntryScreen();
    classmaster *classMasterScreen();
    sectionmaster *sectionMasterScreen();
    subjectmaster *subjectMasterScreen();
    staffmaster *staffMasterScreen();
    viewstaff *viewStaffScreen();
    classteacherassignment *classTeacherAssignmentScreen();
    salarysetup *salarySetupScreen();
    generatemonthlysalary *generateMonthlySalaryScreen();
    payslip *paySlipScreen();
    voucher_payments *voucherPaymentsScreen();
    transport *transportScreen();
    canteen *canteenScreen();

public slots:
    // Subsystem 1
    void triggerInstitutionProfile();
    void triggerDatabaseBackup();
    void triggerDatabaseRestore();
    void triggerClearAllRecords();
    void triggerLogout();
    void triggerWhatsAppLinkPanel();
    void triggerAbout();
    // Subsystem 2
    void triggerClassMaster();
    void triggerSectionMaster();
    void triggerSubjectMaster();
    void triggerClassTeacherAssignment();
    void triggerSubjectTeacherAllocation();
    void triggerClassTimetable();
    void triggerTeacherTimetable();
    // Subsystem 3
    void triggerStudentAdmission();
    void triggerStudentList();
    void triggerStudentPromotion();
    void triggerStudentStrength();
    // Subsystem 4
    void triggerFeeStructureMaster();
    void triggerFeeCollection();
    void triggerDailyFeeReport();
    void triggerFeeDefaulters();
    // Subsystem 5
    void triggerStaffMaster();
    void triggerViewStaff();
    void triggerStaffAttendance();
    void triggerLeaveManagement();
    void triggerStaffExitManager();
    void triggerStaffIdGenerator();
    // Subsystem 6
    void triggerSalarySetup();
    void triggerGenerateMonthlySalary();
    void triggerPaySlip();
    void triggerStaffAdvance();
    void triggerStaffSalaryReport();
    // Subsystem 7
    void triggerExamSchedules();
    void triggerMarksEntry();
    void triggerReportCards();
    void triggerToppersList();
    // Subsystem 8
    void triggerAccountLedgerMaster();
    void triggerVoucherEntry();
    void triggerVoucherPayments();
    void triggerOpeningBalance();
    void triggerDayBook();
    void triggerLedgerStatements();
    void triggerBankReconciliation();
    void triggerPaymentReports();
    // Subsystem 9
    void triggerTrialBalance();
    void triggerProfitLoss();
    void triggerBalanceSheet();
    void triggerCashFlow();
    // Subsystem 10
    void triggerTransport();
    void triggerCanteen();

    // The transfer-certificate action's handler (connected as a function object).
    void openTransferCertificate();

private slots:
    void on_stuAdmission_clicked();
    void on_pushButton_5_clicked();
    void on_voucherBtn_clicked();
    void on_pushButton_7_clicked();
    void on_pushButton_9_clicked();
    void on_stuAdmission_2_clicked();
    void on_pushButton_6_clicked();
    void on_voucherBtn_2_clicked();
    void on_pushButton_8_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    bool passAccessLock();
    void reloadDashboardForActivation();
    void connectActions();

    Ui::MainWindow *ui;
    QSqlDatabase m_db;
    bool m_lockDismissed = false;
    bool m_dashboardReloadedForActivation = false;
    // What the constructor read the figures from, until the first activation.
    std::optional<DashboardDataMark> m_dashboardMarkAtConstruction;

    // One pointer per screen, null until built. Screens are parentless; the
    // pointers forget a screen that someone else destroys.
    // -- subsystem 1
    QPointer<WhatsAppLinkPanel> m_WhatsAppLinkPanel;
    QPointer<databasebackup> m_databasebackup;
    QPointer<databaserestore> m_databaserestore;
    QPointer<clearallrecords> m_clearallrecords;
    QPointer<AboutPage> m_AboutPage;
    QPointer<InstitutionProfile> m_InstitutionProfile;
    // -- subsystem 2
    QPointer<ClassTimetable> m_ClassTimetable;
    QPointer<teachertimetable> m_teachertimetable;
    QPointer<classmaster> m_classmaster;
    QPointer<sectionmaster> m_sectionmaster;
    QPointer<subjectmaster> m_subjectmaster;
    QPointer<classteacherassignment> m_classteacherassignment;
    QPointer<subjectteacherallocation> m_subjectteacherallocation;
    // -- subsystem 3
    QPointer<StudentAdmission> m_StudentAdmission;
    QPointer<StudentList> m_StudentList;
    QPointer<studentpromotion> m_studentpromotion;
    QPointer<studentstrength> m_studentstrength;
    // -- subsystem 4
    QPointer<feecollection> m_feecollection;
    QPointer<feestructuremaster> m_feestructuremaster;
    QPointer<dailyfeereport> m_dailyfeereport;
    QPointer<feedefaulters> m_feedefaulters;
    // -- subsystem 5
    QPointer<staffmaster> m_staffmaster;
    QPointer<viewstaff> m_viewstaff;
    QPointer<leavemanagement> m_leavemanagement;
    QPointer<staffexitmanager> m_staffexitmanager;
    QPointer<staffidgenerator> m_staffidgenerator;
    QPointer<staffattendance> m_staffattendance;
    // -- subsystem 6
    QPointer<salarysetup> m_salarysetup;
    QPointer<generatemonthlysalary> m_generatemonthlysalary;
    QPointer<payslip> m_payslip;
    QPointer<staffadvance> m_staffadvance;
    QPointer<staffsalaryreport> m_staffsalaryreport;
    // -- subsystem 7
    QPointer<examschedules> m_examschedules;
    QPointer<marksentry> m_marksentry;
    QPointer<reportcards> m_reportcards;
    QPointer<topperslist> m_topperslist;
    // -- subsystem 8
    QPointer<accounts> m_accounts;
    QPointer<voucherentry> m_voucherentry;
    QPointer<voucher_payments> m_voucher_payments;
    QPointer<paymentreports> m_paymentreports;

    QPointer<trialbalance> m_trialbalance;
    // -- subsystem 10
    QPointer<transport> m_transport;
    QPointer<canteen> m_canteen;
};
