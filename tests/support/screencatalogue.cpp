// Every window class of the program, one row each, for the tests that go through all screens.
#include "support/screencatalogue.h"

// Subsystem 1
#include "core/aboutpage.h"
#include "core/clearallrecords.h"
#include "core/databasebackup.h"
#include "core/databaserestore.h"
#include "core/institutionprofile.h"
#include "app/mainwindow.h"
#include "core/pindialog.h"
#include "core/whatsapplinkpanel.h"
// Subsystem 2
#include "academic/classmaster.h"
#include "academic/classteacherassignment.h"
#include "academic/classtimetable.h"
#include "academic/sectionmaster.h"
#include "academic/subjectmaster.h"
#include "academic/subjectteacherallocation.h"
#include "academic/teachertimetable.h"
// Subsystem 3
#include "students/studentadmission.h"
#include "students/studentlist.h"
#include "students/studentpromotion.h"
#include "students/studentstrength.h"
#include "students/transfercertificate.h"
// Subsystem 4
#include "fees/dailyfeereport.h"
#include "fees/feecollection.h"
#include "fees/feedefaulters.h"
#include "fees/feestructuremaster.h"
// Subsystem 5
#include "staff/leavemanagement.h"
#include "staff/staffattendance.h"
#include "staff/staffexitmanager.h"
#include "staff/staffidgenerator.h"
#include "staff/staffmaster.h"
#include "staff/viewstaff.h"
// Subsystem 6
#include "payroll/generatemonthlysalary.h"
#include "payroll/payslip.h"
#include "payroll/salarysetup.h"
#include "payroll/staffadvance.h"
#include "payroll/staffsalaryreport.h"
// Subsystem 7
#include "exams/examschedules.h"
#include "exams/marksentry.h"
#include "exams/reportcards.h"
#include "exams/topperslist.h"
// Subsystem 8
#include "accounts/accounts.h"
#include "accounts/bankreconciliation.h"
#include "accounts/daybook.h"
#include "accounts/ledgerstatements.h"
#include "accounts/openingbalance.h"
#include "accounts/paymentreports.h"
#include "accounts/voucher_payments.h"
#include "accounts/voucherentry.h"

#include "statements/balancesheet.h"
#include "statements/cashflow.h"
#include "statements/profitloss.h"
#include "statements/trialbalance.h"
// Subsystem 10
#include "services/canteen.h"
#include "services/transport.h"

// One row: the class's name and a factory building it without a parent.
#define SCREEN_ROW(Class) ScreenRow{QStringLiteral(#Class), [] { return static_cast<QWidget *>(new Class(nullptr)); }}

// Each row's name is the class identifier stringized by SCREEN_ROW, so it reads exactly as
// written, such as "databasebackup" or "voucher_payments". Its factory calls the constructor with
// a null parent and casts the result to QWidget *, so a listed class must take one pointer
// argument and derive from QWidget for this file to compile.
const QList<ScreenRow> &allScreens()
{
    // A function-local static, built once on the first call. Building the list calls no factory,
    // so no widget exists until a test calls a row's build, and each such call makes a new widget
    // that the caller owns. The 53 rows run by subsystem, 1 to 10, so a test that walks the list
    // meets the screens in this order. MainWindow is a row like any other, so building it builds
    // the whole main window.
    static const QList<ScreenRow> rows = {
        // Subsystem 1: application core
        SCREEN_ROW(MainWindow),
        SCREEN_ROW(PinDialog),
        SCREEN_ROW(AboutPage),
        SCREEN_ROW(InstitutionProfile),
        SCREEN_ROW(databasebackup),
        SCREEN_ROW(databaserestore),
        SCREEN_ROW(clearallrecords),
        SCREEN_ROW(WhatsAppLinkPanel),
        // Subsystem 2: academic structure and timetables
        SCREEN_ROW(classmaster),
        SCREEN_ROW(sectionmaster),
        SCREEN_ROW(subjectmaster),
        SCREEN_ROW(classteacherassignment),
        SCREEN_ROW(subjectteacherallocation),
        SCREEN_ROW(ClassTimetable),
        SCREEN_ROW(teachertimetable),
        // Subsystem 3: students
        SCREEN_ROW(StudentAdmission),
        SCREEN_ROW(StudentList),
        SCREEN_ROW(studentpromotion),
        SCREEN_ROW(studentstrength),
        SCREEN_ROW(transfercertificate),
        // Subsystem 4: fees
        SCREEN_ROW(feestructuremaster),
        SCREEN_ROW(feecollection),
        SCREEN_ROW(dailyfeereport),
        SCREEN_ROW(feedefaulters),
        // Subsystem 5: staff administration
        SCREEN_ROW(staffmaster),
        SCREEN_ROW(viewstaff),
        SCREEN_ROW(staffexitmanager),
        SCREEN_ROW(leavemanagement),
        SCREEN_ROW(staffidgenerator),
        SCREEN_ROW(staffattendance),
        // Subsystem 6: payroll
        SCREEN_ROW(salarysetup),
        SCREEN_ROW(generatemonthlysalary),
        SCREEN_ROW(payslip),
        SCREEN_ROW(staffadvance),
        SCREEN_ROW(staffsalaryreport),
        // Subsystem 7: examinations and results
        SCREEN_ROW(examschedules),
        SCREEN_ROW(marksentry),
        SCREEN_ROW(reportcards),
        SCREEN_ROW(topperslist),
        // Subsystem 8: accounting books
        SCREEN_ROW(accounts),
        SCREEN_ROW(openingbalance),
        SCREEN_ROW(paymentreports),
        SCREEN_ROW(voucherentry),
        SCREEN_ROW(voucher_payments),
        SCREEN_ROW(bankreconciliation),
        SCREEN_ROW(daybook),
        SCREEN_ROW(ledgerstatements),
        // Subsystem 9: financial statements
        SCREEN_ROW(trialbalance),
        SCREEN_ROW(profitloss),
        SCREEN_ROW(balancesheet),
        SCREEN_ROW(cashflow),
        // Subsystem 10: campus services
        SCREEN_ROW(transport),
        SCREEN_ROW(canteen),
    };
    // The reference stays valid for the rest of the program because the list lives in static
    // storage. The factories hold no state, so calling one row's build twice gives two independent
    // windows, each to be deleted on its own.
    return rows;
}
