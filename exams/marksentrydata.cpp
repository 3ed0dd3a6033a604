// The marks sheet's SQL and rules: the students of a sheet with their stored marks, reading typed marks, and saving a sheet.
#include "exams/marksentrydata.h"

#include "core/masterlists.h"
#include "core/database.h"
#include "core/textformat.h"
#include "exams/exammarks.h"
#include "exams/examselection.h"

#include <QDebug>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

namespace MarksEntryData {

namespace {

struct StoredValues
{
    QVariant obtained;
    QVariant maximum;
    QVariant pass;
};

QString key(const QString &studentId, const QString &section)
{
    return studentId + QChar(0x1F) + section;
}

} // namespace

QStringList schemaStatements()
{
    return {ExamMarks::createTableStatement(), ExamMarks::classIndexStatement()};
}

bool Selection::operator==(const Selection &other) const
{
    return className == other.className && sectionText == other.sectionText && subjectCode == other.subjectCode
        && subjectName == other.subjectName && examType == other.examType;
}

bool selectionComplete(const Selection &selection, int subjectIndex)
{
    return ExamSelection::classChosen(selection.className) && !selection.subjectName.isEmpty()
        && !selection.examType.isEmpty() && subjectIndex >= 1 && ExamSelection::sectionChosen(selection.sectionText);
}

QString storedSection(const QString &rowSection, const QString &sectionText)
{
    const QString own = rowSection.trimmed();
    return own.isEmpty() ? sectionText.trimmed() : own;
}

StudentsRead loadStudents(const QSqlDatabase &db, const QString &className, const QString &sectionText)
{
    StudentsRead result;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    bool ran = false;
    if (ExamSelection::coversAllSections(sectionText)) {
        ran = runBound(query,
                       QStringLiteral("SELECT admission_no, section, roll_no, student_name FROM student_admissions "
                                      "WHERE class = :cls ORDER BY section ASC, CAST(roll_no AS INTEGER) ASC"),
                       {{QStringLiteral(":cls"), className}});
    } else {
        ran = runBound(query,
                       QStringLiteral("SELECT admission_no, section, roll_no, student_name FROM student_admissions "
                                      "WHERE class = :cls AND section = :sec ORDER BY CAST(roll_no AS INTEGER) ASC"),
                       {{QStringLiteral(":cls"), className}, {QStringLiteral(":sec"), sectionText}});
    }
    if (!ran)
        return result;
    while (query.next()) {
        result.students.append({query.value(0).toString().trimmed(), query.value(1).toString().trimmed(),
                                query.value(2).toString().trimmed(), query.value(3).toString().trimmed()});
    }
    result.ok = true;
    return result;
}

SheetRead loadSheet(const QSqlDatabase &db, const Selection &selection)
{
    SheetRead result;
    const StudentsRead students = loadStudents(db, selection.className, selection.sectionText);
    if (!students.ok)
        return result;

    // The subject's stored marks of the class and exam, read at once rather
    // than one look-up per student.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!runBound(query,
                  QStringLiteral("SELECT student_id, section_name, obtained_marks, max_marks, pass_marks FROM marks_entry "
                                 "WHERE class_name = :cls AND exam_type = :exam AND subject_name = :sub"),
                  {{QStringLiteral(":cls"), selection.className},
                   {QStringLiteral(":exam"), selection.examType},
                   {QStringLiteral(":sub"), selection.subjectName}})) {
        // Offering zeros for marks that could not be read would let the next
        // save overwrite them: nothing is offered.
        return result;
    }
    QHash<QString, StoredValues> stored;
    while (query.next()) {
        stored.insert(key(query.value(0).toString(), query.value(1).toString()),
                      {query.value(2), query.value(3), query.value(4)});
    }

    result.rows.reserve(students.students.size());
    for (const Student &student : students.students) {
        SheetRow row;
        row.student = student;
        const auto found =
            stored.constFind(key(student.admissionNo, storedSection(student.section, selection.sectionText)));
        if (found != stored.constEnd()) {
            row.obtainedMarks = found->obtained.toDouble();
            if (!found->maximum.isNull())
                row.maxMarks = found->maximum.toDouble();
            if (!found->pass.isNull())
                row.passMarks = found->pass.toDouble();
        }
        result.rows << row;
    }
    result.ok = true;
    return result;
}

bool parseMarks(const QString &text, double *value)
{
    // Marks are bounded as every figure the program reads ("inf", "nan" and
    // 1e30 refused) but kept as typed: they are not rounded to the paisa.
    const std::optional<double> read = readTypedNumber(text);
    if (!read)
        return false;
    *value = *read;
    return true;
}

QString shortNumber(double value)
{
    return QString::number(value, 'g', 15);
}

QString obtainedText(double value)
{
    return QString::number(value, 'f', 1);
}

SaveResult saveSheet(const QSqlDatabase &db, const Selection &selection, const QList<EntryRow> &rows)
{
    SaveResult result;

    // Every mark is checked before anything is written.
    QList<double> obtained;
    obtained.reserve(rows.size());
    for (const EntryRow &row : rows) {
        double value = 0.0;
        const QString text = row.obtainedText.trimmed();
        const bool number = text.isEmpty() || parseMarks(text, &value);
        if (!number || value < 0.0 || value > row.maxMarks) {
            result.outcome = SaveResult::Outcome::InvalidMarks;
            result.invalidRow = row.gridRow;
            result.invalidMaximum = row.maxMarks;
            result.invalidNotNumber = !number;
            return result;
        }
        obtained << value;
    }

    ScopedTransaction transaction(db);
    if (!transaction.isActive()) {
        result.outcome = SaveResult::Outcome::CommitFailed;
        result.error = transaction.errorText();
        return result;
    }
    QSqlQuery upsert(db);
    if (!upsert.prepare(QStringLiteral(
            "INSERT INTO marks_entry (student_id, class_name, section_name, exam_type, subject_code, subject_name, "
            "max_marks, pass_marks, obtained_marks) VALUES (:sid, :cls, :sec, :exam, :scode, :sname, :max, :pass, :obt) "
            "ON CONFLICT(student_id, class_name, section_name, exam_type, subject_name) DO UPDATE SET "
            "subject_code = :scode, max_marks = :max, pass_marks = :pass, obtained_marks = :obt"))) {
        qDebug() << "Save Error at row" << 0 << ":" << upsert.lastError().text();
        result.outcome = SaveResult::Outcome::WriteFailed;
        return result;
    }
    bool failed = false;
    int saved = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const EntryRow &row = rows.at(i);
        upsert.bindValue(QStringLiteral(":sid"), row.admissionNo.trimmed());
        upsert.bindValue(QStringLiteral(":cls"), selection.className);
        upsert.bindValue(QStringLiteral(":sec"), storedSection(row.section, selection.sectionText));
        upsert.bindValue(QStringLiteral(":exam"), selection.examType);
        upsert.bindValue(QStringLiteral(":scode"), selection.subjectCode);
        upsert.bindValue(QStringLiteral(":sname"), selection.subjectName);
        upsert.bindValue(QStringLiteral(":max"), row.maxMarks);
        upsert.bindValue(QStringLiteral(":pass"), row.passMarks);
        upsert.bindValue(QStringLiteral(":obt"), obtained.at(i));
        if (upsert.exec()) {
            ++saved;
        } else {
            qDebug() << "Save Error at row" << row.gridRow << ":" << upsert.lastError().text();
            failed = true;
        }
    }
    upsert.finish();
    if (failed) {
        result.outcome = SaveResult::Outcome::WriteFailed;
        return result; // rolled back as the transaction goes out of scope
    }
    if (!transaction.commit()) {
        result.outcome = SaveResult::Outcome::CommitFailed;
        result.error = transaction.errorText();
        return result;
    }
    result.outcome = SaveResult::Outcome::Saved;
    result.saved = saved;
    return result;
}

} // namespace MarksEntryData
