// Reading a marks file into the marks sheet: CSV records, the header, and the checks each line must pass.
#include "exams/marksimport.h"

#include "exams/marksentrydata.h"

#include <QSet>

namespace MarksImport {

QList<CsvRecord> parseCsv(const QString &input)
{
    QString text = input;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    QList<CsvRecord> records;
    int line = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        // The line runs to a line feed, a carriage return, or both.
        qsizetype end = start;
        while (end < text.size() && text.at(end) != QLatin1Char('\n') && text.at(end) != QLatin1Char('\r'))
            ++end;
        const QStringView content = QStringView(text).mid(start, end - start);
        ++line;
        start = end + 1;
        if (end + 1 < text.size() && text.at(end) == QLatin1Char('\r') && text.at(end + 1) == QLatin1Char('\n'))
            ++start;
        if (content.trimmed().isEmpty())
            continue;

        CsvRecord record;
        record.line = line;
        QString field;
        bool quoted = false; // inside a quoted field
        for (qsizetype i = 0; i < content.size(); ++i) {
            const QChar c = content.at(i);
            if (quoted) {
                if (c != QLatin1Char('"'))
                    field += c;
                else if (i + 1 < content.size() && content.at(i + 1) == QLatin1Char('"'))
                    field += content.at(++i);
                else
                    quoted = false;
            } else if (c == QLatin1Char('"')) {
                quoted = true;
            } else if (c == QLatin1Char(',')) {
                record.fields << field;
                field.clear();
            } else {
                field += c;
            }
        }
        record.fields << field;
        if (quoted)
            record.error = QStringLiteral("a quote is left open at the end of the line.");
        records.append(record);
    }
    return records;
}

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

ImportResult checkRecords(const QList<CsvRecord> &records, const QHash<QString, QString> &students)
{
    ImportResult result;
    if (records.isEmpty() || !records.first().error.isEmpty() || !headerMatches(records.first().fields))
        return result;
    result.headerOk = true;

    const int columns = expectedHeader().size();
    QSet<QString> seen;
    for (int r = 1; r < records.size(); ++r) {
        const CsvRecord &record = records.at(r);
        const auto reject = [&](const QString &why) {
            result.rejected << QStringLiteral("Line %1: %2").arg(record.line).arg(why);
            result.rejectedLines << record.line;
        };
        if (!record.error.isEmpty()) {
            reject(record.error);
            continue;
        }
        if (record.fields.size() != columns) {
            reject(QStringLiteral("%1 fields instead of %2.").arg(record.fields.size()).arg(columns));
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

        const auto student = students.constFind(row.admissionNo);
        if (row.admissionNo.isEmpty()) {
            reject(QStringLiteral("no admission number."));
            continue;
        }
        if (student == students.constEnd()) {
            reject(QStringLiteral("admission number %1 is not a student of the chosen class and section.")
                       .arg(row.admissionNo));
            continue;
        }
        if (seen.contains(row.admissionNo)) {
            reject(QStringLiteral("admission number %1 comes more than once.").arg(row.admissionNo));
            continue;
        }
        if (row.section.isEmpty()) {
            row.section = *student;
        } else if (row.section != *student) {
            reject(QStringLiteral("section %1 is not the section of %2 (%3).")
                       .arg(row.section, row.admissionNo, student->isEmpty() ? QStringLiteral("none") : *student));
            continue;
        }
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
        if (!row.obtainedMarks.isEmpty()
            && (!MarksEntryData::parseMarks(row.obtainedMarks, &obtained) || obtained < 0.0 || obtained > maximum)) {
            reject(QStringLiteral("the obtained marks must be a number from 0 to %1.")
                       .arg(MarksEntryData::shortNumber(maximum)));
            continue;
        }
        seen.insert(row.admissionNo);
        result.rows << row;
    }
    return result;
}

} // namespace MarksImport
