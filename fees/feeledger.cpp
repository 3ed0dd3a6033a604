// What a student owes at the fee counter: sessions, amounts in paise, the cart, previously paid and the balance.
#include "fees/feeledger.h"

#include "core/academicsession.h"
#include "core/masterlists.h"
#include "core/textformat.h"
#include "fees/feedues.h"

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

// The structure lines that enter a cart of the class `classExpr` (bound
// :cls is the class as given) in the session, in the order the table returns
// them: the particulars with an amount above 0, admission particulars left
// out (FeeDues::cartParticular).
QList<CartLine> structureLines(const QSqlDatabase &db, const QString &classExpr, const QString &className,
                               const QString &session, bool *ok, QString *error)
{
    QList<CartLine> lines;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The class and the session bound once each, read where the rule needs them.
    const bool ran = runBound(query,
                              QStringLiteral("WITH p AS (SELECT :cls AS c, :sess AS s) "
                                             "SELECT m.particular_name, m.amount FROM fee_structure_master m WHERE "
                                             "m.class_name = %1 AND m.academic_session = (SELECT s FROM p) AND %2")
                                  .arg(classExpr, FeeDues::cartParticular(QStringLiteral("m"))),
                              {{QStringLiteral(":cls"), className}, {QStringLiteral(":sess"), session}});
    if (ok)
        *ok = ran;
    if (!ran) {
        if (error)
            *error = query.lastError().text();
        return lines;
    }
    while (query.next())
        lines << CartLine{query.value(0).toString(), toPaise(query.value(1).toDouble())};
    return lines;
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
    return structureLines(db, QStringLiteral("(SELECT c FROM p)"), className, session, ok, error);
}

QList<CartLine> cartLines(const QSqlDatabase &db, const QString &className, const QString &session, bool *ok,
                          QString *error)
{
    // The class's own lines, or the global default's when it has none: the
    // rule's own choice of the cart's class (FeeDues::cartClass).
    return structureLines(db, FeeDues::cartClass(QStringLiteral("(SELECT c FROM p)"), QStringLiteral("(SELECT s FROM p)")),
                          className, session, ok, error);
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

std::optional<QList<CartLine>> readEarlierCharges(const QSqlDatabase &db, const QString &admissionNo,
                                                  const QString &session, const QString &className,
                                                  QString *error)
{
    if (admissionNo.isEmpty())
        return QList<CartLine>();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The student's number, session and class bound once each, read where
    // the rule needs them.
    const QString sql =
        QStringLiteral("WITH p AS (SELECT UPPER(:adm) AS k, :sess AS s, :cls AS c) "
                       "SELECT fee_name, paise, times FROM (%1) ORDER BY part, first_receipt, first_id")
            .arg(FeeDues::chargedLines(QStringLiteral("(SELECT k FROM p)"), QStringLiteral("(SELECT s FROM p)"),
                                       FeeDues::cartClass(QStringLiteral("(SELECT c FROM p)"),
                                                          QStringLiteral("(SELECT s FROM p)"))));
    if (!runBound(query, sql,
                  {{QStringLiteral(":adm"), admissionNo}, {QStringLiteral(":sess"), session},
                   {QStringLiteral(":cls"), className}})) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    QList<CartLine> charges;
    while (query.next()) {
        const CartLine line{query.value(0).toString(), query.value(1).toLongLong(), LineKind::Carried};
        for (qint64 n = query.value(2).toLongLong(); n > 0; --n)
            charges << line;
    }
    // A read that stopped part way is no read.
    if (query.lastError().isValid()) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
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

std::optional<QList<CartLine>> readReceiptCart(const QSqlDatabase &db, qint64 receiptId, QString *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!runBound(query,
                  QStringLiteral("SELECT fee_name, amount, line_kind FROM fee_receipt_items WHERE receipt_id = :id "
                                 "ORDER BY id"),
                  {{QStringLiteral(":id"), receiptId}})) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    QList<CartLine> lines;
    while (query.next()) {
        const bool structure = lineKindFromStored(query.value(2)) == LineKind::Structure;
        lines << CartLine{query.value(0).toString(), toPaise(query.value(1).toDouble()),
                          structure ? LineKind::Structure : LineKind::Carried};
    }
    if (query.lastError().isValid()) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    return lines;
}

std::optional<Charge> readCharge(const QSqlDatabase &db, const Student &student, const QString &session,
                                 ChargeFailure *failure, QString *error)
{
    const auto failed = [&](ChargeFailure what) -> std::optional<Charge> {
        if (failure)
            *failure = what;
        return std::nullopt;
    };
    Charge charge;
    charge.session = session;
    const std::optional<FeeDues::Basis> basis = FeeDues::readBasis(db, student.admissionNo, session, error);
    if (!basis)
        return failed(ChargeFailure::Receipts);
    charge.basis = *basis;
    if (basis->fromLatestReceipt()) {
        // A session whose class is not recorded owes its latest receipt's
        // balance: that receipt's lines are its cart, each to be paid
        // towards, none to be taken out.
        const std::optional<QList<CartLine>> lines = readReceiptCart(db, basis->latestReceiptId, error);
        if (!lines)
            return failed(ChargeFailure::Receipts);
        for (CartLine line : *lines) {
            line.kind = LineKind::Carried;
            charge.lines << line;
        }
    } else {
        charge.className = basis->recorded ? basis->recordedClass : student.className;
        bool read = false;
        charge.lines = cartLines(db, charge.className, session, &read, error);
        if (!read)
            return failed(ChargeFailure::Structure);
        const std::optional<QList<CartLine>> charged =
            readEarlierCharges(db, student.admissionNo, session, charge.className, error);
        if (!charged)
            return failed(ChargeFailure::Receipts);
        charge.earlierCharges = *charged;
        charge.lines += charge.earlierCharges;
    }
    const std::optional<qint64> settled = readPreviouslyPaid(db, student.admissionNo, session, error);
    if (!settled)
        return failed(ChargeFailure::Receipts);
    charge.grandTotal = cartTotal(charge.lines);
    charge.previouslyPaid = *settled;
    charge.netPayable = computeTotals(charge.grandTotal, charge.previouslyPaid, 0, 0).netPayable;
    if (failure)
        *failure = ChargeFailure::None;
    return charge;
}

Charge chargeFor(const QSqlDatabase &db, const Student &student, const QString &session)
{
    Charge empty;
    empty.session = session;
    return readCharge(db, student, session).value_or(empty);
}

} // namespace FeeLedger
