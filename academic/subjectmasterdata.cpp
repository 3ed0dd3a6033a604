// The subject list's SQL and rules: class choices, loading, adding, updating and deleting subjects.
#include "academic/subjectmasterdata.h"

#include "core/boundedtext.h"
#include "core/database.h"
#include "core/fieldtext.h"
#include "core/refusalwords.h"
#include "core/schema.h"

#include <QSqlError>
#include <QSqlQuery>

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

namespace {

SaveResult insertSubject(const QSqlDatabase &db, const QString &className, const QString &name, const QString &code)
{
    SaveResult result;
    const WriteResult written = execWrite(
        db, QStringLiteral("INSERT INTO subjects (class_name, subject_name, subject_code) VALUES (:cls, :name, :code)"),
        {{QStringLiteral(":cls"), className}, {QStringLiteral(":name"), name}, {QStringLiteral(":code"), code}});
    if (!written.ok) {
        result.refused = RefusalWords::isUniqueRefusal(written.error);
        result.error = RefusalWords::explain(
            db, written.error,
            RefusalWords::Subject::writing(QStringLiteral("subjects"), {{QStringLiteral("subject_name"), name},
                                                                        {QStringLiteral("subject_code"), code}}));
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace

SaveResult saveSubject(const QSqlDatabase &db, int editId, const QString &className, const QString &name,
                       const QString &code)
{
    const QString storedCode = normaliseCode(code);
    SaveResult refused;
    refused.updated = editId != -1;
    if (FieldText::refuse({{QStringLiteral("class"), className, FieldText::Kind::ClassName},
                           {QStringLiteral("subject name"), name, FieldText::Kind::Name},
                           {QStringLiteral("subject code"), storedCode, FieldText::Kind::Code}},
                          &refused))
        return refused;
    if (editId == -1)
        return insertSubject(db, className, name, storedCode);

    SaveResult result;
    result.updated = true;
    // The subject and the class's marks under its name change together: a
    // renamed subject whose marks kept the old name vanished from the master
    // marksheet, and typed again under the new name it counted twice on the
    // card and the merit list.
    ScopedTransaction transaction(db);
    if (!transaction.isActive()) {
        result.error = transaction.errorText();
        return result;
    }
    QSqlQuery query(db);
    if (!runBound(query, QStringLiteral("SELECT class_name, subject_name, subject_code FROM subjects WHERE id = :id"),
                  {{QStringLiteral(":id"), editId}})) {
        result.error = saveFailureText(query.lastError());
        return result;
    }
    // An update of a subject deleted since it was loaded touches no row; that
    // is a failure, not an "updated" subject.
    if (!query.next()) {
        result.vanished = true;
        result.error = QStringLiteral("the subject being edited no longer exists (it was deleted meanwhile).");
        return result;
    }
    const QString oldClass = query.value(0).toString().trimmed();
    const QString oldName = query.value(1).toString().trimmed();
    const QString oldCode = query.value(2).toString().trimmed();
    query.finish();

    if (!runBound(query,
                  QStringLiteral("UPDATE subjects SET class_name = :cls, subject_name = :name, subject_code = :code "
                                 "WHERE id = :id"),
                  {{QStringLiteral(":cls"), className},
                   {QStringLiteral(":name"), name},
                   {QStringLiteral(":code"), storedCode},
                   {QStringLiteral(":id"), editId}})) {
        result.refused = RefusalWords::isUniqueRefusal(query.lastError().text());
        result.error = RefusalWords::explain(
            db, query.lastError(),
            RefusalWords::Subject::writing(QStringLiteral("subjects"), {{QStringLiteral("subject_name"), name},
                                                                        {QStringLiteral("subject_code"), storedCode}}));
        return result;
    }

    // The marks are the class's: a subject moved to another class leaves
    // them with the class they were sat in.
    if (oldClass == className && (oldName != name || oldCode != storedCode)) {
        // Where another subject of the class shares the old name, the rows
        // of this one are told apart by its code.
        if (!runBound(query,
                      QStringLiteral("SELECT EXISTS (SELECT 1 FROM subjects WHERE class_name = :cls AND "
                                     "subject_name = :old AND id <> :id)"),
                      {{QStringLiteral(":cls"), className},
                       {QStringLiteral(":old"), oldName},
                       {QStringLiteral(":id"), editId}})) {
            result.error = saveFailureText(query.lastError());
            return result;
        }
        const bool shared = query.next() && query.value(0).toBool();
        query.finish();
        Bindings values{{QStringLiteral(":cls"), className},
                        {QStringLiteral(":old"), oldName},
                        {QStringLiteral(":name"), name},
                        {QStringLiteral(":code"), storedCode}};
        if (shared)
            values.append({QStringLiteral(":oldcode"), oldCode});
        if (!runBound(query,
                      QStringLiteral("UPDATE marks_entry SET subject_name = :name, subject_code = :code "
                                     "WHERE class_name = :cls AND subject_name = :old")
                          + (shared ? QStringLiteral(" AND subject_code = :oldcode") : QString()),
                      values)) {
            // A student holding a mark under both names in one exam would
            // have the paper twice: said, and nothing is changed.
            result.error = RefusalWords::isUniqueRefusal(query.lastError().text())
                ? QStringLiteral("the marks of \"%1\" under \"%2\" cannot follow the subject: a student already "
                                 "has marks under \"%3\" in the same exam and session, and would have the paper "
                                 "twice. Nothing was changed.")
                      .arg(BoundedText::quoted(className), BoundedText::quoted(oldName), BoundedText::quoted(name))
                : saveFailureText(query.lastError());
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

WriteResult deleteSubject(const QSqlDatabase &db, const QString &idText)
{
    return execWrite(db, QStringLiteral("DELETE FROM subjects WHERE id = :id"), {{QStringLiteral(":id"), idText}});
}

} // namespace SubjectMasterData
