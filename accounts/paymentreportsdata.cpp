// The account-wise ledger report's rules: the mode, the opening, the movements of a range and the closing.
#include "accounts/paymentreportsdata.h"

#include "accounts/bookledgers.h"
#include "accounts/cashbankledgers.h"
#include "accounts/headlines.h"
#include "core/textformat.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace PaymentReportsData {

namespace {

// Salary and advance vouchers carry money that the report takes from the
// salary and advance tables themselves; "FEE-" is kept out the same way.
QString systemVoucherExclusions()
{
    // The returned text starts with AND and ends with a space, so callers can append it directly
    // after another condition and before the next clause without adding spacing.
    return QStringLiteral("AND NOT %1 AND h.voucher_no NOT LIKE 'FEE-%' ")
        .arg(BookLedgers::payrollVoucherTest(QStringLiteral("h.voucher_no")));
}

// The query must already be executed. Each row's amount (column 0) is signed by its side (column
// 1) and converted through MoneySum on its own. No rows give zero, and every matching row is
// added, not just the first.
MoneySum sumOpenings(QSqlQuery &query)
{
    MoneySum total;
    while (query.next())
        total += MoneySum::ofRupees(signedOpening(query.value(0).toDouble(), query.value(1).toString()));
    return total;
}

// Money in minus money out of the statement's two sums; 0 when it fails.
MoneySum inMinusOut(QSqlQuery &query)
{
    if (!query.exec() || !query.next())
        return MoneySum();
    // Column 0 is money in and column 1 money out; for example, in 1500.00 and out 400.00 give
    // 1100.00.
    return MoneySum::ofRupees(query.value(0).toDouble()) - MoneySum::ofRupees(query.value(1).toDouble());
}

MoneySum combinedOpening(const QSqlDatabase &db, CashBankLedgers::HeadTable headTable,
                         const CashBankLedgers::SpeltNames &spelt, const QString &fromDate)
{
    MoneySum opening;
    QSqlQuery heads(db);
    // The heads statement binds nothing, so it runs without prepare. If it fails, the heads'
    // openings are left out and only the earlier movements remain.
    if (heads.exec(combinedHeadsStatement()))
        opening += sumOpenings(heads);

    QSqlQuery history(db);
    // The history statement uses :fromDate in each of its four branches, and the spelt names add
    // their own placeholders. All of them must be bound before inMinusOut executes it, or the exec
    // fails and the history adds zero.
    history.prepare(combinedHistoryStatement(headTable, spelt));
    history.bindValue(QStringLiteral(":fromDate"), fromDate);
    for (const auto &value : spelt.bindings())
        history.bindValue(value.first, value.second);
    return opening + inMinusOut(history);
}

MoneySum singleHeadOpening(const QSqlDatabase &db, const QString &account, const QStringList &names,
                           const QString &fromDate)
{
    MoneySum opening;
    QSqlQuery head(db);
    // The head is matched by its exact stored name among active rows only, so a head that has been
    // made inactive contributes no stored opening.
    head.prepare(QStringLiteral("SELECT opening_balance, balance_type FROM account_heads WHERE head_name = :acc AND active=1"));
    head.bindValue(QStringLiteral(":acc"), account);
    if (head.exec())
        opening += sumOpenings(head);

    // The head's own lines before the range, read with the same date() the
    // range uses: without them every period would restart from the stored
    // opening, and one period's closing would not be the next one's opening.
    QSqlQuery earlier(db);
    // The name condition has one placeholder per stored spelling, and nameBindings binds them
    // under the same ":account" prefix. The count passed here and the list bound below must
    // therefore come from the same `names`.
    earlier.prepare(QStringLiteral("SELECT COALESCE(SUM(d.debit_amt), 0), COALESCE(SUM(d.credit_amt), 0) "
                                   "FROM voucher_headers h JOIN voucher_details d ON h.voucher_no = d.voucher_no "
                                   "WHERE date(h.voucher_date) < :fromDate AND %1")
                        .arg(HeadLines::oneOfNames(QStringLiteral("d.account_name"), QStringLiteral(":account"),
                                                   names.size())));
    earlier.bindValue(QStringLiteral(":fromDate"), fromDate);
    for (const auto &value : HeadLines::nameBindings(QStringLiteral(":account"), names))
        earlier.bindValue(value.first, value.second);
    return opening + inMinusOut(earlier);
}

// The head's lines (under `names` stored names) of the range.
QString singleHeadMovementStatement(qsizetype names)
{
    // Seen from the head, a credit line is money paid and a debit line money received. The columns
    // keep the order loadMovements reads: date, particulars, paid, received, details, source type,
    // source id.
    return QStringLiteral("SELECT date(h.voucher_date) AS report_date, :account AS particulars, "
                          "d.credit_amt AS paid_amt, d.debit_amt AS received_amt, "
                          "'[' || COALESCE(h.voucher_type, 'Voucher') || '] ' || COALESCE(d.narration, '-') AS details, "
                          "'voucher' AS source_type, COALESCE(h.voucher_no, '') AS source_id "
                          "FROM voucher_headers h JOIN voucher_details d ON h.voucher_no = d.voucher_no "
                          "WHERE date(h.voucher_date) BETWEEN :fromDate AND :toDate AND %1 "
                          "ORDER BY report_date ASC")
        .arg(HeadLines::oneOfNames(QStringLiteral("d.account_name"), QStringLiteral(":account"), names));
}

// What the opening and the movements both depend on: whether the account
// asks for the combined book (the heads read for the shared rule) and which
// table holds the heads. A report resolves it once for both.
struct Mode
{
    // This is compared against the rule and the spellings in trimmed form, so surrounding blanks
    // in the selected name do not change the mode.
    QString account;   // trimmed
    bool combined = false;
    CashBankLedgers::HeadTable headTable = CashBankLedgers::HeadTable::AccountHeads;
    // The lines under other spellings of the heads, read once: the stored
    // names of the one head's lines, or those the combined book judges by
    // their heads.
    QStringList names;
    CashBankLedgers::SpeltNames spelt;
};

// Loads the rule, the head table and one set of spellings, reading the database several times.
// buildReport builds a single Mode and hands it to both the opening and the movements, so the two
// cannot disagree about the mode.
Mode modeOf(const QSqlDatabase &db, const QString &accountName)
{
    Mode mode;
    mode.account = accountName.trimmed();
    mode.combined = isCombinedMode(mode.account, CashBankLedgers::Rule::load(db));
    mode.headTable = CashBankLedgers::headTable(db);
    // Only the branch in use is loaded: the combined book needs the spelt names for its cash and
    // bank test, and a single head needs its own spellings.
    if (mode.combined)
        mode.spelt = CashBankLedgers::SpeltNames::load(db);
    else
        mode.names = HeadLines::Spellings::load(db).namesOf(mode.account);
    return mode;
}

MoneySum openingSum(const QSqlDatabase &db, const Mode &mode, const QString &fromDate)
{
    return mode.combined ? combinedOpening(db, mode.headTable, mode.spelt, fromDate)
                         : singleHeadOpening(db, mode.account, mode.names, fromDate);
}

Movements loadMovements(const QSqlDatabase &db, const Mode &mode, const QString &fromDate, const QString &toDate)
{
    Movements result;
    QSqlQuery query(db);
    // A failed prepare and a failed exec end the same way: ok stays false, rows stay empty and
    // error holds the driver's text.
    if (!query.prepare(mode.combined ? combinedMovementStatement(mode.headTable, mode.spelt)
                                     : singleHeadMovementStatement(mode.names.size()))) {
        result.error = query.lastError().text();
        return result;
    }
    query.bindValue(QStringLiteral(":fromDate"), fromDate);
    query.bindValue(QStringLiteral(":toDate"), toDate);
    // In combined mode, :feeLedger supplies the particulars of every fee receipt row, alongside
    // the spelt names' own placeholders. A single head binds only its name placeholders.
    const Bindings values = mode.combined
        ? Bindings{{QStringLiteral(":feeLedger"), QString::fromUtf8(BookLedgers::kFeeIncome)}} + mode.spelt.bindings()
        : HeadLines::nameBindings(QStringLiteral(":account"), mode.names);
    for (const auto &value : values)
        query.bindValue(value.first, value.second);
    if (!query.exec()) {
        result.error = query.lastError().text();
        return result;
    }
    // Values are read by position, so both movement statements must keep the same seven columns in
    // the same order.
    while (query.next()) {
        Movement row;
        row.reportDate = query.value(0).toString();
        row.particulars = query.value(1).toString();
        row.paid = MoneySum::ofRupees(query.value(2).toDouble());
        row.received = MoneySum::ofRupees(query.value(3).toDouble());
        row.details = query.value(4).toString();
        row.sourceType = query.value(5).toString();
        row.sourceId = query.value(6).toString();
        result.rows << row;
    }
    result.ok = true;
    return result;
}

} // namespace

QString combinedHeadsStatement()
{
    // The one-argument sqlCondition judges head_name directly, so this statement has no
    // placeholders.
    return QStringLiteral("SELECT opening_balance, balance_type FROM account_heads WHERE active=1 AND ")
        + CashBankLedgers::sqlCondition(QStringLiteral("head_name"));
}

QString combinedHistoryStatement(CashBankLedgers::HeadTable heads, const CashBankLedgers::SpeltNames &spelt)
{
    const QString cashOrBank = CashBankLedgers::sqlCondition(QStringLiteral("d.account_name"), heads, spelt);
    // Each inner branch is an aggregate, so it yields exactly one row, which is NULL when it has
    // nothing before the date. The outer SUM skips those NULLs and COALESCE turns an entirely
    // empty history into 0.
    return QStringLiteral(
               "SELECT COALESCE(SUM(hist_in), 0), COALESCE(SUM(hist_out), 0) FROM ("
               " SELECT SUM(d.debit_amt) as hist_in, SUM(d.credit_amt) as hist_out"
               " FROM voucher_headers h JOIN voucher_details d ON h.voucher_no = d.voucher_no"
               " WHERE h.voucher_date < :fromDate AND ")
        + cashOrBank + QStringLiteral(" ")
        + systemVoucherExclusions()
        + QStringLiteral(
               " UNION ALL SELECT SUM(paid_amount) as hist_in, 0.00 as hist_out FROM fee_receipts WHERE date < :fromDate"
               " UNION ALL SELECT 0.00 as hist_in, SUM(net_paid) as hist_out FROM monthly_salary_generation"
               " WHERE process_date < :fromDate"
               " UNION ALL SELECT 0.00 as hist_in, SUM(amount) as hist_out FROM staff_advance WHERE advance_date < :fromDate"
               ")");
}

QString combinedMovementStatement(CashBankLedgers::HeadTable heads, const CashBankLedgers::SpeltNames &spelt)
{
    const QString cashOrBank = CashBankLedgers::sqlCondition(QStringLiteral("d.account_name"), heads, spelt);
    // Voucher lines are grouped into one row per voucher. Paid and received sum only that
    // voucher's cash or bank lines, and the details take the voucher's first non-empty narration
    // by line_no, then id. The outer WHERE drops rows with neither side above zero, such as a
    // voucher with no cash or bank line, and the rows are then ordered by date and then
    // particulars.
    return QStringLiteral(
               "SELECT * FROM ("
               " SELECT date(h.voucher_date) AS report_date, ")
        + CashBankLedgers::counterpartLedgerSql(QStringLiteral("h.voucher_no"), heads, spelt)
        + QStringLiteral(
               " AS particulars,"
               " SUM(CASE WHEN ") + cashOrBank + QStringLiteral(" THEN d.credit_amt ELSE 0 END) AS paid_amt,"
               " SUM(CASE WHEN ") + cashOrBank + QStringLiteral(" THEN d.debit_amt ELSE 0 END) AS received_amt,"
               " '[' || COALESCE(h.voucher_type, 'Voucher') || '] ' || COALESCE((SELECT n.narration FROM voucher_details n"
               " WHERE n.voucher_no = h.voucher_no AND n.narration != '' ORDER BY n.line_no, n.id LIMIT 1), '-') AS details,"
               " 'voucher' AS source_type, COALESCE(h.voucher_no, '') AS source_id"
               " FROM voucher_headers h JOIN voucher_details d ON h.voucher_no = d.voucher_no"
               " WHERE date(h.voucher_date) BETWEEN :fromDate AND :toDate ")
        + systemVoucherExclusions()
        + QStringLiteral(
               " GROUP BY h.voucher_no, h.voucher_date, h.voucher_type"
               " UNION ALL"
               " SELECT date(r.date) AS report_date, :feeLedger AS particulars, 0.00 AS paid_amt,"
               " r.paid_amount AS received_amt, 'Fee received from Student #' || COALESCE(r.admission_no, '') AS details,"
               " 'fee_receipt' AS source_type, CAST(r.id AS TEXT) AS source_id"
               " FROM fee_receipts r WHERE date(r.date) BETWEEN :fromDate AND :toDate"
               " UNION ALL"
               " SELECT date(m.process_date) AS report_date, 'Salary Payment' AS particulars, m.net_paid AS paid_amt,"
               " 0.00 AS received_amt,"
               " 'Salary paid to ' || m.staff_name || ' (' || m.pay_month || ' ' || m.pay_year || ')' AS details,"
               " 'salary' AS source_type, CAST(m.id AS TEXT) AS source_id"
               " FROM monthly_salary_generation m WHERE date(m.process_date) BETWEEN :fromDate AND :toDate"
               " UNION ALL"
               // A LEFT JOIN: an advance whose staff member was deleted still
               // paid money out, so it keeps its row and the rows add up to
               // the period's movement (the opening counts it the same way).
               " SELECT date(a.advance_date) AS report_date, 'Staff Advance' AS particulars, a.amount AS paid_amt,"
               " 0.00 AS received_amt,"
               " 'Advance given to ' || COALESCE(s.staff_name, 'Staff #' || COALESCE(CAST(a.staff_id AS TEXT), '?'))"
               " || COALESCE(' - ' || a.reason, '') AS details,"
               " 'advance' AS source_type, CAST(a.id AS TEXT) AS source_id"
               " FROM staff_advance a LEFT JOIN staff_master s ON s.id = a.staff_id"
               " WHERE date(a.advance_date) BETWEEN :fromDate AND :toDate"
               ") WHERE (paid_amt > 0 OR received_amt > 0) ORDER BY report_date ASC, particulars ASC");
}

bool isCombinedMode(const QString &accountName, const CashBankLedgers::Rule &rule)
{
    const QString name = accountName.trimmed();
    // A name made only of blanks trims to empty, so it also asks for the combined book.
    return name.isEmpty() || rule.isCashOrBank(name);
}

double signedOpening(double amount, const QString &balanceType)
{
    const QString side = balanceType.trimmed();
    // For example, 500 with side "cr " gives -500, with "Current Liability" gives -500, and with
    // "Dr" gives 500.
    const bool credit = side.compare(QLatin1String("Cr"), Qt::CaseInsensitive) == 0 || side.contains(QLatin1Char('-'))
        || side.contains(QLatin1String("Liability"), Qt::CaseInsensitive);
    return credit ? -amount : amount;
}

QStringList loadAccountNames(const QSqlDatabase &db, bool *ok)
{
    QStringList names;
    QSqlQuery query(db);
    const bool read = query.exec(QStringLiteral("SELECT head_name FROM account_heads WHERE active=1 ORDER BY head_name ASC"));
    // When the exec fails the loop never runs, so the list comes back empty.
    while (read && query.next()) {
        const QString name = query.value(0).toString().trimmed();
        if (!name.isEmpty())
            names << name;
    }
    // ok is optional; a null pointer is never written.
    if (ok)
        *ok = read;
    return names;
}

QStringList ownStatements()
{
    // The range reads vouchers by date(voucher_date), which the plain date
    // index cannot serve: without this, each load reads every voucher of the
    // book.
    return {QStringLiteral("CREATE INDEX IF NOT EXISTS idx_voucher_headers_day ON voucher_headers (date(voucher_date))")};
}

qint64 openingPaise(const QSqlDatabase &db, const QString &accountName, const QString &fromDate)
{
    // Each call builds its own Mode. Calling this and loadMovements separately therefore reads the
    // rule and the spellings twice, while buildReport shares a single Mode between them.
    return openingSum(db, modeOf(db, accountName), fromDate).paise();
}

Movements loadMovements(const QSqlDatabase &db, const QString &accountName, const QString &fromDate,
                        const QString &toDate)
{
    return loadMovements(db, modeOf(db, accountName), fromDate, toDate);
}

Report buildReport(const QSqlDatabase &db, const QString &accountName, const QDate &from, const QDate &to)
{
    Report report;
    // Both bounds use the same yyyy-MM-dd form the statements compare against date() values, so
    // text order matches day order.
    const QString fromDate = from.toString(QStringLiteral("yyyy-MM-dd"));
    const QString toDate = to.toString(QStringLiteral("yyyy-MM-dd"));
    const Mode mode = modeOf(db, accountName);
    const MoneySum opening = openingSum(db, mode, fromDate);
    Movements movements = loadMovements(db, mode, fromDate, toDate);
    // The opening is computed before the movements and is kept even when the movements fail. ok
    // and error describe only the movements read.
    report.ok = movements.ok;
    report.error = movements.error;
    report.rows = movements.rows;
    MoneySum paid, received;
    // Totals add every returned row's stored amounts as MoneySum and convert to paise once at the
    // end, not row by row.
    for (const Movement &row : std::as_const(report.rows)) {
        paid += row.paid;
        received += row.received;
    }
    report.opening = opening.paise();
    report.paidTotal = paid.paise();
    report.receivedTotal = received.paise();
    // For example, an opening of 100000 paise, 350000 received and 2000000 paid give a closing of
    // -1550000, which closingText shows as "Cr (-)".
    report.closing = (opening + received - paid).paise();
    return report;
}

QString closingText(qint64 closingPaise)
{
    // The sign is shown only by the Dr/Cr suffix, so the amount itself is printed from the
    // absolute value.
    return QStringLiteral("Closing Balance: ₹ %1 %2")
        .arg(formatMoney(fromPaise(qAbs(closingPaise))),
             closingPaise >= 0 ? QStringLiteral("Dr (+)") : QStringLiteral("Cr (-)"));
}

QString paidText(qint64 paidPaise)
{
    // The total is formatted as given, with no sign handling.
    return QStringLiteral("Total Paid: ₹ %1").arg(formatMoney(fromPaise(paidPaise)));
}

QString receivedText(qint64 receivedPaise)
{
    return QStringLiteral("Total Received: ₹ %1").arg(formatMoney(fromPaise(receivedPaise)));
}

QDate parseFlexibleDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    // Formats are tried from the strictest to the loosest: ISO date, then ISO date-time, then each
    // listed pattern in turn.
    QDate date = QDate::fromString(trimmed, Qt::ISODate);
    if (date.isValid())
        return date;
    const QDateTime moment = QDateTime::fromString(trimmed, Qt::ISODate);
    if (moment.isValid())
        return moment.date();
    // Patterns containing H are parsed as date-times and only their date is kept; the others are
    // parsed as plain dates. Day-first text such as dd/MM/yyyy fails every earlier pattern and is
    // caught by the last one.
    for (const char *format : {"yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "dd-MM-yyyy", "dd/MM/yyyy"}) {
        const QString pattern = QString::fromLatin1(format);
        date = pattern.contains(QLatin1Char('H')) ? QDateTime::fromString(trimmed, pattern).date()
                                                  : QDate::fromString(trimmed, pattern);
        if (date.isValid())
            return date;
    }
    return {};
}

} // namespace PaymentReportsData
