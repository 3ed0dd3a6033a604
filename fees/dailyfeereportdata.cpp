// The daily fee report's rules and SQL: the receipts of a date range, their dates and the totals per payment mode.
#include "fees/dailyfeereportdata.h"

#include "core/masterlists.h"
#include "core/textformat.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace DailyFeeReportData {

QString receiptsStatement()
{
    return QStringLiteral("SELECT r.id, r.date, r.admission_no, "
                          "COALESCE(s.student_name, 'Unknown / Deleted'), "
                          "COALESCE(s.class, 'N/A') || ' - ' || COALESCE(s.section, ''), "
                          "r.payment_mode, r.paid_amount, s.student_name "
                          "FROM fee_receipts r "
                          "LEFT JOIN student_admissions s ON r.admission_no = s.admission_no "
                          "WHERE r.date BETWEEN :fromDate AND :toDate ORDER BY r.id DESC");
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

quint32 ReceiptList::studentIndex(const QVariant &admissionNo) const
{
    if (admissionNo.isNull())
        return m_nullStudent < 0 ? quint32(m_students.size()) : quint32(m_nullStudent);
    return m_studentIndex.value(admissionNo.toString(), quint32(m_students.size()));
}

bool ReceiptList::knowsStudent(const QVariant &admissionNo) const
{
    return studentIndex(admissionNo) < quint32(m_students.size());
}

namespace {

// The index of a text in a list of distinct texts, added when new.
template <typename List, typename Make>
quint32 interned(QHash<QString, quint32> &index, List &list, const QString &text, Make make)
{
    const auto found = index.constFind(text);
    if (found != index.constEnd())
        return found.value();
    const quint32 added = quint32(list.size());
    list << make();
    index.insert(text, added);
    return added;
}

} // namespace

void ReceiptList::append(qint64 id, const QString &storedDate, const QVariant &admissionNo,
                         const QString &studentName, const QString &classSection, const QString &paymentMode,
                         double paidAmount, const QString &nameOnFile)
{
    Receipt receipt;
    receipt.id = id;
    receipt.paidAmount = paidAmount;
    // The receipts come newest first, mostly a day's together.
    receipt.date = !m_receipts.isEmpty() && m_dates.at(m_receipts.constLast().date) == storedDate
        ? m_receipts.constLast().date
        : interned(m_dateIndex, m_dates, storedDate, [&] { return storedDate; });
    receipt.student = studentIndex(admissionNo);
    if (receipt.student == quint32(m_students.size())) {
        m_students << Student{admissionNo.toString(), studentName, nameOnFile, classSection};
        if (admissionNo.isNull())
            m_nullStudent = receipt.student;
        else
            m_studentIndex.insert(admissionNo.toString(), receipt.student);
    }
    receipt.mode = interned(m_modeIndex, m_modes, paymentMode, [&] { return Mode{paymentMode, modeGroup(paymentMode)}; });
    m_receipts << receipt;
}

void ReceiptList::finishReading()
{
    m_dateIndex = {};
    m_studentIndex = {};
    m_modeIndex = {};
    m_receipts.squeeze();
    m_dates.squeeze();
    m_students.squeeze();
}

ReceiptListResult readReceiptList(const QSqlDatabase &db, const QString &fromDate, const QString &toDate)
{
    ReceiptListResult result;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!runBound(query, receiptsStatement(),
                  {{QStringLiteral(":fromDate"), fromDate}, {QStringLiteral(":toDate"), toDate}})) {
        result.error = query.lastError().text();
        return result;
    }
    ReceiptList &receipts = result.receipts;
    while (query.next()) {
        const QVariant admissionNo = query.value(2);
        // A student's texts are read with the first of the student's receipts.
        const bool known = receipts.knowsStudent(admissionNo);
        receipts.append(query.value(0).toLongLong(), query.value(1).toString(), admissionNo,
                        known ? QString() : query.value(3).toString(), known ? QString() : query.value(4).toString(),
                        query.value(5).toString(), query.value(6).toDouble(),
                        known ? QString() : query.value(7).toString());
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
