// What a typed or imported text may hold before it is stored: the one check every save and every import makes.
#pragma once

#include "core/boundedtext.h"

#include <QList>
#include <QString>

// A control character pasted into a name (ESC, NUL, a bell) is stored by
// SQLite as it comes, cut at a NUL by the driver, and shown by every list,
// document and spreadsheet as nothing or as a break; half of a character
// (a lone surrogate) takes the next letter with it. A 10 MB "name" slows
// every screen that lists it. Every text a save or an import stores is
// held to one rule here, by the kind of text it is, so that a name refused
// on one screen is refused on every other in the same words.
namespace FieldText {

// The kinds of text the program stores, each with one bound in characters.
enum class Kind {
    PersonName,   // a student's, a parent's, a staff member's, a driver's, the principal's: 100
    ClassName,    // 50
    SectionName,  // 20
    Name,         // any other name: a subject, a ledger or fee head, an item, the institution: 100
    Code,         // a code or number typed by hand: a class or subject code, a vehicle, an admission number: 50
    Phone,        // 30: room for two numbers and a separator
    Email,        // 254, the longest an address can be
    Line,         // one line of words: a narration, a reason, a remark, a note, a web address: 250
    Lines,        // several lines: an address, a remarks box; keeps its line breaks and tabs: 1000
};

// The most characters a text of the kind may hold.
int lengthBound(Kind kind);

// Why the text cannot be stored as a text of the kind, as the rest of a
// sentence that names the field: "holds a line break", "holds a tab",
// "holds the control character U+001B" (the C0 and C1 controls U+0000 to
// U+001F and U+007F to U+009F; U+2028 and U+2029, which break the line as
// U+0085 does, and the direction controls U+202A to U+202E and U+2066 to
// U+2069, which print the text in another order than it was typed; a text
// of several lines may keep line feeds, carriage returns, tabs, U+0085, the
// two separators and the direction controls), "holds half of a character
// (U+D800) without its other half", or "is 300 characters long; it may hold
// at most 100". Empty when it may be stored.
QString problem(const QString &text, Kind kind);

// A text from outside (a refused name, a typed number) as a refusal quotes
// it: each character a one-line text may not hold, and half a character,
// written as its code in angle brackets ("Asha <U+202E>oaR"), so that a
// quoted value neither breaks the message's line nor prints the rest of it
// right to left; cut after `limit` characters of the text and followed by
// "…" when longer (as BoundedText::quoted cuts).
QString quoted(const QString &text, int limit = BoundedText::kQuotedCharacters);

// One text a save stores, named as a sentence names it ("staff name").
struct Field
{
    QString title;
    QString text;
    Kind kind = Kind::Line;
};

// The first field that may not be stored, as a sentence: "The staff name
// holds the control character U+001B."; empty when every field may be. A
// title that names a stored value ("room of Mathematics") shows the
// characters a one-line text may not hold by their codes (quoted).
QString refusal(const QList<Field> &fields);

// What a screen shows for a refusal: the sentence, then that nothing was
// stored and what to do.
QString refusalMessage(const QString &refusal);

// The title of the box a refusal of typed input is shown in.
QString refusalTitle();

// The one refusal every register makes of the texts a save would store:
// when a field may not be stored, *error takes the words a screen shows
// (refusalMessage), and true is returned: the caller writes nothing. False,
// *error untouched, when every field may be stored.
bool refuse(const QList<Field> &fields, QString *error);

// The same for a register's result with a `refused` flag and an `error`
// text: the flag is set with the words.
template<typename Result>
bool refuse(const QList<Field> &fields, Result *result)
{
    if (!refuse(fields, &result->error))
        return false;
    result->refused = true;
    return true;
}

} // namespace FieldText
