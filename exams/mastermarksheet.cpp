// The class master marksheet of one exam: every student against every subject of the class, with totals, as CSV records.
#include "exams/mastermarksheet.h"

#include "core/apppaths.h"
#include "core/masterlists.h"
#include "core/preparedstatements.h"
#include "core/textformat.h"
#include "exams/exammarks.h"
#include "exams/examroll.h"
#include "exams/examselection.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>

#include <vector>

namespace MasterMarksheet {

namespace {

// Every mark of a class, session and exam, its texts as their stored bytes
// (storedText).
const char kClassMarks[] =
    "SELECT id, CAST(student_id AS BLOB), CAST(subject_name AS BLOB), max_marks, obtained_marks FROM marks_entry "
    "WHERE academic_session = :ses AND class_name = :cls AND exam_type = :exam";

// Stored bytes that are their own trimmed text: plain ASCII without a blank
// at either end. Such bytes stand for the text, byte for byte.
bool plainTrimmedAscii(const QByteArray &bytes)
{
    for (const char c : bytes) {
        if (uchar(c) >= 0x80)
            return false;
    }
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    return bytes.isEmpty() || (!blank(bytes.front()) && !blank(bytes.back()));
}

} // namespace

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
    const RowsResult subjects =
        KeptStatement(db, QStringLiteral("SELECT subject_name FROM subjects WHERE class_name = :cls "
                                         "ORDER BY subject_code ASC"))
            .trimmedRows({{QStringLiteral(":cls"), className}});
    for (const QStringList &subject : subjects.rows)
        sheet.subjectNames << subject.value(0);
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
    // One cell per student and subject name: two subjects of the class that
    // share a name show the same stored mark, which counts once.
    QHash<QString, int> slotOfName;
    QList<int> slotOfColumn;
    for (const QString &subject : std::as_const(sheet.subjectNames)) {
        if (!slotOfName.contains(subject))
            slotOfName.insert(subject, int(slotOfName.size()));
        slotOfColumn << slotOfName.value(subject);
    }
    const qsizetype slotCount = slotOfName.size();
    // The students by the bytes of their admission numbers: a mark's
    // student is looked up by the bytes read, with no text made of them.
    QHash<QByteArray, qsizetype> rowOfStudent;
    rowOfStudent.reserve(students.students.size());
    for (qsizetype row = 0; row < students.students.size(); ++row)
        rowOfStudent.insert(students.students.at(row).admissionNo.toUtf8(), row);
    // A student has one row of a paper; should two rows read alike once
    // trimmed, the later one counts. A paper no longer among the class's
    // subjects shows nowhere. The marks go into their cells as they are
    // read (the rows of one subject mostly come together, so its cell
    // column is looked up once for them).
    struct Cell
    {
        bool stored = false;
        qint64 id = 0;
        bool absent = false;
        double obtained = 0.0;
        double maximum = 0.0;
    };
    std::vector<Cell> cells(size_t(students.students.size() * slotCount));
    QByteArray lastSubject;
    int lastSlot = -1;
    bool anySubject = false;
    const auto place = [&](const QSqlQuery &query) {
        const QVariant subject = query.value(2);
        const QByteArray subjectBytes = subject.toByteArray();
        if (!anySubject || subjectBytes != lastSubject) {
            anySubject = true;
            lastSubject = subjectBytes;
            lastSlot = slotOfName.value(storedText(subject).trimmed(), -1);
        }
        if (lastSlot < 0)
            return;
        const QVariant student = query.value(1);
        const QByteArray studentBytes = student.toByteArray();
        const qsizetype row = rowOfStudent.value(
            plainTrimmedAscii(studentBytes) ? studentBytes : storedText(student).trimmed().toUtf8(), -1);
        if (row < 0)
            return;
        Cell &cell = cells[size_t(row * slotCount + lastSlot)];
        const qint64 id = query.value(0).toLongLong();
        if (cell.stored && id <= cell.id)
            return;
        // A row without obtained marks is the student's absence from the
        // paper; a NULL maximum reads as 0.
        const QVariant obtained = query.value(4);
        cell = Cell{true, id, obtained.isNull(), obtained.isNull() ? 0.0 : obtained.toDouble(),
                    query.value(3).toDouble()};
    };
    const QString readError = KeptStatement(db, QString::fromLatin1(kClassMarks))
                                  .eachRow({{QStringLiteral(":ses"), session},
                                            {QStringLiteral(":cls"), className},
                                            {QStringLiteral(":exam"), examType}},
                                           place);
    // Marks that stopped part way would stand as a class that sat less.
    if (!readError.isEmpty()) {
        sheet.error = readError;
        return sheet;
    }

    for (qsizetype row = 0; row < students.students.size(); ++row) {
        const ExamRoll::Student &student = students.students.at(row);
        const Cell *own = cells.data() + row * slotCount;
        QStringList record;
        record.reserve(4 + sheet.subjectNames.size() + 3);
        record << student.admissionNo << student.rollNo << student.name << student.section;
        // An absence shows "AB"; a paper without a row of the student's (one
        // the student does not take) shows "-" and adds nothing.
        for (const int slot : std::as_const(slotOfColumn)) {
            const Cell &found = own[slot];
            if (!found.stored)
                record << QStringLiteral("-");
            else if (found.absent)
                record << ExamMarks::kAbsentMark;
            else
                record << fixedNumber(found.obtained, 1);
        }
        // Each stored mark once; an absence adds its maximum and nothing
        // obtained.
        ExamMarks::MarkTotals totals;
        for (qsizetype slot = 0; slot < slotCount; ++slot) {
            if (own[slot].stored) {
                totals.obtained += own[slot].obtained;
                totals.maximum += own[slot].maximum;
                ++totals.marks;
            }
        }
        if (totals.marks > 0 && totals.maximum > 0.0) {
            record << fixedNumber(totals.obtained, 1) << fixedNumber(totals.maximum, 1)
                   << fixedNumber(totals.percentage(), 2) + QLatin1Char('%');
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
