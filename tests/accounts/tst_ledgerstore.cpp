// The ledger head store: seeds, the import of ledger accounts, the mirror and its all-or-nothing rebuild.
#include "accounts/ledgerbalance.h"
#include "accounts/ledgerimport.h"
#include "accounts/ledgerstore.h"
#include "accountstestutil.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "core/apppaths.h"
#include "core/database.h"
#include "core/schema.h"
#include "core/startuppreparation.h"
#include "core/textformat.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace AccountsTest;

namespace {

// Reads the ledger accounts copy, the mirror, in id order with its five compared columns, so a
// test can set it against expected rows or against itself before and after a write.
QList<QStringList> mirrorRows(const TestDatabase &fixture)
{
    return fixture.rows(QStringLiteral(
        "SELECT account_name, account_type, opening_balance, opening_type, notes FROM accounts ORDER BY id"));
}

// Turns a braced list of UTF-8 literals into one row, so expected results can be written inline as
// row({"a", "b"}) and compared with what rows() returns.
QStringList row(std::initializer_list<const char *> values)
{
    QStringList texts;
    for (const char *value : values)
        texts << QString::fromUtf8(value);
    return texts;
}

// A file an earlier version wrote at the database path: the shared tables
// and `accounts` ledger accounts, 3,045.00 of opening each, and no heads.
// Left closed.
void writeEarlierFile(int accounts)
{
    {
        // The inner scope ends the handle and the query before removeConnection runs, so no object
        // still holds the connection when it is removed.
        QSqlDatabase db = takeConnection();
        QSqlQuery query(db);
        // Only the shared tables are made. No ledger schema is made, so the file has no
        // account_heads, as a file from before the heads had.
        for (const QString &statement : Schema::sharedTables())
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
        // All the inserts go in one transaction. Each QVERIFY here returns from this helper only,
        // so the caller carries on after a failure.
        QVERIFY(db.transaction());
        // Every account gets the same type, an opening of 3045 and the Dr side. With 600 accounts
        // that is 600 × 3045 = 1,827,000 of openings, the figure the full-disk test expects.
        QVERIFY(query.prepare(QStringLiteral("INSERT INTO accounts (account_name, account_type, opening_balance, "
                                             "opening_type, notes) VALUES (?, 'Bank Accounts', 3045, 'Dr', ?)")));
        for (int i = 1; i <= accounts; ++i) {
            // The number is zero-padded to three digits: 7 gives "Branch Collection A/c 007".
            // Every name then matches the LIKE 'Branch Collection A/c%' prefix the full-disk test
            // counts by.
            query.addBindValue(QStringLiteral("Branch Collection A/c %1").arg(i, 3, 10, QLatin1Char('0')));
            query.addBindValue(QStringLiteral("opened at the branch counter"));
            QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        }
        QVERIFY(db.commit());
    }
    removeConnection();
}

int pageCount()
{
    QSqlQuery query(takeConnection());
    return query.exec(QStringLiteral("PRAGMA page_count")) && query.next() ? query.value(0).toInt() : -1;
}

// The pages a whole start adds to a copy of the file at the database path.
int pagesAfterAStartOnACopy()
{
    // The file is copied into a temporary folder and the start is pointed at that folder, so the
    // measuring start never writes to the fixture's own file.
    const QString path = AppPaths::databaseFilePath();
    QTemporaryDir folder;
    const QString copy = QDir(folder.path()).filePath(QStringLiteral("quillmere.db"));
    if (!QFile::copy(path, copy))
        return -1;
    // Every later path the start asks for now resolves under the temporary folder, until the
    // directory is set back below.
    AppPaths::setDataDirectoryForTests(folder.path());
    // Preset to a value the start is not expected to report, so a start that sets no code is not
    // read as a success.
    int exitCode = 99;
    // A full start on the copy, its window thrown away at once. Only its exit code and the pages
    // it left matter.
    delete startQuillmere(*qApp, &exitCode);
    // The count is read before the connection is removed. A failed start gives -1, so the caller's
    // difference goes wrong visibly instead of passing.
    const int pages = exitCode == 0 ? pageCount() : -1;
    removeConnection();
    // Puts the data directory back to the folder that holds the original file. The QTemporaryDir
    // and the copy go away when the function returns.
    AppPaths::setDataDirectoryForTests(QFileInfo(path).absolutePath());
    return pages;
}

} // namespace

// Each private slot is one Qt Test function. Slots ending in _data feed rows to the slot of the
// same name, which runs once per row.
class TestLedgerStore : public QObject
{
    Q_OBJECT

private slots:
    void freshFileHoldsTheThreeSeededHeadsAndTheirCopy();
    void ledgerAccountsBecomeHeads();
    void accountSpelledLikeAHeadKeepsItsMoney_data();
    void accountSpelledLikeAHeadKeepsItsMoney();
    void bankSeedIsNotTwinnedByAnotherSpelling();
    void importedSides_data();
    void importedSides();
    void resetConsoleAccountsTableIsTakenIn();
    void deletedSeedComesBackAndHeadsStayAsTheyAre();
    void mirrorFollowsTheActiveHeadsOnly();
    void failedRebuildKeepsThePreviousCopy();
    void usageTestMatchesTheExactName();
    void importUnderAFullDiskLosesNothingAndIsTakenInWholeLater();
};

// On a fresh file the schema seeds three heads with zero openings on the asset side. The mirror
// copies them with asset shown as Dr.
void TestLedgerStore::freshFileHoldsTheThreeSeededHeadsAndTheirCopy()
{
    TestDatabase fixture;
    LedgerStore::ensureLedgerSchema(fixture.db());

    // Rows come back as text, so a zero opening reads "0", empty notes read "" and active reads
    // "1".
    QCOMPARE(fixture.rows(QStringLiteral("SELECT head_name, account_group, opening_balance, balance_type, notes, active "
                                         "FROM account_heads ORDER BY id")),
             (QList<QStringList>{row({"Cash Account", "Cash in Hand", "0", "Asset/Receivable (+)", "", "1"}),
                                 row({"HDFC Bank Account", "Bank Accounts", "0", "Asset/Receivable (+)", "", "1"}),
                                 row({"SBI Bank Account", "Bank Accounts", "0", "Asset/Receivable (+)", "", "1"})}));
    // The mirror turns the asset balance type into Dr. The import and mirror tests show the
    // liability type comes out as Cr.
    QCOMPARE(mirrorRows(fixture),
             (QList<QStringList>{row({"Cash Account", "Cash in Hand", "0", "Dr", ""}),
                                 row({"HDFC Bank Account", "Bank Accounts", "0", "Dr", ""}),
                                 row({"SBI Bank Account", "Bank Accounts", "0", "Dr", ""})}));
    // Both times are written, as local time.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM account_heads WHERE length(created_at) = 19 "
                                           "AND created_at = updated_at")).toInt(), 3);
    // The schema also makes these three ledger tables. The tables' names label each failure.
    for (const char *table : {"ledger_transactions", "account_vouchers", "account_entries"})
        QVERIFY2(hasTable(fixture.db(), QString::fromLatin1(table)), table);

    // Running it again changes nothing.
    LedgerStore::ensureLedgerSchema(fixture.db());
    // A second run neither seeds twice nor copies twice: the counts stay at three.
    QCOMPARE(fixture.count(QStringLiteral("account_heads")), 3);
    QCOMPARE(fixture.count(QStringLiteral("accounts")), 3);
}

// Rows in the older accounts table are taken in as heads, trimmed, matched to the seeds by name
// and given defaults for unreadable values.
void TestLedgerStore::ledgerAccountsBecomeHeads()
{
    TestDatabase fixture;
    fixture.exec(QStringLiteral("INSERT INTO accounts (account_name, account_type, opening_balance, opening_type, notes) "
                                "VALUES ('Tuition Fee Revenue', 'Income', 100, 'Cr', ' fees '), "
                                "('   ', 'Bank Accounts', 5, 'Dr', ''), "
                                "(' Cash Account ', 'Cash', 999, 'Dr', ''), "
                                "('hdfc BANK account', 'Bank Accounts', 50, 'Dr', ''), "
                                "('Cheque Float', '', 'abc', NULL, NULL)"));
    // Before this call the file has only the ledger accounts written above and no heads.
    LedgerStore::ensureLedgerSchema(fixture.db());

    // The Cr side becomes the liability balance type, and ' fees ' is stored trimmed.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT account_group, opening_balance, balance_type, notes FROM account_heads "
                                         "WHERE head_name = 'Tuition Fee Revenue'")),
             (QList<QStringList>{row({"Income", "100", "Liability/Payable (-)", "fees"})}));
    // An empty account type falls back to the "Legacy / Imported" group, the unreadable 'abc'
    // opening to 0, and a NULL side to the asset type.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT account_group, opening_balance, balance_type FROM account_heads "
                                         "WHERE head_name = 'Cheque Float'")),
             (QList<QStringList>{row({"Legacy / Imported", "0", "Asset/Receivable (+)"})}));
    // The blank name is not imported. The padded copy of a head and a head
    // under another spelling are those heads, not twins of them: the seeded
    // heads, still untouched, take their groups and openings.
    QCOMPARE(fixture.count(QStringLiteral("account_heads")), 5);
    // ' Cash Account ' trimmed, and 'hdfc BANK account' matched regardless of case, give their
    // group and opening (Cash, 999; Bank Accounts, 50) to the seeds. The seeds keep their own
    // spellings.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT head_name, account_group, opening_balance FROM account_heads "
                                         "WHERE head_name IN ('Cash Account', 'HDFC Bank Account') ORDER BY id")),
             (QList<QStringList>{row({"Cash Account", "Cash", "999"}), row({"HDFC Bank Account", "Bank Accounts", "50"})}));
    // After the rebuild the copy holds exactly the heads.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT account_name, opening_type FROM accounts ORDER BY id")),
             (QList<QStringList>{row({"Cash Account", "Dr"}), row({"Cheque Float", "Dr"}),
                                 row({"HDFC Bank Account", "Dr"}), row({"SBI Bank Account", "Dr"}),
                                 row({"Tuition Fee Revenue", "Cr"})}));
}

// Each row states an older ledger account and a seeded bank head, with their openings and posted
// lines. It gives the bank spellings expected among the heads afterwards, and which accounts are
// noted as kept beside the head.
void TestLedgerStore::accountSpelledLikeAHeadKeepsItsMoney_data()
{
    QTest::addColumn<QString>("account");       // the older file's ledger account
    QTest::addColumn<double>("accountOpening");
    QTest::addColumn<double>("accountLines");   // lines posted under the account's own spelling
    QTest::addColumn<double>("headOpening");    // the seeded head's, before the heads are built again
    QTest::addColumn<double>("headLines");
    QTest::addColumn<QStringList>("heads");     // spellings of the bank among the heads, with their openings
    QTest::addColumn<QStringList>("kept");
    // `bank` is the seed's own spelling and `capitals` a spelling that differs from it only in
    // case.
    const QString bank = QStringLiteral("HDFC Bank Account");
    const QString capitals = QStringLiteral("HDFC BANK ACCOUNT");
    // Dropped with its opening, every book lost 1,25,000 without a word.
    QTest::newRow("untouched seed takes the opening") << capitals << 125000.0 << 0.0 << 0.0 << 0.0
                                                      << QStringList{bank + QStringLiteral(" 125000")} << QStringList();
    QTest::newRow("untouched seed takes the lines") << capitals << 0.0 << 900.0 << 0.0 << 0.0
                                                    << QStringList{bank + QStringLiteral(" 0")} << QStringList();
    QTest::newRow("exact name on an untouched seed") << bank << 125000.0 << 0.0 << 0.0 << 0.0
                                                     << QStringList{bank + QStringLiteral(" 125000")} << QStringList();
    // A seed with its own opening is no longer untouched, so the capitals account becomes a second
    // head beside it and is noted. Expected heads are in binary name order, where "HDFC BANK"
    // sorts before "HDFC Bank".
    QTest::newRow("seed with an opening keeps it, account kept beside")
        << capitals << 125000.0 << 0.0 << 500.0 << 0.0
        << QStringList{capitals + QStringLiteral(" 125000"), bank + QStringLiteral(" 500")} << QStringList{capitals};
    QTest::newRow("seed with lines, account kept beside")
        << capitals << 125000.0 << 0.0 << 0.0 << 300.0
        << QStringList{capitals + QStringLiteral(" 125000"), bank + QStringLiteral(" 0")} << QStringList{capitals};
    QTest::newRow("account holding nothing adds nothing")
        << capitals << 0.0 << 0.0 << 500.0 << 0.0 << QStringList{bank + QStringLiteral(" 500")} << QStringList();
    // The head's own values stand over its copy, as the mirror puts them back.
    QTest::newRow("exact name on a head with an opening")
        << bank << 125000.0 << 0.0 << 500.0 << 0.0 << QStringList{bank + QStringLiteral(" 500")} << QStringList();
}

// The seed is given its opening and lines, and the mirror's row for the bank is swapped for the
// account under test. The heads are built again, and the notices, bank spellings, copies and
// voucher money are checked.
void TestLedgerStore::accountSpelledLikeAHeadKeepsItsMoney()
{
    QFETCH(QString, account);
    QFETCH(double, accountOpening);
    QFETCH(double, accountLines);
    QFETCH(double, headOpening);
    QFETCH(double, headLines);
    QFETCH(QStringList, heads);
    QFETCH(QStringList, kept);
    const QString bank = QStringLiteral("HDFC Bank Account");
    TestDatabase fixture;
    LedgerStore::ensureLedgerSchema(fixture.db());
    // A zero headOpening leaves the seed as seeded. Only a positive one makes it a touched head.
    fixture.exec(QStringLiteral("UPDATE account_heads SET opening_balance = ? WHERE head_name = ?"), {headOpening, bank});
    if (headLines > 0)
        addLine(fixture, QStringLiteral("VCH-1"), bank, headLines, 0);
    if (accountLines > 0)
        addLine(fixture, QStringLiteral("VCH-2"), account, accountLines, 0);
    // The ledger accounts table as an older file or another writer left it.
    fixture.exec(QStringLiteral("DELETE FROM accounts WHERE account_name = ?"), {bank});
    fixture.exec(QStringLiteral("INSERT INTO accounts (account_name, account_type, opening_balance, opening_type) "
                                "VALUES (?, 'Bank Accounts', ?, 'Dr')"),
                 {account, accountOpening});
    // SQLite's LIKE ignores ASCII case, so this sums the debit lines under both spellings.
    // Comparing in whole paise keeps floating rounding out of the check.
    const qint64 linesBefore = toPaise(
        fixture.scalar(QStringLiteral("SELECT SUM(debit_amt) FROM voucher_details WHERE account_name LIKE 'hdfc%'"))
            .toDouble());

    const LedgerStore::Outcome built = LedgerStore::ensureLedgerSchema(fixture.db());
    QVERIFY2(built.ok, qPrintable(built.error));
    QStringList keptNames;
    // Every notice must be a Kept notice pointing at the seeded spelling. Rows that expect no kept
    // account expect no notices at all.
    for (const LedgerStore::HeadNotice &one : LedgerStore::untoldNotices(fixture.db())) {
        QCOMPARE(one.kind, LedgerStore::HeadNotice::Kind::Kept);
        keptNames << one.name;
        QCOMPARE(one.besideHead, bank);
    }
    QCOMPARE(keptNames, kept);
    QStringList spellings;
    for (const QStringList &head : fixture.rows(QStringLiteral("SELECT head_name, opening_balance FROM account_heads "
                                                               "WHERE head_name LIKE 'hdfc%' ORDER BY head_name")))
        spellings << head.join(QLatin1Char(' '));
    QCOMPARE(spellings, heads);
    // Every head is copied; no voucher line is lost or left on a name no
    // head has.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM accounts WHERE account_name LIKE 'hdfc%'")).toInt(),
             heads.size());
    // Every line posted under either spelling must now sit under a name some head has, with the
    // same total as before the build. Lines under the capitals spelling are thus moved onto a head
    // when the seed takes the account in.
    QCOMPARE(toPaise(fixture.scalar(QStringLiteral("SELECT SUM(debit_amt) FROM voucher_details "
                                                   "WHERE account_name IN (SELECT head_name FROM account_heads)"))
                         .toDouble()),
             linesBefore);

    // Built again, nothing changes and nothing more is noted.
    QVERIFY(LedgerStore::ensureLedgerSchema(fixture.db()).ok);
    // The notices are still untold after the second build, and their count shows no duplicate was
    // added.
    QCOMPARE(LedgerStore::untoldNotices(fixture.db()).size(), kept.size());
    // The two other seeds, Cash Account and SBI Bank Account, plus the bank spellings expected.
    QCOMPARE(fixture.count(QStringLiteral("account_heads")), 2 + heads.size());
}

// A seed renamed only in case counts as still present and is not seeded again. A seed renamed to
// another name is seeded again.
void TestLedgerStore::bankSeedIsNotTwinnedByAnotherSpelling()
{
    // A seeded bank renamed to capitals is that bank: seeding it again
    // beside it made two heads of one ledger, one of them hidden.
    TestDatabase fixture;
    LedgerStore::ensureLedgerSchema(fixture.db());
    LedgerStore::Head values;
    values.name = QStringLiteral("HDFC BANK ACCOUNT");
    values.group = QStringLiteral("Bank Accounts");
    // Only the name changes. Group and balance type are given as the seed already has them, so
    // saveHead alters nothing else.
    values.balanceType = QString::fromLatin1(LedgerBalance::kAssetType);
    const int id = fixture.scalar(QStringLiteral("SELECT id FROM account_heads WHERE head_name = 'HDFC Bank Account'")).toInt();
    QVERIFY(LedgerStore::saveHead(fixture.db(), id, values).ok);
    // A raw rename, so no store logic is involved. "Main Cash" shares no spelling with the seed,
    // so the next build brings Cash Account back beside it.
    fixture.exec(QStringLiteral("UPDATE account_heads SET head_name = 'Main Cash' WHERE head_name = 'Cash Account'"));

    LedgerStore::ensureLedgerSchema(fixture.db());
    // Binary name order. Four heads means HDFC was not seeded again beside its capitals spelling.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT head_name FROM account_heads ORDER BY head_name")),
             (QList<QStringList>{row({"Cash Account"}), row({"HDFC BANK ACCOUNT"}), row({"Main Cash"}),
                                 row({"SBI Bank Account"})}));
}

// The side strings an older file may hold and whether each maps to the liability type. The table
// shows the match ignores case and outer blanks, and that "Crore" does not count as credit despite
// starting with "Cr".
void TestLedgerStore::importedSides_data()
{
    QTest::addColumn<QString>("openingType");
    QTest::addColumn<bool>("liability");
    QTest::newRow("CR") << QStringLiteral("CR") << true;
    QTest::newRow("Credit") << QStringLiteral("Credit") << true;
    QTest::newRow("cr padded") << QStringLiteral(" cr ") << true;
    QTest::newRow("liabilities") << QStringLiteral("liabilities") << true;
    QTest::newRow("Dr") << QStringLiteral("Dr") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("D") << QStringLiteral("D") << false;
    QTest::newRow("Crore") << QStringLiteral("Crore") << false;
}

// Checks that importedBalanceType and the actual import of a row with that side give the same
// balance type.
void TestLedgerStore::importedSides()
{
    QFETCH(QString, openingType);
    QFETCH(bool, liability);
    TestDatabase fixture;
    fixture.exec(QStringLiteral("INSERT INTO accounts (account_name, account_type, opening_balance, opening_type) "
                                "VALUES ('Imported Head', 'Bank Accounts', 10, ?)"),
                 {openingType});
    LedgerStore::ensureLedgerSchema(fixture.db());
    const QString expected = QString::fromLatin1(liability ? LedgerBalance::kLiabilityType : LedgerBalance::kAssetType);
    QCOMPARE(LedgerStore::importedBalanceType(openingType), expected);
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT balance_type FROM account_heads WHERE head_name = 'Imported Head'"))
                 .toString(),
             expected);
}

// A table with only id, name and type. The build must take its rows in and give the copy back its
// opening columns.
void TestLedgerStore::resetConsoleAccountsTableIsTakenIn()
{
    // The reset console recreates the ledger accounts table without its
    // opening columns and seeds three rows into it.
    TestDatabase fixture;
    fixture.exec(QStringLiteral("DROP TABLE accounts"));
    fixture.exec(QStringLiteral("CREATE TABLE accounts (id INTEGER PRIMARY KEY AUTOINCREMENT, account_name TEXT UNIQUE, "
                                "account_type TEXT)"));
    fixture.exec(QStringLiteral("INSERT INTO accounts (account_name, account_type) VALUES "
                                "('Cash Account', 'Cash-in-Hand / Current Asset'), "
                                "('Tuition Fee Revenue', 'Direct Revenue Income'), "
                                "('School Main Bank A/c', 'Bank Accounts / Assets')"));
    // Cash Account matches its seed. Tuition Fee Revenue and School Main Bank A/c are new, which
    // makes five heads.
    LedgerStore::ensureLedgerSchema(fixture.db());

    QCOMPARE(fixture.count(QStringLiteral("account_heads")), 5);
    // With no side or opening in the source, each imported head reads as a zero opening on the Dr
    // side.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT account_name, opening_balance, opening_type FROM accounts ORDER BY id")),
             (QList<QStringList>{row({"Cash Account", "0", "Dr"}), row({"HDFC Bank Account", "0", "Dr"}),
                                 row({"SBI Bank Account", "0", "Dr"}), row({"School Main Bank A/c", "0", "Dr"}),
                                 row({"Tuition Fee Revenue", "0", "Dr"})}));
}

// Seeding restores only missing seeds and never writes over one that exists.
void TestLedgerStore::deletedSeedComesBackAndHeadsStayAsTheyAre()
{
    TestDatabase fixture;
    LedgerStore::ensureLedgerSchema(fixture.db());
    // updated_at is set to a marker so any write to this head by the next build would show.
    fixture.exec(QStringLiteral("UPDATE account_heads SET opening_balance = 750, notes = 'main till', "
                                "updated_at = 'kept' WHERE head_name = 'Cash Account'"));
    fixture.exec(QStringLiteral("DELETE FROM account_heads WHERE head_name = 'SBI Bank Account'"));

    LedgerStore::ensureLedgerSchema(fixture.db());
    QCOMPARE(fixture.rows(QStringLiteral("SELECT opening_balance, notes, updated_at FROM account_heads "
                                         "WHERE head_name = 'Cash Account'")),
             (QList<QStringList>{row({"750", "main till", "kept"})}));
    // The deleted seed is back with a zero opening.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT opening_balance FROM account_heads WHERE head_name = 'SBI Bank Account'"))
                 .toString(),
             QStringLiteral("0"));
}

// The rebuild copies active heads only. It drops stray rows and undoes edits made to the copy, and
// keeps two heads whose names differ only in case as two rows.
void TestLedgerStore::mirrorFollowsTheActiveHeadsOnly()
{
    TestDatabase fixture;
    LedgerStore::ensureLedgerSchema(fixture.db());
    addHead(fixture, QStringLiteral("cash account"), QStringLiteral("Cash in Hand"), 5,
            QString::fromLatin1(LedgerBalance::kAssetType));
    addHead(fixture, QStringLiteral("Old Bank"), QStringLiteral("Bank Accounts"), 5,
            QString::fromLatin1(LedgerBalance::kAssetType));
    // NULL counts as not active, like 0, so Old Bank is left out of the copy.
    fixture.exec(QStringLiteral("UPDATE account_heads SET active = NULL WHERE head_name = 'Old Bank'"));
    // The balance type is given in lower case, and the copy still reads it as the liability side
    // (Cr). The negative opening is copied unchanged.
    addHead(fixture, QStringLiteral("Overdraft"), QStringLiteral("Bank Accounts"), -80,
            QStringLiteral("liability/payable (-)"), QStringLiteral("limit 1 lakh"));
    // Another screen's opening and a row that is no head.
    fixture.exec(QStringLiteral("INSERT INTO accounts (account_name, opening_balance) VALUES ('Stray', 1)"));
    // An edit made to the copy directly. The rebuild writes the head's own values over it, 0 on
    // Dr.
    fixture.exec(QStringLiteral("UPDATE accounts SET opening_balance = 9000, opening_type = 'Cr' "
                                "WHERE account_name = 'Cash Account'"));

    const LedgerStore::Outcome rebuilt = LedgerStore::rebuildAccountsMirror(fixture.db());
    QVERIFY2(rebuilt.ok, qPrintable(rebuilt.error));
    // Names differing only in case are two heads and two copies; the sign of
    // an opening is copied as stored.
    QCOMPARE(mirrorRows(fixture),
             (QList<QStringList>{row({"Cash Account", "Cash in Hand", "0", "Dr", ""}),
                                 row({"HDFC Bank Account", "Bank Accounts", "0", "Dr", ""}),
                                 row({"Overdraft", "Bank Accounts", "-80", "Cr", "limit 1 lakh"}),
                                 row({"SBI Bank Account", "Bank Accounts", "0", "Dr", ""}),
                                 row({"cash account", "Cash in Hand", "5", "Dr", ""})}));
}

// A rebuild that fails partway keeps the previous copy whole, and the error reaches the Outcome.
void TestLedgerStore::failedRebuildKeepsThePreviousCopy()
{
    TestDatabase fixture;
    LedgerStore::ensureLedgerSchema(fixture.db());
    const QList<QStringList> before = mirrorRows(fixture);
    addHead(fixture, QStringLiteral("Refused Head"), QStringLiteral("Bank Accounts"), 0,
            QString::fromLatin1(LedgerBalance::kAssetType));
    // The trigger aborts only the insert of the new head, so the rebuild fails after it may
    // already have cleared or written other rows.
    fixture.exec(QStringLiteral("CREATE TRIGGER refuse_copy BEFORE INSERT ON accounts WHEN NEW.account_name = 'Refused Head' "
                                "BEGIN SELECT RAISE(ABORT, 'copy refused by test'); END"));

    const LedgerStore::Outcome rebuilt = LedgerStore::rebuildAccountsMirror(fixture.db());
    QVERIFY(!rebuilt.ok);
    // The Outcome's error carries SQLite's message from the RAISE.
    QVERIFY2(rebuilt.error.contains(QStringLiteral("copy refused by test")), qPrintable(rebuilt.error));
    QCOMPARE(mirrorRows(fixture), before);
    // The connection is left usable: no transaction is left open.
    QVERIFY(fixture.db().transaction());
    fixture.db().rollback();
}

// A head has transactions only when a line carries its exact name. The second line shows a
// credit-only line counts as well.
void TestLedgerStore::usageTestMatchesTheExactName()
{
    TestDatabase fixture;
    addLine(fixture, QStringLiteral("V1"), QStringLiteral("cash account"), 10, 0);
    QVERIFY(!LedgerStore::headHasTransactions(fixture.db(), QStringLiteral("Cash Account")));
    addLine(fixture, QStringLiteral("PRL-APR26-1"), QStringLiteral("Cash Account"), 0, 10);
    QVERIFY(LedgerStore::headHasTransactions(fixture.db(), QStringLiteral("Cash Account")));
}

// The disk filling up while the first start takes an earlier version's
// ledger accounts in as heads: the import passed over the rows it could not
// write, rebuilt the accounts copy from the heads it had, and 18,27,000 of
// openings were gone for good without a word.
void TestLedgerStore::importUnderAFullDiskLosesNothingAndIsTakenInWholeLater()
{
    // 600 accounts at 3045 each make the 1,827,000 of openings, held as paise for the whole-file
    // sum.
    const int accountCount = 600;
    const qint64 openings = toPaise(1827000);
    const QString sums = QStringLiteral("SELECT COUNT(*), SUM(opening_balance) FROM accounts "
                                        "WHERE account_name LIKE 'Branch Collection A/c%'");
    // COALESCE makes the sum 0 rather than NULL when no head matches.
    const QString heads = QStringLiteral("SELECT COUNT(*), COALESCE(SUM(opening_balance), 0) FROM account_heads "
                                         "WHERE head_name LIKE 'Branch Collection A/c%'");

    // How many pages a start adds for the schema alone (a file without
    // ledger accounts), and with the import.
    int schemaGrowth = 0;
    {
        // A file with the shared tables and no ledger accounts. Its growth over a start is what
        // the schema alone writes.
        TestDatabase bare(false);
        writeEarlierFile(0);
        const int before = pageCount();
        removeConnection();
        // Measured on a copy, so this fixture's file is left as it was.
        schemaGrowth = pagesAfterAStartOnACopy() - before;
    }
    TestDatabase fixture(false);
    writeEarlierFile(accountCount);
    const int pagesBefore = pageCount();
    removeConnection();
    // Same measurement with 600 accounts. The part above schemaGrowth is what the import writes.
    const int wholeGrowth = pagesAfterAStartOnACopy() - pagesBefore;
    // The import must add more than ten pages beyond the schema. Otherwise a limit halfway through
    // it could fall inside the schema's own writes.
    QVERIFY2(wholeGrowth > schemaGrowth + 10, qPrintable(QStringLiteral("%1 %2").arg(wholeGrowth).arg(schemaGrowth)));

    // Room for the schema and half the heads.
    ScriptedPrompts prompts;
    // Room for the schema and half the import's growth. If the file has 40 pages, the schema adds
    // 8 and the whole start 48, the limit is 40 + 8 + 20 = 68 pages.
    setStartupPageLimitForTests(pagesBefore + schemaGrowth + (wholeGrowth - schemaGrowth) / 2);
    int exitCode = 99;
    MainWindow *window = startQuillmere(*qApp, &exitCode);
    // Set back to 0 at once. Under that value the later start in this test succeeds, so it does
    // not hold the limit.
    setStartupPageLimitForTests(0);
    QVERIFY(!window);
    // A failed start reports -1 and opens no window, with exactly one message shown.
    QCOMPARE(exitCode, -1);
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Database Error")});
    QVERIFY2(prompts.lastMessage().text.endsWith(StartupPreparation::troubleText(StartupPreparation::Trouble::DiskFull,
                                                                                 fixture.filePath())),
             qPrintable(prompts.lastMessage().text));
    // The import found the disk full, and the whole start's work is undone
    // with it, the schema's too: one transaction. Nothing of the ledger
    // accounts is lost, and none of them is left half taken in.
    QVERIFY(!hasTable(fixture.db(), QStringLiteral("account_heads")));
    QCOMPARE(fixture.rows(sums), (QList<QStringList>{{QString::number(accountCount), QStringLiteral("1827000")}}));
    removeConnection();

    // With room again, the next start takes every one of them in.
    prompts.clear();
    window = startQuillmere(*qApp, &exitCode);
    QVERIFY(window);
    delete window;
    QVERIFY(prompts.messages().isEmpty());
    // Every account became a head with its opening, and the copy holds them all.
    QCOMPARE(fixture.rows(heads), (QList<QStringList>{{QString::number(accountCount), QStringLiteral("1827000")}}));
    QCOMPARE(fixture.rows(sums), (QList<QStringList>{{QString::number(accountCount), QStringLiteral("1827000")}}));
    // The seeds add nothing to the copy's sum, since they open at zero.
    QCOMPARE(toPaise(fixture.scalar(QStringLiteral("SELECT SUM(opening_balance) FROM accounts")).toDouble()), openings);
    // 600 imported accounts plus the three seeds.
    QCOMPARE(fixture.count(QStringLiteral("accounts")), accountCount + 3);
}

// Generates main, which builds the application object that qApp refers to and runs every test
// slot. The moc include is needed because the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TestLedgerStore)
#include "tst_ledgerstore.moc"
