// Checks shared by the running-figures tests: the dashboard against the counts and sums over every row.
#pragma once

#include "core/dashboard.h"
#include "core/dashboardtotals.h"
#include "core/database.h"
#include "app/startup.h"
#include "core/textformat.h"
#include "fees/feedues.h"
#include "fees/receipttotals.h"
#include "support/schoolfiles.h"
#include "support/testdatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <cmath>

// Each: id (or null for a new one), admission no, paid, balance, and the
// session where one is given (NULL otherwise).
using Receipts = QList<QVariantList>;
Q_DECLARE_METATYPE(Receipts)

namespace ReceiptFigures {

inline QVariant null()
{
    return QVariant();
}

inline bool insertReceipt(const QSqlDatabase &db, const QVariantList &receipt, const char *verb = "INSERT")
{
    QSqlQuery query(db);
    // Without a session given, the column is left out: a file from before
    // receipts had sessions has none.
    const bool session = receipt.size() > 4;
    query.prepare(QStringLiteral("%1 INTO fee_receipts (id, admission_no, grand_total, discount, paid_amount, balance, "
                                 "payment_mode, date%2) VALUES (?, ?, 0, 0, ?, ?, 'Cash', '2026-04-01'%3)")
                      .arg(QLatin1String(verb), session ? QStringLiteral(", academic_session") : QString(),
                           session ? QStringLiteral(", ?") : QString()));
    for (const QVariant &value : receipt)
        query.addBindValue(value);
    return query.exec();
}

inline QVariant valueOf(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (query.exec(sql) && query.next())
        return query.value(0);
    return QVariant(QStringLiteral("query failed: %1").arg(query.lastError().text()));
}

// The day the dashboard is read on in these checks.
inline QDate checkDay()
{
    return QDate(2026, 12, 14);
}

// The figures as the statements over every row give them: the all-time
// total over every receipt, and what every student owes by the dues rule
// worked out from the rows (not from what the triggers keep).
struct EveryReceipt
{
    double total = 0.0;
    double pending = 0.0;
};

inline double duesOverTheRows(const QSqlDatabase &db)
{
    const std::optional<QStringList> read = FeeDues::unbegunSessions(db, checkDay(), false);
    if (!read)
        return -1.0;
    const QStringList unbegun = *read;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT SUM(due_paise) FROM (%1)").arg(FeeDues::duesByStudent(false, unbegun)));
    FeeDues::bindUnbegun(query, unbegun);
    if (!query.exec() || !query.next())
        return -1.0;
    return fromPaise(query.value(0).toLongLong());
}

inline EveryReceipt overEveryReceipt(const QSqlDatabase &db)
{
    return {valueOf(db, QString::fromLatin1(ReceiptTotals::TotalCollection)).toDouble(), duesOverTheRows(db)};
}

// The running figures against the rows themselves: the kept sessions
// exactly each session's dues by the rule, the running totals the paise
// sums, and no note of a replaced row left for an id nobody holds.
inline QString bookkeepingDifference(const QSqlDatabase &db)
{
    // Each student's dues of each session, and the carts of the structures,
    // as the rule works them out from the rows.
    // (A pair of a session not begun waits, queued, with no row: the rule
    // works it out from the rows as the counter does.)
    const QString keptDues = QStringLiteral(
        "SELECT * FROM (SELECT admission_key, academic_session, class_name, recorded, latest_id, balance, paid, "
        "discount, settled_paise, cart_paise, charged_paise, due_paise FROM fee_student_dues UNION ALL %1)")
                                 .arg(FeeDues::duesOf(QStringLiteral(
                                     "SELECT admission_key AS k, academic_session AS s FROM fee_dues_pending")));
    const int waitingWrongly = valueOf(db, QStringLiteral(
        "SELECT COUNT(*) FROM fee_dues_pending p WHERE CAST(substr(p.academic_session, 1, 4) AS INTEGER) <= "
        "IFNULL((SELECT start_year FROM fee_dues_begun), 1e9) "
        "OR EXISTS (SELECT 1 FROM fee_student_dues d WHERE d.admission_key = p.admission_key "
        "AND d.academic_session IS p.academic_session) "
        "OR EXISTS (SELECT 1 FROM fee_dues_pending o WHERE o.admission_key = p.admission_key "
        "AND o.academic_session IS p.academic_session AND o.rowid <> p.rowid)")).toInt();
    if (waitingWrongly)
        return QStringLiteral("%1 pairs wait that have begun, have a row or wait twice").arg(waitingWrongly);
    const QString fresh = FeeDues::duesOf(FeeDues::allPairs());
    const int duesMissing =
        valueOf(db, QStringLiteral("SELECT COUNT(*) FROM (%1 EXCEPT %2)").arg(fresh, keptDues)).toInt();
    const int duesExtra =
        valueOf(db, QStringLiteral("SELECT COUNT(*) FROM (%1 EXCEPT %2)").arg(keptDues, fresh)).toInt();
    const int duesRows = valueOf(db, QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(keptDues)).toInt();
    const int duesOwed = valueOf(db, QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(fresh)).toInt();
    if (duesMissing || duesExtra || duesRows != duesOwed)
        return QStringLiteral("students' dues: %1 missing, %2 extra, %3 kept of %4")
            .arg(duesMissing).arg(duesExtra).arg(duesRows).arg(duesOwed);
    const QString carts = QStringLiteral(
        "SELECT class_name, academic_session, SUM(CAST(round(amount * 100) AS INTEGER)) FROM fee_structure_master m "
        "WHERE class_name IS NOT NULL AND academic_session IS NOT NULL AND %1 GROUP BY class_name, academic_session")
                              .arg(FeeDues::cartParticular(QStringLiteral("m")));
    const QString keptCarts = QStringLiteral("SELECT class_name, academic_session, cart_paise FROM fee_structure_carts");
    if (valueOf(db, QStringLiteral("SELECT COUNT(*) FROM (%1 EXCEPT %2)").arg(carts, keptCarts)).toInt()
        || valueOf(db, QStringLiteral("SELECT COUNT(*) FROM (%1 EXCEPT %2)").arg(keptCarts, carts)).toInt())
        return QStringLiteral("the structures' carts differ");
    // Each session's running total is the sum of its kept rows.
    const QString sums = QStringLiteral(
        "SELECT IFNULL(academic_session, '') AS k, SUM(IFNULL(due_paise, 0)) AS p, SUM(due_paise IS NULL) AS n "
        "FROM fee_student_dues GROUP BY IFNULL(academic_session, '')");
    const QString sessionTotals = QStringLiteral(
        "SELECT session_key, dues_paise, dues_inexact FROM fee_dues_totals WHERE dues_paise <> 0 OR dues_inexact <> 0");
    const QString nonZeroSums = QStringLiteral("SELECT k, p, n FROM (%1) WHERE p <> 0 OR n <> 0").arg(sums);
    if (valueOf(db, QStringLiteral("SELECT COUNT(*) FROM (%1 EXCEPT %2)").arg(nonZeroSums, sessionTotals)).toInt()
        || valueOf(db, QStringLiteral("SELECT COUNT(*) FROM (%1 EXCEPT %2)").arg(sessionTotals, nonZeroSums)).toInt())
        return QStringLiteral("the sessions' running totals differ from their rows");

    // Whole paise as the rule says: the double nearest to a two-decimal
    // figure below 1e11 in size counts in paise, anything else is inexact.
    const QString inPaise = QStringLiteral(
        "SELECT IFNULL(SUM(CASE WHEN v IS NULL THEN 0 WHEN abs(v) < 1e11 AND round(v, 2) = v "
        "THEN CAST(round(v * 100) AS INTEGER) ELSE 0 END), 0), "
        "IFNULL(SUM(v IS NOT NULL AND NOT (abs(v) < 1e11 AND round(v, 2) = v)), 0) "
        "FROM (SELECT CAST(%1 AS REAL) AS v FROM fee_receipts %2)");
    const struct
    {
        const char *table;
        const char *total;
        QString expected;
    } totals[] = {
        {"fee_receipt_totals", "paid", inPaise.arg(QStringLiteral("paid_amount"), QString())},
    };
    for (const auto &total : totals) {
        QSqlQuery expected(db);
        if (!expected.exec(total.expected) || !expected.next())
            return expected.lastError().text();
        const QString name = QLatin1String(total.total);
        const QString table = QLatin1String(total.table);
        const QVariant keptPaise = valueOf(
            db, QStringLiteral("SELECT IFNULL((SELECT %1_paise FROM %2), 0)").arg(name, table));
        const QVariant keptInexact = valueOf(
            db, QStringLiteral("SELECT IFNULL((SELECT %1_inexact FROM %2), 0)").arg(name, table));
        if (keptPaise.toLongLong() != expected.value(0).toLongLong()
            || keptInexact.toLongLong() != expected.value(1).toLongLong())
            return QStringLiteral("running %1 total of %6 %2 paise (%3 inexact), receipts %4 (%5)")
                .arg(name, keptPaise.toString(), keptInexact.toString(), expected.value(0).toString(),
                     expected.value(1).toString(), table);
    }

    const int staleNotes = valueOf(db, QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM fee_receipt_replaced WHERE id NOT IN (SELECT id FROM fee_receipts)) "
        "+ (SELECT COUNT(*) FROM fee_dues_replaced WHERE id NOT IN (SELECT id FROM fee_receipts)) "
        "+ (SELECT COUNT(*) FROM fee_dues_replaced_lines WHERE id NOT IN (SELECT id FROM fee_receipt_items)) "
        "+ (SELECT COUNT(*) FROM fee_dues_replaced_students WHERE id NOT IN (SELECT id FROM student_admissions)) "
        "+ (SELECT COUNT(*) FROM student_replaced WHERE id NOT IN (SELECT id FROM student_admissions))")).toInt();
    if (staleNotes)
        return QStringLiteral("%1 notes of replaced rows for ids nobody holds").arg(staleNotes);
    return QString();
}

// The dashboard's figures against the statements over every row: the same
// counts, the same money to the paisa; a sum taken from the receipts rather
// than from a running total must even be the very same double.
inline QString figuresDifference(const QSqlDatabase &db)
{
    const DashboardFigures shown = loadDashboardFigures(db, checkDay());
    const DashboardTotals::Reading running = DashboardTotals::read(db, checkDay());
    const EveryReceipt every = overEveryReceipt(db);
    QStringList differences;
    auto compare = [&](const char *name, double shownValue, double everyValue, bool fromRunningTotal) {
        const bool same = fromRunningTotal
            ? formatMoney(shownValue) == formatMoney(everyValue)
                && std::abs(shownValue - everyValue) <= 1e-6 * std::max(1.0, std::abs(everyValue))
            : shownValue == everyValue;
        if (!same)
            differences << QStringLiteral("%1 %2 / %3").arg(QLatin1String(name)).arg(shownValue, 0, 'g', 17).arg(everyValue, 0, 'g', 17);
    };
    compare("total", shown.totalCollection, every.total, bool(running.totalCollection));
    // The dues to the paisa: the rows' rule counts an inexact balance to the
    // nearest paisa, the dashboard sums such balances as they are.
    if (formatMoney(shown.pendingDues) != formatMoney(every.pending))
        differences << QStringLiteral("pending %1 / %2").arg(shown.pendingDues, 0, 'f', 6).arg(every.pending, 0, 'f', 6);

    const int students = valueOf(db, QStringLiteral("SELECT COUNT(*) FROM student_admissions")).toInt();
    const int female = valueOf(db, QStringLiteral(
        "SELECT COUNT(*) FROM student_admissions WHERE LOWER(TRIM(gender)) = 'female'")).toInt();
    const int male = valueOf(db, QStringLiteral(
        "SELECT COUNT(*) FROM student_admissions WHERE LOWER(TRIM(gender)) = 'male'")).toInt();
    if (shown.totalStudents != students || shown.femaleStudents != female || shown.maleStudents != male)
        differences << QStringLiteral("students %1 (%2 female, %3 male) / %4 (%5, %6)")
                           .arg(shown.totalStudents).arg(shown.femaleStudents).arg(shown.maleStudents)
                           .arg(students).arg(female).arg(male);
    return differences.join(QStringLiteral("; "));
}

inline void checkExact(const QSqlDatabase &db, const QString &step = QString())
{
    const DashboardTotals::Reading running = DashboardTotals::read(db, checkDay());
    QVERIFY2(running.receiptsLive && running.studentsLive && FeeDues::isLive(db), qPrintable(step));
    const QString bookkeeping = bookkeepingDifference(db);
    QVERIFY2(bookkeeping.isEmpty(), qPrintable(step + QStringLiteral(": ") + bookkeeping));
    const QString figures = figuresDifference(db);
    QVERIFY2(figures.isEmpty(), qPrintable(step + QStringLiteral(": ") + figures));
}


// A few receipts of three students (admitted to 2026-2027 in Class 5 when
// they are not on the register yet), with fractions that binary doubles
// cannot hold exactly.
inline void addSomeReceipts(const QSqlDatabase &db, int from)
{
    const QStringList students{QStringLiteral("ADM-1"), QStringLiteral("ADM-2"), QStringLiteral("ADM-3")};
    for (const QString &student : students) {
        QSqlQuery admit(db);
        admit.prepare(QStringLiteral("INSERT OR IGNORE INTO student_admissions (admission_no, class, session, gender) "
                                     "VALUES (?, 'Class 5', '2026-2027', 'Female')"));
        admit.addBindValue(student);
        QVERIFY2(admit.exec(), qPrintable(admit.lastError().text()));
    }
    for (int i = from; i < from + 9; ++i)
        QVERIFY(insertReceipt(db, {null(), students.at(i % 3), 100.1 * i + 0.07, 1000.3 - 111.1 * i}));
}

// Takes the dues' running figures out of a file, their triggers and tables,
// as a file of the version before them holds the rest.
inline void dropSessionDues(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    for (const QString &trigger : DashboardTotals::triggerNames()) {
        if (trigger.startsWith(QLatin1String("fee_session_dues_"))
            || trigger.startsWith(QLatin1String("fee_structure_carts_")))
            QVERIFY(query.exec(QStringLiteral("DROP TRIGGER %1").arg(trigger)));
    }
    for (const char *table : {"fee_student_dues", "fee_dues_totals", "fee_dues_replaced", "fee_dues_replaced_lines",
                              "fee_dues_pending", "fee_dues_replaced_students", "fee_structure_carts"})
        QVERIFY(query.exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table))));
}

// Puts the receipts' figures of the version that kept each admission
// number's latest balance back into a file, word for word as that version's
// school file holds them: the paid total's table with the latest balances'
// sum beside it, the table of each number's latest receipt with its index,
// and their triggers.
inline void keepLatestBalancesAsBefore(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    for (const QString &trigger : DashboardTotals::triggerNames()) {
        if (trigger.startsWith(QLatin1String("fee_receipts_totals_")))
            QVERIFY(query.exec(QStringLiteral("DROP TRIGGER %1").arg(trigger)));
    }
    QVERIFY(query.exec(QStringLiteral("DROP TABLE fee_receipt_totals")));
    const QString version = QStringLiteral("d9fdd1e");
    const QStringList statements = SchoolFiles::storedStatements(version, QStringLiteral("fee_receipt_totals"))
        + SchoolFiles::storedStatements(version, QStringLiteral("*fee_receipt_latest*"))
        + SchoolFiles::storedStatements(version, QStringLiteral("fee_receipts_totals_*"));
    QCOMPARE(statements.size(), 10);
    for (const QString &statement : statements)
        QVERIFY2(query.exec(statement), qPrintable(statement));
}

// A few students, numbered from `from`, of every spelling of gender.
inline void addSomeStudents(const QSqlDatabase &db, int from)
{
    const QVariantList genders{QStringLiteral("Female"), QStringLiteral(" male "), QStringLiteral("FEMALE"),
                               QStringLiteral("Other"), QVariant()};
    for (int i = from; i < from + 7; ++i) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("INSERT INTO student_admissions (admission_no, gender) VALUES (?, ?)"));
        query.addBindValue(QStringLiteral("STU-%1").arg(i));
        query.addBindValue(genders.at(i % genders.size()));
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    }
}

// The figures a next start shows, against those over every receipt.
inline void startAgainAndCheck(TestDatabase &fixture, const QString &step)
{
    removeConnection();
    QVERIFY(openStartupDatabase());
    checkExact(fixture.db(), step);
}

} // namespace ReceiptFigures
