// Voucher entry's rules without widgets: the remarks categories, the checks in order, the texts it shows.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace VoucherEntryData {

// The voucher type choice, placeholder first.
QStringList voucherTypes();
// The remarks choice: the placeholder, then the nineteen categories that
// become the ledger names of the vouchers' second lines.
QStringList remarksItems();

// The head choice's placeholder.
inline constexpr char kHeadPlaceholder[] = "Select Account Head (Cash/Bank)";

// The largest amount a voucher takes: 999999999.99.
inline constexpr qint64 kLargestVoucherPaise = 99'999'999'999;

// The typed amount as readFieldAmount reads it (grouping commas allowed, at
// most two decimals, no sign or exponent, up to kLargestVoucherPaise); 0 for
// any other text, which the checks then refuse.
double parseAmount(const QString &text);

// The first check that fails, as its warning text ("Please select a voucher
// type.", "Please select an Account Head.", "Please select Remarks.",
// "Please enter a valid amount."); empty when all pass. Texts come trimmed.
QString validationMessage(const QString &type, const QString &head, const QString &category, double amount);

// Why the typed party (paid to or received from) or remarks cannot go into
// the voucher's narrations, in the operator's words (FieldText::refusal);
// empty when they may.
QString textRefusal(const QString &party, const QString &category);

// The head label: "Account Head (Cash/Bank):*" while no head is chosen (an
// empty text, or one beginning "---" or "Select"), otherwise
// "Account Head (Live Balance: ₹ 1200.50 Due):*" ("Available" for 0 or more).
bool isHeadChosen(const QString &headText);
QString headLabel(const QString &headText, double balance);

// The party label and placeholder for a type: "Received From:" /
// "e.g., Student / Parent" for a receipt, "Paid To:" / "e.g., Vendor / Staff"
// otherwise.
struct PartyField
{
    QString label;
    QString placeholder;
};
PartyField partyField(const QString &typeText);

// The confirmation's question. It opens with the type and which way the
// money goes ("Receipt: ₹ 1250.00 into Cash Account", "Payment: ₹ 1250.00
// out of Cash Account"): the screen opens on "Receipt", and a bill saved
// without a look at the type was booked as money received. It names the
// voucher's date under its number: the date stays from one voucher to the
// next, and the next day's bill went in on a back date without a word.
QString confirmationText(const QString &number, const QDate &date, const QString &type, const QString &head,
                         double amount, const QString &category);

} // namespace VoucherEntryData
