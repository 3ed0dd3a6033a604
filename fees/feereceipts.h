// Fee receipts: the counter's tables, the offered transaction number, and saving and reading one receipt.
#pragma once

#include "fees/feeledger.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace FeeReceipts {

// The counter's own CREATE statements (the receipt, its lines, the fee heads).
QStringList schemaStatements();
// The indexes behind what the counter and the defaulters list look up by
// admission number in any letter case and with any blanks around it (a
// plain index cannot serve the key's UPPER(TRIM()), FeeDues::keyOfNumber):
// what a student already paid in a session, and the student typed at the
// counter, whose look-up runs on every keystroke. Run once fee_receipts has
// its academic_session column; failures are ignored. Each is made only
// where missing, so a start on a file that has them costs a look at the
// schema.
void ensureIndexes(const QSqlDatabase &db);

// What the counter adds to a file once its tables exist: the session columns
// of receipts and students (older files lack them), the column that marks
// the transaction numbers the program gave (see Receipt), ensureIndexes, and
// the index of transaction numbers the save looks a number up in. Run by
// the counter when it is built and by start-up, since other screens and the
// books read those columns before anyone opens the counter. Failures are
// ignored: an older file still opens, reads and prints.
void ensureCounterSchema(const QSqlDatabase &db);

// The transaction-number index in its plain form, which the counter makes in
// place of the unique one where the marked numbers of a file already repeat.
QString sharedNumberIndexStatement();

// The program's transaction number `number` with the day part of `day`,
// its counter kept ("TXN-260501-0001" for 30 April 2026 gives
// "TXN-260430-0001"); any other text as it is.
QString transactionNumberOn(const QString &number, const QDate &day);

// "TXN-" + the day as yyMMdd + "-" + the id the next receipt gets (one above
// every receipt id ever given, see nextRowId), written with at least four
// digits ("TXN-260314-0058" after id 57). Empty when the connection is not
// open. The counter is only a suggestion: another desk may save a receipt
// first.
QString transactionNumber(const QSqlDatabase &db, const QDate &day);

// One payment as it is stored: a fee_receipts row and one fee_receipt_items
// row per line, in line order. Money in paise.
struct Receipt
{
    qint64 id = 0;                 // assigned by the database
    QString admissionNo;
    // Every line of the receipt. The save works it out from the lines it
    // stores (see saveReceipt); a read gives the stored figure.
    qint64 grandTotal = 0;
    qint64 discount = 0;
    qint64 paid = 0;
    // What remained due for the session after this receipt. The save works
    // it out itself (see saveReceipt); a read gives the stored figure.
    qint64 balance = 0;
    QString paymentMode;
    QString refNo;
    QDate date;
    QString session;
    // The cart's lines with what each is (FeeLedger::LineKind), stored with
    // them. The save stores the structure's lines and those charged by hand
    // as given, and in place of the carried ones the charges of the
    // session's receipts as it reads them under the write lock.
    QList<FeeLedger::CartLine> lines;
    // The transaction number the counter offered for this receipt, carried
    // beside the reference as the admission form carries its offered
    // numbers. A reference still equal to it is the program's number: the
    // save settles it under the write lock (another desk may have saved a
    // receipt under it meanwhile) and marks it in ref_numbered, where a
    // unique index keeps the program's numbers distinct. Any other reference
    // (a cheque or UPI number, "TXN-1", an offered number the operator
    // retyped elsewhere, nothing at all) is the operator's: stored as typed,
    // however often it recurs. Not stored; empty on a read.
    QString offeredRefNo;
    // The reference is still the transaction number offered: the program's
    // number, settled and marked at the save.
    bool keepsOfferedNumber() const { return !offeredRefNo.isEmpty() && refNo == offeredRefNo; }
    // The counter showed the session's latest receipt's lines as the cart
    // (a session whose class is not recorded, FeeDues::Basis). Not stored.
    bool fromLatestReceipt = false;
};

struct SaveResult
{
    enum Failure {
        None,
        Receipt,   // the transaction could not begin, a read under the lock, the receipt row or the commit failed
        Item,      // a line failed; the receipt row went with it
        Overpaid,  // the payment and discount exceed what was due; nothing written
        StudentGone, // no student holds the admission number any more; nothing written
        NothingPaid, // nothing paid, no discount and no fee charged by hand: no receipt to store
        ChargedByStructure, // a fee charged by hand is one the session's structure charges already; nothing written
    };
    bool ok = false;
    qint64 receiptId = 0;
    // The reference actually stored: the offered transaction number (with
    // the day of the receipt's date) when it was still free, else the next
    // free one; a typed reference as typed.
    QString refNo;
    // The program's number this receipt was to carry, when another receipt
    // held it at the save (refNo is then the next free one); empty when the
    // number was free or the reference was typed.
    QString takenNumber;
    // What the session's earlier receipts had settled when this one was
    // written (or refused as Overpaid), what was then due (the net payable),
    // and the balance stored.
    qint64 previouslyPaid = 0;
    qint64 netPayable = 0;
    qint64 balance = 0;
    // The grand total stored: the receipt's lines, with the fees another
    // desk charged meanwhile (see saveReceipt).
    qint64 grandTotal = 0;
    Failure failure = None;
    QString error;   // the driver's text; for ChargedByStructure, the fee's name
};

// Writes the receipt and its lines in one transaction: all of it, or (on any
// failure, the commit's included) nothing. A receipt of nothing (no payment,
// no discount and no fee charged by hand) is refused (NothingPaid) before
// anything is read: it would take a receipt and a transaction number and
// stand in the day's books for no money. Under the write lock, before the
// insert:
// - the student is read again: when no student holds the admission number
//   any more (deleted at another desk, or every record cleared there), the
//   receipt is refused (StudentGone) with nothing written;
// - the offered transaction number is settled: it takes the day of the
//   receipt's date (the day it is stored with, as a voucher number takes
//   its month: a number offered before midnight, or a receipt typed for
//   yesterday, stands in that day's series), and when another receipt holds
//   it, the next free number of the same rule (the same day part, the
//   highest id plus one, or higher until free) is stored instead;
// - the session is looked at by the rule of FeeDues. For a session whose
//   class is not recorded and which has receipts, the receipt's lines are
//   its latest receipt's as they stand now (the structure's kept as such,
//   the others carried), then the fees charged by hand on this one.
//   Otherwise they are the structure's lines the counter gave (or, when it
//   gave the latest receipt's while the session has become recorded, the
//   structure's as it stands now) less those of a fee the session's
//   receipts charged by hand (FeeLedger::structureBeside), then those fees
//   (FeeLedger::readEarlierCharges) as carried lines, in place of those the
//   cart carried (another desk may have charged a fee since the cart was
//   filled), then the fees charged by hand on this one; each stored with
//   its kind;
// - what the receipt is issued with is stored with it for its documents
//   (receiptClass(), receiptStudentName()): the class, section and roll
//   number the student holds in the session as recorded, else those of the
//   class whose cart it is (the student's own; for a session the cart of
//   its latest receipt stands for, that receipt's, or none), and the
//   student's name;
// - what the student's receipts of the session already settled is read
//   (previouslyPaid()), and the balance stored is the grand total less that
//   (never below 0) less the discount and the payment. A figure read when
//   the student was picked would miss a receipt another desk saved since;
// - a fee charged by hand on this receipt whose head the session's
//   structure charges the student (FeeLedger::sameFeeHead, the structure
//   as it stands now, beside the fees charged earlier) is refused
//   (ChargedByStructure) with nothing written: the receipt's balance would
//   ask it twice, and the dues would take it at the amount typed in place
//   of the structure's;
// - a payment and discount that together exceed that net payable are
//   refused (Overpaid) with nothing written: the receipt would store a
//   negative balance, money taken that no fee of the cart asks for, and the
//   student's dues would read below nothing. This holds the same for two
//   desks collecting the same due at once: the second finds it settled.
SaveResult saveReceipt(const QSqlDatabase &db, const Receipt &receipt);

// A stored receipt with its lines in the order they were written; nothing
// when there is no such receipt or the read failed.
std::optional<Receipt> readReceipt(const QSqlDatabase &db, qint64 id);

// ---- The class and name a receipt names --------------------------------------------
// A receipt keeps what it was issued with: the class and section (and roll
// number) the student held in the receipt's session when it was saved, or
// the class whose cart it was, and the student's name. Its documents name
// that class and that name, never the class the student has moved to or a
// name corrected since, and still say who paid once the student is removed.

// A class and section as stored; a text is null where the row holds NULL.
struct HeldClass
{
    QString className;
    QString section;
    QString rollNo;   // the roll number held with them, where one is read
};

// What a receipt's class and name are read from.
struct ReceiptClassFacts
{
    QString session;                     // the receipt's academic_session
    std::optional<HeldClass> recorded;   // student_sessions: the student's row of that session
    std::optional<HeldClass> stored;     // what the receipt stored when it was saved
    std::optional<HeldClass> current;    // the student's row now, when there is a student
    QString currentSession;              // the session that row holds
    QString nameOnFile;                  // the student's name now; null without a student (or a name)
    QString storedName;                  // the name the receipt stored when it was saved; null for none
};

// The class and section a receipt names: those it stored when it was saved
// (the class the student held in its session, or the class whose cart it
// was); for a receipt an earlier version saved without one, those the
// student held in the receipt's session (student_sessions), else, for a
// receipt of the session the student holds now, or where the receipt or the
// student names no session at all, the student's class now. Nothing when
// none of these tells: an earlier session an older file never recorded, or
// a student removed, whose class is not known.
std::optional<HeldClass> receiptClass(const ReceiptClassFacts &facts);

// "Class 5 - A", as the daily report and the receipts print a class: "N/A"
// for a class a record holds as NULL, nothing for a missing section; for a
// class not known at all, notRecordedText().
QString classSectionText(const std::optional<HeldClass> &held);

// What a receipt prints for a class (or roll number) it cannot know.
QString notRecordedText();

// The name a receipt names: the name it stored when it was saved, the payer
// it was issued to, whatever the record was corrected to since (the first
// print and every reprint of one receipt name one payer); for a receipt an
// earlier version saved without one (or with an empty one), the student's
// name on file; "Unknown / Deleted" when neither is known.
QString receiptStudentName(const QString &storedName, const QString &nameOnFile);

// ---- Which student a receipt is of ---------------------------------------------------
// A receipt keeps the admission number as it was typed at the counter, an
// older version's in any letter case and with blanks around it. It is the
// receipt of the student whose number reads the same once the blanks at
// either end are left out and the letters are in capitals, the rule by
// which the numbering tells numbers apart ("adm-5" and " ADM-5 " are
// ADM-5's); of students an older file holds under one such number, the
// first admitted (the lowest id). The class the student held in the
// receipt's session is the year's record whose number reads the same by
// that rule (the lowest id of any that share one).

// The number as that rule reads it, byte for byte as SQLite's UPPER(TRIM())
// reads the stored text: blanks (not other white space) off both ends, the
// letters a to z in capitals, every other byte as it is.
QByteArray admissionKey(QByteArrayView number);

// SQL: the id of the student of receipt number `numberExpr` (an SQL
// expression) by that rule; NULL for none (and for a NULL number). It goes
// through the students' index of the number's key (FeeDues::keyOfNumber).
QString studentIdOfNumber(const QString &numberExpr);

// SQL: the id of the record of the year `sessionExpr` held by the student of
// receipt number `numberExpr`; NULL for none. It goes through the records'
// index of the number's key and the session.
QString sessionRecordIdOfNumber(const QString &numberExpr, const QString &sessionExpr);

// The facts of a stored receipt's class and name, read for one receipt (its
// student and the year's record found by the rule above); nothing when
// there is no such receipt or the read failed.
std::optional<ReceiptClassFacts> readReceiptClassFacts(const QSqlDatabase &db, qint64 receiptId);

} // namespace FeeReceipts
