// Messages that quote text from outside the program (a file, a cell, a reply) or list items: bounded whatever the outside holds.
#pragma once

#include <QString>
#include <QStringList>

// A message box lays out its whole text before it shows: a 50 MB value
// quoted into it, or a million listed lines, keeps the office waiting for
// minutes and takes gigabytes. Every message that quotes outside text or
// lists items goes through here, so its length stays bounded by these
// figures, not by the file.
namespace BoundedText {

// The most characters of one piece of outside text a message quotes: more
// than any name, number or mark a person needs to recognise.
inline constexpr int kQuotedCharacters = 40;
// The most items a message lists one by one.
inline constexpr int kListedItems = 20;
// The most characters of one listed item (its quoted pieces included).
inline constexpr int kItemCharacters = 240;

// The text as a message quotes it: line breaks and other control characters
// become blanks (a quoted value adds no lines to the box), and a text longer
// than limit is cut to its first limit characters followed by "…".
QString quoted(const QString &text, int limit = kQuotedCharacters);

// The most characters of a longer outside text a message shows whole
// lines of (a peer's reply).
inline constexpr int kExcerptCharacters = 1000;

// The text with its lines as they are, cut to its first limit characters
// followed by "…" when longer: for a reply that is read as a whole.
QString excerpt(const QString &text, int limit = kExcerptCharacters);

// "… and 999,980 more": the line that stands for the items not listed.
QString moreText(qint64 more);

// The items of a list as they come: the first `limit` are kept (each
// bounded to kItemCharacters), the rest only counted. Memory and the
// message's length stay bounded however many items come.
class ItemList
{
public:
    explicit ItemList(int limit = kListedItems) : m_limit(limit) {}

    void add(const QString &item);

    bool isEmpty() const { return m_count == 0; }
    qint64 count() const { return m_count; }
    // The items kept, in the order they came.
    const QStringList &kept() const { return m_kept; }

    // The kept items, one per line, and after them moreText() for the rest;
    // empty when nothing was added.
    QString lines() const;

private:
    int m_limit;
    qint64 m_count = 0;
    QStringList m_kept;
};

} // namespace BoundedText
