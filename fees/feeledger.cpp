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

QString storedLineKind(LineKind kind)
{
    switch (kind) {
    case LineKind::Structure:
        return QStringLiteral("structure");
    case LineKind::Charged:
        return QStringLiteral("charged");
    case LineKind::Carried:
        return QStringLiteral("carried");
    }
    return QString();
}

std::optional<LineKind> lineKindFromStored(const QVariant &stored)
{
    if (stored.isNull())
        return std::nullopt;
    for (LineKind kind : {LineKind::Structure, LineKind::Charged, LineKind::Carried}) {
        if (stored.toString() == storedLineKind(kind))
            return kind;
    }
    return std::nullopt;
}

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
                                    bool *ok, QString *error)
{
    QList<CartLine> lines;
    QSqlQuery query(db);
    const bool ran = runBound(query, QStringLiteral("SELECT particular_name, amount FROM fee_structure_master WHERE "
                                                   "class_name = :cls AND academic_session = :sess AND amount > 0"),
                              {{QStringLiteral(":cls"), className}, {QStringLiteral(":sess"), session}});
    if (ok)
        *ok = ran;
    if (!ran) {
        if (error)
            *error = query.lastError().text();
        return lines;
    }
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

QList<CartLine> cartLines(const QSqlDatabase &db, const QString &className, const QString &session, bool *ok,
                          QString *error)
{
    bool classRead = false;
    const QList<CartLine> classLines = classStructureLines(db, className.trimmed(), session, &classRead, error);
    // The global default is read only when it is needed.
    bool globalRead = true;
    const QList<CartLine> globalLines = classLines.isEmpty()
        ? classStructureLines(db, QLatin1String(kGlobalClass), session, &globalRead, classRead ? error : nullptr)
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

QStringList lineNames(const QList<CartLine> &lines)
{
    QStringList names;
    names.reserve(lines.size());
    for (const CartLine &line : lines)
        names << line.name;
    return names;
}

QList<CartLine> chargesBeyondStructure(const QList<QList<CartLine>> &receipts, const QStringList &structureNames)
{
    // The fees in the order first met, and the most times one receipt holds each.
    QList<CartLine> fees;
    QList<int> mostOnOneReceipt;
    for (const QList<CartLine> &lines : receipts) {
        QList<int> onThisReceipt(fees.size(), 0);
        // Each structure line stands once on a receipt, ahead of the fees
        // added by hand: a second line of a structure line's name (arrears
        // of tuition added as "Tuition Fee") is a fee of its own. Left out
        // by its name, it dropped from every later cart while what was paid
        // towards it still counted as paid.
        QStringList structureLeft = structureNames;
        for (const CartLine &line : lines) {
            // A line of nothing charges nothing.
            if (line.paise <= 0 || structureLeft.removeOne(line.name))
                continue;
            qsizetype at = fees.indexOf(line);
            if (at < 0) {
                at = fees.size();
                fees << line;
                mostOnOneReceipt << 0;
                onThisReceipt << 0;
            }
            mostOnOneReceipt[at] = std::max(mostOnOneReceipt.at(at), ++onThisReceipt[at]);
        }
    }
    QList<CartLine> charges;
    for (qsizetype i = 0; i < fees.size(); ++i) {
        for (int n = 0; n < mostOnOneReceipt.at(i); ++n)
            charges << fees.at(i);
    }
    return charges;
}

std::optional<QList<CartLine>> readEarlierCharges(const QSqlDatabase &db, const QString &admissionNo,
                                                  const QString &session, const QStringList &structureNames,
                                                  QString *error)
{
    if (admissionNo.isEmpty())
        return QList<CartLine>();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!runBound(query, QStringLiteral("SELECT i.receipt_id, i.fee_name, i.amount, i.line_kind FROM fee_receipts r "
                                        "JOIN fee_receipt_items i ON i.receipt_id = r.id "
                                        "WHERE UPPER(r.admission_no) = UPPER(:admNo) AND r.academic_session = :sess "
                                        "ORDER BY r.id, i.id"),
                  {{QStringLiteral(":admNo"), admissionNo}, {QStringLiteral(":sess"), session}})) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    // The lines stored as charged count as they are; the lines of an
    // earlier version's receipts, which hold no kind, by its rule.
    QList<CartLine> charged;
    QList<QList<CartLine>> earlierVersions;
    QVariant receiptId;
    while (query.next()) {
        const CartLine line{query.value(1).toString(), toPaise(query.value(2).toDouble())};
        if (query.isNull(3)) {
            if (earlierVersions.isEmpty() || query.value(0) != receiptId) {
                receiptId = query.value(0);
                earlierVersions.append(QList<CartLine>());
            }
            earlierVersions.last() << line;
        } else if (lineKindFromStored(query.value(3)) == LineKind::Charged) {
            charged << line;
        }
    }
    // A read that stopped part way is no read.
    if (query.lastError().isValid()) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    QList<CartLine> charges = chargesBeyondStructure(earlierVersions, structureNames) + charged;
    for (CartLine &charge : charges)
        charge.kind = LineKind::Carried;
    return charges;
}

QList<CartLine> linesOfKind(const QList<CartLine> &lines, LineKind kind)
{
    QList<CartLine> kept;
    for (const CartLine &line : lines) {
        if (line.kind == kind)
            kept << line;
    }
    return kept;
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

std::optional<Student> findStudent(const QSqlDatabase &db, const QString &admissionNo, QString *error)
{
    if (error)
        error->clear();
    const QString typed = admissionNo.trimmed();
    if (typed.isEmpty())
        return std::nullopt;
    QSqlQuery query(db);
    if (!runBound(query, QStringLiteral("SELECT * FROM student_admissions WHERE UPPER(admission_no) = UPPER(:admNo)"),
                  {{QStringLiteral(":admNo"), typed}})
        || !query.next()) {
        // No row is no student; a statement that failed, or stopped on its
        // first row, is a read that failed.
        if (error && query.lastError().isValid())
            *error = query.lastError().text();
        return std::nullopt;
    }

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
    charge.earlierCharges =
        readEarlierCharges(db, student.admissionNo, session, lineNames(charge.lines)).value_or(QList<CartLine>());
    charge.lines += charge.earlierCharges;
    charge.grandTotal = cartTotal(charge.lines);
    charge.previouslyPaid = previouslyPaid(db, student.admissionNo, session);
    charge.netPayable = computeTotals(charge.grandTotal, charge.previouslyPaid, 0, 0).netPayable;
    return charge;
}

} // namespace FeeLedger
