// The ordered keyword table that ties the main window's actions to its triggers.
#include "app/actionrouting.h"

#include "app/mainwindow.h"

namespace {

// Each route holds its number, four keyword lists, the slot's name as text and the member to call.
// routeForAction matches the lists against an action's lowered text and object name, either by
// substring or by whole equality. Two routes, "clear all data" and "logout", lead to the same
// member.
QList<ActionRoute> buildRoutes()
{
    using L = QStringList;
    using M = MainWindow;
    // Order settles overlaps, because the first matching route wins. An object name
    // "actionadd_profile" contains both "add_profile" (route 5) and "profile" (route 19), so it
    // opens the class master. Transport and canteen have one keyword list each, so that list is
    // their only way to match.
    return {
        {1, L{"daily fee"}, {}, L{"daily_fee", "dailyfee"}, {}, "triggerDailyFeeReport", &M::triggerDailyFeeReport},
        {2, L{"payment logs", "payment reports", "payment_report"}, {}, L{"payment_report", "actionpayment_report"}, {}, "triggerPaymentReports", &M::triggerPaymentReports},
        {3, L{"fee collection"}, {}, L{"fee_collection"}, {}, "triggerFeeCollection", &M::triggerFeeCollection},
        {4, L{"ledger master", "account head"}, {}, L{"ledger_master", "account_head"}, {}, "triggerAccountLedgerMaster", &M::triggerAccountLedgerMaster},
        {5, L{"class master"}, {}, L{"add_profile"}, {}, "triggerClassMaster", &M::triggerClassMaster},
        {6, L{"section master"}, {}, L{"sections"}, {}, "triggerSectionMaster", &M::triggerSectionMaster},
        {7, L{"subject master"}, {}, L{"subjects"}, {}, "triggerSubjectMaster", &M::triggerSubjectMaster},
        {8, L{"fee structure master"}, {}, L{"fee_structure"}, {}, "triggerFeeStructureMaster", &M::triggerFeeStructureMaster},
        {9, L{"add staff"}, {}, L{"new_registration"}, {}, "triggerStaffMaster", &M::triggerStaffMaster},
        {10, L{"vew staff", "view staff", "staff directory"}, {}, L{"vew_staff", "view_staff", "staff_directory"}, {}, "triggerViewStaff", &M::triggerViewStaff},
        {11, L{"staff attendance"}, {}, L{"staff_attendance"}, {}, "triggerStaffAttendance", &M::triggerStaffAttendance},
        {12, L{"leave management"}, {}, L{"leave_management"}, {}, "triggerLeaveManagement", &M::triggerLeaveManagement},
        {13, L{"id card generator"}, {}, L{"id_card", "staff_id_card_generator"}, {}, "triggerStaffIdGenerator", &M::triggerStaffIdGenerator},
        {14, L{"resignation", "termination"}, {}, L{"resignation", "termination", "staff_resignation_termination"}, {}, "triggerStaffExitManager", &M::triggerStaffExitManager},
        {15, L{"class teacher"}, {}, L{"teacher_assignment"}, {}, "triggerClassTeacherAssignment", &M::triggerClassTeacherAssignment},
        {16, L{"subject teacher"}, {}, L{"subject_teacher_allocation"}, {}, "triggerSubjectTeacherAllocation", &M::triggerSubjectTeacherAllocation},
        {17, L{"teacher timetable"}, {}, L{"teacher_timetable"}, {}, "triggerTeacherTimetable", &M::triggerTeacherTimetable},
        {18, L{"class timetable"}, {}, {}, L{"actiontimetable"}, "triggerClassTimetable", &M::triggerClassTimetable},
        {19, L{"my profile"}, {}, L{"profile"}, {}, "triggerInstitutionProfile", &M::triggerInstitutionProfile},
        {20, L{"defaulters"}, {}, L{"defaulters", "actionfee_defaulters_list"}, {}, "triggerFeeDefaulters", &M::triggerFeeDefaulters},
        {21, L{"strength"}, {}, L{"strength", "actionstudent_strength_report"}, {}, "triggerStudentStrength", &M::triggerStudentStrength},
        {22, L{"salary report"}, {}, L{"salary_report", "actionstaff_salary_report"}, {}, "triggerStaffSalaryReport", &M::triggerStaffSalaryReport},
        {23, L{"staff advance"}, {}, L{"staff_advance", "actionstaff_advance"}, {}, "triggerStaffAdvance", &M::triggerStaffAdvance},
        {24, {}, L{"report cards"}, {}, L{"actionreport_cards"}, "triggerReportCards", &M::triggerReportCards},
        {25, {}, L{"marks entry"}, {}, L{"actionmarks_entry"}, "triggerMarksEntry", &M::triggerMarksEntry},
        {26, {}, L{"exam schedules"}, {}, L{"actionexam_schedules"}, "triggerExamSchedules", &M::triggerExamSchedules},
        {27, L{"toppers list"}, {}, L{"toppers_list", "actiontoppers_list_exam_reports"}, {}, "triggerToppersList", &M::triggerToppersList},
        {28, {}, L{"backup"}, {}, L{"actionbackup"}, "triggerDatabaseBackup", &M::triggerDatabaseBackup},
        {29, {}, L{"restore"}, {}, L{"actionrestore"}, "triggerDatabaseRestore", &M::triggerDatabaseRestore},
        {30, L{"clear all data"}, {}, L{"clear_all", "actionclear"}, {}, "triggerLogout", &M::triggerLogout},
        {31, L{"salary setup"}, {}, L{"salary_setup"}, {}, "triggerSalarySetup", &M::triggerSalarySetup},
        {32, L{"generate monthly"}, {}, L{"generate_monthly"}, {}, "triggerGenerateMonthlySalary", &M::triggerGenerateMonthlySalary},
        {33, L{"payslip", "pay slip"}, {}, L{"payslip"}, {}, "triggerPaySlip", &M::triggerPaySlip},
        {34, L{"student admission"}, {}, L{"student_admission"}, {}, "triggerStudentAdmission", &M::triggerStudentAdmission},
        {35, L{"student list"}, {}, L{"actionstudent_list"}, {}, "triggerStudentList", &M::triggerStudentList},
        {36, L{"promotion"}, {}, L{"bulk_student_promotion"}, {}, "triggerStudentPromotion", &M::triggerStudentPromotion},
        {37, L{"transfer certificate"}, {}, L{"transfer_certificate"}, {}, "openTransferCertificate", &M::openTransferCertificate},
        {38, L{"voucher entry"}, {}, L{"voucher_entry"}, {}, "triggerVoucherEntry", &M::triggerVoucherEntry},
        {39, L{"voucher report"}, {}, L{"voucher_report"}, {}, "triggerVoucherPayments", &M::triggerVoucherPayments},
        {40, L{"transport"}, {}, {}, {}, "triggerTransport", &M::triggerTransport},
        {41, L{"canteen"}, {}, {}, {}, "triggerCanteen", &M::triggerCanteen},
        {42, L{"opening balance"}, {}, L{"opening_balance"}, {}, "triggerOpeningBalance", &M::triggerOpeningBalance},
        {43, L{"day book"}, {}, L{"day_book"}, {}, "triggerDayBook", &M::triggerDayBook},
        {44, L{"ledger statement"}, {}, L{"ledger_statements"}, {}, "triggerLedgerStatements", &M::triggerLedgerStatements},
        {45, L{"bank reconciliation"}, {}, L{"bank_reconciliation"}, {}, "triggerBankReconciliation", &M::triggerBankReconciliation},
        {46, L{"trial balance"}, {}, L{"trial_balance"}, {}, "triggerTrialBalance", &M::triggerTrialBalance},
        {47, L{"profit loss", "profit & loss"}, {}, L{"profit_loss"}, {}, "triggerProfitLoss", &M::triggerProfitLoss},
        {48, L{"balance sheet"}, {}, L{"balance_sheet"}, {}, "triggerBalanceSheet", &M::triggerBalanceSheet},
        {49, L{"cash flow"}, {}, L{"cash_flow"}, {}, "triggerCashFlow", &M::triggerCashFlow},
        {50, L{"logout"}, {}, L{"logout", "actionlogout"}, {}, "triggerLogout", &M::triggerLogout},
    };
}

// True when the subject holds any entry as a substring; an empty list gives false, so a route's
// unused lists never match.
bool containsAny(const QString &subject, const QStringList &entries)
{
    for (const QString &entry : entries) {
        // The test is case-sensitive, and both subjects reach it already lowered. Every keyword in
        // the table must therefore be lower case, because a capital letter would never match.
        if (subject.contains(entry, Qt::CaseSensitive))
            return true;
    }
    return false;
}

} // namespace

const QList<ActionRoute> &actionRoutes()
{
    // The table is built on the first call and kept for the life of the program, so the pointers
    // routeForAction returns into it stay valid. A function-local static is initialised only once,
    // even when first calls race.
    static const QList<ActionRoute> routes = buildRoutes();
    return routes;
}

// Either the text or the object name alone is enough to pick a route; both are looked at for every
// route.
const ActionRoute *routeForAction(const QString &text, const QString &objectName)
{
    // Both are lowered and trimmed before any test, so " Backup " equals "backup". A list tested
    // by equality needs the whole text, so "backup & restore" fails there while "backup" passes.
    const QString t = text.toLower().trimmed();
    const QString o = objectName.toLower().trimmed();
    // Each route is tried in the table's order, and the later routes are not looked at once one
    // matches.
    for (const ActionRoute &route : actionRoutes()) {
        if (containsAny(t, route.textContains) || route.textEquals.contains(t)
            || containsAny(o, route.nameContains) || route.nameEquals.contains(o))
            return &route;
    }
    // The result is null when no route matches. This covers an empty text and name as well, since
    // no keyword list holds an empty entry; callers must check for it.
    return nullptr;
}
