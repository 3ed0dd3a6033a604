// The running figures that keep each student's dues of each session by the one rule: the triggers' SQL.
#include "fees/feedues.h"

#include "core/dashboardtotals.h"
#include "core/database.h"
#include "fees/feestructuredata.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace FeeDues {

namespace {

// The kept rows' columns, in duesOf()'s order.
const char kDuesColumns[] = "admission_key, academic_session, class_name, recorded, latest_id, balance, paid, "
                            "discount, settled_paise, cart_paise, charged_paise, due_paise";

// The first year of the latest session the kept rows were settled for:
// every session that began by then has its rows made as its pairs change;
// a later session's pairs wait in fee_dues_pending (no reader counts a
// session before its first day, and a promotion into the next session
// would otherwise work out the dues of every student promoted). No row: no
// pair waits, every pair is made at once.
const char kBegunTable[] = "CREATE TABLE IF NOT EXISTS fee_dues_begun (id INTEGER PRIMARY KEY CHECK (id = 1), "
                           "start_year INTEGER)";

// Whether the session `session` (an SQL expression) begins after the year
// the kept rows were settled for, by AcademicSession's reading of a session
// ("2027-2028": its first year; any other text has begun). Never NULL.
QString deferredSession(const QString &session)
{
    return QStringLiteral(
               "IFNULL(%1 GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9][0-9][0-9]' "
               "AND CAST(substr(%1, 6) AS INTEGER) = CAST(substr(%1, 1, 4) AS INTEGER) + 1 "
               "AND CAST(substr(%1, 1, 4) AS INTEGER) > (SELECT start_year FROM fee_dues_begun WHERE id = 1), 0)")
        .arg(session);
}

// The kept rows of `pairs` (a SELECT of k and s) made again from the rows:
// each pair is queued in fee_dues_pending, whose one trigger makes its row
// again (see pendingRefresh()). The rule is written out in that trigger
// alone: every statement that writes a watched row compiles the triggers it
// may fire, and a copy of the rule in each would cost every receipt saved
// the compiling of all of them.
QString refreshPair(const QString &pairs)
{
    return QStringLiteral("INSERT INTO fee_dues_pending (admission_key, academic_session) SELECT k, s FROM (%1);")
        .arg(pairs);
}

// The pending pair's row goes, and comes back when the rule owes it.
// (A pair of a session not begun is left queued instead: see
// deferredSession().)
QString pendingRefresh()
{
    return QStringLiteral("DELETE FROM fee_student_dues WHERE admission_key = NEW.admission_key "
                          "AND academic_session IS NEW.academic_session; "
                          "INSERT INTO fee_student_dues (%1) %2; "
                          "DELETE FROM fee_dues_pending WHERE rowid = NEW.rowid;")
        .arg(QLatin1String(kDuesColumns),
             duesOf(QStringLiteral("SELECT NEW.admission_key AS k, NEW.academic_session AS s")));
}

// Whether the rule gives the pair of admission key `key` and session
// `session` a row once its session has begun: the student is on the
// register, and recorded in the session or holding a receipt of it (as
// duesOf() takes a pair). A pair of a session not begun waits only then,
// so that the pairs waiting are those a fresh build finds in the rows.
QString owesByRule(const QString &key, const QString &session)
{
    return QStringLiteral("(EXISTS (SELECT 1 FROM student_admissions a WHERE %3 = %1) "
                          "AND (EXISTS (SELECT 1 FROM student_sessions x WHERE %4 = %1 "
                          "AND x.academic_session IS %2) OR EXISTS (SELECT 1 FROM fee_receipts f "
                          "WHERE %5 = %1 AND f.academic_session IS %2)))")
        .arg(key, session, keyOfNumber(QStringLiteral("a.admission_no")), keyOfNumber(QStringLiteral("x.admission_no")),
             keyOfNumber(QStringLiteral("f.admission_no")));
}

// Every pair of the rows (allPairs()) of a session begun, or (`begun`
// false) of one not begun that the rule will owe.
QString pairsOfRows(bool begun)
{
    const QString deferred = deferredSession(QStringLiteral("s"));
    return begun ? QStringLiteral("SELECT k, s FROM (%1) WHERE NOT %2").arg(allPairs(), deferred)
                 : QStringLiteral("SELECT k, s FROM (%1) WHERE %2 AND %3")
                       .arg(allPairs(), deferred, owesByRule(QStringLiteral("k"), QStringLiteral("s")));
}

QString pairOf(const QString &keyExpr, const QString &sessionExpr, const QString &condition = QStringLiteral("1"))
{
    return QStringLiteral("SELECT %1 AS k, %2 AS s WHERE %3").arg(keyExpr, sessionExpr, condition);
}

// The pair of the receipt `receiptId` (an expression), when `condition` holds.
QString receiptPair(const QString &receiptId, const QString &condition)
{
    return QStringLiteral("SELECT %3 AS k, pr.academic_session AS s FROM fee_receipts pr WHERE pr.id = %1 AND %2")
        .arg(receiptId, condition, keyOfNumber(QStringLiteral("pr.admission_no")));
}

// Every kept row of the admission keys that pass `keyTest` (the rest of a
// test on a key: "= ...", "IN (...)") made again: a student admitted,
// deleted or renumbered owes (or no longer owes) every session at once.
QString refreshKeys(const QString &keyTest)
{
    return refreshPair(QStringLiteral("SELECT %2 AS k, academic_session AS s FROM student_sessions "
                                      "WHERE %2 %1 UNION "
                                      "SELECT %2, academic_session FROM fee_receipts "
                                      "WHERE %2 %1 UNION "
                                      "SELECT admission_key, academic_session FROM fee_student_dues "
                                      "WHERE admission_key %1")
                           .arg(keyTest, keyOfNumber(QStringLiteral("admission_no"))));
}

// The same for the admission key `keyExpr`, when `condition` holds.
QString refreshKey(const QString &keyExpr, const QString &condition = QStringLiteral("1"))
{
    return refreshKeys(QStringLiteral("= %1 AND %2").arg(keyExpr, condition));
}

// The students a REPLACE is about to delete without a delete trigger (the
// one holding the new row's id, or its admission number; `others` leaves
// out the row being updated) are noted with their admission key.
QString noteReplacedStudents(const QString &others)
{
    const QString match = QStringLiteral("%1 (id = NEW.id OR admission_no = NEW.admission_no)").arg(others);
    return QStringLiteral("DELETE FROM fee_dues_replaced_students WHERE id IN (SELECT id FROM student_admissions "
                          "WHERE %1); "
                          "INSERT INTO fee_dues_replaced_students (id, admission_key) "
                          "SELECT id, %2 FROM student_admissions WHERE %1;")
        .arg(match, keyOfNumber(QStringLiteral("admission_no")));
}

// The noted students a REPLACE deleted (no row holds their id under their
// number any more) owe nothing any more: their keys are made again, and
// their notes dropped.
QString refreshReplacedStudents()
{
    const auto gone = [](const QString &note) {
        return QStringLiteral("NOT EXISTS (SELECT 1 FROM student_admissions a WHERE a.id = %1.id "
                              "AND %2 = %1.admission_key)")
            .arg(note, keyOfNumber(QStringLiteral("a.admission_no")));
    };
    const QString keys = QStringLiteral("SELECT r.admission_key FROM fee_dues_replaced_students r WHERE %1")
                             .arg(gone(QStringLiteral("r")));
    return refreshKeys(QStringLiteral("IN (%1)").arg(keys))
        + QStringLiteral(" DELETE FROM fee_dues_replaced_students WHERE %1;")
              .arg(gone(QStringLiteral("fee_dues_replaced_students")));
}

// The students of a session whose cart the cart row `row` (NEW or OLD of
// fee_structure_carts) is: those recorded in its class, and, for the global
// default's, those whose class has no cart of its own.
QString cartStudents(const char *row, const QString &columns)
{
    const QString r = QLatin1String(row);
    return QStringLiteral("SELECT %1 FROM student_sessions x WHERE x.academic_session = %2.academic_session "
                          "AND (%3 = %2.class_name OR (%2.class_name = %4 AND NOT EXISTS (SELECT 1 FROM "
                          "fee_structure_carts oc WHERE oc.class_name = %3 AND oc.academic_session = "
                          "x.academic_session)))")
        .arg(columns, r, trimmedClass(QStringLiteral("x.class_name")), globalClass());
}

QString refreshCartStudents(const char *row)
{
    return refreshPair(cartStudents(row, keyOfNumber(QStringLiteral("x.admission_no"))
                                             + QStringLiteral(" AS k, x.academic_session AS s")));
}

// The running total of a kept row's session takes its due (sign 1) or gives
// it back (-1). Sessions without a name count under ''.
QString addToSessionTotal(const char *row, const char *sign)
{
    return QStringLiteral("INSERT INTO fee_dues_totals (session_key, dues_paise, dues_inexact) "
                          "VALUES (IFNULL(%1.academic_session, ''), %2 * IFNULL(%1.due_paise, 0), "
                          "%2 * (%1.due_paise IS NULL)) "
                          "ON CONFLICT (session_key) DO UPDATE SET dues_paise = dues_paise + excluded.dues_paise, "
                          "dues_inexact = dues_inexact + excluded.dues_inexact;")
        .arg(QLatin1String(row), QLatin1String(sign));
}

// A line that moves what is owed: one charged by hand, or an earlier
// version's (which holds no kind).
QString movesDues(const char *row)
{
    return QStringLiteral("(%1.line_kind IS NULL OR %1.line_kind = 'charged')").arg(QLatin1String(row));
}

// The pair a REPLACE is about to delete a row of (noted in `noteTable` by
// the BEFORE trigger), made again when `condition` holds, and the note
// dropped.
QString refreshNoted(const char *noteTable, const QString &condition)
{
    const QString table = QLatin1String(noteTable);
    return refreshPair(QStringLiteral("SELECT admission_key AS k, academic_session AS s FROM %1 "
                                      "WHERE id = NEW.id AND %2")
                           .arg(table, condition))
        + QStringLiteral(" DELETE FROM %1 WHERE id = NEW.id;").arg(table);
}

// ---- The cart of each class structure ------------------------------------------------

QString cartsTableStatement()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS fee_structure_carts (class_name TEXT, academic_session TEXT, "
                          "cart_paise INTEGER, names TEXT, PRIMARY KEY (class_name, academic_session))");
}

// The cart row of a class and session made again from the structure: gone
// when no line enters a cart, and written only when its total or its names
// changed (its triggers move the students' dues).
QString refreshCart(const char *row)
{
    const QString r = QLatin1String(row);
    // A structure without a class or a session is no cart of anyone's.
    const QString lines = QStringLiteral("fee_structure_master m WHERE m.class_name = %1.class_name "
                                         "AND m.academic_session = %1.academic_session AND %2")
                              .arg(r, cartParticular(QStringLiteral("m")));
    return QStringLiteral(
               "DELETE FROM fee_structure_carts WHERE class_name = %1.class_name AND academic_session = "
               "%1.academic_session AND NOT EXISTS (SELECT 1 FROM %2); "
               "INSERT INTO fee_structure_carts (class_name, academic_session, cart_paise, names) "
               "SELECT %1.class_name, %1.academic_session, SUM(paise), group_concat(particular_name, char(10)) "
               "FROM (SELECT m.particular_name, %3 AS paise FROM %2 ORDER BY m.particular_name) HAVING COUNT(*) > 0 "
               "ON CONFLICT (class_name, academic_session) DO UPDATE SET cart_paise = excluded.cart_paise, "
               "names = excluded.names WHERE cart_paise IS NOT excluded.cart_paise OR names IS NOT excluded.names;")
        .arg(r, lines, inPaise(QStringLiteral("m.amount")));
}

// The cart of every class structure, worked out from its lines:
// class_name, academic_session, cart_paise, names.
QString everyCart()
{
    return QStringLiteral("SELECT class_name, academic_session, SUM(paise), group_concat(particular_name, char(10)) "
                          "FROM (SELECT m.class_name, m.academic_session, m.particular_name, %1 AS paise FROM "
                          "fee_structure_master m WHERE m.class_name IS NOT NULL AND m.academic_session IS NOT NULL "
                          "AND %2 ORDER BY m.class_name, m.academic_session, "
                          "m.particular_name) GROUP BY class_name, academic_session")
        .arg(inPaise(QStringLiteral("m.amount")), cartParticular(QStringLiteral("m")));
}

Schema::RunningFigures cartsFigures()
{
    Schema::RunningFigures figures;
    figures.triggerPrefix = QStringLiteral("fee_structure_carts_");
    figures.neededTables = {QString::fromLatin1(Schema::FeeStructureMaster)};
    // The structure screen's particulars, by which the rule ranks the
    // spellings of one fee (FeeDues::shownParticular): rows the rule reads,
    // written from the screen's list whenever the carts are built (and put
    // right at a start that finds them otherwise), never a copy of the list
    // in the triggers' text.
    figures.tables = {FeeStructureData::particularsTableStatement(), cartsTableStatement()};
    // The rows of one fee head of a class's structure, which the rule looks
    // up for each line that enters a cart (FeeDues::cartParticular), read
    // from the index alone.
    figures.indexes = {QStringLiteral("CREATE INDEX IF NOT EXISTS idx_fee_structure_master_head ON "
                                      "fee_structure_master (class_name, academic_session, UPPER(TRIM(particular_name)), "
                                      "particular_name)")};
    figures.triggers = {
        QStringLiteral("CREATE TRIGGER fee_structure_carts_after_insert AFTER INSERT ON fee_structure_master "
                       "BEGIN ")
            + refreshCart("NEW") + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER fee_structure_carts_after_update AFTER UPDATE OF class_name, "
                       "academic_session, particular_name, amount ON fee_structure_master BEGIN ")
            + refreshCart("OLD") + QLatin1Char(' ') + refreshCart("NEW") + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER fee_structure_carts_after_delete AFTER DELETE ON fee_structure_master "
                       "BEGIN ")
            + refreshCart("OLD") + QStringLiteral(" END"),
    };
    figures.fills = {FeeStructureData::particularsFillStatement(),
                     QStringLiteral("INSERT INTO fee_structure_carts (class_name, academic_session, cart_paise, names) %1")
                         .arg(everyCart())};
    return figures;
}

// ---- Each student's dues of each session -----------------------------------------------

Schema::RunningFigures duesFigures()
{
    Schema::RunningFigures figures;
    figures.triggerPrefix = QStringLiteral("fee_session_dues_");
    // Every table the triggers are on, the carts of the structures among
    // them: the dues are kept whatever else a file holds.
    // (The students' record of each year, student_sessions, is the
    // students area's, which hands it to every area's figures:
    // Schema::Area::sharedRecords.) The year the kept rows were settled
    // for is a record, not a figure: a fresh build keeps it and makes the
    // same rows and waiting pairs as the triggers keep.
    figures.neededTables = {QString::fromLatin1(Schema::FeeReceipts), QString::fromLatin1(Schema::FeeReceiptItems),
                            QString::fromLatin1(Schema::StudentAdmissions), cartsTableStatement(),
                            FeeStructureData::particularsTableStatement(), QLatin1String(kBegunTable)};
    // Receipts written before sessions were stored have none; lines written
    // before they kept their kind have none.
    figures.neededColumns = {
        {QStringLiteral("fee_receipts"), QStringLiteral("academic_session"), QStringLiteral("TEXT")},
        {QStringLiteral("fee_receipt_items"), QStringLiteral("line_kind"), QStringLiteral("TEXT")},
    };
    figures.tables = {
        QStringLiteral("CREATE TABLE IF NOT EXISTS fee_student_dues (admission_key TEXT, academic_session TEXT, "
                       "class_name TEXT, recorded INTEGER, latest_id INTEGER, balance, paid, discount, "
                       "settled_paise INTEGER, cart_paise INTEGER, charged_paise INTEGER, due_paise INTEGER, "
                       "PRIMARY KEY (admission_key, academic_session))"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS fee_dues_totals (session_key TEXT PRIMARY KEY, "
                       "dues_paise INTEGER NOT NULL DEFAULT 0, dues_inexact INTEGER NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS fee_dues_replaced (id INTEGER PRIMARY KEY, admission_key, "
                       "academic_session)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS fee_dues_replaced_lines (id INTEGER PRIMARY KEY, "
                       "admission_key, academic_session)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS fee_dues_replaced_students (id INTEGER PRIMARY KEY, "
                       "admission_key)"),
        // The pairs whose rows are being made again, each for the moment
        // its trigger runs; a pair of a session not begun stays until the
        // session begins (settleBegunSessions()). The order they came in
        // is no figure: a fresh build holds the same pairs.
        QStringLiteral("CREATE TABLE IF NOT EXISTS fee_dues_pending (admission_key, academic_session)"),
    };
    // Every look-up of the triggers goes through an index made in this same
    // step: without them each receipt written would read every receipt, each
    // line every line, each structure change every student.
    figures.indexes = {
        receiptSessionIndexStatement(),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_fee_receipt_items_receipt_id ON fee_receipt_items "
                       "(receipt_id)"),
        studentIndexStatement(),
        studentSessionIndexStatement(),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_fee_dues_pending_pair ON fee_dues_pending "
                       "(admission_key, academic_session)"),
    };

    const QString newKey = keyOfNumber(QStringLiteral("NEW.admission_no"));
    const QString oldKey = keyOfNumber(QStringLiteral("OLD.admission_no"));
    const QString renumbered = QStringLiteral("%1 IS NOT %2").arg(newKey, oldKey);
    const QString newPair = pairOf(newKey, QStringLiteral("NEW.academic_session"));
    const QString oldPair = pairOf(oldKey, QStringLiteral("OLD.academic_session"));
    // A receipt that moves to another student, session or id leaves the
    // pair it left to be made again first.
    const QString moved = QStringLiteral("(%1 OR OLD.academic_session IS NOT NEW.academic_session "
                                         "OR OLD.id IS NOT NEW.id)")
                              .arg(renumbered);
    const QString noteReceipt = DashboardTotals::noteReplacedRow(
        QStringLiteral("fee_dues_replaced"), QStringLiteral("fee_receipts"),
        QStringLiteral("admission_key, academic_session"),
        keyOfNumber(QStringLiteral("admission_no")) + QStringLiteral(", academic_session"));
    const QString noteLine = QStringLiteral(
        "DELETE FROM fee_dues_replaced_lines WHERE id = NEW.id; "
        "INSERT INTO fee_dues_replaced_lines (id, admission_key, academic_session) "
        "SELECT i.id, %2, r.academic_session FROM fee_receipt_items i "
        "JOIN fee_receipts r ON r.id = i.receipt_id WHERE i.id = NEW.id AND %1;")
                                 .arg(movesDues("i"), keyOfNumber(QStringLiteral("r.admission_no")));
    figures.triggers = {
        // The receipts: what was paid, given and charged, and the latest balance.
        QStringLiteral("CREATE TRIGGER fee_session_dues_receipt_before_insert BEFORE INSERT ON fee_receipts BEGIN ")
            + noteReceipt + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER fee_session_dues_receipt_after_insert AFTER INSERT ON fee_receipts BEGIN ")
            + refreshNoted("fee_dues_replaced", QStringLiteral("1")) + QLatin1Char(' ') + refreshPair(newPair)
            + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER fee_session_dues_receipt_before_update BEFORE UPDATE OF id ON fee_receipts "
                       "WHEN NEW.id IS NOT OLD.id BEGIN ")
            + noteReceipt + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER fee_session_dues_receipt_after_update AFTER UPDATE OF id, admission_no, "
                       "academic_session, paid_amount, discount, balance ON fee_receipts BEGIN ")
            + refreshNoted("fee_dues_replaced", QStringLiteral("NEW.id IS NOT OLD.id")) + QLatin1Char(' ')
            + QStringLiteral("DELETE FROM fee_dues_replaced WHERE id = OLD.id AND NEW.id IS NOT OLD.id; ")
            + refreshPair(pairOf(oldKey, QStringLiteral("OLD.academic_session"), moved))
            + QLatin1Char(' ') + refreshPair(newPair) + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER fee_session_dues_receipt_after_delete AFTER DELETE ON fee_receipts BEGIN ")
            + refreshPair(oldPair) + QStringLiteral(" DELETE FROM fee_dues_replaced WHERE id = OLD.id; END"),

        // The receipts' lines: only a fee charged by hand (or an earlier
        // version's line) moves the dues; the structure's and the carried
        // lines of a receipt, most of what is written, cost nothing here.
        QStringLiteral("CREATE TRIGGER fee_session_dues_line_before_insert BEFORE INSERT ON fee_receipt_items "
                       "BEGIN ")
            + noteLine + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER fee_session_dues_line_after_insert AFTER INSERT ON fee_receipt_items "
                       "WHEN %1 OR EXISTS (SELECT 1 FROM fee_dues_replaced_lines WHERE id = NEW.id) BEGIN ")
                .arg(movesDues("NEW"))
            + refreshNoted("fee_dues_replaced_lines", QStringLiteral("1")) + QLatin1Char(' ')
            + refreshPair(receiptPair(QStringLiteral("NEW.receipt_id"), movesDues("NEW"))) + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER fee_session_dues_line_after_update AFTER UPDATE OF id, receipt_id, fee_name, "
                       "amount, line_kind ON fee_receipt_items WHEN %1 OR %2 BEGIN ")
                .arg(movesDues("OLD"), movesDues("NEW"))
            + refreshPair(receiptPair(QStringLiteral("OLD.receipt_id"), QStringLiteral("1"))) + QLatin1Char(' ')
            + refreshPair(receiptPair(QStringLiteral("NEW.receipt_id"), QStringLiteral("1"))) + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER fee_session_dues_line_after_delete AFTER DELETE ON fee_receipt_items BEGIN ")
            + refreshPair(receiptPair(QStringLiteral("OLD.receipt_id"), movesDues("OLD")))
            + QStringLiteral(" DELETE FROM fee_dues_replaced_lines WHERE id = OLD.id; END"),

        // The record of each year's class: the class whose structure is owed.
        QStringLiteral("CREATE TRIGGER fee_session_dues_record_after_insert AFTER INSERT ON student_sessions BEGIN ")
            + refreshPair(newPair) + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER fee_session_dues_record_after_update AFTER UPDATE OF admission_no, "
                       "academic_session, class_name ON student_sessions BEGIN ")
            + refreshPair(oldPair) + QLatin1Char(' ') + refreshPair(newPair) + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER fee_session_dues_record_after_delete AFTER DELETE ON student_sessions BEGIN ")
            + refreshPair(oldPair) + QStringLiteral(" END"),

        // The students: a student who is gone owes nothing on any reader,
        // the one a REPLACE deleted too.
        QStringLiteral("CREATE TRIGGER fee_session_dues_student_before_insert BEFORE INSERT ON student_admissions "
                       "BEGIN ")
            + noteReplacedStudents(QString()) + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER fee_session_dues_student_after_insert AFTER INSERT ON student_admissions "
                       "BEGIN ")
            + refreshReplacedStudents() + QLatin1Char(' ') + refreshKey(newKey)
            + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER fee_session_dues_student_before_update BEFORE UPDATE OF id, admission_no ON "
                       "student_admissions BEGIN ")
            + noteReplacedStudents(QStringLiteral("id <> OLD.id AND")) + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER fee_session_dues_student_after_update AFTER UPDATE OF id, admission_no ON "
                       "student_admissions BEGIN ")
            + refreshReplacedStudents() + QLatin1Char(' ')
            + refreshKey(oldKey, renumbered) + QLatin1Char(' ') + refreshKey(newKey, renumbered)
            + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER fee_session_dues_student_after_delete AFTER DELETE ON student_admissions "
                       "BEGIN ")
            + refreshKey(oldKey)
            + QStringLiteral(" DELETE FROM fee_dues_replaced_students WHERE id = OLD.id; END"),

        // A class's cart that changed moves its students' dues.
        QStringLiteral("CREATE TRIGGER fee_session_dues_cart_after_insert AFTER INSERT ON fee_structure_carts BEGIN ")
            + refreshCartStudents("NEW") + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER fee_session_dues_cart_after_update AFTER UPDATE ON fee_structure_carts "
                       "BEGIN ")
            + refreshCartStudents("OLD") + QLatin1Char(' ') + refreshCartStudents("NEW") + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER fee_session_dues_cart_after_delete AFTER DELETE ON fee_structure_carts BEGIN ")
            + refreshCartStudents("OLD") + QStringLiteral(" END"),

        // The pairs queued by the triggers above are made again here, those
        // of a session that has begun; a promotion into the next session
        // leaves its pairs queued, once each, with no row until it begins.
        // (Named apart from the version before's trigger, which made every
        // pair at once.)
        QStringLiteral("CREATE TRIGGER fee_session_dues_pending_begun AFTER INSERT ON fee_dues_pending "
                       "WHEN NOT %1 BEGIN ")
                .arg(deferredSession(QStringLiteral("NEW.academic_session")))
            + pendingRefresh() + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER fee_session_dues_pending_deferred AFTER INSERT ON fee_dues_pending "
                       "WHEN %1 BEGIN "
                       "DELETE FROM fee_student_dues WHERE admission_key = NEW.admission_key "
                       "AND academic_session IS NEW.academic_session; "
                       "DELETE FROM fee_dues_pending WHERE admission_key = NEW.admission_key "
                       "AND academic_session IS NEW.academic_session AND rowid <> NEW.rowid; "
                       "DELETE FROM fee_dues_pending WHERE rowid = NEW.rowid AND NOT %2; END")
            .arg(deferredSession(QStringLiteral("NEW.academic_session")),
                 owesByRule(QStringLiteral("NEW.admission_key"), QStringLiteral("NEW.academic_session"))),
        // The kept rows come and go only by the triggers above; each
        // session's running total follows them.
        QStringLiteral("CREATE TRIGGER fee_session_dues_row_after_insert AFTER INSERT ON fee_student_dues BEGIN ")
            + addToSessionTotal("NEW", "1") + QStringLiteral(" END"),
        QStringLiteral("CREATE TRIGGER fee_session_dues_row_after_delete AFTER DELETE ON fee_student_dues BEGIN ")
            + addToSessionTotal("OLD", "-1") + QStringLiteral(" END"),
    };
    // Filling the kept rows fills the running totals through their trigger.
    // As the triggers keep them: the rows of the sessions begun by the year
    // the rows were settled for, and the pairs of a later session waiting.
    figures.fills = {QStringLiteral("INSERT INTO fee_student_dues (%1) %2")
                         .arg(QLatin1String(kDuesColumns), duesOf(pairsOfRows(true))),
                     QStringLiteral("INSERT INTO fee_dues_pending (admission_key, academic_session) %1")
                         .arg(pairsOfRows(false))};
    // What the earlier definition kept (each session's latest balance).
    figures.earlierTables = {QStringLiteral("fee_session_dues"), QStringLiteral("fee_session_totals"),
                             QStringLiteral("fee_session_replaced")};
    return figures;
}

} // namespace

QString begunYearStatement()
{
    return QStringLiteral("SELECT start_year FROM fee_dues_begun WHERE id = 1");
}

bool settleBegunSessions(const QSqlDatabase &db, int startYear, QSqlError *error)
{
    QSqlQuery query(db);
    const auto failed = [&] {
        if (error)
            *error = query.lastError();
        return false;
    };
    if (!query.prepare(QStringLiteral("INSERT INTO fee_dues_begun (id, start_year) VALUES (1, ?) "
                                      "ON CONFLICT (id) DO UPDATE SET start_year = excluded.start_year")))
        return failed();
    query.addBindValue(startYear);
    if (!query.exec())
        return failed();
    // The pairs whose session has begun by that year, once each.
    const QString begun = QStringLiteral("SELECT admission_key, academic_session FROM fee_dues_pending WHERE NOT %1")
                              .arg(deferredSession(QStringLiteral("academic_session")));
    const QStringList statements{
        // (None has a row of its own; one another tool wrote goes.)
        QStringLiteral("DELETE FROM fee_student_dues WHERE (admission_key, academic_session) IN (%1)").arg(begun),
        QStringLiteral("INSERT INTO fee_student_dues (%1) %2")
            .arg(QLatin1String(kDuesColumns),
                 duesOf(QStringLiteral("SELECT DISTINCT admission_key AS k, academic_session AS s FROM (%1)")
                            .arg(begun))),
        QStringLiteral("DELETE FROM fee_dues_pending WHERE NOT %1")
            .arg(deferredSession(QStringLiteral("academic_session"))),
    };
    for (const QString &statement : statements) {
        if (!query.exec(statement))
            return failed();
    }
    // The rows of a session that has not begun by that year (kept before
    // any year was settled: a file's first start) wait as the triggers
    // would have them wait. Read whole first: queueing a pair drops its row.
    QList<QVariantList> kept;
    if (!query.exec(QStringLiteral("SELECT admission_key, academic_session FROM fee_student_dues WHERE %1")
                        .arg(deferredSession(QStringLiteral("academic_session")))))
        return failed();
    while (query.next())
        kept.append({query.value(0), query.value(1)});
    if (query.lastError().isValid())
        return failed();
    if (kept.isEmpty())
        return true;
    if (!query.prepare(QStringLiteral("INSERT INTO fee_dues_pending (admission_key, academic_session) VALUES (?, ?)")))
        return failed();
    for (const QVariantList &pair : std::as_const(kept)) {
        query.addBindValue(pair.at(0));
        query.addBindValue(pair.at(1));
        if (!query.exec())
            return failed();
    }
    // Their sessions keep no row now, and so no running total (at 0).
    if (!query.exec(QStringLiteral("DELETE FROM fee_dues_totals WHERE %1")
                        .arg(deferredSession(QStringLiteral("session_key")))))
        return failed();
    return true;
}

bool refreshCarts(const QSqlDatabase &db, QSqlError *error)
{
    // Without the carts' table the figures are built afresh at the next
    // start, from the particulars as they stand then.
    if (!hasTable(db, QStringLiteral("fee_structure_carts")))
        return true;
    const QStringList statements{
        QStringLiteral("DELETE FROM fee_structure_carts WHERE NOT EXISTS (SELECT 1 FROM fee_structure_master m "
                       "WHERE m.class_name = fee_structure_carts.class_name AND m.academic_session = "
                       "fee_structure_carts.academic_session AND %1)")
            .arg(cartParticular(QStringLiteral("m"))),
        // Written only where a cart changed: its triggers move the dues of
        // its students alone.
        QStringLiteral("INSERT INTO fee_structure_carts (class_name, academic_session, cart_paise, names) %1 "
                       "ON CONFLICT (class_name, academic_session) DO UPDATE SET cart_paise = excluded.cart_paise, "
                       "names = excluded.names WHERE cart_paise IS NOT excluded.cart_paise "
                       "OR names IS NOT excluded.names")
            .arg(everyCart()),
    };
    QSqlQuery query(db);
    for (const QString &statement : statements) {
        if (!query.exec(statement)) {
            if (error)
                *error = query.lastError();
            return false;
        }
    }
    return true;
}

QList<Schema::RunningFigures> runningFigures()
{
    static const QList<Schema::RunningFigures> figures{cartsFigures(), duesFigures()};
    return figures;
}

} // namespace FeeDues
