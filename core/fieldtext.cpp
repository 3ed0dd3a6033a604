// What a typed or imported text may hold before it is stored: the one check every save and every import makes.
#include "core/fieldtext.h"

#include <QLocale>

namespace FieldText {

namespace {

QString codeOf(QChar c)
{
    return QStringLiteral("U+%1").arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

// A control character of either set: C0 (U+0000 to U+001F), DEL and C1
// (U+0080 to U+009F). A C1 character is no letter either: U+009B starts a
// terminal's command as ESC [ does, and a list, a document or a spreadsheet
// shows it as nothing or as a box.
bool isControl(char16_t u)
{
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

// Characters that are no letters yet change what a one-line text shows:
// NEL, the line and paragraph separators break the line on screen and on
// paper, and the direction overrides, embeddings and isolates print a name
// in another order than it was typed (a name ending "\u202Eoar" reads
// "rao"). A text of several lines (an address) may hold them, as it holds
// its line breaks.
bool breaksOneLine(char16_t u)
{
    return u == 0x0085 || u == 0x2028 || u == 0x2029 || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

// What a text of several lines keeps of those: its line breaks (line feed,
// carriage return, NEL and the two separators), its tabs and the direction
// controls.
bool keptInLines(char16_t u)
{
    return u == u'\n' || u == u'\r' || u == u'\t' || breaksOneLine(u);
}

// Whether a text of the kind may not hold the character (a surrogate is
// judged with its neighbours, by unfitCharacters).
bool refusedCharacter(char16_t u, bool severalLines)
{
    if (severalLines && keptInLines(u))
        return false;
    return isControl(u) || breaksOneLine(u);
}

// The characters no text of the kind holds.
QString unfitCharacters(const QString &text, bool severalLines)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return QStringLiteral("holds half of a character (%1) without its other half").arg(codeOf(c));
        if (!refusedCharacter(c.unicode(), severalLines))
            continue;
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return QStringLiteral("holds a line break");
        if (c == QLatin1Char('\t'))
            return QStringLiteral("holds a tab");
        return QStringLiteral("holds the control character %1").arg(codeOf(c));
    }
    return QString();
}

// The text with every character a one-line text may not hold written as its
// code ("<U+202E>"), a pair of halves kept as the one character it is.
QString withCodes(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            shown += c;
            shown += text.at(++i);
        } else if (c.isSurrogate() || refusedCharacter(c.unicode(), false)) {
            shown += QLatin1Char('<') + codeOf(c) + QLatin1Char('>');
        } else {
            shown += c;
        }
    }
    return shown;
}

} // namespace

int lengthBound(Kind kind)
{
    switch (kind) {
    case Kind::PersonName:
    case Kind::Name:
        return 100;
    case Kind::ClassName:
    case Kind::Code:
        return 50;
    case Kind::SectionName:
        return 20;
    case Kind::Phone:
        return 30;
    case Kind::Email:
        return 254;
    case Kind::Line:
        return 250;
    case Kind::Lines:
        return 1000;
    }
    return 0;
}

QString problem(const QString &text, Kind kind)
{
    const QString unfit = unfitCharacters(text, kind == Kind::Lines);
    if (!unfit.isEmpty())
        return unfit;
    const int bound = lengthBound(kind);
    if (text.size() > bound)
        return QStringLiteral("is %1 characters long; it may hold at most %2")
            .arg(QLocale(QLocale::English).toString(text.size()), QLocale(QLocale::English).toString(bound));
    return QString();
}

QString quoted(const QString &text, int limit)
{
    return withCodes(BoundedText::excerpt(text, limit));
}

QString refusal(const QList<Field> &fields)
{
    for (const Field &field : fields) {
        const QString why = problem(field.text, field.kind);
        if (!why.isEmpty())
            return QStringLiteral("The %1 %2.").arg(withCodes(field.title), why);
    }
    return QString();
}

QString refusalMessage(const QString &refusal)
{
    return refusal + QStringLiteral("\n\nNothing was saved; correct it and save again.");
}

QString refusalTitle()
{
    return QStringLiteral("Validation Error");
}

bool refuse(const QList<Field> &fields, QString *error)
{
    const QString sentence = refusal(fields);
    if (sentence.isEmpty())
        return false;
    *error = refusalMessage(sentence);
    return true;
}

} // namespace FieldText
