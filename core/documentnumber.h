// Settling a proposed document number (receipt, voucher) inside the write transaction that stores it.
#pragma once

#include <QString>

class QSqlDatabase;

#include <functional>
#include <optional>

// The numbers the program offers ("TXN-260314-0058", "VCH-202604-0042",
// "PRL-MAR26-36000123") are proposals shown on screen: another desk on the
// same file may store one of them first. The writer settles the number
// inside its write transaction (the write lock already held, so nothing can
// change between the look and the insert): the proposal when it is free,
// otherwise the next free number of the same rule.
namespace DocumentNumber {

// A number split before its trailing counter: "VCH-202604-0042" gives the
// prefix "VCH-202604-", the counter 42 and the width 4 (the counter's
// digits when written with leading zeros, else 1); "TC/2026/008" gives
// "TC/2026/", 8 and 3. ok is false when the number does not end in digits
// after a "-" or "/".
struct Parts
{
    bool ok = false;
    QString prefix;
    qint64 counter = 0;
    int width = 1;
};
Parts split(const QString &number);

// The prefix with another counter, padded to the same width.
QString withCounter(const Parts &parts, qint64 counter);

// A number of the rule whose numbers begin with `ruleStart` ("TXN-") under
// another prefix, its counter kept ("TXN-260430-0001" under "TXN-260501-"
// gives "TXN-260501-0001"): a number offered for one day or month, stored
// for another. Any other text as it is.
QString withPrefix(const QString &number, const QString &ruleStart, const QString &prefix);

// Whether a number is held by a stored row; nothing when the look-up failed.
using TakenCheck = std::function<std::optional<bool>(const QString &number)>;

struct Settled
{
    bool ok = false;
    QString number;   // the number to store
    QString error;    // the driver's text of a failed look-up
};

// The proposal when isTaken says it is free; otherwise the first free number
// counting up from the larger of ruleCounter() (what the number's own rule
// gives now, e.g. the highest id plus one; asked only when the proposal is
// taken) and the proposal's counter plus
// one. A proposal without a trailing counter is returned as it is when free
// and refused (ok false, empty error) when taken.
Settled settle(const QString &proposed, const std::function<qint64()> &ruleCounter, const TakenCheck &isTaken);

// The same, looking a number up with lookSql on the connection: a
// "SELECT 1 FROM ... WHERE <number column> = ? LIMIT 1" whose one bound
// value is the number (one search of that column's index). A failed look-up
// gives the driver's text in error.
Settled settle(const QSqlDatabase &db, const QString &lookSql, const QString &proposed,
               const std::function<qint64()> &ruleCounter);

} // namespace DocumentNumber
