// The fee defaulters' rules and SQL: what each student still owes, the class filter, the reminder text and its setting.
#include "fees/feedefaultersdata.h"

#include "core/textformat.h"
#include "fees/feedues.h"

#include <QSettings>
#include <QSqlQuery>
#include <QVariant>

namespace FeeDefaultersData {

QString defaultersStatement(bool live, const QStringList &unbegun, bool oneClass)
{
    // What each student owes by the one rule (FeeDues), a few kept rows per
    // student, and the students who owe more than 0.50 with their details.
    // Most students of a school have paid: they are left out by the
    // statement already (the amount in paise above 50 is above 0.50 as a
    // number too). One class reads its own students' rows alone.
    QString sql = QStringLiteral("SELECT s.admission_no, s.roll_no, s.student_name, s.class, s.mobile, o.due_paise, "
                                 "o.paid, o.discount FROM (%1) o JOIN student_admissions s "
                                 "ON UPPER(s.admission_no) = o.admission_key WHERE o.due_paise > :listed")
                      .arg(FeeDues::duesByStudent(live, unbegun,
                                                  oneClass ? QStringLiteral("admission_key IN (SELECT "
                                                                            "UPPER(admission_no) FROM "
                                                                            "student_admissions WHERE class = :cls)")
                                                           : QString()));
    if (oneClass)
        sql += QStringLiteral(" AND s.class = :cls2");
    return sql + QStringLiteral(" ORDER BY s.admission_no ASC");
}

DefaultersResult loadDefaulters(const QSqlDatabase &db, const QString &className, const QDate &today)
{
    DefaultersResult result;
    const bool live = FeeDues::isLive(db);
    const QStringList unbegun = FeeDues::unbegunSessions(db, today, live);
    const QString sql = defaultersStatement(live, unbegun, !className.isEmpty());
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return result;
    FeeDues::bindUnbegun(query, unbegun);
    query.bindValue(QStringLiteral(":listed"), kListedAbovePaise);
    if (!className.isEmpty()) {
        query.bindValue(QStringLiteral(":cls"), className);
        query.bindValue(QStringLiteral(":cls2"), className);
    }
    if (!query.exec())
        return result;
    result.ok = true;
    while (query.next()) {
        Defaulter row;
        row.admissionNo = query.value(0).toString();
        row.rollNo = query.value(1).toString();
        row.studentName = query.value(2).toString();
        row.className = query.value(3).toString();
        row.mobile = query.value(4).toString();
        row.outstanding = query.value(5).toLongLong();
        row.paid = toPaise(query.value(6).toDouble());
        row.discount = toPaise(query.value(7).toDouble());
        // The fees those sessions stand for, so that the row adds up:
        // Total - Discount - Paid = Outstanding.
        row.totalFee = row.outstanding + row.discount + row.paid;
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
