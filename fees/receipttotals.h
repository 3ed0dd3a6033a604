// The all-time sum of the fee receipts' paid amounts, kept by triggers so the dashboard need not read every receipt.
#pragma once

#include "core/schema.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace ReceiptTotals {

// The running total's table, the notes a REPLACE needs, its triggers and
// its fill, built and checked by the core's machinery (DashboardTotals) as
// one of the fees area's running figures.
Schema::RunningFigures runningFigures();

// The dashboard's share for the day given: whether the triggers are live
// and, when they are and every amount is a whole number of paise, the
// all-time total from them; otherwise the receipts are summed. The money
// received on the day is read over that day's receipts. A failed read is
// not live.
void readKept(const QSqlDatabase &db, const QDate &today, Schema::DashboardReading *reading);

// The statements the collection is read with over the receipts: the day's
// (binds :t1, :t2, :t3, the day in the three ways a receipt's date is
// written, each followed by %), and every receipt's.
extern const char *const TodaysCollection;
extern const char *const TotalCollection;

// The statement readKept() runs, for the benchmark's floor: the count of
// the triggers present, then the total's row (id, paise, typeof, inexact).
QString readStatement();

} // namespace ReceiptTotals
