// The class master marksheet of one exam of a session: every student against every paper of the class, with totals, as CSV records.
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

#include <algorithm>
#include <vector>

namespace MasterMarksheet {

namespace {

// Every mark of a class, session and exam that counts on its results (%1:
// ExamRoll::countsInClassSql), its texts as their stored bytes (storedText).
const char kClassMarks[] =
    "SELECT m.id, CAST(m.student_id AS BLOB), CAST(m.subject_name AS BLOB), m.max_marks, m.obtained_marks, "
    "CAST(m.subject_code AS BLOB) FROM marks_entry m WHERE m.academic_session = :ses AND m.class_name = :cls "
    "AND m.exam_type = :exam AND %1";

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

QString suggestedFileName(const QString &className, const QString &examType, const QString &session)
{
    QString name = QStringLiteral("Master_Marksheet_%1_%2_%3.csv")
                       .arg(AppPaths::fileNamePart(className), AppPaths::fileNamePart(examType),
                            AppPaths::fileNamePart(session));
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
    sheet.session = session;
    sheet.className = className;
    sheet.examType = examType;
    sheet.scope = coversWholeClass(sectionText) ? ExamSelection::kAllSections : sectionText;
    const ExamRoll::Read students =
        ExamRoll::classStudents(db, session, className, sheet.scope, ExamRoll::Order::ByRoll, examType);
    if (!students.ok) {
        sheet.error = students.error;
        return sheet;
    }

    // The columns: the class's subjects as they stand, then every other
    // paper its marks hold, found as the marks are read. One slot per
    // subject name: two subjects of the class that share a name show the
    // same stored mark, which counts once.
    struct Column
    {
        QString code;
        QString name;
        int slot = 0;
    };
    QList<Column> columns;
    QHash<QString, int> slotOfName;
    const RowsResult subjects =
        KeptStatement(db, QStringLiteral("SELECT subject_code, subject_name FROM subjects WHERE class_name = :cls "
                                         "ORDER BY subject_code ASC"))
            .trimmedRows({{QStringLiteral(":cls"), className}});
    for (const QStringList &subject : subjects.rows) {
        const QString name = subject.value(1);
        if (!slotOfName.contains(name))
            slotOfName.insert(name, int(slotOfName.size()));
        columns.append({subject.value(0), name, slotOfName.value(name)});
    }
    // A paper no longer among the class's subjects: its column, and the id
    // of the row whose code it takes (the latest).
    struct Paper
    {
        int column = 0;
        qint64 codeId = 0;
    };
    QHash<int, Paper> paperOfSlot;
    const int subjectSlots = int(slotOfName.size());

    // The students by the bytes of their admission numbers: a mark's
    // student is looked up by the bytes read, with no text made of them.
    const qsizetype studentCount = students.students.size();
    QHash<QByteArray, qsizetype> rowOfStudent;
    rowOfStudent.reserve(studentCount);
    for (qsizetype row = 0; row < studentCount; ++row)
        rowOfStudent.insert(students.students.at(row).admissionNo.toUtf8(), row);
    // A student has one row of a paper; should two rows read alike once
    // trimmed, the later one counts. The marks go into their cells as they
    // are read (the rows of one paper mostly come together, so its slot is
    // looked up once for them).
    struct Cell
    {
        bool stored = false;
        qint64 id = 0;
        bool absent = false;
        double obtained = 0.0;
        double maximum = 0.0;
    };
    // The cells of each slot, one per student.
    std::vector<std::vector<Cell>> cells(size_t(slotOfName.size()), std::vector<Cell>(size_t(studentCount)));
    QByteArray lastSubject;
    int lastSlot = -1;
    bool anySubject = false;
    const auto place = [&](const QSqlQuery &query) {
        const QVariant subject = query.value(2);
        const QByteArray subjectBytes = subject.toByteArray();
        const qint64 id = query.value(0).toLongLong();
        if (!anySubject || subjectBytes != lastSubject) {
            anySubject = true;
            lastSubject = subjectBytes;
            const QString name = storedText(subject).trimmed();
            lastSlot = slotOfName.value(name, -1);
            if (lastSlot < 0) {
                // A paper of the year that the subject list no longer holds.
                lastSlot = int(slotOfName.size());
                slotOfName.insert(name, lastSlot);
                paperOfSlot.insert(lastSlot, Paper{int(columns.size()), 0});
                columns.append({QString(), name, lastSlot});
                cells.emplace_back(size_t(studentCount));
            }
        }
        if (lastSlot >= subjectSlots) {
            Paper &paper = paperOfSlot[lastSlot];
            if (paper.codeId == 0 || id > paper.codeId) {
                paper.codeId = id;
                columns[paper.column].code = storedText(query.value(5)).trimmed();
            }
        }
        const QVariant student = query.value(1);
        const QByteArray studentBytes = student.toByteArray();
        const qsizetype row = rowOfStudent.value(
            plainTrimmedAscii(studentBytes) ? studentBytes : storedText(student).trimmed().toUtf8(), -1);
        if (row < 0)
            return;
        Cell &cell = cells[size_t(lastSlot)][size_t(row)];
        if (cell.stored && id <= cell.id)
            return;
        // A row without obtained marks is the student's absence from the
        // paper; a NULL maximum reads as 0.
        const QVariant obtained = query.value(4);
        cell = Cell{true, id, obtained.isNull(), obtained.isNull() ? 0.0 : obtained.toDouble(),
                    query.value(3).toDouble()};
    };
    // Made once: a class's marksheet is exported sheet by sheet.
    static const QString classMarks = QString::fromLatin1(kClassMarks).arg(ExamRoll::countsInClassSql(
        QStringLiteral("m.student_id"), QStringLiteral("m.academic_session"), QStringLiteral("m.class_name")));
    const QString readError = KeptStatement(db, classMarks)
                                  .eachRow({{QStringLiteral(":ses"), session},
                                            {QStringLiteral(":cls"), className},
                                            {QStringLiteral(":exam"), examType}},
                                           place);
    // Marks that stopped part way would stand as a class that sat less.
    if (!readError.isEmpty()) {
        sheet.error = readError;
        return sheet;
    }
    if (columns.isEmpty())
        return sheet;
    // By code as text, as the subject list orders them (its bytes, as SQLite
    // compares text); the class's own subjects keep their order among equals.
    std::stable_sort(columns.begin(), columns.end(), [](const Column &a, const Column &b) {
        return a.code.toUtf8() < b.code.toUtf8();
    });
    QList<int> slotOfColumn;
    for (const Column &column : std::as_const(columns)) {
        sheet.subjectNames << column.name;
        slotOfColumn << column.slot;
    }
    sheet.records << header(sheet.subjectNames);

    const qsizetype slotCount = qsizetype(cells.size());
    for (qsizetype row = 0; row < studentCount; ++row) {
        const ExamRoll::Student &student = students.students.at(row);
        QStringList record;
        record.reserve(4 + sheet.subjectNames.size() + 3);
        record << student.admissionNo << student.rollNo << student.name << student.section;
        // An absence shows "AB"; a paper without a row of the student's (one
        // the student does not take) shows "-" and adds nothing.
        for (const int slot : std::as_const(slotOfColumn)) {
            const Cell &found = cells[size_t(slot)][size_t(row)];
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
            const Cell &found = cells[size_t(slot)][size_t(row)];
            if (found.stored) {
                totals.obtained += found.obtained;
                totals.maximum += found.maximum;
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

QStringList titleLine(const Sheet &sheet)
{
    return {QStringLiteral("Academic Session"), sheet.session, QStringLiteral("Class"), sheet.className,
            QStringLiteral("Section"), sheet.scope, QStringLiteral("Exam"), sheet.examType};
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
    rows << spreadsheetRow(titleLine(sheet)) << spreadsheetRow(header);
    rows << spreadsheetRows(sheet.records.mid(1), figures);
    return rows;
}

} // namespace MasterMarksheet
