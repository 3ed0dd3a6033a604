// The file and SQL work of backup, restore staging, the logout wipe and the reset, without widgets.
#include "core/database.h"
#include "core/databasemaintenance.h"
#include "core/databasereset.h"
#include "core/logoutwipe.h"
#include "core/restorestaging.h"
#include "core/schema.h"
#include "payroll/payrollschema.h"
#include "support/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace DatabaseMaintenance;

namespace {

// Reads one value from a database file through a connection of its own.
QVariant valueInFile(const QString &path, const QString &sql)
{
    // Gives an invalid QVariant when the file cannot be opened, the query fails or it yields no
    // row, so a caller comparing toString() with an expected text sees an empty string rather than
    // an error.
    QVariant value;
    {
        // The connection and its query live in an inner block so both handles are gone before
        // removeDatabase runs. The fixed name "inspect" means two calls must never overlap; each
        // call adds the name and removes it again.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("inspect"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(sql) && query.next())
                value = query.value(0);
        }
        db.close();
    }
    // Removing the name once the block has ended lets the next call add "inspect" again without
    // Qt's duplicate-connection warning.
    QSqlDatabase::removeDatabase(QStringLiteral("inspect"));
    return value;
}

// Gives an empty array when the file cannot be opened, so a missing file and an empty one compare
// alike; the tests use it to prove that bytes on disk did not change.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList filesIn(const QString &folder)
{
    // Lists plain files, hidden ones included, sorted by name. A test can then compare a folder
    // with an exact expected list, and any extra side file or staged copy makes the comparison
    // fail.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// Each private slot is one Qt Test case. A slot ending in _data builds the table of rows that the
// slot of the same name then reads with QFETCH, once per row.
class TestDatabaseMaintenance : public QObject
{
    Q_OBJECT

private slots:
    // The backup cases cover the file name, rows still held in the write-ahead log, refusing to
    // overwrite, and leaving nothing behind when the source or the target folder is absent.
    void backupNameCarriesTheMoment();
    void backupHoldsRowsStillInTheWriteAheadLog();
    void backupNeverOverwritesAnExistingFile();
    void backupOfMissingDatabaseWritesNothing();
    void backupIntoMissingFolderLeavesNothing();

    // The restore cases stage a chosen file and replace the live file only when the staged copy is
    // ready and nothing else holds the live database.
    void unusableRestoreFilesAreRefused_data();
    void unusableRestoreFilesAreRefused();
    void soundBackupIsStagedAndReplacesTheDatabase();
    void replacementRefusedWhileAnotherConnectionHoldsTheDatabase();
    void safetyCopyTakesAFreeNameOfTheFamily();
    void safetyCopyOfADamagedDatabaseKeepsItsBytes();

    // The wipe cases check that every schema object and the deleted text are gone, and that a
    // failed wipe leaves tables and rows in place.
    void wipeRemovesEveryTableIndexAndTrigger();
    void wipeFailureKeepsEverything();

    // The reset cases cover the typed confirmation phrase, the shape and seed rows of the rebuilt
    // tables, which tables and counters survive, and the all-or-nothing outcome when a step fails.
    void resetPhraseMatchesExactlyAfterTrimming_data();
    void resetPhraseMatchesExactlyAfterTrimming();
    void resetRecreatesTablesAsTheScreensDefineThem();
    void resetKeepsOtherTablesAndTheirCounters();
    void resetStoppedPartWayChangesNothing();
};

// The name joins the date as year, month and day with the time as hours, minutes and seconds, each
// part zero-padded. For example 2026-03-05 14:07:09 gives 20260305_140709, so month 3 becomes 03
// and minute 7 becomes 07.
void TestDatabaseMaintenance::backupNameCarriesTheMoment()
{
    QCOMPARE(backupFileName(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9))),
             QStringLiteral("backup_Quillmere_20260305_140709.db"));
    // The second moment checks two-digit months and days and a 24-hour clock: 23:59:58 stays
    // 235958, with no afternoon form.
    QCOMPARE(backupFileName(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58))),
             QStringLiteral("backup_Quillmere_20261231_235958.db"));
}

void TestDatabaseMaintenance::backupHoldsRowsStillInTheWriteAheadLog()
{
    TestDatabase fixture;
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Nursery', 'NUR')")));
    // The row sits in the log, not yet in the main file: a plain file copy would miss it.
    QVERIFY(QFileInfo(fixture.filePath() + QStringLiteral("-wal")).size() > 0);

    // The backups folder is made first because backupDatabase does not create a missing folder, as
    // backupIntoMissingFolderLeavesNothing checks.
    const QString folder = fixture.directory() + QStringLiteral("/backups");
    QVERIFY(QDir().mkpath(folder));
    // A fixed moment makes the target name predictable, so the result path and the folder listing
    // can be compared exactly.
    const BackupResult result = backupDatabase(fixture.filePath(), folder, QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));

    QCOMPARE(int(result.status), int(BackupStatus::Written));
    QCOMPARE(result.targetPath, QDir(folder).filePath(QStringLiteral("backup_Quillmere_20260305_140709.db")));
    // The folder holds the one backup and nothing else, so the copy leaves no log or shared-memory
    // file of its own beside it.
    QCOMPARE(filesIn(folder), QStringList{QStringLiteral("backup_Quillmere_20260305_140709.db")});
    // Reading through a separate connection shows that the row, which was only in the live log,
    // reached the backup itself.
    QCOMPARE(valueInFile(result.targetPath, QStringLiteral("SELECT class_name FROM classes WHERE class_code = 'NUR'")).toString(),
             QStringLiteral("Nursery"));
    // integrity_check returns the single text "ok" when SQLite finds no damage, so the backup is a
    // whole, consistent database.
    QCOMPARE(valueInFile(result.targetPath, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // The live connection is untouched by the copy.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('One', 'ONE')")));
}

void TestDatabaseMaintenance::backupNeverOverwritesAnExistingFile()
{
    TestDatabase fixture;
    const QString folder = fixture.directory() + QStringLiteral("/backups");
    QVERIFY(QDir().mkpath(folder));
    const QDateTime moment(QDate(2026, 3, 5), QTime(14, 7, 9));
    // The target is built with the same name function and moment that backupDatabase uses, so the
    // two paths collide on purpose.
    const QString target = QDir(folder).filePath(backupFileName(moment));
    {
        // The block closes the file, flushing its bytes, before the backup runs.
        QFile existing(target);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("an earlier file of the same name");
    }

    const BackupResult result = backupDatabase(fixture.filePath(), folder, moment);

    // TargetExists is reported instead of writing over the file.
    QCOMPARE(int(result.status), int(BackupStatus::TargetExists));
    QCOMPARE(fileBytes(target), QByteArray("an earlier file of the same name"));
    // Unlike keepSafetyCopy, which moves on to a "_2" name, backupDatabase picks no other name:
    // the folder still holds only the earlier file.
    QCOMPARE(filesIn(folder), QStringList{backupFileName(moment)});
}

void TestDatabaseMaintenance::backupOfMissingDatabaseWritesNothing()
{
    // The fixture built with false is used here only for its directory; the source path is a file
    // that was never made.
    TestDatabase fixture(false);
    const QString folder = fixture.directory() + QStringLiteral("/backups");
    QVERIFY(QDir().mkpath(folder));
    const BackupResult result =
        backupDatabase(fixture.directory() + QStringLiteral("/absent.db"), folder, QDateTime::currentDateTime());
    // SourceMissing is decided before anything is written, so the backups folder stays empty.
    QCOMPARE(int(result.status), int(BackupStatus::SourceMissing));
    QVERIFY(filesIn(folder).isEmpty());
    // Opening a missing path with SQLite's default flags creates an empty database there. This
    // check shows that the backup did not create its source as a side effect.
    QVERIFY(!QFileInfo::exists(fixture.directory() + QStringLiteral("/absent.db")));
}

void TestDatabaseMaintenance::backupIntoMissingFolderLeavesNothing()
{
    TestDatabase fixture;
    // Three levels of folders that do not exist under the fixture's directory.
    const QString folder = fixture.directory() + QStringLiteral("/no/such/folder");
    const BackupResult result = backupDatabase(fixture.filePath(), folder, QDateTime::currentDateTime());
    // Failed comes with a non-empty error text for the caller to show.
    QCOMPARE(int(result.status), int(BackupStatus::Failed));
    QVERIFY(!result.errorText.isEmpty());
    // The folder was not created, so the backup never makes folders on the caller's behalf.
    QVERIFY(!QFileInfo::exists(folder));
}

void TestDatabaseMaintenance::unusableRestoreFilesAreRefused_data()
{
    // Each row pairs a way of making the chosen file with the StageStatus value that staging must
    // report for it.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("expected");
    QTest::newRow("text file") << "text" << int(StageStatus::NotADatabase);
    // A zero-length file counts as NotADatabase, like the text file, not as Damaged.
    QTest::newRow("empty file") << "empty" << int(StageStatus::NotADatabase);
    QTest::newRow("truncated database") << "truncated" << int(StageStatus::Damaged);
    QTest::newRow("the live file itself") << "live" << int(StageStatus::LiveDatabase);
    // For "missing" the test writes nothing at the chosen path, so staging is given a path that
    // does not exist.
    QTest::newRow("missing file") << "missing" << int(StageStatus::Unreadable);
}

void TestDatabaseMaintenance::unusableRestoreFilesAreRefused()
{
    QFETCH(QString, kind);
    QFETCH(int, expected);
    TestDatabase fixture;
    // The live database holds one known class, which is checked at the end to show it survived
    // each refusal.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Nursery', 'NUR')")));

    // A backup large enough that losing its tail loses tables.
    const QString folder = fixture.directory() + QStringLiteral("/backups");
    QVERIFY(QDir().mkpath(folder));
    // Each fee name is a short label repeated twenty times, about 120 to 160 characters. The 300
    // rows spread the backup over many pages, so cutting it in half removes real content, not just
    // free space.
    for (int i = 0; i < 300; ++i)
        fixture.exec(QStringLiteral("INSERT INTO fee_master (fee_name, amount) VALUES (?, ?)"),
                     {QStringLiteral("Fee %1 ").arg(i).repeated(20), i});
    // The backup is made for every row, but only the "truncated" case reads it.
    const QString backup = backupDatabase(fixture.filePath(), folder, QDateTime::currentDateTime()).targetPath;

    QString chosen = folder + QStringLiteral("/chosen.db");
    if (kind == QLatin1String("text")) {
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Admission register\nAsha,Class 1\n");
    } else if (kind == QLatin1String("empty")) {
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (kind == QLatin1String("truncated")) {
        const QByteArray whole = fileBytes(backup);
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Keeping the first half keeps a valid header, so SQLite recognises the file yet finds it
        // Damaged, unlike the text and empty cases.
        file.write(whole.left(whole.size() / 2));
    } else if (kind == QLatin1String("live")) {
        // For "live" the chosen file is the live database itself, which staging must refuse as
        // LiveDatabase.
        chosen = fixture.filePath();
    }

    // The live file's bytes and its folder listing are taken before staging, so any write or
    // leftover staged file shows up afterwards.
    const QByteArray liveBefore = fileBytes(fixture.filePath());
    const QStringList besideBefore = filesIn(fixture.directory());
    {
        // The StagedRestore lives in a block so it is destroyed before the checks below. The
        // folder comparison then also covers whatever its destructor leaves or removes.
        StagedRestore staged(chosen, fixture.filePath());
        QCOMPARE(int(staged.status()), expected);
        QString error;
        // replaceDatabase must refuse every one of these statuses, even though it is called
        // anyway.
        QVERIFY(!staged.replaceDatabase(&error));
    }
    QCOMPARE(fileBytes(fixture.filePath()), liveBefore);
    QCOMPARE(filesIn(fixture.directory()), besideBefore);
    // The class inserted before is still readable through the fixture's connection.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT class_name FROM classes")).toString(), QStringLiteral("Nursery"));
}

void TestDatabaseMaintenance::soundBackupIsStagedAndReplacesTheDatabase()
{
    TestDatabase fixture;
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Nursery', 'NUR')")));
    const QString folder = fixture.directory() + QStringLiteral("/backups");
    QVERIFY(QDir().mkpath(folder));
    // This backup holds Nursery only; the class added next exists only in the live file, so
    // restoring must drop it.
    const QString backup = backupDatabase(fixture.filePath(), folder, QDateTime::currentDateTime()).targetPath;
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Later', 'LAT')")));

    StagedRestore staged(backup, fixture.filePath());
    // Staging a sound backup of this program reports ready and already has its staged copy on
    // disk, before any connection is closed.
    QVERIFY(staged.isReady());
    QVERIFY(QFileInfo::exists(staged.stagedPath()));
    // The staged copy sits in the live file's own folder, not beside the chosen backup.
    QCOMPARE(QFileInfo(staged.stagedPath()).absolutePath(), QFileInfo(fixture.filePath()).absolutePath());

    // closeConnectionsOn returns the names of the connections it closed on that path. Only the
    // program's main connection was open, so only its name comes back.
    const QStringList closed = closeConnectionsOn(fixture.filePath());
    QCOMPARE(closed, QStringList{QLatin1String(kMainConnection)});
    QString error;
    // QVERIFY2 prints the error text if the replacement fails.
    QVERIFY2(staged.replaceDatabase(&error), qPrintable(error));
    // The replacement uses up the staged file.
    QVERIFY(!QFileInfo::exists(staged.stagedPath()));
    // A log, shared-memory file or rollback journal left beside the new file would belong to the
    // old database, and SQLite would read it on the next open, so none may remain.
    for (const char *side : {"-wal", "-shm", "-journal"})
        QVERIFY(!QFileInfo::exists(fixture.filePath() + QLatin1String(side)));
    // Only NUR is left: the row added after the backup is gone from the file on disk.
    QCOMPARE(valueInFile(fixture.filePath(), QStringLiteral("SELECT group_concat(class_code) FROM classes")).toString(),
             QStringLiteral("NUR"));

    // Reopening by the returned names brings back the same connections the program had.
    reopenConnections(closed);
    QCOMPARE(fixture.rows(QStringLiteral("SELECT class_code FROM classes")), QList<QStringList>{{QStringLiteral("NUR")}});
    // foreign_keys is a per-connection setting that SQLite starts switched off, so reading 1 shows
    // the reopened connection was set up as the program sets up its own.
    QCOMPARE(fixture.scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
}

void TestDatabaseMaintenance::replacementRefusedWhileAnotherConnectionHoldsTheDatabase()
{
    TestDatabase fixture;
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Nursery', 'NUR')")));
    const QString folder = fixture.directory() + QStringLiteral("/backups");
    QVERIFY(QDir().mkpath(folder));
    const QString backup = backupDatabase(fixture.filePath(), folder, QDateTime::currentDateTime()).targetPath;
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Later', 'LAT')")));

    // Another program's connection: its write-ahead log stays beside the file.
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other program"));
    // This connection is opened directly on the live file, outside the program's shared
    // connection, so closing the shared connection does not reach it.
    other.setDatabaseName(fixture.filePath());
    QVERIFY(other.open());
    // The query makes the connection actually read the file, so SQLite keeps it open together with
    // its shared-memory file.
    QVERIFY(QSqlQuery(other).exec(QStringLiteral("SELECT COUNT(*) FROM classes")));
    {
        StagedRestore staged(backup, fixture.filePath());
        // Staging itself succeeds; only the later replacement is blocked by the other connection.
        QVERIFY(staged.isReady());
        takeConnection().close(); // only the shared connection is closed
        QString error;
        // While the other connection stays open, the replacement is refused and explains why.
        QVERIFY(!staged.replaceDatabase(&error));
        QVERIFY(!error.isEmpty());
    }
    // The connection is closed and its handle dropped before its name is removed, so Qt does not
    // warn that the connection is still in use.
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("other program"));

    // Both classes remain, so the live file was never replaced.
    QCOMPARE(fixture.count(QStringLiteral("classes")), 2);
    // No staged copy, recognised by ".restore-" in its name, is left after the refused
    // replacement.
    QStringList leftovers = filesIn(fixture.directory()).filter(QStringLiteral(".restore-"));
    QVERIFY(leftovers.isEmpty());
}

void TestDatabaseMaintenance::safetyCopyTakesAFreeNameOfTheFamily()
{
    TestDatabase fixture;
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Nursery', 'NUR')")));
    // Both copies use the same moment, so the second one finds the first name already taken.
    const QDateTime moment(QDate(2026, 3, 5), QTime(14, 7, 9));
    const BackupResult first = keepSafetyCopy(fixture.filePath(), moment);
    const BackupResult second = keepSafetyCopy(fixture.filePath(), moment);
    QCOMPARE(int(first.status), int(BackupStatus::Written));
    QCOMPARE(int(second.status), int(BackupStatus::Written));
    QCOMPARE(QFileInfo(first.targetPath).fileName(), QStringLiteral("backup_Quillmere_20260305_140709.db"));
    // The second copy takes the next free name of the family, the base name with "_2" before
    // ".db".
    QCOMPARE(QFileInfo(second.targetPath).fileName(), QStringLiteral("backup_Quillmere_20260305_140709_2.db"));
    // keepSafetyCopy takes no folder and writes beside the live database.
    QCOMPARE(QFileInfo(first.targetPath).absolutePath(), QFileInfo(fixture.filePath()).absolutePath());
    // Both copies open as databases that hold the class.
    for (const QString &copy : {first.targetPath, second.targetPath})
        QCOMPARE(valueInFile(copy, QStringLiteral("SELECT class_code FROM classes")).toString(), QStringLiteral("NUR"));
}

// The file a restore is meant to repair may be one SQLite cannot read whole;
// its safety copy then keeps its bytes, so nothing is lost either way.
void TestDatabaseMaintenance::safetyCopyOfADamagedDatabaseKeepsItsBytes()
{
    TestDatabase fixture;
    // The 200 rows of long names push the file well past 40000 bytes, so the overwritten range
    // lies inside it.
    for (int i = 0; i < 200; ++i)
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_master (fee_name, amount) VALUES (?, ?)"),
                             {QStringLiteral("Fee %1 ").arg(i).repeated(20), i}));
    // Removing the connection closes the file, so the scribble lands on disk with no open SQLite
    // connection to notice it or write over it.
    removeConnection();
    {
        // Scribble over the middle pages.
        QFile file(fixture.filePath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The size check makes sure that the overwritten bytes, 8192 to 24575, lie inside the
        // file.
        QVERIFY(file.size() > 40000);
        file.seek(8192);
        // 16384 copies of one filler byte replace the middle of the file, while its header at the
        // start stays intact.
        file.write(QByteArray(16384, '\x5a'));
    }
    const QByteArray damaged = fileBytes(fixture.filePath());

    const BackupResult kept = keepSafetyCopy(fixture.filePath(), QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
    // The copy is Written even though SQLite cannot read the source whole.
    QCOMPARE(int(kept.status), int(BackupStatus::Written));
    // The copy matches the damaged file byte for byte.
    QCOMPARE(fileBytes(kept.targetPath), damaged);
    // The folder holds only the copy and the database, in name order, so no log or staged file was
    // left.
    QCOMPARE(filesIn(fixture.directory()),
             (QStringList{QStringLiteral("backup_Quillmere_20260305_140709.db"), QStringLiteral("quillmere.db")}));
}

void TestDatabaseMaintenance::wipeRemovesEveryTableIndexAndTrigger()
{
    TestDatabase fixture;
    // This marker text is searched for in the raw bytes after the wipe.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, student_name) VALUES ('ADM-1', 'MARKER-ASHA-VERMA')")));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name, mobile) VALUES ('Teacher', '999')")));
    // An advance that refers to staff row 1 gives the wipe a foreign-key reference to get past.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO staff_advance (staff_id, amount) VALUES (1, 500)")));
    // An AUTOINCREMENT table that the program does not define, which also gives sqlite_sequence a
    // row.
    QVERIFY(fixture.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS exam_schedules (id INTEGER PRIMARY KEY AUTOINCREMENT, exam TEXT)")));
    QVERIFY(fixture.exec(QStringLiteral("CREATE INDEX idx_students_name ON student_admissions (student_name)")));
    // The trigger's name holds spaces and doubled quotes, so the wipe must quote each name it
    // drops correctly.
    QVERIFY(fixture.exec(QStringLiteral("CREATE TRIGGER \"audit \"\"quoted\"\"\" AFTER INSERT ON classes BEGIN SELECT 1; END")));

    const WipeResult result = wipeAllData(fixture.db());
    QVERIFY2(result.wiped, qPrintable(result.errorText));
    // compacted reports a second step that ran after the drops.
    QVERIFY(result.compacted);

    // The compaction also takes away the emptied counter table.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")).toInt(), 0);
    // Foreign-key enforcement is on for the connection after the wipe.
    QCOMPARE(fixture.scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);

    // Removing the connection closes the file and the log before their raw bytes are read.
    removeConnection();
    // Neither the file nor its log keeps the deleted text in any free page.
    QVERIFY(!fileBytes(fixture.filePath()).contains("MARKER-ASHA-VERMA"));
    QVERIFY(!fileBytes(fixture.filePath() + QStringLiteral("-wal")).contains("MARKER-ASHA-VERMA"));
}

void TestDatabaseMaintenance::wipeFailureKeepsEverything()
{
    TestDatabase fixture;
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Nursery', 'NUR')")));
    // sqlite_sequence is left out because SQLite makes and drops it by itself alongside
    // AUTOINCREMENT tables.
    const int tablesBefore =
        fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence'"))
            .toInt();
    removeConnection();
    // The main connection is opened again under its own name but read-only, so the wipe runs on
    // the program's connection and cannot write.
    QSqlDatabase readOnly = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(kMainConnection));
    readOnly.setDatabaseName(fixture.filePath());
    readOnly.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    QVERIFY(readOnly.open());

    const WipeResult result = wipeAllData(readOnly);
    QVERIFY(!result.wiped);
    // SQLite's error for a write through a read-only connection contains "readonly", and the wipe
    // passes that text on.
    QVERIFY(result.errorText.contains(QStringLiteral("readonly")));

    // The local handle is dropped before removeConnection so the connection is no longer in use
    // when it is removed.
    readOnly = QSqlDatabase();
    removeConnection();
    // The class row and the table count are exactly as before the wipe.
    QCOMPARE(fixture.count(QStringLiteral("classes")), 1);
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence'")).toInt(),
             tablesBefore);
}

void TestDatabaseMaintenance::resetPhraseMatchesExactlyAfterTrimming_data()
{
    // Each row is a typed text and whether isResetPhrase must accept it.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("exact") << "JSLRA IAG" << true;
    // Blanks and tabs before and after the phrase are trimmed, so this row is accepted.
    QTest::newRow("surrounding blanks") << "  JSLRA IAG \t" << true;
    // Matching is case-sensitive even after trimming.
    QTest::newRow("lower case") << "jslra iag" << false;
    // Spaces inside the phrase are not collapsed: two spaces are rejected.
    QTest::newRow("two spaces inside") << "JSLRA  IAG" << false;
    QTest::newRow("empty") << "" << false;
}

void TestDatabaseMaintenance::resetPhraseMatchesExactlyAfterTrimming()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QCOMPARE(isResetPhrase(typed), accepted);
}

void TestDatabaseMaintenance::resetRecreatesTablesAsTheScreensDefineThem()
{
    TestDatabase fixture;
    Schema::makeProgramRecords(fixture.db());   // the seeded heads, as the program's start makes them
    // The payroll table is made from the payroll screen's own definition, so its shape is part of
    // the snapshot below.
    QVERIFY(fixture.exec(QString::fromLatin1(PayrollSchema::MonthlySalaryGeneration)));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Nursery', 'NUR')")));
    // A ledger account that is not one of the seeds; the reset must remove it.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO accounts (account_name, account_type) VALUES ('Old Ledger', 'Cash')")));
    // Every table's name and SQL text, ordered by name, taken before the reset.
    const QList<QStringList> definitionsBefore = fixture.rows(QStringLiteral(
        "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' ORDER BY name"));

    QStringList steps;
    // The callback records each time it runs; a single entry afterwards shows the rebuild step ran
    // exactly once.
    const ResetResult result = resetRecords(fixture.db(), [&] { steps << QStringLiteral("rebuild"); });
    QVERIFY2(result.ok, qPrintable(result.errorText));
    QCOMPARE(steps, QStringList{QStringLiteral("rebuild")});

    // Every table that exists again carries the definition the screens use
    // (start-up's and the payroll screen's), and nothing else went missing.
    QCOMPARE(fixture.rows(QStringLiteral(
                 "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT IN ('sqlite_sequence', 'fee_collection', 'voucher_entries') ORDER BY name")),
             definitionsBefore);
    // Every listed table, whether kept or made again, ends up with no rows.
    for (const QString &table : {QStringLiteral("classes"), QStringLiteral("sections_table"),
                                 QStringLiteral("student_admissions"), QStringLiteral("subjects"),
                                 QStringLiteral("staff_master"), QStringLiteral("marks_entry"),
                                 QStringLiteral("fee_collection"), QStringLiteral("voucher_entries"),
                                 QStringLiteral("monthly_salary_generation"), QStringLiteral("staff_attendance"),
                                 QStringLiteral("fee_structure_master"), QStringLiteral("subject_teacher_mapping")})
        QCOMPARE(fixture.count(table), 0);
    // The ledger accounts are the copy of the heads again, the accounts the
    // reset seeds among them.
    const QList<QStringList> ledgers{{QStringLiteral("Cash Account")},        {QStringLiteral("HDFC Bank Account")},
                                     {QStringLiteral("SBI Bank Account")},    {QStringLiteral("School Main Bank A/c")},
                                     {QStringLiteral("Tuition Fee Revenue")}};
    QCOMPARE(fixture.rows(QStringLiteral("SELECT account_name FROM accounts ORDER BY id")), ledgers);

    // The payroll screen's write replaces by month, year and staff name.
    const QString salary = QStringLiteral(
        "INSERT OR REPLACE INTO monthly_salary_generation (pay_month, pay_year, staff_name, total_days, present_days, loan_deduction, net_paid, process_date) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // Two writes for the same month, year and staff name with different figures leave one row.
    // This shows the rebuilt table keeps its uniqueness on those three columns.
    QVERIFY(fixture.exec(salary, {QStringLiteral("March"), QStringLiteral("2026"), QStringLiteral("Ravi"), 31, 30, 0, 25000, QStringLiteral("2026-03-31")}));
    QVERIFY(fixture.exec(salary, {QStringLiteral("March"), QStringLiteral("2026"), QStringLiteral("Ravi"), 31, 31, 0, 26000, QStringLiteral("2026-03-31")}));
    QCOMPARE(fixture.count(QStringLiteral("monthly_salary_generation")), 1);

    // A second reset straight after the first gives the same result.
    QVERIFY(resetRecords(fixture.db()).ok);
    QCOMPARE(fixture.rows(QStringLiteral("SELECT account_name FROM accounts ORDER BY id")), ledgers);
    // The salary row written between the two resets is gone again.
    QCOMPARE(fixture.count(QStringLiteral("monthly_salary_generation")), 0);
}

void TestDatabaseMaintenance::resetKeepsOtherTablesAndTheirCounters()
{
    TestDatabase fixture;
    // The three receipts take ids 1, 2 and 3.
    for (int i = 0; i < 3; ++i)
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, paid_amount) VALUES ('ADM-1', 100)")));
    // Receipt 3 was cancelled: its number must never be handed out again.
    QVERIFY(fixture.exec(QStringLiteral("DELETE FROM fee_receipts WHERE id = 3")));
    // institution_profile is outside the reset and must keep its row.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO institution_profile (id, inst_name) VALUES (1, 'Meridale')")));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO voucher_headers (voucher_no) VALUES ('VCH-1')")));
    // The four classes take ids 1 to 4.
    for (int i = 0; i < 4; ++i)
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('C', ?)"), {i}));

    QVERIFY(resetRecords(fixture.db()).ok);

    // The money goes, its counters stay.
    QCOMPARE(fixture.count(QStringLiteral("fee_receipts")), 0);
    QCOMPARE(fixture.count(QStringLiteral("voucher_headers")), 0);
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT inst_name FROM institution_profile")).toString(), QStringLiteral("Meridale"));
    // The new receipt gets id 4. The AUTOINCREMENT counter still stands at 3 after the reset, so
    // the cancelled number 3 is not handed out again even though the table is empty.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, paid_amount) VALUES ('ADM-2', 50)")));
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT MAX(id) FROM fee_receipts")).toInt(), 4);
    // A dropped table starts counting afresh.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('One', 'ONE')")));
    // classes was dropped and made again, and SQLite deletes a dropped table's counter, so the
    // first new class gets id 1 rather than 5.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT id FROM classes")).toInt(), 1);
}

void TestDatabaseMaintenance::resetStoppedPartWayChangesNothing()
{
    TestDatabase fixture;
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Nursery', 'NUR')")));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name, mobile) VALUES ('Ravi', '999')")));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO staff_advance (staff_id, amount) VALUES (1, 500)")));
    // A listed name that is a view cannot be dropped as a table: the reset
    // stops after the money and the first tables went.
    QVERIFY(fixture.exec(QStringLiteral("DROP TABLE issued_tcs")));
    // A view takes the table's name, so the reset's DROP TABLE on that name fails partway through.
    QVERIFY(fixture.exec(QStringLiteral("CREATE VIEW issued_tcs AS SELECT 1 AS tc_no")));
    // The whole schema, names and SQL, taken before the reset.
    const QList<QStringList> schemaBefore = fixture.rows(QStringLiteral("SELECT name, sql FROM sqlite_master ORDER BY name"));

    const ResetResult result = resetRecords(fixture.db());

    QVERIFY(!result.ok);
    // SQLite's error for DROP TABLE on a view tells the user to use DROP VIEW, and the reset
    // passes that text on.
    QVERIFY(result.errorText.contains(QStringLiteral("DROP VIEW")));
    // The schema is unchanged, so the tables dropped before the failing step are back: the reset
    // takes effect whole or not at all.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT name, sql FROM sqlite_master ORDER BY name")), schemaBefore);
    QCOMPARE(fixture.count(QStringLiteral("classes")), 1);
    QCOMPARE(fixture.count(QStringLiteral("staff_master")), 1);
    QCOMPARE(fixture.count(QStringLiteral("staff_advance")), 1);
    // accounts stays empty, as the fixture had it, so none of the reset's seeding was kept.
    QCOMPARE(fixture.count(QStringLiteral("accounts")), 0);
}

// QTEST_MAIN supplies main(), which makes the application object and runs every slot. The moc
// include supplies the meta-object code for a Q_OBJECT class declared in this .cpp.
QTEST_MAIN(TestDatabaseMaintenance)
#include "tst_databasemaintenance.moc"
