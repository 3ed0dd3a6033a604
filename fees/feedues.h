// What each student owes for each session: the one rule the counter, the defaulters list and the dashboard read, and the running figures that keep it (feeduesfigures.cpp).
#pragma once

#include "core/schema.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// What a student owes for a session is the structure of the class the
// student holds in that session (student_sessions), as the structure stands
// now (the class's own lines, or "College Default (Global)"'s when the class
// has none; amounts above 0, admission particulars left out, one line for
// each fee however many spellings it is stored under), plus every fee
// charged by hand on that session's receipts at the amount it was charged
// (a fee the structure came to hold later keeps that amount for the
// student, in place of the structure's line), less that session's payments
// and concessions, and never below 0 (the counter's net payable). No receipt
// is needed for a session to be owed. A session whose class is not recorded
// (an older file's earlier sessions, or one a student joined or left part
// way) owes the balance of its latest receipt, as the counter wrote it.
//
// A student owes the sum over every session the student is recorded in or
// holds receipts in, from the session's first day (a session not yet begun
// is not owed yet). A deleted student owes nothing on any reader; receipts
// are matched to students by the admission number in any letter case and
// with any blanks around it (keyOfNumber).
//
// The rule is written once, as SQL: the counter reads one student's session
// by it, the triggers keep every student's sessions by it in
// fee_student_dues (a few rows per student), and the defaulters list and the
// dashboard add those rows up, or, while the triggers are missing (a file
// another tool changed, until the next start builds them), work them out by
// the same statement over the rows themselves.
namespace FeeDues {

// ---- The rule, as SQL every reader and the triggers share -----------------------
// The arguments are SQL expressions (columns of the statement they go into).

// The key of the admission number `numberExpr`: the number without the
// blanks at either end and with its letters in capitals, the rule by which
// the numbering tells numbers apart ("adm-5 " is ADM-5's; see
// FeeReceipts::admissionKey). The rule matches receipts, each year's record
// and the student to one another by it, and keeps its rows under it; each
// look-up goes through an index made on this very expression.
QString keyOfNumber(const QString &numberExpr);

// The global default's name as an SQL literal.
QString globalClass();

// A class as stored, trimmed as the counter trims it.
QString trimmedClass(const QString &classExpr);

// An amount in whole paise, rounded as the counter rounds it.
QString inPaise(const QString &amount);

// Whether the structure row of the table alias `row` is the one row of its
// fee head the rule reads: of the rows of one fee head in its class and
// session (sameFeeHead), the one spelt as the structure screen spells a
// particular (shownParticular), the latest written of those; of a head the
// screen has no particular for, the latest written. The structure screen
// shows and changes this row.
QString headRow(const QString &row);

// A structure row of the table alias `row` that enters a cart: an amount
// above 0, no admission particular, and its head's row (headRow).
QString cartParticular(const QString &row);

// Whether the fee name `nameExpr` is spelt as the structure screen spells
// one of its particulars: trimmed, one of the rows of
// fee_structure_particulars exactly.
QString shownParticular(const QString &nameExpr);

// The class whose structure fills the cart of class `classExpr` (as stored:
// trimmed here) in session `sessionExpr`: the class itself when it has a
// line that enters a cart, else the global default.
QString cartClass(const QString &classExpr, const QString &sessionExpr);

// Whether the fee names `nameExpr` and `otherExpr` are the same fee head:
// equal once the blanks around them are left out, the letter case of A to
// Z aside (as fee_master tells its heads apart, by UPPER).
QString sameFeeHead(const QString &nameExpr, const QString &otherExpr);

// The fees charged by hand on the receipts of admission key `keyExpr`
// (keyOfNumber) and session `sessionExpr`: every line stored as
// charged, at its amount (the structure's line of the same fee head gives
// way to it for this student); and of an earlier version's lines, which
// say nothing of what they were, those whose head the structure of cart
// class `cartClassExpr` does not hold (sameFeeHead, a line that enters the
// cart): a line of such a head was the structure's (see
// FeeLedger::readEarlierCharges). Rows: part (0 for an earlier version's
// fees, 1 for those stored as charged), first_receipt, first_id, fee_name,
// paise, times (how often the fee is owed).
QString chargedLines(const QString &keyExpr, const QString &sessionExpr, const QString &cartClassExpr);

// Each (student, session) of `pairs` (a SELECT of columns k, the admission
// key, and s, the session) that is owed by the rule, worked out from the
// rows: admission_key, academic_session, class_name (the recorded class),
// recorded, latest_id, balance (the latest receipt's), paid, discount,
// settled_paise, cart_paise (the structure's lines the student owes),
// charged_paise and due_paise (NULL when an
// unrecorded session's balance is no whole number of paise). Pairs of a
// student who is gone, and sessions neither recorded nor with a receipt,
// give no row.
QString duesOf(const QString &pairs);

// Every (student, session) pair recorded or with a receipt, as duesOf takes it.
QString allPairs();

// The indexes by which the rule finds a session's receipts, a student's
// record of a session and the student, by the key of the number.
QString receiptSessionIndexStatement();
QString studentSessionIndexStatement();
QString studentIndexStatement();

// The indexes of the number in capitals alone that the rule read by before
// it left the blanks around a number out: their CREATE statements (a
// backup an earlier version took holds them) and the DROP statements the
// fees area's schema step runs. Nothing reads by them any more: the
// numbering's and the receipts' look-ups of a number find it through the
// indexes of its key above.
QStringList earlierIndexStatements();
QStringList earlierIndexDrops();

// ---- One student's session, for the counter ---------------------------------------

// How the counter fills the cart of a student's session by the rule.
struct Basis
{
    // The class the student holds in the session is recorded: the cart is
    // its structure, with the fees charged by hand.
    bool recorded = false;
    QString recordedClass;
    QString recordedSection;
    QString recordedRollNo;   // the roll number held in the same record
    // The session is not recorded but has receipts: its latest receipt's
    // lines stand as the cart (its balance is what is owed).
    qint64 latestReceiptId = 0;

    bool fromLatestReceipt() const { return !recorded && latestReceiptId > 0; }
};

// The statements the counter reads one student's session with, bound by
// name: the basis (:adm, :sess; columns recorded, recorded class, latest
// receipt id, recorded section, recorded roll number), the structure lines that enter a cart (:cls, :sess; columns
// particular name, amount; with the global fallback, or the class's own
// alone), and the fees charged by hand (:adm, :sess, :cls; columns fee
// name, paise, times, in the cart's order).
QString basisStatement();
QString structureLinesStatement(bool withFallback);
QString chargedLinesStatement();

// The basis of a student's session; nothing when the read failed (the
// driver's text in *error).
std::optional<Basis> readBasis(const QSqlDatabase &db, const QString &admissionNo, const QString &session,
                               QString *error = nullptr);

// Every session of one student by the rule, for the counter: each session
// the student is recorded in or holds receipts in (those duesOf() gives a
// row for), with what it owes as the defaulters list counts it. Read from
// the kept rows while live, else worked out from the rows.
struct StudentSession
{
    QString session;   // as stored; empty for receipts written without one
    qint64 duePaise = 0;
    // What its payments and concessions came to above what it owes (the
    // structure lowered, a class corrected, after the fees were paid):
    // money no reader of dues counts, never lost from view.
    qint64 paidAbovePaise = 0;
};

// The statement, bound by name (:adm): academic session, owed paise, paise
// paid above what is owed.
QString studentSessionsStatement(bool live);

// What one student's session owes and was paid above what it owes, in
// whole paise, worked out by the rule from the rows as they stand (a change
// made and not yet committed included), bound by name (:adm, :sess). A
// session neither recorded nor with a receipt gives no row.
QString sessionFiguresStatement();

// The student's sessions (the admission number matched by its key,
// keyOfNumber), in no particular order; nothing when the read failed (the
// driver's text in *error).
std::optional<QList<StudentSession>> readStudentSessions(const QSqlDatabase &db, const QString &admissionNo,
                                                         QString *error = nullptr);

// ---- Every student -------------------------------------------------------------------

// Whether the kept rows can be read for every session begun on `today`
// (Clock::today() when not given): the triggers that keep the dues are all
// present, and the rows were settled for today's session (settled now when
// they were not, the first read in a new session; a read that cannot
// settle them is not live).
bool isLive(const QSqlDatabase &db, const QDate &today);
bool isLive(const QSqlDatabase &db);

// Whether the kept rows were settled for a session before today's; and
// the start's settling of them for Clock::today()'s session, inside its
// transaction (the fees area's records).
bool keptRowsBehind(const QSqlDatabase &db, const QDate &today);
bool settleKeptRows(const QSqlDatabase &db, QSqlError *error);
// The statement isLive() asks it with: one row, one column.
QString liveStatement();

// The sessions of the file that have not begun on the day (their first day
// is later), which no reader counts yet. Nothing when the read failed, even
// part way (the driver's text in *error): taken for "none", it would have
// every reader count next year's dues already.
std::optional<QStringList> unbegunSessions(const QSqlDatabase &db, const QDate &today, bool live,
                                           QString *error = nullptr);

// What each student owes, one row per admission key over the begun
// sessions: admission_key, due_paise (the sum), paid, discount, and
// inexact (the sessions whose balance is no whole number of paise), read from
// the kept rows while `live`, else worked out from the rows; limited to the
// keys `keyCondition` (on admission_key) allows when one is given. The
// sessions not begun are bound as :unbegun0, :unbegun1, ... (bindUnbegun).
QString duesByStudent(bool live, const QStringList &unbegun, const QString &keyCondition = QString());
// Binds the sessions not begun to a statement of duesByStudent.
void bindUnbegun(class QSqlQuery &query, const QStringList &unbegun);

// The statement the dashboard's pending dues are read with while the
// running figures are live: whether the carts' and the dues' triggers are
// all present, then each session's key, total in paise, its type and its
// count of inexact amounts.
QString runningTotalsStatement();

// The dashboard's pending dues: what every student owes on the day, the sum
// the defaulters list's rows of all classes add up to. Not ok, with the
// driver's text, when a read it depends on failed, even part way.
Schema::AreaFigure pendingDues(const QSqlDatabase &db, const QDate &today);

// ---- The running figures ----------------------------------------------------------

// The carts of the class structures (the change of a class's cart is what
// moves its students' dues), then each student's dues of each session and
// their running total per session.
QList<Schema::RunningFigures> runningFigures();

// Every class structure's kept cart made again from its lines, written
// only where it changed (its triggers then move its students' dues): for
// the rows the rule ranks the spellings of a fee by, put right. Inside the
// caller's transaction; false with the failed statement's error.
bool refreshCarts(const QSqlDatabase &db, QSqlError *error = nullptr);

// The first year of the latest session the kept rows were settled for (one
// row, one column; no row when none was): the pairs of a session beginning
// after it wait, queued, with no row kept (no reader counts them yet).
QString begunYearStatement();

// Settles the kept rows for the session beginning in `startYear`: the
// pairs queued of every session begun by then get their rows, and the year
// is stored. Inside the caller's transaction; false with the failed
// statement's error (the caller rolls back).
bool settleBegunSessions(const QSqlDatabase &db, int startYear, QSqlError *error = nullptr);

} // namespace FeeDues
