// Benchmark case of a desk's working day on one connection: whether an admission and a promotion cost as much at the end of the day as at its start.
#include "bench/baresql.h"
#include "bench/benchcase.h"
#include "bench/benchpayroll.h"

#include "accounts/voucherbook.h"
#include "core/academicsession.h"
#include "core/clock.h"
#include "core/schema.h"
#include "fees/feeledger.h"
#include "fees/feereceipts.h"
#include "payroll/salaryprocessing.h"
#include "payroll/salarysheet.h"
#include "students/sessionmove.h"
#include "students/studentadmissiondata.h"
#include "students/studentpromotiondata.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <functional>
#include <vector>

namespace {

constexpr double kTargetRatio = 1.5;
// One connection name serves the first connection, the fresh one opened after it, and the final
// removeDatabase call, so each step finds the connection by this name.
const char kDeskConnection[] = "bench_desk_day";
// Each timed run uses this many admissions, and Desk::admitted keeps counting across the three
// runs, so their numbers are DESK-0001 to 0030, 0031 to 0060 and 0061 to 0090.
constexpr int kAdmissions = 30;

// The statements of the connection left stepped and not reset: each holds
// a read of the file open.
QStringList busyStatements(const QSqlDatabase &db)
{
    QStringList busy;
    // The Qt SQLite driver hands back the sqlite3 pointer inside a QVariant; an invalid handle, as
    // on a closed connection, yields a null pointer, no loop and an empty list.
    const QVariant handle = db.driver()->handle();
    sqlite3 *connection = handle.isValid() ? *static_cast<sqlite3 *const *>(handle.constData()) : nullptr;
    // Passing nullptr gives the connection's first prepared statement, and each call after that
    // gives the next one, so every statement of the connection is visited.
    for (sqlite3_stmt *statement = connection ? sqlite3_next_stmt(connection, nullptr) : nullptr; statement;
         statement = sqlite3_next_stmt(connection, statement)) {
        // Only statements stepped but not yet reset or finished count; each is listed by its first
        // 120 characters of SQL.
        if (sqlite3_stmt_busy(statement))
            busy << QString::fromUtf8(sqlite3_sql(statement)).left(120);
    }
    return busy;
}

qint64 walBytes(const QString &file)
{
    // The size of the write-ahead log beside the file; QFileInfo reports 0 when no -wal file
    // exists.
    return QFileInfo(file + QStringLiteral("-wal")).size();
}

QString megabytes(qint64 bytes)
{
    // Decimal megabytes to one place, e.g. 2,345,678 bytes gives "2.3 MB".
    return QStringLiteral("%1 MB").arg(double(bytes) / 1e6, 0, 'f', 1);
}

// The processor time of the work (of the thread that runs it): a machine
// shared with other work sways the clock far more than this, and the
// slowing looked for here is processor work.
double timedMs(const std::function<bool()> &work, bool *ok)
{
    const double before = Bench::threadCpuMs();
    *ok = work() && *ok;
    return Bench::threadCpuMs() - before;
}

// The state every step of the day shares: the Qt connection, the copied file, the date, the
// session, the last error text and the count of admissions made.
struct Desk
{
    QSqlDatabase db;
    QString file;
    QDate today;
    QString session;
    // Set by whichever step fails, with a prefix naming the step; it is printed only when the day
    // fails.
    QString error;
    int admitted = 0;
};

// One admission through the admission form's save, as a person saves one.
bool admitOne(Desk &desk, const QString &className)
{
    StudentAdmissionData::StudentRecord record;
    // Every column the form saves starts as an empty string, so the record carries all of them
    // before the fields below overwrite some.
    for (const QString &column : StudentAdmissionData::savedColumns())
        record.insert(column, QString());
    // The counter rises before the save, so a failed admission still uses up its number.
    const int n = ++desk.admitted;
    // Zero-padded to four digits, e.g. n = 7 gives "DESK-0007"; numbers above 9999 simply grow
    // longer.
    record.insert(QStringLiteral("admission_no"), QStringLiteral("DESK-%1").arg(n, 4, 10, QLatin1Char('0')));
    record.insert(QStringLiteral("student_name"), QStringLiteral("Desk Student %1").arg(n));
    record.insert(QStringLiteral("admission_date"), desk.today.toString(Qt::ISODate));
    record.insert(QStringLiteral("class"), className);
    record.insert(QStringLiteral("section"), QStringLiteral("A"));
    record.insert(QStringLiteral("session"), desk.session);
    // Odd numbers are saved as Female, even ones as Male.
    record.insert(QStringLiteral("gender"), n % 2 ? QStringLiteral("Female") : QStringLiteral("Male"));
    const StudentAdmissionData::SaveResult saved = StudentAdmissionData::insertStudent(desk.db, record);
    if (!saved.ok)
        desk.error = QStringLiteral("admission: ") + saved.error;
    return saved.ok;
}

// The median of `count` admissions.
double admissionsMs(Desk &desk, const QString &className, int count, bool *ok)
{
    std::vector<double> times;
    for (int i = 0; i < count; ++i)
        times.push_back(timedMs([&] { return admitOne(desk, className); }, ok));
    return Bench::median(times);
}

// The students of one section of a class in the desk's session.
QStringList sectionStudents(const Desk &desk, const QString &className, const QString &section)
{
    QStringList numbers;
    QSqlQuery query(desk.db);
    // Text order of admission numbers; a failed query leaves the list empty without an error.
    query.prepare(QStringLiteral("SELECT admission_no FROM student_admissions WHERE session = ? AND class = ? "
                                 "AND section = ? ORDER BY admission_no"));
    query.addBindValue(desk.session);
    query.addBindValue(className);
    query.addBindValue(section);
    if (query.exec()) {
        while (query.next())
            numbers << query.value(0).toString();
    }
    return numbers;
}

double promotionMs(Desk &desk, const QStringList &students, const QString &toClass, const QString &section,
                   bool *ok)
{
    // The target is the next academic session, the given class and the section; the last field is
    // left empty.
    const SessionMove::Place target{AcademicSession::next(desk.session), toClass, section, QString()};
    return timedMs(
        [&] {
            const StudentPromotionData::PromotionResult promoted = StudentPromotionData::promoteStudents(
                desk.db, {students, desk.session, target}, Clock::today());
            if (!promoted.ok)
                desk.error = QStringLiteral("promotion: ") + promoted.error;
            // A run counts as a success only when every listed student was promoted.
            return promoted.ok && promoted.promoted == students.size();
        },
        ok);
}

// 30 receipts of the session's students who owe, each paying one rupee of
// the cart; false when fewer could be saved.
bool receipts(Desk &desk, int count)
{
    QSqlQuery query(desk.db);
    // Newest rows first, so the desk's own recent admissions are tried before older students.
    query.prepare(QStringLiteral("SELECT admission_no FROM student_admissions WHERE session = ? ORDER BY id DESC"));
    query.addBindValue(desk.session);
    QStringList candidates;
    if (query.exec()) {
        while (query.next())
            candidates << query.value(0).toString();
    }
    // Finishing the read before any receipt is saved keeps this statement from staying stepped
    // while the writes run.
    query.finish();
    int saved = 0;
    for (const QString &admissionNo : std::as_const(candidates)) {
        if (saved == count)
            break;
        const std::optional<FeeLedger::Student> student = FeeLedger::findStudent(desk.db, admissionNo);
        if (!student)
            continue;
        const FeeLedger::Charge charge = FeeLedger::chargeFor(desk.db, *student, desk.session);
        // Only students whose charge is at least 100 and has exactly five lines are used; the rest
        // are skipped.
        if (charge.netPayable < 100 || charge.lines.size() != 5)
            continue;
        FeeReceipts::Receipt receipt;
        receipt.admissionNo = student->admissionNo;
        receipt.session = desk.session;
        // The receipt covers the structure and carried lines of the charge; lines of any other
        // kind are left out.
        receipt.lines = FeeLedger::linesOfKind(charge.lines, FeeLedger::LineKind::Structure)
            + FeeLedger::linesOfKind(charge.lines, FeeLedger::LineKind::Carried);
        receipt.paid = 100;
        receipt.paymentMode = QStringLiteral("Cash");
        receipt.date = desk.today;
        // References run DESK-RCPT-1 to DESK-RCPT-30 in the order of saves.
        receipt.refNo = QStringLiteral("DESK-RCPT-%1").arg(saved + 1);
        const FeeReceipts::SaveResult result = FeeReceipts::saveReceipt(desk.db, receipt);
        // The first failed save ends the step; receipts already saved stay in the file.
        if (!result.ok) {
            desk.error = QStringLiteral("receipt: ") + result.error;
            return false;
        }
        ++saved;
    }
    // Running out of candidates is also a failure, recorded with how many did pay.
    if (saved < count)
        desk.error = QStringLiteral("only %1 students could pay").arg(saved);
    return saved == count;
}

bool vouchers(Desk &desk, int count)
{
    const QString date = desk.today.toString(Qt::ISODate);
    for (int i = 1; i <= count; ++i) {
        // Numbers run VCH-DESK-0001 upward; i % 3 makes i = 3, 6, ..., 30 Receipts and the rest
        // Payments, so 30 vouchers are 10 receipts and 20 payments, with amounts 101 to 130, all
        // at 10:00 on the desk's date.
        const VoucherBook::Voucher voucher = VoucherBook::entryVoucher(
            QStringLiteral("VCH-DESK-%1").arg(i, 4, 10, QLatin1Char('0')), date,
            i % 3 ? QStringLiteral("Payment") : QStringLiteral("Receipt"), QStringLiteral("Cash Account"),
            QStringLiteral("Desk Party %1").arg(i), QStringLiteral("Stationery"), 100 + i,
            date + QStringLiteral(" 10:00:00"));
        const VoucherBook::Outcome posted =
            VoucherBook::postVoucher(desk.db, voucher, VoucherBook::SameNumber::NextByHighestId);
        if (!posted.ok) {
            desk.error = QStringLiteral("voucher: ") + posted.error;
            return false;
        }
    }
    return true;
}

// The salary sheets of this month and the months after it, every pending
// profile paid, until `count` payments are made.
bool payroll(Desk &desk, int count)
{
    int paid = 0;
    // Starting with the current month, sheets are taken month by month until enough payments are
    // made or 24 months have been tried.
    for (int offset = 0; paid < count && offset < 24; ++offset) {
        const QDate month = desk.today.addMonths(offset);
        // The month names are indexed from 0, hence month() - 1; the same zero-based index goes to
        // loadSheet.
        const QString monthName = SalarySheet::monthNames().at(month.month() - 1);
        const QString year = QString::number(month.year());
        const QList<SalarySheet::SheetRow> sheet = SalarySheet::loadSheet(desk.db, monthName, year, month.month() - 1);
        // Reset each month, so a month's payments are stamped 11:00:00, 11:00:01 and so on, each
        // at its own moment.
        int second = 0;
        for (const SalarySheet::SheetRow &row : sheet) {
            if (paid == count)
                break;
            // Locked rows are passed over and do not count toward the total.
            if (row.locked)
                continue;
            const SalaryProcessing::SalaryPayment payment =
                BenchPayroll::paymentOf(row, monthName, year, QStringLiteral("Cash Account"));
            // The desk's day of the month within the sheet's month, e.g. today 15 March with
            // offset 2 gives 1 May plus 14 days, 15 May.
            const QDateTime moment(QDate(month.year(), month.month(), 1).addDays(desk.today.day() - 1),
                                   QTime(11, 0).addSecs(second++));
            const SalaryProcessing::ProcessResult result =
                SalaryProcessing::processSalaryPayment(desk.db, payment, moment);
            // Any outcome but Paid ends the whole step.
            if (result.outcome != SalaryProcessing::Outcome::Paid) {
                desk.error = QStringLiteral("salary of %1: %2").arg(row.name, result.error);
                return false;
            }
            ++paid;
        }
    }
    if (paid < count)
        desk.error = QStringLiteral("only %1 salaries could be paid").arg(paid);
    return paid == count;
}

bool deskDay(Bench::Context &context)
{
    const QString label = QStringLiteral("writes: a desk's day on one connection");
    Desk desk;
    desk.today = context.today;
    desk.session = AcademicSession::current(context.today);
    desk.file = QDir(context.dataFolder).filePath(QStringLiteral("desk-day.db"));
    QString error;
    // The day's writes go to a copy of the floor database, which is itself left unchanged.
    if (!BareSql::copyTo(context.floorDb, desk.file, &error)) {
        Bench::printLine(QStringLiteral("%1: FAILED: copying the school: %2").arg(label, error));
        return false;
    }
    // The class with the most students of the session, whose sections are
    // promoted one at the start of the day and one at its end.
    QString className, nextClass;
    QStringList sections;
    {
        // A plain SQLite connection picks the class and sections and is closed before the Qt
        // connection opens the same file.
        sqlite3 *db = BareSql::open(desk.file, &error);
        if (!db) {
            Bench::printLine(QStringLiteral("%1: FAILED: %2").arg(label, error));
            return false;
        }
        // The session's largest class, ties broken by class name; an empty result yields an empty
        // name.
        className = BareSql::column(db, QStringLiteral("SELECT class FROM student_admissions WHERE session = '%1' "
                                                       "GROUP BY class ORDER BY COUNT(*) DESC, class LIMIT 1")
                                            .arg(desk.session))
                        .value(0);
        // The class on the next row by id after the first row of that name; when none follows,
        // students are promoted within their own class.
        nextClass = BareSql::column(db, QStringLiteral("SELECT class_name FROM classes WHERE id > (SELECT MIN(id) "
                                                       "FROM classes WHERE class_name = '%1') ORDER BY id LIMIT 1")
                                            .arg(className))
                        .value(0);
        if (nextClass.isEmpty())
            nextClass = className;
        // The two sections of that class with the most students, ties broken by section name; one
        // is promoted at the start of the day and the other at its end.
        sections = BareSql::column(db, QStringLiteral("SELECT section FROM student_admissions WHERE session = '%1' "
                                                      "AND class = '%2' GROUP BY section ORDER BY COUNT(*) DESC, "
                                                      "section LIMIT 2")
                                           .arg(desk.session, className));
        BareSql::close(db);
    }
    if (sections.size() < 2) {
        Bench::printLine(QStringLiteral("%1: FAILED: no class of two sections in %2").arg(label, desk.session));
        return false;
    }

    bool ok = true;
    QStringList phases;
    // Each phase records the log's size at that moment and, if any, the statements still holding a
    // read.
    const auto phase = [&](const QString &name) {
        phases << QStringLiteral("%1 %2").arg(name, megabytes(walBytes(desk.file)));
        const QStringList busy = busyStatements(desk.db);
        if (!busy.isEmpty())
            phases << QStringLiteral("(busy: %1)").arg(busy.join(QStringLiteral(" | ")));
    };
    {
        desk.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(kDeskConnection));
        desk.db.setDatabaseName(desk.file);
        ok = desk.db.open();
        {
            QSqlQuery pragmas(desk.db);
            for (const QString &pragma : Schema::startupPragmas())
                pragmas.exec(pragma);
        }
        phase(QStringLiteral("opened"));

        // Both lists are taken before any desk admission, so the students admitted below are
        // promoted in neither section.
        const QStringList firstSection = sectionStudents(desk, className, sections.at(0));
        const QStringList lastSection = sectionStudents(desk, className, sections.at(1));
        const double firstAdmission = admissionsMs(desk, className, kAdmissions, &ok);
        const double firstPromotion = promotionMs(desk, firstSection, nextClass, sections.at(0), &ok);
        phase(QStringLiteral("first admissions and promotion"));

        // Unlike timedMs, this is wall time, covering the receipts, vouchers and payroll together.
        QElapsedTimer dayClock;
        dayClock.start();
        // Because of &&, once a step fails the later steps are skipped.
        ok = ok && receipts(desk, 30);
        phase(QStringLiteral("30 receipts"));
        ok = ok && vouchers(desk, 30);
        phase(QStringLiteral("30 vouchers"));
        ok = ok && payroll(desk, 600);
        phase(QStringLiteral("600 salaries"));
        const double dayMs = Bench::ms(dayClock.nsecsElapsed());

        // After a failure the last measurements are skipped and left at 0.0.
        const double lastAdmission = ok ? admissionsMs(desk, className, kAdmissions, &ok) : 0.0;
        const double lastPromotion = ok ? promotionMs(desk, lastSection, nextClass, sections.at(1), &ok) : 0.0;
        phase(QStringLiteral("last admissions and promotion"));
        // What a checkpoint of the day's log can do now: busy, the log's
        // frames and those copied into the file.
        {
            QSqlQuery checkpoint(desk.db);
            // A passive checkpoint waits for no reader; its one row gives the busy flag, the
            // frames in the log and the frames copied into the database.
            if (checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")) && checkpoint.next())
                phases << QStringLiteral("checkpoint (busy, frames, copied) %1, %2, %3")
                              .arg(checkpoint.value(0).toInt())
                              .arg(checkpoint.value(1).toInt())
                              .arg(checkpoint.value(2).toInt());
        }
        desk.db.close();
        // The handle is dropped before removeDatabase, which expects no copy of the connection to
        // remain in use.
        desk.db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QLatin1String(kDeskConnection));

        // The same file on a fresh connection afterwards.
        desk.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(kDeskConnection));
        desk.db.setDatabaseName(desk.file);
        // A failed reopen turns ok false, and an earlier failure keeps it false.
        ok = desk.db.open() && ok;
        QSqlQuery again(desk.db);
        for (const QString &pragma : Schema::startupPragmas())
            again.exec(pragma);
        // Timed on the fresh connection, for comparison with the last admissions of the old one.
        const double freshAdmission = ok ? admissionsMs(desk, className, kAdmissions, &ok) : 0.0;

        if (!ok) {
            Bench::printLine(QStringLiteral("%1: FAILED: %2").arg(label, desk.error));
        } else {
            // Promotion is compared per student because the two sections differ in size, e.g. 240
            // ms for 40 students is 6 ms and 300 ms for 40 is 7.5 ms, a ratio of 1.25.
            const double perStudentFirst = firstPromotion / firstSection.size();
            const double perStudentLast = lastPromotion / lastSection.size();
            const double admissionRatio = lastAdmission / firstAdmission;
            const double promotionRatio = perStudentLast / perStudentFirst;
            Bench::printLine(
                QStringLiteral("%1 (processor time): admission (median of %2) first %3 ms, last %4 ms, ratio %5; promotion of a "
                               "section first %6 ms (%7 students), last %8 ms (%9 students), ratio a student %10   "
                               "(target: the last within %11x of the first: %12; the day's receipts, vouchers and "
                               "payroll %13 ms; afterwards on a fresh connection an admission %14 ms; the "
                               "write-ahead log: %15)")
                    .arg(label)
                    .arg(kAdmissions)
                    .arg(firstAdmission, 0, 'f', 2)
                    .arg(lastAdmission, 0, 'f', 2)
                    .arg(admissionRatio, 0, 'f', 2)
                    .arg(firstPromotion, 0, 'f', 1)
                    .arg(firstSection.size())
                    .arg(lastPromotion, 0, 'f', 1)
                    .arg(lastSection.size())
                    .arg(promotionRatio, 0, 'f', 2)
                    .arg(kTargetRatio, 0, 'f', 1)
                    .arg(Bench::verdict(admissionRatio <= kTargetRatio && promotionRatio <= kTargetRatio))
                    .arg(dayMs, 0, 'f', 0)
                    .arg(freshAdmission, 0, 'f', 2)
                    .arg(phases.join(QStringLiteral(", "))));
        }
        desk.db.close();
        desk.db = QSqlDatabase();
    }
    // Removed only after the last handle was dropped above.
    QSqlDatabase::removeDatabase(QLatin1String(kDeskConnection));
    // The database, its write-ahead log and its shared-memory file are all deleted, so no part of
    // the day's copy is left behind.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(desk.file + suffix);
    return ok;
}

// Registers the case under its name with the key 950 and deskDay as the function to run.
const Bench::CaseRegistrar registerDeskDay(950, "writes: a desk's day", deskDay);

} // namespace
