// The class list's SQL and rules: loading, adding and deleting classes.
#include "academic/classmasterdata.h"

#include "core/fieldtext.h"
#include "core/refusalwords.h"
#include "core/schema.h"


namespace ClassMasterData {

QString createTableStatement()
{
    return QString::fromLatin1(Schema::Classes);
}

RowsResult loadClasses(const QSqlDatabase &db)
{
    return readTrimmedRows(db, QStringLiteral("SELECT id, class_name, class_code FROM classes ORDER BY id ASC"));
}

bool inputComplete(const QString &name, const QString &code)
{
    return !name.trimmed().isEmpty() && !code.trimmed().isEmpty();
}

WriteResult insertClass(const QSqlDatabase &db, const QString &name, const QString &code)
{
    WriteResult refused;
    if (FieldText::refuse({{QStringLiteral("class name"), name.trimmed(), FieldText::Kind::ClassName},
                           {QStringLiteral("class code"), code.trimmed(), FieldText::Kind::Code}},
                          &refused))
        return refused;
    WriteResult result =
        execWrite(db, QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES (:name, :code)"),
                  {{QStringLiteral(":name"), name.trimmed()}, {QStringLiteral(":code"), code.trimmed()}});
    if (!result.ok) {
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

} // namespace ClassMasterData
