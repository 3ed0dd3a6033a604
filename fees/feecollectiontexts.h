// The fee collection counter's words: why a cart is empty, a payment refused or a read failed, and a receipt saved.
#pragma once

#include "fees/feereceipts.h"

#include <QDate>
#include <QString>

namespace FeeCollectionTexts {

// Why the cart of a student just picked is empty: the fee structure has no
// fee above 0 for the class and session, and none for the whole institution.
QString noStructureText(const QString &className, const QString &session);

// Why a receipt that pays more than is due was refused, naming the due. A
// clerk who collects the class's whole structure (the admission fee
// included, which the cart leaves out) lands here: the way to take such a
// fee is to put it in the cart.
QString overpaymentText(const FeeReceipts::SaveResult &saved, const FeeReceipts::Receipt &receipt,
                        qint64 shownNetPayable);

// What the figure fields show while a read for the student failed: a word,
// not a figure the counter could not work out.
QString notReadText();

// The words for a read at the counter that failed: what could not be read,
// the driver's text and what to do.
QString readFailureText(const QString &what, const QString &error);

QString receiptsNotReadText(const QString &session, const QString &error);

QString structureNotReadText(const QString &className, const QString &session, const QString &error);

// Why a payment for a student who is no longer on the register was refused.
QString studentGoneText(const QString &admissionNo);

// Why a receipt of nothing was not saved.
QString nothingPaidText();

// Where the receipt of a saved payment is printed: the save itself makes no
// document.
QString printingPointerText(qint64 receiptId, const QDate &date);

// Why a fee the structure charges was not added by hand: it is charged once.
QString inStructureText(const QString &typed, const FeeLedger::CartLine &line);

// Why a receipt charging by hand a fee the structure charges was not saved.
QString chargedByStructureText(const QString &fee, const QString &session);

// The tooltip of a cart line that an earlier receipt of the session charged.
QString chargedEarlierText();

// The words for a saved receipt: its number and session, the number the
// receipt carries (the program's transaction number as stored, with the
// one another desk took meanwhile, or the reference typed), the balance
// when it differs from the one shown, and where the receipt is printed.
QString savedText(const FeeReceipts::Receipt &receipt, const FeeReceipts::SaveResult &saved, qint64 shownBalance);

} // namespace FeeCollectionTexts
