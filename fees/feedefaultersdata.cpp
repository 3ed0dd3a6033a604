// The fee defaulters' rules and SQL: what each student still owes, the class filter, the reminder text and its setting.
#include "fees/feedefaultersdata.h"

#include "core/academicsession.h"
#include "core/dashboardtotals.h"
#include "core/textformat.h"
#include "fees/feeledger.h"

#include <QHash>
#include <QSettings>
#include <QSqlQuery>
#include <QVariant>

namespace FeeDefaultersData {

namespace {

// The students of a class (every student for an empty class) in
// admission-number order, each with what the receipts whose admission number
// equals theirs in any letter case (UPPER() on both sides, as the counter
// matches them) say is owed: admission_no, roll_no, student_name, class,
// mobile, session, then the admission number in upper case (NULL for a
// student without receipts), the outstanding amount, and the paid amounts
// and discounts of the same receipts. The outstanding amount is the sum of
// each session's balance (the one rule of DashboardTotals: an earlier
// session's arrears stay owed after a later session's receipt). A student
// whose receipts leave 0.50 or less due is left out here already (the
// amount in paise above 50 is above 0.50 as a number too): most students of
// a school have paid, and reading them only to drop them was most of the
// list's time.
//
// The sessions are those the triggers keep (DashboardTotals), a few rows per
// student; without the triggers (a file another tool changed, until the next
// start builds them again) they are read from the receipts themselves.
bool readStudentsWithDues(QSqlQuery &query, const QSqlDatabase &db, const QString &className)
{
    const QString dues = QStringLiteral("SELECT admission_key AS adm, SUM(balance) AS outstanding, SUM(paid) AS paid, "
                                        "SUM(discount) AS discount FROM %1 GROUP BY admission_key")
                             .arg(DashboardTotals::sessionDuesSource(DashboardTotals::read(db)));
    QString sql = QStringLiteral("SELECT s.admission_no, s.roll_no, s.student_name, s.class, s.mobile, s.session, "
                                 "o.adm, o.outstanding, o.paid, o.discount "
                                 "FROM student_admissions s LEFT JOIN (%1) o ON o.adm = UPPER(s.admission_no) "
                                 "WHERE (o.adm IS NULL OR o.outstanding > 0.5)")
                      .arg(dues);
    if (!className.isEmpty())
        sql += QStringLiteral(" AND s.class = :cls");
    sql += QStringLiteral(" ORDER BY s.admission_no ASC");
    if (!query.prepare(sql))
        return false;
    if (!className.isEmpty())
        query.bindValue(QStringLiteral(":cls"), className);
    return query.exec();
}

// The same students without their receipts (the receipt columns NULL), for
// when the receipts cannot be read: every student is then judged by the fee
// structure.
bool readStudentsAlone(QSqlQuery &query, const QString &className)
{
    QString sql = QStringLiteral("SELECT admission_no, roll_no, student_name, class, mobile, session, "
                                 "NULL, NULL, NULL, NULL FROM student_admissions");
    if (!className.isEmpty())
        sql += QStringLiteral(" WHERE class = :cls");
    sql += QStringLiteral(" ORDER BY admission_no ASC");
    if (!query.prepare(sql))
        return false;
    if (!className.isEmpty())
        query.bindValue(QStringLiteral(":cls"), className);
    return query.exec();
}

// The cart lines of every class and session, keyed by class and session:
// the rows the counter's structure read would give (amount above 0), less
// the admission particulars, by the counter's own test.
using StructureKey = QPair<QString, QString>;

QHash<StructureKey, QList<FeeLedger::CartLine>> structureLines(const QSqlDatabase &db, bool *ok)
{
    QHash<StructureKey, QList<FeeLedger::CartLine>> lines;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    *ok = query.exec(QStringLiteral("SELECT class_name, academic_session, particular_name, amount "
                                    "FROM fee_structure_master WHERE amount > 0"));
    if (!*ok)
        return lines;
    while (query.next()) {
        const QString particular = query.value(2).toString();
        if (FeeLedger::isAdmissionParticular(particular))
            continue;
        lines[StructureKey(query.value(0).toString(), query.value(1).toString())]
            << FeeLedger::CartLine{particular, toPaise(query.value(3).toDouble())};
    }
    return lines;
}

} // namespace

DefaultersResult loadDefaulters(const QSqlDatabase &db, const QString &className, const QDate &today)
{
    DefaultersResult result;
    QSqlQuery students(db);
    students.setForwardOnly(true);
    if (!readStudentsWithDues(students, db, className) && !readStudentsAlone(students, className))
        return result;
    result.ok = true;

    bool structureRead = false;
    const QHash<StructureKey, QList<FeeLedger::CartLine>> structure = structureLines(db, &structureRead);
    // The counter's session box starts on the institution's session; a
    // student without a stored session is charged for it.
    const QString chosenSession = AcademicSession::institution(db, today);
    const QString globalClass = QString::fromLatin1(FeeLedger::kGlobalClass);

    while (students.next()) {
        Defaulter row;
        row.admissionNo = students.value(0).toString();
        row.rollNo = students.value(1).toString();
        row.studentName = students.value(2).toString();
        row.className = students.value(3).toString();
        row.mobile = students.value(4).toString();

        if (!students.isNull(6)) {
            row.outstanding = toPaise(students.value(7).toDouble());
            row.paid = toPaise(students.value(8).toDouble());
            row.discount = toPaise(students.value(9).toDouble());
            // The fees those receipts stand for, so that the row adds up:
            // Total - Discount - Paid = Outstanding.
            row.totalFee = row.outstanding + row.discount + row.paid;
        } else {
            if (!structureRead)
                continue;
            FeeLedger::Student student;
            student.admissionNo = row.admissionNo;
            student.className = row.className;
            student.session = students.value(5).toString();
            const QString session = FeeLedger::sessionForStudent(student, chosenSession);
            const QList<FeeLedger::CartLine> cart =
                FeeLedger::cartWithFallback(structure.value(StructureKey(student.className.trimmed(), session)),
                                            structure.value(StructureKey(globalClass, session)));
            // Nothing was paid towards it: no receipt of the student exists.
            const FeeLedger::Totals charge = FeeLedger::computeTotals(FeeLedger::cartTotal(cart), 0, 0, 0);
            row.totalFee = charge.grandTotal;
            row.outstanding = charge.netPayable;
        }
        if (row.outstanding > kListedAbovePaise)
            result.rows << row;
    }
    return result;
}

QStringList classNames(const QSqlDatabase &db)
{
    QStringList names;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT DISTINCT class_name FROM classes ORDER BY id ASC")))
        return names;
    while (query.next())
        names << query.value(0).toString().trimmed();
    return names;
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
