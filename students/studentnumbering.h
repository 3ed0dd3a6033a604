// Admission, roll and transfer-certificate numbers proposed for new students, and the admission-number safety check.
#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// Proposals continue the numbers already stored in student_admissions.
// Nothing is reserved: a proposal is only text until a record carrying it is
// saved. The admission screen, the workbook import and the certificate screen
// all number through these functions.
namespace StudentNumbering {

// "ADM-2026-" and "TC/2026/": the prefix of a year's numbers.
QString admissionPrefix(int year);
QString certificatePrefix(int year);

// The prefix followed by the serial, with leading zeros to three digits
// (a serial of four or more digits is written in full).
QString withSerial(const QString &prefix, qint64 serial);

// The serial that follows a stored number. An admission number needs more
// than two "-"-separated pieces; a certificate number's last "/"-separated
// piece is read whatever precedes it. The last piece must read as a decimal
// whole number from 0 to 2147483647, or the serial starts again at 1.
qint64 admissionSerialAfter(const QString &storedNumber);
qint64 certificateSerialAfter(const QString &storedNumber);

// The next admission number of today's year: the newest record (highest id)
// whose number begins with the year's prefix (ASCII letters in any case)
// decides, and the proposal moves on past every number that is taken
// (admissionNumberTaken). A failed read gives serial 1.
QString nextAdmissionNumber(const QSqlDatabase &db, const QDate &today);

// A number is one child in any letter case and spacing: "adm-2026-001 " is
// ADM-2026-001 (the dues count every letter case and spacing of it under
// one key, the office reads a blank after it as nothing, and the photo file
// of either letter case is the other's on the office's disk). The look-ups
// below match a number with blanks off both ends and letters in capitals,
// as the database's TRIM and UPPER read it, each through an index: the
// students' and the receipts' of the number's key, made with the dues
// (FeeDues::keyOfNumber); these statements make the marks' of the number in
// capitals.
QStringList indexStatements();

// The rows of `table` whose number column `column` holds the number bound
// as :number by that rule, each as `what` (a select list): every reader
// that finds a student's receipts or marks by number matches by it.
QString sameNumberRows(const QString &what, const QString &table, const QString &column);

// Whether an admission number is taken: a student holds it, or receipts or
// marks are on file under it, in any letter case and with blanks around it.
// A student removed with receipts or marks leaves the number to them, never
// to a new student, whose papers would otherwise read as the old child's.
// Each look-up goes through an index. Nothing, with the driver's text in
// *error when given, when a look-up failed.
std::optional<bool> admissionNumberTaken(const QSqlDatabase &db, const QString &number, QString *error = nullptr);

// Why a new student may not be given the number, in the operator's words
// ("ADM-2026-001 is Asha Rao's."), proposing the next free number of
// today's year instead: it names the student on the roll who holds it in
// any letter case and spacing, or, when none does, the receipts and marks a
// removed student left under it. Empty when the number is free; nothing,
// with the driver's text in *error, when a look-up failed.
std::optional<QString> takenNumberRefusal(const QSqlDatabase &db, const QString &number, const QDate &today,
                                          QString *error);

// The next transfer-certificate number of today's year, by the same rule.
QString nextCertificateNumber(const QSqlDatabase &db, const QDate &today);

// A roll number is proposed only for a real class and section choice: both
// hold text other than blanks and the "--- Select ---" placeholder.
bool rollNumberApplies(const QString &className, const QString &section);

// One more than the highest roll number of the class, section and session,
// counting only roll numbers that begin with a digit, each by its leading
// digits ("12A" counts as 12). 1 when none counts or the read fails.
qint64 nextRollNumber(const QSqlDatabase &db, const QString &className, const QString &section,
                      const QString &session);

// Student photos are stored under a file name made of the admission number,
// so a number must not be able to reach outside the photo folder: no "/",
// no "\" and no "..".
bool isSafeAdmissionNumber(const QString &admissionNo);

// The "Validation Error" text shown when an admission number is refused.
QString unsafeAdmissionNumberText();

} // namespace StudentNumbering
