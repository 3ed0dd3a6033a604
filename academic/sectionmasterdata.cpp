// The section list's SQL and rules: class choices, loading, adding and deleting sections.
#include "academic/sectionmasterdata.h"

#include "core/fieldtext.h"
#include "core/schema.h"


namespace SectionMasterData {

QString createTableStatement()
{
    // The schema text is a Latin-1 character array turned into a QString.
    return QString::fromLatin1(Schema::SectionsTable);
}

QStringList loadClassNames(const QSqlDatabase &db, bool *ok)
{
    // DISTINCT runs in SQL before the values are trimmed, so names that differ only in surrounding
    // blanks can each appear once in the list.
    return readTrimmedColumn(db, QStringLiteral(
        "SELECT DISTINCT class_name FROM classes WHERE class_name IS NOT NULL AND class_name != '' ORDER BY id ASC"), {}, ok);
}

RowsResult loadSections(const QSqlDatabase &db)
{
    // Ordering is by text, so a class named "10" sorts before "9".
    return readTrimmedRows(db, QStringLiteral(
        "SELECT id, class_name, section_name FROM sections_table ORDER BY class_name ASC, section_name ASC"));
}

QString normaliseSection(const QString &typed)
{
    // The text is trimmed and then uppercased, so " b ", "b" and "B" are all stored as "B".
    return typed.trimmed().toUpper();
}

bool inputValid(const QString &className, const QString &section)
{
    // Any name containing "---" is rejected, which covers the placeholder and also any real class
    // name with three dashes in it.
    return !className.isEmpty() && !section.isEmpty() && className != kClassMasterEmpty
        && !className.contains(QStringLiteral("---"));
}

WriteResult insertSection(const QSqlDatabase &db, const QString &className, const QString &section)
{
    WriteResult refused;
    // When refuse returns true it has filled refused, and the function returns before the database
    // is touched.
    if (FieldText::refuse({{QStringLiteral("class"), className, FieldText::Kind::ClassName},
                           {QStringLiteral("section name"), section, FieldText::Kind::SectionName}},
                          &refused))
        return refused;
    return execWrite(db, QStringLiteral("INSERT INTO sections_table (class_name, section_name) VALUES (:cName, :sName)"),
                     {{QStringLiteral(":cName"), className}, {QStringLiteral(":sName"), section}});
}

WriteResult deleteSection(const QSqlDatabase &db, const QString &idText)
{
    // No affected-row count is requested, so an id that matches no row still returns ok.
    return execWrite(db, QStringLiteral("DELETE FROM sections_table WHERE id = :id"), {{QStringLiteral(":id"), idText}});
}

} // namespace SectionMasterData
