// Statements kept prepared on their connection: run again with other values, prepared again after the connection was closed, never holding a read open, gone with their connection.
#include "core/database.h"
#include "core/databasemaintenance.h"
#include "core/preparedstatements.h"
#include "support/sqlitehandle.h"
#include "support/testdatabase.h"

#include <QSqlError>
#include <QtTest>

// Each slot builds its own TestDatabase, so the tables and the count of prepared statements start
// fresh in every test.
class TestPreparedStatements : public QObject
{
    Q_OBJECT

private slots:
    void runsAgainWithOtherValuesOnOneStatement();
    void statementInUseLeavesTheOtherItsOwn();
    void closedAndOpenedConnectionPreparesAgain();
    void readLeftPartWayHoldsNothingOpen();
    void failedPrepareSaysWhyAndLaterRunsPrepare();
    void statementsGoWithTheirConnection();

private:
    // One query text shared by every test; ORDER BY v fixes the row order, so key k yields its k
    // rows in the order of i (k = 2 gives 2-0 then 2-1).
    static const QString kRead;

    static void addRows(const TestDatabase &fixture)
    {
        QVERIFY(fixture.exec(QStringLiteral("CREATE TABLE kept_rows (k INTEGER, v TEXT)")));
        // Key k gets k rows, six in all, stored as " k-i " with spaces around them, so the
        // unpadded rows that read returns show the spaces were trimmed.
        for (int k = 1; k <= 3; ++k) {
            for (int i = 0; i < k; ++i)
                QVERIFY(fixture.exec(QStringLiteral("INSERT INTO kept_rows (k, v) VALUES (?, ?)"),
                                     {k, QStringLiteral(" %1-%2 ").arg(k).arg(i)}));
        }
    }

    static QList<QStringList> read(const QSqlDatabase &db, int k)
    {
        // A new KeptStatement on each call; the statement count in
        // runsAgainWithOtherValuesOnOneStatement shows whether the SQLite statement outlives it.
        const RowsResult rows = KeptStatement(db, kRead).trimmedRows({{QStringLiteral(":k"), k}});
        // On failure the error becomes a single row, so a QCOMPARE mismatch prints SQLite's
        // message and failedPrepareSaysWhyAndLaterRunsPrepare can search it.
        return rows.ok ? rows.rows : QList<QStringList>{{QStringLiteral("failed: ") + rows.error}};
    }

    // The statements SQLite holds prepared on the connection.
    static int preparedStatements(const QSqlDatabase &db)
    {
        int count = 0;
        // sqlite3_next_stmt given nullptr yields the connection's first statement, and each later
        // call the next, ending at nullptr.
        for (sqlite3_stmt *statement = sqlite3_next_stmt(sqliteHandleOf(db), nullptr); statement;
             statement = sqlite3_next_stmt(sqliteHandleOf(db), statement))
            ++count;
        return count;
    }
};

const QString TestPreparedStatements::kRead = QStringLiteral("SELECT v FROM kept_rows WHERE k = :k ORDER BY v");

void TestPreparedStatements::runsAgainWithOtherValuesOnOneStatement()
{
    TestDatabase fixture;
    addRows(fixture);
    const QSqlDatabase db = fixture.db();
    // Only the difference is checked, because the connection may already hold statements from the
    // fixture's own setup.
    const int before = preparedStatements(db);

    QCOMPARE(read(db, 2), (QList<QStringList>{{"2-0"}, {"2-1"}}));
    QCOMPARE(read(db, 1), QList<QStringList>{{"1-0"}});
    QCOMPARE(read(db, 4), QList<QStringList>{});
    QCOMPARE(read(db, 3), (QList<QStringList>{{"3-0"}, {"3-1"}, {"3-2"}}));
    // One statement serves every run, and stays for the next.
    QCOMPARE(preparedStatements(db), before + 1);
}

void TestPreparedStatements::statementInUseLeavesTheOtherItsOwn()
{
    TestDatabase fixture;
    addRows(fixture);
    const QSqlDatabase db = fixture.db();

    KeptStatement outer(db, kRead);
    // Leaves outer part way through its three rows for k = 3, so its statement is still stepping
    // when the next read asks for the same text.
    QVERIFY(outer.run({{QStringLiteral(":k"), 3}}));
    QVERIFY(outer.query().next());
    QCOMPARE(outer.query().value(0).toString(), QStringLiteral(" 3-0 "));
    // The same text read meanwhile runs on a statement of its own.
    QCOMPARE(read(db, 2), (QList<QStringList>{{"2-0"}, {"2-1"}}));
    // Outer resumes at its second row and ends after the third, unaffected by the read in between.
    QVERIFY(outer.query().next());
    QCOMPARE(outer.query().value(0).toString(), QStringLiteral(" 3-1 "));
    QVERIFY(outer.query().next());
    QVERIFY(!outer.query().next());
}

void TestPreparedStatements::closedAndOpenedConnectionPreparesAgain()
{
    TestDatabase fixture;
    addRows(fixture);
    QCOMPARE(read(fixture.db(), 1), QList<QStringList>{{"1-0"}});

    // As a restore that cannot go ahead leaves it: closed, then opened again.
    const QStringList closed = DatabaseMaintenance::closeConnectionsOn(fixture.filePath());
    QVERIFY(closed.contains(QLatin1String(kMainConnection)));
    DatabaseMaintenance::reopenConnections(closed);
    QVERIFY(fixture.db().isOpen());

    QCOMPARE(read(fixture.db(), 2), (QList<QStringList>{{"2-0"}, {"2-1"}}));
}

void TestPreparedStatements::readLeftPartWayHoldsNothingOpen()
{
    TestDatabase fixture;
    addRows(fixture);
    {
        // The block ends with rows still unread, as a screen that stops reading early leaves its
        // statement.
        KeptStatement statement(fixture.db(), kRead);
        QVERIFY(statement.run({{QStringLiteral(":k"), 3}}));
        QVERIFY(statement.query().next());
    }
    // Another desk writes and folds the log back whole: no read of this
    // connection's holds it back.
    OtherDesk other(fixture.filePath());
    QSqlQuery write(other.db());
    QVERIFY(write.exec(QStringLiteral("INSERT INTO kept_rows (k, v) VALUES (1, 'x')")));
    QSqlQuery checkpoint(other.db());
    // A TRUNCATE checkpoint reports in its first column whether it was blocked; 0 means no read on
    // the main connection held the log back.
    QVERIFY(checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
    QVERIFY(checkpoint.next());
    QCOMPARE(checkpoint.value(0).toInt(), 0);
    checkpoint.finish();
    // And the kept statement reads what is on file now.
    QCOMPARE(read(fixture.db(), 1), (QList<QStringList>{{"1-0"}, {"x"}}));
}

void TestPreparedStatements::failedPrepareSaysWhyAndLaterRunsPrepare()
{
    TestDatabase fixture;
    const QSqlDatabase db = fixture.db();
    // The table does not exist yet, so read returns its single failed row carrying SQLite's
    // message.
    const QList<QStringList> failed = read(db, 1);
    QCOMPARE(failed.size(), 1);
    QVERIFY2(failed.first().first().contains(QStringLiteral("no such table")), qPrintable(failed.first().first()));
    {
        KeptStatement statement(db, kRead);
        QVERIFY(!statement.prepare());
        QVERIFY(statement.query().lastError().text().contains(QStringLiteral("no such table")));
    }

    // Once the table exists, the same text prepares and runs, so a failed prepare does not linger
    // into later calls.
    addRows(fixture);
    QCOMPARE(read(db, 1), QList<QStringList>{{"1-0"}});
}

void TestPreparedStatements::statementsGoWithTheirConnection()
{
    TestDatabase fixture;
    addRows(fixture);
    QCOMPARE(read(fixture.db(), 1), QList<QStringList>{{"1-0"}});

    // The fixture's connection is removed and a new one taken; a read on it must prepare afresh
    // and return the three rows for k = 3.
    removeConnection();
    const QSqlDatabase db = takeConnection();
    QVERIFY(db.isOpen());
    QCOMPARE(read(db, 3).size(), 3);
}

QTEST_MAIN(TestPreparedStatements)
#include "tst_preparedstatements.moc"
