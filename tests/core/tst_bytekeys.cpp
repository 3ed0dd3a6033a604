// Distinct byte strings keep one number each however many are met, and texts of equal bytes are made once.
#include "core/bytekeys.h"

#include <QHash>
#include <QtTest>

class TestByteKeys : public QObject
{
    Q_OBJECT

private slots:
    void numbersHoldThroughGrowth();
    void bytesAlikeButNotEqualAreKeysOfTheirOwn();
    void keysOfOneHashAreToldApart();
    void findOfUnknownBytesAddsNothing();
    void textsOfEqualBytesAreOneTextAndNullStaysNull();
};

namespace {

QByteArray admissionNo(int index)
{
    return QByteArray("ADM-") + QByteArray::number(index);
}

} // namespace

// Ten years of a school's admission numbers: the table grows many times
// over, and every number given before it grew still finds its bytes.
void TestByteKeys::numbersHoldThroughGrowth()
{
    constexpr int kKeys = 50000;
    ByteKeys keys;
    for (int index = 0; index < kKeys; ++index) {
        bool added = false;
        QCOMPARE(keys.intern(admissionNo(index), &added), quint32(index));
        QVERIFY(added);
    }
    QCOMPARE(keys.size(), qsizetype(kKeys));
    for (int index = 0; index < kKeys; ++index) {
        bool added = true;
        QCOMPARE(keys.intern(admissionNo(index), &added), quint32(index));
        QVERIFY(!added);
        QCOMPARE(keys.find(admissionNo(index)), qint64(index));
    }
    QCOMPARE(keys.size(), qsizetype(kKeys));
}

// Bytes that begin alike, end alike or differ only by a NUL are different
// keys; the empty bytes are a key of their own.
void TestByteKeys::bytesAlikeButNotEqualAreKeysOfTheirOwn()
{
    const QList<QByteArray> distinct{
        QByteArray(),
        QByteArray("\0", 1),
        QByteArray("\0\0", 2),
        QByteArray("a"),
        QByteArray("a\0", 2),
        QByteArray("ab"),
        QByteArray("abc"),
        QByteArray("bc"),
        QByteArray("2024-25"),
        QByteArray("2024-25\x1f"),
        QByteArray("2024-25\x1fY5\x1f" "A"),
        QByteArray("Class 5 - A"),
        QByteArray("Class 5 - A "),
        QByteArray("\xe0\xa4\x95"),   // a Devanagari letter as UTF-8
    };
    ByteKeys keys;
    for (qsizetype index = 0; index < distinct.size(); ++index) {
        bool added = false;
        QCOMPARE(keys.intern(distinct.at(index), &added), quint32(index));
        QVERIFY2(added, distinct.at(index).toHex().constData());
    }
    for (qsizetype index = 0; index < distinct.size(); ++index) {
        QCOMPARE(keys.find(distinct.at(index)), qint64(index));
        // The same bytes from elsewhere (a row's own buffer) find the same key.
        const QByteArray copy(distinct.at(index).constData(), distinct.at(index).size());
        QCOMPARE(keys.intern(copy), quint32(index));
    }
    QCOMPARE(keys.size(), distinct.size());
}

// Two keys whose hashes are equal land on one slot: only their bytes tell
// them apart. Such a pair is searched for among admission-number-like keys
// with the hash the table uses.
void TestByteKeys::keysOfOneHashAreToldApart()
{
    QHash<quint32, QByteArray> byHash;
    QByteArray first;
    QByteArray second;
    for (int index = 0; index < 4000000 && first.isEmpty(); ++index) {
        const QByteArray key = admissionNo(index);
        const quint32 hash = quint32(qHashBits(key.constData(), size_t(key.size())));
        const auto met = byHash.constFind(hash);
        if (met != byHash.cend()) {
            first = *met;
            second = key;
        } else {
            byHash.insert(hash, key);
        }
    }
    QVERIFY2(!first.isEmpty(), "no two keys of one hash found");

    ByteKeys keys;
    QCOMPARE(keys.find(second), qint64(-1));
    bool added = false;
    QCOMPARE(keys.intern(first, &added), quint32(0));
    QVERIFY(added);
    // The second is not taken for the first, nor the first for the second.
    QCOMPARE(keys.find(second), qint64(-1));
    QCOMPARE(keys.intern(second, &added), quint32(1));
    QVERIFY(added);
    QCOMPARE(keys.find(first), qint64(0));
    QCOMPARE(keys.find(second), qint64(1));
    // And both still after the table has grown around them.
    for (int index = 0; index < 1000; ++index)
        keys.intern(QByteArray("grow-") + QByteArray::number(index));
    QCOMPARE(keys.find(first), qint64(0));
    QCOMPARE(keys.find(second), qint64(1));
}

void TestByteKeys::findOfUnknownBytesAddsNothing()
{
    ByteKeys keys;
    QCOMPARE(keys.find(QByteArrayView()), qint64(-1));
    QCOMPARE(keys.find("ADM-1"), qint64(-1));
    QCOMPARE(keys.size(), qsizetype(0));

    for (int index = 0; index < 100; ++index)
        keys.intern(admissionNo(index));
    QCOMPARE(keys.find("ADM-100"), qint64(-1));
    QCOMPARE(keys.find("ADM-"), qint64(-1));
    QCOMPARE(keys.find("ADM-10 "), qint64(-1));
    QCOMPARE(keys.find(QByteArrayView()), qint64(-1));
    QCOMPARE(keys.size(), qsizetype(100));
    // What was not found is added afterwards as the next number.
    QCOMPARE(keys.intern("ADM-100"), quint32(100));
    QCOMPARE(keys.intern(QByteArrayView()), quint32(101));
    QCOMPARE(keys.find(""), qint64(101));
}

void TestByteKeys::textsOfEqualBytesAreOneTextAndNullStaysNull()
{
    DistinctTexts texts;
    const QString session = texts.text("2024-25", false);
    QCOMPARE(session, QStringLiteral("2024-25"));
    // Equal bytes give the text made the first time, not a new one.
    const QByteArray again("2024-25");
    QVERIFY(texts.text(again, false).isSharedWith(session));

    QCOMPARE(texts.text("\xe0\xa4\x95", false), QStringLiteral("\u0915"));

    // A NULL value is a null text; a stored empty value an empty one, and
    // never the other's.
    QVERIFY(texts.text(QByteArrayView(), true).isNull());
    const QString empty = texts.text(QByteArrayView(), false);
    QVERIFY(!empty.isNull());
    QVERIFY(empty.isEmpty());
    QVERIFY(texts.text("", true).isNull());
    QVERIFY(!texts.text("", false).isNull());
}

QTEST_GUILESS_MAIN(TestByteKeys)
#include "tst_bytekeys.moc"
