// The pay slip's reads and arithmetic, and the slip page itself.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

class QPrinter;
class QTextDocument;

namespace PaySlipData {

// The staff choice's first item.
QString staffPlaceholder();

// Every salary profile's name in name order, trimmed, whatever the staff
// member's status.
QStringList profileNames(const QSqlDatabase &db);

// What the slip shows of one name and month: the month record salary
// processing stored and the profile's gross pay now. Records stored since
// processing keeps the slip's figures also hold the gross and earned pay the
// month was paid on and the advance left after it; a record of an earlier
// version has none of them, and its slip reads them as of today.
struct SlipRecord
{
    qint64 baseGrossPaise = 0; // the profile's gross pay now
    int totalDays = 0;
    int presentDays = 0;
    qint64 loanPaise = 0;
    qint64 netPaise = 0;
    QString processDate;   // as stored
    std::optional<qint64> paidGrossPaise;
    std::optional<qint64> paidEarnedPaise;
    std::optional<qint64> advanceLeftPaise;
};

// Nothing when the profile or the month record is missing (or its read fails).
std::optional<SlipRecord> loadSlipRecord(const QSqlDatabase &db, const QString &name, const QString &month,
                                         const QString &year);

// The gross pay earned in the month: the full gross divided by the month's
// days, then times the present days; 0 when the month has no days.
qint64 earnedGrossPaise(qint64 baseGrossPaise, int totalDays, int presentDays);

// The processing date as the slip prints it: "yyyy-MM-dd" becomes
// "dd-MM-yyyy"; any other text is printed as stored.
QString disbursementDate(const QString &storedDate);

// The slip's heading: the institution's name and address ("Institution Name
// Not Set", "Address Not Set" when blank or missing) and " | Contact: <no>"
// when a number is stored.
struct InstitutionHeading
{
    QString name;
    QString address;
    QString contact;
};
InstitutionHeading institutionHeading(const QSqlDatabase &db);

// Every value the slip shows, as text.
struct SlipValues
{
    InstitutionHeading institution;
    QString staffName;
    QString month;
    QString year;
    QString totalDays;
    QString presentDays;
    QString disbursementDate;
    QString baseGross;
    QString loan;
    QString earnedGross;
    QString pendingAdvance;
    QString netPaid;
};

// The values of a record: amounts with two decimals, days as whole numbers.
// The gross, the earned pay and the pending advance are the ones the month
// was paid with when the record keeps them; otherwise the profile's gross
// now, the pay it earns over the stored days, and pendingAdvancePaise (the
// advance outstanding today).
SlipValues slipValues(const InstitutionHeading &institution, const QString &staffName, const QString &month,
                      const QString &year, const SlipRecord &record, qint64 pendingAdvancePaise);

// The slip page. Every value is HTML-escaped, so a name holding "<" or "&"
// prints as typed and can never change the page.
QString slipHtml(const SlipValues &values);

// The page shown when the month has no record (or the name no profile).
QString noRecordHtml();

// Prints the slip as the view shows it on one page of the printer: laid out
// at screen resolution (so a 14 pt text prints at 14 pt) with a clear band
// above and below, and shrunk just enough to fit when it would run onto a
// second page (the signature lines belong with the figures). False when
// nothing was printed: the printer could not be started, or a PDF file could
// not be written (a missing folder, a file open elsewhere); a failure is
// never taken for a printed slip.
bool printSlip(const QTextDocument &slip, QPrinter *printer);

} // namespace PaySlipData
