// The admission register's SQL: the student record, the lists it offers, reading, searching, saving and removing students.
#include "students/studentadmissiondata.h"

#include "core/refusalwords.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/documentnumber.h"
#include "core/preparedstatements.h"
#include "core/textformat.h"
#include "students/studentnumbering.h"
#include "students/studentphoto.h"
#include "students/sessionmove.h"
#include "students/sessionmovewords.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace StudentAdmissionData {

namespace {

// Runs the statement and collects the first column of each row as text; a statement that fails to
// run gives an empty list, so the combo loaders cannot tell a failed read from an empty table.
// Forward-only suffices because the rows are read in a single pass.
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
bool settleOffered(StudentRecord *values, const QString &column, const QString &offered,
                   const std::function<DocumentNumber::Settled(const QString &)> &settle, QString *error)
{
    // Only a number still equal to its offer is settled. With an offer of A, a form holding A is
    // checked and may move on, while a form holding B (typed over) or an empty offer is left
    // untouched and counts as success.
    const QString current = values->value(column).toString();
    if (offered.isEmpty() || current != offered)
        return true;
    const DocumentNumber::Settled settled = settle(current);
    if (!settled.ok) {
        *error = settled.error;
        // A taken number without a counter to move on is left to the insert.
        return error->isEmpty();
    }
    // The settled number replaces the offered one in the values, so everything after this, such as
    // the photo path and the insert, uses it.
    values->insert(column, settled.number);
    return true;
}

// The four columns of the student's year, which the year's one door writes
// (SessionMove); a save writes the others itself.
bool isYearColumn(const QString &column)
{
    // Exactly these four columns are left out of the column lists that insertStudent and
    // updateStudent build themselves, because SessionMove writes them.
    return column == QLatin1String("session") || column == QLatin1String("class")
        || column == QLatin1String("section") || column == QLatin1String("roll_no");
}

SessionMove::Place placeOf(const StudentRecord &values)
{
    // The target place is read in the order session, class, section, roll number; a key missing
    // from the values reads as an empty string.
    return {values.value(QStringLiteral("session")).toString(), values.value(QStringLiteral("class")).toString(),
            values.value(QStringLiteral("section")).toString(), values.value(QStringLiteral("roll_no")).toString()};
}

// Why the student's record could not be written, in the office's words.
QString writeRefusal(const QSqlDatabase &db, const QSqlError &error, const StudentRecord &values)
{
    // The refusal names the table and the admission number being written, so the explanation can
    // point at that record.
    const QString column = QStringLiteral("admission_no");
    return RefusalWords::explain(
        db, error, RefusalWords::Subject::writing(QStringLiteral("student_admissions"), {{column, values.value(column)}}));
}

// Runs the caller's step and commits; the result then holds the values.
SaveResult finishSave(ScopedTransaction &transaction, const StudentRecord &values, const BeforeCommit &beforeCommit,
                      SaveResult result)
{
    // An empty BeforeCommit is skipped. A failing one returns before the commit, so the record
    // written earlier is rolled back when the transaction leaves scope in the caller.
    if (beforeCommit && !beforeCommit(values, &result.error)) {
        result.beforeCommitFailed = true;
        return result;
    }
    // ok stays false on a failed commit, and the error carries the transaction's own text.
    if (!transaction.commit()) {
        result.error = transaction.errorText();
        return result;
    }
    result.ok = true;
    // stored receives the values after settling, so the caller sees the admission number,
    // certificate number and photo path actually written.
    result.stored = values;
    return result;
}

} // namespace

// The UNIQUE constraint on admission_no is what a typed admission number that is already taken
// fails on at insert.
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
    // Ordering by id keeps the classes in the order they were added, which is the list order the
    // combo shows.
    return readColumn(db, QStringLiteral("SELECT class_name FROM classes ORDER BY id"));
}

QStringList loadSectionNames(const QSqlDatabase &db)
{
    // DISTINCT merges a section name used by several classes into a single entry, and the list is
    // sorted by name rather than by class.
    return readColumn(db, QStringLiteral("SELECT DISTINCT section_name FROM sections_table ORDER BY section_name"));
}

QStringList tableColumns()
{
    // There are 25 columns, and their order must match the first 25 entries of tableHeaders(),
    // since column i of the table shows value i of a row.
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
    // The 26th header, at index 25, has no record column; it heads the cell that
    // createProfileButton fills.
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
    // Ordering by id descending puts the most recently inserted records first.
    return readKeys(db, QStringLiteral("SELECT id FROM student_admissions ORDER BY id DESC"));
}

KeyList searchStudentKeys(const QSqlDatabase &db, const QString &text)
{
    // One pattern serves all six LIKE tests, and the backslash is the escape character the
    // condition declares for each of them.
    const QString pattern = containsPattern(text);
    Bindings values;
    // Each LIKE has its own named placeholder, :s1 to :s6, so the same pattern is bound six times;
    // this count must match kSearchCondition.
    for (int place = 1; place <= 6; ++place)
        values << qMakePair(QStringLiteral(":s%1").arg(place), QVariant(pattern));
    return readKeys(db,
                    QStringLiteral("SELECT id FROM student_admissions WHERE %1 ORDER BY id DESC")
                        .arg(QLatin1String(kSearchCondition)),
                    values);
}

// Only the rows of the given keys are read, returned in the order of those keys.
StudentRows studentRowsOf(const QSqlDatabase &db, const QList<qint64> &keys)
{
    // The table's columns only: every value read costs a conversion in the driver.
    return readRowsOfKeys(db, QStringLiteral("student_admissions"), QStringLiteral("id"), tableColumns(), keys,
                          RowText::AsStored);
}

bool findStudent(const QSqlDatabase &db, const QString &admissionNo, StudentRecord *record)
{
    QSqlQuery query(db);
    // A statement that cannot be prepared returns false before the record is touched.
    if (!query.prepare(QStringLiteral("SELECT * FROM student_admissions WHERE admission_no = ?")))
        return false;
    query.addBindValue(admissionNo);
    // A failed query or a missing admission number returns false with the caller's record still
    // holding its previous contents, because clearing happens only after a row is found.
    if (!query.exec() || !query.next())
        return false;
    const QSqlRecord columns = query.record();
    record->clear();
    // Every column of SELECT * is copied, including id and photo_path, under the driver's field
    // names.
    for (int i = 0; i < columns.count(); ++i)
        record->insert(columns.fieldName(i), query.value(i));
    return true;
}

QStringList savedColumns()
{
    // There are 26 columns. The insert keeps 22 of them beside the year and the update sets 21,
    // the admission number serving only as the key in the update.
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
    // Only the exact placeholder text becomes empty; any other text, including an empty one, is
    // stored as shown.
    return comboText == kSelectPlaceholder ? QStringLiteral("") : comboText;
}

SessionMove::Change yearChange(const StudentRecord &values)
{
    // Only the admission number, the student's name and the target place are filled in; the rest
    // of the change is left as constructed.
    SessionMove::Change change;
    change.admissionNo = values.value(QStringLiteral("admission_no")).toString();
    change.studentName = values.value(QStringLiteral("student_name")).toString();
    change.to = placeOf(values);
    return change;
}

SessionMove::Change newChildChange(const StudentRecord &values)
{
    SessionMove::Change change = yearChange(values);
    // The only difference from yearChange: the change is marked as a child entering, not an
    // existing student moving.
    change.newChild = true;
    return change;
}

SaveResult insertStudent(const QSqlDatabase &db, StudentRecord values, const BeforeCommit &beforeCommit,
                         const OfferedNumbers &offered)
{
    SaveResult result;
    ScopedTransaction transaction(db);
    // When no transaction could be started, nothing is written and the transaction's error is
    // returned.
    if (!transaction.isActive()) {
        result.error = transaction.errorText();
        return result;
    }
    const QString admissionColumn = QStringLiteral("admission_no");
    // The number as it came from the form is kept so the photo path can be compared with it after
    // settling.
    const QString typedAdmissionNo = values.value(admissionColumn).toString();
    // An offered admission number moves on past one a removed student's
    // receipts or marks hold, as past one another desk took.
    const auto counterOf = [](const QString &number) { return DocumentNumber::split(number).counter; };
    // The admission number is checked with StudentNumbering's own test of a taken number; the
    // certificate number below is checked only against student_admissions.
    if (!settleOffered(&values, admissionColumn, offered.admissionNo,
                       [&](const QString &current) {
                           return DocumentNumber::settle(
                               current, [&] { return counterOf(StudentNumbering::nextAdmissionNumber(db, offered.today)); },
                               [&](const QString &number) { return StudentNumbering::admissionNumberTaken(db, number); });
                       },
                       &result.error))
        return result;
    // The photo is named after the number the record is stored under.
    const QString settledNo = values.value(admissionColumn).toString();
    const QString photoColumn = QStringLiteral("photo_path");
    // The photo path follows the number only when it is the default path for the typed number. For
    // example, typed N settled to M with path photoPathFor(N) becomes photoPathFor(M), while any
    // other path stays as it is. The file itself is copied later, by BeforeCommit, from the stored
    // values.
    if (settledNo != typedAdmissionNo
        && values.value(photoColumn).toString() == StudentPhoto::photoPathFor(typedAdmissionNo))
        values.insert(photoColumn, StudentPhoto::photoPathFor(settledNo));
    // A certificate number counts as taken here only when another student record holds it in
    // tc_number.
    if (!settleOffered(&values, QStringLiteral("tc_number"), offered.tcNumber,
                       [&](const QString &current) {
                           return DocumentNumber::settle(
                               db, QStringLiteral("SELECT 1 FROM student_admissions WHERE tc_number = ? LIMIT 1"),
                               current,
                               [&] { return counterOf(StudentNumbering::nextCertificateNumber(db, offered.today)); });
                       },
                       &result.error))
        return result;

    // A number is one child in any letter case and spacing: a new student
    // never takes a number that another student or a removed student's
    // receipts or marks hold.
    const QDate today = offered.today.isValid() ? offered.today : Clock::today();
    // There are three outcomes: no value means the look-up failed with result.error set, an empty
    // string means the number is free, and any other text is the refusal.
    const std::optional<QString> taken =
        StudentNumbering::takenNumberRefusal(db, values.value(admissionColumn).toString(), today, &result.error);
    if (!taken)
        return result;
    // refused separates a refusal in words from a driver failure, so the form can show it as an
    // answer rather than an error.
    if (!taken->isEmpty()) {
        result.refused = true;
        result.error = *taken;
        return result;
    }

    // The child's year is written by the year's one door, with the record.
    SessionMove::Plan year;
    // The year is planned inside the same transaction, so a failed plan returns and leaves nothing
    // written.
    if (!SessionMove::plan(db, newChildChange(values), today, &year, &result.error, SessionMove::Reading::Facts))
        return result;
    // Unlike the update, admission_no stays among these columns, because the new row needs it.
    QList<QPair<QString, QVariant>> others;
    for (const QString &column : savedColumns()) {
        if (!isYearColumn(column))
            others << qMakePair(column, values.value(column));
    }
    QSqlError failed;
    // The year columns and these 22 others are written together as a single row; a failure is
    // explained through writeRefusal.
    if (!SessionMove::admit(db, year, others, &failed)) {
        result.error = writeRefusal(db, failed, values);
        return result; // the transaction rolls back as it goes out of scope
    }
    return finishSave(transaction, values, beforeCommit, result);
}

SaveResult updateStudent(const QSqlDatabase &db, StudentRecord values, const BeforeCommit &beforeCommit,
                         const SessionMove::Plan &year, SessionMove::Answer answer)
{
    SaveResult result;
    // The record's columns and its year are written in a single transaction, so a refused move
    // also undoes the column update before it.
    ScopedTransaction transaction(db);
    if (!transaction.isActive()) {
        result.error = transaction.errorText();
        return result;
    }
    const QString admissionColumn = QStringLiteral("admission_no");
    // Every column but the year's, which the year's one door writes below.
    QStringList assignments;
    Bindings bound;
    // Building the assignment from the column name, "%1 = :%1" turns dob into "dob = :dob", giving
    // 21 assignments in all.
    for (const QString &column : savedColumns()) {
        if (isYearColumn(column) || column == admissionColumn)
            continue;
        assignments << QStringLiteral("%1 = :%1").arg(column);
        bound << qMakePair(QStringLiteral(":") + column, values.value(column));
    }
    // The key is bound last, to the WHERE placeholder only, so an update never changes a student's
    // admission number.
    bound << qMakePair(QStringLiteral(":admission_no"), values.value(admissionColumn));
    KeptStatement update(db, QStringLiteral("UPDATE student_admissions SET %1 WHERE admission_no = :admission_no")
                                 .arg(assignments.join(QLatin1String(", "))));
    if (!update.run(bound)) {
        result.error = writeRefusal(db, update.query().lastError(), values);
        return result;
    }
    // No row matched, so the record no longer exists, for example because another desk deleted it;
    // the failure returns before any year is applied.
    if (update.query().numRowsAffected() < 1) {
        result.error = missingRecordText(values.value(admissionColumn).toString());
        return result;
    }
    // apply runs after the column update within the same transaction. A refusal or an error
    // returns without committing, which discards the update as well.
    const SessionMove::Applied applied = SessionMove::apply(db, year, answer);
    if (!applied.ok) {
        result.refused = applied.refused;
        result.error = applied.refused ? applied.words : applied.error;
        return result;
    }
    // moveWords describes what the move did to the years on file, and it is set before the
    // caller's step and the commit.
    result.moveWords = SessionMove::savedText(year, answer, applied);
    return finishSave(transaction, values, beforeCommit, result);
}

SaveResult deleteStudent(const QSqlDatabase &db, const QString &admissionNo)
{
    SaveResult result;
    // The delete is a single statement run without its own transaction.
    QSqlQuery query(db);
    // A failed prepare returns the driver's raw text, while a failed run is passed through
    // saveFailureText.
    if (!query.prepare(QStringLiteral("DELETE FROM student_admissions WHERE admission_no = ?"))) {
        result.error = query.lastError().text();
        return result;
    }
    query.addBindValue(admissionNo);
    if (!query.exec()) {
        result.error = saveFailureText(query.lastError());
        return result;
    }
    // Zero rows deleted is reported like a missing record, so removing a student twice fails the
    // second time.
    if (query.numRowsAffected() < 1) {
        result.error = missingRecordText(admissionNo);
        return result;
    }
    result.ok = true;
    return result;
}

QString deleteQuestionNote(const QString &admissionNo, const SessionMove::Holdings &holdings)
{
    // Each part is separated by a blank line, and the result begins with one, so it can be
    // appended straight after the question; it is empty when nothing stays on file and nothing is
    // owed.
    QStringList lines;
    if (holdings.holdsRecords())
        lines << QStringLiteral("%1 holds %2. What it holds stays on file under this number, which will not be "
                                "given to another student.")
                     .arg(admissionNo, holdings.recordsText());
    // The amount owed is mentioned only when it is above zero, converted from paise to rupees
    // before formatting.
    if (holdings.duePaise > 0)
        lines << QStringLiteral("The student still owes %1, which no list will show once the record is deleted.")
                     .arg(formatRupees(fromPaise(holdings.duePaise)));
    return lines.isEmpty() ? QString() : QStringLiteral("\n\n") + lines.join(QStringLiteral("\n\n"));
}

QString deletedNote(const QString &admissionNo, const SessionMove::Holdings &holdings)
{
    // Unlike the question, the note after deletion speaks only of the records kept, not of dues.
    if (!holdings.holdsRecords())
        return QString();
    return QStringLiteral("\n\n%1 keeps %2 on file; the number will not be given to another student.")
        .arg(admissionNo, holdings.recordsText());
}

AcademicSession::Choice admissionSessions(const QSqlDatabase &db, const QDate &today)
{
    // The institution's choice is the starting point; the session named in the profile overrides
    // its proposal only below.
    AcademicSession::Choice sessions = AcademicSession::choice(db, today);
    const QString profile = AcademicSession::profileSession(db, today);
    // The office's saved choice stands: a session the profile names before
    // it begins is where the coming year's children are admitted.
    if (!AcademicSession::hasBegun(profile, today)) {
        sessions.proposed = profile;
        if (!sessions.sessions.contains(profile))
            sessions.sessions << profile;
    }
    return sessions;
}

QString editedYearText(const SessionMove::Year &heldYear, const QString &chosen, bool chosenRecorded)
{
    const QString held = heldYear.session;
    // Same and Back return their own texts; Forward and Unordered fall through to the shared text
    // after the switch.
    switch (SessionMove::direction(held, chosen)) {
    case SessionMove::Direction::Same:
        return QStringLiteral("Editing the %1 record, the year the student is in.").arg(chosen);
    case SessionMove::Direction::Back:
        // A year already recorded is edited in place, and the text names where the student
        // currently is; the place is shown in brackets only when it is not empty.
        if (chosenRecorded) {
            const QString place = heldYear.placeText();
            return QStringLiteral("Editing the %1 record. The student is in %2%3, which a correction keeps as it is.")
                .arg(chosen, held, place.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(place));
        }
        return QStringLiteral("No %1 record is on file: saving asks whether to record %1 alone or to move the student "
                              "back from %2.")
            .arg(chosen, held);
    case SessionMove::Direction::Forward:
    case SessionMove::Direction::Unordered:
        break;
    }
    // A record with no held session has nothing to move from, so the text only names the chosen
    // year.
    if (held.trimmed().isEmpty())
        return QStringLiteral("Editing the %1 record.").arg(chosen);
    // Any other case is a move, and the text warns that the roll number is given again in the new
    // class.
    return QStringLiteral("Saving moves the student from %1 to %2; the roll number is given in the new class.")
        .arg(held, chosen);
}

QString missingRecordText(const QString &admissionNo)
{
    // The wording comes from SessionMove, so the update, the delete and a move report a vanished
    // record in the same words.
    return SessionMove::goneText(admissionNo);
}

} // namespace StudentAdmissionData
