// What a student owes at the fee counter: sessions, amounts in paise, the cart, previously paid and the balance.
#include "fees/feeledger.h"

#include "core/academicsession.h"
#include "core/database.h"
#include "core/masterlists.h"
#include "core/preparedstatements.h"
#include "core/textformat.h"
#include "fees/feedues.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QHash>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <functional>

namespace FeeLedger {

namespace {

// The first of the named columns a table has; empty when it has none.
QString firstColumn(const QStringList &columns, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        if (columns.contains(QLatin1String(name)))
            return QLatin1String(name);
    }
    return QString();
}

// The statement that reads a student as the counter finds one: the number,
// the name, and the class, section and session under the first of their
// names the student table has (class_name, else class; section_name, else
// section; session, else academic_session), then the roll number, a column
// it lacks read as empty text. Worked out from the table's columns once for each schema the
// connection sees: reading every column of the row (SELECT *) cost most of a
// look-up, which runs at every keystroke of a number and at every save.
// Empty when the columns could not be read.
QString studentStatement(const QSqlDatabase &db, QString *error)
{
    struct Known
    {
        qint64 schemaVersion = -1;
        QString statement;
    };
    static QHash<QString, Known> known;   // by connection name
    QSqlQuery *version = PreparedStatements::run(
        db, QStringLiteral("SELECT schema_version FROM pragma_schema_version"), {}, error);
    if (!version || !version->next()) {
        if (version)
            version->finish();
        return QString();
    }
    const qint64 schemaVersion = version->value(0).toLongLong();
    version->finish();
    Known &kept = known[db.connectionName()];
    if (kept.schemaVersion == schemaVersion && !kept.statement.isEmpty())
        return kept.statement;

    QSqlQuery columnsRead(db);
    if (!columnsRead.exec(QStringLiteral("SELECT name FROM pragma_table_info('student_admissions')"))) {
        if (error)
            *error = columnsRead.lastError().text();
        return QString();
    }
    QStringList columns;
    while (columnsRead.next())
        columns << columnsRead.value(0).toString();
    if (columns.isEmpty()) {
        if (error)
            *error = QStringLiteral("no such table: student_admissions");
        return QString();
    }
    // The names come from the table itself, never from input.
    const auto column = [&](std::initializer_list<const char *> names) {
        const QString name = firstColumn(columns, names);
        return name.isEmpty() ? QStringLiteral("NULL") : quotedIdentifier(name);
    };
    kept.schemaVersion = schemaVersion;
    // By the number's key, as the dues find the student (of students an
    // older file holds under one key, the first admitted).
    kept.statement = QStringLiteral("SELECT %1, %2, %3, %4, %5, %6 FROM student_admissions WHERE %7 = %8 ORDER BY id")
                         .arg(column({"admission_no"}), column({"student_name"}), column({"class_name", "class"}),
                              column({"section_name", "section"}), column({"session", "academic_session"}),
                              column({"roll_no"}), FeeDues::keyOfNumber(QStringLiteral("admission_no")),
                              FeeDues::keyOfNumber(QStringLiteral(":admNo")));
    return kept.statement;
}

// The structure lines that enter a cart of the class and session (see
// FeeDues::structureLinesStatement), in the order the table returns them.
QList<CartLine> structureLines(const QSqlDatabase &db, bool withFallback, const QString &className,
                               const QString &session, bool *ok, QString *error)
{
    QList<CartLine> lines;
    QSqlQuery *query = PreparedStatements::run(db, FeeDues::structureLinesStatement(withFallback),
                                               {{QStringLiteral(":cls"), className}, {QStringLiteral(":sess"), session}},
                                               error);
    if (ok)
        *ok = query != nullptr;
    if (!query)
        return lines;
    while (query->next())
        lines << CartLine{query->value(0).toString(), toPaise(query->value(1).toDouble())};
    // A read that stopped part way is no read: the cart would be short of
    // the lines not read.
    const QSqlError stopped = query->lastError();
    query->finish();
    if (stopped.isValid()) {
        if (ok)
            *ok = false;
        if (error)
            *error = stopped.text();
        return {};
    }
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

QStringList studentSessionChoices(const QList<FeeDues::StudentSession> &sessions, const QString &schoolSession,
                                  const QString &cartSession)
{
    QStringList choices{schoolSession, cartSession};
    for (const FeeDues::StudentSession &held : sessions)
        choices << held.session;
    // A receipt written without a session is no session to choose.
    choices.removeAll(QString());
    choices.sort();
    choices.removeDuplicates();
    return choices;
}

namespace {

// The sessions other than the cart's that `wanted` takes, in session order.
QList<FeeDues::StudentSession> otherSessions(const QList<FeeDues::StudentSession> &sessions,
                                            const QString &cartSession,
                                            const std::function<bool(const FeeDues::StudentSession &)> &wanted)
{
    QList<FeeDues::StudentSession> taken;
    for (const FeeDues::StudentSession &held : sessions) {
        if (held.session != cartSession && wanted(held))
            taken << held;
    }
    std::sort(taken.begin(), taken.end(), [](const FeeDues::StudentSession &a, const FeeDues::StudentSession &b) {
        return a.session < b.session;
    });
    return taken;
}

} // namespace

QList<FeeDues::StudentSession> otherSessionsOwing(const QList<FeeDues::StudentSession> &sessions,
                                                  const QString &cartSession, const QDate &today)
{
    // A session not begun is owed by no reader yet.
    return otherSessions(sessions, cartSession, [&today](const FeeDues::StudentSession &held) {
        return held.duePaise > 0 && AcademicSession::hasBegun(held.session, today);
    });
}

QList<FeeDues::StudentSession> otherSessionsPaidAbove(const QList<FeeDues::StudentSession> &sessions,
                                                      const QString &cartSession)
{
    return otherSessions(sessions, cartSession,
                         [](const FeeDues::StudentSession &held) { return held.paidAbovePaise > 0; });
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
    return structureLines(db, false, className, session, ok, error);
}

QList<CartLine> cartLines(const QSqlDatabase &db, const QString &className, const QString &session, bool *ok,
                          QString *error)
{
    // The class's own lines, or the global default's when it has none: the
    // rule's own choice of the cart's class (FeeDues::cartClass).
    return structureLines(db, true, className, session, ok, error);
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

bool sameFeeHead(const QString &name, const QString &other)
{
    // SQL's UPPER folds the letters A to Z alone; so does this.
    const QString a = name.trimmed();
    const QString b = other.trimmed();
    if (a.size() != b.size())
        return false;
    const auto folded = [](QChar c) {
        return c >= QLatin1Char('a') && c <= QLatin1Char('z') ? QChar(c.unicode() - 0x20) : c;
    };
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (folded(a.at(i)) != folded(b.at(i)))
            return false;
    }
    return true;
}

std::optional<CartLine> lineOfHead(const QList<CartLine> &lines, const QString &name)
{
    for (const CartLine &line : lines) {
        if (sameFeeHead(line.name, name))
            return line;
    }
    return std::nullopt;
}

QList<CartLine> structureBeside(const QList<CartLine> &structure, const QList<CartLine> &charges)
{
    QList<CartLine> owed;
    for (const CartLine &line : structure) {
        if (!lineOfHead(charges, line.name))
            owed << line;
    }
    return owed;
}

std::optional<QList<CartLine>> readEarlierCharges(const QSqlDatabase &db, const QString &admissionNo,
                                                  const QString &session, const QString &className,
                                                  QString *error)
{
    if (admissionNo.isEmpty())
        return QList<CartLine>();
    QSqlQuery *query = PreparedStatements::run(db, FeeDues::chargedLinesStatement(),
                                               {{QStringLiteral(":adm"), admissionNo},
                                                {QStringLiteral(":sess"), session},
                                                {QStringLiteral(":cls"), className}},
                                               error);
    if (!query)
        return std::nullopt;
    QList<CartLine> charges;
    while (query->next()) {
        const CartLine line{query->value(0).toString(), query->value(1).toLongLong(), LineKind::Carried};
        for (qint64 n = query->value(2).toLongLong(); n > 0; --n)
            charges << line;
    }
    // A read that stopped part way is no read.
    const QSqlError stopped = query->lastError();
    query->finish();
    if (stopped.isValid()) {
        if (error)
            *error = stopped.text();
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
    QSqlQuery *query = PreparedStatements::run(
        db,
        QStringLiteral("SELECT COALESCE(SUM(paid_amount), 0) + COALESCE(SUM(discount), 0) FROM fee_receipts "
                       "WHERE %1 = %2 AND academic_session = :sess")
            .arg(FeeDues::keyOfNumber(QStringLiteral("admission_no")), FeeDues::keyOfNumber(QStringLiteral(":admNo"))),
        {{QStringLiteral(":admNo"), admissionNo}, {QStringLiteral(":sess"), session}}, error);
    if (!query)
        return std::nullopt;
    const bool read = query->next();
    const qint64 settled = read ? toPaise(query->value(0).toDouble()) : 0;
    if (!read && error)
        *error = query->lastError().text();
    query->finish();
    if (!read)
        return std::nullopt;
    return settled;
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
    totals.paidAbove = std::max<qint64>(0, previouslyPaid - grandTotal);
    return totals;
}

std::optional<Student> findStudent(const QSqlDatabase &db, const QString &admissionNo, QString *error)
{
    if (error)
        error->clear();
    const QString typed = admissionNo.trimmed();
    if (typed.isEmpty())
        return std::nullopt;
    // Looked up at every keystroke of the number and at every save.
    QString runError;
    const QString statement = studentStatement(db, &runError);
    QSqlQuery *query = statement.isEmpty()
        ? nullptr
        : PreparedStatements::run(db, statement, {{QStringLiteral(":admNo"), typed}}, &runError);
    if (!query || !query->next()) {
        // No row is no student; a statement that failed, or stopped on its
        // first row, is a read that failed.
        if (error)
            *error = query ? query->lastError().text() : runError;
        if (query)
            query->finish();
        return std::nullopt;
    }

    Student student;
    student.admissionNo = query->value(0).toString();
    student.name = query->value(1).toString();
    student.className = query->value(2).toString();
    student.section = query->value(3).toString();
    student.session = query->value(4).toString();
    student.rollNo = query->value(5).toString();
    query->finish();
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
        const QList<CartLine> structure = cartLines(db, charge.className, session, &read, error);
        if (!read)
            return failed(ChargeFailure::Structure);
        const std::optional<QList<CartLine>> charged =
            readEarlierCharges(db, student.admissionNo, session, charge.className, error);
        if (!charged)
            return failed(ChargeFailure::Receipts);
        charge.earlierCharges = *charged;
        charge.lines = structureBeside(structure, charge.earlierCharges) + charge.earlierCharges;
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
