// The fee defaulters' rules and SQL: what each student still owes, the class filter, the reminder text and its setting.
#include "fees/feedefaultersdata.h"

#include "core/keyedrows.h"
#include "core/sessionclasses.h"
#include "core/textformat.h"
#include "fees/feedues.h"

#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace FeeDefaultersData {

namespace {

// The particulars the list shows, in the order of FeeDefaultersData::Particular.
const QStringList &particularColumns()
{
    static const QStringList columns{QStringLiteral("admission_no"), QStringLiteral("roll_no"),
                                     QStringLiteral("student_name"), QStringLiteral("class"),
                                     QStringLiteral("mobile")};
    return columns;
}

// Runs the list's statement for a class (all classes when empty); false
// with the driver's text in *error when a read failed.
bool runDefaulters(const QSqlDatabase &db, QSqlQuery &query, const QString &className, const QDate &today,
                   bool keysOnly, QString *error)
{
    const bool live = FeeDues::isLive(db);
    // Which sessions have not begun decides what is owed: not read, the
    // list would count next year's dues already.
    const std::optional<QStringList> unbegun = FeeDues::unbegunSessions(db, today, live, error);
    if (!unbegun)
        return false;
    query.setForwardOnly(true);
    const bool ran = [&] {
        if (!query.prepare(defaultersStatement(live, *unbegun, !className.isEmpty(), keysOnly)))
            return false;
        FeeDues::bindUnbegun(query, *unbegun);
        query.bindValue(QStringLiteral(":listed"), kListedAbovePaise);
        if (!className.isEmpty()) {
            query.bindValue(QStringLiteral(":cls"), className);
            query.bindValue(QStringLiteral(":cls2"), className);
        }
        return query.exec();
    }();
    if (!ran)
        *error = query.lastError().text();
    return ran;
}

// Whether the list's read stopped part way; the driver's text in *error.
bool stoppedPartWay(const QSqlQuery &query, QString *error)
{
    if (!query.lastError().isValid())
        return false;
    *error = query.lastError().text();
    return true;
}

// The dues of the row the query is on, from its column `first` on: the
// outstanding amount in paise, the paid amount and the discount.
Dues duesAt(const QSqlQuery &query, int first)
{
    Dues dues;
    dues.outstanding = query.value(first).toLongLong();
    dues.paid = toPaise(query.value(first + 1).toDouble());
    dues.discount = toPaise(query.value(first + 2).toDouble());
    // The fees those sessions stand for, so that the row adds up:
    // Total - Discount - Paid = Outstanding.
    dues.totalFee = dues.outstanding + dues.discount + dues.paid;
    return dues;
}

} // namespace

QString defaultersStatement(bool live, const QStringList &unbegun, bool oneClass, bool keysOnly)
{
    // What each student owes by the one rule (FeeDues), a few kept rows per
    // student, and the students who owe more than 0.50 with their details.
    // Most students of a school have paid: they are left out by the
    // statement already (the amount in paise above 50 is above 0.50 as a
    // number too). One class reads its own students' rows alone.
    const QString student = keysOnly ? QStringLiteral("s.id")
                                     : QStringLiteral("s.") + particularColumns().join(QStringLiteral(", s."));
    const QString classKeys = QStringLiteral("admission_key IN (SELECT %1 FROM student_admissions WHERE class = :cls)")
                                  .arg(FeeDues::keyOfNumber(QStringLiteral("admission_no")));
    QString sql = QStringLiteral("SELECT %1, o.due_paise, o.paid, o.discount FROM (%2) o JOIN student_admissions s "
                                 "ON %3 = o.admission_key WHERE o.due_paise > :listed")
                      .arg(student, FeeDues::duesByStudent(live, unbegun, oneClass ? classKeys : QString()),
                           FeeDues::keyOfNumber(QStringLiteral("s.admission_no")));
    if (oneClass)
        sql += QStringLiteral(" AND s.class = :cls2");
    return sql + QStringLiteral(" ORDER BY s.admission_no ASC");
}

DefaultersResult loadDefaulters(const QSqlDatabase &db, const QString &className, const QDate &today)
{
    DefaultersResult result;
    QSqlQuery query(db);
    if (!runDefaulters(db, query, className, today, false, &result.error))
        return result;
    while (query.next()) {
        Defaulter row;
        static_cast<Dues &>(row) = duesAt(query, Mobile + 1);
        row.admissionNo = query.value(AdmissionNo).toString();
        row.rollNo = query.value(RollNo).toString();
        row.studentName = query.value(StudentName).toString();
        row.className = query.value(ClassName).toString();
        row.mobile = query.value(Mobile).toString();
        result.rows << row;
    }
    if (stoppedPartWay(query, &result.error)) {
        result.rows.clear();
        return result;
    }
    result.ok = true;
    return result;
}

ListedDuesResult loadListedDues(const QSqlDatabase &db, const QString &className, const QDate &today)
{
    ListedDuesResult result;
    QSqlQuery query(db);
    if (!runDefaulters(db, query, className, today, true, &result.error))
        return result;
    while (query.next()) {
        ListedDues row;
        static_cast<Dues &>(row) = duesAt(query, 1);
        row.studentId = query.value(0).toLongLong();
        result.rows << row;
    }
    if (stoppedPartWay(query, &result.error)) {
        result.rows.clear();
        return result;
    }
    result.ok = true;
    return result;
}

RowsResult readParticulars(const QSqlDatabase &db, const QList<qint64> &studentIds)
{
    return readRowsOfKeys(db, QStringLiteral("student_admissions"), QStringLiteral("id"), particularColumns(),
                          studentIds, RowText::AsStored);
}

QStringList classNames(const QSqlDatabase &db)
{
    // The filter finds students by the class they stand in: a class taken
    // off the class list keeps its students, and their dues, in reach.
    return SessionClasses::standingNow(db);
}

Signature readSignature(const QSqlDatabase &db)
{
    Signature signature;
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("SELECT inst_name, principal_name FROM institution_profile WHERE id = 1"))
        && query.next()) {
        signature.institution = query.value(0).toString();
        signature.principal = query.value(1).toString();
    }
    if (signature.institution.isEmpty())
        signature.institution = QStringLiteral("Quillmere");
    if (signature.principal.isEmpty())
        signature.principal = QStringLiteral("Principal");
    return signature;
}

QString reminderText(const Signature &signature, const QString &studentName, const QString &admissionNo,
                     qint64 outstandingPaise)
{
    // One pass, so a name holding "%1" stays as typed.
    return QStringLiteral("%1\nPrincipal: %2\n\nDear Parent,\n\nThis is a gentle reminder that %3 (Adm No: %4) has "
                          "an outstanding fee of ₹%5.\n\nKindly clear the dues at the earliest to avoid any "
                          "inconvenience.\n\nThank you,\n%1 Team")
        .arg(signature.institution, signature.principal, studentName, admissionNo,
             formatMoney(fromPaise(outstandingPaise)));
}

void storeDefaultMessage(const QString &message)
{
    QSettings settings{QLatin1String(kSettingsOrganisation), QLatin1String(kSettingsApplication)};
    settings.setValue(QLatin1String(kDefaultMessageKey), message);
}

} // namespace FeeDefaultersData
