// The daily fee report's rules and SQL: the receipts of a date range, their dates and the totals per payment mode.
#include "fees/dailyfeereportdata.h"

#include "core/masterlists.h"
#include "core/textformat.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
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
    const QString held = withClassHeld
        ? QStringLiteral(", (SELECT %1 FROM student_sessions h WHERE h.admission_no = r.admission_no AND "
                         "h.academic_session = r.academic_session)")
              .arg(classColumns(QStringLiteral("h.class_name"), QStringLiteral("h.section_name")))
        : QString();
    // The session, and after it the class the receipt stored where it
    // stored one (most did not: their session's class is recorded).
    return QStringLiteral("SELECT id, CAST(date AS BLOB), CAST(admission_no AS BLOB), CAST(payment_mode AS BLOB), "
                          "paid_amount, CASE WHEN receipt_class IS NULL AND receipt_section IS NULL THEN "
                          "CAST(IFNULL(academic_session, '') AS BLOB) ELSE CAST(IFNULL(academic_session, '') || "
                          "char(31) || %3 AS BLOB) END%2 FROM fee_receipts AS r %1WHERE date BETWEEN :fromDate AND :toDate "
                          "ORDER BY id DESC")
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

std::string keyOf(const QByteArray &bytes)
{
    return std::string(bytes.constData(), size_t(bytes.size()));
}

// The index of a text in a list of distinct texts, made and added when new.
template <typename List, typename Make>
quint32 interned(std::unordered_map<std::string, quint32> &index, List &list, const QByteArray &bytes, Make make)
{
    const auto [at, added] = index.try_emplace(keyOf(bytes), quint32(list.size()));
    if (added)
        list << make();
    return at->second;
}

} // namespace

namespace {

// A class and section as the read gives them ("Y", the class, char(31),
// the section, a NULL text as char(30)); nothing for none.
std::optional<FeeReceipts::HeldClass> classRead(const QByteArray &bytes)
{
    if (!bytes.startsWith('Y'))
        return std::nullopt;
    const qsizetype split = bytes.indexOf('\x1f');
    const auto text = [](const QByteArray &part) {
        return part == "\x1e" ? QString() : QString::fromUtf8(part);
    };
    return FeeReceipts::HeldClass{text(bytes.mid(1, split - 1)), text(bytes.mid(split + 1)), QString()};
}

} // namespace

ReceiptList::Shown ReceiptList::newShown(const ReadReceipt &read, bool heldRead, const OnFile &onFile, Number &entry)
{
    Student shown;
    if (entry.sessions.isEmpty()) {
        // The number's first session: its texts on file.
        const auto onRegister =
            read.hasNumber ? onFile.students.find(keyOf(read.admissionNo)) : onFile.students.cend();
        shown.admissionNo = QString::fromUtf8(read.admissionNo);
        if (onRegister == onFile.students.cend()) {
            shown.studentName = QStringLiteral("Unknown / Deleted");
        } else {
            const ReceiptList::StudentOnFile &texts = onRegister->second;
            shown.nameOnFile = texts.studentName;
            shown.studentName = texts.studentName.isNull() ? QStringLiteral("Unknown / Deleted") : texts.studentName;
            entry.current = FeeReceipts::HeldClass{texts.className, texts.section, QString()};
            entry.currentSession = texts.session;
        }
    } else {
        // Its other sessions share those texts.
        const Student &first = m_students.at(entry.sessions.constFirst().student);
        shown.admissionNo = first.admissionNo;
        shown.studentName = first.studentName;
        shown.nameOnFile = first.nameOnFile;
    }
    // The place: the session, then the class the receipt stored, if any.
    const qsizetype split = read.place.indexOf('\x1f');
    const QByteArray session = split < 0 ? read.place : read.place.left(split);
    FeeReceipts::ReceiptClassFacts facts;
    // (A school's few sessions, each made a text once.)
    QString &sessionText = m_sessionTexts[session];
    if (sessionText.isNull())
        sessionText = QString::fromUtf8(session);
    facts.session = sessionText;
    if (split >= 0)
        facts.stored = classRead(read.place.mid(split + 1));
    if (heldRead) {
        facts.recorded = classRead(read.held);
    } else if (read.hasNumber) {
        // Not looked up with the receipt: the classes read once.
        const auto held = onFile.held.find(keyOf(read.admissionNo + '\x1f' + session));
        if (held != onFile.held.cend())
            facts.recorded = held->second;
    }
    facts.current = entry.current;
    facts.currentSession = entry.currentSession;
    shown.session = facts.session;
    shown.classSection = FeeReceipts::classSectionText(FeeReceipts::receiptClass(facts));
    const quint32 index = quint32(m_students.size());
    m_students << std::move(shown);
    return Shown{index, read.place};
}

void ReceiptList::append(const ReadReceipt &read, bool heldRead, const OnFile &onFile)
{
    Receipt receipt;
    receipt.id = read.id;
    receipt.paidAmount = read.paidAmount;
    // The receipts come newest first, mostly a day's together.
    if (!m_receipts.isEmpty() && read.storedDate == m_lastDate) {
        receipt.date = m_receipts.constLast().date;
    } else {
        receipt.date =
            interned(m_dateIndex, m_dates, read.storedDate, [&] { return QString::fromUtf8(read.storedDate); });
        m_lastDate = read.storedDate;
    }
    // The texts of a number's receipts of one session, made once: the name
    // on file, "Unknown / Deleted" for an admission number no student holds
    // (a NULL one never matches), the session and the class held in it.
    quint32 byNumber = 0;
    if (!read.hasNumber) {
        if (m_nullNumber < 0) {
            m_nullNumber = m_numbers.size();
            m_numbers.append(Number());
        }
        byNumber = quint32(m_nullNumber);
    } else {
        byNumber = interned(m_numberIndex, m_numbers, read.admissionNo, [] { return Number(); });
    }
    Number &entry = m_numbers[byNumber];
    const auto matches = [&read](const Shown &shown) { return shown.place == read.place; };
    // A number's receipts of one session mostly come one after another,
    // newest first: the session last found is looked at first.
    if (entry.last >= entry.sessions.size() || !matches(entry.sessions.at(entry.last))) {
        entry.last = std::find_if(entry.sessions.cbegin(), entry.sessions.cend(), matches) - entry.sessions.cbegin();
        if (entry.last == entry.sessions.size())
            entry.sessions << newShown(read, heldRead, onFile, entry);
    }
    receipt.student = entry.sessions.at(entry.last).student;
    receipt.mode = interned(m_modeIndex, m_modes, read.paymentMode, [&] {
        const QString text = QString::fromUtf8(read.paymentMode);
        return Mode{text, modeGroup(text)};
    });
    m_receipts << receipt;
}

void ReceiptList::finishReading()
{
    m_dateIndex = {};
    m_lastDate = {};
    m_numberIndex = {};
    m_nullNumber = -1;
    m_numbers = {};
    m_sessionTexts = {};
    m_modeIndex = {};
    m_receipts.squeeze();
    m_dates.squeeze();
    m_students.squeeze();
}

namespace {

// Whether the range holds much of the receipts: a quarter of them or more
// (counted no further than that, through the date index). Such a range is
// read backwards through every receipt in number order; a smaller one
// through the date index, its few receipts then put newest first.
bool holdsMuchOfTheReceipts(const QSqlDatabase &db, const QString &fromDate, const QString &toDate)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT MAX(id) FROM fee_receipts")) || !query.next())
        return false;
    const qint64 quarter = query.value(0).toLongLong() / 4;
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
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The students on file once, rather than looked up for every receipt.
    ReceiptList::OnFile onFile;
    if (!query.exec(studentsStatement())) {
        result.error = query.lastError().text();
        return result;
    }
    while (query.next()) {
        if (!query.value(0).isNull())
            onFile.students.emplace(keyOf(query.value(0).toByteArray()),
                                    ReceiptList::StudentOnFile{query.value(1).toString(), query.value(2).toString(),
                                                               query.value(3).toString(), query.value(4).toString()});
    }
    // A range holding much of the receipts is read backwards through every
    // receipt, and the classes held in each session once beside it: looked
    // up for each of hundreds of thousands of receipts they cost more than
    // the rest of the read. A shorter range's read looks each receipt's up.
    const bool wide = holdsMuchOfTheReceipts(db, fromDate, toDate);
    if (wide) {
        if (!query.exec(classesHeldStatement())) {
            result.error = query.lastError().text();
            return result;
        }
        while (query.next()) {
            onFile.held.emplace(keyOf(query.value(0).toByteArray()),
                                FeeReceipts::HeldClass{query.value(1).toString(), query.value(2).toString(),
                                                       QString()});
        }
    }
    // The texts come as their stored bytes: each distinct one is made a text
    // once, not once per receipt.
    const QString statement = wide ? wideReceiptsStatement() : receiptsStatement();
    if (!runBound(query, statement, {{QStringLiteral(":fromDate"), fromDate}, {QStringLiteral(":toDate"), toDate}})) {
        result.error = query.lastError().text();
        return result;
    }
    ReceiptList &receipts = result.receipts;
    ReceiptList::ReadReceipt read;
    while (query.next()) {
        read.id = query.value(0).toLongLong();
        read.storedDate = query.value(1).toByteArray();
        const QVariant number = query.value(2);
        read.hasNumber = !number.isNull();
        read.admissionNo = number.toByteArray();
        read.paymentMode = query.value(3).toByteArray();
        read.paidAmount = query.value(4).toDouble();
        read.place = query.value(5).toByteArray();
        if (!wide)
            read.held = query.value(6).toByteArray();
        receipts.append(read, !wide, onFile);
    }
    // A read that stopped part way is no read.
    if (query.lastError().isValid()) {
        result.error = query.lastError().text();
        result.receipts = ReceiptList();
        return result;
    }
    receipts.finishReading();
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
