// Voucher entry's rules without widgets: the remarks categories, the checks in order, the texts it shows.
#include "accounts/voucherentrydata.h"

#include "accounts/voucherbook.h"
#include "core/fieldtext.h"
#include "core/textformat.h"

#include <cmath>

namespace VoucherEntryData {

QStringList voucherTypes()
{
    // The placeholder sits at index 0 and begins "Select", which is how validationMessage tells
    // that no type was picked.
    return {QStringLiteral("Select Voucher Type"), QStringLiteral("Receipt"), QStringLiteral("Payment")};
}

QStringList remarksItems()
{
    // The placeholder begins "---", the prefix validationMessage refuses for remarks; every other
    // entry counts as a chosen category.
    return {QStringLiteral("--- Select Option ---"),
            QStringLiteral("Marketing"),
            QStringLiteral("Computer & Assets"),
            QStringLiteral("Furniture & Fixtures"),
            QStringLiteral("Office Equipment"),
            QStringLiteral("Stationery"),
            QStringLiteral("Maintenance"),
            QStringLiteral("Electricity"),
            QStringLiteral("Water Bill"),
            QStringLiteral("Internet Expense"),
            QStringLiteral("Printing Expense"),
            QStringLiteral("Transport Expense"),
            QStringLiteral("Tuition Fees"),
            QStringLiteral("Admission Fees"),
            QStringLiteral("Exam Fees"),
            QStringLiteral("Hostel Fees"),
            QStringLiteral("Library Fees/Fines"),
            QStringLiteral("Teacher / Staff Salary"),
            QStringLiteral("Campus Event / Activity"),
            QStringLiteral("Other")};
}

double parseAmount(const QString &text)
{
    // The text is read as whole paise with kLargestVoucherPaise as its ceiling, then turned back
    // into rupees: "1,250.50" gives 125050 paise, then 1250.5.
    return fromPaise(fieldAmountOrZero(text, kLargestVoucherPaise));
}

namespace {

bool startsSelect(const QString &text)
{
    // The test ignores letter case, so the type and head placeholders, and any text such as
    // "select cash", all count as no choice.
    return text.startsWith(QLatin1String("Select"), Qt::CaseInsensitive);
}

} // namespace

// The checks run in the order type, head, remarks, amount, and only the first failure is returned.
// The amount test is written as !(amount > 0.0), so a NaN fails as well. An amount such as 0.004,
// which makes no whole paisa, also fails.
QString validationMessage(const QString &type, const QString &head, const QString &category, double amount)
{
    if (startsSelect(type))
        return QStringLiteral("Please select a voucher type.");
    if (startsSelect(head))
        return QStringLiteral("Please select an Account Head.");
    if (category.startsWith(QLatin1String("---")) || startsSelect(category))
        return QStringLiteral("Please select Remarks.");
    // Below one paisa is nothing to post.
    if (!(amount > 0.0) || toPaise(amount) <= 0)
        return QStringLiteral("Please enter a valid amount.");
    return QString();
}

QString textRefusal(const QString &party, const QString &category)
{
    return FieldText::refusal({{QStringLiteral("party name"), party, FieldText::Kind::Line},
                               {QStringLiteral("remark"), category, FieldText::Kind::Line}});
}

bool isHeadChosen(const QString &headText)
{
    // The text is trimmed first, so a head of only spaces counts as empty and a padded "  --- x"
    // is still caught by its prefix.
    const QString text = headText.trimmed();
    return !text.isEmpty() && !text.startsWith(QLatin1String("---")) && !startsSelect(text);
}

QString headLabel(const QString &headText, double balance)
{
    if (!isHeadChosen(headText))
        return QStringLiteral("Account Head (Cash/Bank):*");
    // The sign is decided on whole paise, and only the size is formatted, so -120050 paise shows
    // "1200.50" and the word Due carries the sign.
    const qint64 paise = toPaise(balance);
    return QStringLiteral("Account Head (Live Balance: ₹ %1 %2):*")
        .arg(formatMoney(fromPaise(paise < 0 ? -paise : paise)),
             paise >= 0 ? QStringLiteral("Available") : QStringLiteral("Due"));
}

PartyField partyField(const QString &typeText)
{
    // Only a type containing "receipt", in any case, gets the receipt wording; the placeholder and
    // "Payment" both get the paid-to wording.
    if (typeText.trimmed().toLower().contains(QLatin1String("receipt")))
        return {QStringLiteral("Received From:"), QStringLiteral("e.g., Student / Parent")};
    return {QStringLiteral("Paid To:"), QStringLiteral("e.g., Vendor / Staff")};
}

QString confirmationText(const QString &number, const QDate &date, const QString &type, const QString &head,
                         double amount, const QString &category)
{
    // The direction word follows VoucherBook::isReceiptType: a receipt reads "into" the head,
    // anything else "out of" it.
    const bool receipt = VoucherBook::isReceiptType(type);
    const QString movement = QStringLiteral("%1: ₹ %2 %3 %4")
                                 .arg(receipt ? QStringLiteral("Receipt") : QStringLiteral("Payment"),
                                      formatMoney(amount),
                                      receipt ? QStringLiteral("into") : QStringLiteral("out of"), head);
    return QStringLiteral("Save Voucher?\n\n%1\n\nVoucher: %2\nDate: %3\nAccount: %4\nAmount: ₹ %5\nRemarks: %6")
        .arg(movement, number, displayDate(date), head, formatMoney(amount), category);
}

} // namespace VoucherEntryData
