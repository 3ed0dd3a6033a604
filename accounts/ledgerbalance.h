// The live balance of a ledger: its signed opening, every voucher line on it and, for the cash ledger, the fees.
#pragma once

#include "accounts/headlines.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// Every screen that shows what a cash or bank ledger holds right now (the
// ledger heads, voucher entry, the payment sources of staff advances, the
// books) takes the figure from here, so that all of them agree.
//
// A balance is one signed number: positive on the debit side (money held),
// negative on the credit side. It adds the stored amounts as they are and
// rounds the total to the paisa once (MoneySum), as every book does.
//
// A balance is as on a day, today unless another is given: a voucher dated
// after it (a post-dated cheque) or a fee receipt dated after it is not yet
// money held, as the day book, the ledger statements and the statements
// count it. Dates are compared as stored "yyyy-MM-dd" text, as those do.
//
// The figures come from the ledgers' running totals (LedgerTotals), which
// hold them per day and month, so a balance costs the same however long the
// school's history; the voucher lines and receipts are summed only while the
// totals cannot say exactly.
namespace LedgerBalance {

// The two side texts the ledger heads store.
inline constexpr char kAssetType[] = "Asset/Receivable (+)";
inline constexpr char kLiabilityType[] = "Liability/Payable (-)";

// True when an opening of this side stands on the credit side: the side text
// contains "Liability" (any letter case), as the heads store it, or is "Cr"
// (any letter case), as the ledger accounts table stores it.
bool isCreditSide(const QString &side);

// The opening with the sign of its side: minus its magnitude on the credit
// side, plus its magnitude otherwise. The stored sign is not used.
double signedOpening(double amount, const QString &side);

// A ledger's voucher lines are those under its exact name, which the file
// keeps every line of a head under (HeadLines), and those another program
// wrote meanwhile under another spelling of it (HeadLines::Spellings, read
// by each call unless the caller gives them, read once for many ledgers).
//
// The sums of a ledger's voucher lines, of every voucher whatever its number
// (salary and advance vouchers included) that is not dated after the day;
// a line whose voucher has no header row has no date and counts. An invalid
// day is today. ok is false when the read failed; the sums are then 0.
struct Movement
{
    bool ok = false;
    double debits = 0.0;
    double credits = 0.0;
};
Movement voucherMovement(const QSqlDatabase &db, const QString &ledgerName, const QDate &asOn = QDate(),
                         const HeadLines::Spellings *spellings = nullptr);

// Whether fee receipts count on this ledger (its name is exactly "Cash
// Account", BookLedgers::kFeeCashLedger), the one ledger on which they count
// as money received. Fee receipts post no voucher, so this ledger alone adds
// them to its balance; the name is matched exactly, never as "any ledger
// whose name mentions cash" (that counted the same fees on every such ledger).
bool receivesFees(const QString &ledgerName);

// The sum of fee receipts dated on or before :asOn, as one statement: every
// receipt (read from the narrow amount index) less those dated after the day
// or not dated at all, which the date index finds without reading the rest.
// A receipt without a date counts on no day, as in the day book.
QString feesUpToSql();

// The money received on every fee receipt dated on or before the day (an
// invalid day is today); 0 when there is no fee_receipts table or the read
// fails.
double feeCollections(const QSqlDatabase &db, const QDate &asOn = QDate());

// The money received on every fee receipt, whatever its date: post-dated and
// undated ones included, since each counts on the cash ledger from its day.
// 0 when there is no fee_receipts table; *ok (when given) is false when the
// read failed.
double allFeeCollections(const QSqlDatabase &db, bool *ok = nullptr);

// The live balance as on the day (an invalid day is today): signed opening
// + debits - credits, + the fee receipts when the ledger is the cash ledger.
// 0 when the connection is not open.
double liveBalance(const QSqlDatabase &db, const QString &ledgerName, double openingAmount, const QString &side,
                   const QDate &asOn = QDate(), const HeadLines::Spellings *spellings = nullptr);

// What a ledger holds as on a day, and the lowest it comes to at the end of
// any later day up to its last dated entry (post-dated vouchers and, on the
// cash ledger, post-dated fee receipts), read together: a payment dated on
// the day lowers every later day's balance too, so a payment the day itself
// can bear may still leave the box short on a later day. The opening is
// given as liveBalance takes it.
struct Outlook
{
    bool ok = false;
    QString error;             // the driver's text when the read failed
    qint64 asOnPaise = 0;      // the balance as on the day
    // The first later day on which the balance is lowest, as stored
    // ("yyyy-MM-dd"); empty when nothing dated after the day moves the ledger.
    QString lowestDay;
    qint64 lowestPaise = 0;    // the balance at the end of lowestDay
};
Outlook balanceOutlook(const QSqlDatabase &db, const QString &ledgerName, double openingAmount, const QString &side,
                       const QDate &asOn, const HeadLines::Spellings *spellings = nullptr);

// A ledger's stored opening, for callers that know only the name: from
// account_heads when that table exists, otherwise from the ledger accounts
// table (accounts). found is false when no row has the name.
struct Opening
{
    bool found = false;
    double amount = 0.0;
    QString side;   // balance_type of a head, or opening_type ("Dr"/"Cr") of an account
};
Opening readOpening(const QSqlDatabase &db, const QString &ledgerName);

// The ledger a name typed or chosen by the operator stands for, with its
// opening: the head of exactly that name (read first: most callers give
// one), else the active head spelled like it (HeadLines::findHead); a name
// that is no head is read as it is.
struct NamedLedger
{
    QString name;   // the ledger's name as its lines carry it
    Opening opening;
};
NamedLedger ledgerNamed(const QSqlDatabase &db, const QString &name);

// readOpening() and liveBalance() in one: 0 opening when the ledger is unknown.
double liveBalanceOf(const QSqlDatabase &db, const QString &ledgerName, const QDate &asOn = QDate());

// The index that lets a ledger's sums be read from the index alone, without
// touching every voucher line. Idempotent.
bool ensureBalanceIndex(const QSqlDatabase &db);

// "1200.00 Cr": the magnitude with two decimals, then "Dr" for 0 or more and
// "Cr" below 0.
QString balanceText(double balance);

} // namespace LedgerBalance
