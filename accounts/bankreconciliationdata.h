// The bank reconciliation's SQL and rules: bank ledgers, the book and cleared balances, the uncleared lines, saving clearing dates.
#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// For one bank ledger, as on a day: the book balance is its signed opening
// plus every line of it (debit in, credit out) dated up to the day, cleared
// or not; the cleared bank balance is the opening plus the cleared lines
// only. Every voucher with a header row counts, whatever its number ("VCH-",
// salary "PRL-" and advance "ADV-" lines paid from the bank alike); lines
// without a header are not seen. A voucher dated after the day (a post-dated
// cheque) is not yet in the book, as in every other reader, so it is neither
// counted nor listed until its day.
namespace BankReconciliationData {

// The column the screen adds to files made before it existed; fails
// harmlessly when it is there.
QString clearDateColumnStatement();

// The ledgers whose group contains "Bank" (ASCII letters in any case), by
// name, trimmed. ok is false when the read failed.
QStringList loadBankLedgers(const QSqlDatabase &db, bool *ok = nullptr);

// A line is cleared when its clearing date, blanks removed, is not empty,
// not "0000-00-00" and contains "-".
bool isCleared(const QString &clearDate);

// The opening is on the credit side only when its side is exactly "Cr".
bool isCreditOpening(const QString &side);

// The grid's columns; column 0 (the line id) is hidden.
enum Column { ColId, ColDate, ColNumber, ColNarration, ColDebit, ColCredit, ColClearDate, ColumnCount };
QStringList columnHeaders();

// One uncleared line as the grid shows it.
struct Line
{
    qint64 id = 0;
    QString date;        // "dd-MM-yyyy"; empty when the stored date is not "yyyy-MM-dd"
    QString number;      // trimmed
    QString narration;   // trimmed
    qint64 debitPaise = 0;
    qint64 creditPaise = 0;
};

struct Reconciliation
{
    bool ok = false;
    QString error;       // the driver's text when the line read failed
    qint64 bookPaise = 0;
    qint64 clearedPaise = 0;
    QList<Line> uncleared;   // in voucher date order
};
// An invalid day is today.
Reconciliation load(const QSqlDatabase &db, const QString &bankName, const QDate &asOn = QDate());

// "Balance as per Software Book: ₹ 140.00 Dr" and
// "Cleared Bank Statement Balance: ₹ 150.00 Dr" (" Cr" below 0).
QString bookLabel(qint64 paise);
QString bankLabel(qint64 paise);
// An amount cell: two decimals when above 0, otherwise "-".
QString amountText(qint64 paise);

// One grid row's typed clearing date.
struct ClearDate
{
    int row = 0;         // the row's position counted from 1
    qint64 lineId = 0;
    QString text;        // as typed
};

struct SaveOutcome
{
    enum Status { Saved, NothingToSave, InvalidDate, Failed };
    Status status = Failed;
    int updated = 0;
    int invalidRow = 0;  // InvalidDate: the first row whose date does not read as "yyyy-MM-dd"
    QString error;       // Failed: the driver's text
};

// Writes the typed dates (blanks removed; empty ones skipped) in one
// transaction: all of them, or none when a date does not read as
// "yyyy-MM-dd" or a write fails. NothingToSave when no date was typed.
SaveOutcome saveClearDates(const QSqlDatabase &db, const QList<ClearDate> &dates);

} // namespace BankReconciliationData
