// The voucher book: its tables, voucher numbers, posting a balanced voucher, the heads voucher entry offers.
#include "accounts/voucherbook.h"

#include "accounts/ledgerbalance.h"
#include "accounts/headlines.h"
#include "core/database.h"
#include "core/documentnumber.h"
#include "core/preparedstatements.h"
#include "core/textformat.h"

#include <QSqlError>
#include <QSqlQuery>

namespace VoucherBook {

namespace {

const char kHeadsTable[] = "account_heads";

bool hasHeadsTable(const QSqlDatabase &db)
{
    return hasTable(db, QString::fromLatin1(kHeadsTable));
}

} // namespace

// ---- Tables -------------------------------------------------------------------

void ensureVoucherSchema(const QSqlDatabase &db)
{
    // Nothing can be created on a file that did not open.
    if (!db.isOpen())
        return;
    QSqlQuery query(db);
    query.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS voucher_headers (id INTEGER PRIMARY KEY AUTOINCREMENT, voucher_no TEXT UNIQUE, "
        "voucher_date TEXT, voucher_type TEXT, party_name TEXT DEFAULT '', paid_to TEXT DEFAULT '', "
        "received_from TEXT DEFAULT '', payment_mode TEXT DEFAULT '', reference_no TEXT DEFAULT '', "
        "remarks TEXT DEFAULT '', total_amount REAL DEFAULT 0, created_at TEXT DEFAULT CURRENT_TIMESTAMP)"));
    query.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS voucher_details (id INTEGER PRIMARY KEY AUTOINCREMENT, voucher_no TEXT, "
        "line_no INTEGER DEFAULT 1, account_name TEXT, narration TEXT, debit_amt REAL DEFAULT 0, "
        "credit_amt REAL DEFAULT 0, paid_to TEXT DEFAULT '', received_from TEXT DEFAULT '', "
        "bank_clear_date TEXT DEFAULT '')"));
    query.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS accounts (id INTEGER PRIMARY KEY AUTOINCREMENT, account_name TEXT UNIQUE, "
        "account_type TEXT DEFAULT '', opening_balance REAL DEFAULT 0, opening_type TEXT DEFAULT 'Dr', "
        "notes TEXT DEFAULT '')"));

    const QString headers = QStringLiteral("voucher_headers");
    for (const char *column : {"party_name", "paid_to", "received_from", "payment_mode", "reference_no", "remarks"})
        ensureColumn(db, headers, QString::fromLatin1(column), QStringLiteral("TEXT DEFAULT ''"));
    ensureColumn(db, headers, QStringLiteral("total_amount"), QStringLiteral("REAL DEFAULT 0"));
    // An added column cannot default to the current time.
    ensureColumn(db, headers, QStringLiteral("created_at"), QStringLiteral("TEXT DEFAULT ''"));

    const QString details = QStringLiteral("voucher_details");
    ensureColumn(db, details, QStringLiteral("line_no"), QStringLiteral("INTEGER DEFAULT 1"));
    ensureColumn(db, details, QStringLiteral("paid_to"), QStringLiteral("TEXT DEFAULT ''"));
    ensureColumn(db, details, QStringLiteral("received_from"), QStringLiteral("TEXT DEFAULT ''"));

    ensureColumn(db, QStringLiteral("accounts"), QStringLiteral("account_type"), QStringLiteral("TEXT DEFAULT ''"));
    ensureColumn(db, QStringLiteral("accounts"), QStringLiteral("notes"), QStringLiteral("TEXT DEFAULT ''"));

    // Without these, each look-up of a voucher's lines by number and each
    // register load (a date range joined to the first lines) reads every
    // line the book ever held.
    query.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_voucher_details_voucher_line "
                              "ON voucher_details (voucher_no, line_no)"));
    query.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_voucher_headers_date "
                              "ON voucher_headers (voucher_date)"));
    // Voucher entry's balance read a head's lines by their names without
    // outer blanks; every line of a head now stands under the head's own
    // name (HeadLines) and is read from the ledger index, so that index of
    // trimmed names would only slow every line written.
    query.exec(QString::fromLatin1(kTrimmedNameIndexDrop));
}

QString ledgerTable(const QSqlDatabase &db)
{
    return hasHeadsTable(db) ? QString::fromLatin1(kHeadsTable) : QStringLiteral("accounts");
}

QString ledgerNameColumn(const QSqlDatabase &db)
{
    return hasHeadsTable(db) ? QStringLiteral("head_name") : QStringLiteral("account_name");
}

QString ledgerTypeColumn(const QSqlDatabase &db)
{
    return hasHeadsTable(db) ? QStringLiteral("balance_type") : QStringLiteral("opening_type");
}

QStringList loadHeadNames(const QSqlDatabase &db, bool *ok)
{
    if (ok)
        *ok = false;
    QStringList names;
    if (!db.isOpen())
        return names;
    const bool heads = hasHeadsTable(db);
    // Both names are the program's own constants, never input.
    const QString sql = heads ? QStringLiteral("SELECT head_name FROM account_heads WHERE COALESCE(active,1)=1 "
                                               "ORDER BY head_name ASC")
                              : QStringLiteral("SELECT account_name FROM accounts ORDER BY account_name ASC");
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql))
        return names;
    while (query.next()) {
        const QString name = query.value(0).toString().trimmed();
        if (!name.isEmpty())
            names << name;
    }
    if (ok)
        *ok = true;
    return names;
}

// ---- Numbers ------------------------------------------------------------------

qint64 nextCounter(const QSqlDatabase &db)
{
    return nextRowId(db, QStringLiteral("voucher_headers"));
}

QString voucherNumber(qint64 counter, const QDate &month)
{
    return QStringLiteral("VCH-%1-%2")
        .arg(month.toString(QStringLiteral("yyyyMM")))
        .arg(counter, 4, 10, QLatin1Char('0'));
}

QString nextVoucherNumber(const QSqlDatabase &db, const QDate &today)
{
    if (!db.isOpen())
        return QString();
    return voucherNumber(nextCounter(db), today);
}

QString voucherNumberOn(const QString &number, const QDate &date)
{
    if (!date.isValid())
        return number;
    return DocumentNumber::withPrefix(number, QStringLiteral("VCH-"),
                                      QStringLiteral("VCH-") + date.toString(QStringLiteral("yyyyMM")) + QLatin1Char('-'));
}

// ---- Posting ------------------------------------------------------------------

bool isBalanced(const Voucher &voucher)
{
    if (voucher.lines.isEmpty())
        return false;
    qint64 debits = 0;
    qint64 credits = 0;
    for (const Line &line : voucher.lines) {
        const qint64 debit = toPaise(line.debit);
        const qint64 credit = toPaise(line.credit);
        if (debit < 0 || credit < 0)
            return false;
        debits += debit;
        credits += credit;
    }
    return debits == credits;
}

QString notAHeadMessage(const QString &ledgerName)
{
    return QStringLiteral("\"%1\" is no longer a ledger head: it was renamed or deleted meanwhile. Nothing was "
                          "saved; choose the account again.")
        .arg(ledgerName);
}

Outcome writeVoucher(const QSqlDatabase &db, const Voucher &voucher, SameNumber sameNumber)
{
    Outcome outcome;
    if (!db.isOpen()) {
        outcome.error = QStringLiteral("Database is not open.");
        return outcome;
    }
    if (!isBalanced(voucher)) {
        outcome.refused = true;
        outcome.error = QStringLiteral("The voucher's debits and credits differ.");
        return outcome;
    }

    // Each head line's ledger is looked up under the caller's write lock, so
    // that no rename or delete of the head can come between the look and the
    // write. The line is written under the head's own name.
    QList<Line> lines = voucher.lines;
    for (Line &line : lines) {
        if (!line.onHead)
            continue;
        const HeadLines::HeadMatch head = HeadLines::findHead(db, line.account);
        if (!head.ok) {
            outcome.error = head.error;
            return outcome;
        }
        if (!head.found) {
            outcome.refused = true;
            outcome.error = notAHeadMessage(line.account.trimmed());
            return outcome;
        }
        line.account = head.name;
    }

    QString number = voucher.number;
    if (voucher.withHeader) {
        // One look-up in the unique number's index while the number is free.
        const bool byId = sameNumber == SameNumber::NextByHighestId;
        const DocumentNumber::Settled settled = DocumentNumber::settle(
            db, QStringLiteral("SELECT 1 FROM voucher_headers WHERE voucher_no = ? LIMIT 1"), number,
            [&db, byId] { return byId ? nextCounter(db) : qint64(0); });
        if (!settled.ok) {
            outcome.error = settled.error;
            if (outcome.error.trimmed().isEmpty())
                outcome.error = QStringLiteral("The voucher number %1 is already in the book.").arg(number);
            return outcome;
        }
        number = settled.number;
    }

    // Both inserts are kept prepared on the connection (PreparedStatements):
    // preparing one compiles every trigger it fires (the dashboard's figures
    // and the ledgers' running totals), which cost more than the write itself
    // at every voucher posted, and a payroll run posts one voucher a person.
    QString error;
    const auto failed = [&](QSqlQuery *query) {
        outcome.error = query ? query->lastError().text() : error;
        // A statement that failed is prepared afresh next time.
        PreparedStatements::forget(db);
        return outcome;
    };

    if (voucher.withHeader) {
        // A voucher without a stated time takes the database's own, as the
        // column's default would give it.
        QSqlQuery *header = PreparedStatements::query(
            db,
            QStringLiteral("INSERT INTO voucher_headers (voucher_no, voucher_date, voucher_type, party_name, remarks, "
                           "total_amount, created_at) VALUES (:vno, :vdate, :vtype, :party_name, :remarks, "
                           ":total_amount, COALESCE(:created_at, CURRENT_TIMESTAMP))"),
            &error);
        if (!header)
            return failed(nullptr);
        header->bindValue(QStringLiteral(":vno"), number);
        header->bindValue(QStringLiteral(":vdate"), voucher.date);
        header->bindValue(QStringLiteral(":vtype"), voucher.type);
        header->bindValue(QStringLiteral(":party_name"), voucher.party);
        header->bindValue(QStringLiteral(":remarks"), voucher.remarks);
        header->bindValue(QStringLiteral(":total_amount"), fromPaise(toPaise(voucher.total)));
        header->bindValue(QStringLiteral(":created_at"), voucher.createdAt);
        if (!header->exec())
            return failed(header);
    }

    QSqlQuery *insertLine = PreparedStatements::query(
        db,
        QStringLiteral("INSERT INTO voucher_details (voucher_no, line_no, account_name, narration, debit_amt, "
                       "credit_amt, paid_to, received_from) VALUES (:vno, :line_no, :account_name, :narration, "
                       ":debit_amt, :credit_amt, :paid_to, :received_from)"),
        &error);
    if (!insertLine)
        return failed(nullptr);
    for (const Line &line : lines) {
        insertLine->bindValue(QStringLiteral(":vno"), number);
        insertLine->bindValue(QStringLiteral(":line_no"), line.lineNo);
        insertLine->bindValue(QStringLiteral(":account_name"), line.account);
        insertLine->bindValue(QStringLiteral(":narration"), line.narration);
        insertLine->bindValue(QStringLiteral(":debit_amt"), fromPaise(toPaise(line.debit)));
        insertLine->bindValue(QStringLiteral(":credit_amt"), fromPaise(toPaise(line.credit)));
        insertLine->bindValue(QStringLiteral(":paid_to"), line.paidTo);
        insertLine->bindValue(QStringLiteral(":received_from"), line.receivedFrom);
        if (!insertLine->exec())
            return failed(insertLine);
    }
    outcome.ok = true;
    outcome.number = number;
    return outcome;
}

Outcome postVoucher(const QSqlDatabase &db, const Voucher &voucher, SameNumber sameNumber)
{
    Outcome outcome;
    if (!isBalanced(voucher)) {
        outcome.refused = true;
        outcome.error = QStringLiteral("The voucher's debits and credits differ.");
        return outcome;
    }
    ScopedTransaction transaction(db);
    if (!transaction.isActive()) {
        outcome.error = transaction.errorText();
        return outcome;
    }
    outcome = writeVoucher(db, voucher, sameNumber);
    if (!outcome.ok)
        return outcome;   // rolled back as the transaction goes
    if (!transaction.commit()) {
        outcome.ok = false;
        outcome.error = transaction.errorText();
    }
    return outcome;
}

// ---- The vouchers of voucher entry ----------------------------------------------

bool isReceiptType(const QString &type)
{
    return type.contains(QLatin1String("Receipt"), Qt::CaseInsensitive);
}

Voucher entryVoucher(const QString &number, const QString &date, const QString &type, const QString &head,
                     const QString &party, const QString &category, double amount, const QString &createdAt)
{
    const bool receipt = isReceiptType(type);
    Voucher voucher;
    voucher.number = number;
    voucher.date = date;
    voucher.type = type;
    voucher.party = party;
    voucher.remarks = category;
    voucher.total = amount;
    voucher.createdAt = createdAt;

    Line first;
    first.lineNo = 1;
    first.account = head;
    first.onHead = true;
    first.narration = party + QStringLiteral(" - ") + category;
    first.debit = receipt ? amount : 0.0;
    first.credit = receipt ? 0.0 : amount;
    first.paidTo = party;
    first.receivedFrom = party;

    Line second;
    second.lineNo = 2;
    second.account = category;
    second.narration = head + QStringLiteral(" Trans. To ") + party;
    second.debit = receipt ? 0.0 : amount;
    second.credit = receipt ? amount : 0.0;
    second.paidTo = party;
    second.receivedFrom = party;

    voucher.lines = {first, second};
    return voucher;
}

double liveBalance(const QSqlDatabase &db, const QString &headName)
{
    if (!db.isOpen() || headName.isEmpty())
        return 0.0;
    // The name as the form shows it means its head (HeadLines), whose lines
    // the file keeps under the head's own name.
    const LedgerBalance::NamedLedger ledger = LedgerBalance::ledgerNamed(db, headName);
    return LedgerBalance::liveBalance(db, ledger.name, ledger.opening.amount, ledger.opening.side);
}

} // namespace VoucherBook
