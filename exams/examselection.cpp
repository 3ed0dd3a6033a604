// What the exam screens offer for choosing: the exam types, the class, section and subject lists, and which texts count as a choice.
#include "exams/examselection.h"

#include "core/masterlists.h"
#include "academic/sectionmasterdata.h"
#include "academic/subjectteacherdata.h"

namespace ExamSelection {

QStringList examTypes()
{
    return {QStringLiteral("Quarterly Exam"), QStringLiteral("Half Yearly Exam"), QStringLiteral("Annual Exam"),
            QStringLiteral("Unit Test - I"), QStringLiteral("Unit Test - II")};
}

bool classChosen(const QString &classText)
{
    return !classText.isEmpty() && !classText.contains(QStringLiteral("---"));
}

bool sectionChosen(const QString &sectionText)
{
    return !sectionText.isEmpty() && !sectionText.contains(QStringLiteral("--- Select"));
}

bool coversAllSections(const QString &sectionText)
{
    return sectionText.contains(kAllSections, Qt::CaseInsensitive);
}

QStringList loadClassNames(const QSqlDatabase &db)
{
    return SectionMasterData::loadClassNames(db);
}

QStringList loadSectionsOfClass(const QSqlDatabase &db, const QString &className)
{
    return SubjectTeacherData::loadSectionsOfClass(db, className);
}

QList<Subject> loadSubjectsOfClass(const QSqlDatabase &db, const QString &className)
{
    const RowsResult read = readTrimmedRows(
        db, QStringLiteral("SELECT subject_code, subject_name FROM subjects WHERE class_name = :cls ORDER BY subject_code ASC"),
        {{QStringLiteral(":cls"), className.trimmed()}});
    QList<Subject> subjects;
    subjects.reserve(read.rows.size());
    for (const QStringList &row : read.rows)
        subjects.append({row.value(0), row.value(1)});
    return subjects;
}

QString subjectText(const Subject &subject)
{
    return QStringLiteral("%1 - %2").arg(subject.code, subject.name);
}

QString subjectCodeFromText(const QString &comboText)
{
    const QString text = comboText.trimmed();
    const int cut = text.indexOf(QStringLiteral(" - "));
    return cut < 0 ? text : text.left(cut).trimmed();
}

} // namespace ExamSelection
