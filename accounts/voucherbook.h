// The voucher book: its tables, voucher numbers, posting a balanced voucher, the heads voucher entry offers.
#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

// Every writer of vouchers (voucher entry, salaries, staff advances) posts
// through writeVoucher() or postVoucher(): the header and its lines go in
// together or not at all, a voucher whose debits and credits differ is
// refused, and so is one whose paying or receiving ledger is no longer a
// ledger head.
namespace VoucherBook {

// ---- Tables -------------------------------------------------------------------

// Creates the voucher tables (and the ledger accounts table) when missing and
// adds the columns older files lack; every statement's failure is passed
// over. Also creates the indexes that keep posting and the register quick on
// a book of many years, and drops the index of trimmed ledger names earlier
// versions made.
void ensureVoucherSchema(const QSqlDatabase &db);

// That earlier index (a backup those versions took still holds it), and its
// removal.
inline constexpr char kTrimmedNameIndex[] = "CREATE INDEX IF NOT EXISTS idx_voucher_details_trimmed_account "
                                            "ON voucher_details (TRIM(account_name), debit_amt, credit_amt)";
inline constexpr char kTrimmedNameIndexDrop[] = "DROP INDEX IF EXISTS idx_voucher_details_trimmed_account";

// The ledger table voucher entry reads its heads from: "account_heads" when
// that table exists, otherwise the older "accounts". Looked up at each call.
QString ledgerTable(const QSqlDatabase &db);
// That table's name column ("head_name" / "account_name") and side column
// ("balance_type" / "opening_type").
QString ledgerNameColumn(const QSqlDatabase &db);
QString ledgerTypeColumn(const QSqlDatabase &db);

// The names of the heads voucher entry offers, trimmed, empty ones left out,
// in name order: the active heads, or every ledger account when the file has
// no heads table. ok is false when the read failed (the list is then empty).
QStringList loadHeadNames(const QSqlDatabase &db, bool *ok = nullptr);

// ---- Numbers ------------------------------------------------------------------

// The counter of the next voucher: the id the next voucher_headers row gets
// (nextRowId: above every id the table ever held, so vouchers deleted since
// do not give their numbers again; 1 when the read fails). It runs over
// vouchers of every kind and never restarts.
qint64 nextCounter(const QSqlDatabase &db);

// "VCH-" + the month as "yyyyMM" + "-" + the counter with at least four
// digits: (12, Apr 2026) -> "VCH-202604-0012"; 12345 keeps all its digits.
QString voucherNumber(qint64 counter, const QDate &month);

// The next voucher entry number for today's month; empty while the
// connection is closed.
QString nextVoucherNumber(const QSqlDatabase &db, const QDate &today);

// A voucher entry number with the month of the voucher's date, its counter
// kept ("VCH-202604-0001" for 1 May 2026 gives "VCH-202605-0001"); any
// other text as it is.
QString voucherNumberOn(const QString &number, const QDate &date);

// ---- Posting ------------------------------------------------------------------

// One line of a voucher.
struct Line
{
    QString account;           // the ledger's name, by exact text
    QString narration;
    double debit = 0.0;
    double credit = 0.0;
    int lineNo = 1;
    QString paidTo;
    QString receivedFrom;
    // The line names the paying or receiving ledger (a head chosen from a
    // list), not a remarks category or one of payroll's own ledgers. It is
    // written only while that ledger is a head, under the head's own name;
    // a list left open while the head was renamed or deleted offers a name
    // no book would count the money on.
    bool onHead = false;
};

// One voucher: its header and its lines.
struct Voucher
{
    QString number;
    QString date;              // "yyyy-MM-dd"
    QVariant type;             // "Receipt", "Payment", or null (salary vouchers carry none)
    QString party;
    QString remarks;
    double total = 0.0;
    QVariant createdAt;        // "yyyy-MM-dd HH:mm:ss"; null takes the database's current time
    bool withHeader = true;    // false writes the lines alone
    QList<Line> lines;
};

// The caller's numbering rule, for when a header with the same number is
// already in the book. No writer replaces a voucher by its number (a voucher
// posted under a number another desk took meanwhile would wipe that
// voucher's header and lines while both desks are told it was saved): the
// number is a proposal, and when another voucher holds it the next free
// number of the caller's rule is taken, looked up under the write lock.
enum class SameNumber {
    NextByHighestId,   // voucher entry's numbers: the highest voucher id plus one
    NextByOwnCounter,  // payroll's numbers: the counter after the last dash plus one
};

struct Outcome
{
    bool ok = false;
    QString error;             // the driver's text, or why the voucher was refused
    bool refused = false;      // a rule of the book refused it: error is the operator's message
    QString number;            // the number the voucher was written under
};

// The message a voucher gets when a line's ledger is no longer a head.
QString notAHeadMessage(const QString &ledgerName);

// Whether the lines' debits equal their credits (to the paisa), each amount
// is 0 or more and there is at least one line.
bool isBalanced(const Voucher &voucher);

// The statements of one voucher, for a caller that runs them inside a
// transaction of its own (a salary row and its voucher together, say; the
// shared transaction takes the write lock first, which settling a number
// and checking the heads rely on): the look-up of each head line's ledger,
// the number's look-up, the header, then each line. Stops at the first
// failure; the caller rolls back. Refuses, writing nothing, a voucher that
// is not balanced or whose head line names no head.
Outcome writeVoucher(const QSqlDatabase &db, const Voucher &voucher, SameNumber sameNumber);

// writeVoucher() in a transaction of its own: all of it is committed, or
// (on any failure, a failed commit included) none of it.
Outcome postVoucher(const QSqlDatabase &db, const Voucher &voucher, SameNumber sameNumber);

// ---- The vouchers of voucher entry ----------------------------------------------

// A type that contains "Receipt" in any letter case is a receipt; every
// other type is a payment.
bool isReceiptType(const QString &type);

// The two-line voucher that voucher entry posts for number N, date D, type T,
// head H, party P, remarks category C and amount A: line 1 on the head
// (narration P + " - " + C), line 2 on the category (H + " Trans. To " + P);
// a receipt debits the head and credits the category, a payment the other way
// round. Both lines carry the party as paid-to and received-from. Line 1 is
// the head line.
Voucher entryVoucher(const QString &number, const QString &date, const QString &type, const QString &head,
                     const QString &party, const QString &category, double amount, const QString &createdAt);

// The live balance of a head as voucher entry shows it: the balance of the
// head the form's name means (LedgerBalance::ledgerNamed), as every book
// reads it. 0 for an empty name or a closed
// connection.
double liveBalance(const QSqlDatabase &db, const QString &headName);

} // namespace VoucherBook
