// What a student owes at the fee counter: sessions, amounts in paise, the cart, previously paid and the balance.
#include "fees/feeledger.h"

#include "core/academicsession.h"
#include "core/masterlists.h"
#include "core/textformat.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace FeeLedger {

namespace {

// The value of the first of the named columns the record has; empty text
// when it has none of them.
QString columnText(const QSqlQuery &query, const QSqlRecord &record, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        const int index = record.indexOf(QLatin1String(name));
        if (index >= 0)
            return query.value(index).toString();
    }
    return QString();
}

} // namespace

QStringList counterSessions(const QSqlDatabase &db, const QDate &day)
{
    QStringList stored;
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("SELECT DISTINCT academic_session FROM fee_structure_master WHERE academic_session "
                                  "IS NOT NULL AND academic_session != '' ORDER BY academic_session DESC"))) {
        while (query.next())
            stored << query.value(0).toString();
    }
    return AcademicSession::choice(db, day, stored).sessions;
}

Amount parseAmount(const QString &text)
{
    const MoneyText read = readFieldAmount(text, kLargestAmountPaise);
    if (read.kind == MoneyTextKind::Empty)
        return {};
    if (read.isAmount())
        return {AmountKind::Number, read.paise};
    // Told apart so that each screen refuses it in its own words for a
    // figure below 0; "-0" is refused with the rest.
    if (isMinusAmount(text))
        return {AmountKind::Negative, readMoneyText(text).paise};
    return {AmountKind::NotANumber, 0};
}

qint64 paiseOrZero(const QString &text)
{
    return parseAmount(text).paise;
}

QList<CartLine> classStructureLines(const QSqlDatabase &db, const QString &className, const QString &session,
                                    bool *ok)
{
    QList<CartLine> lines;
    QSqlQuery query(db);
    const bool ran = runBound(query, QStringLiteral("SELECT particular_name, amount FROM fee_structure_master WHERE "
                                                   "class_name = :cls AND academic_session = :sess AND amount > 0"),
                              {{QStringLiteral(":cls"), className}, {QStringLiteral(":sess"), session}});
    if (ok)
        *ok = ran;
    if (!ran)
        return lines;
    while (query.next()) {
        const QString name = query.value(0).toString();
        if (isAdmissionParticular(name))
            continue;
        lines << CartLine{name, toPaise(query.value(1).toDouble())};
    }
    return lines;
}

bool isAdmissionParticular(const QString &particularName)
{
    return particularName.contains(QLatin1String("Admission"), Qt::CaseInsensitive);
}

QList<CartLine> cartWithFallback(const QList<CartLine> &classLines, const QList<CartLine> &globalLines)
{
    return classLines.isEmpty() ? globalLines : classLines;
}

QList<CartLine> cartLines(const QSqlDatabase &db, const QString &className, const QString &session, bool *ok)
{
    bool classRead = false;
    const QList<CartLine> classLines = classStructureLines(db, className.trimmed(), session, &classRead);
    // The global default is read only when it is needed.
    bool globalRead = true;
    const QList<CartLine> globalLines = classLines.isEmpty()
        ? classStructureLines(db, QLatin1String(kGlobalClass), session, &globalRead)
        : QList<CartLine>();
    if (ok)
        *ok = classRead && globalRead;
    return cartWithFallback(classLines, globalLines);
}

qint64 cartTotal(const QList<CartLine> &lines)
{
    qint64 total = 0;
    for (const CartLine &line : lines)
        total += line.paise;
    return total;
}

qint64 previouslyPaid(const QSqlDatabase &db, const QString &admissionNo, const QString &session)
{
    return readPreviouslyPaid(db, admissionNo, session).value_or(0);
}

std::optional<qint64> readPreviouslyPaid(const QSqlDatabase &db, const QString &admissionNo, const QString &session,
                                         QString *error)
{
    if (admissionNo.isEmpty())
        return 0;
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("SELECT COALESCE(SUM(paid_amount), 0) + COALESCE(SUM(discount), 0) FROM "
                                      "fee_receipts WHERE UPPER(admission_no) = UPPER(:admNo) AND "
                                      "academic_session = :sess"))) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    query.bindValue(QStringLiteral(":admNo"), admissionNo);
    query.bindValue(QStringLiteral(":sess"), session);
    if (!query.exec() || !query.next()) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    return toPaise(query.value(0).toDouble());
}

Totals computeTotals(qint64 grandTotal, qint64 previouslyPaid, qint64 discount, qint64 paid)
{
    Totals totals;
    totals.grandTotal = grandTotal;
    totals.previouslyPaid = previouslyPaid;
    totals.netPayable = std::max<qint64>(0, grandTotal - previouslyPaid);
    totals.discount = discount;
    totals.paid = paid;
    totals.balance = totals.netPayable - discount - paid;
    return totals;
}

std::optional<Student> findStudent(const QSqlDatabase &db, const QString &admissionNo)
{
    const QString typed = admissionNo.trimmed();
    if (typed.isEmpty())
        return std::nullopt;
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("SELECT * FROM student_admissions WHERE UPPER(admission_no) = UPPER(:admNo)")))
        return std::nullopt;
    query.bindValue(QStringLiteral(":admNo"), typed);
    if (!query.exec() || !query.next())
        return std::nullopt;

    const QSqlRecord record = query.record();
    Student student;
    student.admissionNo = columnText(query, record, {"admission_no"});
    student.name = columnText(query, record, {"student_name"});
    student.className = columnText(query, record, {"class_name", "class"});
    student.section = columnText(query, record, {"section_name", "section"});
    student.session = columnText(query, record, {"session", "academic_session"});
    return student;
}

QString sessionForStudent(const Student &student, const QString &chosenSession)
{
    return student.session.isEmpty() ? chosenSession : student.session;
}

Charge chargeFor(const QSqlDatabase &db, const Student &student, const QString &session)
{
    Charge charge;
    charge.session = session;
    charge.lines = cartLines(db, student.className, session);
    charge.grandTotal = cartTotal(charge.lines);
    charge.previouslyPaid = previouslyPaid(db, student.admissionNo, session);
    charge.netPayable = computeTotals(charge.grandTotal, charge.previouslyPaid, 0, 0).netPayable;
    return charge;
}

} // namespace FeeLedger
