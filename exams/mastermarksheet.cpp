// The class master marksheet of one exam: every student against every subject of the class, with totals, as CSV records.
#include "exams/mastermarksheet.h"

#include "core/apppaths.h"
#include "core/masterlists.h"
#include "exams/exammarks.h"
#include "exams/examroll.h"
#include "exams/examselection.h"

#include <QHash>

#include <vector>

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

Sheet build(const QSqlDatabase &db, const QString &className, const QString &session, const QString &examType,
            const QString &sectionText)
{
    Sheet sheet;
    sheet.subjectNames = readTrimmedColumn(
        db, QStringLiteral("SELECT subject_name FROM subjects WHERE class_name = :cls ORDER BY subject_code ASC"),
        {{QStringLiteral(":cls"), className}});
    if (sheet.subjectNames.isEmpty())
        return sheet;
    sheet.records << header(sheet.subjectNames);

    const QString section = coversWholeClass(sectionText) ? ExamSelection::kAllSections : sectionText;
    const ExamRoll::Read students =
        ExamRoll::classStudents(db, session, className, section, ExamRoll::Order::ByRoll, examType);
    if (!students.ok) {
        sheet.error = students.error;
        return sheet;
    }
    const ExamMarks::MarksRead marks = ExamMarks::loadClassMarks(db, className, session, examType);
    if (!marks.ok) {
        sheet.error = marks.error;
        return sheet;
    }

    // One cell per student and subject name: two subjects of the class that
    // share a name show the same stored mark, which counts once.
    QHash<QString, int> slotOfName;
    for (const QString &subject : std::as_const(sheet.subjectNames)) {
        if (!slotOfName.contains(subject))
            slotOfName.insert(subject, int(slotOfName.size()));
    }
    const qsizetype slotCount = slotOfName.size();
    QHash<QString, qsizetype> rowOfStudent;
    rowOfStudent.reserve(students.students.size());
    for (qsizetype row = 0; row < students.students.size(); ++row)
        rowOfStudent.insert(students.students.at(row).admissionNo, row);
    // A student has one row of a paper; should two rows read alike once
    // trimmed, the later one counts. A paper no longer among the class's
    // subjects shows nowhere.
    std::vector<const StoredMark *> cells(size_t(students.students.size() * slotCount), nullptr);
    for (const StoredMark &mark : marks.marks) {
        const auto row = rowOfStudent.constFind(mark.studentId);
        const auto slot = slotOfName.constFind(mark.subjectName);
        if (row == rowOfStudent.constEnd() || slot == slotOfName.constEnd())
            continue;
        const StoredMark *&cell = cells[size_t(*row * slotCount + *slot)];
        if (!cell || mark.id > cell->id)
            cell = &mark;
    }

    for (qsizetype row = 0; row < students.students.size(); ++row) {
        const ExamRoll::Student &student = students.students.at(row);
        const StoredMark *const *own = cells.data() + row * slotCount;
        QStringList record{student.admissionNo, student.rollNo, student.name, student.section};
        record.reserve(4 + sheet.subjectNames.size() + 3);
        // An absence shows "AB"; a paper without a row of the student's (one
        // the student does not take) shows "-" and adds nothing.
        for (const QString &subject : std::as_const(sheet.subjectNames)) {
            const StoredMark *found = own[slotOfName.value(subject)];
            if (!found)
                record << QStringLiteral("-");
            else if (found->absent)
                record << ExamMarks::kAbsentMark;
            else
                record << QString::number(found->obtainedMarks, 'f', 1);
        }
        // Each stored mark once; an absence adds its maximum and nothing
        // obtained.
        ExamMarks::MarkTotals totals;
        for (qsizetype slot = 0; slot < slotCount; ++slot) {
            if (const StoredMark *mark = own[slot]) {
                totals.obtained += mark->obtainedMarks;
                totals.maximum += mark->maxMarks;
                ++totals.marks;
            }
        }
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
