// The daily fee report's rules and SQL: the receipts of a date range, their dates and the totals per payment mode.
#pragma once

#include "fees/feereceipts.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace DailyFeeReportData {

// Which collection total a payment mode counts in, by the first test that
// holds (letter case ignored): "Cash"; then "Online", "Net" or "UPI"; then
// "Cheque" or "DD"; any other mode counts in the gross total alone.
enum class ModeGroup { Cash, Online, Cheque, Other };
ModeGroup modeGroup(const QString &paymentMode);

// One listed receipt, as the report's query gives it.
struct ReceiptRow
{
    qint64 id = 0;
    QString storedDate;     // "yyyy-MM-dd" as the counter stores it
    QString admissionNo;    // as typed at the counter
    // The name the receipt stored; for one saved without it, the name on
    // file of the student of its number (FeeReceipts::receiptStudentName,
    // FeeReceipts::admissionKey), else "Unknown / Deleted".
    QString studentName;
    // The class the receipt was issued with (FeeReceipts::receiptClass):
    // "Class 5 - A"; "Not recorded" when not known.
    QString classSection;
    QString session;        // the receipt's session as stored
    QString paymentMode;    // as stored
    double paidAmount = 0.0;
};

struct Totals;

// The receipts of a date range as the list and its totals need them, not as
// whole records: ten years of a school are hundreds of thousands of
// receipts, and a record of texts each held hundreds of megabytes. Each
// receipt keeps its number, its amount and where its texts are: the texts a
// student's receipts of one session share (the admission number as typed,
// the name, the session, the class and section of that session) once per
// admission number and session, each date and each payment mode once. A
// search looks at those texts once, not at every receipt's.
class ReceiptList
{
public:
    qsizetype size() const { return m_receipts.size(); }
    bool isEmpty() const { return m_receipts.isEmpty(); }

    // The receipt at a position (0 = the newest) as a record.
    ReceiptRow row(qsizetype position) const;
    // The eight texts the grid shows of it: number, date "dd-MMM-yyyy",
    // admission number, student name, class and section, session, payment
    // mode, amount with two decimals.
    QStringList cells(qsizetype position) const;

    // The positions, in order, of the receipts whose name stored, student
    // name on file or admission number contains the search (ContainsSearch:
    // as typed, letter case of ASCII letters ignored): a receipt is found by
    // the name it shows and by its student's name now. An empty search
    // keeps them all.
    QList<qint64> matching(const QString &search) const;
    // The teller summary of the receipts at these positions.
    Totals totals(const QList<qint64> &positions) const;

private:
    // Reads the list (readReceiptList), filling it row by row.
    friend class ReceiptListReader;

    struct Receipt
    {
        qint64 id = 0;
        double paidAmount = 0.0;
        quint32 date = 0;      // in m_dates
        quint32 student = 0;   // in m_students
        quint32 mode = 0;      // in m_modes
    };
    // The name of receipts that stored none.
    static constexpr quint32 kNoName = 0xffffffffu;
    // Where the texts of a number's receipts of one session, one class shown
    // and one name stored are: a few numbers, not the texts themselves,
    // which ten years' tens of thousands of them held and copied over and
    // over as the list grew.
    struct Student
    {
        quint32 number = 0;      // in m_numbers
        quint32 name = kNoName;  // in m_names: the name the receipts stored
        quint32 classText = 0;   // in m_texts
        quint32 session = 0;     // in m_texts
    };
    struct Number
    {
        QString admissionNo;   // as stored on the receipts
        QString nameOnFile;    // the name of its student now; NULL for none
    };
    struct Mode
    {
        QString text;
        ModeGroup group = ModeGroup::Other;
    };
    // The name a student's row shows (FeeReceipts::receiptStudentName).
    QString studentName(const Student &student) const;

    QList<Receipt> m_receipts;
    QStringList m_dates;
    QList<Student> m_students;
    QList<Number> m_numbers;
    QStringList m_names;   // the names stored on the receipts
    QStringList m_texts;   // the classes shown and the sessions
    QList<Mode> m_modes;
};

struct ReceiptListResult
{
    bool ok = false;
    QString error;   // the driver's text when not ok
    ReceiptList receipts;
};

// The receipts dated from..to (both "yyyy-MM-dd", both included), newest
// first.
ReceiptListResult readReceiptList(const QSqlDatabase &db, const QString &fromDate, const QString &toDate);

struct ReceiptsResult
{
    bool ok = false;
    QString error;   // the driver's text when not ok
    QList<ReceiptRow> rows;
};

// The same receipts as records, those a non-empty search (already trimmed)
// finds (ReceiptList::matching) alone.
ReceiptsResult loadReceipts(const QSqlDatabase &db, const QString &fromDate, const QString &toDate,
                            const QString &search = QString());

// The reads of a range (":fromDate", ":toDate"), each giving number, date,
// admission number, payment mode (the texts as stored bytes), paid amount,
// session, the class and section the receipt stored and the student's name
// it stored (as bytes), newest first: through the date index for a range of
// a part of the receipts, the class held in its session looked up with each
// receipt that stored none (a last column, "Y", the class, char(31), the
// section, a NULL text as char(30)); and for a range holding much of them
// backwards through every receipt in the order of their numbers, which
// needs no sort, the classes held read once by the fourth statement (the
// number as the rule reads it and the session joined by char(31), class,
// section) rather than looked up for each of hundreds of thousands of
// receipts. The students on file are read once, by the third, and found by
// the receipts' numbers as FeeReceipts::admissionKey reads both.
QString receiptsStatement();
QString wideReceiptsStatement();
QString studentsStatement();
QString classesHeldStatement();

// A stored date written "dd-MMM-yyyy"; empty when it is not "yyyy-MM-dd".
QString displayedDate(const QString &storedDate);

// The four figures of the teller summary, in paise.
struct Totals
{
    qint64 cash = 0;
    qint64 online = 0;
    qint64 cheque = 0;
    qint64 gross = 0;

    void add(const QString &paymentMode, qint64 paise) { add(modeGroup(paymentMode), paise); }
    void add(ModeGroup group, qint64 paise);
};

} // namespace DailyFeeReportData
