// The fee defaulters' rules and SQL: what each student still owes, the class filter, the reminder text and its setting.
#pragma once

#include "core/masterlists.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace FeeDefaultersData {

// A student is listed when the amount still owed is above 0.50.
inline constexpr qint64 kListedAbovePaise = 50;

// Where the fee reminder's default message is kept (per user).
inline constexpr char kSettingsOrganisation[] = "Quillmere";
inline constexpr char kSettingsApplication[] = "FeeReminder";
inline constexpr char kDefaultMessageKey[] = "defaultMessage";

// What a listed student owes over the sessions counted; money in paise.
// Total fee - Discount - Paid = Outstanding.
struct Dues
{
    qint64 totalFee = 0;
    qint64 discount = 0;
    qint64 paid = 0;
    qint64 outstanding = 0;
};

// One listed student with the particulars the list shows.
struct Defaulter : Dues
{
    QString admissionNo;
    QString rollNo;
    QString studentName;
    QString className;
    QString mobile;        // as stored, not trimmed
};

struct DefaultersResult
{
    bool ok = false;       // false when the students or their dues could not be read, even part way
    QString error;         // the driver's text then
    QList<Defaulter> rows;
};

// The students of a class (all students for an empty class) who owe more
// than 0.50 on the day, in admission-number order (text order). What a
// student owes is the sum over every session the student is recorded in or
// holds receipts in, from the session's first day, by the one rule of
// FeeDues (the counter and the dashboard's pending dues read the same);
// the discount and paid amount are the sums over those sessions' receipts,
// and the total fee what they stand for, so that Total - Discount - Paid =
// Outstanding. Not ok (no rows) when a read failed, part way included: an
// empty or short list would say that those students owe nothing.
DefaultersResult loadDefaulters(const QSqlDatabase &db, const QString &className, const QDate &today);

// The same list as the key of each student (the student's id) with the
// dues, the particulars left to be read for the rows in view
// (readParticulars): a large school's list runs to thousands of students.
struct ListedDues : Dues
{
    qint64 studentId = 0;
};
struct ListedDuesResult
{
    bool ok = false;
    QString error;
    QList<ListedDues> rows;
};
ListedDuesResult loadListedDues(const QSqlDatabase &db, const QString &className, const QDate &today);

// The particulars of the students with these ids, in the order of the ids,
// as stored (NULL as empty): admission number, roll number, name, class and
// mobile number. A student deleted since the ids were read gives empty
// texts.
enum Particular { AdmissionNo, RollNo, StudentName, ClassName, Mobile };
RowsResult readParticulars(const QSqlDatabase &db, const QList<qint64> &studentIds);

// The statement the lists run: the kept rows while `live`, the sessions not
// begun bound as FeeDues::bindUnbegun binds them, :listed the threshold in
// paise, and for one class :cls and :cls2 the class. Its columns are the
// particulars (as readParticulars gives them) and the dues (outstanding in
// paise, paid, discount), or with `keysOnly` the student's id and the dues.
QString defaultersStatement(bool live, const QStringList &unbegun, bool oneClass, bool keysOnly = false);

// The class filter's names: the class list's, then each class a student
// stands in that the list does not hold (SessionClasses::standingNow).
QStringList classNames(const QSqlDatabase &db);

// The reminder's signature: the institution's and the principal's names as
// stored, "Quillmere" and "Principal" when empty, missing or unreadable.
struct Signature
{
    QString institution;
    QString principal;
};
Signature readSignature(const QSqlDatabase &db);

// The default reminder text for one student.
QString reminderText(const Signature &signature, const QString &studentName, const QString &admissionNo,
                     qint64 outstandingPaise);

// Keeps the message as the operator's default reminder text.
void storeDefaultMessage(const QString &message);

} // namespace FeeDefaultersData
