// The live balance of a ledger: its signed opening, every voucher line on it and, for the cash ledger, the fees.
#include "accounts/ledgerbalance.h"

#include "accounts/bookledgers.h"
#include "accounts/headlines.h"
#include "accounts/ledgertotals.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/textformat.h"

#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace LedgerBalance {

namespace {

QString asOnText(const QDate &asOn)
{
    return toStoredDate(asOn.isValid() ? asOn : Clock::today());
}

} // namespace

bool isCreditSide(const QString &side)
{
    return side.contains(QLatin1String("Liability"), Qt::CaseInsensitive)
        || side.trimmed().compare(QLatin1String("Cr"), Qt::CaseInsensitive) == 0;
}

double signedOpening(double amount, const QString &side)
{
    const double magnitude = std::fabs(amount);
    return isCreditSide(side) ? -magnitude : magnitude;
}

namespace {

// The sums of the lines under any of the names (the first is the ledger's).
Movement movementOf(const QSqlDatabase &db, const QStringList &names, const QDate &asOn)
{
    Movement movement;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The vouchers not yet due are few and found by the date index, so the
    // ledger's own lines are still summed from their index alone. A header
    // without a date is no day on or before any day, as in the day book.
    const QString sql = QStringLiteral("SELECT COALESCE(SUM(debit_amt),0), COALESCE(SUM(credit_amt),0) FROM voucher_details "
                                       "WHERE %1 AND (voucher_no IS NULL OR voucher_no NOT IN ("
                                       "SELECT voucher_no FROM voucher_headers WHERE voucher_no IS NOT NULL AND "
                                       "(voucher_date > :asOn OR voucher_date IS NULL)))")
                            .arg(HeadLines::oneOfNames(QStringLiteral("account_name"), QStringLiteral(":head"),
                                                       names.size()));
    if (!query.prepare(sql))
        return movement;
    for (const auto &name : HeadLines::nameBindings(QStringLiteral(":head"), names))
        query.bindValue(name.first, name.second);
    query.bindValue(QStringLiteral(":asOn"), asOnText(asOn));
    if (!query.exec() || !query.next())
        return movement;
    movement.ok = true;
    movement.debits = query.value(0).toDouble();
    movement.credits = query.value(1).toDouble();
    return movement;
}

} // namespace

Movement voucherMovement(const QSqlDatabase &db, const QString &ledgerName, const QDate &asOn,
                         const HeadLines::Spellings *spellings)
{
    if (!db.isOpen())
        return Movement();
    return movementOf(db, HeadLines::Spellings::namesOf(db, ledgerName, spellings), asOn);
}

bool receivesFees(const QString &ledgerName)
{
    return ledgerName == QLatin1String(BookLedgers::kFeeCashLedger);
}

QString feesUpToSql()
{
    return QStringLiteral("SELECT (SELECT COALESCE(SUM(paid_amount), 0) FROM fee_receipts) - "
                          "(SELECT COALESCE(SUM(paid_amount), 0) FROM fee_receipts WHERE date > :asOn OR date IS NULL)");
}

double feeCollections(const QSqlDatabase &db, const QDate &asOn)
{
    if (!db.isOpen() || !hasTable(db, QStringLiteral("fee_receipts")))
        return 0.0;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(feesUpToSql()))
        return 0.0;
    query.bindValue(QStringLiteral(":asOn"), asOnText(asOn));
    if (!query.exec() || !query.next())
        return 0.0;
    return query.value(0).toDouble();
}

double allFeeCollections(const QSqlDatabase &db, bool *ok)
{
    if (ok)
        *ok = false;
    if (!db.isOpen())
        return 0.0;
    if (!hasTable(db, QStringLiteral("fee_receipts"))) {
        if (ok)
            *ok = true;
        return 0.0;
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT COALESCE(SUM(paid_amount), 0) FROM fee_receipts")) || !query.next())
        return 0.0;
    if (ok)
        *ok = true;
    return query.value(0).toDouble();
}

namespace {

// What the running totals read for a ledger as on a day: every voucher line
// on it dated up to the day or without a header, and on the cash ledger the
// receipts dated up to the day.
LedgerTotals::Reading totalsReading(const QStringList &names, const QDate &asOn)
{
    const QString &ledgerName = names.constFirst();
    LedgerTotals::Reading reading;
    reading.name = ledgerName;
    reading.otherNames = names.mid(1);
    reading.day = asOn.isValid() ? asOn : Clock::today();
    reading.withUnheaded = true;
    reading.withFees = receivesFees(ledgerName);
    return reading;
}

} // namespace

double liveBalance(const QSqlDatabase &db, const QString &ledgerName, double openingAmount, const QString &side,
                   const QDate &asOn, const HeadLines::Spellings *spellings)
{
    if (!db.isOpen())
        return 0.0;
    const QStringList names = HeadLines::Spellings::namesOf(db, ledgerName, spellings);
    // The stored amounts added as they are, the total rounded once.
    MoneySum balance = MoneySum::ofRupees(signedOpening(openingAmount, side));
    // The running totals, flat however long the history; the rows
    // themselves while the totals cannot say.
    if (const auto kept = LedgerTotals::sums(db, totalsReading(names, asOn)))
        return fromPaise((balance + MoneySum::ofPaise(kept->netPaise())).paise());
    const Movement movement = movementOf(db, names, asOn);
    balance += MoneySum::ofRupees(movement.debits) - MoneySum::ofRupees(movement.credits);
    if (receivesFees(ledgerName))
        balance += MoneySum::ofRupees(feeCollections(db, asOn));
    return fromPaise(balance.paise());
}

namespace {

// The balance as on the day and what each later day moves it by, summed
// from the rows: one statement reads the ledger's lines all told, then what
// of them is dated after the day, day by day (in the date index's order),
// and what has no date at all; on the cash ledger the fee receipts likewise.
// The balance as on the day is the whole less what comes later or never, so
// the ledger's lines are read once from their index with no test per line,
// and what lies ahead is read once for both figures. A line whose voucher
// has no header counts from the start, as in liveBalance.
bool outlookFromRows(const QSqlDatabase &db, const QStringList &names, bool fees, const QDate &asOn, MoneySum *held,
                     QMap<QString, MoneySum> *later, QString *error)
{
    const auto onLedger = [&names](const QString &column) {
        return HeadLines::oneOfNames(column, QStringLiteral(":head"), names.size());
    };
    QString sql = QStringLiteral(
        "SELECT 0, NULL, (SELECT COALESCE(SUM(debit_amt), 0) - COALESCE(SUM(credit_amt), 0) FROM voucher_details "
        "WHERE %1)").arg(onLedger(QStringLiteral("account_name")));
    sql += fees ? QStringLiteral(", (SELECT COALESCE(SUM(paid_amount), 0) FROM fee_receipts), "
                                 "(SELECT COALESCE(SUM(paid_amount), 0) FROM fee_receipts WHERE date IS NULL)")
                : QStringLiteral(", 0, 0");
    sql += QStringLiteral(
        " UNION ALL SELECT 1, h.voucher_date, SUM(d.debit_amt - d.credit_amt), 0, 0 FROM voucher_headers h "
        "CROSS JOIN voucher_details d ON d.voucher_no = h.voucher_no AND %1 "
        "WHERE h.voucher_date > :asOn GROUP BY h.voucher_date"
        " UNION ALL SELECT 1, NULL, SUM(d.debit_amt - d.credit_amt), 0, 0 FROM voucher_headers h "
        "CROSS JOIN voucher_details d ON d.voucher_no = h.voucher_no AND %1 "
        "WHERE h.voucher_date IS NULL").arg(onLedger(QStringLiteral("d.account_name")));
    if (fees)
        sql += QStringLiteral(" UNION ALL SELECT 2, date, SUM(paid_amount), 0, 0 FROM fee_receipts "
                              "WHERE date > :asOn GROUP BY date");
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        *error = query.lastError().text();
        return false;
    }
    for (const auto &name : HeadLines::nameBindings(QStringLiteral(":head"), names))
        query.bindValue(name.first, name.second);
    query.bindValue(QStringLiteral(":asOn"), asOnText(asOn));
    if (!query.exec()) {
        *error = query.lastError().text();
        return false;
    }
    while (query.next()) {
        const int part = query.value(0).toInt();
        const MoneySum amount = MoneySum::ofRupees(query.value(2).toDouble());
        if (part == 0) {
            *held += amount + MoneySum::ofRupees(query.value(3).toDouble())
                - MoneySum::ofRupees(query.value(4).toDouble());
            continue;
        }
        *held -= amount;   // later, or never: not yet held on the day
        if (!query.value(1).isNull())
            (*later)[query.value(1).toString()] += amount;
    }
    if (query.lastError().isValid()) {
        *error = query.lastError().text();
        return false;
    }
    return true;
}

} // namespace

Outlook balanceOutlook(const QSqlDatabase &db, const QString &ledgerName, double openingAmount, const QString &side,
                       const QDate &asOn, const HeadLines::Spellings *spellings)
{
    Outlook outlook;
    if (!db.isOpen()) {
        outlook.error = QStringLiteral("The database is not open.");
        return outlook;
    }
    const QStringList names = HeadLines::Spellings::namesOf(db, ledgerName, spellings);
    // Each day's balance is its exact sum, rounded once.
    MoneySum held = MoneySum::ofRupees(signedOpening(openingAmount, side));
    QList<std::pair<QString, MoneySum>> later; // day -> what the day moves, in day order
    if (const auto kept = LedgerTotals::outlook(db, totalsReading(names, asOn))) {
        held += MoneySum::ofPaise(kept->asOnPaise);
        for (const auto &[day, moves] : kept->laterDays)
            later.append({day, MoneySum::ofPaise(moves)});
    } else {
        const bool fees = receivesFees(ledgerName) && hasTable(db, QStringLiteral("fee_receipts"));
        QMap<QString, MoneySum> days;
        if (!outlookFromRows(db, names, fees, asOn, &held, &days, &outlook.error))
            return outlook;
        for (auto day = days.cbegin(); day != days.cend(); ++day)
            later.append({day.key(), day.value()});
    }

    outlook.ok = true;
    outlook.asOnPaise = held.paise();
    MoneySum running = held;
    for (const auto &[day, moves] : std::as_const(later)) {
        running += moves;
        const qint64 balance = running.paise();
        if (outlook.lowestDay.isEmpty() || balance < outlook.lowestPaise) {
            outlook.lowestDay = day;
            outlook.lowestPaise = balance;
        }
    }
    return outlook;
}

Opening readOpening(const QSqlDatabase &db, const QString &ledgerName)
{
    Opening opening;
    if (!db.isOpen())
        return opening;
    const bool heads = hasTable(db, QStringLiteral("account_heads"));
    const QString nameColumn = heads ? QStringLiteral("head_name") : QStringLiteral("account_name");
    const QString sql = QStringLiteral("SELECT COALESCE(opening_balance,0), COALESCE(%1,'') FROM %2 WHERE %3=:name LIMIT 1")
                            .arg(heads ? QStringLiteral("balance_type") : QStringLiteral("opening_type"),
                                 heads ? QStringLiteral("account_heads") : QStringLiteral("accounts"), nameColumn);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return opening;
    query.bindValue(QStringLiteral(":name"), ledgerName);
    if (!query.exec() || !query.next())
        return opening;
    opening.found = true;
    opening.amount = query.value(0).toDouble();
    opening.side = query.value(1).toString().trimmed();
    return opening;
}

NamedLedger ledgerNamed(const QSqlDatabase &db, const QString &name)
{
    NamedLedger ledger{name, readOpening(db, name)};
    if (ledger.opening.found)
        return ledger;
    const HeadLines::HeadMatch head = HeadLines::findHead(db, name);
    if (head.found && head.name != name)
        ledger = NamedLedger{head.name, readOpening(db, head.name)};
    return ledger;
}

double liveBalanceOf(const QSqlDatabase &db, const QString &ledgerName, const QDate &asOn)
{
    const Opening opening = readOpening(db, ledgerName);
    return liveBalance(db, ledgerName, opening.amount, opening.side, asOn);
}

bool ensureBalanceIndex(const QSqlDatabase &db)
{
    // The voucher number sits in the index beside the amounts so that every
    // read of a ledger's lines joined to their vouchers (balances, ledger
    // statements, the statements' sums per ledger) is answered from the index
    // alone. An index of the name and amounts only made those joins fetch
    // each line from the table in name order, several times slower than no
    // index at all on a large book; it is replaced where an earlier version
    // left it.
    QSqlQuery query(db);
    return query.exec(QStringLiteral("DROP INDEX IF EXISTS idx_voucher_details_account_amounts"))
        && query.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_voucher_details_account_lines "
                                     "ON voucher_details (account_name, voucher_no, debit_amt, credit_amt)"));
}

QString balanceText(double balance)
{
    const qint64 paise = toPaise(balance);
    return formatMoney(fromPaise(paise < 0 ? -paise : paise))
        + (paise >= 0 ? QStringLiteral(" Dr") : QStringLiteral(" Cr"));
}

} // namespace LedgerBalance
