// The transfer certificate register's SQL and rules: its table, the student picker, the fetch and recording a certificate.
#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace TransferCertificateData {

// The register's own CREATE statement for issued_tcs.
QString createTableStatement();

// A student offered by the picker.
struct StudentChoice
{
    QString admissionNo; // trimmed
    QString name;        // trimmed
};

// Every student, newest admission first. Empty when the read fails.
QList<StudentChoice> loadStudentChoices(const QSqlDatabase &db);

// "ADM-2026-001  |  Asha Rao": the picker's text of a student.
QString choiceText(const StudentChoice &choice);

// The particulars a certificate takes from the admission record, trimmed.
struct StudentParticulars
{
    QString name;
    QString father;
    QString mother;
    QString dob; // as the form shows it: "dd-MM-yyyy", or as stored when it is not "yyyy-MM-dd"
    QString className;
    QString tcNumber; // the number given at admission; empty when none
};

// The date of birth as the form shows it.
QString displayedBirthDate(const QString &stored);

// The student with exactly this admission number; false when the read fails
// or finds none.
bool fetchStudent(const QSqlDatabase &db, const QString &admissionNo, StudentParticulars *particulars);

// A certificate recorded for a student, values as stored.
struct IssuedCertificate
{
    QString tcNo;
    QString issueDate; // "yyyy-MM-dd"
    QString reason;
    QString conduct;
    QString result;
};

// The first certificate the database returns for the student; false when
// there is none or the read fails (both count as "no certificate yet").
bool findIssuedCertificate(const QSqlDatabase &db, const QString &admissionNo, IssuedCertificate *certificate);

// What a print or export records.
struct CertificateRecord
{
    QString tcNo;        // as typed, untrimmed
    QString admissionNo; // the fetched student's
    QString studentName;
    QDate issueDate;
    QString reason;
    QString conduct;
    QString result;
};

// Why the texts typed into the certificate (its number, the reason for
// leaving, the result) may not be recorded and printed, in the operator's
// words (FieldText::refusal: a control character, half a character, past
// its bound); empty when they may.
QString textRefusal(const CertificateRecord &record);

enum class RecordOutcome {
    Recorded,    // stored; a row of the same student under this number was replaced
    Refused,     // a typed text may not be stored (textRefusal): nothing stored
    NumberTaken, // another student's certificate carries this number: nothing stored
    Failed,      // the database refused: nothing stored
};

struct RecordResult
{
    RecordOutcome outcome = RecordOutcome::Failed;
    QString error;             // the driver's text when Failed; the refusal's words when Refused
    QString holderAdmissionNo; // when NumberTaken: whose certificate it is
    QString holderName;
};

// Records the certificate under its number in one transaction. A number is
// the key of one student's certificate: recording it again for that student
// replaces the row, while a number already issued to another student is
// refused rather than taken over, so no issued certificate is lost. Typed
// texts textRefusal refuses are Refused before anything is read.
RecordResult recordCertificate(const QSqlDatabase &db, const CertificateRecord &record);

// "TC_<admission number>_<name with blanks as _>.pdf".
QString suggestedPdfName(const QString &admissionNo, const QString &studentName);

} // namespace TransferCertificateData
