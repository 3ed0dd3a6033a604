// Distinct byte strings numbered in the order first met, and the texts of them made once.
#include "core/bytekeys.h"

#include <algorithm>
#include <utility>

void ByteKeys::grow()
{
    const QList<Slot> old = std::exchange(m_slots, QList<Slot>(std::max<qsizetype>(64, 2 * m_slots.size())));
    const qsizetype mask = m_slots.size() - 1;
    for (const Slot &slot : old) {
        if (slot.number == 0)
            continue;
        qsizetype at = slot.hash & mask;
        while (m_slots.at(at).number != 0)
            at = (at + 1) & mask;
        m_slots[at] = slot;
    }
}

QString DistinctTexts::text(QByteArrayView bytes, bool isNull)
{
    if (isNull)
        return QString();
    bool added = false;
    const quint32 number = m_keys.intern(bytes, &added);
    // Empty bytes may come without a pointer (SQLite hands an empty blob
    // over as none), and Qt makes those a null text: the empty text is made
    // from "" so that a stored empty value never reads as a NULL, whichever
    // row met it first.
    if (added)
        m_texts << QString::fromUtf8(bytes.isNull() ? QByteArrayView("") : bytes);
    return m_texts.at(number);
}
