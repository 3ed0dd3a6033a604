// The long reads' reader on the connection's own SQLite handle: values as the driver hands them over, values bound and never spliced, failures said as the driver says them, and no read left open however the read ends.
#include "core/sqlitereader.h"
#include "support/sqlitehandle.h"
#include "support/sqlitereadbreak.h"
#include "support/testdatabase.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <optional>

namespace {

// The statements on the connection that stand on a row or have begun a
// read (each holds the file's snapshot of that moment).
int busyStatements(const QSqlDatabase &db)
{
    sqlite3 *handle = sqliteHandleOf(db);
    int busy = 0;
    for (sqlite3_stmt *statement = sqlite3_next_stmt(handle, nullptr); statement;
         statement = sqlite3_next_stmt(handle, statement))
        busy += sqlite3_stmt_busy(statement) ? 1 : 0;
    return busy;
}

// The one row of a statement through Qt's driver.
QSqlQuery driverRow(const QSqlDatabase &db, const QString &sql, const Bindings &values = {})
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!runBound(query, sql, values) || !query.next())
        qWarning() << "driver read failed:" << query.lastError().text();
    return query;
}

} // namespace

class TestSqliteReader : public QObject
{
    Q_OBJECT

private slots:
    void storedValuesReadAsTheDriverReadsThem_data();
    void storedValuesReadAsTheDriverReadsThem();
    void boundValuesReachSqliteAsTheDriverBindsThem_data();
    void boundValuesReachSqliteAsTheDriverBindsThem();
    void failuresAreSaidAsTheDriverSaysThem_data();
    void failuresAreSaidAsTheDriverSaysThem();
    void noReadStaysOpenHoweverTheReadEnds_data();
    void noReadStaysOpenHoweverTheReadEnds();
    void closedConnectionIsAFailureNotAnEmptyRead();
};

void TestSqliteReader::storedValuesReadAsTheDriverReadsThem_data()
{
    // What the column holds, as SQL; the amounts and names of old or hand-made
    // files come in every type SQLite keeps.
    QTest::addColumn<QString>("stored");
    QTest::newRow("whole number") << "1250";
    QTest::newRow("negative whole number") << "-7";
    QTest::newRow("beyond 32 bits") << "9007199254740993";
    QTest::newRow("fraction") << "0.1 + 0.2";
    QTest::newRow("fraction of a whole number") << "250.0";
    QTest::newRow("amount as text") << "'250.50'";
    QTest::newRow("amount as text with blanks") << "' 12.5 '";
    QTest::newRow("text that is no number") << "'Cash'";
    QTest::newRow("empty text") << "''";
    QTest::newRow("NULL") << "NULL";
    QTest::newRow("text beyond ASCII") << "'₹ 1,200 – Ünïcode'";
    QTest::newRow("bytes") << "x'414243'";
}

// Every getter gives what QSqlQuery::value(column) and its conversion gave,
// so a reader moved onto SQLite's handle reads an oddly stored value as it
// always did.
void TestSqliteReader::storedValuesReadAsTheDriverReadsThem()
{
    QFETCH(QString, stored);
    TestDatabase fixture;
    QVERIFY(fixture.exec(QStringLiteral("CREATE TABLE odd (v)")));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO odd (v) VALUES (%1)").arg(stored)));
    const QString sql = QStringLiteral("SELECT v FROM odd");
    const QSqlQuery driver = driverRow(fixture.db(), sql);
    const QVariant expected = driver.value(0);

    SqliteReader reader(fixture.db(), sql);
    QVERIFY2(reader.next(), qPrintable(reader.lastError().text()));
    QCOMPARE(reader.columnCount(), 1);
    QCOMPARE(reader.isNull(0), expected.isNull());
    QCOMPARE(reader.value(0), expected);
    QCOMPARE(reader.value(0).isNull(), expected.isNull());
    QCOMPARE(reader.toDouble(0), expected.toDouble());
    QCOMPARE(reader.toLongLong(0), expected.toLongLong());
    QCOMPARE(reader.toString(0), expected.toString());
    QCOMPARE(reader.toString(0).isNull(), expected.toString().isNull());
    QCOMPARE(reader.bytes(0).toByteArray(), expected.toByteArray());
    // The stored bytes of a text or a blob, straight from SQLite.
    if (expected.typeId() == QMetaType::QString || expected.typeId() == QMetaType::QByteArray)
        QCOMPARE(reader.blob(0).toByteArray(), expected.toByteArray());
    QVERIFY(!reader.next());
    QVERIFY(!reader.failed());
}

void TestSqliteReader::boundValuesReachSqliteAsTheDriverBindsThem_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("text") << QVariant(QStringLiteral("ADM-1"));
    QTest::newRow("text that reads as SQL") << QVariant(QStringLiteral("x' OR '1'='1"));
    QTest::newRow("empty text") << QVariant(QStringLiteral(""));
    QTest::newRow("null text") << QVariant(QString());
    QTest::newRow("no value") << QVariant();
    QTest::newRow("whole number") << QVariant(qint64(-42));
    QTest::newRow("int") << QVariant(7);
    QTest::newRow("truth") << QVariant(true);
    QTest::newRow("fraction") << QVariant(250.75);
    QTest::newRow("date") << QVariant(QDate(2026, 4, 1));
    QTest::newRow("null date") << QVariant(QDate());
    QTest::newRow("bytes") << QVariant(QByteArray("\x01\x02", 2));
}

// A value is bound, never written into the statement's text: it reaches
// SQLite with the type and the text Qt's driver would have given it.
void TestSqliteReader::boundValuesReachSqliteAsTheDriverBindsThem()
{
    QFETCH(QVariant, value);
    TestDatabase fixture;
    const QString sql = QStringLiteral("SELECT typeof(:v), quote(:v)");
    const Bindings bound{{QStringLiteral(":v"), value}};
    const QSqlQuery driver = driverRow(fixture.db(), sql, bound);

    SqliteReader reader(fixture.db(), sql, bound);
    QVERIFY2(reader.next(), qPrintable(reader.lastError().text()));
    QCOMPARE(reader.toString(0), driver.value(0).toString());
    QCOMPARE(reader.toString(1), driver.value(1).toString());
}

void TestSqliteReader::failuresAreSaidAsTheDriverSaysThem_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<Bindings>("values");
    QTest::addColumn<QString>("words");   // what the text must say
    // Whether QSqlQuery refuses it too (it runs a statement short of a value
    // with NULL for it, and drops a value for no name; a long read takes
    // either as the slip it is).
    QTest::addColumn<bool>("driverRefuses");
    const Bindings one{{QStringLiteral(":k"), 1}};
    QTest::newRow("missing table") << QStringLiteral("SELECT v FROM nowhere WHERE k = :k") << one
                                   << QStringLiteral("no such table: nowhere") << true;
    QTest::newRow("broken statement") << QStringLiteral("SELEC v FROM kept") << Bindings()
                                      << QStringLiteral("syntax error") << true;
    QTest::newRow("two statements") << QStringLiteral("SELECT v FROM kept; DELETE FROM kept") << Bindings()
                                    << QStringLiteral("Unable to execute multiple statements at a time") << true;
    QTest::newRow("a value not given") << QStringLiteral("SELECT v FROM kept WHERE k = :k") << Bindings()
                                       << QStringLiteral("Parameter count mismatch") << false;
    QTest::newRow("a value for no name") << QStringLiteral("SELECT v FROM kept") << one
                                         << QStringLiteral("Parameter count mismatch") << false;
}

// A statement that cannot run is a failure with the driver's words (what a
// screen shows), never an empty list; the second statement of two never
// runs.
void TestSqliteReader::failuresAreSaidAsTheDriverSaysThem()
{
    QFETCH(QString, sql);
    QFETCH(Bindings, values);
    QFETCH(QString, words);
    QFETCH(bool, driverRefuses);
    TestDatabase fixture;
    QVERIFY(fixture.exec(QStringLiteral("CREATE TABLE kept (k INTEGER, v TEXT)")));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO kept VALUES (1, 'one')")));

    SqliteReader reader(fixture.db(), sql, values);
    QVERIFY(!reader.next());
    QVERIFY(reader.failed());
    QVERIFY2(reader.lastError().text().contains(words), qPrintable(reader.lastError().text()));
    QCOMPARE(fixture.count(QStringLiteral("kept")), 1);
    QCOMPARE(busyStatements(fixture.db()), 0);

    if (!driverRefuses)
        return;
    QSqlQuery driver(fixture.db());
    QVERIFY(!runBound(driver, sql, values));
    QCOMPARE(reader.lastError().text(), driver.lastError().text());
    QCOMPARE(reader.lastError().type(), driver.lastError().type());
    QCOMPARE(reader.lastError().nativeErrorCode(), driver.lastError().nativeErrorCode());
}

void TestSqliteReader::noReadStaysOpenHoweverTheReadEnds_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("read to the end") << "end";
    QTest::newRow("let go after one row") << "finish";
    QTest::newRow("broken part way") << "break";
}

// However a read ends, the statement lets go of the file at once, while
// the reader is still there: a read left standing on a row keeps the
// file's old snapshot, which stops a checkpoint and grows the log.
void TestSqliteReader::noReadStaysOpenHoweverTheReadEnds()
{
    QFETCH(QString, ending);
    TestDatabase fixture;
    QVERIFY(fixture.exec(QStringLiteral("CREATE TABLE kept (k INTEGER)")));
    for (int k = 1; k <= 5; ++k)
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO kept VALUES (?)"), {k}));
    std::optional<SqliteReadBreak> broken;
    if (ending == QLatin1String("break"))
        broken.emplace(fixture.db(), QStringLiteral("FROM kept"), 3);

    SqliteReader reader(fixture.db(), QStringLiteral("SELECT k FROM kept ORDER BY k"));
    QList<qint64> read;
    while (reader.next()) {
        read << reader.toLongLong(0);
        QCOMPARE(busyStatements(fixture.db()), 1);
        if (ending == QLatin1String("finish")) {
            reader.finish();
            break;
        }
    }
    QCOMPARE(busyStatements(fixture.db()), 0);
    // Forward only: a read that ended never starts over from the first row.
    QVERIFY(!reader.next());
    QCOMPARE(busyStatements(fixture.db()), 0);
    if (ending == QLatin1String("end")) {
        QCOMPARE(read, (QList<qint64>{1, 2, 3, 4, 5}));
        QVERIFY(!reader.failed());
    } else if (ending == QLatin1String("finish")) {
        QCOMPARE(read, QList<qint64>{1});
        QVERIFY(!reader.failed());
    } else {
        QVERIFY(broken->broke());
        QVERIFY(!read.isEmpty() && read.size() < 5);
        QCOMPARE(read, (QList<qint64>{1, 2, 3, 4, 5}).first(read.size()));
        QVERIFY(reader.failed());
        QVERIFY2(reader.lastError().text().contains(QStringLiteral("interrupted")),
                 qPrintable(reader.lastError().text()));
    }
}

void TestSqliteReader::closedConnectionIsAFailureNotAnEmptyRead()
{
    TestDatabase fixture;
    QSqlDatabase db = fixture.db();
    db.close();
    SqliteReader reader(db, QStringLiteral("SELECT 1"));
    QVERIFY(!reader.next());
    QVERIFY(reader.failed());
    QVERIFY(!reader.lastError().text().isEmpty());
    db.open();
}

QTEST_MAIN(TestSqliteReader)
#include "tst_sqlitereader.moc"
