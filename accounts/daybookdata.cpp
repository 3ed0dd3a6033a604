// The day book's figures: the cash and bank balance brought forward, the day's movements, the running balance and the closing.
#include "accounts/daybookdata.h"

#include "accounts/cashbankledgers.h"
#include "accounts/ledgertotals.h"
#include "core/textformat.h"

#include <QSqlQuery>
#include <QVariant>

namespace DayBookData {

// The order follows the Column enum; the table's headings and the CSV header both come from here.
QStringList columnHeaders()
{
    return {QStringLiteral("Date"),
            QStringLiteral("Ref/Voucher No"),
            QStringLiteral("Source Type"),
            QStringLiteral("Account Head Name"),
            QStringLiteral("Narration / Details"),
            QStringLiteral("Debit / Outgoing (-)"),
            QStringLiteral("Credit / Incoming (+)"),
            QStringLiteral("Balance (₹)")};
}

namespace {

bool isCreditSide(const QString &side)
{
    // Only "Cr" after trimming, in any letter case, is the credit side; "Dr", blank or anything
    // else adds the opening.
    return side.trimmed().compare(QLatin1String("Cr"), Qt::CaseInsensitive) == 0;
}

// The two reads of a day book on an open database, with the table of the
// heads and the lines under other spellings of them read once by the caller
// for both.
BroughtForward broughtForward(const QSqlDatabase &db, const QDate &day, CashBankLedgers::HeadTable heads,
                              const CashBankLedgers::SpeltNames &spelt)
{
    BroughtForward result;
    const QString dayBefore = toStoredDate(day.addDays(-1));

    // Openings live only in accounts, so this reads that table even when the heads come from
    // account_heads; the spelt names are not applied here.
    QSqlQuery openings(db);
    openings.setForwardOnly(true);
    if (openings.exec(QStringLiteral("SELECT opening_balance, opening_type FROM accounts WHERE ")
                      + CashBankLedgers::sqlCondition(QStringLiteral("account_name"), heads))) {
        // Set whenever the statement runs, even with no matching ledger, so a zero opening and a
        // failed read can be told apart.
        result.openingsOk = true;
        while (openings.next()) {
            const MoneySum amount = MoneySum::ofRupees(openings.value(0).toDouble());
            // Each opening is kept exact and rounded only when its paise are read; a "Cr" 500 and
            // a "Dr" 200 give openings of -300.
            result.openings += isCreditSide(openings.value(1).toString()) ? -amount : amount;
        }
    }

    // The running totals of the days before, when they can say; otherwise
    // the rows themselves.
    if (const auto kept = LedgerTotals::cashAndBank(db, CashBankLedgers::sqlCondition(QStringLiteral("n"), heads, spelt),
                                                     day.addDays(-1), LedgerTotals::Bound::OnOrBefore,
                                                     spelt.bindings())) {
        // Kept debits are money in and credits money out, as on the voucher lines; fees come with
        // them, so the statement below is skipped.
        result.historyOk = true;
        result.voucherIn = MoneySum::ofPaise(kept->debitPaise);
        result.voucherOut = MoneySum::ofPaise(kept->creditPaise);
        result.fees = MoneySum::ofPaise(kept->feesPaise);
        return result;
    }
    // When this fallback also fails, historyOk stays false and the three sums stay zero, so
    // balance() is the openings alone.
    QSqlQuery history(db);
    history.setForwardOnly(true);
    if (history.prepare(historyStatement(heads, spelt))) {
        history.bindValue(QStringLiteral(":dayBefore"), dayBefore);
        for (const auto &value : spelt.bindings())
            history.bindValue(value.first, value.second);
        // The outer SELECT always yields one row, so next() fails only when the statement itself
        // does.
        if (history.exec() && history.next()) {
            result.historyOk = true;
            result.voucherIn = MoneySum::ofRupees(history.value(0).toDouble());
            result.voucherOut = MoneySum::ofRupees(history.value(1).toDouble());
            result.fees = MoneySum::ofRupees(history.value(2).toDouble());
        }
    }
    return result;
}

Movements dayMovements(const QSqlDatabase &db, const QDate &day, CashBankLedgers::HeadTable heads,
                       const CashBankLedgers::SpeltNames &spelt)
{
    Movements result;
    const QString dayText = toStoredDate(day);
    // Each row is named by its voucher's counterpart head, as in the
    // account-wise report (CashBankLedgers::counterpartLedgerSql). A voucher
    // between cash and bank has none and gives two rows.
    const QString sql = dayMovementsStatement(heads, spelt);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // A failed prepare or exec leaves ok false and no rows; a good statement on an empty day gives
    // ok true and no rows.
    if (!query.prepare(sql))
        return result;
    query.bindValue(QStringLiteral(":day"), dayText);
    for (const auto &value : spelt.bindings())
        query.bindValue(value.first, value.second);
    if (!query.exec())
        return result;
    result.ok = true;
    while (query.next()) {
        Movement movement;
        movement.date = query.value(0).toString();
        movement.reference = query.value(1).toString();
        movement.source = query.value(2).toString();
        movement.head = query.value(3).toString();
        movement.narration = query.value(4).toString();
        // Column 5 is the line's credit and column 6 its debit, since a credit on a cash or bank
        // ledger is money leaving; fee rows bring 0 out, and a NULL amount reads as 0.
        movement.out = MoneySum::ofRupees(query.value(5).toDouble());
        movement.in = MoneySum::ofRupees(query.value(6).toDouble());
        result.rows << movement;
    }
    return result;
}

} // namespace

BroughtForward broughtForward(const QSqlDatabase &db, const QDate &day)
{
    // Resolves the head table and the spellings on each call; load resolves them once and shares
    // them with dayMovements.
    return db.isOpen() ? broughtForward(db, day, CashBankLedgers::headTable(db), CashBankLedgers::SpeltNames::load(db))
                       : BroughtForward();
}

QString historyStatement(CashBankLedgers::HeadTable heads, const CashBankLedgers::SpeltNames &spelt)
{
    // Each inner SUM is NULL over no rows; the outer SUM skips NULLs and COALESCE turns an empty
    // history into 0. Only lines with a header row count, and dates compare as text.
    return QStringLiteral("SELECT COALESCE(SUM(v_in), 0), COALESCE(SUM(v_out), 0), COALESCE(SUM(fee_in), 0) FROM ("
                          "SELECT SUM(d.debit_amt) AS v_in, SUM(d.credit_amt) AS v_out, 0.00 AS fee_in "
                          "FROM voucher_headers h JOIN voucher_details d ON h.voucher_no = d.voucher_no "
                          "WHERE h.voucher_date <= :dayBefore AND ")
        + CashBankLedgers::sqlCondition(QStringLiteral("d.account_name"), heads, spelt)
        + QStringLiteral(" UNION ALL "
                         "SELECT 0.00, 0.00, SUM(paid_amount) FROM fee_receipts WHERE date <= :dayBefore)");
}

QString dayMovementsStatement(CashBankLedgers::HeadTable heads, const CashBankLedgers::SpeltNames &spelt)
{
    // Each cash or bank line is its own row carrying its voucher's counterpart head; ORDER BY 1, 2
    // sorts the whole union, so fee rows fall among the vouchers by reference text.
    return QStringLiteral("SELECT h.voucher_date, h.voucher_no, COALESCE(h.voucher_type, 'Voucher') AS type, ")
        + CashBankLedgers::counterpartLedgerSql(QStringLiteral("h.voucher_no"), heads, spelt)
        + QStringLiteral(" AS account_head, "
                         "COALESCE(d.narration, '-') AS narration, d.credit_amt AS cash_out, d.debit_amt AS cash_in "
                         "FROM voucher_headers h JOIN voucher_details d ON h.voucher_no = d.voucher_no "
                         "WHERE h.voucher_date = :day AND ")
        + CashBankLedgers::sqlCondition(QStringLiteral("d.account_name"), heads, spelt)
        + QStringLiteral(" UNION ALL "
                         "SELECT date, 'FEE-'||id, 'Fee Receipt', 'Student Fee Collection', "
                         "payment_mode || ' - Adm: ' || admission_no, 0.00, paid_amount FROM fee_receipts WHERE date = :day "
                         "ORDER BY 1 ASC, 2 ASC");
}

Movements dayMovements(const QSqlDatabase &db, const QDate &day)
{
    return db.isOpen() ? dayMovements(db, day, CashBankLedgers::headTable(db), CashBankLedgers::SpeltNames::load(db))
                       : Movements();
}

DayBook load(const QSqlDatabase &db, const QDate &day)
{
    DayBook book;
    book.day = day;
    // A closed database gives a book with only the day set: no rows, and zero brought forward,
    // totals and closing.
    if (!db.isOpen())
        return book;
    const CashBankLedgers::HeadTable heads = CashBankLedgers::headTable(db);
    const CashBankLedgers::SpeltNames spelt = CashBankLedgers::SpeltNames::load(db);
    book.broughtForward = broughtForward(db, day, heads, spelt);
    book.movements = dayMovements(db, day, heads, spelt);
    // Each figure is its exact sum, rounded as it is shown.
    MoneySum running = book.broughtForward.balance();
    MoneySum outgoing, incoming;
    book.runningPaise.reserve(book.movements.rows.size());
    for (const Movement &movement : std::as_const(book.movements.rows)) {
        running += movement.in - movement.out;
        book.runningPaise << running.paise();
        outgoing += movement.out;
        incoming += movement.in;
    }
    book.outgoingPaise = outgoing.paise();
    book.incomingPaise = incoming.paise();
    book.closingPaise = running.paise();
    return book;
}

double closingBalance(const QSqlDatabase &db, const QDate &day)
{
    // Reads the whole book, movements included, to take only its closing.
    return fromPaise(load(db, day).closingPaise);
}

QString outgoingLabel(qint64 paise)
{
    // The prefixes hold "₹" and are read as UTF-8; labelFigure strips the same constant, which
    // lets the export read the figure back from the shown label.
    return QString::fromUtf8(kOutgoingPrefix) + formatMoney(fromPaise(paise));
}

QString incomingLabel(qint64 paise)
{
    return QString::fromUtf8(kIncomingPrefix) + formatMoney(fromPaise(paise));
}

QString labelFigure(const QString &label, const char *prefix)
{
    const QString start = QString::fromUtf8(prefix);
    // A label without this prefix is returned whole rather than cut at the wrong place.
    return label.startsWith(start) ? label.mid(start.size()) : label;
}

QString exportFileName(const QDate &day)
{
    return QStringLiteral("DayBook_Report_%1.csv").arg(toStoredDate(day));
}

QList<SpreadsheetRow> csvRecords(const QList<QStringList> &tableRows, const QString &outgoingFigure,
                                 const QString &incomingFigure)
{
    QList<SpreadsheetRow> records;
    records.reserve(tableRows.size() + 3);
    records << spreadsheetRow(columnHeaders());
    // Marks the outgoing, incoming and balance columns as figures; every other cell stays text.
    records << spreadsheetRows(tableRows, {ColOutgoing, ColIncoming, ColBalance});
    records << SpreadsheetRow();
    // Eight fields, one per Column, with "TOTALS:" under the narration and each figure under its
    // own column.
    records << SpreadsheetRow{QString(), QString(), QString(), QString(), QStringLiteral("TOTALS:"),
                              SpreadsheetCell::figure(outgoingFigure), SpreadsheetCell::figure(incomingFigure), QString()};
    return records;
}

} // namespace DayBookData
