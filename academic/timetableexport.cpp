// Timetables as text: the e-mail hand-off of a class week and the CSV lines of a teacher's week.
#include "academic/timetableexport.h"

namespace TimetableExport {

namespace {

// Every line of the e-mail body ends in CR LF.
const QString kLineEnd = QStringLiteral("\r\n");

// The e-mail's row label: the header up to its first "(", trimmed.
QString mailRowLabel(const QString &header)
{
    // For example, "Period I (09:00 AM)" gives "Period I". A header with no bracket, such as
    // "09:00 AM", is kept whole after trimming.
    const int bracket = header.indexOf(QLatin1Char('('));
    return (bracket < 0 ? header : header.left(bracket)).trimmed();
}

QString mailCellText(const QString &cell)
{
    // The grid's empty-cell marker becomes the word "Empty". Otherwise line breaks turn into
    // spaces, so "Physics\n(teacher)" reads "Physics (teacher)" on one line.
    if (cell == TimetableGrid::kEmptyCell)
        return QStringLiteral("Empty");
    QString text = cell;
    return text.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

} // namespace

QString mailSubject(const QString &className, const QString &sectionName)
{
    return QStringLiteral("Academic Timetable: %1 (Sec %2)").arg(className, sectionName);
}

QString mailBody(const QString &className, const QString &sectionName, const TimetableGrid::Snapshot &grid)
{
    // The rule is 57 dashes and a line end; it is used above and below the heading line.
    const QString rule = QString(57, QLatin1Char('-')) + kLineEnd;

    QString body = QStringLiteral("Greetings,") + kLineEnd + kLineEnd
        + QStringLiteral("The structural timeline blueprint is below:") + kLineEnd + kLineEnd;
    body += rule;
    body += QStringLiteral("   Class Standard: %1 | Section: %2                ").arg(className, sectionName)
        + kLineEnd;
    body += rule;

    for (int r = 0; r < grid.rowCount(); ++r) {
        body += QStringLiteral("[%1] ").arg(mailRowLabel(grid.rowHeaders.value(r)));
        // The lunch row writes its label and the break marker, and its cells are not written.
        if (r == TimetableGrid::kLunchRow) {
            body += QStringLiteral("******** RECESS / LUNCH BREAK ********") + kLineEnd;
            continue;
        }
        const QStringList &cells = grid.cells.at(r);
        for (int c = 0; c < cells.size(); ++c) {
            // value(c) gives an empty day label past the seventh column instead of failing. Each
            // cell is followed by " | ", so every line ends with one.
            body += QStringLiteral("%1: %2 | ")
                        .arg(TimetableGrid::dayAbbreviations().value(c), mailCellText(cells.at(c)));
        }
        body += kLineEnd;
    }
    return body;
}

QUrl mailUrl(const QString &recipient, const QString &subject, const QString &body)
{
    // Only the subject and body are percent-encoded, so an "&" or "=" inside them cannot split the
    // query. The recipient goes in as typed, and TolerantMode lets QUrl accept it.
    const QString link = QStringLiteral("mailto:%1?subject=%2&body=%3")
                             .arg(recipient, QString::fromLatin1(QUrl::toPercentEncoding(subject)),
                                  QString::fromLatin1(QUrl::toPercentEncoding(body)));
    return QUrl(link, QUrl::TolerantMode);
}

QList<QStringList> facultyCsvRecords(const TimetableGrid::Snapshot &grid)
{
    QList<QStringList> records;
    // The header record has one more field than columnHeaders, so it lines up with the row label
    // that starts each later record.
    records << (QStringList{QStringLiteral("Time / Day")} + grid.columnHeaders);
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList record{grid.rowHeaders.value(r)};
        for (const QString &cell : grid.cells.at(r)) {
            // The cell is copied into field before replace, because the loop's cell is const.
            QString field = cell == TimetableGrid::kEmptyCell ? QString() : cell;
            record << field.replace(QLatin1Char('\n'), QStringLiteral(" | "));
        }
        records << record;
    }
    return records;
}

} // namespace TimetableExport
