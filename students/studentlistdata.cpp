// The student list's SQL: the directory of every student, its filters and its four footer counters.
#include "students/studentlistdata.h"

#include "core/academicsession.h"
#include "core/textformat.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace StudentListData {

namespace {

// Runs one count with positional bindings and gives 0 when the prepare, the execution or the first
// row fails, so a failed count reads the same as an empty table.
int countOf(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db);
    // Only the first row is read, so the query need not keep earlier rows for stepping back.
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return 0;
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec() || !query.next())
        return 0;
    return query.value(0).toInt();
}

} // namespace

QStringList listColumns()
{
    return {QStringLiteral("admission_no"), QStringLiteral("roll_no"),        QStringLiteral("student_name"),
            QStringLiteral("class"),        QStringLiteral("section"),        QStringLiteral("session"),
            QStringLiteral("father_name"),  QStringLiteral("mother_name"),    QStringLiteral("mobile"),
            QStringLiteral("dob"),          QStringLiteral("gender"),         QStringLiteral("blood_group"),
            QStringLiteral("aadhar_no"),    QStringLiteral("current_address")};
}

KeyList studentKeys(const QSqlDatabase &db)
{
    return readKeys(db, QStringLiteral("SELECT id FROM student_admissions ORDER BY id DESC"));
}

// The query starts with WHERE 1=1 so each condition that is present can be appended with AND,
// whichever ones are empty.
KeyList searchStudentKeys(const QSqlDatabase &db, const Filter &filter)
{
    // Every value is bound: a quote in a surname or a class name is text.
    QString sql = QStringLiteral("SELECT id FROM student_admissions WHERE 1=1");
    Bindings values;
    if (!filter.text.isEmpty()) {
        // ESCAPE '\' declares the backslash as the escape character, so a backslash before a % or
        // _ in the pattern makes it match that character itself.
        sql += QStringLiteral(" AND (student_name LIKE :s1 ESCAPE '\\' OR admission_no LIKE :s2 ESCAPE '\\' "
                              "OR roll_no LIKE :s3 ESCAPE '\\' OR father_name LIKE :s4 ESCAPE '\\' "
                              "OR aadhar_no LIKE :s5 ESCAPE '\\')");
        const QString pattern = containsPattern(filter.text);
        // Each of the five LIKE tests has its own placeholder name, :s1 to :s5, and each is bound
        // to the same pattern.
        for (int i = 1; i <= 5; ++i)
            values << qMakePair(QStringLiteral(":s%1").arg(i), QVariant(pattern));
    }
    if (!filter.session.isEmpty()) {
        sql += QStringLiteral(" AND session = :session");
        values << qMakePair(QStringLiteral(":session"), QVariant(filter.session));
    }
    if (!filter.className.isEmpty()) {
        sql += QStringLiteral(" AND class = :cls");
        values << qMakePair(QStringLiteral(":cls"), QVariant(filter.className));
    }
    if (!filter.section.isEmpty()) {
        sql += QStringLiteral(" AND section = :sec");
        values << qMakePair(QStringLiteral(":sec"), QVariant(filter.section));
    }
    // Newest first, the same order as studentKeys(), so a search lists its students in the order
    // of the full list.
    sql += QStringLiteral(" ORDER BY id DESC");
    return readKeys(db, sql, values);
}

RowsResult studentRowsOf(const QSqlDatabase &db, const QList<qint64> &keys)
{
    return readRowsOfKeys(db, QStringLiteral("student_admissions"), QStringLiteral("id"), listColumns(), keys,
                          RowText::Trimmed);
}

// Each count runs on its own, so one that fails stays 0 without stopping the others.
Counters loadCounters(const QSqlDatabase &db, const QString &currentSession)
{
    const QString sessionCount = QStringLiteral("SELECT COUNT(*) FROM student_admissions WHERE session = ?");
    Counters counters;
    counters.total = countOf(db, QStringLiteral("SELECT COUNT(*) FROM student_admissions"));
    counters.currentSession = currentSession;
    counters.currentCount = countOf(db, sessionCount, {currentSession});
    counters.previousSession = AcademicSession::previous(currentSession);
    // When previous() gives no session, no count is run and previousCount stays 0, which the label
    // shows without a session name.
    if (!counters.previousSession.isEmpty())
        counters.previousCount = countOf(db, sessionCount, {counters.previousSession});
    // The %1 here is a LIKE wildcard followed by the digit 1, not an argument, since no arg() is
    // applied; the count has no session condition and so covers every session.
    counters.newAdmissions = countOf(db, QStringLiteral("SELECT COUNT(*) FROM student_admissions WHERE "
                                                        "LOWER(TRIM(class)) LIKE '%1st yr%' OR "
                                                        "LOWER(TRIM(class)) LIKE '%11th%'"));
    return counters;
}

QStringList storedSessions(const QSqlDatabase &db)
{
    QStringList sessions;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // NULL and empty sessions are left out; DESC sorts them as text, so "2025-2026" comes before
    // "2024-2025".
    if (!query.exec(QStringLiteral("SELECT DISTINCT session FROM student_admissions WHERE session IS NOT NULL "
                                   "AND session != '' ORDER BY session DESC")))
        return {};
    while (query.next())
        sessions << query.value(0).toString();
    return sessions;
}

QStringList loadClassNames(const QSqlDatabase &db)
{
    // Classes come in id order rather than by name.
    return readTrimmedColumn(db, QStringLiteral("SELECT class_name FROM classes ORDER BY id ASC"));
}

QStringList loadSectionNames(const QSqlDatabase &db)
{
    // DISTINCT keeps a section name that several classes share only once.
    return readTrimmedColumn(db,
                             QStringLiteral("SELECT DISTINCT section_name FROM sections_table ORDER BY section_name ASC"));
}

} // namespace StudentListData
