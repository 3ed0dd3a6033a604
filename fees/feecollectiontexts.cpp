// The fee collection counter's words: why a cart is empty, a payment refused or a read failed, and a receipt saved.
#include "fees/feecollectiontexts.h"

#include "core/textformat.h"

namespace FeeCollectionTexts {

// Picks one of two sentences by whether the trimmed class name is empty, then adds the shared
// advice. With no class only the global structure could apply, so only it and the session are
// named. For example, class " VII " and session "2026-2027" name "VII", trimmed, beside the global
// name.
QString noStructureText(const QString &className, const QString &session)
{
    const QString global = QLatin1String(FeeLedger::kGlobalClass);
    const QString why = className.trimmed().isEmpty()
        ? QStringLiteral("The student has no class, and there is no \"%1\" fee structure in session %2")
              .arg(global, session)
        : QStringLiteral("There is no fee structure for %1 in session %2, nor a \"%3\" one")
              .arg(className.trimmed(), session, global);
    return why + QStringLiteral(", so the cart is empty.\n\nSet the fees in Fee Structure Master, or add them here "
                                "with \"+ Add Fee\".");
}

QString overpaymentText(const FeeReceipts::SaveResult &saved, const FeeReceipts::Receipt &receipt,
                        qint64 shownNetPayable)
{
    // The amount taken counts the discount with the payment, since both lower what is owed. For
    // example, paid 400000 paise and a discount of 50000 paise are shown as the rupees of 450000
    // paise.
    const QString taken = formatRupees(fromPaise(receipt.paid + receipt.discount));
    const QString due = formatRupees(fromPaise(saved.netPayable));
    // The discount is named only when the receipt has one, so a plain payment reads as a payment
    // alone.
    QString text = receipt.discount == 0
        ? QStringLiteral("The Amount Paid Now (%1) is more than the Net Payable of %2 for Session: %3, so the "
                         "receipt was not saved.")
              .arg(taken, due, receipt.session)
        : QStringLiteral("The Amount Paid Now and the Current Discount together (%1) are more than the Net Payable "
                         "of %2 for Session: %3, so the receipt was not saved.")
              .arg(taken, due, receipt.session);
    // saved.netPayable is the due worked out at the save. When it differs from the figure on
    // screen, the clerk is also told what was shown. For example, shown 500000 paise and saved
    // 300000 paise: the message states the due as 300000 paise and adds that 500000 paise was
    // shown.
    if (saved.netPayable != shownNetPayable)
        text += QStringLiteral("\n\n(%1 was shown; this student's receipts of the session changed meanwhile.)")
                    .arg(formatRupees(fromPaise(shownNetPayable)));
    text += QStringLiteral("\n\nThe Net Payable is what the student still owes in that session for the fees in the "
                           "cart, those charged on its earlier receipts included. The admission fee enters the cart "
                           "once a receipt has charged it; to collect a fee the cart does not hold, add it with "
                           "\"+ Add Fee\" first.");
    return text;
}

// One fixed word, so that every figure field shows the same text while a read has failed.
QString notReadText()
{
    return QStringLiteral("Not read");
}

// The message has three parts joined by blank lines: what failed, the driver's text unchanged, and
// the way to retry. The two functions below only build the first part.
QString readFailureText(const QString &what, const QString &error)
{
    return QStringLiteral("%1 could not be read, so the counter shows no figures for the student and takes no "
                          "payment.\n\n%2\n\nPick the student again to try once more.")
        .arg(what, error);
}

QString receiptsNotReadText(const QString &session, const QString &error)
{
    return readFailureText(QStringLiteral("The student's earlier receipts of session %1").arg(session), error);
}

QString structureNotReadText(const QString &className, const QString &session, const QString &error)
{
    // As in noStructureText, an empty trimmed class names the session alone.
    const QString what = className.trimmed().isEmpty()
        ? QStringLiteral("The fee structure of session %1").arg(session)
        : QStringLiteral("The fee structure of %1 for session %2").arg(className.trimmed(), session);
    return readFailureText(what, error);
}

QString studentGoneText(const QString &admissionNo)
{
    // The number is quoted as the counter held it, so the clerk can recognise the student who is
    // gone.
    return QStringLiteral("No student has the Admission Number \"%1\" any more: the student was deleted, or the "
                          "records were cleared, at another desk. The receipt was not saved.\n\nPick the student "
                          "again from the list.")
        .arg(admissionNo);
}

QString nothingPaidText()
{
    return QStringLiteral("Nothing was paid: the Amount Paid Now is empty or 0, with no Current Discount and no fee "
                          "added with \"+ Add Fee\", so there is no receipt to save and nothing was stored.\n\n"
                          "Type the amount paid, or add the fee to charge with \"+ Add Fee\".");
}

// The text begins with a blank line so it can be appended to another message, as savedText does.
// The date uses displayDate, and the receipt id is given as a plain number.
QString printingPointerText(qint64 receiptId, const QDate &date)
{
    return QStringLiteral("\n\nTo print the receipt, open Reports > Daily Fee Collection Report and press the PDF "
                          "button on the row of Receipt No %1, dated %2.")
        .arg(QString::number(receiptId), displayDate(date));
}

QString inStructureText(const QString &typed, const FeeLedger::CartLine &line)
{
    // Both the text typed and the structure line's own name and amount are shown, so the clerk can
    // see which line stood in the way.
    return QStringLiteral("\"%1\" is in the cart already from the fee structure (%2 at %3), and a fee is charged "
                          "once.\n\nTo charge another fee, give it a name of its own.")
        .arg(typed, line.name, formatMoney(fromPaise(line.paise)));
}

QString chargedByStructureText(const QString &fee, const QString &session)
{
    return QStringLiteral("\"%1\", added with \"+ Add Fee\", is a fee the fee structure of the student's class "
                          "charges in Session: %2 (it was put into the structure meanwhile), and a fee is charged "
                          "once, so the receipt was not saved.\n\nTake the line out of the cart, or pick the student "
                          "again to see the fee structure as it stands, and save again.")
        .arg(fee, session);
}

QString chargedEarlierText()
{
    // This is the tooltip for carried lines, which have no delete button; it tells the clerk why
    // the line cannot be removed.
    return QStringLiteral("Charged on an earlier receipt of this session: it stays due until it is paid or given as "
                          "a discount.");
}

QString savedText(const FeeReceipts::Receipt &receipt, const FeeReceipts::SaveResult &saved, qint64 shownBalance)
{
    QString text = QStringLiteral("Payment Receipt #%1 saved successfully for Session: %2")
                       .arg(QString::number(saved.receiptId), receipt.session);
    // A receipt that kept the offered number shows it as the Transaction No. Any other receipt
    // shows its reference only when the reference is not blank after trimming.
    if (receipt.keepsOfferedNumber()) {
        text += QStringLiteral("\n\nTransaction No: %1").arg(saved.refNo);
        // A non-empty takenNumber means the offered number went to another receipt first, so the
        // stored refNo is not the number the clerk saw.
        if (!saved.takenNumber.isEmpty())
            text += QStringLiteral(" (%1 was taken by another receipt meanwhile).").arg(saved.takenNumber);
    } else if (!saved.refNo.trimmed().isEmpty()) {
        text += QStringLiteral("\n\nReference: %1").arg(saved.refNo);
    }
    // The balance is worked out again under the write lock; when another
    // desk saved (or a receipt was removed) for this student and session
    // since the student was picked, the stored figure is not the one shown.
    if (saved.balance != shownBalance)
        text += QStringLiteral("\n\nFinal Balance Due: %1 (%2 was shown; this student's receipts of the session "
                               "changed meanwhile).")
                    .arg(formatMoney(fromPaise(saved.balance)), formatMoney(fromPaise(shownBalance)));
    // Every saved message ends with the pointer to where the receipt is printed.
    return text + printingPointerText(saved.receiptId, receipt.date);
}

} // namespace FeeCollectionTexts
