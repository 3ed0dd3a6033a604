// The bank reconciliation's SQL and rules: bank ledgers, the book and cleared balances, the uncleared lines, saving clearing dates.
#include "accounts/bankreconciliationdata.h"

#include "accounts/headlines.h"
#include "accounts/ledgerbalance.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/textformat.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace BankReconciliationData {

QString clearDateColumnStatement()
{
    // The empty default makes every line already in the file read as uncleared to isCleared.
    return QStringLiteral("ALTER TABLE voucher_details ADD COLUMN bank_clear_date TEXT DEFAULT ''");
}

QStringList loadBankLedgers(const QSqlDatabase &db, bool *ok)
{
    QStringList names;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // A closed database counts as a failed read: ok is false and the list is empty.
    const bool ran = db.isOpen()
        && query.exec(QStringLiteral(
            "SELECT account_name FROM accounts WHERE account_type LIKE '%Bank%' ORDER BY account_name ASC"));
    if (ok)
        *ok = ran;
    if (!ran)
        return names;
    while (query.next())
        names << query.value(0).toString().trimmed();
    return names;
}

bool isCleared(const QString &clearDate)
{
    const QString date = clearDate.trimmed();
    // "2026-06-15" counts as cleared, while "", "   ", "0000-00-00" and "15/06/2026" do not; the
    // text is not otherwise checked as a date here.
    return !date.isEmpty() && date != QLatin1String("0000-00-00") && date.contains(QLatin1Char('-'));
}

bool isCreditOpening(const QString &side)
{
    // Any other text, "cr" or an empty side included, leaves the opening on the debit side.
    return side == QLatin1String("Cr");
}

QStringList columnHeaders()
{
    return {QStringLiteral("TXN ID"),
            QStringLiteral("Voucher Date"),
            QStringLiteral("Voucher No"),
            QStringLiteral("Narration / Remarks"),
            QStringLiteral("Debit (Dr ₹)"),
            QStringLiteral("Credit (Cr ₹)"),
            QStringLiteral("Bank Clear Date (YYYY-MM-DD)")};
}

namespace {

// The stored rupee opening becomes a MoneySum, negated on the credit side: 500.00 Cr gives minus
// 500.00. A failed prepare or read, or no account of that name, gives a zero opening and no error.
MoneySum signedOpening(const QSqlDatabase &db, const QString &bankName)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT COALESCE(opening_balance, 0.00), COALESCE(opening_type, 'Dr') "
                                      "FROM accounts WHERE account_name = :name")))
        return MoneySum();
    query.bindValue(QStringLiteral(":name"), bankName);
    if (!query.exec() || !query.next())
        return MoneySum();
    const MoneySum amount = MoneySum::ofRupees(query.value(0).toDouble());
    return isCreditOpening(query.value(1).toString()) ? -amount : amount;
}

} // namespace

Reconciliation load(const QSqlDatabase &db, const QString &bankName, const QDate &asOn)
{
    Reconciliation result;
    if (!db.isOpen())
        return result;
    // Both balances add the stored amounts as they are and are rounded once.
    MoneySum book = signedOpening(db, bankName);
    // The cleared balance starts from the same opening as the book, so the two differ only by
    // uncleared lines.
    MoneySum cleared = book;

    // The bank's lines under its own name and under any other spelling of
    // it another program wrote meanwhile.
    const QStringList names = HeadLines::Spellings::load(db).namesOf(bankName);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // oneOfNames builds one placeholder per spelling, which nameBindings then binds; the inner
    // join on voucher number is what drops lines that have no header row.
    bool ran = query.prepare(QStringLiteral("SELECT d.id, h.voucher_date, h.voucher_no, d.narration, d.debit_amt, "
                                            "d.credit_amt, d.bank_clear_date FROM voucher_headers h "
                                            "JOIN voucher_details d ON h.voucher_no = d.voucher_no "
                                            "WHERE %1 AND h.voucher_date <= :asOn "
                                            "ORDER BY h.voucher_date ASC")
                                 .arg(HeadLines::oneOfNames(QStringLiteral("d.account_name"),
                                                            QStringLiteral(":bankName"), names.size())));
    if (ran) {
        for (const auto &value : HeadLines::nameBindings(QStringLiteral(":bankName"), names))
            query.bindValue(value.first, value.second);
        // The default, an invalid asOn, takes today from Clock.
        query.bindValue(QStringLiteral(":asOn"), toStoredDate(asOn.isValid() ? asOn : Clock::today()));
        ran = query.exec();
    }
    // A failed prepare or run leaves ok false with the driver's text and both balances at zero.
    if (!ran) {
        result.error = query.lastError().text();
        return result;
    }
    result.ok = true;
    while (query.next()) {
        const MoneySum debit = MoneySum::ofRupees(query.value(4).toDouble());
        const MoneySum credit = MoneySum::ofRupees(query.value(5).toDouble());
        // Every line moves the book, cleared or not; a cleared line also moves the cleared balance
        // and is not listed.
        book += debit - credit;
        if (isCleared(query.value(6).toString())) {
            cleared += debit - credit;
            continue;
        }
        // A stored date not in "yyyy-MM-dd" form reads as an invalid QDate, so the line is still
        // listed, with an empty date.
        const QDate date = QDate::fromString(query.value(1).toString(), QStringLiteral("yyyy-MM-dd"));
        result.uncleared << Line{query.value(0).toLongLong(),
                                 date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy")) : QString(),
                                 query.value(2).toString().trimmed(),
                                 query.value(3).toString().trimmed(),
                                 debit.paise(),
                                 credit.paise()};
    }
    result.bookPaise = book.paise();
    result.clearedPaise = cleared.paise();
    return result;
}

QString bookLabel(qint64 paise)
{
    return QStringLiteral("Balance as per Software Book: ₹ ") + LedgerBalance::balanceText(fromPaise(paise));
}

QString bankLabel(qint64 paise)
{
    return QStringLiteral("Cleared Bank Statement Balance: ₹ ") + LedgerBalance::balanceText(fromPaise(paise));
}

QString amountText(qint64 paise)
{
    // Zero and negative amounts both show "-": a credit line of 250.00 shows "-" under debit.
    return paise > 0 ? formatMoney(fromPaise(paise)) : QStringLiteral("-");
}

SaveOutcome saveClearDates(const QSqlDatabase &db, const QList<ClearDate> &dates)
{
    SaveOutcome outcome;
    // Every write runs inside this transaction, and each return before commit leaves it
    // uncommitted.
    ScopedTransaction transaction(db);
    // A transaction that could not start returns the default Failed status with its error text.
    if (!transaction.isActive()) {
        outcome.error = transaction.errorText();
        return outcome;
    }
    QSqlQuery update(db);
    if (!update.prepare(QStringLiteral("UPDATE voucher_details SET bank_clear_date = :cDate WHERE id = :tId"))) {
        outcome.error = update.lastError().text();
        return outcome;
    }
    for (const ClearDate &date : dates) {
        const QString text = date.text.trimmed();
        // Empty dates are skipped without counting, so a grid with nothing typed ends as
        // NothingToSave after an empty commit.
        if (text.isEmpty())
            continue;
        // The format is strict: "2026-6-15" or "15-06-2026" stops the whole save at that row, even
        // after earlier rows were updated in the transaction.
        if (!QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid()) {
            // Nothing of this save stays written.
            outcome.status = SaveOutcome::InvalidDate;
            outcome.invalidRow = date.row;
            outcome.updated = 0;
            return outcome;
        }
        update.bindValue(QStringLiteral(":cDate"), text);
        update.bindValue(QStringLiteral(":tId"), date.lineId);
        if (!update.exec()) {
            outcome.error = update.lastError().text();
            outcome.updated = 0;
            return outcome;
        }
        // A line deleted since the grid was loaded is not reconciled: the
        // save fails as a whole rather than counting it.
        if (update.numRowsAffected() < 1) {
            outcome.error = QStringLiteral("the voucher line of row %1 no longer exists.").arg(date.row);
            outcome.updated = 0;
            return outcome;
        }
        ++outcome.updated;
    }
    // A failed commit reports Failed with the count reset, since no write stays.
    if (!transaction.commit()) {
        outcome.error = transaction.errorText();
        outcome.updated = 0;
        return outcome;
    }
    // Only here can the status become Saved or NothingToSave; every earlier return keeps Failed or
    // InvalidDate.
    outcome.status = outcome.updated > 0 ? SaveOutcome::Saved : SaveOutcome::NothingToSave;
    return outcome;
}

} // namespace BankReconciliationData
