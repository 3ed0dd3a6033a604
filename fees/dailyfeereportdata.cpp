// The daily fee report's rules and SQL: the receipts of a date range, their dates and the totals per payment mode.
#include "fees/dailyfeereportdata.h"

#include "core/masterlists.h"
#include "core/textformat.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace DailyFeeReportData {

namespace {

// The read of a range, the receipts reached as `access` says (nothing: as
// SQLite chooses); both reads give the same columns.
QString rangeRead(const QString &access)
{
    return QStringLiteral("SELECT id, CAST(date AS BLOB), CAST(admission_no AS BLOB), CAST(payment_mode AS BLOB), "
                          "paid_amount, CAST(academic_session AS BLOB), CAST(receipt_class AS BLOB), "
                          "CAST(receipt_section AS BLOB) FROM fee_receipts %1WHERE date BETWEEN :fromDate AND "
                          ":toDate ORDER BY id DESC")
        .arg(access);
}

} // namespace

QString receiptsStatement()
{
    return rangeRead(QString());
}

QString wideReceiptsStatement()
{
    return rangeRead(QStringLiteral("NOT INDEXED "));
}

QString studentsStatement()
{
    return QStringLiteral("SELECT CAST(admission_no AS BLOB), student_name, class, section, session "
                          "FROM student_admissions");
}

QString classesHeldStatement()
{
    return QStringLiteral("SELECT CAST(admission_no AS BLOB), CAST(academic_session AS BLOB), class_name, "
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

std::string ReceiptList::heldKey(const QByteArray &admissionNo, const QByteArray &session)
{
    std::string key(admissionNo.constData(), size_t(admissionNo.size()));
    key.push_back('\0');
    key.append(session.constData(), size_t(session.size()));
    return key;
}

namespace {

// A text of the key that tells a student's receipts apart: a mark for NULL
// or not, then its bytes, then a separator no stored text holds.
void appendKeyPart(std::string &key, const QVariant &value)
{
    const QByteArray bytes = value.toByteArray();
    key.push_back(value.isNull() ? '\0' : '\1');
    key.append(bytes.constData(), size_t(bytes.size()));
    key.push_back('\x1f');
}

// A text read as stored bytes; null where the row holds NULL.
QString textOf(const QVariant &bytes)
{
    return bytes.isNull() ? QString() : QString::fromUtf8(bytes.toByteArray());
}

} // namespace

void ReceiptList::append(qint64 id, const QByteArray &storedDate, const QVariant &admissionNo,
                         const QByteArray &paymentMode, double paidAmount, const QByteArray &session,
                         const QVariant &storedClass, const QVariant &storedSection, const OnFile &onFile)
{
    Receipt receipt;
    receipt.id = id;
    receipt.paidAmount = paidAmount;
    // The receipts come newest first, mostly a day's together.
    if (!m_receipts.isEmpty() && storedDate == m_lastDate) {
        receipt.date = m_receipts.constLast().date;
    } else {
        receipt.date = interned(m_dateIndex, m_dates, storedDate, [&] { return QString::fromUtf8(storedDate); });
        m_lastDate = storedDate;
    }
    // The student's texts as the report shows them: the name on file,
    // "Unknown / Deleted" for an admission number no student holds (a NULL
    // one never matches), and the class of the receipt's session.
    m_studentKey.clear();
    appendKeyPart(m_studentKey, admissionNo);
    m_studentKey.append(session.constData(), size_t(session.size()));
    m_studentKey.push_back('\x1f');
    appendKeyPart(m_studentKey, storedClass);
    appendKeyPart(m_studentKey, storedSection);
    const auto [at, added] = m_studentIndex.try_emplace(m_studentKey, quint32(m_students.size()));
    if (added) {
        const QByteArray number = admissionNo.toByteArray();
        const auto student = admissionNo.isNull() ? onFile.students.cend() : onFile.students.find(keyOf(number));
        const auto held = admissionNo.isNull() ? onFile.held.cend() : onFile.held.find(heldKey(number, session));
        FeeReceipts::ReceiptClassFacts facts;
        facts.session = QString::fromUtf8(session);
        if (held != onFile.held.cend())
            facts.recorded = held->second;
        if (!storedClass.isNull() || !storedSection.isNull())
            facts.stored = FeeReceipts::HeldClass{textOf(storedClass), textOf(storedSection), QString()};
        Student shown;
        shown.admissionNo = QString::fromUtf8(number);
        shown.session = facts.session;
        if (student == onFile.students.cend()) {
            shown.studentName = QStringLiteral("Unknown / Deleted");
        } else {
            const ReceiptList::StudentOnFile &texts = student->second;
            shown.nameOnFile = texts.studentName;
            shown.studentName = texts.studentName.isNull() ? QStringLiteral("Unknown / Deleted") : texts.studentName;
            facts.current = FeeReceipts::HeldClass{texts.className, texts.section, QString()};
            facts.currentSession = texts.session;
        }
        shown.classSection = FeeReceipts::classSectionText(FeeReceipts::receiptClass(facts));
        m_students << shown;
    }
    receipt.student = at->second;
    receipt.mode = interned(m_modeIndex, m_modes, paymentMode, [&] {
        const QString text = QString::fromUtf8(paymentMode);
        return Mode{text, modeGroup(text)};
    });
    m_receipts << receipt;
}

void ReceiptList::finishReading()
{
    m_dateIndex = {};
    m_lastDate = {};
    m_studentIndex = {};
    m_studentKey = {};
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
    // The students on file, and the classes they held, once, rather than
    // looked up for every receipt.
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
    if (!query.exec(classesHeldStatement())) {
        result.error = query.lastError().text();
        return result;
    }
    while (query.next()) {
        onFile.held.emplace(ReceiptList::heldKey(query.value(0).toByteArray(), query.value(1).toByteArray()),
                            FeeReceipts::HeldClass{query.value(2).toString(), query.value(3).toString(), QString()});
    }
    // The texts come as their stored bytes: each distinct one is made a text
    // once, not once per receipt.
    const QString statement =
        holdsMuchOfTheReceipts(db, fromDate, toDate) ? wideReceiptsStatement() : receiptsStatement();
    if (!runBound(query, statement, {{QStringLiteral(":fromDate"), fromDate}, {QStringLiteral(":toDate"), toDate}})) {
        result.error = query.lastError().text();
        return result;
    }
    ReceiptList &receipts = result.receipts;
    while (query.next()) {
        receipts.append(query.value(0).toLongLong(), query.value(1).toByteArray(), query.value(2),
                        query.value(3).toByteArray(), query.value(4).toDouble(), query.value(5).toByteArray(),
                        query.value(6), query.value(7), onFile);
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
