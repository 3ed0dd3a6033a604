// The ledger statement's CSV export: the file's name and the file, written record by record as the statement's rows are made.
#pragma once

#include "accounts/ledgerstatementdata.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace LedgerStatementData {

// "Ledger_HDFC_Bank_20260401_to_20260430.csv": the account with \ / : * ? " < > |
// turned into "_", the dates as "yyyyMMdd".
QString exportFileName(const QString &accountText, const QDate &from, const QDate &to);

// Writes the statement's CSV file, each record as it is made: the title,
// "Account:", "Period:" ("01-Apr-2026 to 30-Apr-2026") and "Opening
// Balance:" lines, an empty line, the header, one record per row of the
// statement (its texts as the table shows them, rowTexts), an empty line and
// the closing record (three empty fields, "CLOSING BALANCE:", the closing
// text). The opening and closing balances, amounts and running balances are
// figures; the account, the narrations and the rest are text. The receipts'
// admission numbers are read in one pass in the rows' order. False (with the
// reason) when the file cannot be written or the receipts not read.
bool writeCsv(const QSqlDatabase &db, const QString &path, const QString &accountText, const QDate &from,
              const QDate &to, const QString &openingText, const Statement &statement, const SideWords &words,
              const QString &closingText, QString *error = nullptr);

} // namespace LedgerStatementData
