// The rules on the ledger names the books keep: whose each name is, which voucher lines under it are the books' own, and why no head may take it.
#include "accounts/booksnames.h"

#include "accounts/bookledgers.h"
#include "accounts/headlines.h"
#include "accounts/voucherentrydata.h"
#include "core/database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace BookLedgers {

std::optional<BooksName> booksNameOf(const QString &name)
{
    // Names are compared by their HeadLines::key; a name whose key is empty belongs to no owner.
    const QString key = HeadLines::key(name);
    if (key.isEmpty())
        return std::nullopt;
    // Owners are tried in a fixed order (payroll, then the remarks categories, then the
    // statements' names), so a name in two lists is reported as the first owner's.
    const struct
    {
        const char *ledger;
        const char *use;
    } payroll[] = {{BookLedgers::kSalaryLedger, "the salaries payroll pays"},
                   {BookLedgers::kAdvanceLedger, "the staff advances payroll gives and recovers"}};
    for (const auto &ledger : payroll) {
        if (HeadLines::key(QString::fromLatin1(ledger.ledger)) == key)
            return BooksName{BooksName::Owner::Payroll, QString::fromLatin1(ledger.ledger),
                             QString::fromLatin1(ledger.use)};
    }
    // The first of remarksItems is left out; only the rest count as categories.
    const QStringList categories = VoucherEntryData::remarksItems().mid(1);
    for (const QString &category : categories) {
        if (HeadLines::key(category) == key)
            return BooksName{BooksName::Owner::Category, category,
                             QStringLiteral("a remarks category of voucher entry")};
    }
    // statementNames leaves out kFeeCashLedger, so "Cash Account" finds no owner here and may be a
    // head.
    for (const BookLedgers::KeptName &kept : BookLedgers::statementNames()) {
        if (HeadLines::key(QString::fromUtf8(kept.name)) == key)
            return BooksName{BooksName::Owner::Statements, QString::fromUtf8(kept.name), QString::fromUtf8(kept.meaning)};
    }
    return std::nullopt;
}

QString booksOwnLines(const QString &name)
{
    const std::optional<BooksName> books = booksNameOf(name);
    // Only a name spelled exactly as the books spell it has lines of their own: "staff salary"
    // finds the Payroll owner but differs from "Staff Salary", so it gets an empty condition. The
    // statements' names always get none.
    if (!books || books->ledger != name || books->owner == BooksName::Owner::Statements)
        return QString();
    // A correlated subquery on the outer voucher_details row: true for every line but the
    // voucher's first, ordered by line_no and then id.
    const QString notFirstLine = QStringLiteral(
        "id <> (SELECT f.id FROM voucher_details f WHERE f.voucher_no = voucher_details.voucher_no "
        "ORDER BY f.line_no, f.id LIMIT 1)");
    const auto numbered = [](const char *prefix) {
        // COALESCE turns a null voucher number into '', which matches no prefix, so the NOT test
        // for categories reads false rather than null.
        return QStringLiteral("COALESCE(voucher_no,'') LIKE '%1%'").arg(QLatin1String(prefix));
    };
    switch (books->owner) {
    case BooksName::Owner::Payroll:
        if (name == QLatin1String(BookLedgers::kSalaryLedger))
            return QStringLiteral("(%1 AND debit_amt > 0)").arg(numbered(BookLedgers::kSalaryVoucherPrefix));
        // For "Staff Advances", advance vouchers' debits and salary vouchers' credits after the
        // first line are payroll's; a salary voucher's first-line credit, paid from a head of that
        // name, stays the head's.
        return QStringLiteral("((%1 AND debit_amt > 0) OR (%2 AND credit_amt > 0 AND %3))")
            .arg(numbered(BookLedgers::kAdvanceVoucherPrefix), numbered(BookLedgers::kSalaryVoucherPrefix), notFirstLine);
    case BooksName::Owner::Category:
        // For a category, the lines after the first of any voucher not numbered by payroll are the
        // books'; the first line, the head's, stays with the head.
        return QStringLiteral("(NOT %1 AND %2)")
            .arg(BookLedgers::payrollVoucherTest(QStringLiteral("COALESCE(voucher_no,'')")), notFirstLine);
    case BooksName::Owner::Statements:
        break;
    }
    return QString();
}

QString booksNameRefusal(const QString &name)
{
    const std::optional<BooksName> books = booksNameOf(name);
    if (!books)
        return QString();
    switch (books->owner) {
    case BooksName::Owner::Payroll:
        return QStringLiteral("Payroll books salaries and staff advances on \"%1\" by that name, so no head can be "
                              "named \"%2\".")
            .arg(books->ledger, name);
    case BooksName::Owner::Category:
        // The statements class a voucher's second line as income or
        // expenditure by its category; a head of that name would be money
        // held instead.
        return QStringLiteral("\"%1\" is a remarks category of voucher entry, which the statements count as "
                              "income or expenditure, so no head can be named \"%2\".")
            .arg(books->ledger, name);
    case BooksName::Owner::Statements:
        // The statements merge a head with their own ledger of that name: a
        // bank named "School Fee Collection" stood among the liabilities
        // while the year's fees left income and expenditure.
        return QStringLiteral("The statements keep \"%1\" for %2, so no head can be named \"%3\": they would "
                              "count the head's money as %2.")
            .arg(books->ledger, books->use, name);
    }
    return QString();
}

QString booksLedgerRefusal(const QSqlDatabase &db, const QString &name, bool *ok, QString *error)
{
    *ok = true;
    // Kept names are refused before any read, so they need no table.
    const QString kept = booksNameRefusal(name);
    if (!kept.isEmpty())
        return kept;
    const QString key = HeadLines::key(name);
    // With no voucher_details table no ledger is posted, so a name not kept is allowed.
    if (!hasTable(db, QStringLiteral("voucher_details")))
        return QString();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Only ledger names that match no head_name exactly are read; other spellings of heads are
    // sorted out below.
    if (!query.exec(QStringLiteral("SELECT DISTINCT account_name FROM voucher_details WHERE account_name IS NOT NULL "
                                   "AND account_name NOT IN (SELECT head_name FROM account_heads "
                                   "WHERE head_name IS NOT NULL)"))) {
        *ok = false;
        *error = query.lastError().text();
        return QString();
    }
    bool headsRead = false;
    const HeadLines::Heads heads = HeadLines::Heads::load(db, &headsRead, error);
    // A failed read of the heads reports ok false and allows nothing.
    if (!headsRead) {
        *ok = false;
        return QString();
    }
    while (query.next()) {
        const QString ledger = query.value(0).toString();
        // Lines under another spelling of a head are that head's already.
        if (!heads.headOf(ledger).isNull())
            continue;
        // Compared by key: lines posted to "staff welfare " refuse a new head named "Staff
        // Welfare".
        if (HeadLines::key(ledger) == key)
            return QStringLiteral("Voucher lines are already posted to \"%1\", which is no ledger head: a head of "
                                  "that name would take their money as its own, so no head can be named \"%2\".")
                .arg(ledger.trimmed(), name);
    }
    return QString();
}

} // namespace BookLedgers
