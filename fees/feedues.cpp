// What each student owes for each session: the one rule the counter, the defaulters list and the dashboard read, and its readers.
#include "fees/feedues.h"

#include "core/academicsession.h"
#include "core/clock.h"
#include "core/dashboardtotals.h"
#include "core/preparedstatements.h"
#include "core/textformat.h"
#include "fees/feeledger.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <utility>

namespace FeeDues {

QString keyOfNumber(const QString &numberExpr)
{
    return QStringLiteral("UPPER(TRIM(%1))").arg(numberExpr);
}

QString globalClass()
{
    return QLatin1Char('\'') + QLatin1String(FeeLedger::kGlobalClass) + QLatin1Char('\'');
}

QString trimmedClass(const QString &classExpr)
{
    return QStringLiteral("TRIM(IFNULL(%1, ''))").arg(classExpr);
}

QString inPaise(const QString &amount)
{
    return QStringLiteral("CAST(round(%1 * 100) AS INTEGER)").arg(amount);
}

namespace {

// The lines of the receipts of admission key `keyExpr` and session
// `sessionExpr`, as the alias ci (cr: their receipt), followed by the
// conditions of the statement they go into.
QString receiptsLines(const QString &keyExpr, const QString &sessionExpr)
{
    return QStringLiteral("fee_receipts cr JOIN fee_receipt_items ci ON ci.receipt_id = cr.id "
                          "WHERE %1 = %2 AND cr.academic_session IS %3")
        .arg(keyOfNumber(QStringLiteral("cr.admission_no")), keyExpr, sessionExpr);
}

// Of those, the lines stored as charged by hand.
QString chargedByHand(const QString &keyExpr, const QString &sessionExpr)
{
    return receiptsLines(keyExpr, sessionExpr) + QLatin1String(" AND ci.line_kind = 'charged'");
}

// The cart's total of cart class `cartClassExpr` (cartClass) in session
// `sessionExpr` for the student of admission key `keyExpr`: a line whose fee
// the student's receipts of the session charged by hand is left out (the fee
// was charged before the structure held it, and keeps what it was charged
// at).
QString cartPaise(const QString &keyExpr, const QString &cartClassExpr, const QString &sessionExpr)
{
    const QString total = QStringLiteral("(SELECT IFNULL(SUM(%3), 0) FROM fee_structure_master sm WHERE sm.class_name = "
                                         "%1 AND sm.academic_session = %2 AND %4%5)");
    const QString arguments[] = {cartClassExpr, sessionExpr, inPaise(QStringLiteral("sm.amount")),
                                 cartParticular(QStringLiteral("sm"))};
    const QString charged = chargedByHand(keyExpr, sessionExpr);
    // Most students have no fee charged by hand: their cart is the
    // structure's whole, without a look at their lines for each of its.
    return QStringLiteral("(CASE WHEN EXISTS (SELECT 1 FROM %1) THEN %2 ELSE %3 END)")
        .arg(charged,
             total.arg(arguments[0], arguments[1], arguments[2], arguments[3],
                       QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 AND %2)")
                           .arg(charged, sameFeeHead(QStringLiteral("ci.fee_name"),
                                                     QStringLiteral("sm.particular_name")))),
             total.arg(arguments[0], arguments[1], arguments[2], arguments[3], QString()));
}

QString chargedPaise(const QString &keyExpr, const QString &sessionExpr, const QString &cartClassExpr)
{
    return QStringLiteral("(SELECT IFNULL(SUM(paise * times), 0) FROM (%1))")
        .arg(chargedLines(keyExpr, sessionExpr, cartClassExpr));
}

// ---- Reading -------------------------------------------------------------------------------

const Schema::RunningFigures &keptCarts()
{
    static const Schema::RunningFigures figures = runningFigures().at(0);
    return figures;
}

const Schema::RunningFigures &keptDues()
{
    static const Schema::RunningFigures figures = runningFigures().at(1);
    return figures;
}

// An SQL test that is true while the triggers of the kept carts and the kept
// dues are all present, so that what they keep follows the rows.
const QString &keptFiguresLive()
{
    static const QString test = QStringLiteral("(%1 AND %2)").arg(DashboardTotals::liveTest(keptCarts()),
                                                                  DashboardTotals::liveTest(keptDues()));
    return test;
}

// The condition on a kept row that its session has begun: none of the
// sessions not begun (bound as :unbegun0, :unbegun1, ...).
QString begunCondition(const QStringList &unbegun)
{
    if (unbegun.isEmpty())
        return QStringLiteral("1");
    QStringList names;
    for (int i = 0; i < unbegun.size(); ++i)
        names << QStringLiteral(":unbegun%1").arg(i);
    return QStringLiteral("IFNULL(academic_session, '') NOT IN (%1)").arg(names.join(QLatin1String(", ")));
}

// What a kept row owes in whole paise: an unrecorded session's balance that
// is no whole number of paise counted to the nearest paisa.
QString owedPaise()
{
    return QStringLiteral("IFNULL(due_paise, CAST(round(CAST(balance AS REAL) * 100) AS INTEGER))");
}

// What a kept row's session was paid above what it owes, in whole paise:
// the payments and concessions beyond the cart and the fees charged, or an
// unrecorded session's balance below 0.
QString paidAbovePaise()
{
    return QStringLiteral("CASE WHEN recorded THEN max(0, settled_paise - cart_paise - charged_paise) "
                          "ELSE max(0, -%1) END")
        .arg(owedPaise());
}

// Where the rows of every student's dues are read: the kept rows while the
// triggers keep them, else the rule over the rows themselves.
QString duesSource(bool live)
{
    return live ? QStringLiteral("fee_student_dues") : QStringLiteral("(%1)").arg(duesOf(allPairs()));
}

} // namespace

QString shownParticular(const QString &nameExpr)
{
    // The structure screen's particulars are rows (fee_structure_particulars),
    // not text copied into every statement and trigger that ranks a fee's
    // spellings: a change of the screen's list changes those rows alone.
    // (IN the table, its one column: a sub-select here would nest the
    // statements the rule goes into deeper than SQLite's parser takes.)
    return QStringLiteral("(TRIM(%1) IN fee_structure_particulars)").arg(nameExpr);
}

QString headRow(const QString &row)
{
    // One fee stored under two spellings (an older structure's, another
    // tool's) is one line of the structure: the one the structure screen
    // shows, the latest written of those it could show. No other row of the
    // fee head ranks above this one; for the rows of a structure, which
    // have no such twin, that is one look-up in the index of the heads.
    const QString name = QStringLiteral("%1.particular_name").arg(row);
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM fee_structure_master tw WHERE tw.class_name = %1.class_name "
                          "AND tw.academic_session = %1.academic_session AND %2 AND (%3, tw.id) > (%4, %1.id))")
        .arg(row, sameFeeHead(QStringLiteral("tw.particular_name"), name),
             shownParticular(QStringLiteral("tw.particular_name")), shownParticular(name));
}

QString cartParticular(const QString &row)
{
    return QStringLiteral("%1.amount > 0 AND IFNULL(%1.particular_name, '') NOT LIKE '%admission%' AND %2")
        .arg(row, headRow(row));
}

QString cartClass(const QString &classExpr, const QString &sessionExpr)
{
    return QStringLiteral("(CASE WHEN EXISTS (SELECT 1 FROM fee_structure_master cm WHERE cm.class_name = %1 "
                          "AND cm.academic_session = %2 AND %3) THEN %1 ELSE %4 END)")
        .arg(trimmedClass(classExpr), sessionExpr, cartParticular(QStringLiteral("cm")), globalClass());
}

QString sameFeeHead(const QString &nameExpr, const QString &otherExpr)
{
    // As the fee heads are told apart (fee_master's look-up by UPPER), with
    // the blanks around a name, which no typed name keeps, left out.
    return QStringLiteral("UPPER(TRIM(%1)) = UPPER(TRIM(%2))").arg(nameExpr, otherExpr);
}

QString chargedLines(const QString &keyExpr, const QString &sessionExpr, const QString &cartClassExpr)
{
    // Every fee stored as charged by hand counts at the amount it was
    // charged, the structure's line of the same fee giving way to it for
    // this student (cartPaise). An earlier version's lines say nothing of
    // what they were: a line of a fee the cart's structure holds is the
    // structure's, whose line counts instead.
    const QString notInStructure =
        QStringLiteral("NOT EXISTS (SELECT 1 FROM fee_structure_master nm WHERE nm.class_name = %1 "
                       "AND nm.academic_session = %2 AND %3 AND %4)")
            .arg(cartClassExpr, sessionExpr, cartParticular(QStringLiteral("nm")),
                 sameFeeHead(QStringLiteral("nm.particular_name"), QStringLiteral("ci.fee_name")));
    // An earlier version's receipt carries the structure's lines and the
    // fees charged by hand without saying which is which: a line of a head
    // the structure holds is the structure's, any other a fee of its own.
    // Each receipt of that version carried the earlier ones' fees, so a fee
    // (its name and amount) is owed as often as the receipt holding it most
    // often has it.
    return QStringLiteral(
               "SELECT 0 AS part, MIN(receipt_id) AS first_receipt, MIN(first_id) AS first_id, fee_name, paise, "
               "MAX(on_receipt) AS times FROM ("
               "SELECT ci.receipt_id, ci.fee_name, %2 AS paise, COUNT(*) AS on_receipt, MIN(ci.id) AS first_id "
               "FROM %1 AND ci.line_kind IS NULL AND %2 > 0 AND (ci.fee_name IS NULL OR %3) "
               "GROUP BY ci.receipt_id, ci.fee_name, paise) GROUP BY fee_name, paise "
               "UNION ALL SELECT 1, cr.id, ci.id, ci.fee_name, %2, 1 FROM %1 AND ci.line_kind = 'charged'")
        .arg(receiptsLines(keyExpr, sessionExpr), inPaise(QStringLiteral("ci.amount")), notInStructure);
}

QString duesOf(const QString &pairs)
{
    // Three steps, each worked out once a row: the pair's record, the class
    // whose structure is its cart, and its receipts; its cart and charges
    // (only for a recorded session); its due.
    // (OFFSET keeps the middle step from being folded into the last, which
    // would work the cart and the charges out again for each use.)
    const QString settled = inPaise(QStringLiteral("(IFNULL(SUM(f.paid_amount), 0) + IFNULL(SUM(f.discount), 0))"));
    const QString grouped = QStringLiteral(
                                "SELECT p.k, p.s, r.class_name, r.id IS NOT NULL AS recorded, MAX(f.id) AS latest_id, "
                                "SUM(f.paid_amount) AS paid, SUM(f.discount) AS discount, %2 AS settled_paise, "
                                "CASE WHEN r.id IS NOT NULL THEN %3 END AS cart_class "
                                "FROM (SELECT DISTINCT k, s FROM (%1)) p "
                                "LEFT JOIN student_sessions r ON r.id = (SELECT x.id FROM student_sessions x "
                                "WHERE %4 = p.k AND x.academic_session IS p.s ORDER BY x.id LIMIT 1) "
                                "LEFT JOIN fee_receipts f ON %5 = p.k AND f.academic_session IS p.s "
                                "WHERE EXISTS (SELECT 1 FROM student_admissions a WHERE %6 = p.k) "
                                "GROUP BY p.k, p.s")
                                .arg(pairs, settled, cartClass(QStringLiteral("r.class_name"), QStringLiteral("p.s")),
                                     keyOfNumber(QStringLiteral("x.admission_no")),
                                     keyOfNumber(QStringLiteral("f.admission_no")),
                                     keyOfNumber(QStringLiteral("a.admission_no")));
    const QString owed = QStringLiteral(
                             "SELECT g.k, g.s, g.class_name, g.recorded, g.latest_id, "
                             "(SELECT lf.balance FROM fee_receipts lf WHERE lf.id = g.latest_id) AS balance, "
                             "g.paid, g.discount, g.settled_paise, "
                             "CASE WHEN g.recorded THEN %2 ELSE 0 END AS cart_paise, "
                             "CASE WHEN g.recorded THEN %3 ELSE 0 END AS charged_paise "
                             "FROM (%1) g WHERE g.recorded OR g.latest_id IS NOT NULL LIMIT -1 OFFSET 0")
                             .arg(grouped,
                                  cartPaise(QStringLiteral("g.k"), QStringLiteral("g.cart_class"), QStringLiteral("g.s")),
                                  chargedPaise(QStringLiteral("g.k"), QStringLiteral("g.s"), QStringLiteral("g.cart_class")));
    return QStringLiteral("SELECT k AS admission_key, s AS academic_session, class_name, recorded, latest_id, "
                          "balance, paid, discount, settled_paise, cart_paise, charged_paise, CASE WHEN recorded "
                          "THEN max(0, cart_paise + charged_paise - settled_paise) ELSE %2 END AS due_paise FROM (%1)")
        .arg(owed, DashboardTotals::paiseOf(QStringLiteral("balance")));
}

QString allPairs()
{
    const QString key = keyOfNumber(QStringLiteral("admission_no"));
    return QStringLiteral("SELECT %1 AS k, academic_session AS s FROM student_sessions UNION "
                          "SELECT %1, academic_session FROM fee_receipts")
        .arg(key);
}

QString receiptSessionIndexStatement()
{
    return QStringLiteral("CREATE INDEX IF NOT EXISTS idx_fee_receipts_admission_key_session "
                          "ON fee_receipts (%1, academic_session)")
        .arg(keyOfNumber(QStringLiteral("admission_no")));
}

QString studentSessionIndexStatement()
{
    return QStringLiteral("CREATE INDEX IF NOT EXISTS idx_student_sessions_admission_key_session "
                          "ON student_sessions (%1, academic_session)")
        .arg(keyOfNumber(QStringLiteral("admission_no")));
}

QString studentIndexStatement()
{
    return QStringLiteral("CREATE INDEX IF NOT EXISTS idx_student_admissions_admission_key "
                          "ON student_admissions (%1)")
        .arg(keyOfNumber(QStringLiteral("admission_no")));
}

namespace {

// The earlier indexes: each name with what it indexed.
const std::pair<const char *, const char *> kEarlierIndexes[] = {
    {"idx_fee_receipts_upper_admission_session", "fee_receipts (UPPER(admission_no), academic_session)"},
    {"idx_student_admissions_upper_admission_no", "student_admissions (UPPER(admission_no))"},
    {"idx_student_sessions_upper_admission_session", "student_sessions (UPPER(admission_no), academic_session)"},
};

} // namespace

QStringList earlierIndexStatements()
{
    QStringList statements;
    for (const auto &[name, indexed] : kEarlierIndexes)
        statements << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2")
                          .arg(QLatin1String(name), QLatin1String(indexed));
    return statements;
}

QStringList earlierIndexDrops()
{
    QStringList statements;
    for (const auto &index : kEarlierIndexes)
        statements << QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(index.first));
    return statements;
}

QString basisStatement()
{
    return QStringLiteral(
               "SELECT r.id IS NOT NULL, r.class_name, (SELECT MAX(f.id) FROM fee_receipts f WHERE %1 = p.k "
               "AND f.academic_session IS p.s), r.section_name, r.roll_no FROM (SELECT %3 AS k, :sess AS s) p "
               "LEFT JOIN student_sessions r ON r.id = (SELECT x.id FROM student_sessions x WHERE %2 = p.k "
               "AND x.academic_session IS p.s ORDER BY x.id LIMIT 1)")
        .arg(keyOfNumber(QStringLiteral("f.admission_no")), keyOfNumber(QStringLiteral("x.admission_no")),
             keyOfNumber(QStringLiteral(":adm")));
}

QString structureLinesStatement(bool withFallback)
{
    // The class and the session bound once each, read where the rule needs them.
    const QString cls = QStringLiteral("(SELECT c FROM p)");
    const QString session = QStringLiteral("(SELECT s FROM p)");
    return QStringLiteral("WITH p AS (SELECT :cls AS c, :sess AS s) "
                          "SELECT m.particular_name, m.amount FROM fee_structure_master m WHERE "
                          "m.class_name = %1 AND m.academic_session = %2 AND %3")
        .arg(withFallback ? cartClass(cls, session) : cls, session, cartParticular(QStringLiteral("m")));
}

QString chargedLinesStatement()
{
    // The student's number, session and class bound once each, read where
    // the rule needs them.
    return QStringLiteral("WITH p AS (SELECT %2 AS k, :sess AS s, :cls AS c) "
                          "SELECT fee_name, paise, times FROM (%1) ORDER BY part, first_receipt, first_id")
        .arg(chargedLines(QStringLiteral("(SELECT k FROM p)"), QStringLiteral("(SELECT s FROM p)"),
                          cartClass(QStringLiteral("(SELECT c FROM p)"), QStringLiteral("(SELECT s FROM p)"))),
             keyOfNumber(QStringLiteral(":adm")));
}

std::optional<Basis> readBasis(const QSqlDatabase &db, const QString &admissionNo, const QString &session,
                               QString *error)
{
    QSqlQuery *query = PreparedStatements::run(
        db, basisStatement(), {{QStringLiteral(":adm"), admissionNo}, {QStringLiteral(":sess"), session}}, error);
    if (!query)
        return std::nullopt;
    if (!query->next()) {
        if (error)
            *error = query->lastError().text();
        query->finish();
        return std::nullopt;
    }
    Basis basis;
    basis.recorded = query->value(0).toBool();
    basis.recordedClass = query->value(1).toString();
    basis.latestReceiptId = query->value(2).toLongLong();
    basis.recordedSection = query->value(3).toString();
    basis.recordedRollNo = query->value(4).toString();
    query->finish();
    return basis;
}

QString studentSessionsStatement(bool live)
{
    const QString wanted = keyOfNumber(QStringLiteral(":adm"));
    if (live)
        return QStringLiteral("SELECT academic_session, %1, %2 FROM fee_student_dues WHERE admission_key = %3")
            .arg(owedPaise(), paidAbovePaise(), wanted);
    // The number bound once, read where the pairs need it.
    const QString pairs = QStringLiteral("SELECT %1 AS k, academic_session AS s FROM student_sessions "
                                         "WHERE %1 = (SELECT k FROM wanted) UNION "
                                         "SELECT %1, academic_session FROM fee_receipts "
                                         "WHERE %1 = (SELECT k FROM wanted)")
                              .arg(keyOfNumber(QStringLiteral("admission_no")));
    return QStringLiteral("WITH wanted AS (SELECT %4 AS k) SELECT academic_session, %1, %2 FROM (%3)")
        .arg(owedPaise(), paidAbovePaise(), duesOf(pairs), wanted);
}

QString sessionFiguresStatement()
{
    return QStringLiteral("WITH p AS (SELECT %4 AS k, :sess AS s) SELECT %1, %2 FROM (%3)")
        .arg(owedPaise(), paidAbovePaise(), duesOf(QStringLiteral("SELECT k, s FROM p")),
             keyOfNumber(QStringLiteral(":adm")));
}

std::optional<QList<StudentSession>> readStudentSessions(const QSqlDatabase &db, const QString &admissionNo,
                                                         QString *error)
{
    const bool live = isLive(db);
    QList<StudentSession> sessions;
    const auto read = [&](const QString &sql) {
        KeptStatement statement(db, sql);
        return statement.eachRow({{QStringLiteral(":adm"), admissionNo}}, [&sessions](const QSqlQuery &row) {
            sessions << StudentSession{row.value(0).toString(), row.value(1).toLongLong(), row.value(2).toLongLong()};
        });
    };
    QString failed = read(studentSessionsStatement(live));
    // The student's pairs of a session not begun wait with no row kept (a
    // student promoted into the next session): the rule works them out,
    // only when there are any.
    if (failed.isEmpty() && live) {
        bool waiting = false;
        {
            KeptStatement look(db, QStringLiteral("SELECT 1 FROM fee_dues_pending WHERE admission_key = %1 LIMIT 1")
                                       .arg(keyOfNumber(QStringLiteral(":adm"))));
            failed = look.eachRow({{QStringLiteral(":adm"), admissionNo}},
                                  [&waiting](const QSqlQuery &) { waiting = true; });
        }
        if (failed.isEmpty() && waiting) {
            failed = read(QStringLiteral("WITH wanted AS (SELECT %4 AS k) SELECT academic_session, %1, %2 "
                                         "FROM (%3)")
                              .arg(owedPaise(), paidAbovePaise(),
                                   duesOf(QStringLiteral("SELECT admission_key AS k, academic_session AS s "
                                                         "FROM fee_dues_pending WHERE admission_key = "
                                                         "(SELECT k FROM wanted)")),
                                   keyOfNumber(QStringLiteral(":adm"))));
        }
    }
    if (!failed.isEmpty()) {
        if (error)
            *error = failed;
        return std::nullopt;
    }
    return sessions;
}

namespace {

// Whether the kept rows were settled for a session that began before the
// one `today` is in: nothing when the look failed.
std::optional<bool> settledBehind(const QSqlDatabase &db, const QDate &today)
{
    QSqlQuery *query = PreparedStatements::run(db, begunYearStatement(), {});
    if (!query)
        return std::nullopt;
    const bool row = query->next();
    const QVariant year = row ? query->value(0) : QVariant();
    const bool failed = !row && query->lastError().isValid();
    query->finish();
    if (failed)
        return std::nullopt;
    return !year.isNull() && year.toInt() < AcademicSession::startYear(today);
}

// Settles the kept rows for today's session, in a savepoint of its own
// (which nests in a caller's transaction); false, with nothing changed,
// when it could not.
bool settleNow(const QSqlDatabase &db, const QDate &today)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SAVEPOINT fee_dues_settle")))
        return false;
    if (settleBegunSessions(db, AcademicSession::startYear(today))
        && query.exec(QStringLiteral("RELEASE fee_dues_settle")))
        return true;
    query.exec(QStringLiteral("ROLLBACK TO fee_dues_settle"));
    query.exec(QStringLiteral("RELEASE fee_dues_settle"));
    return false;
}

bool triggersPresent(const QSqlDatabase &db)
{
    // Asked before every read of the dues: the statement is worked out once
    // from the triggers' texts and kept prepared.
    static const QString sql = liveStatement();
    QSqlQuery *query = PreparedStatements::run(db, sql, {});
    if (!query)
        return false;
    const bool live = query->next() && query->value(0).toBool();
    query->finish();
    return live;
}

} // namespace

bool isLive(const QSqlDatabase &db, const QDate &today)
{
    if (!triggersPresent(db))
        return false;
    // A session that began while the program ran (the first start in it
    // settles it) has its pairs waiting: settled once, by whichever
    // reader comes first; a reader that cannot write works the rule out
    // from the rows.
    const std::optional<bool> behind = settledBehind(db, today);
    return behind && (!*behind || settleNow(db, today));
}

bool isLive(const QSqlDatabase &db)
{
    return isLive(db, Clock::today());
}

bool keptRowsBehind(const QSqlDatabase &db, const QDate &today)
{
    const std::optional<bool> behind = settledBehind(db, today);
    return behind && *behind;
}

bool settleKeptRows(const QSqlDatabase &db, QSqlError *error)
{
    return settleBegunSessions(db, AcademicSession::startYear(Clock::today()), error);
}

QString liveStatement()
{
    return QStringLiteral("SELECT ") + keptFiguresLive();
}

std::optional<QStringList> unbegunSessions(const QSqlDatabase &db, const QDate &today, bool live, QString *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The kept totals hold one row per session; without them every session
    // the file holds is looked at.
    const QString sql = live ? QStringLiteral("SELECT session_key FROM fee_dues_totals")
                             : QStringLiteral("SELECT academic_session FROM student_sessions UNION "
                                              "SELECT academic_session FROM fee_receipts");
    const auto failed = [&]() -> std::optional<QStringList> {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    };
    if (!query.exec(sql))
        return failed();
    QStringList unbegun;
    while (query.next()) {
        const QString session = query.value(0).toString();
        if (!AcademicSession::hasBegun(session, today))
            unbegun << session;
    }
    // A read that stopped part way is no read.
    if (query.lastError().isValid())
        return failed();
    return unbegun;
}

QString duesByStudent(bool live, const QStringList &unbegun, const QString &keyCondition)
{
    return QStringLiteral("SELECT admission_key, SUM(%1) AS due_paise, SUM(paid) AS paid, SUM(discount) AS discount, "
                          "SUM(due_paise IS NULL) AS inexact FROM %2 WHERE %3 AND %4 GROUP BY admission_key")
        .arg(owedPaise(), duesSource(live), begunCondition(unbegun),
             keyCondition.isEmpty() ? QStringLiteral("1") : keyCondition);
}

void bindUnbegun(QSqlQuery &query, const QStringList &unbegun)
{
    for (int i = 0; i < unbegun.size(); ++i)
        query.bindValue(QStringLiteral(":unbegun%1").arg(i), unbegun.at(i));
}

QString runningTotalsStatement()
{
    static const QString statement =
        QStringLiteral("SELECT %1, t.session_key, t.dues_paise, typeof(t.dues_paise), t.dues_inexact "
                       "FROM (SELECT 1) LEFT JOIN fee_dues_totals t")
            .arg(keptFiguresLive());
    return statement;
}

Schema::AreaFigure pendingDues(const QSqlDatabase &db, const QDate &today)
{
    Schema::AreaFigure figure;
    // The running totals of each session beside the triggers' presence: a
    // handful of rows, kept prepared (the dashboard reads them each time the
    // main window comes forward). Without even the totals' table the rows
    // are summed below.
    // Kept rows waiting for a session that has begun since they were
    // settled are settled first, or the rows are summed below.
    const bool settleFailed = keptRowsBehind(db, today) && !isLive(db, today);
    QSqlQuery *query = PreparedStatements::run(db, runningTotalsStatement(), {});
    bool live = false;
    bool exact = true;
    qint64 paise = 0;
    QStringList unbegun;
    while (query && query->next()) {
        live = query->value(0).toBool();
        if (!live || query->isNull(1))
            continue;
        const QString session = query->value(1).toString();
        if (!AcademicSession::hasBegun(session, today)) {
            unbegun << session;
            continue;
        }
        const std::optional<double> total =
            DashboardTotals::exactTotal(query->value(2), query->value(3), query->value(4));
        if (!total)
            exact = false;
        else
            paise += toPaise(*total);
    }
    if (query) {
        // Totals that stopped part way would add up to a figure short of
        // some sessions.
        const QSqlError stopped = query->lastError();
        query->finish();
        if (stopped.isValid()) {
            figure.error = stopped.text();
            return figure;
        }
    }
    if (settleFailed)
        live = false;
    if (live && exact) {
        figure.ok = true;
        figure.value = fromPaise(paise);
        return figure;
    }
    // An amount that is no whole number of paise (or no running totals):
    // the students' dues are added up as the defaulters list adds them.
    if (!live) {
        const std::optional<QStringList> read = unbegunSessions(db, today, false, &figure.error);
        if (!read)
            return figure;
        unbegun = *read;
    }
    QSqlQuery sum(db);
    // (Each counted to the nearest paisa, as the defaulters list counts it.)
    const QString sql = QStringLiteral("SELECT SUM(%1) FROM %2 WHERE %3")
                            .arg(owedPaise(), duesSource(live), begunCondition(unbegun));
    if (!sum.prepare(sql)) {
        figure.error = sum.lastError().text();
        return figure;
    }
    bindUnbegun(sum, unbegun);
    if (!sum.exec()) {
        figure.error = sum.lastError().text();
        return figure;
    }
    const bool row = sum.next();
    if (!row && sum.lastError().isValid()) {
        figure.error = sum.lastError().text();
        return figure;
    }
    figure.ok = true;
    figure.value = row ? fromPaise(sum.value(0).toLongLong()) : 0.0;
    return figure;
}

} // namespace FeeDues
