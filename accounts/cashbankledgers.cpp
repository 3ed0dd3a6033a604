// Which ledgers hold cash or bank money: one rule for every book, statement and balance.
#include "accounts/cashbankledgers.h"

#include "accounts/headlines.h"
#include "accounts/ledgerimport.h"
#include "core/database.h"

#include <QSqlQuery>
#include <QVariant>

namespace CashBankLedgers {

// Only the table's presence decides: an empty account_heads is still chosen, and every name is
// then judged by its own words.
HeadTable headTable(const QSqlDatabase &db)
{
    return hasTable(db, QStringLiteral("account_heads")) ? HeadTable::AccountHeads
                                                                          : HeadTable::Accounts;
}

namespace {

// LIKE folds the case of ASCII letters only; so does this.
QByteArray asciiFolded(const QString &text)
{
    // Multibyte UTF-8 bytes are 0x80 or above and pass unchanged; only ASCII capitals are lowered,
    // so "Petty CASH" folds to "petty cash".
    QByteArray folded = text.toUtf8();
    for (char &byte : folded) {
        if (byte >= 'A' && byte <= 'Z')
            byte = char(byte - 'A' + 'a');
    }
    return folded;
}

} // namespace

bool hasCashOrBankWord(const QString &text)
{
    const QByteArray folded = asciiFolded(text);
    // A plain substring test, as LIKE '%Bank%' is, so "Embankment" counts too.
    return folded.contains("cash") || folded.contains("bank");
}

bool groupDecides(const QString &group)
{
    const QString trimmed = group.trimmed();
    // A group of only spaces counts as blank; any other group decides even when it holds neither
    // word.
    return !trimmed.isEmpty() && trimmed != QLatin1String(LedgerStore::kImportedGroup);
}

bool isCashOrBankHead(const QString &name, const QString &group)
{
    return groupDecides(group) ? hasCashOrBankWord(group) : hasCashOrBankWord(name);
}

bool isCashInHandHead(const QString &name, const QString &group)
{
    // Reads the same deciding text as isCashOrBankHead, so a head "Bank Float" in group "Cash in
    // Hand" is cash in hand.
    return isCashOrBankHead(name, group) && !asciiFolded(groupDecides(group) ? group : name).contains("bank");
}

Rule Rule::load(const QSqlDatabase &db)
{
    Rule rule;
    const bool heads = headTable(db) == HeadTable::AccountHeads;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // On failure the rule stays empty; ORDER BY id makes the lowest id the head that addHead keeps
    // for a repeated name.
    if (!query.exec(heads ? QStringLiteral("SELECT head_name, account_group FROM account_heads ORDER BY id")
                          : QStringLiteral("SELECT account_name, account_type FROM accounts "
                                           "WHERE account_name IS NOT NULL ORDER BY id")))
        return rule;
    while (query.next())
        rule.addHead(query.value(0).toString(), query.value(1).toString());
    return rule;
}

void Rule::addHead(const QString &name, const QString &group)
{
    if (!m_groups.contains(name))
        m_groups.insert(name, group);
}

bool Rule::isCashOrBank(const QString &ledgerName) const
{
    // A null name stands for a NULL column, which the SQL condition never counts; an empty but
    // non-null name still goes to the lookup.
    if (ledgerName.isNull())
        return false;
    const auto it = m_groups.constFind(ledgerName);
    return it != m_groups.constEnd() ? isCashOrBankHead(ledgerName, it.value()) : hasCashOrBankWord(ledgerName);
}

bool Rule::isCashInHand(const QString &ledgerName) const
{
    if (ledgerName.isNull())
        return false;
    const auto it = m_groups.constFind(ledgerName);
    // An unknown name gets an empty group, which never decides, so its own words settle it as in
    // isCashOrBank.
    return isCashInHandHead(ledgerName, it != m_groups.constEnd() ? it.value() : QString());
}

QString sqlCondition(const QString &column, HeadTable table)
{
    const bool heads = table == HeadTable::AccountHeads;
    const QString headTableName = heads ? QStringLiteral("account_heads") : QStringLiteral("accounts");
    const QString name = heads ? QStringLiteral("head_name") : QStringLiteral("account_name");
    const QString group = heads ? QStringLiteral("account_group") : QStringLiteral("account_type");
    // Mirrors groupDecides: COALESCE makes a NULL group blank before TRIM.
    const QString decides = QStringLiteral("TRIM(COALESCE(") + group + QStringLiteral(", '')) NOT IN ('', '")
        + QLatin1String(LedgerStore::kImportedGroup) + QStringLiteral("')");
    const auto words = [](const QString &text) {
        return QStringLiteral("(") + text + QStringLiteral(" LIKE '%Cash%' OR ") + text + QStringLiteral(" LIKE '%Bank%')");
    };
    // The IS NOT NULL filter keeps NULLs out of the NOT IN list; one NULL there would make NOT IN
    // yield NULL for every name and drop all name-judged lines.
    const QString headsWhere = QStringLiteral(" FROM ") + headTableName + QStringLiteral(" WHERE ") + name
        + QStringLiteral(" IS NOT NULL AND ") + decides;
    // A head whose group decides is in the first list when that group is a
    // cash or bank group; every other name is judged by its own words.
    return QStringLiteral("(") + column + QStringLiteral(" IN (SELECT ") + name + headsWhere + QStringLiteral(" AND ")
        + words(group) + QStringLiteral(") OR (") + column + QStringLiteral(" NOT IN (SELECT ") + name + headsWhere
        + QStringLiteral(") AND ") + words(column) + QStringLiteral("))");
}

QString sqlCondition(const QSqlDatabase &db, const QString &column)
{
    return sqlCondition(column, headTable(db));
}

namespace {

// The same prefix goes to nameBindings in bindings() and to oneOfNames below, so the placeholders
// written and the values bound share their names.
const QString kSpeltCash = QStringLiteral(":speltCash");
const QString kSpeltOther = QStringLiteral(":speltOther");

} // namespace

SpeltNames SpeltNames::load(const QSqlDatabase &db)
{
    SpeltNames spelt;
    const HeadLines::Spellings spellings = HeadLines::Spellings::load(db);
    // With no other spellings the heads are not read and both lists stay empty.
    if (spellings.isEmpty())
        return spelt;
    const Rule rule = Rule::load(db);
    for (const HeadLines::Spelling &spelling : spellings.all())
        (rule.isCashOrBank(spelling.head) ? spelt.cashOrBank : spelt.other) << spelling.stored;
    return spelt;
}

Bindings SpeltNames::bindings() const
{
    return HeadLines::nameBindings(kSpeltCash, cashOrBank) + HeadLines::nameBindings(kSpeltOther, other);
}

QString sqlCondition(const QString &column, HeadTable table, const SpeltNames &spelt)
{
    // The other-list clause wraps first and the cash-list clause last, so a name in cashOrBank
    // always counts, one only in other never does even if it holds "cash", and an empty list adds
    // no clause.
    QString condition = sqlCondition(column, table);
    if (!spelt.other.isEmpty())
        condition = QStringLiteral("(NOT (%1) AND %2)")
                        .arg(HeadLines::oneOfNames(column, kSpeltOther, spelt.other.size()), condition);
    if (!spelt.cashOrBank.isEmpty())
        condition = QStringLiteral("(%1 OR %2)")
                        .arg(HeadLines::oneOfNames(column, kSpeltCash, spelt.cashOrBank.size()), condition);
    return condition;
}

QString counterpartLedgerSql(const QString &voucherNumber, HeadTable table, const SpeltNames &spelt)
{
    // voucherNumber is pasted in as SQL text, such as "h.voucher_no", which ties the subquery to
    // the outer row; a line whose condition is NULL fails NOT and is never picked.
    return QStringLiteral("COALESCE((SELECT c.account_name FROM voucher_details c WHERE c.voucher_no = %1 AND NOT %2 "
                          "ORDER BY c.line_no, c.id LIMIT 1), 'General Transaction')")
        .arg(voucherNumber, sqlCondition(QStringLiteral("c.account_name"), table, spelt));
}

} // namespace CashBankLedgers
