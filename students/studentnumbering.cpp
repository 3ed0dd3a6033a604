// Admission, roll and transfer-certificate numbers proposed for new students, and the admission-number safety check.
#include "students/studentnumbering.h"

#include "core/boundedtext.h"
#include "core/masterlists.h"
#include "core/preparedstatements.h"
#include "core/textformat.h"
#include "students/sessionmove.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <limits>

namespace StudentNumbering {

namespace {

const QString kSelectPlaceholder = QStringLiteral("--- Select ---");

// The serial after the stored one, or 1 when the piece is no serial. The
// sum is taken in 64 bits: the largest 32-bit serial is followed by its
// honest successor, not by an overflowed negative number.
qint64 serialAfterPiece(const QString &piece)
{
    bool ok = false;
    const qint64 value = piece.toLongLong(&ok);
    if (!ok || value < 0 || value > std::numeric_limits<qint32>::max())
        return 1;
    return value + 1;
}

// The number column of the newest record whose number starts with the
// prefix; empty when there is none or the read fails.
QString newestNumberWithPrefix(const QSqlDatabase &db, const QString &sql, const QString &prefix, bool *found)
{
    *found = false;
    QSqlQuery query(db);
    if (!query.prepare(sql))
        return QString();
    query.addBindValue(prefix + QLatin1Char('%'));
    if (!query.exec() || !query.next())
        return QString();
    *found = true;
    return query.value(0).toString();
}

} // namespace

// The rows of a table whose number column holds the number bound as
// :number in any letter case and with blanks around it, each as `what`. The
// look-up goes through the table's index of the number's key where it has
// one (the students' and the receipts'); else (the marks') through its
// index of the column in capitals: the number, alone or followed by blanks,
// is one range of it (up to "!", the character after the blank), the
// numbers an older version or another program stored with a blank in front
// another; TRIM then keeps the number's own.
QString sameNumberRows(const QString &what, const QString &table, const QString &column)
{
    return QStringLiteral("SELECT %1 FROM %2 WHERE UPPER(%3) >= UPPER(TRIM(:number)) "
                          "AND UPPER(%3) < UPPER(TRIM(:number)) || '!' AND UPPER(TRIM(%3)) = UPPER(TRIM(:number)) "
                          "UNION ALL SELECT %1 FROM %2 WHERE UPPER(%3) >= ' ' AND UPPER(%3) < '!' "
                          "AND UPPER(TRIM(%3)) = UPPER(TRIM(:number))")
        .arg(what, table, column);
}

QString admissionPrefix(int year)
{
    return QStringLiteral("ADM-%1-").arg(year);
}

QString certificatePrefix(int year)
{
    return QStringLiteral("TC/%1/").arg(year);
}

QString withSerial(const QString &prefix, qint64 serial)
{
    return prefix + QStringLiteral("%1").arg(serial, 3, 10, QLatin1Char('0'));
}

qint64 admissionSerialAfter(const QString &storedNumber)
{
    const QStringList pieces = storedNumber.split(QLatin1Char('-'), Qt::KeepEmptyParts);
    if (pieces.size() <= 2)
        return 1;
    return serialAfterPiece(pieces.last());
}

qint64 certificateSerialAfter(const QString &storedNumber)
{
    return serialAfterPiece(storedNumber.split(QLatin1Char('/'), Qt::KeepEmptyParts).last());
}

QString nextAdmissionNumber(const QSqlDatabase &db, const QDate &today)
{
    const QString prefix = admissionPrefix(today.year());
    bool found = false;
    const QString newest = newestNumberWithPrefix(
        db,
        QStringLiteral("SELECT admission_no FROM student_admissions WHERE admission_no LIKE ? ORDER BY id DESC LIMIT 1"),
        prefix, &found);
    qint64 serial = found ? admissionSerialAfter(newest) : 1;
    // Past the numbers a removed student's receipts or marks still hold (the
    // newest student removed leaves the newest number to them).
    while (admissionNumberTaken(db, withSerial(prefix, serial)).value_or(false))
        ++serial;
    return withSerial(prefix, serial);
}

QStringList indexStatements()
{
    return {QStringLiteral("CREATE INDEX IF NOT EXISTS idx_marks_entry_upper_student_id "
                           "ON marks_entry (UPPER(student_id))")};
}

std::optional<bool> admissionNumberTaken(const QSqlDatabase &db, const QString &number, QString *error)
{
    // A proposal and each imported row ask it: kept prepared.
    QSqlQuery *query = PreparedStatements::run(
        db,
        QStringLiteral("SELECT EXISTS (%1) OR EXISTS (%2) OR EXISTS (%3)")
            .arg(sameNumberRows(QStringLiteral("1"), QStringLiteral("student_admissions"), QStringLiteral("admission_no")),
                 sameNumberRows(QStringLiteral("1"), QStringLiteral("fee_receipts"), QStringLiteral("admission_no")),
                 sameNumberRows(QStringLiteral("1"), QStringLiteral("marks_entry"), QStringLiteral("student_id"))),
        {{QStringLiteral(":number"), number}}, error);
    if (!query)
        return std::nullopt;
    std::optional<bool> taken;
    if (query->next())
        taken = query->value(0).toBool();
    else if (error)
        *error = query->lastError().text();
    query->finish();
    return taken;
}

std::optional<QString> takenNumberRefusal(const QSqlDatabase &db, const QString &number, const QDate &today,
                                          QString *error)
{
    const Bindings bound{{QStringLiteral(":number"), number}};
    QSqlQuery holder(db);
    holder.setForwardOnly(true);
    if (!runBound(holder,
                  QStringLiteral("SELECT admission_no, student_name FROM (%1) ORDER BY id LIMIT 1")
                      .arg(sameNumberRows(QStringLiteral("admission_no, student_name, id"),
                                          QStringLiteral("student_admissions"), QStringLiteral("admission_no"))),
                  bound)) {
        *error = holder.lastError().text();
        return std::nullopt;
    }
    if (holder.next()) {
        const QString held = holder.value(0).toString();
        const QString name = holder.value(1).toString().trimmed();
        const QString whose = name.isEmpty() ? QStringLiteral("another student's")
                                             : QStringLiteral("%1's").arg(BoundedText::quoted(name));
        const QString said = held == number
            ? QStringLiteral("%1 is %2.").arg(held, whose)
            : QStringLiteral("Admission No %1 is \"%2\" written in another letter case or spacing, and that number "
                             "is %3.")
                  .arg(number, held, whose);
        return said
            + QStringLiteral(" An admission number is given to one student only.\n\nUse another number (%1 is free). "
                             "Nothing was saved.")
                  .arg(nextAdmissionNumber(db, today));
    }
    holder.finish();

    // No student holds it: what a removed student left under it.
    QSqlQuery records(db);
    records.setForwardOnly(true);
    if (!runBound(records,
                  QStringLiteral("SELECT COUNT(*), SUM(paid_amount), (SELECT COUNT(*) FROM (%2)) FROM (%1)")
                      .arg(sameNumberRows(QStringLiteral("paid_amount"), QStringLiteral("fee_receipts"),
                                          QStringLiteral("admission_no")),
                           sameNumberRows(QStringLiteral("1"), QStringLiteral("marks_entry"),
                                          QStringLiteral("student_id"))),
                  bound)
        || !records.next()) {
        *error = records.lastError().text();
        return std::nullopt;
    }
    SessionMove::Holdings left;
    left.receipts = records.value(0).toInt();
    left.paidPaise = toPaise(records.value(1).toDouble());
    left.marks = records.value(2).toInt();
    records.finish();
    if (!left.holdsRecords())
        return QString();
    return QStringLiteral("Admission No %1 belonged to a student who has been removed, and it still holds %2 on file, "
                          "which would be read as the new student's. An admission number is given to one student "
                          "only.\n\nUse another number (%3 is free). Nothing was saved.")
        .arg(number, left.recordsText(), nextAdmissionNumber(db, today));
}

QString nextCertificateNumber(const QSqlDatabase &db, const QDate &today)
{
    const QString prefix = certificatePrefix(today.year());
    bool found = false;
    const QString newest = newestNumberWithPrefix(
        db, QStringLiteral("SELECT tc_number FROM student_admissions WHERE tc_number LIKE ? ORDER BY id DESC LIMIT 1"),
        prefix, &found);
    return withSerial(prefix, found ? certificateSerialAfter(newest) : 1);
}

bool rollNumberApplies(const QString &className, const QString &section)
{
    const QString cls = className.trimmed();
    const QString sec = section.trimmed();
    return !cls.isEmpty() && cls != kSelectPlaceholder && !sec.isEmpty() && sec != kSelectPlaceholder;
}

qint64 nextRollNumber(const QSqlDatabase &db, const QString &className, const QString &section,
                      const QString &session)
{
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("SELECT MAX(CAST(roll_no AS INTEGER)) FROM student_admissions "
                                      "WHERE class = ? AND section = ? AND session = ? AND roll_no GLOB '[0-9]*'")))
        return 1;
    query.addBindValue(className.trimmed());
    query.addBindValue(section.trimmed());
    query.addBindValue(session.trimmed());
    if (!query.exec() || !query.next())
        return 1;
    const qint64 highest = query.value(0).toLongLong(); // NULL (nothing counts) reads as 0
    if (highest < 0 || highest == std::numeric_limits<qint64>::max())
        return 1;
    return highest + 1;
}

bool isSafeAdmissionNumber(const QString &admissionNo)
{
    return !admissionNo.contains(QLatin1Char('/')) && !admissionNo.contains(QLatin1Char('\\'))
        && !admissionNo.contains(QStringLiteral(".."));
}

QString unsafeAdmissionNumberText()
{
    return QStringLiteral("Admission No must not contain \"/\", \"\\\" or \"..\".");
}

} // namespace StudentNumbering
