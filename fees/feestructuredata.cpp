// The fee structure of a class (or the global default) and session: its 29 particulars, reading and saving.
#include "fees/feestructuredata.h"

#include "core/database.h"
#include "core/fieldtext.h"
#include "core/masterlists.h"
#include "core/schema.h"
#include "core/textformat.h"
#include "fees/feedues.h"
#include "fees/feeledger.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace FeeStructureData {

QString createTableStatement()
{
    return QString::fromLatin1(Schema::FeeStructureMaster);
}

QStringList particulars()
{
    return {
        QStringLiteral("School / College Dues"),
        QStringLiteral("Admission / Readmission Fee"),
        QStringLiteral("Tuition Fee"),
        QStringLiteral("Coaching Fee"),
        QStringLiteral("Fines/Late Payment Fee"),
        QStringLiteral("Transfer Fee"),
        QStringLiteral("Fine for Late return / damage loss of Library books"),
        QStringLiteral("Breakage of Laboratory items"),
        QStringLiteral("Private Fund Collection"),
        QStringLiteral("Medical Attendance Fee"),
        QStringLiteral("Athletic Club Subscription"),
        QStringLiteral("Magazine"),
        QStringLiteral("Dramatic club"),
        QStringLiteral("Examination Fees"),
        QStringLiteral("Keeping Abstract Attendance"),
        QStringLiteral("Development Fund"),
        QStringLiteral("Calendar"),
        QStringLiteral("Identity Card"),
        QStringLiteral("Dress Code Fee"),
        QStringLiteral("Recreation / Picnic Fee"),
        QStringLiteral("Practical Fee"),
        QStringLiteral("Laboratory Caution Money"),
        QStringLiteral("Library Fee"),
        QStringLiteral("Library Caution Money"),
        QStringLiteral("T.C. Fees"),
        QStringLiteral("Hostel Rent (Seat & Furniture)"),
        QStringLiteral("Hostel Electric Charges"),
        QStringLiteral("Boarding Fee"),
        QStringLiteral("Miscellaneous"),
    };
}

QString particularsTableStatement()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS fee_structure_particulars (particular_name TEXT PRIMARY KEY)");
}

QString particularsFillStatement()
{
    // The list is the program's own text, written out as literals (a fill
    // runs with no values bound).
    QStringList rows;
    for (QString name : particulars())
        rows << QStringLiteral("('%1')").arg(name.replace(QLatin1Char('\''), QLatin1String("''")));
    return QStringLiteral("INSERT INTO fee_structure_particulars (particular_name) VALUES ")
        + rows.join(QLatin1String(", "));
}

bool particularsStale(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT particular_name FROM fee_structure_particulars")))
        return true;
    QStringList stored;
    while (query.next())
        stored << query.value(0).toString();
    if (query.lastError().isValid())
        return true;
    QStringList listed = particulars();
    stored.sort();
    listed.sort();
    return stored != listed;
}

bool storeParticulars(const QSqlDatabase &db, QSqlError *error)
{
    QSqlQuery query(db);
    for (const QString &statement : {particularsTableStatement(), QStringLiteral("DELETE FROM fee_structure_particulars"),
                                     particularsFillStatement()}) {
        if (!query.exec(statement)) {
            if (error)
                *error = query.lastError();
            return false;
        }
    }
    // The spellings of a fee rank anew: the carts they change, and the
    // dues of those carts' students, follow.
    return FeeDues::refreshCarts(db, error);
}

QStringList targetClasses(const QSqlDatabase &db, bool *ok)
{
    QStringList classes{QLatin1String(FeeLedger::kGlobalClass)};
    QSqlQuery query(db);
    const bool ran = query.exec(QStringLiteral("SELECT DISTINCT class_name FROM classes WHERE class_name IS NOT NULL "
                                               "AND class_name != '' ORDER BY id ASC"));
    if (ok)
        *ok = ran;
    while (ran && query.next())
        classes << query.value(0).toString().trimmed();
    return classes;
}

QList<StoredAmount> loadStructure(const QSqlDatabase &db, const QString &className, const QString &session, bool *ok)
{
    QList<StoredAmount> amounts;
    QSqlQuery query(db);
    // Each fee head's row as the dues read it, whatever its spelling, and the
    // particular of the grid it belongs to by the same rule of fee names.
    const QString statement =
        QStringLiteral("SELECT m.particular_name, m.amount, (SELECT sp.particular_name FROM fee_structure_particulars "
                       "sp WHERE %1) FROM fee_structure_master m WHERE m.class_name = :cls AND m.academic_session = "
                       ":sess AND %2 ORDER BY m.id")
            .arg(FeeDues::sameFeeHead(QStringLiteral("sp.particular_name"), QStringLiteral("m.particular_name")),
                 FeeDues::headRow(QStringLiteral("m")));
    const bool ran = runBound(query, statement, {{QStringLiteral(":cls"), className}, {QStringLiteral(":sess"), session}});
    if (ok)
        *ok = ran;
    while (ran && query.next())
        amounts << StoredAmount{query.value(0).toString().trimmed(), query.value(1).toDouble(),
                                query.value(2).toString()};
    return amounts;
}

std::optional<SessionReceipts> readSessionReceipts(const QSqlDatabase &db, const QString &className,
                                                   const QString &session, QString *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const QString statement =
        // (The session and the class bound once each.)
        QStringLiteral("WITH p AS (SELECT :sess AS s, :cls AS c) "
                       "SELECT EXISTS (SELECT 1 FROM fee_receipts WHERE academic_session = (SELECT s FROM p)), "
                       "(SELECT COUNT(DISTINCT %3) FROM student_sessions x, p "
                       "WHERE x.academic_session = p.s AND (TRIM(IFNULL(x.class_name, '')) = p.c "
                       "OR (p.c = '%1' AND %2 = p.c)))")
            .arg(QLatin1String(FeeLedger::kGlobalClass),
                 FeeDues::cartClass(QStringLiteral("x.class_name"), QStringLiteral("x.academic_session")),
                 FeeDues::keyOfNumber(QStringLiteral("x.admission_no")));
    if (!runBound(query, statement, {{QStringLiteral(":sess"), session}, {QStringLiteral(":cls"), className}})
        || !query.next()) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    SessionReceipts read;
    read.hasReceipts = query.value(0).toBool();
    read.students = query.value(1).toLongLong();
    return read;
}

namespace {

// The statements of a save, each bound by name.
struct SaveStatements
{
    // The fee head's row the dues read (:cls, :sess, :part): its id.
    QString headRow;
    // The head's other rows (:cls, :sess, :part, :id) go.
    QString dropOthers;
    // The head's row takes the amount (:amt, :id).
    QString setAmount;
    // The particular as a row of its own (:cls, :sess, :part, :amt); and
    // the same only where the class and session hold no row of its fee.
    QString insert;
    QString insertWhereNone;
};

SaveStatements saveStatements()
{
    SaveStatements statements;
    statements.headRow = QStringLiteral("SELECT m.id FROM fee_structure_master m WHERE m.class_name = :cls AND "
                                        "m.academic_session = :sess AND %1 AND %2")
                             .arg(FeeDues::sameFeeHead(QStringLiteral("m.particular_name"), QStringLiteral(":part")),
                                  FeeDues::headRow(QStringLiteral("m")));
    statements.dropOthers = QStringLiteral("DELETE FROM fee_structure_master WHERE class_name = :cls AND "
                                           "academic_session = :sess AND %1 AND id <> :id")
                                .arg(FeeDues::sameFeeHead(QStringLiteral("particular_name"), QStringLiteral(":part")));
    statements.setAmount = QStringLiteral("UPDATE fee_structure_master SET amount = :amt WHERE id = :id");
    statements.insert = QStringLiteral("INSERT INTO fee_structure_master (class_name, academic_session, "
                                       "particular_name, amount) VALUES (:cls, :sess, :part, :amt)");
    statements.insertWhereNone =
        QStringLiteral("INSERT INTO fee_structure_master (class_name, academic_session, particular_name, amount) "
                       "SELECT p.c, p.s, p.n, p.a FROM (SELECT :cls AS c, :sess AS s, :part AS n, :amt AS a) p "
                       "WHERE NOT EXISTS (SELECT 1 FROM fee_structure_master m WHERE m.class_name = p.c AND "
                       "m.academic_session = p.s AND %1)")
            .arg(FeeDues::sameFeeHead(QStringLiteral("m.particular_name"), QStringLiteral("p.n")));
    return statements;
}

} // namespace

SaveResult saveStructure(const QSqlDatabase &db, const QString &className, const QString &session,
                         const QList<GridLine> &lines)
{
    SaveResult result;
    QList<FieldText::Field> texts{{QStringLiteral("class"), className, FieldText::Kind::ClassName},
                                  {QStringLiteral("academic session"), session, FieldText::Kind::Code}};
    for (const GridLine &line : lines)
        texts.append({QStringLiteral("fee particular"), line.particular, FieldText::Kind::Name});
    if (FieldText::refuse(texts, &result))
        return result;
    ScopedTransaction transaction(db);
    if (!transaction.isActive()) {
        result.error = transaction.errorText();
        return result;
    }
    static const SaveStatements statements = saveStatements();
    QSqlQuery query(db);
    const auto run = [&](const QString &sql, const Bindings &values) {
        if (runBound(query, sql, values))
            return true;
        result.error = query.lastError().text();
        return false;
    };
    for (const GridLine &line : lines) {
        const QPair<QString, QVariant> cls{QStringLiteral(":cls"), className};
        const QPair<QString, QVariant> sess{QStringLiteral(":sess"), session};
        const QPair<QString, QVariant> part{QStringLiteral(":part"), line.particular};
        const QPair<QString, QVariant> amount{QStringLiteral(":amt"), fromPaise(line.paise)};
        // A fee the grid shows as it was left stays as stored: only a head
        // with no row at all gets one.
        if (!line.changed()) {
            if (!run(statements.insertWhereNone, {cls, sess, part, amount}))
                return result;
            continue;
        }
        // A fee the grid changed is changed where the dues read it, under
        // the spelling it is stored under; its other spellings, which no
        // reader counts beside it, go with the change.
        if (!run(statements.headRow, {cls, sess, part}))
            return result;
        const QVariant id = query.next() ? query.value(0) : QVariant();
        if (query.lastError().isValid()) {
            result.error = query.lastError().text();
            return result;
        }
        query.finish();
        const QPair<QString, QVariant> row{QStringLiteral(":id"), id};
        const bool written = id.isNull() ? run(statements.insert, {cls, sess, part, amount})
                                         : (run(statements.dropOthers, {cls, sess, part, row})
                                            && run(statements.setAmount, {amount, row}));
        if (!written)
            return result;
    }
    query.finish();
    if (!transaction.commit()) {
        result.error = transaction.errorText();
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace FeeStructureData
