// The class master marksheet of one exam: every student against every subject of the class, with totals, as CSV records.
#include "exams/mastermarksheet.h"

#include "core/apppaths.h"
#include "core/masterlists.h"
#include "exams/exammarks.h"
#include "exams/examselection.h"
#include "exams/marksentrydata.h"

#include <QHash>

namespace MasterMarksheet {

using ExamMarks::StoredMark;

bool coversWholeClass(const QString &sectionText)
{
    return ExamSelection::coversAllSections(sectionText) || sectionText.isEmpty()
        || sectionText.contains(QStringLiteral("---"));
}

QString suggestedFileName(const QString &className, const QString &examType)
{
    QString name = QStringLiteral("Master_Marksheet_%1_%2.csv")
                       .arg(AppPaths::fileNamePart(className), AppPaths::fileNamePart(examType));
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return name;
}

QStringList header(const QStringList &subjectNames)
{
    return QStringList{QStringLiteral("Admission No"), QStringLiteral("Roll No"), QStringLiteral("Student Name"),
                       QStringLiteral("Section")}
        + subjectNames
        + QStringList{QStringLiteral("Total Obtained"), QStringLiteral("Total Max Marks"),
                      QStringLiteral("Percentage (%)")};
}

Sheet build(const QSqlDatabase &db, const QString &className, const QString &examType, const QString &sectionText)
{
    Sheet sheet;
    sheet.subjectNames = readTrimmedColumn(
        db, QStringLiteral("SELECT subject_name FROM subjects WHERE class_name = :cls ORDER BY subject_code ASC"),
        {{QStringLiteral(":cls"), className}});
    if (sheet.subjectNames.isEmpty())
        return sheet;
    sheet.records << header(sheet.subjectNames);

    const bool wholeClass = coversWholeClass(sectionText);
    const QString section = wholeClass ? ExamSelection::kAllSections : sectionText;
    const MarksEntryData::StudentsRead students = MarksEntryData::loadStudents(db, className, section);
    if (!students.ok) {
        sheet.error = students.error;
        return sheet;
    }

    QHash<QString, QString> ownSection;
    for (const MarksEntryData::Student &student : students.students)
        ownSection.insert(student.admissionNo, student.section);

    // The marks and absences of the listed students in the class and exam:
    // each student's row is over the papers the student has a row in.
    const ExamMarks::MarksRead marks =
        ExamMarks::loadEnrolledClassMarks(db, className, examType, wholeClass ? QString() : sectionText);
    if (!marks.ok) {
        sheet.error = marks.error;
        return sheet;
    }
    // The marks the sheet shows, by student and subject name: of the one
    // section, or of every section for the whole class.
    QHash<QString, QHash<QString, StoredMark>> byStudent;
    for (const StoredMark &mark : marks.marks) {
        const auto own = ownSection.constFind(mark.studentId);
        if (own == ownSection.constEnd())
            continue;
        QHash<QString, StoredMark> &subjects = byStudent[mark.studentId];
        const auto held = subjects.constFind(mark.subjectName);
        // Marks of one subject stored under two sections: the student's own
        // section decides, then the later row.
        bool replaces = held == subjects.constEnd();
        if (!replaces) {
            const bool newIsOwn = mark.sectionName == *own;
            const bool heldIsOwn = held->sectionName == *own;
            replaces = newIsOwn != heldIsOwn ? newIsOwn : mark.id > held->id;
        }
        if (replaces)
            subjects.insert(mark.subjectName, mark);
    }

    for (const MarksEntryData::Student &student : students.students) {
        const QHash<QString, StoredMark> shown = byStudent.value(student.admissionNo);
        QStringList record{student.admissionNo, student.rollNo, student.name, student.section};
        // An absence shows "AB"; a paper without a row of the student's (one
        // the student does not take) shows "-" and adds nothing.
        for (const QString &subject : sheet.subjectNames) {
            const auto found = shown.constFind(subject);
            if (found == shown.constEnd())
                record << QStringLiteral("-");
            else if (found->absent)
                record << ExamMarks::kAbsentMark;
            else
                record << QString::number(found->obtainedMarks, 'f', 1);
        }
        const ExamMarks::MarkTotals totals = ExamMarks::totalsOf(ExamMarks::marksOfSubjects(shown, sheet.subjectNames));
        if (totals.marks > 0 && totals.maximum > 0.0) {
            record << QString::number(totals.obtained, 'f', 1) << QString::number(totals.maximum, 'f', 1)
                   << QString::number(totals.percentage(), 'f', 2) + QLatin1Char('%');
        } else {
            record << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("0.00%");
        }
        sheet.records << record;
        ++sheet.students;
    }
    return sheet;
}

QList<SpreadsheetRow> fileRows(const Sheet &sheet)
{
    if (sheet.records.isEmpty())
        return {};
    // Every record is as wide as the header: the student's four columns,
    // then one figure per subject and the three totals.
    constexpr int kStudentColumns = 4;
    const QStringList &header = sheet.records.first();
    QList<int> figures;
    for (int column = kStudentColumns; column < header.size(); ++column)
        figures << column;
    QList<SpreadsheetRow> rows;
    rows << spreadsheetRow(header);
    rows << spreadsheetRows(sheet.records.mid(1), figures);
    return rows;
}

} // namespace MasterMarksheet
