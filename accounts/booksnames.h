// The rules on the ledger names the books keep: whose each name is, which voucher lines under it are the books' own, and why no head may take it.
#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace BookLedgers {

// What the books keep a ledger name for, when they keep it: payroll's two
// ledgers, the remarks categories of voucher entry (the statements class a
// voucher's second line by them) and the statements' own ledgers. Names are
// compared without outer blanks or letter case, in the form the statements
// merge them in ("Staff Salary (₹ 10)" is "Staff Salary" to them).
struct BooksName
{
    enum class Owner { Payroll, Category, Statements };
    Owner owner = Owner::Payroll;
    QString ledger;   // the books' own spelling
    QString use;      // what they keep it for, as the operator reads it
};
std::optional<BooksName> booksNameOf(const QString &name);

// The voucher lines under a name the books keep that are the books' own,
// not a head's, as an SQL condition on a voucher_details row: a head that
// bears the name shares them (an earlier version let one through), and a
// rename carries only the head's own. Payroll writes exactly its two names:
// the salary's expense (the debit on "Staff Salary" of a "PRL-" voucher),
// the advance given (the debit on "Staff Advances" of an "ADV-" voucher)
// and its recovery (a credit on "Staff Advances" of a "PRL-" voucher that is
// not the voucher's first line: a salary paid from a head of that name
// writes its paying line first). Voucher entry writes a voucher's category
// on its second line (the head on its first). Empty for every other name:
// all its lines are the head's.
QString booksOwnLines(const QString &name);

// Why no head may be named so, as the operator reads it: the books keep the
// name (outer blanks and letter case aside, and in the form the statements
// read names in, BookLedgers::statementName) for payroll's ledgers, a
// remarks category of voucher entry or a ledger of the statements. Empty
// when they keep none. The voucher lines' own ledgers are not looked at here.
QString booksNameRefusal(const QString &name);

// Why no head may be named `name` (an empty text when one may), or, with
// ok false, the driver's text: the books already name a ledger by it that is
// no head (lines under another spelling of a head are that head's:
// HeadLines). Read inside the caller's transaction.
QString booksLedgerRefusal(const QSqlDatabase &db, const QString &name, bool *ok, QString *error);

} // namespace BookLedgers
