// The transfer certificate register's SQL and rules: its table, the student picker, the fetch and recording a certificate.
#include "students/transfercertificatedata.h"

#include "core/apppaths.h"
#include "core/masterlists.h"
#include "core/database.h"
#include "core/fieldtext.h"
#include "core/textformat.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace TransferCertificateData {

// Certificates are keyed by tc_no alone, so each number holds one row, while admission_no is not
// unique; that is why the lookup by student takes only the first row and recording first checks
// who holds a number. IF NOT EXISTS makes running this again harmless.
QString createTableStatement()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS issued_tcs (tc_no TEXT PRIMARY KEY, admission_no TEXT, "
                          "student_name TEXT, issue_date TEXT, reason TEXT, conduct TEXT, result TEXT)");
}

QList<StudentChoice> loadStudentChoices(const QSqlDatabase &db)
{
    // ORDER BY id DESC puts the most recently inserted admission first; each returned row becomes
    // one choice, and row.value gives an empty string for a missing column instead of failing.
    const RowsResult read = readTrimmedRows(
        db, QStringLiteral("SELECT admission_no, student_name FROM student_admissions ORDER BY id DESC"));
    QList<StudentChoice> choices;
    choices.reserve(read.rows.size());
    for (const QStringList &row : read.rows)
        choices.append({row.value(0), row.value(1)});
    return choices;
}

QString choiceText(const StudentChoice &choice)
{
    // Two blanks either side of the bar: admission "A1" and name "Ravi" give "A1  |  Ravi".
    return QStringLiteral("%1  |  %2").arg(choice.admissionNo, choice.name);
}

QString displayedBirthDate(const QString &stored)
{
    const QString text = stored.trimmed();
    // A stored "2010-03-07" parses and shows as "07-03-2010"; text in any other form, such as
    // "07/03/2010" or an empty value, fails to parse and is shown trimmed but otherwise unchanged.
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy")) : text;
}

bool fetchStudent(const QSqlDatabase &db, const QString &admissionNo, StudentParticulars *particulars)
{
    const RowsResult read = readTrimmedRows(
        db, QStringLiteral("SELECT student_name, father_name, mother_name, dob, class, tc_number "
                           "FROM student_admissions WHERE admission_no = :adm"),
        {{QStringLiteral(":adm"), admissionNo}});
    // A missing student and a failed read both return false and leave *particulars untouched, so
    // the caller cannot tell them apart.
    if (!read.ok || read.rows.isEmpty())
        return false;
    const QStringList &row = read.rows.first();
    particulars->name = row.value(0);
    particulars->father = row.value(1);
    particulars->mother = row.value(2);
    particulars->dob = displayedBirthDate(row.value(3));
    particulars->className = row.value(4);
    particulars->tcNumber = row.value(5);
    return true;
}

bool findIssuedCertificate(const QSqlDatabase &db, const QString &admissionNo, IssuedCertificate *certificate)
{
    QSqlQuery query(db);
    // The || short-circuits, so next() runs only after the query ran; only the first matching row
    // is read, and its values are taken untrimmed.
    if (!runBound(query, QStringLiteral("SELECT tc_no, issue_date, reason, conduct, result FROM issued_tcs "
                                        "WHERE admission_no = :adm"),
                  {{QStringLiteral(":adm"), admissionNo}})
        || !query.next())
        return false;
    certificate->tcNo = query.value(0).toString();
    certificate->issueDate = query.value(1).toString();
    certificate->reason = query.value(2).toString();
    certificate->conduct = query.value(3).toString();
    certificate->result = query.value(4).toString();
    return true;
}

namespace {

// The texts the operator types; the particulars come from the admission
// record, the conduct from the form's own list.
QList<FieldText::Field> typedTexts(const CertificateRecord &record)
{
    // The number is checked as a Code and the two free texts as a Line; conduct is left out
    // because the form supplies it from its own list.
    return {{QStringLiteral("TC number"), record.tcNo, FieldText::Kind::Code},
            {QStringLiteral("leaving reason"), record.reason, FieldText::Kind::Line},
            {QStringLiteral("board or exam result"), record.result, FieldText::Kind::Line}};
}

} // namespace

QString textRefusal(const CertificateRecord &record)
{
    return FieldText::refusal(typedTexts(record));
}

RecordResult recordCertificate(const QSqlDatabase &db, const CertificateRecord &record)
{
    RecordResult result;
    // The refusal is checked before the transaction opens, so refused texts cause no read or
    // write; result.error carries the refusal's words.
    if (FieldText::refuse(typedTexts(record), &result.error)) {
        result.outcome = RecordOutcome::Refused;
        return result;
    }
    // Every early return after this point leaves without a commit, so the outcome keeps its
    // default, Failed.
    ScopedTransaction transaction(db);
    if (!transaction.isActive()) {
        result.error = transaction.errorText();
        return result;
    }

    QSqlQuery holder(db);
    holder.prepare(QStringLiteral("SELECT admission_no, student_name FROM issued_tcs WHERE tc_no = ?"));
    holder.addBindValue(record.tcNo);
    if (!holder.exec()) {
        result.error = holder.lastError().text();
        return result;
    }
    // A number held by admission "A2" while recording for "A1" gives NumberTaken, naming A2 and
    // its student; a number held by A1 itself, or by no one, goes on. The comparison is exact, so
    // admission numbers that differ only in spacing count as different holders.
    if (holder.next() && holder.value(0).toString() != record.admissionNo) {
        result.outcome = RecordOutcome::NumberTaken;
        result.holderAdmissionNo = holder.value(0).toString();
        result.holderName = holder.value(1).toString();
        return result;
    }
    // Ends the read so it does not stay active on the connection while the insert runs.
    holder.finish();

    QSqlQuery insert(db);
    // On a tc_no conflict SQLite's INSERT OR REPLACE deletes the old row and inserts this one;
    // after the holder check, the only row it can replace is this student's own earlier row under
    // the same number.
    if (!insert.prepare(QStringLiteral("INSERT OR REPLACE INTO issued_tcs (tc_no, admission_no, student_name, "
                                       "issue_date, reason, conduct, result) VALUES (?,?,?,?,?,?,?)"))) {
        result.error = insert.lastError().text();
        return result;
    }
    insert.addBindValue(record.tcNo);
    insert.addBindValue(record.admissionNo);
    insert.addBindValue(record.studentName);
    // The issue date is stored in the form toStoredDate gives; the lookup by student returns that
    // stored text unchanged.
    insert.addBindValue(toStoredDate(record.issueDate));
    insert.addBindValue(record.reason);
    insert.addBindValue(record.conduct);
    insert.addBindValue(record.result);
    if (!insert.exec()) {
        result.error = insert.lastError().text();
        return result;
    }

    if (!transaction.commit()) {
        result.error = transaction.errorText();
        return result;
    }
    // Recorded is set only after the commit has succeeded.
    result.outcome = RecordOutcome::Recorded;
    return result;
}

QString suggestedPdfName(const QString &admissionNo, const QString &studentName)
{
    // The name is passed through fileNamePart and then has its blanks turned into underscores, so
    // "Ravi Kumar" becomes "Ravi_Kumar" in "TC_<admission>_Ravi_Kumar.pdf".
    QString name = AppPaths::fileNamePart(studentName);
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return QStringLiteral("TC_%1_%2.pdf").arg(AppPaths::fileNamePart(admissionNo), name);
}

} // namespace TransferCertificateData
