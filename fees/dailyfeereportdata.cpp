// The daily fee report's rules and SQL: the receipts of a date range, their dates and the totals per payment mode.
#include "fees/dailyfeereportdata.h"

#include "core/bytekeys.h"
#include "core/masterlists.h"
#include "core/sqlitereader.h"
#include "core/textformat.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <limits>
#include <optional>
#include <unordered_map>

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
    const QString held = withClassHeld
        ? QStringLiteral(", (SELECT %1 FROM student_sessions h WHERE h.admission_no = r.admission_no AND "
                         "h.academic_session = r.academic_session)")
              .arg(classColumns(QStringLiteral("h.class_name"), QStringLiteral("h.section_name")))
        : QString();
    // The session, and after it the class the receipt stored where it
    // stored one (those an earlier version saved did not); then the name it
    // stored, read for a student who is gone.
    return QStringLiteral("SELECT id, CAST(date AS BLOB), CAST(admission_no AS BLOB), CAST(payment_mode AS BLOB), "
                          "paid_amount, CASE WHEN receipt_class IS NULL AND receipt_section IS NULL THEN "
                          "CAST(IFNULL(academic_session, '') AS BLOB) ELSE CAST(IFNULL(academic_session, '') || "
                          "char(31) || %3 AS BLOB) END, receipt_student_name%2 FROM fee_receipts AS r %1"
                          "WHERE date BETWEEN :fromDate AND :toDate ORDER BY id DESC")
        .arg(access, held, classColumns(QStringLiteral("receipt_class"), QStringLiteral("receipt_section")));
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
    return QStringLiteral("SELECT CAST(admission_no AS BLOB), student_name, class, section, session "
                          "FROM student_admissions");
}

QString classesHeldStatement()
{
    return QStringLiteral("SELECT CAST(admission_no || char(31) || academic_session AS BLOB), class_name, "
                          "section_name FROM student_sessions");
}

ReceiptRow ReceiptList::row(qsizetype position) const
{
    const Receipt &receipt = m_receipts.at(position);
    const Student &student = m_students.at(receipt.student);
    ReceiptRow row;
    row.id = receipt.id;
    row.storedDate = m_dates.at(receipt.date);
    row.admissionNo = student.admissionNo;
    row.studentName = student.studentName;
    row.classSection = student.classSection;
    row.session = student.session;
    row.paymentMode = m_modes.at(receipt.mode).text;
    row.paidAmount = receipt.paidAmount;
    return row;
}

QStringList ReceiptList::cells(qsizetype position) const
{
    const Receipt &receipt = m_receipts.at(position);
    const Student &student = m_students.at(receipt.student);
    return {QString::number(receipt.id), displayedDate(m_dates.at(receipt.date)), student.admissionNo,
            student.studentName, student.classSection, student.session, m_modes.at(receipt.mode).text,
            formatMoney(receipt.paidAmount)};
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
    // Each student's texts are searched once; the receipts follow their student.
    QList<bool> found(m_students.size(), false);
    for (qsizetype index = 0; index < m_students.size(); ++index) {
        const Student &student = m_students.at(index);
        found[index] = wanted.foundIn(student.nameOnFile) || wanted.foundIn(student.admissionNo);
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
// the bytes of its date, mode, place and admission number in small tables
// of the distinct ones (mostly the same date, mode and place as the receipt
// before); the texts of an admission number's receipts of one session are
// made the first time that number and place are met.
class ReceiptListReader
{
public:
    explicit ReceiptListReader(ReceiptList &list)
        : m_list(list)
    {
    }

    // The students on file, by the admission number as stored (the first of
    // any that share one).
    QSqlError readStudents(const QSqlDatabase &db)
    {
        SqliteReader students(db, studentsStatement());
        const auto text = [this, &students](int column) {
            return m_texts.text(students.bytes(column), students.isNull(column));
        };
        while (students.next()) {
            if (students.isNull(0))
                continue;
            bool added = false;
            m_onFileKeys.intern(students.bytes(0), &added);
            if (added)
                m_onFile << OnFile{students.toString(1), FeeReceipts::HeldClass{text(2), text(3), QString()}, text(4)};
        }
        return students.lastError();
    }

    // The class each student held in each session, by the admission number
    // and the session joined by char(31) (the first of any that share one).
    QSqlError readClassesHeld(const QSqlDatabase &db)
    {
        SqliteReader held(db, classesHeldStatement());
        const auto text = [this, &held](int column) { return m_texts.text(held.bytes(column), held.isNull(column)); };
        while (held.next()) {
            bool added = false;
            m_heldKeys.intern(held.bytes(0), &added);
            if (added)
                m_held << FeeReceipts::HeldClass{text(1), text(2), QString()};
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
        m_list.m_students.squeeze();
    }

private:
    struct OnFile
    {
        QString studentName;   // NULL when the row holds none
        FeeReceipts::HeldClass current;
        QString session;       // the session the student holds now
    };
    // One admission number's receipts.
    struct Number
    {
        QString admissionNo;
        QString nameOnFile;    // as searched; NULL for a number no student holds, or a name held as NULL
        std::optional<FeeReceipts::HeldClass> current;
        QString currentSession;
    };
    // The place of a number's receipt read last and that receipt's texts,
    // kept apart from the number's texts: looked at for every receipt, a
    // few bytes a number stay at hand where the texts would not.
    struct LastShown
    {
        quint32 place = std::numeric_limits<quint32>::max();   // none met yet
        quint32 student = 0;
    };
    struct Place
    {
        QByteArray session;    // as stored
        QString sessionText;
        std::optional<FeeReceipts::HeldClass> stored;
    };

    quint32 dateOf(QByteArrayView bytes)
    {
        // The receipts come newest first, mostly a day's together.
        if (m_hasLastDate && bytes == m_lastDate)
            return m_lastDateNumber;
        bool added = false;
        m_lastDateNumber = m_dateKeys.intern(bytes, &added);
        if (added)
            m_list.m_dates << QString::fromUtf8(bytes);
        m_lastDate = bytes.toByteArray();
        m_hasLastDate = true;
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

    quint32 placeOf(QByteArrayView bytes)
    {
        // Receipts next to each other are mostly of one session.
        if (m_hasLastPlace && bytes == m_lastPlace)
            return m_lastPlaceNumber;
        bool added = false;
        const quint32 number = m_placeKeys.intern(bytes, &added);
        m_lastPlace = bytes.toByteArray();
        m_hasLastPlace = true;
        m_lastPlaceNumber = number;
        if (added) {
            // The session, then the class the receipt stored, if any.
            const qsizetype split = bytes.indexOf('\x1f');
            Place place;
            place.session = (split < 0 ? bytes : bytes.first(split)).toByteArray();
            place.sessionText = m_texts.text(place.session, false);
            if (split >= 0)
                place.stored = classRead(bytes.sliced(split + 1), m_texts);
            m_places << place;
        }
        return number;
    }

    quint32 numberOf(const SqliteReader &row)
    {
        // A NULL admission number (no student can hold it) is a number of
        // its own, apart from "".
        if (row.isNull(2)) {
            if (m_nullNumber < 0) {
                m_nullNumber = m_numbers.size();
                m_numbers << newNumber(QByteArrayView(), false);
                m_lastShown << LastShown();
            }
            return quint32(m_nullNumber);
        }
        const QByteArrayView bytes = row.blob(2);
        bool added = false;
        const quint32 key = m_numberKeys.intern(bytes, &added);
        if (added) {
            m_numberOfKey << quint32(m_numbers.size());
            m_numbers << newNumber(bytes, true);
            m_lastShown << LastShown();
        }
        return m_numberOfKey.at(key);
    }

    // A number's texts on file: the name (none for a number no student
    // holds) and the class held now.
    Number newNumber(QByteArrayView bytes, bool hasNumber)
    {
        Number number;
        number.admissionNo = QString::fromUtf8(bytes);
        const qint64 onFile = hasNumber ? m_onFileKeys.find(bytes) : -1;
        if (onFile >= 0) {
            const OnFile &student = m_onFile.at(onFile);
            number.nameOnFile = student.studentName;
            number.current = student.current;
            number.currentSession = student.session;
        }
        return number;
    }

    quint32 studentOf(const SqliteReader &row, bool heldInRow)
    {
        const quint32 numberIndex = numberOf(row);
        const quint32 place = placeOf(row.blob(5));
        LastShown &last = m_lastShown[numberIndex];
        // A number's receipts of one session mostly come one after another.
        if (last.place == place)
            return last.student;
        const quint64 key = (quint64(numberIndex) << 32) | place;
        const auto [at, added] = m_shown.try_emplace(key, quint32(m_list.m_students.size()));
        if (added)
            m_list.m_students << shownTexts(row, heldInRow, m_numbers.at(numberIndex), m_places.at(place));
        last = LastShown{place, at->second};
        return at->second;
    }

    // The texts of a number's receipts of a place not met before.
    ReceiptList::Student shownTexts(const SqliteReader &row, bool heldInRow, const Number &number,
                                    const Place &place)
    {
        FeeReceipts::ReceiptClassFacts facts;
        facts.session = place.sessionText;
        facts.stored = place.stored;
        if (heldInRow) {
            facts.recorded = classRead(row.blob(7), m_texts);
        } else if (!row.isNull(2)) {
            // Not looked up with the receipt: the classes read once.
            const QByteArray key = row.blob(2).toByteArray() + '\x1f' + place.session;
            const qint64 held = m_heldKeys.find(key);
            if (held >= 0)
                facts.recorded = m_held.at(held);
        }
        facts.current = number.current;
        facts.currentSession = number.currentSession;
        // A student who is gone (or has no name on file) is named by the
        // name the receipt kept, and found by it.
        const QString stored = number.nameOnFile.isNull() && !row.isNull(6) ? row.toString(6) : QString();
        const QString studentName = FeeReceipts::receiptStudentName(number.nameOnFile, stored);
        const QString nameSearched = stored.isEmpty() ? number.nameOnFile : stored;
        return ReceiptList::Student{number.admissionNo, studentName, nameSearched,
                                    FeeReceipts::classSectionText(FeeReceipts::receiptClass(facts)),
                                    facts.session};
    }

    ReceiptList &m_list;
    DistinctTexts m_texts;
    ByteKeys m_onFileKeys;
    QList<OnFile> m_onFile;
    ByteKeys m_heldKeys;
    QList<FeeReceipts::HeldClass> m_held;
    ByteKeys m_dateKeys;
    QByteArray m_lastDate;
    bool m_hasLastDate = false;
    quint32 m_lastDateNumber = 0;
    ByteKeys m_modeKeys;
    QList<QByteArray> m_modeBytes;   // the first few modes, by number
    ByteKeys m_placeKeys;
    QByteArray m_lastPlace;
    bool m_hasLastPlace = false;
    quint32 m_lastPlaceNumber = 0;
    QList<Place> m_places;
    ByteKeys m_numberKeys;
    QList<quint32> m_numberOfKey;   // a number's key -> m_numbers
    QList<Number> m_numbers;        // the NULL number's among them
    QList<LastShown> m_lastShown;   // by m_numbers' index
    qint64 m_nullNumber = -1;
    // Number and place -> the texts of its receipts in m_list.m_students.
    std::unordered_map<quint64, quint32> m_shown;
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
