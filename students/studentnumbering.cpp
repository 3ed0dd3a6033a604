// Admission, roll and transfer-certificate numbers proposed for new students, and the admission-number safety check.
#include "students/studentnumbering.h"

#include "core/preparedstatements.h"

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

std::optional<bool> admissionNumberTaken(const QSqlDatabase &db, const QString &number)
{
    // A proposal and each imported row ask it: kept prepared. The receipts
    // are matched in any letter case, as the counter matches them.
    QSqlQuery *query = PreparedStatements::run(
        db,
        QStringLiteral("SELECT EXISTS (SELECT 1 FROM student_admissions WHERE admission_no = :n1) "
                       "OR EXISTS (SELECT 1 FROM fee_receipts WHERE UPPER(admission_no) = UPPER(:n2)) "
                       "OR EXISTS (SELECT 1 FROM marks_entry WHERE student_id = :n3)"),
        {{QStringLiteral(":n1"), number}, {QStringLiteral(":n2"), number}, {QStringLiteral(":n3"), number}});
    if (!query)
        return std::nullopt;
    std::optional<bool> taken;
    if (query->next())
        taken = query->value(0).toBool();
    query->finish();
    return taken;
}

QString spentNumberText(const QString &number, const QString &records, const QString &nextFree)
{
    return QStringLiteral("Admission No %1 belonged to a student who has been removed, and it still holds %2 on file, "
                          "which would be read as the new student's. An admission number is given to one student "
                          "only.\n\nUse another number (%3 is free). Nothing was saved.")
        .arg(number, records, nextFree);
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
