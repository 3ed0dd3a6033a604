// The class list's SQL and rules: loading, adding and deleting classes.
#include "academic/classmasterdata.h"

#include "core/fieldtext.h"
#include "core/refusalwords.h"
#include "core/schema.h"

#include <QStringList>

namespace ClassMasterData {

QString createTableStatement()
{
    // The statement text is Schema::Classes itself, so this screen and start-up cannot disagree
    // about the table.
    return QString::fromLatin1(Schema::Classes);
}

RowsResult loadClasses(const QSqlDatabase &db)
{
    return readTrimmedRows(db, QStringLiteral("SELECT id, class_name, class_code FROM classes ORDER BY id ASC"));
}

bool inputComplete(const QString &name, const QString &code)
{
    // The function trims on its own, so callers passing untrimmed text get the same answer as
    // those that trimmed first.
    return !name.trimmed().isEmpty() && !code.trimmed().isEmpty();
}

WriteResult insertClass(const QSqlDatabase &db, const QString &name, const QString &code)
{
    WriteResult refused;
    // Each labelled, trimmed value is checked against its Kind. When refuse returns true, the
    // WriteResult it was handed is returned at once and no SQL runs.
    if (FieldText::refuse({{QStringLiteral("class name"), name.trimmed(), FieldText::Kind::ClassName},
                           {QStringLiteral("class code"), code.trimmed(), FieldText::Kind::Code}},
                          &refused))
        return refused;
    // The trimmed values are bound as named parameters, keeping the letter case as typed.
    WriteResult result =
        execWrite(db, QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES (:name, :code)"),
                  {{QStringLiteral(":name"), name.trimmed()}, {QStringLiteral(":code"), code.trimmed()}});
    if (!result.ok) {
        // refused marks a UNIQUE failure, a duplicate class_code, apart from other SQL errors. The
        // raw error text is then replaced by RefusalWords::explain's wording for the table and the
        // values written.
        result.refused = RefusalWords::isUniqueRefusal(result.error);
        result.error = RefusalWords::explain(
            db, result.error,
            RefusalWords::Subject::writing(QStringLiteral("classes"), {{QStringLiteral("class_name"), name.trimmed()},
                                                                       {QStringLiteral("class_code"), code.trimmed()}}));
    }
    return result;
}

WriteResult deleteClass(const QSqlDatabase &db, const QString &idText)
{
    return execWrite(db, QStringLiteral("DELETE FROM classes WHERE id = :id"), {{QStringLiteral(":id"), idText}});
}

HoldingsRead readHoldings(const QSqlDatabase &db, const QString &className)
{
    // ok starts false and is set only after a successful read, so deleteQuestion can tell a failed
    // read from a class with no records.
    HoldingsRead result;
    // Each table by the index that leads with the class or the session.
    const RowsResult read = readTrimmedRows(
        db,
        QStringLiteral("SELECT ses, SUM(students), SUM(marks), SUM(fees) FROM ("
                       "SELECT academic_session AS ses, COUNT(*) AS students, 0 AS marks, 0 AS fees "
                       "FROM student_sessions WHERE class_name = :c1 GROUP BY academic_session "
                       "UNION ALL SELECT academic_session, 0, COUNT(*), 0 FROM marks_entry WHERE class_name = :c2 "
                       "GROUP BY academic_session "
                       "UNION ALL SELECT academic_session, 0, 0, COUNT(*) FROM fee_structure_master "
                       "WHERE class_name = :c3 GROUP BY academic_session) GROUP BY ses ORDER BY ses"),
        {{QStringLiteral(":c1"), className}, {QStringLiteral(":c2"), className}, {QStringLiteral(":c3"), className}});
    if (!read.ok) {
        result.error = read.error;
        return result;
    }
    for (const QStringList &row : read.rows)
        result.years.append({row.value(0), row.value(1).toLongLong(), row.value(2).toLongLong(),
                             row.value(3).toLongLong()});
    result.ok = true;
    return result;
}

QString deleteQuestion(const QString &className, const HoldingsRead &holdings)
{
    const QString question = QStringLiteral("Are you sure you want to delete '%1'?").arg(className);
    // When the read failed, the question still goes out, with the error attached, so the user can
    // confirm or cancel knowing the counts are missing.
    if (!holdings.ok)
        return question + QStringLiteral("\n\nWhat the file holds under %1 could not be read: %2")
                              .arg(className, holdings.error);
    // A class with no records in any session gets only the plain confirmation.
    if (holdings.years.isEmpty())
        return question;
    QStringList lines;
    for (const YearHoldings &year : holdings.years) {
        QStringList held;
        // Only counts above zero are named, so a year holding just fee entries lists only those.
        if (year.students > 0)
            held << RefusalWords::countedRecords(QStringLiteral("student_admissions"), year.students);
        if (year.marks > 0)
            held << RefusalWords::countedRecords(QStringLiteral("marks_entry"), year.marks);
        if (year.feeEntries > 0)
            held << RefusalWords::countedRecords(QStringLiteral("fee_structure_master"), year.feeEntries);
        // A session stored empty is shown as "No session" instead of a blank label before the
        // colon.
        lines << QStringLiteral("%1: %2")
                     .arg(year.session.isEmpty() ? QStringLiteral("No session") : year.session,
                          held.join(QStringLiteral(", ")));
    }
    // The two-argument arg fills every %1 with the class name and %2 with the year lines in a
    // single pass, so a "%" in the name is not replaced again.
    return question
           + QStringLiteral("\n\n%1 holds, year by year:\n%2\n\n"
                            "All of this stays on file under the name %1, with its sections and subjects: only the "
                            "class list's entry is deleted. The marks sheet, report cards, merit list and master "
                            "marksheet keep offering %1 in those years, and the promotion and the defaulters list "
                            "while students stand in it. A class added in its place does not take these records over.")
                 .arg(className, lines.join(QLatin1Char('\n')));
}

} // namespace ClassMasterData
