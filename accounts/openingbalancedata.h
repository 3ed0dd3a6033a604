// The opening-balance screen's SQL and rules: the account list, the openings grid, checking and writing an opening.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace OpeningBalanceData {

// The two columns the screen adds to the ledger accounts table when missing.
QStringList columnStatements();

// Every account name in name order, trimmed; empty when the read fails.
QStringList loadAccountNames(const QSqlDatabase &db);

// One grid row: name and group trimmed, a NULL opening read as 0 and a NULL
// side as "Dr".
struct OpeningRow
{
    QString name;
    QString group;
    double opening = 0.0;
    QString side;
};
// ok is false (and the rows empty) when the read fails.
QList<OpeningRow> loadOpenings(const QSqlDatabase &db, bool *ok = nullptr);

// The typed opening, read as every amount field is read (readFieldAmount:
// grouping commas taken, "1,500" is 1500). False when the text is no amount,
// has a minus, an exponent ("1e3") or a third decimal ("45250.759"), or is
// too large to hold; 0 is accepted.
bool parseOpeningAmount(const QString &text, double *amount);

// "Dr" when the chosen side's text contains "Dr", otherwise "Cr".
QString sideOf(const QString &balanceTypeText);

// The head side that goes with an account side: "Dr" is the asset side,
// "Cr" the liability side.
QString headBalanceTypeFor(const QString &side);

struct SaveOutcome
{
    enum Status { Saved, NoSuchAccount, Failed };
    Status status = Failed;
    QString error;   // the driver's text when Failed
};

// Writes the opening and its side to the ledger account of that exact name
// and, in the same transaction, to the ledger head of that name (opening,
// balance type and updated time), so that the next copy of the heads into
// the accounts table keeps it. NoSuchAccount (nothing written) when no
// account has the name.
SaveOutcome saveOpening(const QSqlDatabase &db, const QString &name, double amount, const QString &side);

} // namespace OpeningBalanceData
