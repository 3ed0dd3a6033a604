// The report card's rules: the grade scale, detained subjects, one student's transcript of an exam, the student list and the suggested file names.
#include "exams/reportcarddata.h"

#include "core/apppaths.h"
#include "core/masterlists.h"
#include "core/textformat.h"
#include "exams/exammarks.h"
#include "exams/examroll.h"
#include "exams/examselection.h"

namespace ReportCardData {

// The bounds are tested from the highest down, and the first one the percentage reaches gives the
// grade. For example, 75.08 misses 91 and 81 but reaches 71, so it gets "B1". Anything below 33, a
// negative figure included, falls through to "E".
QString gradeFor(double percentage)
{
    if (percentage >= 91.0)
        return QStringLiteral("A1");
    if (percentage >= 81.0)
        return QStringLiteral("A2");
    if (percentage >= 71.0)
        return QStringLiteral("B1");
    if (percentage >= 61.0)
        return QStringLiteral("B2");
    if (percentage >= 51.0)
        return QStringLiteral("C1");
    if (percentage >= 41.0)
        return QStringLiteral("C2");
    if (percentage >= 33.0)
        return QStringLiteral("D");
    return QStringLiteral("E");
}

QString SubjectLine::obtainedText() const
{
    // An absence shows the absent mark whatever obtainedMarks holds. Any other mark shows with one
    // decimal.
    return absent ? ExamMarks::kAbsentMark : fixedNumber(obtainedMarks, 1);
}

QString SubjectLine::gradeText() const
{
    return detained ? grade + QStringLiteral(" (Detained)") : grade;
}

double Transcript::percentage() const
{
    // The guard keeps an empty transcript from dividing by zero. For example, 450.5 scored of 600
    // gives 75.083….
    return totalMax > 0.0 ? totalScored / totalMax * 100.0 : 0.0;
}

QString Transcript::overallGrade() const
{
    return gradeFor(percentage());
}

Transcript compileTranscript(const QSqlDatabase &db, const QString &studentId, const QString &className,
                             const QString &session, const QString &examType)
{
    Transcript transcript;
    // A failed read returns at once with ok false and zero totals. totalsText and statusOf test ok
    // before anything else, so those zeros are never shown as figures.
    const ExamMarks::MarksRead read = ExamMarks::loadStudentMarks(db, studentId, className, session, examType);
    if (!read.ok) {
        transcript.error = read.error;
        return transcript;
    }
    transcript.ok = true;
    for (const ExamMarks::StoredMark &mark : read.marks) {
        SubjectLine line;
        line.code = mark.subjectCode;
        line.name = mark.subjectName;
        line.maxMarks = mark.maxMarks;
        line.passMarks = mark.passMarks;
        line.obtainedMarks = mark.obtainedMarks;
        line.absent = mark.absent;
        // For example, 38 of 50 gives 76, which is "B1". A paper whose maximum is 0 is graded as 0
        // percent, which is "E".
        line.grade = gradeFor(line.maxMarks > 0.0 ? line.obtainedMarks / line.maxMarks * 100.0 : 0.0);
        // An absence detains whatever the pass mark, as a mark below it does.
        line.detained = mark.detains;
        // Once any line detains, the whole transcript stays detained.
        transcript.detained = transcript.detained || line.detained;
        // Every line adds its maximum, absences included, so an absent paper weighs against the
        // percentage.
        transcript.totalMax += line.maxMarks;
        transcript.totalScored += line.obtainedMarks;
        transcript.subjects.append(line);
    }
    // A transcript needs at least one subject to pass. An empty one is neither detained nor
    // passed.
    transcript.passed = !transcript.subjects.isEmpty() && !transcript.detained;
    transcript.session = session;
    // The second read happens only when the student has no marks of this class. If it fails, ok
    // turns false even though the marks were read, and the transcript carries that error.
    if (transcript.subjects.isEmpty()) {
        const ExamMarks::ClassesRead elsewhere = ExamMarks::classesFiledElsewhere(db, studentId, session, className);
        if (!elsewhere.ok) {
            transcript.ok = false;
            transcript.error = elsewhere.error;
            return transcript;
        }
        transcript.filedElsewhere = elsewhere.classes;
    }
    return transcript;
}

QString totalsText(const Transcript &transcript)
{
    // Marks that could not be read have no totals: zeros would pass for
    // the student's figures.
    if (!transcript.ok)
        return QStringLiteral("Total → Max: - | Scored: - | Percentage: -");
    // For example, totals of 600 and 450.5 read "Max: 600 | Scored: 450.5 | Percentage: 75.08%".
    return QStringLiteral("Total → Max: %1 | Scored: %2 | Percentage: %3%")
        .arg(fixedNumber(transcript.totalMax, 0), fixedNumber(transcript.totalScored, 1),
             fixedNumber(transcript.percentage(), 2));
}

Status statusOf(const Transcript &transcript)
{
    // The checks run in order: an unread transcript first, then one with no subjects, then a
    // detained one, and only then a pass with its overall grade.
    if (!transcript.ok)
        return {QStringLiteral("Status: Marks could not be read"),
                QColor(0xdc2626)};
    if (transcript.subjects.isEmpty()) {
        QString text = QStringLiteral("No marks found for this student/exam.");
        if (!transcript.filedElsewhere.isEmpty())
            text += QLatin1Char(' ') + ExamMarks::filedElsewhereText(transcript.session, transcript.filedElsewhere);
        return {text, QColor(0xb45309)};
    }
    if (!transcript.passed)
        return {QStringLiteral("Status: DETAINED / FAILED"),
                QColor(0xdc2626)};
    return {QStringLiteral("Status: PASSED (%1)").arg(transcript.overallGrade()),
            QColor(0x16a34a)};
}

StudentsRead loadStudents(const QSqlDatabase &db, const QString &session, const QString &className,
                          const QString &sectionText)
{
    // The all-sections test takes the text as given, while classStudents receives it trimmed.
    const bool allSections = ExamSelection::coversAllSections(sectionText);
    const ExamRoll::Read read =
        ExamRoll::classStudents(db, session, className, sectionText.trimmed(), ExamRoll::Order::ByName);
    StudentsRead result;
    // ok and error are copied whether or not the read succeeded, and the entries are built from
    // whatever students the read returned.
    result.ok = read.ok;
    result.error = read.error;
    for (const ExamRoll::Student &student : read.students) {
        StudentEntry entry;
        entry.admissionNo = student.admissionNo;
        entry.name = student.name;
        entry.section = student.section;
        // The section is added only in all-sections mode, where students of different sections
        // share one list.
        entry.text = allSections ? QStringLiteral("%1 - %2 [%3]").arg(entry.admissionNo, entry.name, entry.section)
                                 : QStringLiteral("%1 - %2").arg(entry.admissionNo, entry.name);
        result.students.append(entry);
    }
    return result;
}

QString namePart(const QString &studentText)
{
    // With no hyphen, lastIndexOf gives -1 and the whole text is kept. For example, "1024 - Asha"
    // gives "Asha".
    const QString after = studentText.mid(studentText.lastIndexOf(QLatin1Char('-')) + 1).trimmed();
    // Letters of every script stay: a name written in Devanagari once came
    // out as underscores only, and two students whose names were of one
    // length overwrote each other's report card.
    QString part;
    // Walking UCS-4 code points tests a character outside the basic plane as one character, not as
    // two surrogate halves. Each rejected code point becomes a single "_".
    for (const char32_t c : after.toUcs4()) {
        if (AppPaths::isNameCharacter(c))
            part += QString::fromUcs4(&c, 1);
        else
            part += QLatin1Char('_');
    }
    return part;
}

QString examPart(const QString &examText)
{
    // Spaces that remain after AppPaths::fileNamePart become "_".
    QString part = AppPaths::fileNamePart(examText);
    return part.replace(QLatin1Char(' '), QLatin1Char('_'));
}

QString excelFileName(const QString &studentText, const QString &examText, const QString &session)
{
    // The session goes through the same cleaning as the exam text.
    return QStringLiteral("%1_ReportCard_%2_%3.xls").arg(namePart(studentText), examPart(examText), examPart(session));
}

QString pdfFileName(const QString &studentText, const QString &examText, const QString &session)
{
    return QStringLiteral("%1_GradeReport_%2_%3.pdf").arg(namePart(studentText), examPart(examText), examPart(session));
}

} // namespace ReportCardData
