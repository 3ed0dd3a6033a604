// How an xlsx workbook's numbers read as text: plain digits, and the dates and times its number formats show.
#include "core/xlsxnumberformats.h"

#include "core/boundedtext.h"
#include "core/textformat.h"

#include <QDate>
#include <QTime>

#include <cmath>

namespace XlsxReader {

QString plainNumber(const QString &stored)
{
    bool ok = false;
    const double value = stored.toDouble(&ok);
    // Text that is no number, "inf" or "nan" included, is returned as stored.
    if (!ok || !std::isfinite(value))
        return stored;
    // Whole values below 1e15 in magnitude fit a qint64 exactly: a stored "9.87654321E9" gives
    // "9876543210".
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

// Any id not listed below, 0 included, gives an all-false Shape, and the number stays plain.
Shape builtInShape(int id)
{
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 58))
        return {true, false, false};
    if (id == 18 || id == 20)
        return {false, true, false};
    if (id == 19 || id == 21 || id == 45 || id == 47 || (id >= 32 && id <= 35))
        return {false, true, true};
    if (id == 22)
        return {true, true, false};
    return {}; // 46, "[h]:mm:ss", is a length of time, not a moment
}

Shape shapeOfCode(const QString &code)
{
    QString plain;
    bool quoted = false;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (quoted) {
            quoted = c != QLatin1Char('"');
            // Quoted text is skipped up to and including its closing quote.
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            // The character after a backslash, underscore or asterisk is skipped together with it.
            ++i;
        } else if (c == QLatin1Char(';')) {
            break;
        } else if (c == QLatin1Char('[')) {
            const int close = code.indexOf(QLatin1Char(']'), i);
            if (close < 0)
                break;
            const QString inner = code.mid(i + 1, close - i - 1).toLower();
            // A bracket holding one letter repeated, such as "[h]", "[mm]" or "[ss]", is a
            // duration and gives no shape; any other bracket, such as "[Red]", is skipped whole.
            if (!inner.isEmpty() && QStringView(u"hms").contains(inner.front())
                && inner.count(inner.front()) == inner.size())
                return {};
            i = close;
        } else {
            // Letters are lowered, so "YYYY" counts as "yyyy".
            plain += c.toLower();
        }
    }
    plain.remove(QLatin1String("general"));
    const bool meridiem = plain.contains(QLatin1String("am/pm")) || plain.contains(QLatin1String("a/p"));
    plain.remove(QLatin1String("am/pm"));
    plain.remove(QLatin1String("a/p"));
    plain.remove(QLatin1String("e+"));
    plain.remove(QLatin1String("e-"));
    Shape shape;
    shape.seconds = plain.contains(QLatin1Char('s'));
    shape.time = meridiem || shape.seconds || plain.contains(QLatin1Char('h'));
    // "dd/mm/yyyy" is a date; in "h:mm" and "mm:ss" the "m" is minutes, so each is a time only;
    // "mmm" always counts as a month.
    shape.date = plain.contains(QLatin1Char('y')) || plain.contains(QLatin1Char('d'))
        || plain.contains(QLatin1String("mmm")) || (plain.contains(QLatin1Char('m')) && !shape.time);
    return shape;
}

Shape Styles::shapeOf(int cellStyle) const
{
    // A style outside the list, including any style when no styles part was read, gives no shape.
    if (cellStyle < 0 || cellStyle >= cellFormats.size())
        return {};
    const int format = cellFormats.at(cellStyle);
    const auto code = formatCodes.constFind(format);
    // A workbook's own code for an id takes precedence over the built-in shape for that id.
    return code != formatCodes.constEnd() ? shapeOfCode(*code) : builtInShape(format);
}

void readAsMoment(CellValue *cell, const Shape &shape, bool date1904)
{
    bool ok = false;
    const double value = cell->number.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return;
    const QString what = QStringLiteral("it holds %1 in a date format, which no sheet shows as a date")
                             .arg(BoundedText::quoted(cell->number));
    if (value < 0 || value >= 2958466.0) {
        cell->problem = what;
        cell->text.clear();
        return;
    }
    // A date alone shows the day the count falls on; a time is shown to the
    // second, rounded.
    qint64 seconds = shape.time ? qRound64(value * 86400.0) : qint64(std::floor(value)) * 86400;
    const qint64 day = seconds / 86400;
    seconds %= 86400;
    QDate date;
    // In a 1900 sheet, day 59 lands on 1899-12-31 plus 59 days, 1900-02-28; day 61 lands on
    // 1899-12-30 plus 61 days, 1900-03-01. Days 0 and 60 leave the date invalid, which fails only
    // a shape that shows a date.
    if (date1904)
        date = QDate(1904, 1, 1).addDays(day);
    else if (day >= 61)
        date = QDate(1899, 12, 30).addDays(day);
    else if (day >= 1 && day != 60)
        date = QDate(1899, 12, 31).addDays(day);
    QString text;
    if (shape.date) {
        if (!date.isValid() || date.year() > 9999) {
            cell->problem = what;
            cell->text.clear();
            return;
        }
        text = toStoredDate(date);
    }
    if (shape.time) {
        const QString time =
            QTime(0, 0).addSecs(int(seconds)).toString(shape.seconds ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
        text = text.isEmpty() ? time : text + QLatin1Char(' ') + time;
    }
    cell->text = text;
    // A value with a date and a time of day counts as a Time.
    cell->kind = shape.time ? CellKind::Time : CellKind::Date;
}

void readWrittenMoment(CellValue *cell, const QString &value)
{
    const QString written = value.trimmed();
    const QDate date = QDate::fromString(written.left(10), Qt::ISODate);
    if (!date.isValid())
        return;
    QTime time(0, 0);
    if (written.size() > 10) {
        if (written.at(10) != QLatin1Char('T'))
            return;
        // Only eight characters after the "T" are read, so "2026-12-05T10:30:00Z" reads as
        // 10:30:00.
        time = QTime::fromString(written.mid(11, 8), Qt::ISODate);
        if (!time.isValid())
            return;
    }
    cell->text = toStoredDate(date);
    cell->kind = CellKind::Date;
    // A midnight time reads as a date alone: "2026-12-05T00:00:00" gives "2026-12-05".
    if (time != QTime(0, 0)) {
        cell->text += QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
        cell->kind = CellKind::Time;
    }
}

} // namespace XlsxReader
