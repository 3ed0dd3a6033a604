// One register row as a document: the printed-style cash voucher (PDF) and the one-voucher ".xls" table.
#pragma once

#include "accounts/voucherregister.h"

#include <QMarginsF>
#include <QString>

namespace VoucherDocuments {

// Every value goes into the HTML escaped, so a remark such as "<b>" prints
// as typed and cannot change the page.
QString cashVoucherHtml(const VoucherRegister::Row &row);
QString voucherXlsHtml(const VoucherRegister::Row &row);

// The cash voucher is A4 landscape with 20-point margins.
inline const QMarginsF kCashVoucherMarginsPoints{20, 20, 20, 20};

// Suggested file names.
QString cashVoucherFileName(const QString &voucherNumber);
QString xlsFileName(const QString &voucherNumber);

} // namespace VoucherDocuments
