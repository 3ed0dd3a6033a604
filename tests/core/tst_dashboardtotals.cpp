// The fee receipts' running figures under every kind of write: the dashboard shows what the sums over every receipt show.
#include "core/dashboard.h"
#include "core/dashboardtotals.h"
#include "core/database.h"
#include "core/schema.h"
#include "fees/feedues.h"
#include "receiptfigures.h"
#include "support/testdatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <random>

using namespace ReceiptFigures;

// Qt Test runs each private slot below in turn. A slot ending in _data fills a table of named
// rows. Its partner slot then runs once per row and reads that row's columns with QFETCH.
class TestDashboardTotals : public QObject
{
    Q_OBJECT

private slots:
    void edgeCasesGiveTheFiguresOfEveryReceipt_data();
    void edgeCasesGiveTheFiguresOfEveryReceipt();
    void writesOfEveryKindKeepTheFiguresExact_data();
    void writesOfEveryKindKeepTheFiguresExact();
    void studentWritesKeepTheCountsExact_data();
    void studentWritesKeepTheCountsExact();
    void randomWritesKeepTheFiguresExact_data();
    void randomWritesKeepTheFiguresExact();
    // Runs once with no data table. It checks that a failed build inside a transaction the caller
    // opened leaves none of the bookkeeping behind.
    void fullDiskInACallersTransactionKeepsNoPart();
};

// Each row gives a set of receipts written to a fresh database, and whether the running total and
// the running dues are expected to stay exact for that set.
void TestDashboardTotals::edgeCasesGiveTheFiguresOfEveryReceipt_data()
{
    // Each receipt is a QVariantList in the order id, admission number, paid amount, balance and,
    // optionally, session, as the inserts in the random test show. A null id leaves the id for the
    // database to choose.
    QTest::addColumn<Receipts>("receipts");
    // Whether the all-time total and the pending dues can come from the
    // running totals (every amount in them a whole number of paise). The
    // receipts hold no session: each student's are one session whose class
    // is not recorded, owing its latest balance.
    QTest::addColumn<bool>("runningTotal");
    // Compared with whether no row of fee_dues_totals is flagged in dues_inexact.
    QTest::addColumn<bool>("runningDues");
    // An empty table must give exact figures in both columns, so nothing may be summed over zero
    // receipts as if it were unknown.
    QTest::newRow("no receipts") << Receipts{} << true << true;
    // Each student has a single receipt, so each odd balance (NULL, a number as text, non-numeric
    // text, text with a numeric start, a double) is that student's latest. Both figures are still
    // expected to stay exact.
    QTest::newRow("NULL and text balances")
        << Receipts{{null(), "ADM-1", 100, null()},
                    {null(), "ADM-2", 100, "250.75"},
                    {null(), "ADM-3", 100, "abc"},
                    {null(), "ADM-4", 100, "12abc"},
                    {null(), "ADM-5", 100, 40.4}}
        << true << true;
    // ADM-1's second receipt, with balance -100.25, replaces the 500 as the latest. A negative
    // balance still counts toward the dues as it stands.
    QTest::newRow("negative latest balance")
        << Receipts{{null(), "ADM-1", 100, 500}, {null(), "ADM-1", 600, -100.25}, {null(), "ADM-2", 50, 300}} << true << true;
    // ADM-1's latest balance is 0, so the 500 owed earlier must drop out of the dues entirely.
    QTest::newRow("settled student adds nothing")
        << Receipts{{null(), "ADM-1", 100, 500}, {null(), "ADM-1", 500, 0}} << true << true;
    // The ids are written as 20, 10, 15. The figures must pick the same latest receipt per student
    // as the sums over every receipt, whatever order the rows arrived in.
    QTest::newRow("two receipts written against id order")
        << Receipts{{20, "ADM-1", 100, 75}, {10, "ADM-1", 200, 999}, {15, "ADM-2", 1, 5}} << true << true;
    // ADM-1's receipt sits between the two receipts with no number. Grouping must join those two
    // without relying on their being adjacent.
    QTest::newRow("NULL admission numbers are one student")
        << Receipts{{null(), null(), 10, 70}, {null(), "ADM-1", 10, 3}, {null(), null(), 10, 30}} << true << true;
    // A later session's receipt leaves an earlier session's balance owed;
    // receipts without a session (written before sessions were stored) are
    // a session of their own.
    QTest::newRow("each session's latest balance")
        << Receipts{{null(), "ADM-1", 100, 500, "2025-2026"}, {null(), "ADM-1", 100, 250, "2025-2026"},
                    {null(), "adm-1", 100, 900, "2026-2027"}, {null(), "ADM-1", 100, 40, null()},
                    {null(), "ADM-2", 100, 300, "2026-2027"}, {null(), "ADM-2", 100, 0, "2026-2027"}}
        << true << true;
    // The balances are 1, 2, 4 and 8, so each way of grouping these four spellings gives a
    // different dues sum. For example, joining "ADM-1" and "adm-1" would leave out 1 or 2 of the
    // 15 owed when all four stay apart.
    QTest::newRow("admission numbers differ in letter case and type")
        << Receipts{{null(), "ADM-1", 10, 1}, {null(), "adm-1", 10, 2}, {null(), QByteArray("ADM-1"), 10, 4},
                    {null(), "ADM-1 ", 10, 8}}
        << true << true;
    // Paid amounts as numeric text, non-numeric text, NULL, text with a numeric start, and a
    // negative fraction. The total must agree with summing paid_amount over every receipt.
    QTest::newRow("text and NULL paid amounts")
        << Receipts{{null(), "ADM-1", "300", 1}, {null(), "ADM-2", "abc", 2}, {null(), "ADM-3", null(), 3},
                    {null(), "ADM-4", "12.5abc", 4}, {null(), "ADM-5", -20.5, 5}}
        << true << true;
    // Amounts as the fee counter stores them: typed with two decimals and
    // read as numbers. Few of them are exact in binary.
    Receipts fractions;
    // Forty receipts spread over ADM-0 to ADM-6 by i % 7. For i = 3 the student is ADM-3, the paid
    // amount is "111.03" read as 111.03, and the balance is "-0.21" read as -0.21.
    for (int i = 0; i < 40; ++i)
        fractions << QVariantList{null(), QStringLiteral("ADM-%1").arg(i % 7),
                                  QStringLiteral("%1.%2").arg(i * 37).arg(i % 100, 2, 10, QLatin1Char('0')).toDouble(),
                                  QStringLiteral("-%1.%2").arg(i % 3).arg((i * 7) % 100, 2, 10, QLatin1Char('0')).toDouble()};
    // Each value is written with two decimals, so both running figures are expected to stay exact
    // even though the doubles are not exact in binary.
    QTest::newRow("fractions binary doubles cannot hold") << fractions << true << true;
    // Beyond the running total's range: summed over the kept latest receipts,
    // in the same order as over every receipt.
    QTest::newRow("balances whose sum depends on the order")
        << Receipts{{null(), "ADM-1", 1, 1e16}, {null(), "ADM-2", 1, 1.0}, {null(), "ADM-3", 1, -1e16},
                    {null(), "ADM-4", 1, 0.1}, {null(), "ADM-5", 1, 0.2}}
        << true << false;
    // Balances computed in double arithmetic, such as 0.1 + 0.2, are not exactly two-decimal
    // values. The dues are therefore expected to carry an inexact flag, while the paid amounts of
    // 1 keep the total exact.
    QTest::newRow("balance worked out in binary fractions")
        << Receipts{{null(), "ADM-2", 1, 0.1 + 0.2}, {null(), "ADM-3", 1, 1000.3 - 0.1}, {null(), "ADM-3", 1, 7.7 * 3}}
        << true << false;
    // The paid amounts 0.125 and 1/3 have more than two decimals, so the running total is expected
    // to be unusable. Every balance is 0, so the dues stay exact.
    QTest::newRow("paid amount with more decimals than money")
        << Receipts{{null(), "ADM-1", 0.125, 0}, {null(), "ADM-2", 1.0 / 3.0, 0}, {null(), "ADM-3", 0.1, 0}} << false << true;
    // A paid amount of 2e11 is outside the running total's range, so totalCollection is expected
    // to test false. The zero balances leave the dues exact.
    QTest::newRow("paid amount beyond the running total's range")
        << Receipts{{null(), "ADM-1", 2e11, 0}, {null(), "ADM-2", 0.3, 0}} << false << true;
}

// Checks each data row twice: once with the figures kept by the triggers as the receipts are
// written, and once after the bookkeeping has been rebuilt from the receipts already stored.
void TestDashboardTotals::edgeCasesGiveTheFiguresOfEveryReceipt()
{
    QFETCH(Receipts, receipts);
    QFETCH(bool, runningTotal);
    QFETCH(bool, runningDues);
    // Each row gets its own database, so no figures carry over from the previous row.
    TestDatabase fixture;
    // Admits ADM-0 to ADM-7. Only the receipts whose numbers match one of these belong to an
    // admitted student.
    for (int i = 0; i < 8; ++i) {
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, gender) VALUES (?, 'Male')"),
                             {QStringLiteral("ADM-%1").arg(i)}));
    }
    // A student who has left: the receipts stay in the total, and what they
    // left owing leaves the dues.
    for (const QVariantList &receipt : receipts)
        QVERIFY(insertReceipt(fixture.db(), receipt));
    // The delete runs after the receipts are written, so the departure has receipts and dues to
    // act on.
    QVERIFY(fixture.exec(QStringLiteral("DELETE FROM student_admissions WHERE admission_no = 'ADM-1'")));

    // Any session-dues row flagged inexact makes the sum nonzero. IFNULL turns the NULL sum of an
    // empty table into 0, so having no rows counts as exact.
    const auto duesKeptExactly = [&] {
        return fixture.scalar(QStringLiteral("SELECT IFNULL(SUM(dues_inexact), 0) FROM fee_dues_totals")).toInt() == 0;
    };
    // Compares the kept figures against the ones computed over every receipt. The per-row
    // expectations are checked afterwards.
    checkExact(fixture.db());
    // The fixed date keeps the read independent of the day the test runs. Only whether
    // totalCollection tests true is compared.
    QCOMPARE(bool(DashboardTotals::read(fixture.db(), QDate(2026, 12, 14)).totalCollection), runningTotal);
    QCOMPARE(duesKeptExactly(), runningDues);
    // The same after a start that builds everything afresh from the receipts.
    QVERIFY(fixture.exec(QStringLiteral("DROP TRIGGER fee_receipts_totals_paid_after_insert")));
    QVERIFY(fixture.exec(QStringLiteral("DROP TRIGGER fee_session_dues_row_after_insert")));
    startAgainAndCheck(fixture, QStringLiteral("rebuilt"));
    // The rebuilt figures must meet the same expectations as those kept by the triggers.
    QCOMPARE(bool(DashboardTotals::read(fixture.db(), QDate(2026, 12, 14)).totalCollection), runningTotal);
    QCOMPARE(duesKeptExactly(), runningDues);
}

// Each row is a list of SQL statements run in order against the same seeded receipts, plus whether
// SQLite's recursive_triggers is switched on first.
void TestDashboardTotals::writesOfEveryKindKeepTheFiguresExact_data()
{
    QTest::addColumn<QStringList>("statements");
    // With recursive_triggers on, SQLite fires delete triggers for rows that REPLACE conflict
    // resolution removes. With it off, those rows vanish without firing them. Some rows therefore
    // run both ways.
    QTest::addColumn<bool>("recursiveTriggers");
    // Receipts 1 to 9 of ADM-1, ADM-2 and ADM-3 (ids 3, 6, 9 are ADM-1's).
    QTest::newRow("balance of the latest receipt changed")
        << QStringList{"UPDATE fee_receipts SET balance = 12.34 WHERE id = 9"} << false;
    // Changes a receipt that is not ADM-1's latest. Its balance must not reach the dues, while its
    // paid amount still counts in the total.
    QTest::newRow("balance of an earlier receipt changed")
        << QStringList{"UPDATE fee_receipts SET balance = 12.34, paid_amount = 0.01 WHERE id = 3"} << false;
    // ADM-1's latest falls back to receipt 6, and receipt 9 joins ADM-2's receipts, possibly as
    // ADM-2's latest.
    QTest::newRow("receipt moved to another student")
        << QStringList{"UPDATE fee_receipts SET admission_no = 'ADM-2' WHERE id = 9"} << false;
    // Receipt 4 first becomes id 100, the highest of all, and then id 50, still above 9. Each step
    // can change which receipt is its student's latest.
    QTest::newRow("receipt moved to a new id")
        << QStringList{"UPDATE fee_receipts SET id = 100 WHERE id = 4", "UPDATE fee_receipts SET id = 50 WHERE id = 100"}
        << false;
    // A statement that touches every row, then a delete of several rows. The triggers fire once
    // per row, and the figures must agree after each whole statement.
    QTest::newRow("several rows in one statement")
        << QStringList{"UPDATE fee_receipts SET balance = balance - 1, paid_amount = paid_amount + 0.1",
                       "DELETE FROM fee_receipts WHERE admission_no = 'ADM-2'"}
        << false;
    // After both deletes, receipt 3 is ADM-1's latest.
    QTest::newRow("latest receipts deleted, newest first")
        << QStringList{"DELETE FROM fee_receipts WHERE id IN (9, 6)"} << false;
    // Deleting every receipt must bring the figures back to those of an empty table.
    QTest::newRow("all receipts deleted") << QStringList{"DELETE FROM fee_receipts"} << false;
    // Both statements replace an existing id with a different student or different amounts. The
    // removed row's share has to leave the figures even though its delete trigger does not fire
    // here.
    QTest::newRow("insert or replace an existing receipt")
        << QStringList{"INSERT OR REPLACE INTO fee_receipts (id, admission_no, paid_amount, balance) VALUES (9, 'ADM-9', 7.77, 5)",
                       "REPLACE INTO fee_receipts (id, admission_no, paid_amount, balance) VALUES (2, 'ADM-2', 1.01, 2)"}
        << false;
    // The same replace, this time with the delete trigger firing. The row's share must not be
    // removed twice.
    QTest::newRow("insert or replace with recursive triggers")
        << QStringList{"INSERT OR REPLACE INTO fee_receipts (id, admission_no, paid_amount, balance) VALUES (9, 'ADM-9', 7.77, 5)"}
        << true;
    // The ignored insert must leave receipt 9 and the figures untouched. The later delete shows
    // receipt 9 was still ADM-1's original.
    QTest::newRow("insert or ignore an existing receipt")
        << QStringList{"INSERT OR IGNORE INTO fee_receipts (id, admission_no, paid_amount, balance) VALUES (9, 'ADM-9', 7.77, 5)",
                       "DELETE FROM fee_receipts WHERE id = 9"}
        << false;
    // Moving receipt 8 onto id 6 removes the old receipt 6 through conflict resolution rather than
    // an ordinary delete.
    QTest::newRow("update or replace onto an existing id")
        << QStringList{"UPDATE OR REPLACE fee_receipts SET id = 6 WHERE id = 8"} << false;
    QTest::newRow("update or replace with recursive triggers")
        << QStringList{"UPDATE OR REPLACE fee_receipts SET id = 6 WHERE id = 8"} << true;
    // Id 5 already exists, so the DO UPDATE branch runs: the paid amount becomes 3 + 0.5 = 3.5 and
    // the balance becomes 0.
    QTest::newRow("upsert")
        << QStringList{"INSERT INTO fee_receipts (id, admission_no, paid_amount, balance) VALUES (5, 'ADM-1', 3, 3) "
                       "ON CONFLICT (id) DO UPDATE SET paid_amount = excluded.paid_amount + 0.5, balance = 0"}
        << false;
    // One receipt moves to a new session, another to no session, then every receipt moves to
    // 2027-2028. Each move changes which receipt is latest within each session.
    QTest::newRow("receipt moved to another session")
        << QStringList{"UPDATE fee_receipts SET academic_session = '2027-2028' WHERE id = 9",
                       "UPDATE fee_receipts SET academic_session = NULL WHERE id = 6",
                       "UPDATE fee_receipts SET academic_session = '2027-2028'"}
        << false;
    // The discount changes on a receipt that is not ADM-1's latest. The figures must still agree
    // after the change.
    QTest::newRow("discount of an earlier receipt changed")
        << QStringList{"UPDATE fee_receipts SET discount = 250.5 WHERE id = 3"} << false;
    // Only the letter case of receipt 6's number changes. The figures must follow whatever
    // grouping the sums over every receipt give to "adm-1".
    QTest::newRow("number written in other letter case")
        << QStringList{"UPDATE fee_receipts SET admission_no = 'adm-1' WHERE id = 6"} << false;
    // payment_mode feeds none of the figures. The update touches every row, and the figures must
    // stay as they were.
    QTest::newRow("a column the figures do not read")
        << QStringList{"UPDATE fee_receipts SET payment_mode = 'Cheque / DD'"} << false;
    // The students ADM-1 to ADM-3 hold 2026-2027 in Class 5; receipts 3 and 6
    // (ADM-1's) are put in that session.
    const QString inSession = QStringLiteral("UPDATE fee_receipts SET academic_session = '2026-2027' WHERE id IN (3, 6)");
    // Every statement after the first changes the Class 5 fee structure for 2026-2027, after the
    // first has moved receipts 3 and 6 into that session. This covers an insert, raises, a
    // lowering, a replace and a delete.
    QTest::newRow("structure raised, lowered, replaced and taken away")
        << QStringList{inSession,
                       "INSERT INTO fee_structure_master (class_name, academic_session, particular_name, amount) "
                       "VALUES ('Class 5', '2026-2027', 'Tuition Fee', 12000)",
                       "INSERT INTO fee_structure_master (class_name, academic_session, particular_name, amount) "
                       "VALUES ('Class 5', '2026-2027', 'Admission / Readmission Fee', 5000)",
                       "UPDATE fee_structure_master SET amount = 13500 WHERE particular_name = 'Tuition Fee'",
                       "UPDATE fee_structure_master SET amount = 100 WHERE particular_name = 'Tuition Fee'",
                       "INSERT OR REPLACE INTO fee_structure_master (class_name, academic_session, particular_name, "
                       "amount) VALUES ('Class 5', '2026-2027', 'Tuition Fee', 11000)",
                       "DELETE FROM fee_structure_master WHERE particular_name = 'Tuition Fee'"}
        << false;
    // A row for the global default class name comes first, then a Class 5 row. Both are then
    // changed by amount, one to 0.
    QTest::newRow("the global default, then a class's own")
        << QStringList{inSession,
                       "INSERT INTO fee_structure_master (class_name, academic_session, particular_name, amount) "
                       "VALUES ('College Default (Global)', '2026-2027', 'Tuition Fee', 9000)",
                       "INSERT INTO fee_structure_master (class_name, academic_session, particular_name, amount) "
                       "VALUES ('Class 5', '2026-2027', 'Library Fee', 700)",
                       "UPDATE fee_structure_master SET amount = 0 WHERE class_name = 'Class 5'",
                       "UPDATE fee_structure_master SET amount = 9500 WHERE class_name LIKE 'College%'"}
        << false;
    // Structure for Class 6 in two sessions and for Class 5 goes in first. Then the students'
    // classes are corrected, ADM-2 is promoted, ADM-3's session record gets padded spaces, and
    // ADM-1's session record is deleted.
    QTest::newRow("class corrected, promoted, the record moved")
        << QStringList{inSession,
                       "INSERT INTO fee_structure_master (class_name, academic_session, particular_name, amount) "
                       "VALUES ('Class 6', '2026-2027', 'Tuition Fee', 13000), "
                       "('Class 6', '2027-2028', 'Tuition Fee', 14000), ('Class 5', '2026-2027', 'Tuition Fee', 12000)",
                       "UPDATE student_admissions SET class = 'Class 6' WHERE admission_no = 'ADM-1'",
                       "UPDATE student_admissions SET class = 'Class 6', session = '2027-2028' WHERE admission_no = 'ADM-2'",
                       "UPDATE student_sessions SET class_name = ' Class 5 ' WHERE admission_no = 'ADM-3'",
                       "DELETE FROM student_sessions WHERE admission_no = 'ADM-1'"}
        << false;
    // Receipt lines with each line_kind, and lines with no line_kind, are inserted, retyped,
    // renamed through the structure, replaced by id and deleted. The figures are checked after
    // each step.
    QTest::newRow("fees charged by hand, and an earlier version's lines")
        << QStringList{inSession,
                       "INSERT INTO fee_structure_master (class_name, academic_session, particular_name, amount) "
                       "VALUES ('Class 5', '2026-2027', 'Tuition Fee', 12000)",
                       "INSERT INTO fee_receipt_items (receipt_id, fee_name, amount, line_kind) VALUES "
                       "(3, 'Tuition Fee', 12000, 'structure'), (3, 'Late Fine', 200, 'charged'), "
                       "(6, 'Late Fine', 200, 'carried')",
                       "INSERT INTO fee_receipt_items (receipt_id, fee_name, amount) VALUES (6, 'Tuition Fee', 12000), "
                       "(6, 'Tuition Fee', 2500), (6, 'Bus Fee', 600)",
                       "UPDATE fee_receipt_items SET line_kind = 'charged' WHERE fee_name = 'Bus Fee'",
                       "UPDATE fee_structure_master SET particular_name = 'Bus Fee'",
                       "INSERT OR REPLACE INTO fee_receipt_items (id, receipt_id, fee_name, amount, line_kind) "
                       "VALUES (2, 3, 'Picnic', 400, 'structure')",
                       "DELETE FROM fee_receipt_items WHERE fee_name = 'Tuition Fee'"}
        << false;
    // A write that replaces a student deletes the row it replaces without
    // its trigger: that student's dues go all the same.
    QTest::newRow("student replaced under another number")
        << QStringList{inSession, "INSERT OR REPLACE INTO student_admissions (id, admission_no) VALUES (1, 'ADM-9')"}
        << false;
    // ADM-2 takes ADM-1's number, so conflict resolution removes ADM-1's row without a delete
    // trigger.
    QTest::newRow("student renumbered onto another's number")
        << QStringList{inSession, "UPDATE OR REPLACE student_admissions SET admission_no = 'ADM-1' "
                                  "WHERE admission_no = 'ADM-2'"}
        << false;
    // The replace from two rows earlier, run again with delete triggers firing for the replaced
    // student.
    QTest::newRow("student replaced, recursive triggers")
        << QStringList{inSession, "INSERT OR REPLACE INTO student_admissions (id, admission_no) VALUES (1, 'ADM-9')"}
        << true;
    // ADM-1 leaves, is admitted again as "adm-1" in Class 5 for 2026-2027, and is then renumbered
    // to ADM-7.
    QTest::newRow("student deleted and admitted again")
        << QStringList{inSession, "DELETE FROM student_admissions WHERE admission_no = 'ADM-1'",
                       "INSERT INTO student_admissions (admission_no, class, session) VALUES ('adm-1', 'Class 5', "
                       "'2026-2027')",
                       "UPDATE student_admissions SET admission_no = 'ADM-7' WHERE admission_no = 'adm-1'"}
        << false;
}

// Seeds the receipts, runs each statement of the row and checks the figures after every one. It
// ends with an insert that must fail.
void TestDashboardTotals::writesOfEveryKindKeepTheFiguresExact()
{
    QFETCH(QStringList, statements);
    QFETCH(bool, recursiveTriggers);
    TestDatabase fixture;
    const QSqlDatabase db = fixture.db();
    // Seeds the receipts that the data rows refer to by id.
    addSomeReceipts(db, 1);
    if (recursiveTriggers)
        QVERIFY(fixture.exec(QStringLiteral("PRAGMA recursive_triggers = ON")));
    for (const QString &statement : statements) {
        // The failure message names the statement that did not run.
        QVERIFY2(fixture.exec(statement), qPrintable(statement));
        // The statement is passed as a label, so a mismatch points to the exact write that caused
        // it.
        checkExact(db, statement);
    }
    // A write that fails is undone with its trigger work.
    const QVariant takenId = fixture.scalar(QStringLiteral("SELECT MIN(id) FROM fee_receipts"));
    // The result is null after the "all receipts deleted" row, and then there is no existing id to
    // collide with.
    if (!takenId.isNull()) {
        // Reusing an existing id is expected to be refused. Whatever the triggers did must be
        // undone with it.
        QVERIFY(!insertReceipt(db, {takenId, "ADM-1", 5, 5}));
        checkExact(db, QStringLiteral("failed insert"));
    }
}

// The same pattern as the receipt writes, aimed at the student counts. Five students are admitted
// before each row runs.
void TestDashboardTotals::studentWritesKeepTheCountsExact_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<bool>("recursiveTriggers");
    // Students 1 to 5: ADM-1 Female, ADM-2 " male ", ADM-3 FEMALE, ADM-4 Other, ADM-5 without a gender.
    QTest::newRow("gender changed")
        << QStringList{"UPDATE student_admissions SET gender = 'male' WHERE id = 1",
                       "UPDATE student_admissions SET gender = ' FeMale ' WHERE id = 4",
                       "UPDATE student_admissions SET gender = NULL WHERE id = 2"}
        << false;
    // Two students are deleted first, then all of them, each step checked separately.
    QTest::newRow("students deleted")
        << QStringList{"DELETE FROM student_admissions WHERE id IN (1, 2)", "DELETE FROM student_admissions"} << false;
    // admission_no is unique, as the upsert row's ON CONFLICT target shows. The insert therefore
    // replaces ADM-1's row.
    QTest::newRow("insert or replace on the admission number")
        << QStringList{"INSERT OR REPLACE INTO student_admissions (admission_no, gender) VALUES ('ADM-1', 'Male')"}
        << false;
    // Id 2 belongs to the student admitted second, so the replace removes that student and admits
    // ADM-9 under the same id.
    QTest::newRow("insert or replace on the id")
        << QStringList{"INSERT OR REPLACE INTO student_admissions (id, admission_no, gender) VALUES (2, 'ADM-9', 'Female')"}
        << false;
    // Id 2 and the number ADM-3 belong to different students, so one replace removes both rows and
    // adds a single new one.
    QTest::newRow("one replace removes two students")
        << QStringList{"INSERT OR REPLACE INTO student_admissions (id, admission_no, gender) VALUES (2, 'ADM-3', 'male')"}
        << false;
    QTest::newRow("one replace removes two students, recursive triggers")
        << QStringList{"INSERT OR REPLACE INTO student_admissions (id, admission_no, gender) VALUES (2, 'ADM-3', 'male')"}
        << true;
    // The ignored insert must change no count. The update, delete and fresh admission then act on
    // the original ADM-1.
    QTest::newRow("insert or ignore a student who is there")
        << QStringList{"INSERT OR IGNORE INTO student_admissions (admission_no, gender) VALUES ('ADM-1', 'male')",
                       "UPDATE student_admissions SET gender = 'male' WHERE admission_no = 'ADM-1'",
                       "DELETE FROM student_admissions WHERE admission_no = 'ADM-1'",
                       "INSERT INTO student_admissions (admission_no, gender) VALUES ('ADM-1', 'female')"}
        << false;
    // Student 3 takes ADM-1's number, so ADM-1's row is removed by conflict resolution.
    QTest::newRow("update or replace onto another's admission number")
        << QStringList{"UPDATE OR REPLACE student_admissions SET admission_no = 'ADM-1' WHERE id = 3"} << false;
    // Student 4 takes id 1, removing the student who had it.
    QTest::newRow("update or replace onto another's id")
        << QStringList{"UPDATE OR REPLACE student_admissions SET id = 1 WHERE id = 4"} << false;
    // The new id and the new number both belong to other students, so recursive triggers fire for
    // each row removed.
    QTest::newRow("update or replace, recursive triggers")
        << QStringList{"UPDATE OR REPLACE student_admissions SET id = 1, admission_no = 'ADM-2' WHERE id = 3"} << true;
    // ADM-2 exists, so only the gender changes, to "female".
    QTest::newRow("upsert")
        << QStringList{"INSERT INTO student_admissions (admission_no, gender) VALUES ('ADM-2', 'female') "
                       "ON CONFLICT (admission_no) DO UPDATE SET gender = excluded.gender"}
        << false;
    // Class and admission number change on every row while gender stays the same, so the counts
    // must not move.
    QTest::newRow("a column the counts do not read")
        << QStringList{"UPDATE student_admissions SET class = 'Two', admission_no = admission_no || '-X'"} << false;
}

// Admits five students with varied genders, runs each statement, checks the counts after every
// one, and ends with an admission under a number already in use.
void TestDashboardTotals::studentWritesKeepTheCountsExact()
{
    QFETCH(QStringList, statements);
    QFETCH(bool, recursiveTriggers);
    TestDatabase fixture;
    const QSqlDatabase db = fixture.db();
    // The genders differ in letter case and padding, and one is NULL. The counts must agree with
    // the sums over these exact values.
    const QVariantList genders{"Female", " male ", "FEMALE", "Other", null()};
    for (int i = 0; i < genders.size(); ++i) {
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, gender) VALUES (?, ?)"),
                             {QStringLiteral("ADM-%1").arg(i + 1), genders.at(i)}));
    }
    // Checks the counts built by the admissions alone, before any of the row's statements run.
    checkExact(db, QStringLiteral("admitted"));
    if (recursiveTriggers)
        QVERIFY(fixture.exec(QStringLiteral("PRAGMA recursive_triggers = ON")));
    for (const QString &statement : statements) {
        QVERIFY2(fixture.exec(statement), qPrintable(statement));
        checkExact(db, statement);
    }
    // A refused admission (the number is taken) changes nothing.
    QVERIFY(!fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, gender) VALUES ('ADM-5', 'male')"))
            || fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM student_admissions WHERE admission_no = 'ADM-5'")).toInt() == 1);
    checkExact(db, QStringLiteral("refused admission"));
}

// Each row fixes a random seed. The second row also switches on recursive triggers.
void TestDashboardTotals::randomWritesKeepTheFiguresExact_data()
{
    QTest::addColumn<int>("seed");
    QTest::addColumn<bool>("recursiveTriggers");
    QTest::newRow("seed 1") << 1 << false;
    QTest::newRow("seed 2, recursive triggers") << 2 << true;
    QTest::newRow("seed 3") << 3 << false;
}

// Runs 150 random writes across receipts, students, structure and receipt lines, and checks the
// figures after every step.
void TestDashboardTotals::randomWritesKeepTheFiguresExact()
{
    QFETCH(int, seed);
    QFETCH(bool, recursiveTriggers);
    TestDatabase fixture;
    QSqlDatabase db = fixture.db();
    if (recursiveTriggers)
        QVERIFY(fixture.exec(QStringLiteral("PRAGMA recursive_triggers = ON")));

    // A fixed seed makes the sequence of writes repeatable, so a failing step can be run again
    // exactly.
    std::mt19937 random(seed);
    // Gives a number from 0 to bound - 1. For example, below(2) is 0 or 1, and is used as a coin
    // toss.
    auto below = [&](int bound) { return int(random() % unsigned(bound)); };
    // Mixes letter cases, NULL, a byte array and "N11", which starts with "N1", so grouping by
    // admission number is tested on near matches.
    const QVariantList students{"N1", "N2", "N3", "n1", null(), QByteArray("N1"), "N11"};
    // Amounts as exact money, as values inexact in binary, negative, NULL, numeric text and
    // non-numeric text.
    const QVariantList amounts{100, 250.5, 0.1, 0.2, 0.7, 1234.56, 99.99, -50, null(), "300", "abc", 0.3, 17.05};
    const QVariantList rareAmounts{0.125, 1e12, 1.0 / 3.0};
    // About one draw in 25 takes a value outside what the running figures hold exactly: a third
    // decimal, a very large sum, or an endless fraction.
    auto amount = [&] { return below(25) == 0 ? rareAmounts.at(below(rareAmounts.size())) : amounts.at(below(amounts.size())); };
    auto student = [&] { return students.at(below(students.size())); };
    const QVariantList sessions{"2025-2026", "2026-2027", null()};
    auto session = [&] { return sessions.at(below(sessions.size())); };
    // Ids 1 to 40 stay close to the rows already written, so updates and deletes often hit a real
    // receipt.
    auto someId = [&] { return below(40) + 1; };
    const QVariantList genders{"Female", "male", " MALE ", "f", null(), "Other"};
    auto gender = [&] { return genders.at(below(genders.size())); };
    const QVariantList classes{"One", "Two", " One", "College Default (Global)", null()};
    auto className = [&] { return classes.at(below(classes.size())); };
    const QVariantList particulars{"Tuition Fee", "Bus Fee", "Admission Fee", "Late Fine", null()};
    auto particular = [&] { return particulars.at(below(particulars.size())); };
    const QVariantList kinds{"structure", "charged", "carried", null(), null()};
    auto kind = [&] { return kinds.at(below(kinds.size())); };
    // Prepares the statement, binds the values by position and ignores the result, since
    // constraint failures are expected.
    auto run = [&](const QString &sql, const QVariantList &values) {
        QSqlQuery query(db);
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        query.exec();   // constraint failures are part of the game
    };

    // One transaction around it all keeps the test quick; savepoints stand
    // for the writers' own transactions, some of them rolled back.
    QVERIFY(db.transaction());
    for (int step = 0; step < 150; ++step) {
        // About one step in 12 runs inside a savepoint, as a writer's own transaction would.
        const bool inTransaction = below(12) == 0;
        if (inTransaction)
            QVERIFY(fixture.exec(QStringLiteral("SAVEPOINT writer")));
        QString done;
        // Draws 0 to 19. Cases 0 and 1 both insert, so plain inserts come up twice as often as any
        // other single write.
        switch (below(20)) {
        case 0:
        case 1:
            done = QStringLiteral("insert");
            insertReceipt(db, {null(), student(), amount(), amount(), session()});
            break;
        case 2:
            done = QStringLiteral("insert with an id");
            insertReceipt(db, {someId(), student(), amount(), amount(), session()});
            break;
        case 3:
            done = QStringLiteral("insert or replace");
            insertReceipt(db, {someId(), student(), amount(), amount(), session()}, "INSERT OR REPLACE");
            break;
        case 4:
            done = QStringLiteral("insert or ignore");
            insertReceipt(db, {someId(), student(), amount(), amount(), session()}, "INSERT OR IGNORE");
            break;
        case 5:
            done = QStringLiteral("update amounts");
            run(QStringLiteral("UPDATE fee_receipts SET paid_amount = ?, balance = ?, discount = ? WHERE id = ?"),
                {amount(), amount(), amount(), someId()});
            break;
        case 6:
            done = QStringLiteral("update student");
            // IS matches NULL to NULL, so receipts with no number can be moved too.
            run(QStringLiteral("UPDATE fee_receipts SET admission_no = ? WHERE admission_no IS ?"), {student(), student()});
            break;
        case 7:
            done = QStringLiteral("update id");
        {
            const QString conflict = below(2) ? QStringLiteral("OR REPLACE") : QStringLiteral("OR IGNORE");
            // The two drawn ids can be equal, in which case the update leaves the row as it was.
            run(QStringLiteral("UPDATE %1 fee_receipts SET id = ? WHERE id = ?").arg(conflict), {someId(), someId()});
        }
            break;
        case 8:
            done = QStringLiteral("delete");
            run(QStringLiteral("DELETE FROM fee_receipts WHERE id = ? OR id = ?"), {someId(), someId()});
            break;
        case 9:
            done = QStringLiteral("delete a student's receipts");
            // IS lets NULL pick the receipts that have no number.
            run(QStringLiteral("DELETE FROM fee_receipts WHERE admission_no IS ?"), {student()});
            break;
        case 10:
            if (below(2)) {
                done = QStringLiteral("update every balance");
                run(QStringLiteral("UPDATE fee_receipts SET balance = balance + ?"), {amount()});
            } else {
                done = QStringLiteral("update session");
                run(QStringLiteral("UPDATE fee_receipts SET academic_session = ? WHERE id = ? OR id = ?"),
                    {session(), someId(), someId()});
            }
            break;
        case 11:
        case 12: {
            const QString verb = below(2) ? QStringLiteral("INSERT OR REPLACE") : QStringLiteral("INSERT");
            done = verb + QStringLiteral(" student");
            // Half the time the id is NULL and the database picks it. Numbers N0 to N11 overlap
            // the receipts' N1, N2, N3 and N11, but never "n1".
            run(QStringLiteral("%1 INTO student_admissions (id, admission_no, gender, class, session) "
                               "VALUES (?, ?, ?, ?, ?)").arg(verb),
                {below(2) ? QVariant() : QVariant(below(12) + 1), QStringLiteral("N%1").arg(below(12)), gender(),
                 className(), session()});
            break;
        }
        case 15:
        case 16: {
            // below(3) is nonzero two times in three, so replace is the more common verb here.
            const QString verb = below(3) ? QStringLiteral("INSERT OR REPLACE") : QStringLiteral("INSERT");
            done = verb + QStringLiteral(" structure");
            run(QStringLiteral("%1 INTO fee_structure_master (class_name, academic_session, particular_name, amount) "
                               "VALUES (?, ?, ?, ?)").arg(verb),
                {className(), session(), particular(), amount()});
            break;
        }
        case 17:
            if (below(2)) {
                done = QStringLiteral("update structure");
                // The ids 1 to 8 stay within the few structure rows the random inserts are likely
                // to have made.
                run(QStringLiteral("UPDATE OR IGNORE fee_structure_master SET amount = ?, particular_name = ? "
                                   "WHERE id = ?"),
                    {amount(), particular(), below(8) + 1});
            } else {
                done = QStringLiteral("delete structure");
                // IS lets a NULL class name delete the rows that have no class.
                run(QStringLiteral("DELETE FROM fee_structure_master WHERE class_name IS ?"), {className()});
            }
            break;
        case 18:
            done = QStringLiteral("receipt line");
            // Two times in three a line is inserted. Otherwise it is retyped and moved, or
            // deleted, each half of the time.
            if (below(3)) {
                run(QStringLiteral("INSERT INTO fee_receipt_items (receipt_id, fee_name, amount, line_kind) "
                                   "VALUES (?, ?, ?, ?)"),
                    {someId(), particular(), amount(), kind()});
            } else if (below(2)) {
                run(QStringLiteral("UPDATE fee_receipt_items SET line_kind = ?, receipt_id = ? WHERE id = ?"),
                    {kind(), someId(), below(20) + 1});
            } else {
                run(QStringLiteral("DELETE FROM fee_receipt_items WHERE id = ?"), {below(20) + 1});
            }
            break;
        case 19:
            done = QStringLiteral("class of a year corrected");
            // Changes class and session together, as a correction or promotion would.
            run(QStringLiteral("UPDATE student_admissions SET class = ?, session = ? WHERE id = ?"),
                {className(), session(), below(12) + 1});
            break;
        case 13: {
            const QString conflict = below(2) ? QStringLiteral("OR REPLACE") : QStringLiteral("OR IGNORE");
            done = QStringLiteral("update student ") + conflict;
            // Gender, number and id all change in one statement, so a conflict on either unique
            // column triggers the chosen resolution.
            run(QStringLiteral("UPDATE %1 student_admissions SET gender = ?, admission_no = ?, id = ? WHERE id = ?")
                    .arg(conflict),
                {gender(), QStringLiteral("N%1").arg(below(12)), below(12) + 1, below(12) + 1});
            break;
        }
        case 14:
            done = QStringLiteral("delete student");
            run(QStringLiteral("DELETE FROM student_admissions WHERE id = ?"), {below(12) + 1});
            break;
        }
        if (inTransaction) {
            if (below(2)) {
                // ROLLBACK TO undoes the step, including its trigger work, but keeps the savepoint
                // open.
                QVERIFY(fixture.exec(QStringLiteral("ROLLBACK TO writer")));
                done += QStringLiteral(", rolled back");
            }
            // RELEASE closes the savepoint either way. After a rollback it keeps nothing of the
            // step.
            QVERIFY(fixture.exec(QStringLiteral("RELEASE writer")));
        }
        // The label gives the step number and the kind of write, with "rolled back" appended when
        // the savepoint was undone.
        checkExact(db, QStringLiteral("step %1 (%2)").arg(step).arg(done));
        // Stops at the first failing step, so the report points to the write that broke the
        // figures.
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY(db.commit());
}

// A full disk can make SQLite undo the whole transaction a fill runs in
// (start-up's preparation holds one). The figures then stop there: a next
// part's savepoint would begin a transaction of its own and commit that part
// alone, though the caller rolls back. Tried with the disk filling up at
// every page the bookkeeping needs.
void TestDashboardTotals::fullDiskInACallersTransactionKeepsNoPart()
{
    // The tables this test needs are created below from the Schema statements, and only those
    // four.
    TestDatabase fixture(false);
    QSqlDatabase db = fixture.db();
    QSqlQuery query(db);
    QVERIFY(query.exec(QString::fromLatin1(Schema::FeeReceipts)));
    QVERIFY(query.exec(QString::fromLatin1(Schema::StudentAdmissions)));
    // The ledgers' running figures watch the vouchers as well.
    QVERIFY(query.exec(QString::fromLatin1(Schema::VoucherHeaders)));
    QVERIFY(query.exec(QString::fromLatin1(Schema::VoucherDetails)));
    // One transaction makes the bulk inserts quick.
    QVERIFY(db.transaction());
    // 3000 receipts over ADM-0 to ADM-1499, with balances from 0 to 800 in steps of 100. For
    // example, i = 10 gives ADM-10 with balance 100.
    for (int i = 0; i < 3000; ++i) {
        QVERIFY(query.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, paid_amount, balance) "
                                          "VALUES ('ADM-%1', 500, %2)").arg(i % 1500).arg(i % 9 * 100)));
    }
    for (int i = 0; i < 50; ++i) {
        QVERIFY(query.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, gender) "
                                          "VALUES ('ADM-%1', '%2')").arg(i).arg(i % 2 ? "Female" : "Male")));
    }
    QVERIFY(db.commit());
    // The file's size in pages once the data is committed. Each try below allows that many pages
    // plus some extra room.
    QVERIFY(query.exec(QStringLiteral("PRAGMA page_count")) && query.next());
    const int pages = query.value(0).toInt();
    query.finish();
    // Counts the schema objects of the bookkeeping. A failed query returns -1, which fails the
    // check just as a leftover object would.
    const auto bookkeepingInFile = [&db] {
        QSqlQuery look(db);
        look.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE tbl_name IN ('fee_receipt_totals', "
                                 "'fee_receipt_replaced', 'fee_session_dues', "
                                 "'fee_session_replaced', 'fee_session_totals', 'student_counts', "
                                 "'student_replaced') OR name LIKE '%totals%' OR name LIKE 'student_counts%'"));
        return look.next() ? look.value(0).toInt() : -1;
    };

    int fullDisks = 0;
    // Each try allows one more page than the last, so the full disk strikes at every point the
    // build reaches before it finally fits.
    for (int room = 0;; ++room) {
        QVERIFY2(room < 200, "the bookkeeping never fitted");
        // max_page_count caps the file at this size. A write that needs more pages then fails with
        // a full disk.
        QVERIFY(query.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + room)));
        // BEGIN IMMEDIATE opens the caller's transaction that ensure runs inside.
        QVERIFY(query.exec(QStringLiteral("BEGIN IMMEDIATE")));
        QSqlError error;
        const bool built = DashboardTotals::ensure(db, &error);
        if (!built) {
            // 13 is SQLite's SQLITE_FULL result code. Any other failure would mean the build broke
            // for some other reason.
            QCOMPARE(sqliteResultCode(error), 13);
            ++fullDisks;
        }
        // The result is ignored, since SQLite may already have undone the transaction when the
        // disk filled.
        query.exec(QStringLiteral("ROLLBACK"));
        // The check runs whether or not the build succeeded, since the caller's rollback must take
        // a successful build away too.
        QVERIFY2(bookkeepingInFile() == 0, qPrintable(QStringLiteral("room for %1 pages").arg(room)));
        if (built)
            break;
    }
    // At least one try must have hit the full disk, or the failure path was never exercised.
    QVERIFY(fullDisks > 0);
}

// QTEST_MAIN supplies main. The .moc include is needed because this Q_OBJECT class is declared in
// the .cpp file.
QTEST_MAIN(TestDashboardTotals)
#include "tst_dashboardtotals.moc"
