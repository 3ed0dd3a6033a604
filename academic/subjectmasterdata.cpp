// The subject list's SQL and rules: class choices, loading, adding, updating and deleting subjects.
#include "academic/subjectmasterdata.h"

#include "core/refusalwords.h"
#include "core/schema.h"


namespace SubjectMasterData {

QString createTableStatement()
{
    return QString::fromLatin1(Schema::Subjects);
}

QStringList loadClassNames(const QSqlDatabase &db)
{
    return readTrimmedColumn(db, QStringLiteral("SELECT class_name FROM classes ORDER BY id ASC"));
}

RowsResult loadSubjects(const QSqlDatabase &db)
{
    return readTrimmedRows(db, QStringLiteral(
        "SELECT id, class_name, subject_name, subject_code FROM subjects ORDER BY class_name ASC, subject_code ASC"));
}

QString normaliseCode(const QString &typed)
{
    return typed.trimmed().toUpper();
}

bool inputValid(const QString &className, const QString &name, const QString &code)
{
    return className != kClassPlaceholder && !className.isEmpty() && !name.isEmpty() && !code.isEmpty();
}

SaveResult saveSubject(const QSqlDatabase &db, int editId, const QString &className, const QString &name,
                       const QString &code)
{
    SaveResult result;
    result.updated = editId != -1;

    Bindings values{{QStringLiteral(":cls"), className},
                    {QStringLiteral(":name"), name},
                    {QStringLiteral(":code"), normaliseCode(code)}};
    QString sql;
    if (result.updated) {
        sql = QStringLiteral(
            "UPDATE subjects SET class_name = :cls, subject_name = :name, subject_code = :code WHERE id = :id");
        values.append({QStringLiteral(":id"), editId});
    } else {
        sql = QStringLiteral("INSERT INTO subjects (class_name, subject_name, subject_code) VALUES (:cls, :name, :code)");
    }

    int rowsAffected = 0;
    const WriteResult written = execWrite(db, sql, values, &rowsAffected);
    if (!written.ok) {
        result.error = RefusalWords::explain(
            db, written.error,
            RefusalWords::Subject::writing(QStringLiteral("subjects"), {{QStringLiteral("subject_name"), name},
                                                                        {QStringLiteral("subject_code"), normaliseCode(code)}}));
        return result;
    }
    // An update of a subject deleted since it was loaded touches no row; that
    // is a failure, not an "updated" subject.
    if (result.updated && rowsAffected == 0) {
        result.vanished = true;
        result.error = QStringLiteral("the subject being edited no longer exists (it was deleted meanwhile).");
        return result;
    }
    result.ok = true;
    return result;
}

WriteResult deleteSubject(const QSqlDatabase &db, const QString &idText)
{
    return execWrite(db, QStringLiteral("DELETE FROM subjects WHERE id = :id"), {{QStringLiteral(":id"), idText}});
}

} // namespace SubjectMasterData
