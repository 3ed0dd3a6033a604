// A deterministic school of benchmark size, written into the program's own tables.
#include "bench/benchdata.h"

#include "app/programschema.h"
#include "app/schoolfilepreparation.h"

#include "core/dashboardtotals.h"
#include "core/database.h"
#include "core/schema.h"
#include "fees/feereceipts.h"
#include "students/studentsessions.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace BenchData {

namespace {

constexpr int kClassCount = 15;
constexpr int kSectionCount = 4;
constexpr int kSlotsPerYear = 12;     // one receipt a month
constexpr int kDaysPerYear = 365;
constexpr int kTodayEvery = 20;       // one student in twenty pays on the last day

const char *const kClassNames[kClassCount] = {
    "Nursery", "LKG", "UKG", "Class 1", "Class 2", "Class 3", "Class 4", "Class 5",
    "Class 6", "Class 7", "Class 8", "Class 9", "Class 10", "Class 11", "Class 12"};
const char *const kClassCodes[kClassCount] = {
    "NUR", "LKG", "UKG", "C01", "C02", "C03", "C04", "C05",
    "C06", "C07", "C08", "C09", "C10", "C11", "C12"};
const char *const kSections[kSectionCount] = {"A", "B", "C", "D"};
const char *const kParticulars[] = {
    "Tuition Fee", "Development Fee", "Computer Fee", "Library Fee",
    "Activity Fee", "Sports Fee", "Lab Fee", "Smart Class Fee"};
constexpr int kParticularCount = int(sizeof kParticulars / sizeof kParticulars[0]);

const char *const kSubjects[] = {"English", "Hindi", "Mathematics", "Science", "Social Studies", "Computer"};

const char *const kGirlNames[] = {
    "Aanya", "Diya", "Ishita", "Kavya", "Meera", "Nisha", "Pooja", "Riya", "Sana", "Tanvi",
    "Ananya", "Bhavna", "Charu", "Deepika", "Esha", "Gauri", "Harshita", "Jyoti", "Lavanya", "Mansi",
    "Neha", "Pallavi", "Radhika", "Shreya", "Trisha", "Vaishnavi", "Yamini", "Zoya", "Aditi", "Snehal"};
const char *const kBoyNames[] = {
    "Aarav", "Arjun", "Dev", "Ishaan", "Kabir", "Manav", "Nikhil", "Pranav", "Rohan", "Sahil",
    "Aditya", "Bharat", "Chirag", "Dhruv", "Gaurav", "Harsh", "Jatin", "Karan", "Lakshay", "Mohit",
    "Naveen", "Om", "Parth", "Rahul", "Siddharth", "Tushar", "Varun", "Yash", "Aman", "Vivek"};
const char *const kSurnames[] = {
    "Sharma", "Verma", "Gupta", "Singh", "Kumar", "Patel", "Reddy", "Nair", "Iyer", "Das",
    "Mehta", "Joshi", "Chauhan", "Yadav", "Mishra", "Pandey", "Kulkarni", "Bose", "Ghosh", "Rao",
    "Saxena", "Tiwari", "Agarwal", "Bhat", "Menon", "Pillai", "Thakur", "Malhotra", "Kapoor", "Sinha"};
const char *const kOccupations[] = {"Farmer", "Teacher", "Engineer", "Shopkeeper", "Doctor",
                                    "Clerk", "Driver", "Business", "Government Service", "Labourer"};
const char *const kBloodGroups[] = {"A+", "B+", "O+", "AB+", "A-", "B-", "O-", "AB-"};
const char *const kCastes[] = {"General", "OBC", "SC", "ST"};
const char *const kTowns[] = {"Civil Lines", "Model Town", "Shastri Nagar", "Gandhi Nagar",
                              "Rajendra Nagar", "Station Road", "Sadar Bazar", "Nehru Colony"};

// Genders as office staff type them: the dashboard counts the first two
// groups after trimming and lower-casing; "F", "M", "Other" and blanks count
// only in the total.
struct GenderSpelling
{
    const char *text;
    int weight;   // out of 1000
    int kind;     // 1 female, 2 male, 0 neither
};
const GenderSpelling kGenders[] = {
    {"Female", 330, 1}, {"female", 60, 1}, {"FEMALE", 30, 1}, {" Female ", 25, 1}, {"Female ", 20, 1},
    {"Male", 360, 2},   {"male", 60, 2},   {"MALE", 30, 2},   {" male", 25, 2},    {"Male ", 20, 2},
    {"F", 15, 0},       {"M", 15, 0},      {"Other", 5, 0},   {"", 5, 0},
};

const char *const kStaffDesignations[] = {"Teacher", "Senior Teacher", "PGT Teacher", "TGT Teacher",
                                          "Faculty", "Accountant", "Clerk", "Librarian", "Driver",
                                          "Peon"};

// One student's session at the counter: the cart (the structure of the class
// the session is charged for), what the receipts settled, and the balance.
struct SessionAccount
{
    int classIndex = 0;
    // The roll number its receipts are issued with: the year's record's.
    QString rollNo;
    double grandTotal = 0.0;
    double settled = 0.0;      // paid amounts and discounts of its receipts
    double balance = 0.0;      // what remains due after the latest receipt
    bool discountGiven = false;
};

struct Student
{
    QString admissionNo;
    QString name;
    QString rollNo;        // in the session held now
    int heldSession = 0;   // the start year of the session held now
    int intakeYear = 0;    // window year of the first receipt
    int firstClass = 0;    // class index in that year
    // The window year whose class the student sits again the year after
    // (detained); -1 for the students who move up every year.
    int repeatYear = -1;
    int section = 0;
    bool siblingDiscount = false;
    bool paysLate = false;   // pays later in the month than most
    // The class recorded for each session the student holds (student_sessions),
    // by the session's start year.
    QMap<int, int> recordedClass;
    // What each session charges and has settled, by its start year, as the
    // counter works it out receipt by receipt.
    QMap<int, SessionAccount> accounts;
};

QString sessionOf(const QDate &date)
{
    const int start = date.month() >= 4 ? date.year() : date.year() - 1;
    return QStringLiteral("%1-%2").arg(start).arg(start + 1);
}

int sessionStartYear(const QDate &date)
{
    return date.month() >= 4 ? date.year() : date.year() - 1;
}

QDate sessionStartDay(int startYear)
{
    return QDate(startYear, 4, 1);
}

// A month's fees: they rise about six per cent a session and with the class.
double feeAmount(int particular, int classIndex, int sessionsFromFirst)
{
    static const double base[] = {1200, 200, 150, 100, 150, 120, 180, 160};
    double amount = base[particular];
    if (particular == 0)
        amount += 100.0 * classIndex;
    if (particular == 2 && classIndex >= 6)
        amount += 100;
    if (particular == 6 && classIndex < 8)
        amount -= 80;
    amount *= std::pow(1.06, sessionsFromFirst);
    return std::round(amount / 10.0) * 10.0;
}

// A session's fee of a particular in the class structure: twelve months'.
double sessionFee(int particular, int classIndex, int sessionsFromFirst)
{
    return 12.0 * feeAmount(particular, classIndex, sessionsFromFirst);
}

// Writes the school step by step on one connection, inside the caller's
// transaction; the first failing statement stops it and is kept as error().
class SchoolWriter
{
public:
    SchoolWriter(const QSqlDatabase &db, const SchoolShape &shape)
        : m_db(db)
        , m_random(0x5155494C4CULL)   // fixed seed: the same school every time
        , m_today(shape.today)
        , m_years(std::max(1, shape.years))
        , m_lines(std::clamp(shape.linesPerReceipt, 1, kParticularCount))
        , m_perClass(std::max(1, shape.studentsPerClass))
        , m_staff(std::max(0, shape.staff))
        , m_dayZero(m_today.addDays(-qint64(m_years) * kDaysPerYear + 1))
        , m_firstSession(sessionStartYear(m_dayZero))
    {
    }

    bool institution();
    bool classes();
    bool feeHeads();
    bool staff();
    bool students();
    bool receipts();

    const SchoolCounts &counts() const { return m_counts; }
    QString error() const { return m_error; }

private:
    QDate yearStart(int year) const { return m_dayZero.addDays(qint64(year) * kDaysPerYear); }
    // The class a student sits in a window year: one up a year from the
    // intake, the year after a detention in the same class again. From
    // kClassCount on the student has left.
    static int classIn(const Student &s, int year)
    {
        return s.firstClass + (year - s.intakeYear) - (s.repeatYear >= 0 && year > s.repeatYear ? 1 : 0);
    }
    // The window year the student left school in (the first one past the
    // top class), which may lie beyond the window.
    static int leavingYear(const Student &s)
    {
        return s.intakeYear + kClassCount - s.firstClass + (s.repeatYear >= 0 ? 1 : 0);
    }
    bool prepare(QSqlQuery &query, const char *sql);
    bool run(QSqlQuery &query, const QVariantList &values);
    bool writeReceipt(QSqlQuery &receiptInsert, QSqlQuery &itemInsert, Student &student, int classIndex,
                      const QDate &date, bool settles);
    QList<QPair<int, int>> sessionClasses(const Student &s) const;

    QSqlDatabase m_db;
    Random m_random;
    const QDate m_today;
    const int m_years;
    const int m_lines;
    const int m_perClass;
    const int m_staff;
    const QDate m_dayZero;      // the first day of the ten years
    const int m_firstSession;
    QVector<Student> m_students;
    int m_transactionCounter = 0;
    SchoolCounts m_counts;
    QString m_error;
};

bool SchoolWriter::prepare(QSqlQuery &query, const char *sql)
{
    query = QSqlQuery(m_db);
    if (query.prepare(QString::fromLatin1(sql)))
        return true;
    m_error = QString::fromLatin1(sql) + QStringLiteral(": ") + query.lastError().text();
    return false;
}

bool SchoolWriter::run(QSqlQuery &query, const QVariantList &values)
{
    for (int position = 0; position < values.size(); ++position)
        query.bindValue(position, values.at(position));
    if (query.exec())
        return true;
    m_error = query.lastQuery() + QStringLiteral(": ") + query.lastError().text();
    return false;
}

bool SchoolWriter::institution()
{
    QSqlQuery insert;
    return prepare(insert, "INSERT INTO institution_profile (id, inst_name, tagline, affiliation, contact_no, email, "
                           "website, address, current_session, principal_name, logo_path, banner_text, banner_path) "
                           "VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', '', '')")
        && run(insert, {QStringLiteral("Harbourview Public School"), QStringLiteral("Learning for Life"),
                         QStringLiteral("Affiliation No. 2130456"), QStringLiteral("0141-2710045"),
                         QStringLiteral("office@harbourview.example"), QStringLiteral("www.harbourview.example"),
                         QStringLiteral("12 Lake Road, Jaipur"), sessionOf(m_today),
                         QStringLiteral("Dr. Meenakshi Rao")});
}

bool SchoolWriter::classes()
{
    QSqlQuery classInsert, sectionInsert, subjectInsert;
    if (!prepare(classInsert, "INSERT INTO classes (class_name, class_code) VALUES (?, ?)")
        || !prepare(sectionInsert, "INSERT INTO sections_table (class_name, section_name) VALUES (?, ?)")
        || !prepare(subjectInsert, "INSERT INTO subjects (class_name, subject_name, subject_code) VALUES (?, ?, ?)"))
        return false;
    for (int c = 0; c < kClassCount; ++c) {
        const QString name = QString::fromLatin1(kClassNames[c]);
        if (!run(classInsert, {name, QString::fromLatin1(kClassCodes[c])}))
            return false;
        ++m_counts.classes;
        for (const char *section : kSections) {
            if (!run(sectionInsert, {name, QString::fromLatin1(section)}))
                return false;
            ++m_counts.sections;
        }
        int number = 0;
        for (const char *subject : kSubjects) {
            const QString code = QStringLiteral("%1-%2").arg(QLatin1String(kClassCodes[c]))
                                     .arg(++number, 2, 10, QLatin1Char('0'));
            if (!run(subjectInsert, {name, QString::fromLatin1(subject), code}))
                return false;
        }
    }
    return true;
}

bool SchoolWriter::feeHeads()
{
    QSqlQuery feeMasterInsert, structureInsert;
    if (!prepare(feeMasterInsert, "INSERT INTO fee_master (fee_name, amount) VALUES (?, ?)")
        || !prepare(structureInsert, "INSERT INTO fee_structure_master (class_name, academic_session, "
                                     "particular_name, amount) VALUES (?, ?, ?, ?)"))
        return false;
    const int lastSession = sessionStartYear(m_today);
    for (int p = 0; p < m_lines; ++p) {
        if (!run(feeMasterInsert, {QString::fromLatin1(kParticulars[p]), feeAmount(p, 0, lastSession - m_firstSession)}))
            return false;
    }
    for (int session = m_firstSession; session <= lastSession; ++session) {
        const QString sessionText = QStringLiteral("%1-%2").arg(session).arg(session + 1);
        for (int c = 0; c < kClassCount; ++c) {
            for (int p = 0; p < m_lines; ++p) {
                if (!run(structureInsert, {QString::fromLatin1(kClassNames[c]), sessionText,
                                           QString::fromLatin1(kParticulars[p]),
                                           sessionFee(p, c, session - m_firstSession)}))
                    return false;
            }
        }
    }
    return true;
}

bool SchoolWriter::staff()
{
    QSqlQuery insert;
    if (!prepare(insert, "INSERT INTO staff_master (staff_name, designation, mobile, email, gender, dob, doj, "
                         "qualification, current_address, permanent_address, basic_salary, blood_group, status) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))
        return false;
    for (int i = 0; i < m_staff; ++i) {
        const bool female = m_random.below(100) < 60;
        const QString name = QStringLiteral("%1 %2").arg(
            QLatin1String(female ? m_random.pick(kGirlNames) : m_random.pick(kBoyNames)),
            QLatin1String(m_random.pick(kSurnames)));
        // Four in five teach; the rest run the office, library and buses.
        const QString designation = i == 0 ? QStringLiteral("Principal")
            : QString::fromLatin1(i < m_staff * 4 / 5 ? kStaffDesignations[m_random.below(5)]
                                                      : kStaffDesignations[5 + m_random.below(5)]);
        const QString address = QStringLiteral("%1, %2, Jaipur").arg(m_random.below(400) + 1)
                                    .arg(QLatin1String(m_random.pick(kTowns)));
        if (!run(insert, {name, designation,
                          QStringLiteral("98%1").arg(10000000 + i * 7919 % 89999999, 8, 10, QLatin1Char('0')),
                          QStringLiteral("staff%1@harbourview.example").arg(i + 1),
                          female ? QStringLiteral("Female") : QStringLiteral("Male"),
                          m_dayZero.addDays(-365 * (25 + m_random.below(30))).toString(Qt::ISODate),
                          m_dayZero.addDays(m_random.below(m_years * kDaysPerYear) - 365 * 2).toString(Qt::ISODate),
                          QStringLiteral("B.Ed."), address, address, double(18000 + 500 * m_random.below(60)),
                          QString::fromLatin1(m_random.pick(kBloodGroups)),
                          m_random.below(100) < 92 ? QStringLiteral("Active") : QStringLiteral("Resigned")}))
            return false;
        ++m_counts.staff;
    }
    return true;
}

bool SchoolWriter::students()
{
    // The first year's roll, then one intake a year into the bottom class.
    for (int c = 0; c < kClassCount; ++c) {
        for (int i = 0; i < m_perClass; ++i) {
            Student s;
            s.firstClass = c;
            m_students << s;
        }
    }
    for (int year = 1; year < m_years; ++year) {
        for (int i = 0; i < m_perClass; ++i) {
            Student s;
            s.intakeYear = year;
            m_students << s;
        }
    }
    // About one student in thirty is detained once and sits a class again
    // the next year, chosen by the student's place alone (the school's other
    // numbers stay as they were): a year of the window in which the student
    // is at school and the next one is still in the window.
    for (int index = 0; index < m_students.size(); ++index) {
        Student &s = m_students[index];
        const quint64 mixed = (quint64(index) + 1) * 0x9E3779B97F4A7C15ULL;
        const int lastYear = std::min(m_years - 1, leavingYear(s) - 1);
        if ((mixed >> 33) % 30 == 7 && lastYear > s.intakeYear)
            s.repeatYear = s.intakeYear + int((mixed >> 13) % quint64(lastYear - s.intakeYear));
    }

    // The class each student held in each session is recorded as the
    // program records it: the triggers record the session a student holds
    // now, and each earlier session is written as a promotion left it.
    QSqlError recordError;
    if (!StudentSessions::ensure(m_db, &recordError)) {
        m_error = recordError.text();
        return false;
    }
    QSqlQuery insert, earlierSession;
    if (!prepare(earlierSession, "INSERT INTO student_sessions (admission_no, academic_session, class_name, "
                                 "section_name, roll_no) VALUES (?, ?, ?, ?, '')"))
        return false;
    if (!prepare(insert, "INSERT INTO student_admissions (admission_date, admission_no, class, section, roll_no, "
                         "session, student_name, dob, gender, blood_group, caste, aadhar_no, father_name, occupation, "
                         "mother_name, mobile, email, current_address, permanent_address, passing_years, "
                         "previous_school, previous_class, passing_percentage, grade, tc_number, photo_path) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))
        return false;
    QHash<int, int> admissionsInYear;
    QHash<QString, int> rollsInSection;
    QHash<int, int> certificatesInYear;
    for (int index = 0; index < m_students.size(); ++index) {
        Student &s = m_students[index];
        // The first year's upper classes joined the Nursery years before.
        const int yearsBeforeWindow = s.intakeYear == 0 ? s.firstClass : 0;
        const QDate admitted = yearStart(s.intakeYear).addDays(-qint64(365) * yearsBeforeWindow - m_random.below(45));
        const int counter = ++admissionsInYear[admitted.year()];
        s.admissionNo = QStringLiteral("ADM-%1-%2").arg(admitted.year()).arg(counter, 3, 10, QLatin1Char('0'));
        s.section = m_random.below(kSectionCount);
        s.siblingDiscount = m_random.below(100) < 8;
        s.paysLate = m_random.below(100) < 10;

        const int reached = classIn(s, m_years - 1);
        const QString className = QString::fromLatin1(kClassNames[std::min(kClassCount - 1, reached)]);
        const QString section = QString::fromLatin1(kSections[s.section]);
        const QList<QPair<int, int>> sessions = sessionClasses(s);   // session start year, class
        const int roll = ++rollsInSection[className + QLatin1Char('/') + section];
        // Those who finished the top class left with a transfer certificate.
        QString certificate;
        if (reached >= kClassCount) {
            const int leftIn = yearStart(leavingYear(s)).year();
            certificate = QStringLiteral("TC/%1/%2").arg(leftIn).arg(++certificatesInYear[leftIn], 3, 10,
                                                                     QLatin1Char('0'));
        }

        int genderRoll = m_random.below(1000);
        const GenderSpelling *gender = &kGenders[0];
        for (const GenderSpelling &g : kGenders) {
            gender = &g;
            if (genderRoll < g.weight)
                break;
            genderRoll -= g.weight;
        }
        if (gender->kind == 1)
            ++m_counts.femaleStudents;
        else if (gender->kind == 2)
            ++m_counts.maleStudents;
        const bool girl = gender->kind == 1 || (gender->kind == 0 && m_random.below(2) == 0);
        const QString surname = QString::fromLatin1(m_random.pick(kSurnames));
        const QString name = QStringLiteral("%1 %2").arg(
            QLatin1String(girl ? m_random.pick(kGirlNames) : m_random.pick(kBoyNames)), surname);
        const QString father = QStringLiteral("%1 %2").arg(QLatin1String(m_random.pick(kBoyNames)), surname);
        const QString mother = QStringLiteral("%1 %2").arg(QLatin1String(m_random.pick(kGirlNames)), surname);
        const QString address = QStringLiteral("House %1, %2, Jaipur, Rajasthan 3020%3")
                                    .arg(m_random.below(900) + 1)
                                    .arg(QLatin1String(m_random.pick(kTowns)))
                                    .arg(10 + m_random.below(80));
        const int classAtAdmission = s.intakeYear == 0 ? 0 : s.firstClass;
        const QDate born = admitted.addDays(-365 * (3 + classAtAdmission) - m_random.below(365));
        const bool transferredIn = s.intakeYear == 0 && s.firstClass > 3 && m_random.below(4) == 0;
        // The session the student holds now (or last held, when gone).
        const int lastSession = sessions.isEmpty() ? sessionStartYear(admitted) : sessions.last().first;
        s.name = name;
        s.rollNo = QString::number(roll);
        s.heldSession = lastSession;
        if (!run(insert, {
                admitted.toString(Qt::ISODate), s.admissionNo, className, section, QString::number(roll),
                QStringLiteral("%1-%2").arg(lastSession).arg(lastSession + 1), name, born.toString(Qt::ISODate), QString::fromLatin1(gender->text),
                QString::fromLatin1(m_random.pick(kBloodGroups)), QString::fromLatin1(m_random.pick(kCastes)),
                QString::number(200000000000LL + qint64(index) * 7907 + m_random.below(7000)),
                father, QString::fromLatin1(m_random.pick(kOccupations)), mother,
                QStringLiteral("9%1").arg(qint64(100000000) + qint64(index) * 104729 % 899999999, 9, 10,
                                          QLatin1Char('0')),
                QStringLiteral("%1.%2@example.in").arg(father.section(QLatin1Char(' '), 0, 0).toLower()).arg(index + 1),
                address, address,
                transferredIn ? QString::number(admitted.year()) : QString(),
                transferredIn ? QStringLiteral("Government School No. %1").arg(m_random.below(40) + 1) : QString(),
                transferredIn ? QString::fromLatin1(kClassNames[std::max(0, s.firstClass - 1)]) : QString(),
                transferredIn ? QString::number(55 + m_random.below(45)) : QString(),
                transferredIn ? QStringLiteral("B") : QString(),
                certificate,
                m_random.below(3) == 0 ? QStringLiteral("student_photos/%1.jpg").arg(s.admissionNo) : QString()}))
            return false;
        for (int k = 0; k + 1 < sessions.size(); ++k) {
            if (!run(earlierSession, {s.admissionNo,
                                      QStringLiteral("%1-%2").arg(sessions.at(k).first).arg(sessions.at(k).first + 1),
                                      QString::fromLatin1(kClassNames[sessions.at(k).second]), section}))
                return false;
            s.recordedClass.insert(sessions.at(k).first, sessions.at(k).second);
        }
        // The session held now is recorded with the class stored.
        s.recordedClass.insert(lastSession, std::min(kClassCount - 1, reached));
        ++m_counts.students;
    }
    return true;
}

QList<QPair<int, int>> SchoolWriter::sessionClasses(const Student &s) const
{
    // Enrolled from the intake's window year to the year the top class
    // ends (or the last year). The window years do not begin in April, so
    // each session is given the class of the window year its first day falls
    // in, the one that holds most of the session: a session the student
    // joined part way through, or left part way through, has no class
    // recorded, as an older file's sessions have none.
    const int lastYear = std::min(m_years - 1, leavingYear(s) - 1);
    const QDate joined = yearStart(s.intakeYear);
    const QDate left = lastYear == m_years - 1 ? m_today : yearStart(lastYear + 1).addDays(-1);
    QList<QPair<int, int>> sessions;
    for (int start = m_firstSession; start <= sessionStartYear(m_today); ++start) {
        const QDate day = sessionStartDay(start);
        if (day < joined || day > left)
            continue;
        const int year = int(m_dayZero.daysTo(day) / kDaysPerYear);
        sessions << qMakePair(start, classIn(s, year));
    }
    return sessions;
}

bool SchoolWriter::receipts()
{
    // The receipts are written as the counter writes them now, with the
    // class, section, roll number and name they were issued with: the
    // columns the counter's schema step adds to a file.
    FeeReceipts::ensureCounterSchema(m_db);
    QSqlQuery receiptInsert, itemInsert;
    if (!prepare(receiptInsert, "INSERT INTO fee_receipts (admission_no, grand_total, discount, paid_amount, balance, "
                                "payment_mode, ref_no, date, academic_session, receipt_class, receipt_section, "
                                "receipt_roll_no, receipt_student_name) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        || !prepare(itemInsert, "INSERT INTO fee_receipt_items (receipt_id, fee_name, amount, line_kind) "
                                "VALUES (?, ?, ?, 'structure')"))
        return false;

    struct Payment
    {
        QDate date;
        int student;
        int classIndex;
        bool settles;   // the student's last receipt before leaving part way through a session
    };
    // Month by month, each month's receipts in the order of their dates, as
    // the office would have entered them.
    const auto onRoll = [](const Student &s, int year) {
        return s.intakeYear <= year && classIn(s, year) < kClassCount;
    };
    for (int year = 0; year < m_years; ++year) {
        QVector<QPair<int, int>> roll;   // student, class this year
        QSet<int> leaving;               // not on next year's roll
        for (int index = 0; index < m_students.size(); ++index) {
            const Student &s = m_students.at(index);
            if (onRoll(s, year)) {
                roll << qMakePair(index, classIn(s, year));
                if (year + 1 < m_years && !onRoll(s, year + 1))
                    leaving.insert(index);
            }
        }
        if (year == 0)
            m_counts.enrolledPerYear = roll.size();

        for (int slot = 0; slot < kSlotsPerYear; ++slot) {
            const int first = slot * kDaysPerYear / kSlotsPerYear;
            const int length = (slot + 1) * kDaysPerYear / kSlotsPerYear - first;
            const QDate slotStart = yearStart(year).addDays(first);
            // The very last month ends today.
            const bool lastSlot = year == m_years - 1 && slot == kSlotsPerYear - 1;

            QVector<Payment> payments;
            payments.reserve(roll.size());
            for (int k = 0; k < roll.size(); ++k) {
                const Student &s = m_students.at(roll.at(k).first);
                QDate date = m_today;
                if (!lastSlot || k % kTodayEvery != 0) {
                    // Any day of the month but its last, so only the chosen pay today.
                    int offset = m_random.below(s.paysLate ? length - 1 : std::min(length - 1, 12));
                    if (slotStart.addDays(offset).dayOfWeek() == Qt::Sunday)
                        offset += offset > 0 ? -1 : 1;
                    date = slotStart.addDays(offset);
                }
                // A student leaving takes the transfer certificate with the
                // session settled.
                const bool settles = slot == kSlotsPerYear - 1 && leaving.contains(roll.at(k).first);
                payments << Payment{date, roll.at(k).first, roll.at(k).second, settles};
            }
            std::stable_sort(payments.begin(), payments.end(),
                             [](const Payment &a, const Payment &b) { return a.date < b.date; });
            for (const Payment &payment : payments) {
                if (!writeReceipt(receiptInsert, itemInsert, m_students[payment.student], payment.classIndex,
                                  payment.date, payment.settles))
                    return false;
            }
        }
    }
    // What the school is owed, by the rule every reader of dues uses: each
    // session's balance after its latest receipt, and a recorded session
    // without a receipt its whole structure.
    for (const Student &s : m_students) {
        for (const SessionAccount &account : s.accounts)
            m_counts.pendingDues += account.balance;
        for (auto recorded = s.recordedClass.cbegin(); recorded != s.recordedClass.cend(); ++recorded) {
            if (!s.accounts.contains(recorded.key()) && recorded.key() <= sessionStartYear(m_today)) {
                for (int p = 0; p < m_lines; ++p)
                    m_counts.pendingDues += sessionFee(p, recorded.value(), recorded.key() - m_firstSession);
            }
        }
    }
    return true;
}

// One month's receipt, as the counter writes it. A session charges the
// structure of the class recorded for it (the class held on its first day),
// or, for a session the student joined or left part way (no class
// recorded), of the class of its first receipt, which its later receipts
// carry on; each receipt holds that cart, what the session's earlier
// receipts settled counts against it, and its balance is what remains due.
// The month's instalment spreads what remains over the months left to 31
// March; most pay it, some half of it (in tens), carrying the rest, which
// in March stays owed; a student leaving part way through a session pays
// all of it. A sibling's discount comes off the session's first receipt. A
// session settled already takes no receipt.
bool SchoolWriter::writeReceipt(QSqlQuery &receiptInsert, QSqlQuery &itemInsert, Student &student, int classIndex,
                                const QDate &date, bool settles)
{
    const int start = sessionStartYear(date);
    const int sessionIndex = start - m_firstSession;
    if (!student.accounts.contains(start)) {
        SessionAccount opened;
        opened.classIndex = student.recordedClass.value(start, classIndex);
        // A recorded year's receipts take its record's roll number (the
        // earlier years' records hold an empty one); a year joined or left
        // part way has no record, and its receipts take the student's own.
        opened.rollNo = !student.recordedClass.contains(start) || start == student.heldSession
            ? student.rollNo
            : QStringLiteral("");
        for (int p = 0; p < m_lines; ++p)
            opened.grandTotal += sessionFee(p, opened.classIndex, sessionIndex);
        student.accounts.insert(start, opened);
    }
    SessionAccount &account = student.accounts[start];
    const double due = std::max(0.0, account.grandTotal - account.settled);
    if (due <= 0.0)
        return true;

    double amounts[kParticularCount];
    for (int p = 0; p < m_lines; ++p)
        amounts[p] = sessionFee(p, account.classIndex, sessionIndex);
    const double discount = student.siblingDiscount && !account.discountGiven
        ? std::min(due, std::round(amounts[0] * 0.1 / 10.0) * 10.0)
        : 0.0;
    account.discountGiven = true;
    const double owed = due - discount;
    const int monthsLeft = 12 - (date.month() + 8) % 12;   // April 12 ... March 1
    const double instalment = monthsLeft <= 1 ? owed : std::min(owed, std::round(owed / monthsLeft / 10.0) * 10.0);
    double paid = m_random.below(100) < 86 ? instalment : std::floor(instalment * 0.5 / 10.0) * 10.0;
    if (settles)
        paid = owed;
    // Nothing paid and nothing given off would be no receipt at all.
    if (paid <= 0.0 && discount <= 0.0)
        paid = std::min(owed, 10.0);
    account.settled += discount + paid;
    account.balance = due - discount - paid;

    const int modeRoll = m_random.below(100);
    const QString mode = modeRoll < 55 ? QStringLiteral("Cash")
                       : modeRoll < 85 ? QStringLiteral("UPI")
                       : modeRoll < 90 ? QStringLiteral("Cheque")
                                       : QStringLiteral("Bank Transfer");
    const QString reference = modeRoll < 55
        ? QString()
        : QStringLiteral("TXN-%1-%2").arg(date.toString(QStringLiteral("yyMMdd")))
              .arg(++m_transactionCounter % 10000, 4, 10, QLatin1Char('0'));
    if (!run(receiptInsert, {student.admissionNo, account.grandTotal, discount, paid, account.balance, mode,
                             reference, date.toString(Qt::ISODate), sessionOf(date),
                             QString::fromLatin1(kClassNames[account.classIndex]),
                             QString::fromLatin1(kSections[student.section]), account.rollNo, student.name}))
        return false;
    const QVariant receiptId = receiptInsert.lastInsertId();
    for (int p = 0; p < m_lines; ++p) {
        if (!run(itemInsert, {receiptId, QString::fromLatin1(kParticulars[p]), amounts[p]}))
            return false;
        ++m_counts.receiptLines;
    }
    ++m_counts.receipts;
    m_counts.paidInTotal += paid;
    if (date == m_today) {
        ++m_counts.receiptsToday;
        m_counts.paidToday += paid;
    }
    return true;
}

} // namespace

namespace {

std::vector<Step> &stepList()
{
    static std::vector<Step> steps;
    return steps;
}

QStringList &stepReport()
{
    static QStringList lines;
    return lines;
}

} // namespace

StepContext::StepContext(const QSqlDatabase &db, const SchoolShape &shape, const QDate &firstDay, quint64 seed)
    : m_db(db)
    , m_shape(shape)
    , m_firstDay(firstDay)
    , m_random(seed)
{
}

bool StepContext::prepare(QSqlQuery &query, const QString &sql)
{
    query = QSqlQuery(m_db);
    if (query.prepare(sql))
        return true;
    m_error = sql + QStringLiteral(": ") + query.lastError().text();
    return false;
}

bool StepContext::run(QSqlQuery &query, const QVariantList &values)
{
    for (int position = 0; position < values.size(); ++position)
        query.bindValue(position, values.at(position));
    if (query.exec())
        return true;
    m_error = query.lastQuery() + QStringLiteral(": ") + query.lastError().text();
    return false;
}

bool StepContext::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery query;
    return prepare(query, sql) && run(query, values);
}

QVariantList StepContext::column(const QString &sql, const QVariantList &values)
{
    QVariantList result;
    QSqlQuery query;
    if (!prepare(query, sql) || !run(query, values))
        return result;
    while (query.next())
        result << query.value(0);
    return result;
}

StepRegistrar::StepRegistrar(int order, const char *name, StepFunction run)
{
    stepList().push_back(Step{order, QString::fromUtf8(name), std::move(run)});
}

std::vector<Step> registeredSteps()
{
    std::vector<Step> steps = stepList();
    std::stable_sort(steps.begin(), steps.end(), [](const Step &a, const Step &b) {
        return a.order != b.order ? a.order < b.order : a.name < b.name;
    });
    return steps;
}

QStringList lastStepReport()
{
    return stepReport();
}

SchoolShape shapeForScale(double scale, const QDate &today)
{
    SchoolShape shape;
    shape.studentsPerClass = std::max(1, int(std::lround(200 * scale)));
    shape.staff = std::max(1, int(std::lround(200 * scale)));
    shape.today = today;
    return shape;
}

bool fillSchool(const QSqlDatabase &db, const SchoolShape &shape, SchoolCounts *written, QString *error)
{
    // The program's own areas, with the running figures they keep (the
    // ledgers' totals among them): dropped before the rows and built once
    // over them at the end, as for the dashboard's.
    registerProgramSchema();
    QString lastError;
    if (!Schema::createSharedTables(db, &lastError)) {
        *error = QStringLiteral("Creating the shared tables failed: ") + lastError;
        return false;
    }

    ScopedTransaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.errorText();
        return false;
    }
    // The running figures are built once over the finished rows, as an
    // earlier version's file gets them at its first start: kept by their
    // triggers row by row, they would cost every receipt a look at its
    // session's receipts.
    {
        QSqlQuery drop(db);
        for (const QString &trigger : DashboardTotals::triggerNames()) {
            if (!drop.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(trigger))) {
                *error = drop.lastError().text();
                return false;
            }
        }
    }
    SchoolWriter school(db, shape);
    if (!(school.institution() && school.classes() && school.feeHeads() && school.staff() && school.students()
          && school.receipts())) {
        *error = school.error();
        return false;
    }
    stepReport().clear();
    const QDate firstDay = shape.today.addDays(-qint64(std::max(1, shape.years)) * kDaysPerYear + 1);
    for (const Step &step : registeredSteps()) {
        // FNV-1a of the name: the same seed whatever Qt's own hashing does.
        quint64 seed = 0xcbf29ce484222325ULL;
        for (const char byte : step.name.toUtf8())
            seed = (seed ^ quint8(byte)) * 0x100000001b3ULL;
        StepContext context(db, shape, firstDay, seed);
        if (!step.run(context)) {
            *error = step.name + QStringLiteral(": ") + context.error();
            return false;
        }
        stepReport() << context.reportLines();
    }
    // The start's own preparation, over the finished rows: every table,
    // index and trigger a first start would add, the running figures built
    // from the rows, the start's rows and the mark that says the file needs
    // nothing more. The first start of the bench school then costs what
    // every later one costs.
    if (const std::optional<SchoolFilePreparation::StartFailure> failure = SchoolFilePreparation::prepareQuietly(db)) {
        *error = QStringLiteral("Preparing the file as a start would failed: ") + failure->errorText;
        return false;
    }
    if (!transaction.commit()) {
        *error = transaction.errorText();
        return false;
    }
    if (written)
        *written = school.counts();
    return true;
}

} // namespace BenchData
