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
                          "paid_amount FROM fee_receipts %1WHERE date BETWEEN :fromDate AND :toDate ORDER BY id DESC")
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
    return QStringLiteral("SELECT CAST(admission_no AS BLOB), student_name, class, section FROM student_admissions");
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
    row.paymentMode = m_modes.at(receipt.mode).text;
    row.paidAmount = receipt.paidAmount;
    return row;
}

QStringList ReceiptList::cells(qsizetype position) const
{
    const Receipt &receipt = m_receipts.at(position);
    const Student &student = m_students.at(receipt.student);
    return {QString::number(receipt.id), displayedDate(m_dates.at(receipt.date)), student.admissionNo,
            student.studentName, student.classSection, m_modes.at(receipt.mode).text,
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

void ReceiptList::append(qint64 id, const QByteArray &storedDate, const QVariant &admissionNo,
                         const QByteArray &paymentMode, double paidAmount, const StudentsOnFile &students)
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
    // The student's texts as the report shows them: the name and class on
    // file, "Unknown / Deleted" and "N/A" for an admission number no student
    // holds (a NULL one never matches).
    const auto makeStudent = [&] {
        const QByteArray number = admissionNo.toByteArray();
        const auto onFile = admissionNo.isNull() ? students.cend() : students.find(keyOf(number));
        Student student;
        student.admissionNo = QString::fromUtf8(number);
        if (onFile == students.cend()) {
            student.studentName = QStringLiteral("Unknown / Deleted");
            student.classSection = QStringLiteral("N/A - ");
        } else {
            const ReceiptList::StudentOnFile &texts = onFile->second;
            student.nameOnFile = texts.studentName;
            student.studentName = texts.studentName.isNull() ? QStringLiteral("Unknown / Deleted") : texts.studentName;
            student.classSection = (texts.className.isNull() ? QStringLiteral("N/A") : texts.className)
                + QStringLiteral(" - ") + texts.section;
        }
        return student;
    };
    if (admissionNo.isNull()) {
        if (m_nullStudent < 0) {
            m_nullStudent = m_students.size();
            m_students << makeStudent();
        }
        receipt.student = quint32(m_nullStudent);
    } else {
        receipt.student = interned(m_studentIndex, m_students, admissionNo.toByteArray(), makeStudent);
    }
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
    ReceiptList::StudentsOnFile students;
    if (!query.exec(studentsStatement())) {
        result.error = query.lastError().text();
        return result;
    }
    while (query.next()) {
        if (!query.value(0).isNull())
            students.emplace(keyOf(query.value(0).toByteArray()),
                             ReceiptList::StudentOnFile{query.value(1).toString(), query.value(2).toString(),
                                                        query.value(3).toString()});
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
                        query.value(3).toByteArray(), query.value(4).toDouble(), students);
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
