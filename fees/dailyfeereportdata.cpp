// The daily fee report's rules and SQL: the receipts of a date range, their dates and the totals per payment mode.
#include "fees/dailyfeereportdata.h"

#include "core/bytekeys.h"
#include "core/masterlists.h"
#include "core/sqlitereader.h"
#include "core/textformat.h"

#include <QDate>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cstring>
#include <optional>

namespace DailyFeeReportData {

namespace {

// A class and section as a receipt's read gives them: "Y", the class,
// char(31), the section, a NULL text as char(30).
QString classColumns(const QString &className, const QString &section)
{
    return QStringLiteral("CAST('Y' || IFNULL(%1, char(30)) || char(31) || IFNULL(%2, char(30)) AS BLOB)")
        .arg(className, section);
}

// The read of a range, the receipts reached as `access` says (nothing: as
// SQLite chooses), the class held in each receipt's session looked up with
// it (a last column) or not.
QString rangeRead(const QString &access, bool withClassHeld)
{
    // Only a receipt that stored no class (an earlier version's) is named
    // by the class held in its session.
    const QString held = withClassHeld
        ? QStringLiteral(", CASE WHEN receipt_class IS NULL AND receipt_section IS NULL THEN (SELECT %1 FROM "
                         "student_sessions h WHERE h.id = %2) END")
              .arg(classColumns(QStringLiteral("h.class_name"), QStringLiteral("h.section_name")),
                   FeeReceipts::sessionRecordIdOfNumber(QStringLiteral("r.admission_no"),
                                                        QStringLiteral("r.academic_session")))
        : QString();
    // The session, the class and section the receipt stored (those an
    // earlier version saved did not) and the name it stored, each as it is:
    // joined into one text by the statement, they cost every receipt more
    // than the rest of its read.
    return QStringLiteral("SELECT id, CAST(date AS BLOB), CAST(admission_no AS BLOB), CAST(payment_mode AS BLOB), "
                          "paid_amount, CAST(academic_session AS BLOB), CAST(receipt_class AS BLOB), "
                          "CAST(receipt_section AS BLOB), CAST(receipt_student_name AS BLOB)%2 FROM fee_receipts AS r "
                          "%1WHERE date BETWEEN :fromDate AND :toDate ORDER BY id DESC")
        .arg(access, held);
}

} // namespace

QString receiptsStatement()
{
    return rangeRead(QString(), true);
}

QString wideReceiptsStatement()
{
    return rangeRead(QStringLiteral("NOT INDEXED "), false);
}

QString studentsStatement()
{
    // In the order of admission: of students an older file holds under one
    // number (FeeReceipts::admissionKey), the first admitted is the one.
    return QStringLiteral("SELECT CAST(admission_no AS BLOB), student_name, class, section, session "
                          "FROM student_admissions ORDER BY id");
}

QString classesHeldStatement()
{
    // By the number as the receipts' rule reads it and the session, the
    // first written of any that share them, as
    // FeeReceipts::sessionRecordIdOfNumber finds it.
    return QStringLiteral("SELECT CAST(UPPER(TRIM(admission_no)) || char(31) || academic_session AS BLOB), "
                          "class_name, section_name FROM student_sessions ORDER BY id");
}

QString ReceiptList::studentName(const Student &student) const
{
    return FeeReceipts::receiptStudentName(student.name == kNoName ? QString() : m_names.at(student.name),
                                           m_numbers.at(student.number).nameOnFile);
}

ReceiptRow ReceiptList::row(qsizetype position) const
{
    const Receipt &receipt = m_receipts.at(position);
    const Student &student = m_students.at(receipt.student);
    ReceiptRow row;
    row.id = receipt.id;
    row.storedDate = m_dates.at(receipt.date);
    row.admissionNo = m_numbers.at(student.number).admissionNo;
    row.studentName = studentName(student);
    row.classSection = m_texts.at(student.classText);
    row.session = m_texts.at(student.session);
    row.paymentMode = m_modes.at(receipt.mode).text;
    row.paidAmount = receipt.paidAmount;
    return row;
}

QStringList ReceiptList::cells(qsizetype position) const
{
    const Receipt &receipt = m_receipts.at(position);
    const Student &student = m_students.at(receipt.student);
    return {QString::number(receipt.id), displayedDate(m_dates.at(receipt.date)),
            m_numbers.at(student.number).admissionNo, studentName(student), m_texts.at(student.classText),
            m_texts.at(student.session), m_modes.at(receipt.mode).text, formatMoney(receipt.paidAmount)};
}

QList<qint64> ReceiptList::matching(const QString &search) const
{
    const ContainsSearch wanted(search);
    QList<qint64> kept;
    if (wanted.isEmpty()) {
        kept.resize(m_receipts.size());
        for (qsizetype position = 0; position < m_receipts.size(); ++position)
            kept[position] = position;
        return kept;
    }
    // Each number's texts and each name stored are searched once; the
    // receipts follow them.
    QList<bool> numberFound(m_numbers.size(), false);
    for (qsizetype index = 0; index < m_numbers.size(); ++index) {
        const Number &number = m_numbers.at(index);
        numberFound[index] = wanted.foundIn(number.nameOnFile) || wanted.foundIn(number.admissionNo);
    }
    QList<bool> nameFound(m_names.size(), false);
    for (qsizetype index = 0; index < m_names.size(); ++index)
        nameFound[index] = wanted.foundIn(m_names.at(index));
    QList<bool> found(m_students.size(), false);
    for (qsizetype index = 0; index < m_students.size(); ++index) {
        const Student &student = m_students.at(index);
        found[index] = numberFound.at(student.number) || (student.name != kNoName && nameFound.at(student.name));
    }
    for (qsizetype position = 0; position < m_receipts.size(); ++position) {
        if (found.at(m_receipts.at(position).student))
            kept << position;
    }
    return kept;
}

Totals ReceiptList::totals(const QList<qint64> &positions) const
{
    Totals totals;
    for (qint64 position : positions) {
        const Receipt &receipt = m_receipts.at(position);
        totals.add(m_modes.at(receipt.mode).group, toPaise(receipt.paidAmount));
    }
    return totals;
}

namespace {

// A class and section as the read gives them ("Y", the class, char(31),
// the section, a NULL text as char(30)); nothing for none.
std::optional<FeeReceipts::HeldClass> classRead(QByteArrayView bytes, DistinctTexts &texts)
{
    const qsizetype split = bytes.indexOf('\x1f');
    if (!bytes.startsWith('Y') || split < 0)
        return std::nullopt;
    const auto text = [&texts](QByteArrayView part) { return texts.text(part, part == "\x1e"); };
    return FeeReceipts::HeldClass{text(bytes.sliced(1, split - 1)), text(bytes.sliced(split + 1)), QString()};
}

} // namespace

// Reads the list: the students on file and the classes they held once,
// then the receipts one by one, newest first. Each receipt costs a look at
// the bytes of its date, mode, place, admission number and stored name in
// small tables of the distinct ones (mostly the same date, mode and place
// as the receipt before); the texts of an admission number's receipts of
// one session and one name are worked out the first time they are met, and
// the number's student (FeeReceipts::admissionKey) is found the first time
// the number is met. What the list keeps is a few numbers a receipt and a
// few a student's session: filling fresh memory with texts for each cost
// more than reading the rows.
class ReceiptListReader
{
public:
    explicit ReceiptListReader(ReceiptList &list)
        : m_list(list)
    {
    }

    // The students on file, by their numbers as the receipts' rule reads
    // them (the first admitted of any that share one).
    QSqlError readStudents(const QSqlDatabase &db)
    {
        SqliteReader students(db, studentsStatement());
        const auto text = [this, &students](int column) {
            return m_distinct.text(students.bytes(column), students.isNull(column));
        };
        while (students.next()) {
            if (students.isNull(0))
                continue;
            bool added = false;
            m_onFileKeys.intern(FeeReceipts::admissionKey(students.bytes(0)), &added);
            if (added)
                m_onFile << OnFile{students.toString(1), FeeReceipts::HeldClass{text(2), text(3), QString()}, text(4)};
        }
        return students.lastError();
    }

    // The class each student held in each session, by the number as the
    // rule reads it and the session joined by char(31) (the first written of
    // any that share one).
    QSqlError readClassesHeld(const QSqlDatabase &db)
    {
        SqliteReader held(db, classesHeldStatement());
        while (held.next()) {
            bool added = false;
            m_heldKeys.intern(held.bytes(0), &added);
            if (added)
                m_held << HeldAt{heldText(held, 1), heldText(held, 2)};
        }
        return held.lastError();
    }

    // Adds the receipt the reader stands on (the columns of the range's
    // reads); `heldInRow`: the class held in its session is its last column,
    // else it is looked up in the classes read.
    void add(const SqliteReader &row, bool heldInRow)
    {
        ReceiptList::Receipt receipt;
        receipt.id = row.toLongLong(0);
        receipt.paidAmount = row.toDouble(4);
        receipt.date = dateOf(row.blob(1));
        receipt.mode = modeOf(row.blob(3));
        receipt.student = studentOf(row, heldInRow);
        m_list.m_receipts.append(receipt);
    }

    // Room for this many receipts at once: a list grown receipt by receipt
    // through hundreds of thousands is copied again and again into fresh
    // memory, which cost more than reading the rows.
    void expect(qint64 receipts) { m_list.m_receipts.reserve(receipts); }

    void finish()
    {
        // What was made room for and not read (receipts deleted, a range
        // short of every year) is let go when it is much.
        if (m_list.m_receipts.capacity() - m_list.m_receipts.size() > m_list.m_receipts.size() / 8)
            m_list.m_receipts.squeeze();
    }

private:
    struct OnFile
    {
        QString studentName;   // NULL when the row holds none
        FeeReceipts::HeldClass current;
        QString session;       // the session the student holds now
    };
    // What the reader needs of a number besides the list's texts of it.
    struct NumberFacts
    {
        bool isNull = true;    // the receipts hold no number (NULL)
        QByteArray key;        // as the rule reads it (FeeReceipts::admissionKey)
        std::optional<FeeReceipts::HeldClass> current;
        QString currentSession;
    };
    // A class and section held, by their texts in m_heldTexts.
    struct HeldAt
    {
        quint32 className = kNone;   // kNone: NULL
        quint32 section = kNone;
    };
    // What a number's receipt read last stood on, and where that receipt's
    // texts are: looked at for every receipt, a few bytes a number stay at
    // hand where the texts would not.
    struct LastShown
    {
        quint32 place = kNone;   // none met yet
        quint32 name = kNone;
        quint32 student = 0;
    };
    struct Place
    {
        QByteArray session;    // as stored
        bool sessionNull = false;
        QString sessionText;
        quint32 sessionNumber = 0;   // in the list's texts
        std::optional<FeeReceipts::HeldClass> stored;
        quint32 storedText = 0;      // the class stored as shown, in the list's texts
    };
    static constexpr quint32 kNone = ReceiptList::kNoName;

    quint32 heldText(const SqliteReader &row, int column)
    {
        const QByteArrayView bytes = row.blob(column);
        if (bytes.isEmpty() && row.isNull(column))
            return kNone;
        bool added = false;
        const quint32 number = m_heldTextKeys.intern(bytes, &added);
        if (added)
            m_heldTexts << m_distinct.text(bytes, false);
        return number;
    }

    FeeReceipts::HeldClass heldClass(const HeldAt &held) const
    {
        const auto text = [this](quint32 number) { return number == kNone ? QString() : m_heldTexts.at(number); };
        return FeeReceipts::HeldClass{text(held.className), text(held.section), QString()};
    }

    // The number of a text in the list's texts (a class shown, a session).
    quint32 listText(const QString &text)
    {
        const auto at = m_listTexts.constFind(text);
        if (at != m_listTexts.cend())
            return *at;
        const quint32 number = quint32(m_list.m_texts.size());
        m_listTexts.insert(text, number);
        m_list.m_texts << text;
        return number;
    }

    quint32 dateOf(QByteArrayView bytes)
    {
        // The receipts come newest first, mostly a day's together.
        if (m_lastDateNumber != kNone && m_dateKeys.key(m_lastDateNumber) == bytes)
            return m_lastDateNumber;
        bool added = false;
        m_lastDateNumber = m_dateKeys.intern(bytes, &added);
        if (added)
            m_list.m_dates << QString::fromUtf8(bytes);
        return m_lastDateNumber;
    }

    quint32 modeOf(QByteArrayView bytes)
    {
        // A school's few modes: those met are looked at before any table.
        for (quint32 number = 0; number < quint32(m_modeBytes.size()); ++number) {
            if (m_modeBytes.at(number) == bytes)
                return number;
        }
        bool added = false;
        const quint32 number = m_modeKeys.intern(bytes, &added);
        if (added) {
            const QString text = QString::fromUtf8(bytes);
            m_list.m_modes << ReceiptList::Mode{text, modeGroup(text)};
            if (m_modeBytes.size() < 8)
                m_modeBytes << bytes.toByteArray();
        }
        return number;
    }

    // A text of the row, and whether it is NULL (only empty bytes may be).
    struct Part
    {
        QByteArrayView bytes;
        bool isNull = false;
    };
    static Part part(const SqliteReader &row, int column)
    {
        const QByteArrayView bytes = row.blob(column);
        return Part{bytes, bytes.isEmpty() && row.isNull(column)};
    }

    // The key of the receipt's place, its session and the class it stored,
    // made in m_placeKey (valid until the next receipt): each part as its
    // kind, its length and its bytes, so no text can pass for another.
    QByteArrayView placeKeyOf(const SqliteReader &row)
    {
        const Part parts[] = {part(row, 5), part(row, 6), part(row, 7)};
        qsizetype size = 0;
        for (const Part &piece : parts)
            size += 1 + qsizetype(sizeof(quint32)) + piece.bytes.size();
        if (m_placeKey.size() < size)
            m_placeKey.resize(size * 2);
        char *at = m_placeKey.data();
        for (const Part &piece : parts) {
            const quint32 length = quint32(piece.bytes.size());
            *at++ = piece.isNull ? 'N' : 'T';
            memcpy(at, &length, sizeof length);
            at += sizeof length;
            if (length > 0)
                memcpy(at, piece.bytes.data(), length);
            at += length;
        }
        return QByteArrayView(m_placeKey.constData(), size);
    }

    // The number of a place (its key made by placeKeyOf).
    quint32 placeOf(QByteArrayView key, const SqliteReader &row)
    {
        bool added = false;
        const quint32 number = m_placeKeys.intern(key, &added);
        if (added) {
            const Part session = part(row, 5);
            const Part className = part(row, 6);
            const Part section = part(row, 7);
            Place place;
            // A NULL session reads as the empty one, as the report always
            // showed it.
            place.session = session.bytes.toByteArray();
            place.sessionNull = session.isNull;
            place.sessionText = m_distinct.text(session.bytes, false);
            place.sessionNumber = listText(place.sessionText);
            if (!className.isNull || !section.isNull) {
                place.stored = FeeReceipts::HeldClass{m_distinct.text(className.bytes, className.isNull),
                                                      m_distinct.text(section.bytes, section.isNull), QString()};
                // The class a receipt stored names it whatever else is on
                // file (FeeReceipts::receiptClass): worked out once a place.
                FeeReceipts::ReceiptClassFacts stored;
                stored.stored = place.stored;
                place.storedText = listText(FeeReceipts::classSectionText(FeeReceipts::receiptClass(stored)));
            }
            m_places << place;
        }
        return number;
    }

    // The name the receipt stored, by its number in the list's names; kNone
    // for none stored.
    quint32 nameOf(const Part &name)
    {
        if (name.isNull)
            return kNone;
        bool added = false;
        const quint32 number = m_nameKeys.intern(name.bytes, &added);
        if (added)
            m_list.m_names << m_distinct.text(name.bytes, false);
        return number;
    }

    // The number's place in the list's numbers.
    quint32 numberOf(const SqliteReader &row)
    {
        // A NULL admission number (no student can hold it) is a number of
        // its own, apart from "". (Its bytes first: only empty ones may be
        // a NULL.)
        const QByteArrayView bytes = row.blob(2);
        if (bytes.isEmpty() && row.isNull(2)) {
            if (m_nullNumber < 0) {
                m_nullNumber = m_list.m_numbers.size();
                addNumber(QByteArrayView(), false);
            }
            return quint32(m_nullNumber);
        }
        bool added = false;
        const quint32 key = m_numberKeys.intern(bytes, &added);
        if (added) {
            m_numberOfKey << quint32(m_list.m_numbers.size());
            addNumber(bytes, true);
        }
        return m_numberOfKey.at(key);
    }

    // A number's student on file, found by the rule once for all its
    // receipts: the name (none for a number no student holds) and the class
    // held now.
    void addNumber(QByteArrayView bytes, bool hasNumber)
    {
        ReceiptList::Number number;
        NumberFacts facts;
        number.admissionNo = QString::fromUtf8(bytes);
        if (hasNumber) {
            facts.isNull = false;
            facts.key = FeeReceipts::admissionKey(bytes);
            const qint64 onFile = m_onFileKeys.find(facts.key);
            if (onFile >= 0) {
                const OnFile &student = m_onFile.at(onFile);
                number.nameOnFile = student.studentName;
                facts.current = student.current;
                facts.currentSession = student.session;
            }
        }
        m_list.m_numbers << number;
        m_numberFacts << facts;
        m_lastShown << LastShown();
    }

    quint32 studentOf(const SqliteReader &row, bool heldInRow)
    {
        const quint32 numberIndex = numberOf(row);
        const QByteArrayView placeKey = placeKeyOf(row);
        const Part name = part(row, 8);
        LastShown &last = m_lastShown[numberIndex];
        // A number's receipts of one session, class and name mostly come one
        // after another: their bytes are compared with the last one's, and
        // looked up only when they differ.
        if (last.place != kNone && m_placeKeys.key(last.place) == placeKey
            && (name.isNull ? last.name == kNone
                            : last.name != kNone && m_nameKeys.key(last.name) == name.bytes))
            return last.student;
        const quint32 place = placeOf(placeKey, row);
        const quint32 nameNumber = nameOf(name);
        if (last.place == place && last.name == nameNumber)
            return last.student;
        const quint32 key[] = {numberIndex, place, nameNumber};
        bool added = false;
        const quint32 student =
            m_shownKeys.intern(QByteArrayView(reinterpret_cast<const char *>(key), sizeof key), &added);
        if (added)
            m_list.m_students << shownTexts(row, heldInRow, numberIndex, m_places.at(place), nameNumber);
        last = LastShown{place, nameNumber, student};
        return student;
    }

    // Where the texts of a number's receipts of a place and name not met
    // before are.
    ReceiptList::Student shownTexts(const SqliteReader &row, bool heldInRow, quint32 numberIndex,
                                    const Place &place, quint32 name)
    {
        if (place.stored)
            return ReceiptList::Student{numberIndex, name, place.storedText, place.sessionNumber};
        // A receipt that stored no class: the class held in its session, else
        // the student's now.
        const NumberFacts &number = m_numberFacts.at(numberIndex);
        FeeReceipts::ReceiptClassFacts facts;
        facts.session = place.sessionText;
        if (heldInRow) {
            facts.recorded = classRead(row.blob(9), m_distinct);
        } else if (!number.isNull && !place.sessionNull) {
            // Not looked up with the receipt: the classes read once.
            const qint64 held = m_heldKeys.find(number.key + '\x1f' + place.session);
            if (held >= 0)
                facts.recorded = heldClass(m_held.at(held));
        }
        facts.current = number.current;
        facts.currentSession = number.currentSession;
        return ReceiptList::Student{numberIndex, name,
                                    listText(FeeReceipts::classSectionText(FeeReceipts::receiptClass(facts))),
                                    place.sessionNumber};
    }

    ReceiptList &m_list;
    DistinctTexts m_distinct;
    ByteKeys m_onFileKeys;   // by FeeReceipts::admissionKey
    QList<OnFile> m_onFile;
    ByteKeys m_heldKeys;
    QList<HeldAt> m_held;
    ByteKeys m_heldTextKeys;
    QStringList m_heldTexts;
    QHash<QString, quint32> m_listTexts;   // the list's texts by their number there
    ByteKeys m_dateKeys;
    quint32 m_lastDateNumber = kNone;   // of the receipt read last
    ByteKeys m_modeKeys;
    QList<QByteArray> m_modeBytes;   // the first few modes, by number
    ByteKeys m_placeKeys;
    QByteArray m_placeKey;   // the key of the receipt read last, made here
    QList<Place> m_places;
    ByteKeys m_nameKeys;            // the list's names by their number there
    ByteKeys m_numberKeys;
    QList<quint32> m_numberOfKey;   // a number's key -> the list's numbers
    QList<NumberFacts> m_numberFacts;   // by the list's numbers' index
    QList<LastShown> m_lastShown;       // by the list's numbers' index
    qint64 m_nullNumber = -1;
    // Number, place and name (three quint32s) -> the student's number in
    // the list's students, which is its key's number here.
    ByteKeys m_shownKeys;
};

namespace {

// Whether the range holds much of the receipts: a quarter of them or more
// (counted no further than that, through the date index). Such a range is
// read backwards through every receipt in number order; a smaller one
// through the date index, its few receipts then put newest first.
// *receipts: how many receipts there are at most (the highest number).
bool holdsMuchOfTheReceipts(const QSqlDatabase &db, const QString &fromDate, const QString &toDate,
                            qint64 *receipts)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    *receipts = 0;
    if (!query.exec(QStringLiteral("SELECT MAX(id) FROM fee_receipts")) || !query.next())
        return false;
    *receipts = query.value(0).toLongLong();
    const qint64 quarter = *receipts / 4;
    if (quarter <= 0)
        return false;
    if (!runBound(query,
                  QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM fee_receipts WHERE date BETWEEN :fromDate "
                                 "AND :toDate LIMIT :quarter)"),
                  {{QStringLiteral(":fromDate"), fromDate},
                   {QStringLiteral(":toDate"), toDate},
                   {QStringLiteral(":quarter"), quarter}})
        || !query.next())
        return false;
    return query.value(0).toLongLong() >= quarter;
}

} // namespace

ReceiptListResult readReceiptList(const QSqlDatabase &db, const QString &fromDate, const QString &toDate)
{
    ReceiptListResult result;
    ReceiptListReader reader(result.receipts);
    const auto failed = [&result](const QSqlError &error) {
        result.error = error.text();
        result.receipts = ReceiptList();
        return result;
    };
    // The students on file once, rather than looked up for every receipt.
    if (const QSqlError error = reader.readStudents(db); error.isValid())
        return failed(error);
    // A range holding much of the receipts is read backwards through every
    // receipt, and the classes held in each session once beside it: looked
    // up for each of hundreds of thousands of receipts they cost more than
    // the rest of the read. A shorter range's read looks each receipt's up.
    qint64 mostReceipts = 0;
    const bool wide = holdsMuchOfTheReceipts(db, fromDate, toDate, &mostReceipts);
    if (wide) {
        if (const QSqlError error = reader.readClassesHeld(db); error.isValid())
            return failed(error);
        reader.expect(mostReceipts);
    }
    // Through SQLite's own handle: the texts come as their stored bytes, and
    // each distinct one is made a text once, not once per receipt.
    SqliteReader receipts(db, wide ? wideReceiptsStatement() : receiptsStatement(),
                          {{QStringLiteral(":fromDate"), fromDate}, {QStringLiteral(":toDate"), toDate}});
    while (receipts.next())
        reader.add(receipts, !wide);
    // A read that stopped part way is no read.
    if (receipts.failed())
        return failed(receipts.lastError());
    reader.finish();
    result.ok = true;
    return result;
}

ReceiptsResult loadReceipts(const QSqlDatabase &db, const QString &fromDate, const QString &toDate,
                            const QString &search)
{
    ReceiptsResult result;
    const ReceiptListResult read = readReceiptList(db, fromDate, toDate);
    if (!read.ok) {
        result.error = read.error;
        return result;
    }
    result.ok = true;
    for (qint64 position : read.receipts.matching(search))
        result.rows << read.receipts.row(position);
    return result;
}

QString displayedDate(const QString &storedDate)
{
    const QDate date = dateFromStoredText(storedDate);
    return date.isValid() ? displayDate(date) : QString();
}

ModeGroup modeGroup(const QString &paymentMode)
{
    const auto has = [&paymentMode](const char *word) {
        return paymentMode.contains(QLatin1String(word), Qt::CaseInsensitive);
    };
    if (has("Cash"))
        return ModeGroup::Cash;
    if (has("Online") || has("Net") || has("UPI"))
        return ModeGroup::Online;
    if (has("Cheque") || has("DD"))
        return ModeGroup::Cheque;
    return ModeGroup::Other;
}

void Totals::add(ModeGroup group, qint64 paise)
{
    gross += paise;
    switch (group) {
    case ModeGroup::Cash:
        cash += paise;
        break;
    case ModeGroup::Online:
        online += paise;
        break;
    case ModeGroup::Cheque:
        cheque += paise;
        break;
    case ModeGroup::Other:
        break;
    }
}

} // namespace DailyFeeReportData
