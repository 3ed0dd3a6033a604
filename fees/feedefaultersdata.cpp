// The fee defaulters' rules and SQL: what each student still owes, the class filter, the reminder text and its setting.
#include "fees/feedefaultersdata.h"

#include "core/textformat.h"
#include "fees/feeledger.h"

#include <QHash>
#include <QSettings>
#include <QSqlQuery>
#include <QVariant>

namespace FeeDefaultersData {

namespace {

// The amounts of a student's latest receipt, in paise.
struct LatestReceipt
{
    qint64 grandTotal = 0;
    qint64 paid = 0;
    qint64 discount = 0;
    qint64 balance = 0;
};

// Keys both sides with SQLite's UPPER(), so the match is exactly the
// counter's UPPER(admission_no) = UPPER(:adm).
QHash<QString, LatestReceipt> latestReceipts(const QSqlDatabase &db, const QString &className, bool *ok)
{
    QHash<QString, LatestReceipt> receipts;
    // Grouped on the index of UPPER(admission_no) alone, without reading the
    // receipts themselves; the group of receipts without a number is skipped below.
    QString latestIds = QStringLiteral("SELECT MAX(id) FROM fee_receipts");
    if (!className.isEmpty())
        latestIds += QStringLiteral(" WHERE UPPER(admission_no) IN "
                                    "(SELECT UPPER(admission_no) FROM student_admissions WHERE class = :cls)");
    latestIds += QStringLiteral(" GROUP BY UPPER(admission_no)");

    QSqlQuery query(db);
    query.setForwardOnly(true);
    *ok = query.prepare(QStringLiteral("SELECT UPPER(admission_no), grand_total, paid_amount, discount, balance "
                                       "FROM fee_receipts WHERE id IN (")
                        + latestIds + QLatin1Char(')'));
    if (*ok) {
        if (!className.isEmpty())
            query.bindValue(QStringLiteral(":cls"), className);
        *ok = query.exec();
    }
    if (!*ok)
        return receipts;
    while (query.next()) {
        if (query.isNull(0))
            continue;
        receipts.insert(query.value(0).toString(),
                        LatestReceipt{toPaise(query.value(1).toDouble()), toPaise(query.value(2).toDouble()),
                                      toPaise(query.value(3).toDouble()), toPaise(query.value(4).toDouble())});
    }
    return receipts;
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
    QString sql = QStringLiteral("SELECT admission_no, roll_no, student_name, class, mobile, session, "
                                 "UPPER(admission_no) FROM student_admissions");
    if (!className.isEmpty())
        sql += QStringLiteral(" WHERE class = :cls");
    sql += QStringLiteral(" ORDER BY admission_no ASC");
    if (!students.prepare(sql))
        return result;
    if (!className.isEmpty())
        students.bindValue(QStringLiteral(":cls"), className);
    if (!students.exec())
        return result;
    result.ok = true;

    bool receiptsRead = false;
    const QHash<QString, LatestReceipt> receipts = latestReceipts(db, className, &receiptsRead);
    bool structureRead = false;
    const QHash<StructureKey, QList<FeeLedger::CartLine>> structure = structureLines(db, &structureRead);
    // The counter's session box starts on today's session; a student without
    // a stored session is charged for it.
    const QString chosenSession = FeeLedger::currentSession(today);
    const QString globalClass = QString::fromLatin1(FeeLedger::kGlobalClass);

    while (students.next()) {
        Defaulter row;
        row.admissionNo = students.value(0).toString();
        row.rollNo = students.value(1).toString();
        row.studentName = students.value(2).toString();
        row.className = students.value(3).toString();
        row.mobile = students.value(4).toString();

        const auto receipt = receipts.constFind(students.value(6).toString());
        if (receipt != receipts.constEnd()) {
            row.totalFee = receipt->grandTotal;
            row.discount = receipt->discount;
            row.paid = receipt->paid;
            row.outstanding = receipt->balance;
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
