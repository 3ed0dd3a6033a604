// The shared tables every start creates, as named statements.
#include "core/schema.h"

#include "core/dashboardtotals.h"
#include "core/institutionprofiledata.h"
#include "core/schemamark.h"

#include <QSqlError>
#include <QSqlQuery>

namespace Schema {

const char *const AppSettings =
    "CREATE TABLE IF NOT EXISTS app_settings (setting_key TEXT PRIMARY KEY, setting_value TEXT)";
const char *const InstitutionProfile =
    "CREATE TABLE IF NOT EXISTS institution_profile (id INTEGER PRIMARY KEY CHECK (id = 1), inst_name TEXT, tagline TEXT, affiliation TEXT, contact_no TEXT, email TEXT, website TEXT, address TEXT, current_session TEXT, principal_name TEXT, logo_path TEXT, banner_text TEXT, banner_path TEXT)";
const char *const Classes =
    "CREATE TABLE IF NOT EXISTS classes (id INTEGER PRIMARY KEY AUTOINCREMENT, class_name TEXT NOT NULL, class_code TEXT UNIQUE NOT NULL)";
const char *const SectionsTable =
    "CREATE TABLE IF NOT EXISTS sections_table (id INTEGER PRIMARY KEY AUTOINCREMENT, class_name TEXT NOT NULL, section_name TEXT NOT NULL)";
const char *const Subjects =
    "CREATE TABLE IF NOT EXISTS subjects (id INTEGER PRIMARY KEY AUTOINCREMENT, class_name TEXT, subject_name TEXT, subject_code TEXT UNIQUE)";
const char *const StaffMaster =
    "CREATE TABLE IF NOT EXISTS staff_master (id INTEGER PRIMARY KEY AUTOINCREMENT, staff_name TEXT, designation TEXT, mobile TEXT UNIQUE, email TEXT, gender TEXT DEFAULT '', dob TEXT DEFAULT '', doj TEXT DEFAULT '', qualification TEXT DEFAULT '', current_address TEXT DEFAULT '', permanent_address TEXT DEFAULT '', basic_salary REAL DEFAULT 0.0, photo BLOB, blood_group TEXT DEFAULT '', status TEXT DEFAULT 'Active')";
const char *const StaffAttendance =
    "CREATE TABLE IF NOT EXISTS staff_attendance (id INTEGER PRIMARY KEY AUTOINCREMENT, attendance_date TEXT, staff_id TEXT, staff_name TEXT, status TEXT, UNIQUE(attendance_date, staff_id))";
const char *const StaffAdvance =
    "CREATE TABLE IF NOT EXISTS staff_advance (id INTEGER PRIMARY KEY AUTOINCREMENT, staff_id INTEGER, advance_date TEXT, amount REAL DEFAULT 0.0, reason TEXT, FOREIGN KEY(staff_id) REFERENCES staff_master(id))";
const char *const SubjectTeacherMapping =
    "CREATE TABLE IF NOT EXISTS subject_teacher_mapping (id INTEGER PRIMARY KEY AUTOINCREMENT, class_name TEXT, section_name TEXT, subject_name TEXT, teacher_id TEXT, teacher_name TEXT)";
const char *const ClassTimetables =
    "CREATE TABLE IF NOT EXISTS class_timetables (id INTEGER PRIMARY KEY AUTOINCREMENT, class_name TEXT, section_name TEXT, day_name TEXT, period_index INTEGER, subject_name TEXT, teacher_name TEXT)";
const char *const Accounts =
    "CREATE TABLE IF NOT EXISTS accounts (id INTEGER PRIMARY KEY AUTOINCREMENT, account_name TEXT UNIQUE, account_type TEXT DEFAULT '', opening_balance REAL DEFAULT 0.00, opening_type TEXT DEFAULT 'Dr', notes TEXT DEFAULT '')";
const char *const VoucherHeaders =
    "CREATE TABLE IF NOT EXISTS voucher_headers (id INTEGER PRIMARY KEY AUTOINCREMENT, voucher_no TEXT UNIQUE, voucher_date TEXT, voucher_type TEXT, party_name TEXT DEFAULT '', paid_to TEXT DEFAULT '', received_from TEXT DEFAULT '', payment_mode TEXT DEFAULT '', reference_no TEXT DEFAULT '', remarks TEXT DEFAULT '', total_amount REAL DEFAULT 0, created_at TEXT DEFAULT CURRENT_TIMESTAMP)";
const char *const VoucherDetails =
    "CREATE TABLE IF NOT EXISTS voucher_details (id INTEGER PRIMARY KEY AUTOINCREMENT, voucher_no TEXT, line_no INTEGER DEFAULT 1, account_name TEXT, narration TEXT, debit_amt REAL DEFAULT 0, credit_amt REAL DEFAULT 0, paid_to TEXT DEFAULT '', received_from TEXT DEFAULT '', bank_clear_date TEXT DEFAULT '')";
const char *const FeeMaster =
    "CREATE TABLE IF NOT EXISTS fee_master (id INTEGER PRIMARY KEY AUTOINCREMENT, fee_name TEXT UNIQUE NOT NULL, amount REAL NOT NULL)";
const char *const FeeStructureMaster =
    "CREATE TABLE IF NOT EXISTS fee_structure_master (id INTEGER PRIMARY KEY AUTOINCREMENT, class_name TEXT, academic_session TEXT, particular_name TEXT, amount REAL, UNIQUE(class_name, academic_session, particular_name))";
const char *const FeeReceipts =
    "CREATE TABLE IF NOT EXISTS fee_receipts (id INTEGER PRIMARY KEY AUTOINCREMENT, admission_no TEXT, grand_total REAL, discount REAL, paid_amount REAL, balance REAL, payment_mode TEXT, ref_no TEXT, date TEXT, academic_session TEXT)";
const char *const FeeReceiptItems =
    "CREATE TABLE IF NOT EXISTS fee_receipt_items (id INTEGER PRIMARY KEY AUTOINCREMENT, receipt_id INTEGER, fee_name TEXT, amount REAL, FOREIGN KEY(receipt_id) REFERENCES fee_receipts(id))";
const char *const StudentAdmissions =
    "CREATE TABLE IF NOT EXISTS student_admissions (id INTEGER PRIMARY KEY AUTOINCREMENT, admission_date TEXT, admission_no TEXT UNIQUE NOT NULL, class TEXT, section TEXT, roll_no TEXT, session TEXT, student_name TEXT, dob TEXT, gender TEXT, blood_group TEXT, caste TEXT, aadhar_no TEXT, father_name TEXT, occupation TEXT, mother_name TEXT, mobile TEXT, email TEXT, current_address TEXT, permanent_address TEXT, passing_years TEXT, previous_school TEXT, previous_class TEXT, passing_percentage TEXT, grade TEXT, tc_number TEXT, photo_path TEXT)";
const char *const MarksEntry =
    "CREATE TABLE IF NOT EXISTS marks_entry (id INTEGER PRIMARY KEY AUTOINCREMENT, student_id TEXT, class_name TEXT, section_name TEXT, exam_type TEXT, subject_code TEXT, subject_name TEXT, max_marks REAL, pass_marks REAL, obtained_marks REAL, academic_session TEXT, UNIQUE(academic_session, class_name, student_id, exam_type, subject_name))";
const char *const TransportLog =
    "CREATE TABLE IF NOT EXISTS transport_log (id INTEGER PRIMARY KEY AUTOINCREMENT, log_date TEXT, vehicle_type TEXT, vehicle_no TEXT, driver_name TEXT, morning_reading REAL DEFAULT 0, evening_reading REAL DEFAULT 0, total_distance REAL DEFAULT 0, remarks TEXT, created_at TEXT DEFAULT CURRENT_TIMESTAMP)";
const char *const CanteenTransactions =
    "CREATE TABLE IF NOT EXISTS canteen_transactions (id INTEGER PRIMARY KEY AUTOINCREMENT, sale_date TEXT, payment_mode TEXT, grand_total REAL DEFAULT 0, remarks TEXT, created_at TEXT DEFAULT CURRENT_TIMESTAMP)";
const char *const CanteenItems =
    "CREATE TABLE IF NOT EXISTS canteen_items (id INTEGER PRIMARY KEY AUTOINCREMENT, transaction_id INTEGER, item_name TEXT, quantity INTEGER, unit TEXT, rate REAL, total_amount REAL, FOREIGN KEY(transaction_id) REFERENCES canteen_transactions(id))";

QStringList sharedTables()
{
    return {
        QString::fromLatin1(AppSettings),
        QString::fromLatin1(InstitutionProfile),
        QString::fromLatin1(Classes),
        QString::fromLatin1(SectionsTable),
        QString::fromLatin1(Subjects),
        QString::fromLatin1(StaffMaster),
        QString::fromLatin1(StaffAttendance),
        QString::fromLatin1(StaffAdvance),
        QString::fromLatin1(SubjectTeacherMapping),
        QString::fromLatin1(ClassTimetables),
        QString::fromLatin1(Accounts),
        QString::fromLatin1(VoucherHeaders),
        QString::fromLatin1(VoucherDetails),
        QString::fromLatin1(FeeMaster),
        QString::fromLatin1(FeeStructureMaster),
        QString::fromLatin1(FeeReceipts),
        QString::fromLatin1(FeeReceiptItems),
        QString::fromLatin1(StudentAdmissions),
        QString::fromLatin1(MarksEntry),
        QString::fromLatin1(TransportLog),
        QString::fromLatin1(CanteenTransactions),
        QString::fromLatin1(CanteenItems),
    };
}

QStringList startupExtras()
{
    return QStringList{
        // Which version prepared the file, and its schema then (SchemaMark).
        SchemaMark::tableStatement(),
        // The messaging gateway's settings record (row 1).
        QStringLiteral("CREATE TABLE IF NOT EXISTS gateway_settings (id INTEGER PRIMARY KEY CHECK (id = 1), whatsapp_instance TEXT, wa_connection_status TEXT, wa_qr_code TEXT, base_url TEXT)"),
        // Indexes for the dashboard, which reloads each time the main window
        // comes forward and would otherwise read every student and every receipt
        // the school ever wrote:
        // - the gender tiles compare LOWER(TRIM(gender)): an index on that very
        //   expression counts them without reading the students' rows;
        // - today's sum tests the date with LIKE (served by a NOCASE index, as
        //   LIKE ignores case) and with date(date) (served by the expression
        //   index); only when every term of the OR has an index does SQLite look
        //   up today's rows instead of reading them all;
        // - pending dues take each student's latest receipt: the admission number
        //   index hands the GROUP BY its groups in order, without a sort (and
        //   lets the running figures' triggers find a student's latest receipt);
        // - the total, when it cannot come from the running total (see
        //   DashboardTotals), reads a narrow index on the one column it sums
        //   rather than the table.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_student_admissions_gender ON student_admissions (LOWER(TRIM(gender)))"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_fee_receipts_date_nocase ON fee_receipts (date COLLATE NOCASE)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_fee_receipts_day ON fee_receipts (date(date))"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_fee_receipts_admission_no ON fee_receipts (admission_no)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_fee_receipts_paid_amount ON fee_receipts (paid_amount)"),
        // The day book's entries of one day (date = ?) and the daily fee report's
        // range (date BETWEEN ? AND ?) compare the stored text as it is, which
        // neither index above serves: without this each reads every receipt.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_fee_receipts_date ON fee_receipts (date)"),
        // The day book's balance brought forward sums every cash and bank line
        // and every receipt dated before the day, over the school's whole
        // history. These hold all that sum reads, so it reads the indexes
        // alone and never fetches a receipt, voucher or line from its table.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_fee_receipts_date_paid ON fee_receipts (date, paid_amount)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_voucher_headers_date_number "
                       "ON voucher_headers (voucher_date, voucher_no)"),
        voucherLinesIndexStatement(),
        // The statements keep the vouchers dated up to their day by joining
        // each line to its header by number; with the date beside the number
        // that join reads this index alone, not every header from its table.
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_voucher_headers_number_date "
                       "ON voucher_headers (voucher_no, voucher_date)"),
    }
    // The dashboard's running figures of the fee receipts and the students,
    // which spare it reading every row (their triggers are made with them
    // afterwards, see createSharedTables).
    + DashboardTotals::tableStatements();
}

QString voucherLinesIndexStatement()
{
    return QStringLiteral("CREATE INDEX IF NOT EXISTS idx_voucher_details_voucher_amounts "
                          "ON voucher_details (voucher_no, account_name, debit_amt, credit_amt)");
}

QStringList startupPragmas()
{
    return {
        QStringLiteral("PRAGMA busy_timeout = 8000;"),
        QStringLiteral("PRAGMA journal_mode = WAL;"),
        QStringLiteral("PRAGMA foreign_keys = ON;"),
        QStringLiteral("PRAGMA synchronous = NORMAL;"),
    };
}

bool createSharedTables(const QSqlDatabase &db, QString *lastError)
{
    QSqlQuery query(db);
    bool allCreated = true;
    const QStringList statements = sharedTables() + startupExtras();
    for (const QString &statement : statements)
        allCreated = query.exec(statement) && allCreated;
    if (lastError)
        *lastError = query.lastError().text();
    query.finish();
    // The running figures' triggers, and the figures themselves when they are
    // missing (a new file, one an earlier version wrote, one wiped).
    QSqlError totalsError;
    if (!DashboardTotals::ensure(db, &totalsError)) {
        allCreated = false;
        if (lastError)
            *lastError = totalsError.text();
    }
    return allCreated;
}

void runSchemaStatements(const QSqlDatabase &db, const QStringList &statements)
{
    QSqlQuery query(db);
    for (const QString &statement : statements) {
        const QString head = statement.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
        if (head == QLatin1String("CREATE") || head == QLatin1String("ALTER") || head == QLatin1String("DROP"))
            query.exec(statement);
    }
}

Area statementArea(const QString &name, const std::function<QStringList()> &statements)
{
    Area area;
    area.name = name;
    area.make = [statements](const QSqlDatabase &db) { runSchemaStatements(db, statements()); };
    return area;
}

Area coreArea()
{
    return statementArea(QStringLiteral("core"), &institutionProfileStatements);
}

namespace {

QList<Area> &registeredAreas()
{
    static QList<Area> areas;
    return areas;
}

} // namespace

void setProgramAreas(const QList<Area> &areas)
{
    registeredAreas() = areas;
}

QList<Area> programAreas()
{
    const QList<Area> &areas = registeredAreas();
    return areas.isEmpty() ? QList<Area>{coreArea()} : areas;
}

void makeProgramSchema(const QSqlDatabase &db)
{
    createSharedTables(db);
    for (const Area &area : programAreas()) {
        if (area.make)
            area.make(db);
    }
}

bool programRecordsNeeded(const QSqlDatabase &db)
{
    for (const Area &area : programAreas()) {
        if (area.makeRecords && (!area.recordsNeeded || area.recordsNeeded(db)))
            return true;
    }
    return false;
}

bool makeProgramRecords(const QSqlDatabase &db, QSqlError *error)
{
    for (const Area &area : programAreas()) {
        if (area.makeRecords && (!area.recordsNeeded || area.recordsNeeded(db)) && !area.makeRecords(db, error))
            return false;
    }
    return true;
}

} // namespace Schema
