// Messages that quote text from outside the program or list items: bounded whatever the outside holds.
#include "core/boundedtext.h"

#include <QLocale>

namespace BoundedText {

QString quoted(const QString &text, int limit)
{
    QString shown = excerpt(text, limit);
    for (QChar &c : shown) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return shown;
}

QString excerpt(const QString &text, int limit)
{
    if (text.size() <= limit)
        return text;
    QString shown = text.left(limit);
    // A surrogate pair cut in two would show as a broken character.
    if (!shown.isEmpty() && shown.back().isHighSurrogate())
        shown.chop(1);
    return shown + QChar(0x2026);
}

QString moreText(qint64 more)
{
    return QStringLiteral("… and %1 more").arg(QLocale(QLocale::English).toString(more));
}

void ItemList::add(const QString &item)
{
    ++m_count;
    if (m_kept.size() < m_limit)
        m_kept << quoted(item, kItemCharacters);
}

QString ItemList::lines() const
{
    QString text = m_kept.join(QLatin1Char('\n'));
    if (m_count > m_kept.size())
        text += QLatin1Char('\n') + moreText(m_count - m_kept.size());
    return text;
}

} // namespace BoundedText
