// Settling a proposed document number (receipt, voucher) inside the write transaction that stores it.
#include "core/documentnumber.h"

#include "core/preparedstatements.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace DocumentNumber {

// The later of the last "-" and the last "/" splits the number. For "TC/2026/008" there is no "-",
// the "/" is at index 7, the tail is "008", and the result is counter 8, width 3.
Parts split(const QString &number)
{
    Parts parts;
    const int dash = std::max(number.lastIndexOf(QLatin1Char('-')), number.lastIndexOf(QLatin1Char('/')));
    // A number without a separator, or one that ends in its separator (such as "VCH-"), stays not
    // ok.
    if (dash < 0 || dash == number.size() - 1)
        return parts;
    const QString tail = number.mid(dash + 1);
    // Eighteen digits still fit a 64-bit counter.
    if (tail.size() > 18 || !std::all_of(tail.cbegin(), tail.cend(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        }))
        return parts;
    parts.ok = true;
    parts.prefix = number.left(dash + 1);
    parts.counter = tail.toLongLong();
    // A tail with no leading zero gets width 1, so "X-42" at counter 100 gives "X-100". "0042"
    // keeps width 4, and at counter 10000 it still prints all five digits.
    parts.width = tail.startsWith(QLatin1Char('0')) ? int(tail.size()) : 1;
    return parts;
}

QString withCounter(const Parts &parts, qint64 counter)
{
    // The width is only a minimum, filled with zeros on the left, so a wider counter is never cut
    // short.
    return parts.prefix + QStringLiteral("%1").arg(counter, parts.width, 10, QLatin1Char('0'));
}

QString withPrefix(const QString &number, const QString &ruleStart, const QString &prefix)
{
    Parts parts = split(number);
    // Text that does not split, or is not of this rule, comes back unchanged.
    if (!parts.ok || !number.startsWith(ruleStart))
        return number;
    const qint64 counter = parts.counter;
    parts.prefix = prefix;
    return withCounter(parts, counter);
}

Settled settle(const QString &proposed, const std::function<qint64()> &ruleCounter, const TakenCheck &isTaken)
{
    Settled settled;
    std::optional<bool> taken = isTaken(proposed);
    // A failed look-up gives ok false, and this overload leaves error empty.
    if (!taken)
        return settled;
    if (!*taken) {
        settled.ok = true;
        settled.number = proposed;
        return settled;
    }
    // Worked example: "VCH-202604-0042" is taken and ruleCounter() gives 40, so the search starts
    // at 43. If ruleCounter() gives 50, it starts at 50.
    const Parts parts = split(proposed);
    if (!parts.ok)
        return settled;
    // Numbers typed or kept from earlier versions may lie above the rule's
    // counter; the loop walks past them one look-up each.
    for (qint64 counter = std::max(ruleCounter ? ruleCounter() : 0, parts.counter + 1);; ++counter) {
        // Each candidate keeps the proposal's prefix and width.
        const QString candidate = withCounter(parts, counter);
        taken = isTaken(candidate);
        if (!taken)
            return settled;
        if (!*taken) {
            settled.ok = true;
            settled.number = candidate;
            return settled;
        }
    }
}

Settled settle(const QSqlDatabase &db, const QString &lookSql, const QString &proposed,
               const std::function<qint64()> &ruleCounter)
{
    // One look-up at every document saved: kept prepared.
    QString error;
    // When look is null, every look-up returns nothing, so settle fails at the first one.
    QSqlQuery *look = PreparedStatements::query(db, lookSql, &error);
    Settled settled = settle(proposed, ruleCounter, [look, &error](const QString &number) -> std::optional<bool> {
        if (!look)
            return std::nullopt;
        look->bindValue(0, number);
        if (!look->exec()) {
            error = look->lastError().text();
            return std::nullopt;
        }
        // Any row returned means the number is held. finish releases the result so that the same
        // prepared query can be bound again for the next candidate.
        const bool taken = look->next();
        look->finish();
        return taken;
    });
    // The error is copied only on failure. A taken proposal without a trailing counter fails with
    // an empty error.
    if (!settled.ok)
        settled.error = error;
    return settled;
}

} // namespace DocumentNumber
