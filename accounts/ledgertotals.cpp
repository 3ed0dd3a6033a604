// Running totals of the ledgers per day and per month, kept by triggers, so that a balance as on a date need not read every voucher line and receipt of the school's history.
#include "accounts/ledgertotals.h"

#include "accounts/headlines.h"

#include "core/schema.h"
#include "core/textformat.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <functional>

// ledger_running_totals holds, per source, ledger, kind and period, what the
// rows of that source add in whole paise (the debits and the credits; a
// receipt's paid amount is a debit), how many of the amounts are no whole
// number of paise, and how many rows there are:
//
// - source 0: voucher lines, by their own ledger name (lines without one
//   are in no ledger); source 1: fee receipts, under the name ''.
// - kind 0: lines whose voucher has no header row (they have no date; the
//   live balances count them from the start, the books leave them out);
//   kind 1: lines of a header without a date and receipts without one (no
//   reader counts them on any day); kind 2: dated, by the date as stored.
// - span 0: one row per day (the date as stored; '' for kinds 0 and 1);
//   span 1, kind 2 only: one row per month, the first seven characters of a
//   text date ("2026-04"; a date of another type is its own month).
//
// Dates are compared as the books compare them, as stored: a day's month
// sorts before the day itself and after every day of earlier months, so the
// months before a day's month and the days from that month's start to the
// day are exactly the days before it, whatever the stored text.
//
// A line's date is its header's, found by number; a header that comes, goes,
// is numbered or dated anew moves its lines' amounts between the kinds and
// days. As the dashboard's figures do, the BEFORE triggers note the rows an
// INSERT OR REPLACE (or UPDATE OR REPLACE) may delete without a delete
// trigger, and the AFTER triggers take off those that are gone.

namespace LedgerTotals {

namespace {

const char kTotals[] = "ledger_running_totals";
const char kColumns[] = "source, span, kind, ledger, period, debit, credit, inexact, entries";

QString monthOf(const QString &period)
{
    return QStringLiteral("(CASE WHEN typeof(%1) = 'text' THEN substr(%1, 1, 7) ELSE %1 END)").arg(period);
}

// A voucher line's debit and credit in paise (NULL when no whole number of
// paise), as the columns dp and cp of the rows a statement reads.
QString linePaise(const QString &row)
{
    return QStringLiteral("%1 AS dp, %2 AS cp")
        .arg(DashboardTotals::paiseOf(row + QStringLiteral(".debit_amt")),
             DashboardTotals::paiseOf(row + QStringLiteral(".credit_amt")));
}

// The four figures rows with dp and cp add, with the sign: debit, credit,
// inexact and entries (`sum` wraps each, for a group). The paise are worked
// out once per row, in the rows read, and named here: every connection reads
// the file's whole schema, these triggers' texts with it, and each write's
// triggers are compiled again whenever the program prepares it, so the
// texts are kept short.
QString figures(const char *sign, const char *sum = "")
{
    return QStringLiteral("%1 * %2(IFNULL(dp, 0)), %1 * %2(IFNULL(cp, 0)), %1 * %2((dp IS NULL) + (cp IS NULL)), "
                          "%1 * %2(1)")
        .arg(QLatin1String(sign), QLatin1String(sum));
}

// The key is the table's only constraint.
const char kUpsert[] =
    "ON CONFLICT DO UPDATE SET debit = debit + excluded.debit, credit = credit + excluded.credit, "
    "inexact = inexact + excluded.inexact, entries = entries + excluded.entries;";

// Adds the rows of `rows` (a SELECT of every column, with a WHERE clause) to
// their days; the months follow the days (monthTriggers).
QString addRows(const QString &rows)
{
    return QStringLiteral("INSERT INTO %1 (%2) %3 %4")
        .arg(QLatin1String(kTotals), QLatin1String(kColumns), rows, QLatin1String(kUpsert));
}

// What the voucher line `row` adds (sign 1) or takes off (-1), at its
// header's date; `from` and `where` give the row (NEW or OLD: "(SELECT 1)"
// and "1"; a note: its table and condition). The fill reads every line the
// same way, `sum` and `tail` grouping them by day.
QString lineRows(const QString &from, const QString &row, const QString &where, const char *sign,
                 const char *sum = "", const char *tail = "WHERE 1")
{
    return QStringLiteral(
               "SELECT 0, 0, kind, ledger, period, %5 FROM (SELECT CASE WHEN h.voucher_no IS NULL THEN 0 WHEN "
               "h.voucher_date IS NULL THEN 1 ELSE 2 END AS kind, %2.account_name AS ledger, CASE WHEN h.voucher_no "
               "IS NULL OR h.voucher_date IS NULL THEN '' ELSE h.voucher_date END AS period, %4 "
               "FROM %1 LEFT JOIN voucher_headers h ON h.voucher_no = %2.voucher_no "
               "WHERE %2.account_name IS NOT NULL AND %3) %6")
        .arg(from, row, where, linePaise(row), figures(sign, sum), QLatin1String(tail));
}

// Where a header puts its lines: `date` its date (an SQL expression), or no
// header at all when empty.
struct HeaderState
{
    QString kind;
    QString period;
};

HeaderState headerDated(const QString &date)
{
    return {QStringLiteral("CASE WHEN %1 IS NULL THEN 1 ELSE 2 END").arg(date),
            QStringLiteral("COALESCE(%1, '')").arg(date)};
}

HeaderState noHeader()
{
    return {QStringLiteral("0"), QStringLiteral("''")};
}

// The lines of the voucher numbered `number`, per ledger, as a header in
// `state` puts them, with the sign; `from`, `where` and `key` give the
// header (NEW or OLD, or the notes, each of its own by `key`).
QString headerLineRows(const QString &from, const QString &number, const HeaderState &state, const char *sign,
                       const QString &where, const QString &key)
{
    return QStringLiteral(
               "SELECT 0, 0, kind, ledger, period, %8 FROM (SELECT %7 AS header, %3 AS kind, d.account_name AS ledger, "
               "%4 AS period, %5 FROM %1 JOIN voucher_details d ON d.voucher_no = %2 "
               "WHERE d.account_name IS NOT NULL AND %6) WHERE 1 GROUP BY header, ledger")
        .arg(from, number, state.kind, state.period, linePaise(QStringLiteral("d")), where, key,
             figures(sign, "SUM"));
}

// Moves the lines of the voucher numbered `number` from where the header
// state `out` put them to where `in` puts them.
QString moveLines(const QString &from, const QString &number, const HeaderState &out, const HeaderState &in,
                  const QString &where, const QString &key)
{
    return addRows(headerLineRows(from, number, out, "-1", where, key)) + QLatin1Char(' ')
        + addRows(headerLineRows(from, number, in, "1", where, key));
}

QString moveLinesOf(const char *row, const HeaderState &out, const HeaderState &in)
{
    return moveLines(QStringLiteral("(SELECT 1)"), QStringLiteral("%1.voucher_no").arg(QLatin1String(row)), out, in,
                     QStringLiteral("1"), QStringLiteral("0"));
}

// What the fee receipt `row` adds or takes off, at its date (`sum` and
// `tail` as for lineRows).
QString feeRows(const QString &from, const QString &row, const QString &where, const char *sign,
                const char *sum = "", const char *tail = "WHERE 1")
{
    return QStringLiteral("SELECT 1, 0, kind, '', period, %5 FROM (SELECT CASE WHEN %2.date IS NULL THEN 1 ELSE 2 END "
                          "AS kind, COALESCE(%2.date, '') AS period, %4 AS dp, 0 AS cp FROM %1 WHERE %3) %6")
        .arg(from, row, where, DashboardTotals::paiseOf(row + QStringLiteral(".paid_amount")), figures(sign, sum),
             QLatin1String(tail));
}

// Notes in `note` the row of `table` holding the id NEW.id now, which a
// REPLACE is about to delete without a delete trigger (dropped first: a
// stale note of an ignored write must not stand in the way).
QString noteById(const char *note, const char *table, const char *columns)
{
    return QStringLiteral("DELETE FROM %1 WHERE id = NEW.id; "
                          "INSERT INTO %1 (id, %3) SELECT id, %3 FROM %2 WHERE id = NEW.id;")
        .arg(QLatin1String(note), QLatin1String(table), QLatin1String(columns));
}

const char kLineNote[] = "ledger_line_replaced";
const char kLineColumns[] = "voucher_no, account_name, debit_amt, credit_amt";
const char kHeaderNote[] = "ledger_header_replaced";
const char kFeeNote[] = "ledger_fee_replaced";
const char kFeeColumns[] = "date, paid_amount";

QString trigger(const QString &head, const QString &body)
{
    return QStringLiteral("CREATE TRIGGER ledger_totals_%1 BEGIN %2 END").arg(head, body);
}

// The five triggers of a table whose rows each add to one day (the voucher
// lines, the fee receipts): a row written adds, one deleted takes off, one
// changed takes off its old figures and adds its new, and a row a REPLACE
// deleted to make room for another's id is taken off from its note.
// `rows(from, row, where, sign)` is the SELECT of what a row adds.
struct IdKeyedTable
{
    const char *name;      // "lines" or "fees", in the triggers' names
    const char *table;
    const char *note;
    const char *columns;   // the note's columns besides id
    const char *watched;   // the columns whose change moves the figures
    std::function<QString(const QString &from, const QString &row, const QString &where, const char *sign)> rows;
};

QStringList idKeyedTriggers(const IdKeyedTable &t)
{
    const QString on = QStringLiteral(" ON %1").arg(QLatin1String(t.table));
    const QString name = QLatin1String(t.name);
    const QString note = QStringLiteral("%1 r").arg(QLatin1String(t.note));
    const auto own = [&t](const char *row, const char *sign) {
        return addRows(t.rows(QStringLiteral("(SELECT 1)"), QLatin1String(row), QStringLiteral("1"), sign));
    };
    const auto takeOffNoted = [&](const QString &condition) {
        return addRows(t.rows(note, QStringLiteral("r"), condition, "-1"));
    };
    return {
        trigger(name + QStringLiteral("_before_insert BEFORE INSERT") + on, noteById(t.note, t.table, t.columns)),
        trigger(name + QStringLiteral("_after_insert AFTER INSERT") + on,
                takeOffNoted(QStringLiteral("r.id = NEW.id"))
                    + QStringLiteral(" DELETE FROM %1 WHERE id = NEW.id; ").arg(QLatin1String(t.note)) + own("NEW", "1")),
        trigger(name + QStringLiteral("_before_update BEFORE UPDATE OF id") + on + QStringLiteral(" WHEN NEW.id IS NOT OLD.id"),
                noteById(t.note, t.table, t.columns)),
        trigger(name + QStringLiteral("_after_update AFTER UPDATE OF id, %1").arg(QLatin1String(t.watched)) + on,
                takeOffNoted(QStringLiteral("r.id = NEW.id AND NEW.id IS NOT OLD.id"))
                    + QStringLiteral(" DELETE FROM %1 WHERE id IN (NEW.id, OLD.id) AND NEW.id IS NOT OLD.id; ")
                          .arg(QLatin1String(t.note))
                    + own("OLD", "-1") + QLatin1Char(' ') + own("NEW", "1")),
        trigger(name + QStringLiteral("_after_delete AFTER DELETE") + on,
                own("OLD", "-1") + QStringLiteral(" DELETE FROM %1 WHERE id = OLD.id;").arg(QLatin1String(t.note))),
    };
}

QStringList lineTriggers()
{
    return idKeyedTriggers({"lines", "voucher_details", kLineNote, kLineColumns,
                            "voucher_no, account_name, debit_amt, credit_amt",
                            [](const QString &from, const QString &row, const QString &where, const char *sign) {
                                return lineRows(from, row, where, sign);
                            }});
}

// The headers a REPLACE is about to delete: the one holding NEW.id and the
// one holding NEW.voucher_no (`others` leaves out the row being updated).
QString noteHeaders(const QString &others)
{
    const QString match = QStringLiteral("%1 (id = NEW.id OR voucher_no = NEW.voucher_no)").arg(others);
    return QStringLiteral("DELETE FROM %1 WHERE id = NEW.id OR id IN (SELECT id FROM voucher_headers WHERE %2); "
                          "INSERT INTO %1 (id, voucher_no, voucher_date) "
                          "SELECT id, voucher_no, voucher_date FROM voucher_headers WHERE %2;")
        .arg(QLatin1String(kHeaderNote), match);
}

// Takes off the noted headers a REPLACE deleted (the one whose id the row
// took, `condition` telling whether it took another's, and any that is
// gone): their lines have no header any more.
QString takeOffReplacedHeaders(const QString &condition)
{
    const auto gone = [&](const QString &note) {
        return QStringLiteral("((%1.id = NEW.id AND %2) OR NOT EXISTS (SELECT 1 FROM voucher_headers x "
                              "WHERE x.id = %1.id))")
            .arg(note, condition);
    };
    return moveLines(QStringLiteral("%1 r").arg(QLatin1String(kHeaderNote)), QStringLiteral("r.voucher_no"),
                     headerDated(QStringLiteral("r.voucher_date")), noHeader(), gone(QStringLiteral("r")),
                     QStringLiteral("r.id"))
        + QStringLiteral(" DELETE FROM %1 WHERE %2;").arg(QLatin1String(kHeaderNote), gone(QLatin1String(kHeaderNote)));
}

QStringList headerTriggers()
{
    const HeaderState oldState = headerDated(QStringLiteral("OLD.voucher_date"));
    const HeaderState newState = headerDated(QStringLiteral("NEW.voucher_date"));
    return {
        trigger(QStringLiteral("headers_before_insert BEFORE INSERT ON voucher_headers"), noteHeaders(QString())),
        trigger(QStringLiteral("headers_after_insert AFTER INSERT ON voucher_headers"),
                takeOffReplacedHeaders(QStringLiteral("1")) + QLatin1Char(' ')
                    + moveLinesOf("NEW", noHeader(), newState)),
        trigger(QStringLiteral("headers_before_update BEFORE UPDATE OF id, voucher_no ON voucher_headers"),
                noteHeaders(QStringLiteral("id <> OLD.id AND"))),
        trigger(QStringLiteral("headers_after_update AFTER UPDATE OF id, voucher_no, voucher_date ON voucher_headers "
                               "WHEN OLD.id IS NOT NEW.id OR OLD.voucher_no IS NOT NEW.voucher_no "
                               "OR OLD.voucher_date IS NOT NEW.voucher_date"),
                takeOffReplacedHeaders(QStringLiteral("NEW.id IS NOT OLD.id")) + QLatin1Char(' ')
                    + moveLinesOf("OLD", oldState, noHeader()) + QLatin1Char(' ')
                    + moveLinesOf("NEW", noHeader(), newState)),
        trigger(QStringLiteral("headers_after_delete AFTER DELETE ON voucher_headers"),
                moveLinesOf("OLD", oldState, noHeader())
                    + QStringLiteral(" DELETE FROM %1 WHERE id = OLD.id;").arg(QLatin1String(kHeaderNote))),
    };
}

// A dated day's figures moved by `change` (NEW's, or NEW's less OLD's) move
// its month's by as much.
QStringList monthTriggers()
{
    const auto month = [](const char *event, const char *change) {
        return QStringLiteral("CREATE TRIGGER ledger_totals_months_%1 AFTER %2 ON %3 WHEN NEW.span = 0 AND NEW.kind = 2 "
                              "BEGIN INSERT INTO %3 (%4) VALUES (NEW.source, 1, 2, NEW.ledger, %5, %6) %7 END")
            .arg(QString::fromLatin1(event).toLower(), QLatin1String(event), QLatin1String(kTotals), QLatin1String(kColumns),
                 monthOf(QStringLiteral("NEW.period")), QLatin1String(change), QLatin1String(kUpsert));
    };
    return {month("INSERT", "NEW.debit, NEW.credit, NEW.inexact, NEW.entries"),
            month("UPDATE", "NEW.debit - OLD.debit, NEW.credit - OLD.credit, NEW.inexact - OLD.inexact, "
                            "NEW.entries - OLD.entries")};
}

QStringList feeTriggers()
{
    return idKeyedTriggers({"fees", "fee_receipts", kFeeNote, kFeeColumns, "date, paid_amount",
                            [](const QString &from, const QString &row, const QString &where, const char *sign) {
                                return feeRows(from, row, where, sign);
                            }});
}

// ---- Reading -------------------------------------------------------------------------

const QString &liveColumn()
{
    static const QString live = DashboardTotals::liveTest(part());
    return live;
}

// The rows of ledger_running_totals (aliased t) that make up what is dated up
// to :day (the months before :month and that month's days up to the day):
// of source 0 when withLines, for the ledgers named in the CTE names(n), and
// of source 1 when withFees.
QStringList upToParts(bool withLines, bool withUnheaded, bool withFees, Bound bound)
{
    const QString last = bound == Bound::Before ? QStringLiteral("<") : QStringLiteral("<=");
    const QString columns = QStringLiteral("t.source AS s, t.debit AS d, t.credit AS c, t.inexact AS i");
    const QString month = QStringLiteral("t.span = 1 AND t.kind = 2 AND t.period < :month");
    const QString days = QStringLiteral("t.span = 0 AND t.kind = 2 AND t.period >= :month AND t.period %1 :day").arg(last);
    QStringList parts;
    if (withLines) {
        const QString lines = QStringLiteral("SELECT %1 FROM names CROSS JOIN %2 t ON t.source = 0 AND "
                                             "t.ledger = names.n AND ")
                                  .arg(columns, QLatin1String(kTotals));
        parts << lines + month << lines + days;
        if (withUnheaded)
            parts << lines + QStringLiteral("t.span = 0 AND t.kind = 0 AND t.period = ''");
    }
    if (withFees) {
        const QString fees = QStringLiteral("SELECT %1 FROM %2 t WHERE t.source = 1 AND t.ledger = '' AND ")
                                 .arg(columns, QLatin1String(kTotals));
        parts << fees + month << fees + days;
    }
    return parts;
}

// The ledger a read takes, as the CTE names(n).
const char kOneLedger[] = "SELECT :name";

// The names a reading takes, as the CTE names(n): the ledger's (":name")
// and each other spelling of it (":name1", …).
QString readingNames(const Reading &reading)
{
    if (reading.otherNames.isEmpty())
        return QLatin1String(kOneLedger);
    QStringList rows{QStringLiteral("(:name)")};
    for (qsizetype index = 1; index <= reading.otherNames.size(); ++index)
        rows << QStringLiteral("(:name%1)").arg(index);
    return QStringLiteral("VALUES ") + rows.join(QStringLiteral(", "));
}

void bindReadingNames(QSqlQuery &query, const Reading &reading)
{
    for (const auto &[place, name] :
         HeadLines::nameBindings(QStringLiteral(":name"), QStringList{reading.name} + reading.otherNames))
        query.bindValue(place, name);
}

QString sumStatement(const QString &names, const QStringList &parts)
{
    return QStringLiteral("WITH names(n) AS (%1) SELECT COALESCE(SUM(CASE WHEN s = 0 THEN d END), 0), "
                          "COALESCE(SUM(CASE WHEN s = 0 THEN c END), 0), COALESCE(SUM(CASE WHEN s = 1 THEN d END), 0), "
                          "COALESCE(SUM(i), 0), %2 FROM (%3)")
        .arg(names, liveColumn(), parts.join(QStringLiteral(" UNION ALL ")));
}

// The figures of the statement's one row when the totals are live and exact.
std::optional<Sums> exactSums(QSqlQuery &query)
{
    if (!query.exec() || !query.next() || query.value(4).toInt() != 1 || query.value(3).toLongLong() != 0)
        return std::nullopt;
    Sums sums;
    sums.debitPaise = query.value(0).toLongLong();
    sums.creditPaise = query.value(1).toLongLong();
    sums.feesPaise = query.value(2).toLongLong();
    return sums;
}

std::optional<Sums> runSums(const QSqlDatabase &db, const QString &statement, const Reading *reading,
                            const QDate &day, const Bindings &values = {})
{
    if (!db.isOpen() || !day.isValid())
        return std::nullopt;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(statement))
        return std::nullopt;
    if (reading)
        bindReadingNames(query, *reading);
    for (const auto &value : values)
        query.bindValue(value.first, value.second);
    const QString stored = toStoredDate(day);
    query.bindValue(QStringLiteral(":day"), stored);
    query.bindValue(QStringLiteral(":month"), stored.left(7));
    return exactSums(query);
}

} // namespace

Schema::RunningFigures part()
{
    Schema::RunningFigures part;
    part.triggerPrefix = QStringLiteral("ledger_totals_");
    part.tables = {
        QStringLiteral("CREATE TABLE IF NOT EXISTS ledger_running_totals (source INTEGER NOT NULL, span INTEGER NOT NULL, "
                       "kind INTEGER NOT NULL, ledger NOT NULL, period NOT NULL, debit INTEGER NOT NULL DEFAULT 0, "
                       "credit INTEGER NOT NULL DEFAULT 0, inexact INTEGER NOT NULL DEFAULT 0, "
                       "entries INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (source, span, kind, ledger, period)) "
                       "WITHOUT ROWID"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS ledger_line_replaced (id INTEGER PRIMARY KEY, voucher_no, "
                       "account_name, debit_amt, credit_amt)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS ledger_header_replaced (id INTEGER PRIMARY KEY, voucher_no, "
                       "voucher_date)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS ledger_fee_replaced (id INTEGER PRIMARY KEY, date, paid_amount)"),
    };
    // A header written, numbered or dated anew reads its lines by number:
    // without the index every such write would read every line.
    part.indexes = {Schema::voucherLinesIndexStatement()};
    part.triggers = lineTriggers() + headerTriggers() + feeTriggers() + monthTriggers();
    const QString fill = QStringLiteral("INSERT INTO %1 (%2) ").arg(QLatin1String(kTotals), QLatin1String(kColumns));
    part.fills = {
        fill + lineRows(QStringLiteral("voucher_details d"), QStringLiteral("d"), QStringLiteral("1"), "1", "SUM",
                        "GROUP BY kind, ledger, period"),
        fill + feeRows(QStringLiteral("fee_receipts"), QStringLiteral("fee_receipts"), QStringLiteral("1"), "1", "SUM",
                       "GROUP BY kind, period"),
    };
    // The fills write the days; the months follow through their triggers.
    return part;
}

namespace {

// What each day after :day moves the ledgers named in `names` (a SELECT of
// names) by: the lines' debits less credits and, withFees, the receipts,
// summed per day in day order (period, paise, inexact). A day whose entries
// all went elsewhere keeps its row with nothing in it and is left out.
// Empty when neither is read.
QString laterDaysStatement(const QString &names, bool withLines, bool withFees)
{
    QStringList later;
    if (withLines)
        later << QStringLiteral("SELECT t.period AS period, t.debit - t.credit AS p, t.inexact AS i, "
                                "t.entries AS e FROM names CROSS JOIN %1 t ON t.source = 0 AND t.span = 0 AND t.kind = 2 "
                                "AND t.ledger = names.n AND t.period > :day")
                     .arg(QLatin1String(kTotals));
    if (withFees)
        later << QStringLiteral("SELECT t.period, t.debit, t.inexact, t.entries FROM %1 t WHERE t.source = 1 "
                                "AND t.span = 0 AND t.kind = 2 AND t.ledger = '' AND t.period > :day")
                     .arg(QLatin1String(kTotals));
    if (later.isEmpty())
        return QString();
    return QStringLiteral("WITH names(n) AS (%1) SELECT period, SUM(p), SUM(i) FROM (%2) "
                          "GROUP BY period HAVING SUM(e) > 0 ORDER BY period")
        .arg(names, later.join(QStringLiteral(" UNION ALL ")));
}

} // namespace

QString laterDaysStatement(bool withFees)
{
    return laterDaysStatement(QLatin1String(kOneLedger), true, withFees);
}

QString sumsStatement(Bound bound, bool withUnheaded, bool withFees)
{
    return sumStatement(QLatin1String(kOneLedger), upToParts(true, withUnheaded, withFees, bound));
}

std::optional<Sums> sums(const QSqlDatabase &db, const Reading &reading)
{
    const QStringList parts = upToParts(reading.withLines, reading.withUnheaded, reading.withFees, reading.bound);
    if (!reading.otherNames.isEmpty())
        return runSums(db, sumStatement(readingNames(reading), parts), &reading, reading.day);
    // The head master reads a balance per head: each kind of read's
    // statement is made once.
    static QHash<int, QString> statements;
    const int kind = (reading.bound == Bound::Before ? 2 : 0)
        | (reading.withLines ? 4 : 0) | (reading.withUnheaded ? 8 : 0) | (reading.withFees ? 16 : 0);
    auto statement = statements.constFind(kind);
    if (statement == statements.constEnd())
        statement = statements.insert(kind, sumStatement(QLatin1String(kOneLedger), parts));
    return runSums(db, statement.value(), &reading, reading.day);
}

std::optional<Outlook> outlook(const QSqlDatabase &db, const Reading &reading)
{
    const std::optional<Sums> held = sums(db, reading);
    if (!held)
        return std::nullopt;
    const QString later = laterDaysStatement(readingNames(reading), reading.withLines, reading.withFees);
    Outlook result;
    result.asOnPaise = held->netPaise();
    if (later.isEmpty())
        return result;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(later))
        return std::nullopt;
    bindReadingNames(query, reading);
    query.bindValue(QStringLiteral(":day"), toStoredDate(reading.day));
    if (!query.exec())
        return std::nullopt;
    while (query.next()) {
        if (query.value(2).toLongLong() != 0)
            return std::nullopt;
        result.laterDays.append({query.value(0).toString(), query.value(1).toLongLong()});
    }
    if (query.lastError().isValid())
        return std::nullopt;
    return result;
}

std::optional<Sums> cashAndBank(const QSqlDatabase &db, const QString &cashOrBank, const QDate &day, Bound bound,
                                const Bindings &values)
{
    // The ledgers with dated lines are those with a month's row.
    const QString names = QStringLiteral("SELECT n FROM (SELECT DISTINCT ledger AS n FROM %1 WHERE source = 0 "
                                         "AND span = 1 AND kind = 2) WHERE %2")
                              .arg(QLatin1String(kTotals), cashOrBank);
    return runSums(db, sumStatement(names, upToParts(true, false, true, bound)), nullptr, day, values);
}

} // namespace LedgerTotals
