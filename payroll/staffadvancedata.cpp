// The staff advances' SQL and rules: the staff and payment-source lists, the history and the saving of an advance.
#include "payroll/staffadvancedata.h"

#include "core/database.h"
#include "core/fieldtext.h"
#include "core/textformat.h"
#include "payroll/advancevoucher.h"

#include <QSqlQuery>
#include <QVariant>

namespace StaffAdvanceData {

// IF NOT EXISTS lets the screen issue this again every time it opens, harmlessly, once start-up
// has made the table. The amount column is a REAL in rupees, so saveAdvance converts paise with
// fromPaise before binding.
QString createTableStatement()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS staff_advance (id INTEGER PRIMARY KEY AUTOINCREMENT, staff_id "
                          "INTEGER, advance_date TEXT, amount REAL DEFAULT 0.0, reason TEXT, FOREIGN KEY(staff_id) "
                          "REFERENCES staff_master(id))");
}

// Only rows whose status is exactly 'Active' are listed, ordered by the stored name. A failed
// query returns the empty list, and the screen then offers just its placeholder.
QList<StaffChoice> activeStaff(const QSqlDatabase &db)
{
    QList<StaffChoice> staff;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT id, staff_name FROM staff_master WHERE status = 'Active' "
                                   "ORDER BY staff_name ASC")))
        return staff;
    while (query.next())
        staff.append({query.value(0).toInt(), query.value(1).toString()});
    return staff;
}

PaymentSources::SourceList paymentSources(const QSqlDatabase &db)
{
    // account_heads is checked first, so a database that has no ledger heads yet gives an empty
    // list before PaymentSources::load reads any ledger.
    if (!hasTable(db, QStringLiteral("account_heads")))
        return {};
    return PaymentSources::load(db);
}

// The inner join leaves out any advance whose staff_id matches no staff_master row. The amount is
// read as a double and shown through formatMoney. A failed query gives no rows.
QList<QStringList> advanceHistory(const QSqlDatabase &db)
{
    QList<QStringList> rows;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT a.id, s.staff_name, a.advance_date, a.amount, a.reason FROM staff_advance a "
                                   "JOIN staff_master s ON a.staff_id = s.id ORDER BY a.advance_date DESC")))
        return rows;
    while (query.next())
        rows.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                     formatMoney(query.value(3).toDouble()), query.value(4).toString()});
    return rows;
}

bool isComplete(const AdvanceEntry &entry)
{
    const QString source = entry.source.trimmed();
    // The source is trimmed again here, so a value padded with spaces still counts as empty or as
    // the placeholder "-1". For example, staffId 4, 150000 paise and source " -1 " is incomplete.
    return entry.staffId != -1 && entry.amountPaise > 0 && !source.isEmpty() && source != QLatin1String("-1");
}

namespace {

QList<FieldText::Field> typedTexts(const AdvanceEntry &entry)
{
    // The reason is the only typed text checked, as a single line. textRefusal and saveAdvance
    // both build their checks from this list, so the screen's check and the save's check agree.
    return {{QStringLiteral("reason"), entry.reason, FieldText::Kind::Line}};
}

} // namespace

QString textRefusal(const AdvanceEntry &entry)
{
    return FieldText::refusal(typedTexts(entry));
}

qint64 amountPaise(const QString &text)
{
    // The field's text is read under the kLargestAdvancePaise cap. For example, "1,500.50" gives
    // 150050 paise, while an amount above the cap gives 0.
    return fieldAmountOrZero(text, kLargestAdvancePaise);
}

SaveResult saveAdvance(const QSqlDatabase &db, const AdvanceEntry &entry, const QDateTime &moment)
{
    SaveResult result;
    // A refused reason returns here, before any transaction begins, so the refusal writes nothing
    // at all.
    if (FieldText::refuse(typedTexts(entry), &result))
        return result;
    ScopedTransaction transaction(db);
    if (!transaction.isActive()) {
        // If begin fails, no insert is tried, and the screen shows the transaction's own error
        // text.
        result.error = transaction.errorText();
        return result;
    }

    // The amount is bound in rupees. For example, 150050 paise is stored as 1500.5.
    const WriteResult advance = execWrite(db, QStringLiteral(
        "INSERT INTO staff_advance (staff_id, advance_date, amount, reason) VALUES (:staff_id, :date, :amount, "
        ":reason)"),
                                          {{QStringLiteral(":staff_id"), entry.staffId},
                                           {QStringLiteral(":date"), entry.date},
                                           {QStringLiteral(":amount"), fromPaise(entry.amountPaise)},
                                           {QStringLiteral(":reason"), entry.reason}});
    if (!advance.ok) {
        // The insert failed, so the voucher is not attempted and nothing is committed.
        result.error = advance.error;
        return result;
    }

    // The number carries the advance's own date, as the voucher does.
    const QString number = AdvanceVoucher::voucherNumber(parseStoredDate(entry.date), moment.time());
    // The trimmed source is the ledger name the voucher book posts against. The reason also ends
    // up in the voucher's narrations, which is why textRefusal checks it.
    const VoucherBook::Outcome voucher = AdvanceVoucher::postAdvanceVoucher(db, number, entry.date, entry.source.trimmed(),
                                                                           entry.reason, entry.amountPaise);
    // A voucher failure, including the book refusing a ledger that is no longer a head, returns
    // before commit, so the advance row inserted above is not kept.
    if (!voucher.ok) {
        result.error = voucher.error;
        return result;
    }

    // An advance whose commit failed is not saved, whatever the inserts said.
    if (!transaction.commit()) {
        // The commit's own error text is sent to the screen, which adds it below its rolled-back
        // message.
        result.error = transaction.errorText();
        return result;
    }
    result.ok = true;
    // The outcome's number is the one that was written, and that number is reported back.
    result.voucherNo = voucher.number;
    return result;
}

} // namespace StaffAdvanceData
