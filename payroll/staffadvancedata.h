// The staff advances' SQL and rules: the staff and payment-source lists, the history and the saving of an advance.
#pragma once

#include "accounts/paymentsources.h"
#include "core/masterlists.h"

#include <QDateTime>
#include <QList>

namespace StaffAdvanceData {

// The advance table as start-up creates it; the screen issues it again.
QString createTableStatement();

// The staff choice: Active staff in name order, names as stored.
struct StaffChoice
{
    int id = -1;
    QString name;
};
QList<StaffChoice> activeStaff(const QSqlDatabase &db);

// The cash and bank ledgers an advance can be paid from, each once with its
// balance today (PaymentSources::load). Until the ledger heads exist none is
// offered: no ledger has its head's opening yet.
PaymentSources::SourceList paymentSources(const QSqlDatabase &db);

// Every advance whose staff record exists, newest date first: id, staff
// name, date and reason as stored, the amount with two decimals.
QList<QStringList> advanceHistory(const QSqlDatabase &db);

// What one save stores.
struct AdvanceEntry
{
    int staffId = -1;      // -1: none chosen
    QString source;        // ledger name; "-1" or empty: none chosen
    QString date;          // "yyyy-MM-dd"
    qint64 amountPaise = 0;
    QString reason;        // trimmed
};

// A staff member and a source are chosen and the amount is above 0.
bool isComplete(const AdvanceEntry &entry);

// Why the reason cannot be stored (it goes into the voucher's narrations
// too), in the operator's words (FieldText::refusal); empty when it may.
QString textRefusal(const AdvanceEntry &entry);

// The largest advance the amount field takes: 9999999.99.
inline constexpr qint64 kLargestAdvancePaise = 999'999'999;

// The amount field's text in paise, as readFieldAmount reads it (grouping
// commas allowed, at most two decimals, no sign or exponent, up to
// kLargestAdvancePaise); 0 for empty or any other text, which isComplete then
// refuses.
qint64 amountPaise(const QString &text);

struct SaveResult
{
    bool ok = false;
    QString error;      // the driver's text of the statement that failed, or the voucher book's refusal
    QString voucherNo;  // set when saved
    bool refused = false; // the reason may not be stored (textRefusal): nothing was written
};

// In one transaction: the advance row, then its payment voucher (dated and
// numbered by the advance's date, the number's counter the milliseconds of
// `moment`). The first failing statement, or a failed begin or commit,
// leaves nothing behind; a reason that may not be stored is refused first.
SaveResult saveAdvance(const QSqlDatabase &db, const AdvanceEntry &entry, const QDateTime &moment);

} // namespace StaffAdvanceData
