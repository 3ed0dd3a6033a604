// The admission register's SQL: the student record, the lists it offers, reading, searching, saving and removing students.
#include "students/studentadmissiondata.h"

#include "core/refusalwords.h"
#include "core/database.h"
#include "core/documentnumber.h"
#include "core/textformat.h"
#include "students/studentnumbering.h"
#include "students/studentphoto.h"
#include "students/studentsessions.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace StudentAdmissionData {

namespace {

QStringList readColumn(const QSqlDatabase &db, const QString &sql)
{
    QStringList values;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql))
        return values;
    while (query.next())
        values << query.value(0).toString();
    return values;
}

// Settles one offered number in the values (see OfferedNumbers); false with
// the driver's text when a look-up failed.
bool settleOffered(const QSqlDatabase &db, StudentRecord *values, const QString &column, const QString &offered,
                   const std::function<QString()> &nextByRule, QString *error)
{
    const QString current = values->value(column).toString();
    if (offered.isEmpty() || current != offered)
        return true;
    // Column names are the program's own constants.
    const DocumentNumber::Settled settled = DocumentNumber::settle(
        db, QStringLiteral("SELECT 1 FROM student_admissions WHERE %1 = ? LIMIT 1").arg(column), current,
        [&nextByRule] { return DocumentNumber::split(nextByRule()).counter; });
    if (!settled.ok) {
        *error = settled.error;
        // A taken number without a counter to move on is left to the insert.
        return error->isEmpty();
    }
    values->insert(column, settled.number);
    return true;
}

// Runs the save statement with the 26 values in transaction; a write that
// touches no row fails when mustTouchRow is set. Offered numbers are
// settled first, under the write lock.
SaveResult runSave(const QSqlDatabase &db, const QString &sql, StudentRecord values, bool mustTouchRow,
                   const BeforeCommit &beforeCommit, const OfferedNumbers &offered = {})
{
    SaveResult result;
    ScopedTransaction transaction(db);
    if (!transaction.isActive()) {
        result.error = transaction.errorText();
        return result;
    }
    const QString admissionColumn = QStringLiteral("admission_no");
    const QString typedAdmissionNo = values.value(admissionColumn).toString();
    if (!settleOffered(db, &values, admissionColumn, offered.admissionNo,
                       [&] { return StudentNumbering::nextAdmissionNumber(db, offered.today); }, &result.error))
        return result;
    // The photo is named after the number the record is stored under.
    const QString settledNo = values.value(admissionColumn).toString();
    const QString photoColumn = QStringLiteral("photo_path");
    if (settledNo != typedAdmissionNo
        && values.value(photoColumn).toString() == StudentPhoto::photoPathFor(typedAdmissionNo))
        values.insert(photoColumn, StudentPhoto::photoPathFor(settledNo));
    if (!settleOffered(db, &values, QStringLiteral("tc_number"), offered.tcNumber,
                       [&] { return StudentNumbering::nextCertificateNumber(db, offered.today); }, &result.error))
        return result;

    // An update is the form's correction: a session changed here is the
    // session the student holds now, not a year the student has passed.
    QSqlError sessionError;
    if (mustTouchRow
        && !StudentSessions::moveCorrectedSession(db, values.value(admissionColumn).toString(),
                                                  values.value(QStringLiteral("session")).toString(), &sessionError)) {
        result.error = sessionError.text();
        return result;
    }

    QSqlQuery query(db);
    if (!query.prepare(sql)) {
        result.error = query.lastError().text();
        return result;
    }
    for (const QString &column : savedColumns())
        query.addBindValue(values.value(column));
    if (!query.exec()) {
        result.error = RefusalWords::explain(
            db, query.lastError(),
            RefusalWords::Subject::writing(QStringLiteral("student_admissions"),
                                           {{admissionColumn, values.value(admissionColumn)}}));
        return result; // the transaction rolls back as it goes out of scope
    }
    if (mustTouchRow && query.numRowsAffected() < 1) {
        result.error = missingRecordText(values.value(QStringLiteral("admission_no")).toString());
        return result;
    }
    if (beforeCommit && !beforeCommit(values, &result.error)) {
        result.beforeCommitFailed = true;
        return result;
    }
    if (!transaction.commit()) {
        result.error = transaction.errorText();
        return result;
    }
    result.ok = true;
    result.stored = values;
    return result;
}

} // namespace

QString createTableStatement()
{
    return QStringLiteral(
        "CREATE TABLE IF NOT EXISTS student_admissions (id INTEGER PRIMARY KEY AUTOINCREMENT, admission_date TEXT, "
        "admission_no TEXT UNIQUE, class TEXT, section TEXT, roll_no TEXT, session TEXT, student_name TEXT, dob TEXT, "
        "gender TEXT, blood_group TEXT, caste TEXT, aadhar_no TEXT, father_name TEXT, occupation TEXT, mother_name "
        "TEXT, mobile TEXT, email TEXT, current_address TEXT, permanent_address TEXT, passing_years TEXT, "
        "previous_school TEXT, previous_class TEXT, passing_percentage TEXT, grade TEXT, tc_number TEXT, photo_path "
        "TEXT)");
}

QStringList loadClassNames(const QSqlDatabase &db)
{
    return readColumn(db, QStringLiteral("SELECT class_name FROM classes ORDER BY id"));
}

QStringList loadSectionNames(const QSqlDatabase &db)
{
    return readColumn(db, QStringLiteral("SELECT DISTINCT section_name FROM sections_table ORDER BY section_name"));
}

QStringList tableColumns()
{
    return {QStringLiteral("admission_no"),      QStringLiteral("admission_date"),
            QStringLiteral("session"),           QStringLiteral("roll_no"),
            QStringLiteral("student_name"),      QStringLiteral("class"),
            QStringLiteral("section"),           QStringLiteral("dob"),
            QStringLiteral("gender"),            QStringLiteral("blood_group"),
            QStringLiteral("caste"),             QStringLiteral("aadhar_no"),
            QStringLiteral("father_name"),       QStringLiteral("mother_name"),
            QStringLiteral("occupation"),        QStringLiteral("mobile"),
            QStringLiteral("email"),             QStringLiteral("current_address"),
            QStringLiteral("permanent_address"), QStringLiteral("previous_school"),
            QStringLiteral("previous_class"),    QStringLiteral("passing_years"),
            QStringLiteral("passing_percentage"), QStringLiteral("grade"),
            QStringLiteral("tc_number")};
}

QStringList tableHeaders()
{
    return {QStringLiteral("Admission No"), QStringLiteral("Date"),         QStringLiteral("Academic Year"),
            QStringLiteral("Roll No"),      QStringLiteral("Name"),         QStringLiteral("Class"),
            QStringLiteral("Section"),      QStringLiteral("DOB"),          QStringLiteral("Gender"),
            QStringLiteral("Blood Group"),  QStringLiteral("Caste"),        QStringLiteral("Aadhar No"),
            QStringLiteral("Father's Name"), QStringLiteral("Mother's Name"), QStringLiteral("Occupation"),
            QStringLiteral("Contact"),      QStringLiteral("Email"),        QStringLiteral("Current Address"),
            QStringLiteral("Perm Address"), QStringLiteral("Prev School"),  QStringLiteral("Prev Class"),
            QStringLiteral("Passing Year"), QStringLiteral("Passing %"),    QStringLiteral("Grade"),
            QStringLiteral("TC Number"),    QStringLiteral("Action")};
}

namespace {

// What a search looks in: the name, the numbers, the mobile and the parents' names.
const char kSearchCondition[] = "student_name LIKE :s1 ESCAPE '\\' OR admission_no LIKE :s2 ESCAPE '\\' "
                                "OR mobile LIKE :s3 ESCAPE '\\' OR roll_no LIKE :s4 ESCAPE '\\' "
                                "OR father_name LIKE :s5 ESCAPE '\\' OR mother_name LIKE :s6 ESCAPE '\\'";

} // namespace

KeyList studentKeys(const QSqlDatabase &db)
{
    return readKeys(db, QStringLiteral("SELECT id FROM student_admissions ORDER BY id DESC"));
}

KeyList searchStudentKeys(const QSqlDatabase &db, const QString &text)
{
    const QString pattern = containsPattern(text);
    Bindings values;
    for (int place = 1; place <= 6; ++place)
        values << qMakePair(QStringLiteral(":s%1").arg(place), QVariant(pattern));
    return readKeys(db,
                    QStringLiteral("SELECT id FROM student_admissions WHERE %1 ORDER BY id DESC")
                        .arg(QLatin1String(kSearchCondition)),
                    values);
}

StudentRows studentRowsOf(const QSqlDatabase &db, const QList<qint64> &keys)
{
    // The table's columns only: every value read costs a conversion in the driver.
    return readRowsOfKeys(db, QStringLiteral("student_admissions"), QStringLiteral("id"), tableColumns(), keys,
                          RowText::AsStored);
}

bool findStudent(const QSqlDatabase &db, const QString &admissionNo, StudentRecord *record)
{
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("SELECT * FROM student_admissions WHERE admission_no = ?")))
        return false;
    query.addBindValue(admissionNo);
    if (!query.exec() || !query.next())
        return false;
    const QSqlRecord columns = query.record();
    record->clear();
    for (int i = 0; i < columns.count(); ++i)
        record->insert(columns.fieldName(i), query.value(i));
    return true;
}

QStringList savedColumns()
{
    return {QStringLiteral("admission_date"),  QStringLiteral("class"),           QStringLiteral("section"),
            QStringLiteral("roll_no"),         QStringLiteral("session"),         QStringLiteral("student_name"),
            QStringLiteral("dob"),             QStringLiteral("gender"),          QStringLiteral("blood_group"),
            QStringLiteral("caste"),           QStringLiteral("aadhar_no"),       QStringLiteral("father_name"),
            QStringLiteral("occupation"),      QStringLiteral("mother_name"),     QStringLiteral("mobile"),
            QStringLiteral("email"),           QStringLiteral("current_address"), QStringLiteral("permanent_address"),
            QStringLiteral("passing_years"),   QStringLiteral("previous_school"), QStringLiteral("previous_class"),
            QStringLiteral("passing_percentage"), QStringLiteral("grade"),       QStringLiteral("tc_number"),
            QStringLiteral("photo_path"),      QStringLiteral("admission_no")};
}

QString storedChoice(const QString &comboText)
{
    return comboText == kSelectPlaceholder ? QStringLiteral("") : comboText;
}

SaveResult insertStudent(const QSqlDatabase &db, const StudentRecord &values, const BeforeCommit &beforeCommit,
                         const OfferedNumbers &offered)
{
    return runSave(db,
                   QStringLiteral("INSERT INTO student_admissions (admission_date, class, section, roll_no, session, "
                                  "student_name, dob, gender, blood_group, caste, aadhar_no, father_name, occupation, "
                                  "mother_name, mobile, email, current_address, permanent_address, passing_years, "
                                  "previous_school, previous_class, passing_percentage, grade, tc_number, photo_path, "
                                  "admission_no) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                   values, false, beforeCommit, offered);
}

SaveResult updateStudent(const QSqlDatabase &db, const StudentRecord &values, const BeforeCommit &beforeCommit)
{
    return runSave(db,
                   QStringLiteral("UPDATE student_admissions SET admission_date=?, class=?, section=?, roll_no=?, "
                                  "session=?, student_name=?, dob=?, gender=?, blood_group=?, caste=?, aadhar_no=?, "
                                  "father_name=?, occupation=?, mother_name=?, mobile=?, email=?, current_address=?, "
                                  "permanent_address=?, passing_years=?, previous_school=?, previous_class=?, "
                                  "passing_percentage=?, grade=?, tc_number=?, photo_path=? WHERE admission_no=?"),
                   values, true, beforeCommit);
}

SaveResult deleteStudent(const QSqlDatabase &db, const QString &admissionNo)
{
    SaveResult result;
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("DELETE FROM student_admissions WHERE admission_no = ?"))) {
        result.error = query.lastError().text();
        return result;
    }
    query.addBindValue(admissionNo);
    if (!query.exec()) {
        result.error = saveFailureText(query.lastError());
        return result;
    }
    if (query.numRowsAffected() < 1) {
        result.error = missingRecordText(admissionNo);
        return result;
    }
    result.ok = true;
    return result;
}

QString missingRecordText(const QString &admissionNo)
{
    return QStringLiteral("No student record with Admission No \"%1\" exists any more; it may have been removed "
                          "elsewhere. Nothing was changed.")
        .arg(admissionNo);
}

} // namespace StudentAdmissionData
