// The all-time sum of the fee receipts' paid amounts, kept by triggers so the dashboard need not read every receipt.
#pragma once

#include "core/schema.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace ReceiptTotals {

// The running total's table, the notes a REPLACE needs, its triggers and
// its fill, built and checked by the core's machinery (DashboardTotals) as
// one of the fees area's running figures.
Schema::RunningFigures runningFigures();

// The dashboard's share: whether the triggers are live and, when they are
// and every amount is a whole number of paise, the all-time total. A failed
// read is not live.
void readKept(const QSqlDatabase &db, Schema::DashboardReading *reading);

// The statement readKept() runs, for the benchmark's floor: the count of
// the triggers present, then the total's row (id, paise, typeof, inexact).
QString readStatement();

} // namespace ReceiptTotals
