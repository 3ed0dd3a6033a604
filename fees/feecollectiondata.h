// The fee counter's lists: the student box, the student search and the fee heads.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace FeeCollectionData {

struct StudentChoice
{
    QString admissionNo;
    QString name;
};

// Every student by name, for the student box; empty when the read failed.
QList<StudentChoice> studentChoices(const QSqlDatabase &db);

// The student list's query (Adm No, Student Name, Class, Section), limited to
// students whose number or name contains the trimmed text in any letter case
// when there is any. Run; *ok tells whether it ran.
QSqlQuery studentSearch(const QSqlDatabase &db, const QString &text, bool *ok);

struct FeeHead
{
    QString name;
    double amount = 0.0;
};

// The fee heads by name; empty when the read failed.
QList<FeeHead> feeHeads(const QSqlDatabase &db);

// Adds a fee head unless one of that name exists in any letter case; an
// existing head keeps its amount. True only when a head was added.
bool saveCustomFeeHead(const QSqlDatabase &db, const QString &name, qint64 paise);

} // namespace FeeCollectionData
