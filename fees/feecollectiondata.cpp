// The fee counter's lists: the student box, the student search and the fee heads.
#include "fees/feecollectiondata.h"

#include "core/textformat.h"

#include <QVariant>

namespace FeeCollectionData {

QList<StudentChoice> studentChoices(const QSqlDatabase &db)
{
    QList<StudentChoice> choices;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT admission_no, student_name FROM student_admissions ORDER BY student_name ASC")))
        return choices;
    while (query.next())
        choices << StudentChoice{query.value(0).toString(), query.value(1).toString()};
    return choices;
}

QSqlQuery studentSearch(const QSqlDatabase &db, const QString &text, bool *ok)
{
    QString sql = QStringLiteral("SELECT admission_no AS 'Adm No', student_name AS 'Student Name', class AS 'Class', "
                                 "section AS 'Section' FROM student_admissions");
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty())
        sql += QStringLiteral(" WHERE UPPER(admission_no) LIKE UPPER(:search) ESCAPE '\\' "
                              "OR UPPER(student_name) LIKE UPPER(:search) ESCAPE '\\'");
    QSqlQuery query(db);
    bool ran = query.prepare(sql);
    if (ran) {
        if (!trimmed.isEmpty())
            query.bindValue(QStringLiteral(":search"), containsPattern(trimmed));
        ran = query.exec();
    }
    if (ok)
        *ok = ran;
    return query;
}

QList<FeeHead> feeHeads(const QSqlDatabase &db)
{
    QList<FeeHead> heads;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT fee_name, amount FROM fee_master ORDER BY fee_name ASC")))
        return heads;
    while (query.next())
        heads << FeeHead{query.value(0).toString(), query.value(1).toDouble()};
    return heads;
}

bool saveCustomFeeHead(const QSqlDatabase &db, const QString &name, qint64 paise)
{
    QSqlQuery find(db);
    if (!find.prepare(QStringLiteral("SELECT id FROM fee_master WHERE UPPER(fee_name) = UPPER(?)")))
        return false;
    find.addBindValue(name);
    if (!find.exec() || find.next())
        return false;
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("INSERT INTO fee_master (fee_name, amount) VALUES (?, ?)")))
        return false;
    insert.addBindValue(name);
    insert.addBindValue(fromPaise(paise));
    return insert.exec();
}

} // namespace FeeCollectionData
