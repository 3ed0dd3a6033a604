// The shared tables a fresh start creates, and what they refuse.
#include "core/database.h"
#include "core/schema.h"
#include "support/testdatabase.h"

#include <QSqlQuery>
#include <QtTest>

// Each slot opens its own TestDatabase, so every check starts from a freshly created file.
class TestSchema : public QObject
{
    Q_OBJECT

private slots:
    void freshFileHoldsTheSharedStatementsFirst();
    void secondStartChangesNothing();
    void existingTableWithOtherColumnsIsLeftAlone();
    void constraintsRefuseDuplicates_data();
    void constraintsRefuseDuplicates();
    void defaultsFillMissingValues();
    void foreignKeysAreEnforced();
};

// The items between a table statement's outer parentheses (columns and
// table constraints), in order.
static QStringList tableItems(const QString &statement)
{
    QStringList items;
    QString item;
    int depth = 0;
    // The text runs from just after the first "(" up to the last character, which is dropped; this
    // assumes the statement ends exactly in ")", with no semicolon or trailing space.
    for (const QChar c : statement.mid(statement.indexOf(QLatin1Char('(')) + 1).chopped(1)) {
        // Depth counts open parentheses, so commas inside them are kept: "a INT, UNIQUE(a, b)"
        // gives "a INT" and "UNIQUE(a, b)".
        depth += c == QLatin1Char('(') ? 1 : c == QLatin1Char(')') ? -1 : 0;
        if (c == QLatin1Char(',') && depth == 0) {
            items << item.trimmed();
            item.clear();
        } else {
            item += c;
        }
    }
    // The text after the last top-level comma becomes the final item, so a statement with nothing
    // between its parentheses gives one empty item.
    return items << item.trimmed();
}

// Only that exact spelling, with single spaces, is rewritten; any other spacing is left as
// written.
static QString storedForm(QString statement)
{
    // SQLite keeps the statement as written but without "IF NOT EXISTS".
    return statement.replace(QStringLiteral("CREATE TABLE IF NOT EXISTS "), QStringLiteral("CREATE TABLE "));
}

void TestSchema::freshFileHoldsTheSharedStatementsFirst()
{
    TestDatabase fixture;
    // Ordering by rowid gives the order the tables were created in; internal sqlite_ tables are
    // left out.
    const QList<QStringList> stored = fixture.rows(QStringLiteral(
        "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid"));
    const QStringList statements = Schema::sharedTables();
    // Because the shared tables are created first, stored row i lines up with shared statement i
    // for i below 22.
    QCOMPARE(statements.size(), 22);
    // The start-up extras' tables follow the shared ones.
    QStringList extraTables;
    for (const QString &extra : Schema::startupExtras()) {
        // Only extras that create tables are compared; all other extras are skipped.
        if (extra.startsWith(QStringLiteral("CREATE TABLE")))
            extraTables << storedForm(extra);
    }
    // The subsystems' own tables come after them.
    QVERIFY(stored.size() > 22 + extraTables.size());
    // A subsystem may add columns of its own (the fee counter's mark of the
    // numbers it gave, the kind of each receipt line): SQLite writes each
    // after the table's last column, before its constraints.
    for (int i = 0; i < statements.size(); ++i) {
        const QString table = storedForm(statements.at(i));
        const QString held = stored.at(i).at(1);
        // The table name must match up to and including "(", for example "CREATE TABLE classes (".
        QVERIFY2(held.startsWith(table.left(table.indexOf(QLatin1Char('(')) + 1)), qPrintable(held));
        const QStringList items = tableItems(table);
        QStringList kept = tableItems(held);
        // Items a subsystem added are dropped, and what is left must equal the declared items in
        // order: stored "a, b, kind, UNIQUE(a)" against declared "a, b, UNIQUE(a)" keeps "a, b,
        // UNIQUE(a)".
        kept.removeIf([&items](const QString &item) { return !items.contains(item); });
        QVERIFY2(kept == items, qPrintable(held));
    }
    for (int i = 0; i < extraTables.size(); ++i)
        QCOMPARE(stored.at(22 + i).at(1), extraTables.at(i));
    QCOMPARE(fixture.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    QCOMPARE(fixture.scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
}

void TestSchema::secondStartChangesNothing()
{
    TestDatabase fixture;
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('One', 'C1')")));
    QString lastError;
    // Running the creation again on a file that already holds rows must succeed and keep the class
    // row.
    QVERIFY(Schema::createSharedTables(fixture.db(), &lastError));
    QCOMPARE(fixture.count(QStringLiteral("classes")), 1);
}

void TestSchema::existingTableWithOtherColumnsIsLeftAlone()
{
    TestDatabase fixture(false);
    QSqlDatabase db = takeConnection();
    // A narrower accounts table, with three columns, exists before the shared statements run.
    QSqlQuery(db).exec(QStringLiteral("CREATE TABLE accounts (id INTEGER PRIMARY KEY AUTOINCREMENT, account_name TEXT UNIQUE, account_type TEXT)"));
    QVERIFY(Schema::createSharedTables(db));
    // table_info returns one row per column; still three, so the existing table was neither
    // altered nor replaced.
    QCOMPARE(fixture.rows(QStringLiteral("PRAGMA table_info(accounts)")).size(), 3);
}

void TestSchema::constraintsRefuseDuplicates_data()
{
    QTest::addColumn<QString>("insert");
    QTest::newRow("class code") << "INSERT INTO classes (class_name, class_code) VALUES ('X', 'DUP')";
    QTest::newRow("subject code") << "INSERT INTO subjects (class_name, subject_name, subject_code) VALUES ('X', 'Y', 'DUP')";
    QTest::newRow("staff mobile") << "INSERT INTO staff_master (staff_name, mobile) VALUES ('A', '999')";
    QTest::newRow("admission no") << "INSERT INTO student_admissions (admission_no) VALUES ('ADM-1')";
    QTest::newRow("account name") << "INSERT INTO accounts (account_name) VALUES ('Cash')";
    QTest::newRow("voucher no") << "INSERT INTO voucher_headers (voucher_no) VALUES ('VCH-1')";
    QTest::newRow("attendance day") << "INSERT INTO staff_attendance (attendance_date, staff_id) VALUES ('2026-01-01', '1')";
    QTest::newRow("fee structure") << "INSERT INTO fee_structure_master (class_name, academic_session, particular_name) VALUES ('X', '2026-2027', 'Tuition')";
    QTest::newRow("mark") << "INSERT INTO marks_entry (student_id, class_name, section_name, exam_type, subject_name, academic_session) VALUES ('1', 'X', 'A', 'T', 'S', '2026-2027')";
    // Unlike the rows above, this insert is refused on its very first try, so the test below skips
    // seeding it.
    QTest::newRow("second profile row") << "INSERT INTO institution_profile (id) VALUES (2)";
}

void TestSchema::constraintsRefuseDuplicates()
{
    QFETCH(QString, insert);
    TestDatabase fixture;
    // The seeding insert must go through, so the refusal below comes from the repeat alone.
    if (!insert.contains(QStringLiteral("institution_profile")))
        QVERIFY(fixture.exec(insert));
    QSqlQuery query(fixture.db());
    QVERIFY(!query.exec(insert));
}

void TestSchema::defaultsFillMissingValues()
{
    TestDatabase fixture;
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name) VALUES ('A')")));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO accounts (account_name) VALUES ('Cash')")));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO transport_log (vehicle_no) VALUES ('KA-01')")));
    // The values come back as text: the status default "Active", an empty gender and a basic
    // salary of "0".
    QCOMPARE(fixture.rows(QStringLiteral("SELECT status, gender, basic_salary FROM staff_master")).value(0),
             (QStringList{"Active", "", "0"}));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT opening_type, account_type, opening_balance FROM accounts "
                                         "WHERE account_name = 'Cash'")).value(0),
             (QStringList{"Dr", "", "0"}));
    // created_at is filled without being given, in the form "yyyy-MM-dd HH:mm:ss".
    const QString stamp = fixture.scalar(QStringLiteral("SELECT created_at FROM transport_log")).toString();
    QVERIFY2(QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid(), qPrintable(stamp));
}

void TestSchema::foreignKeysAreEnforced()
{
    TestDatabase fixture;
    QSqlQuery query(fixture.db());
    // With no staff row yet, an advance referring to staff 42 is refused.
    QVERIFY(!query.exec(QStringLiteral("INSERT INTO staff_advance (staff_id, amount) VALUES (42, 10)")));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name) VALUES ('A')")));
    // The first staff row in the fresh table takes id 1, which this advance refers to.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO staff_advance (staff_id, amount) VALUES (1, 10)")));
    // The delete is refused while the advance still refers to staff 1, and the count below shows
    // the row stayed.
    QVERIFY(!query.exec(QStringLiteral("DELETE FROM staff_master WHERE id = 1")));
    QCOMPARE(fixture.count(QStringLiteral("staff_master")), 1);
}

QTEST_MAIN(TestSchema)
#include "tst_schema.moc"
