// The fee structure of a class (or the global default) and session: its 29 particulars, reading and saving.
#include "fees/feestructuredata.h"

#include "core/database.h"
#include "core/fieldtext.h"
#include "core/masterlists.h"
#include "core/schema.h"
#include "core/textformat.h"
#include "fees/feedues.h"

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
    // In the order written: of two stored spellings of one particular the
    // grid shows the latest, the one the dues count (FeeDues::cartParticular).
    const bool ran = runBound(query, QStringLiteral("SELECT particular_name, amount FROM fee_structure_master WHERE "
                                                   "class_name = :cls AND academic_session = :sess ORDER BY id"),
                              {{QStringLiteral(":cls"), className}, {QStringLiteral(":sess"), session}});
    if (ok)
        *ok = ran;
    while (ran && query.next())
        amounts << StoredAmount{query.value(0).toString().trimmed(), query.value(1).toDouble()};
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
                       "(SELECT COUNT(DISTINCT UPPER(x.admission_no)) FROM student_sessions x, p "
                       "WHERE x.academic_session = p.s AND (TRIM(IFNULL(x.class_name, '')) = p.c "
                       "OR (p.c = '%1' AND %2 = p.c)))")
            .arg(QLatin1String(FeeLedger::kGlobalClass),
                 FeeDues::cartClass(QStringLiteral("x.class_name"), QStringLiteral("x.academic_session")));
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

SaveResult saveStructure(const QSqlDatabase &db, const QString &className, const QString &session,
                         const QList<FeeLedger::CartLine> &lines)
{
    SaveResult result;
    QList<FieldText::Field> texts{{QStringLiteral("class"), className, FieldText::Kind::ClassName},
                                  {QStringLiteral("academic session"), session, FieldText::Kind::Code}};
    for (const FeeLedger::CartLine &line : lines)
        texts.append({QStringLiteral("fee particular"), line.name, FieldText::Kind::Name});
    if (FieldText::refuse(texts, &result))
        return result;
    ScopedTransaction transaction(db);
    if (!transaction.isActive()) {
        result.error = transaction.errorText();
        return result;
    }
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("INSERT OR REPLACE INTO fee_structure_master (class_name, academic_session, "
                                       "particular_name, amount) VALUES (:cls, :sess, :part, :amt)"))) {
        result.error = insert.lastError().text();
        return result;
    }
    for (const FeeLedger::CartLine &line : lines) {
        insert.bindValue(QStringLiteral(":cls"), className);
        insert.bindValue(QStringLiteral(":sess"), session);
        insert.bindValue(QStringLiteral(":part"), line.name);
        insert.bindValue(QStringLiteral(":amt"), fromPaise(line.paise));
        if (!insert.exec()) {
            result.error = insert.lastError().text();
            return result;
        }
    }
    if (!transaction.commit()) {
        result.error = transaction.errorText();
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace FeeStructureData
