// The opening-balance screen's SQL and rules: the account list, the openings grid, checking and writing an opening.
#include "accounts/openingbalancedata.h"

#include "accounts/ledgerbalance.h"
#include "accounts/ledgerstore.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/textformat.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace OpeningBalanceData {

QStringList columnStatements()
{
    // New columns default to 0.00 and 'Dr', the same values loadOpenings puts in place of NULLs.
    return {QStringLiteral("ALTER TABLE accounts ADD COLUMN opening_balance REAL DEFAULT 0.00"),
            QStringLiteral("ALTER TABLE accounts ADD COLUMN opening_type TEXT DEFAULT 'Dr'")};
}

QStringList loadAccountNames(const QSqlDatabase &db)
{
    QStringList names;
    QSqlQuery query(db);
    // Forward-only, because the rows are read once, in order.
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT account_name FROM accounts ORDER BY account_name ASC")))
        return names;
    while (query.next())
        names << query.value(0).toString().trimmed();
    return names;
}

QList<OpeningRow> loadOpenings(const QSqlDatabase &db, bool *ok)
{
    QList<OpeningRow> rows;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const bool read = query.exec(QStringLiteral(
        "SELECT account_name, account_type, COALESCE(opening_balance, 0.00), COALESCE(opening_type, 'Dr') "
        "FROM accounts ORDER BY account_name ASC"));
    // ok is set before any row is read, whether the query succeeded or not.
    if (ok)
        *ok = read;
    if (!read)
        return rows;
    while (query.next()) {
        rows << OpeningRow{query.value(0).toString().trimmed(), query.value(1).toString().trimmed(),
                           query.value(2).toDouble(), query.value(3).toString().trimmed()};
    }
    return rows;
}

bool parseOpeningAmount(const QString &text, double *amount)
{
    // "inf", "nan" and figures too large to hold are refused with the rest,
    // and so are a third decimal and an exponent, never rounded or scaled.
    const MoneyText read = readFieldAmount(text, kLargestAmountPaise);
    if (!read.isAmount())
        return false;
    *amount = fromPaise(read.paise);
    return true;
}

QString sideOf(const QString &balanceTypeText)
{
    // Any text containing "Dr" gives "Dr"; every other text, including an empty one, gives "Cr".
    return balanceTypeText.contains(QLatin1String("Dr")) ? QStringLiteral("Dr") : QStringLiteral("Cr");
}

QString headBalanceTypeFor(const QString &side)
{
    return QString::fromLatin1(side == QLatin1String("Cr") ? LedgerBalance::kLiabilityType : LedgerBalance::kAssetType);
}

SaveOutcome saveOpening(const QSqlDatabase &db, const QString &name, double amount, const QString &side)
{
    SaveOutcome outcome;
    // Every early return below leaves the transaction uncommitted, so commit is reached only when
    // each update has run.
    ScopedTransaction transaction(db);
    if (!transaction.isActive()) {
        outcome.error = transaction.errorText();
        return outcome;
    }

    QSqlQuery update(db);
    update.prepare(QStringLiteral("UPDATE accounts SET opening_balance = :amt, opening_type = :type "
                                  "WHERE account_name = :name"));
    update.bindValue(QStringLiteral(":amt"), amount);
    update.bindValue(QStringLiteral(":type"), side);
    update.bindValue(QStringLiteral(":name"), name);
    if (!update.exec()) {
        outcome.error = update.lastError().text();
        return outcome;
    }
    // Zero rows means no account has that exact name. The status becomes NoSuchAccount with no
    // error text.
    if (update.numRowsAffected() <= 0) {
        outcome.status = SaveOutcome::NoSuchAccount;
        return outcome;
    }

    // The heads are the record the accounts table is copied from; an
    // opening written only into the copy would be undone by the next copy.
    if (hasTable(db, QStringLiteral("account_heads"))) {
        QSqlQuery head(db);
        head.prepare(QStringLiteral("UPDATE account_heads SET opening_balance = :amt, balance_type = :baltype, "
                                    "updated_at = :updated WHERE head_name = :name"));
        head.bindValue(QStringLiteral(":amt"), amount);
        // The head stores the asset or liability type rather than "Dr" or "Cr".
        head.bindValue(QStringLiteral(":baltype"), headBalanceTypeFor(side));
        head.bindValue(QStringLiteral(":updated"), Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        head.bindValue(QStringLiteral(":name"), name);
        // A head update that matches no row is not an error; the accounts row alone is kept and
        // committed.
        if (!head.exec()) {
            outcome.error = head.lastError().text();
            return outcome;
        }
    }

    if (!transaction.commit()) {
        outcome.error = transaction.errorText();
        return outcome;
    }
    // Saved is set only after the commit succeeds; every other path keeps the default, Failed, or
    // NoSuchAccount.
    outcome.status = SaveOutcome::Saved;
    return outcome;
}

} // namespace OpeningBalanceData
