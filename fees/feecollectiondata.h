// The fee counter's lists: the student box, the student search and the fee heads.
#pragma once

#include "core/masterlists.h"
#include "fees/feedues.h"

#include <QAbstractListModel>
#include <QHash>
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

// Every student by name, for the student box; empty when the read failed
// (*ok, when given, tells).
QList<StudentChoice> studentChoices(const QSqlDatabase &db, bool *ok = nullptr);

// The students in the box's order, as studentChoices() reads them
// ("ORDER BY student_name ASC"): by the name's UTF-8 bytes, as SQLite
// compares text, a missing (null) name first; students of one name keep the
// order they are given in. For the box filled from students read for the
// list, in the table's order.
QList<StudentChoice> inNameOrder(QList<StudentChoice> students);

// The student box's items: a placeholder (empty admission number), then one
// item per student shown as the name, " (", the admission number and ")",
// with the admission number as user data (Qt::UserRole), as addItem() would
// make them. A school's thousands of students as a list behind one reset,
// rather than an item object each added one by one: filling the box at each
// opening of the counter was most of its time.
class StudentChoiceModel : public QAbstractListModel
{
public:
    StudentChoiceModel(const QString &placeholder, QObject *parent);

    // The placeholder and these students, in this order.
    void setStudents(QList<StudentChoice> students);

    // The row of the first student whose admission number equals the text
    // in any letter case (as upper-case texts: admission numbers are mostly
    // written in capitals already, which then cost no copy); -1 for none.
    int rowOf(const QString &admissionNo) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QString m_placeholder;
    QList<StudentChoice> m_students;
    QHash<QString, int> m_rows;   // admission number in upper case -> row
};

// The student list's query (Adm No, Student Name, Class, Section), limited to
// students whose number or name contains the trimmed text in any letter case
// when there is any. Run; *ok tells whether it ran.
QSqlQuery studentSearch(const QSqlDatabase &db, const QString &text, bool *ok);

// The session the counter proposes for a student just picked, among the
// sessions the student is recorded in or holds receipts in (`held`): the
// running session when it is one of them; else the latest of them that has
// begun on `today`; a session not begun only when the student has no
// other (the first of such). Money is taken for the year it pays: a student
// promoted in March into a year not begun, who still owes the running one,
// is proposed the running one, and the year to come stays one choice away.
// `fallback` when the student has no session at all.
QString proposedSession(const QList<FeeDues::StudentSession> &held, const QString &running, const QString &fallback,
                        const QDate &today);

struct FeeHead
{
    QString name;
    double amount = 0.0;
};

// The fee heads by name; empty when the read failed (*ok, when given,
// tells which).
QList<FeeHead> feeHeads(const QSqlDatabase &db, bool *ok = nullptr);

// Adds a fee head unless one of that name exists in any letter case; an
// existing head keeps its amount. *added, when given, tells whether a head
// was added. The look-up is made again under the write lock before the
// insert, since another desk may add the same name meanwhile. Not ok when a
// read or the write failed (busyDeskMessage() when another desk held the
// file past the busy timeout): nothing was stored then. A name holding what
// no stored text may (FieldText) is refused (WriteResult::refused) before
// anything is read.
WriteResult saveCustomFeeHead(const QSqlDatabase &db, const QString &name, qint64 paise, bool *added = nullptr);

} // namespace FeeCollectionData
