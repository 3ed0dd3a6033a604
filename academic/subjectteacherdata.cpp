// Subject-teacher allocations' SQL: the selection lists, the look-up-then-write allocation and removal.
#include "academic/subjectteacherdata.h"

#include "core/database.h"
#include "core/schema.h"

#include <QSqlQuery>
#include <QVariant>

namespace SubjectTeacherData {

QString createTableStatement()
{
    return QString::fromLatin1(Schema::SubjectTeacherMapping);
}

QStringList loadClassNames(const QSqlDatabase &db)
{
    // Null and empty names are left out, so the list offers no blank choice.
    return readTrimmedColumn(db, QStringLiteral(
        "SELECT DISTINCT class_name FROM classes WHERE class_name IS NOT NULL AND class_name != '' ORDER BY id ASC"));
}

QStringList loadSubjectNames(const QSqlDatabase &db)
{
    // Subjects of every class are offered, so the subject list does not depend on the class
    // chosen.
    return readTrimmedColumn(db, QStringLiteral(
        "SELECT DISTINCT subject_name FROM subjects WHERE subject_name IS NOT NULL AND subject_name != '' "
        "ORDER BY subject_code ASC"));
}

QStringList loadSectionsOfClass(const QSqlDatabase &db, const QString &className)
{
    // The class name is trimmed before it is bound, so blanks around the chosen text do not stop
    // the match.
    return readTrimmedColumn(db,
                             QStringLiteral("SELECT DISTINCT section_name FROM sections_table WHERE class_name = :cls "
                                            "ORDER BY section_name ASC"),
                             {{QStringLiteral(":cls"), className.trimmed()}});
}

RowsResult loadAllocations(const QSqlDatabase &db)
{
    return readTrimmedRows(db, QStringLiteral(
        "SELECT id, class_name, section_name, subject_name, teacher_name, teacher_id FROM subject_teacher_mapping "
        "ORDER BY id DESC"));
}

bool allocationComplete(const Allocation &allocation, bool allChosen)
{
    // A placeholder is recognised by the "---" it contains; the teacher is left to allChosen,
    // since its shown text is "id - name".
    const QString placeholderMark = QStringLiteral("---");
    return allChosen && !allocation.className.contains(placeholderMark)
        && !allocation.section.contains(placeholderMark) && !allocation.subject.contains(placeholderMark);
}

AllocateResult allocate(const QSqlDatabase &db, const Allocation &allocation)
{
    AllocateResult result;
    // Values are trimmed here too, so they are stored trimmed whatever the caller passed.
    const QString className = allocation.className.trimmed();
    const QString section = allocation.section.trimmed();
    const QString subject = allocation.subject.trimmed();
    const QString teacherId = allocation.teacherId.trimmed();
    const QString teacherName = allocation.teacherName.trimmed();

    // The look-up and the write belong together: another connection must not
    // slip a row for the same triple in between.
    ScopedTransaction tx(db);
    if (!tx.isActive()) {
        result.error = tx.errorText();
        return result;
    }

    QString foundId;
    QSqlQuery lookup(db);
    lookup.prepare(QStringLiteral(
        "SELECT id FROM subject_teacher_mapping WHERE class_name=:cls AND section_name=:sec AND subject_name=:sub"));
    lookup.bindValue(QStringLiteral(":cls"), className);
    lookup.bindValue(QStringLiteral(":sec"), section);
    lookup.bindValue(QStringLiteral(":sub"), subject);
    // If the look-up fails to run, foundId stays empty and an insert is tried instead.
    if (lookup.exec() && lookup.next())
        foundId = lookup.value(0).toString();
    // Releases the look-up's result before the write runs on the same connection.
    lookup.finish();

    WriteResult written;
    if (!foundId.isEmpty()) {
        result.updated = true;
        // Only the teacher columns change; the class, section and subject of the found row stay as
        // they were.
        written = execWrite(db, QStringLiteral(
            "UPDATE subject_teacher_mapping SET teacher_id = :tid, teacher_name = :tname WHERE id = :id"),
            {{QStringLiteral(":tid"), teacherId},
             {QStringLiteral(":tname"), teacherName},
             {QStringLiteral(":id"), foundId}});
    } else {
        written = execWrite(db, QStringLiteral(
            "INSERT INTO subject_teacher_mapping (class_name, section_name, subject_name, teacher_id, teacher_name) "
            "VALUES (:cls, :sec, :sub, :tid, :tname)"),
            {{QStringLiteral(":cls"), className},
             {QStringLiteral(":sec"), section},
             {QStringLiteral(":sub"), subject},
             {QStringLiteral(":tid"), teacherId},
             {QStringLiteral(":tname"), teacherName}});
    }
    // A failed write returns before commit, so nothing of this allocation is committed.
    if (!written.ok) {
        result.error = written.error;
        return result;
    }
    // A failed commit is reported even though the write itself succeeded; ok stays false.
    if (!tx.commit()) {
        result.error = tx.errorText();
        return result;
    }
    result.ok = true;
    return result;
}

WriteResult deleteAllocation(const QSqlDatabase &db, const QString &idText)
{
    return execWrite(db, QStringLiteral("DELETE FROM subject_teacher_mapping WHERE id = :id"),
                     {{QStringLiteral(":id"), idText}});
}

} // namespace SubjectTeacherData
