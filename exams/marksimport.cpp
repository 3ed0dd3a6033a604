// Reading a marks file into the marks sheet: CSV records, the header, and the checks each line must pass.
#include "exams/marksimport.h"

#include "core/fieldtext.h"
#include "exams/exammarks.h"
#include "exams/marksentrydata.h"

#include <QPair>
#include <QSet>

namespace MarksImport {

QStringList expectedHeader()
{
    return {QStringLiteral("Admission No"), QStringLiteral("Section"),    QStringLiteral("Roll No"),
            QStringLiteral("Student Name"), QStringLiteral("Max Marks"),  QStringLiteral("Pass Marks"),
            QStringLiteral("Obtained Marks")};
}

bool headerMatches(const QStringList &fields)
{
    const QStringList expected = expectedHeader();
    if (fields.size() != expected.size())
        return false;
    for (int i = 0; i < expected.size(); ++i) {
        const QString name = fields.at(i).trimmed();
        const bool same = name.compare(expected.at(i), Qt::CaseInsensitive) == 0
            || (i == 6 && name.compare(QStringLiteral("Obtained Marks (*)"), Qt::CaseInsensitive) == 0);
        if (!same)
            return false;
    }
    return true;
}

namespace {

// An admission number or a section as the register matches it: blanks off
// both ends and letters in capitals, as the numbering's look-ups and the
// dues read a number (SQLite's TRIM and UPPER, which raise the letters a to
// z only). "adm-2022-003 " is the student ADM-2022-003.
QString matchKey(const QString &text)
{
    QString key = text.trimmed();
    for (QChar &c : key) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    }
    return key;
}

// The students of the chosen class and section by their numbers' keys. Two
// numbers of one key (an earlier version stored both) are both kept: a line
// that names one of them exactly is that student, any other is refused.
struct Roll
{
    struct Entry
    {
        QString number;   // as the student's record holds it
        QString section;
    };
    QHash<QString, QList<Entry>> byKey;

    explicit Roll(const QHash<QString, QString> &students)
    {
        for (auto it = students.constBegin(); it != students.constEnd(); ++it)
            byKey[matchKey(it.key())].append({it.key(), it.value()});
    }

    // The students the typed number may stand for: the one it names exactly
    // when there is one, else every one of its key.
    QList<Entry> find(const QString &typed) const
    {
        const QList<Entry> same = byKey.value(matchKey(typed));
        for (const Entry &entry : same) {
            if (entry.number == typed)
                return {entry};
        }
        return same;
    }
};

} // namespace

ImportResult checkRecords(CsvReader &reader, const QHash<QString, QString> &students)
{
    ImportResult result;
    CsvRecord record;
    if (!reader.readNext(&record) || !record.error.isEmpty() || !headerMatches(record.fields))
        return result;
    result.headerOk = true;

    // Each field as the register it ends in holds it: the admission form's
    // numbers and names, the marks as numbers typed by hand.
    using FieldText::Kind;
    static const QList<QPair<QString, Kind>> kFields = {
        {QStringLiteral("admission number"), Kind::Code}, {QStringLiteral("section"), Kind::SectionName},
        {QStringLiteral("roll number"), Kind::Code},      {QStringLiteral("student name"), Kind::PersonName},
        {QStringLiteral("maximum marks"), Kind::Code},    {QStringLiteral("pass marks"), Kind::Code},
        {QStringLiteral("obtained marks"), Kind::Code}};
    const int columns = expectedHeader().size();
    const Roll roll(students);
    QSet<QString> seen;
    while (reader.readNext(&record)) {
        // Values from the file are quoted only as far as a message may.
        const auto reject = [&](const QString &why) {
            result.rejected.add(QStringLiteral("Line %1: %2").arg(record.line).arg(why));
        };
        if (!record.error.isEmpty()) {
            reject(record.error);
            continue;
        }
        // A cell the program's exports (or a spreadsheet) wrote with an
        // apostrophe to keep it text is read as it was typed.
        for (QString &field : record.fields)
            field = typedSpreadsheetText(field);
        if (record.fields.size() != columns) {
            reject(QStringLiteral("%1 fields instead of %2.").arg(record.fields.size()).arg(columns));
            continue;
        }
        QString unfit;
        for (int i = 0; i < columns && unfit.isEmpty(); ++i) {
            const QString problem = FieldText::problem(record.fields.at(i).trimmed(), kFields.at(i).second);
            if (!problem.isEmpty())
                unfit = QStringLiteral("the %1 %2.").arg(kFields.at(i).first, problem);
        }
        if (!unfit.isEmpty()) {
            reject(unfit);
            continue;
        }
        ImportedRow row;
        row.admissionNo = record.fields.at(0).trimmed();
        row.section = record.fields.at(1).trimmed();
        row.rollNo = record.fields.at(2).trimmed();
        row.studentName = record.fields.at(3).trimmed();
        row.maxMarks = record.fields.at(4).trimmed();
        row.passMarks = record.fields.at(5).trimmed();
        row.obtainedMarks = record.fields.at(6).trimmed();

        if (row.admissionNo.isEmpty()) {
            reject(QStringLiteral("no admission number."));
            continue;
        }
        // One number, one child: the number in another letter case or with
        // blanks around it is the student's, and the marks go under the
        // number as the student's record holds it.
        const QList<Roll::Entry> matches = roll.find(row.admissionNo);
        if (matches.isEmpty()) {
            reject(QStringLiteral("admission number %1 is not a student of the chosen class and section.")
                       .arg(FieldText::quoted(row.admissionNo)));
            continue;
        }
        if (matches.size() > 1) {
            QStringList numbers;
            for (const Roll::Entry &entry : matches)
                numbers << FieldText::quoted(entry.number);
            numbers.sort();
            reject(QStringLiteral("admission number %1 stands for more than one student of the chosen class and "
                                  "section (%2); write it as one of them.")
                       .arg(FieldText::quoted(row.admissionNo), numbers.join(QStringLiteral(", "))));
            continue;
        }
        const Roll::Entry &student = matches.first();
        if (seen.contains(student.number)) {
            reject(QStringLiteral("admission number %1 comes more than once.").arg(FieldText::quoted(row.admissionNo)));
            continue;
        }
        // The section by the same rule: "c" is the student's section C.
        if (!row.section.isEmpty() && matchKey(row.section) != matchKey(student.section)) {
            reject(QStringLiteral("section %1 is not the section of %2 (%3).")
                       .arg(FieldText::quoted(row.section), FieldText::quoted(row.admissionNo),
                            student.section.isEmpty() ? QStringLiteral("none") : FieldText::quoted(student.section)));
            continue;
        }
        row.admissionNo = student.number;
        row.section = student.section;
        double maximum = 0.0, pass = 0.0, obtained = 0.0;
        if (!MarksEntryData::parseMarks(row.maxMarks, &maximum) || maximum <= 0.0) {
            reject(QStringLiteral("the maximum marks must be a number above 0."));
            continue;
        }
        if (!MarksEntryData::parseMarks(row.passMarks, &pass) || pass < 0.0 || pass > maximum) {
            reject(QStringLiteral("the pass marks must be a number from 0 to %1.")
                       .arg(MarksEntryData::shortNumber(maximum)));
            continue;
        }
        // An absence comes as "AB", in any letter case.
        const MarksEntryData::CellMark typed = MarksEntryData::readCellMark(row.obtainedMarks, &obtained);
        if (typed == MarksEntryData::CellMark::Invalid
            || (typed == MarksEntryData::CellMark::Number && (obtained < 0.0 || obtained > maximum))) {
            reject(QStringLiteral("the obtained marks must be a number from 0 to %1.")
                       .arg(MarksEntryData::shortNumber(maximum)));
            continue;
        }
        if (typed == MarksEntryData::CellMark::Absent)
            row.obtainedMarks = ExamMarks::kAbsentMark;
        seen.insert(row.admissionNo);
        result.rows << row;
    }
    return result;
}

ImportedRow overStoredMark(ImportedRow row, const MarksEntryData::StoredMark &stored)
{
    if (!row.obtainedMarks.isEmpty() || !stored.stored)
        return row;
    row.maxMarks = MarksEntryData::shortNumber(stored.maxMarks());
    row.passMarks = MarksEntryData::shortNumber(stored.passMarks());
    row.obtainedMarks = MarksEntryData::shownMark(stored);
    return row;
}

} // namespace MarksImport
