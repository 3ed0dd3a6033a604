// Distinct byte strings numbered in the order first met, and the texts of them made once: for reads of hundreds of thousands of rows.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>

// A read of hundreds of thousands of rows (ten years of fee receipts)
// meets only a few thousand distinct texts in them: admission numbers,
// dates, payment modes, sessions. ByteKeys numbers each distinct one,
// looked up straight from the bytes SQLite hands over, without making a
// text or a key of each row's. Measured on ten years of receipts it reads
// faster than a QHash<QByteArray, quint32> (or one keyed on views): the
// hash of each key sits in its slot, and the keys' bytes lie one after
// another, so a look-up mostly touches one slot and one run of bytes.
//
// The numbers run from 0 with no gaps; a key keeps its number for the
// table's life. Keys are compared byte for byte: "" is a key of its own,
// and bytes that begin alike but differ in length are different keys.
class ByteKeys
{
public:
    qsizetype size() const { return m_starts.size(); }

    // The number of the bytes; *added tells whether they were met now.
    quint32 intern(QByteArrayView key, bool *added = nullptr)
    {
        if (2 * (size() + 1) > m_slots.size())
            grow();
        const quint32 hash = hashOf(key);
        Slot &slot = m_slots[slotOf(key, hash)];
        if (added)
            *added = slot.number == 0;
        if (slot.number == 0) {
            m_starts << m_bytes.size();
            m_bytes.append(key.data(), key.size());
            slot = Slot{hash, quint32(size())};
        }
        return slot.number - 1;
    }

    // The number of the bytes; -1 when they were never met.
    qint64 find(QByteArrayView key) const
    {
        if (m_slots.isEmpty())
            return -1;
        return qint64(m_slots.at(slotOf(key, hashOf(key))).number) - 1;
    }

    // The bytes of a number given out, valid until the next intern(): a
    // reader whose rows mostly repeat the key of the row before compares
    // them with it rather than looking the key up.
    QByteArrayView key(quint32 number) const { return keyAt(number); }

private:
    struct Slot
    {
        quint32 hash = 0;
        quint32 number = 0;   // one past the key's number; 0: empty
    };

    static quint32 hashOf(QByteArrayView key) { return quint32(qHashBits(key.data(), size_t(key.size()))); }

    QByteArrayView keyAt(quint32 number) const
    {
        const qsizetype start = m_starts.at(number);
        const qsizetype end = number + 1 < quint32(size()) ? m_starts.at(number + 1) : m_bytes.size();
        return QByteArrayView(m_bytes.constData() + start, end - start);
    }

    // The slot that holds the key, or the empty one where it goes.
    qsizetype slotOf(QByteArrayView key, quint32 hash) const
    {
        const qsizetype mask = m_slots.size() - 1;
        for (qsizetype at = hash & mask;; at = (at + 1) & mask) {
            const Slot &slot = m_slots.at(at);
            if (slot.number == 0 || (slot.hash == hash && keyAt(slot.number - 1) == key))
                return at;
        }
    }

    // Twice the slots (64 at first), every key put again in its new place.
    void grow();

    QByteArray m_bytes;          // every key's bytes, one after another
    QList<qsizetype> m_starts;   // where each key's begin
    QList<Slot> m_slots;         // open addressing, a power of two, at most half full
};

// The texts of a read's values, each distinct one made once from its UTF-8
// bytes and shared by every row that holds it (a class, a section, a
// session). A NULL stays a null text, apart from "".
class DistinctTexts
{
public:
    QString text(QByteArrayView bytes, bool isNull);

private:
    ByteKeys m_keys;
    QStringList m_texts;
};
