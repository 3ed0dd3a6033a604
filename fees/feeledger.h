// What a student owes at the fee counter: sessions, amounts in paise, the cart, previously paid and the balance.
#pragma once

#include "fees/feedues.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace FeeLedger {

// The pseudo-class whose structure is the institution-wide default of a session.
inline constexpr char kGlobalClass[] = "College Default (Global)";

// ---- Academic sessions ---------------------------------------------------------

// The counter's session list: the sessions around the day and the
// institution's session, followed by every other session stored in a fee
// structure, newest first (see AcademicSession::choice). A failed read adds
// nothing.
QStringList counterSessions(const QSqlDatabase &db, const QDate &day);

// The session box's items while a student is on the counter: every session
// the student is recorded in or holds receipts in, the school's session and
// the session whose cart is shown (so the box always shows that one), each
// once, in session order.
QStringList studentSessionChoices(const QList<FeeDues::StudentSession> &sessions, const QString &schoolSession,
                                  const QString &cartSession);

// What the student still owes in the sessions other than the cart's, shown
// beside the student's details: each begun session that owes more than
// nothing, in session order. With the cart's net payable this is what the
// defaulters list has the student owe.
QList<FeeDues::StudentSession> otherSessionsOwing(const QList<FeeDues::StudentSession> &sessions,
                                                  const QString &cartSession, const QDate &today);

// The other sessions whose payments and concessions came to more than they
// owe (StudentSession::paidAbovePaise), in session order: money no reader
// of dues counts, shown beside them so that it is never lost from view.
QList<FeeDues::StudentSession> otherSessionsPaidAbove(const QList<FeeDues::StudentSession> &sessions,
                                                      const QString &cartSession);

// ---- Amounts ----------------------------------------------------------------------
// Money is added up in whole paise; rupees with two decimals only at the edges.

enum class AmountKind {
    Empty,      // nothing but blanks: counts as 0
    Number,     // rupees and paise, as readFieldAmount reads them
    Negative,   // a number typed with a minus ("-250", "-0"): no fee, payment or discount
    NotANumber, // anything else: a third decimal, an exponent, amounts too large to be real
};

struct Amount
{
    AmountKind kind = AmountKind::Empty;
    qint64 paise = 0;   // the figure of a Number, or of a Negative (0 or below); 0 otherwise

    bool isNumber() const { return kind == AmountKind::Number; }
    bool isNegative() const { return kind == AmountKind::Negative; }
    // Usable as typed: empty (0) or an amount of 0 or more.
    bool isUsable() const { return kind == AmountKind::Empty || kind == AmountKind::Number; }
};

// Reads an amount field's text as every amount field is read (readFieldAmount):
// "2.675" and "1e3" are NotANumber, never rounded or read as 1000.
Amount parseAmount(const QString &text);
// The figure a total shows for a field: a negative figure counts as typed,
// empty text and text that is no amount count 0.
qint64 paiseOrZero(const QString &text);

// ---- The cart -------------------------------------------------------------------------

// What a cart line, and the receipt line written from it, is: told by how
// the line came into the cart, and stored with the receipt's line so that a
// later reading never has to guess it from the line's name.
enum class LineKind {
    Structure,   // a line of the class's fee structure
    Charged,     // a fee charged on this receipt by hand ("+ Add Fee")
    Carried,     // a fee an earlier receipt of the session charged, carried into the cart to be paid toward
};

// The kind as fee_receipt_items.line_kind holds it, and back. A line an
// earlier version wrote holds no kind (NULL): nothing then, as for a text
// this version does not know.
QString storedLineKind(LineKind kind);
std::optional<LineKind> lineKindFromStored(const QVariant &stored);

struct CartLine
{
    QString name;
    qint64 paise = 0;
    LineKind kind = LineKind::Structure;

    bool operator==(const CartLine &other) const
    {
        return name == other.name && paise == other.paise && kind == other.kind;
    }
};

// The fee structure lines of one class and session that enter a cart: the
// particulars with an amount above 0, in the order the table returns them,
// leaving out every particular whose name contains "Admission" in any letter
// case (admission particulars are charged at admission, not at the counter;
// FeeDues::cartParticular). *ok, when given, is false when the read failed
// (no lines then; the driver's text in *error, when given).
QList<CartLine> classStructureLines(const QSqlDatabase &db, const QString &className, const QString &session,
                                    bool *ok = nullptr, QString *error = nullptr);

// The cart the counter fills for a class and session: the class's own lines,
// or, when the class yields none, those of "College Default (Global)" for the
// same session; empty when neither has any (FeeDues::cartClass). *ok, when
// given, is false when a read failed (so that an empty cart says nothing
// about the structure; the driver's text in *error, when given).
QList<CartLine> cartLines(const QSqlDatabase &db, const QString &className, const QString &session,
                          bool *ok = nullptr, QString *error = nullptr);

qint64 cartTotal(const QList<CartLine> &lines);
QStringList lineNames(const QList<CartLine> &lines);

// Whether two fee names are the same fee head, by the rule of the dues
// (FeeDues::sameFeeHead): equal once trimmed, the letter case of A to Z
// aside.
bool sameFeeHead(const QString &name, const QString &other);

// The first line of `lines` of the same fee head as `name` (sameFeeHead);
// nothing when none is.
std::optional<CartLine> lineOfHead(const QList<CartLine> &lines, const QString &name);

// The structure's lines a student owes beside the fees charged by hand on
// the session's receipts (`charges`): a line of the same fee head as one of
// them gives way to it, for the fee was charged before the structure held
// it and keeps the amount it was charged at (the rule of FeeDues).
QList<CartLine> structureBeside(const QList<CartLine> &structure, const QList<CartLine> &charges);

// ---- Fees charged on earlier receipts ------------------------------------------------
// The cart from the structure is not all a student owes in a session: a fee
// charged by hand (the admission fee, which the cart leaves out, a fine, a
// bus fee) stays owed after the receipt that charged it, while what was paid
// towards it counts in every later previously-paid figure. The counter
// carries such fees into every later cart of the session.
//
// Each receipt line stores what it was (LineKind), so the session's due is
// the structure of the student's class as it stands now, plus every fee
// charged by hand on the session's receipts, less what they settled (the
// rule of FeeDues). A structure or a class corrected after receipts were
// written changes the due by the correction alone, and a fee charged at two
// desks is two charges.

// Every fee charged by hand on a student's receipts of a session (the
// admission number matched in any letter case), as lines to carry into the
// cart (LineKind::Carried), by the rule's own statement
// (FeeDues::chargedLines): each line stored as charged counts once, at the
// amount it was charged, whether or not the structure of the class given
// has come to charge the same fee (structureBeside() leaves the
// structure's line out). The lines of an earlier version's receipts, which
// hold no kind, are read by the structure's names as they stand today (a
// line of a head the structure charges is the structure's, any other a fee
// of its own), and since each
// such receipt carried the earlier ones' fees, each fee (name and amount)
// counts as often as the receipt holding it most often has it. The earlier
// version's fees first, in the order first met, then those charged. Nothing
// when the read failed, with the driver's text in *error.
std::optional<QList<CartLine>> readEarlierCharges(const QSqlDatabase &db, const QString &admissionNo,
                                                  const QString &session, const QString &className,
                                                  QString *error = nullptr);

// A stored receipt's lines as a cart: the structure's lines as such, every
// other line (carried, charged, or an earlier version's) as carried.
// Nothing when the read failed, with the driver's text in *error.
std::optional<QList<CartLine>> readReceiptCart(const QSqlDatabase &db, qint64 receiptId, QString *error = nullptr);

// The lines of one kind, in their order.
QList<CartLine> linesOfKind(const QList<CartLine> &lines, LineKind kind);

// What the student's receipts of the session already settled: their paid
// amounts plus their discounts, the admission number matched by its key
// (FeeDues::keyOfNumber), as the dues match it. 0 for an empty number or a
// failed read.
qint64 previouslyPaid(const QSqlDatabase &db, const QString &admissionNo, const QString &session);
// The same for a writer, which must not take a failed read for 0: nothing
// then, with the driver's text in *error.
std::optional<qint64> readPreviouslyPaid(const QSqlDatabase &db, const QString &admissionNo, const QString &session,
                                         QString *error = nullptr);

// The counter's figures, all in paise.
struct Totals
{
    qint64 grandTotal = 0;      // every cart line
    qint64 previouslyPaid = 0;
    qint64 netPayable = 0;      // grand total less previously paid, never below 0
    qint64 discount = 0;
    qint64 paid = 0;
    qint64 balance = 0;         // net payable less discount and payment; negative when overpaid
    qint64 paidAbove = 0;       // previously paid beyond the grand total, which the net payable leaves out
};

Totals computeTotals(qint64 grandTotal, qint64 previouslyPaid, qint64 discount, qint64 paid);

// ---- The student --------------------------------------------------------------------

// A student as the counter finds one.
struct Student
{
    QString admissionNo;   // as stored, in its own letter case and spacing
    QString name;
    QString className;     // as stored
    QString section;       // as stored
    QString session;       // as stored; may be empty
    QString rollNo;        // as stored; null where the row (or the table) holds none
};

// The student whose admission number has the text's key (in any letter
// case, the blanks around either left out; of students an older file holds
// under one key, the first admitted); nothing for empty text, no match or a
// failed read. *error, when given, is the driver's text of a failed read
// and empty otherwise, so that a student who could not be read is not taken
// for no student.
std::optional<Student> findStudent(const QSqlDatabase &db, const QString &admissionNo, QString *error = nullptr);

// The session a student's cart and previously-paid figure are computed for:
// the stored session, or the one chosen on the screen when none is stored.
QString sessionForStudent(const Student &student, const QString &chosenSession);

// What the counter would charge a student for a session, by the rule of
// FeeDues: the cart of the class the student holds in the session (the
// student's class as stored when the session records none and has no
// receipt), with the global fallback, followed by the fees the session's
// earlier receipts charged by hand; or, for a session with receipts whose
// class is not recorded, the lines of its latest receipt, all carried. Then
// what those receipts already settled, and the net payable before today's
// discount and payment.
struct Charge
{
    QString session;
    FeeDues::Basis basis;
    // The class whose structure the cart holds; empty when the cart is the
    // latest receipt's.
    QString className;
    QList<CartLine> lines;          // the structure's lines, then the earlier charges
    QList<CartLine> earlierCharges;
    qint64 grandTotal = 0;
    qint64 previouslyPaid = 0;
    qint64 netPayable = 0;
};

// Which read failed.
enum class ChargeFailure { None, Structure, Receipts };

// The charge, or nothing when a read failed (*failure tells which, and
// *error the driver's text).
std::optional<Charge> readCharge(const QSqlDatabase &db, const Student &student, const QString &session,
                                 ChargeFailure *failure = nullptr, QString *error = nullptr);
// The same, with nothing charged when a read failed.
Charge chargeFor(const QSqlDatabase &db, const Student &student, const QString &session);

} // namespace FeeLedger
