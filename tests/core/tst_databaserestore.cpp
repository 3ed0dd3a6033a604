// The restore desk and the backup desk's restore button: what a restore keeps, replaces and reports.
#include "core/clock.h"
#include "core/database.h"
#include "core/databasebackup.h"
#include "core/databasemaintenance.h"
#include "core/databaserestore.h"
#include "core/restorecheck.h"
#include "core/restorestaging.h"
#include "core/schema.h"
#include "app/startup.h"
#include "support/keptfigures.h"
#include "support/screencatalogue.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"
#include "support/testdatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSemaphore>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QThread>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

#include <functional>

namespace {

using ScreenTest::exitCodeWhile;

// The bytes this process has read through read() so far ("rchar" of
// /proc/self/io); -1 where the system does not tell.
qint64 bytesReadSoFar()
{
    // Where /proc/self/io does not exist the open fails and -1 is returned, and callers then skip
    // the read-size check.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    // The file holds lines such as "rchar: 123456". rchar counts every byte passed through
    // read-like calls, whether or not it came from the disk.
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // Gives an empty array when the file cannot be opened, so a missing file reads like an empty
    // one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A database with one class, backed up, then changed: restoring the backup
// must bring back "Nursery" alone.
QString prepareBackup(TestDatabase &fixture)
{
    // The inserts are not checked here; each test checks the outcome it relies on.
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Nursery', 'NUR')"));
    const QString folder = fixture.directory() + QStringLiteral("/backups");
    QDir().mkpath(folder);
    // The fixed moment gives the backup a predictable name; only the returned path is used.
    const QString backup = DatabaseMaintenance::backupDatabase(fixture.filePath(), folder,
                                                               QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)))
                               .targetPath;
    // This class exists only in the live database, not in the backup.
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Later', 'LAT')"));
    return backup;
}

// The class names in a database file, sorted, read on a connection of their
// own. With a second path, that file is read as a bare copy of the first
// (without the first's side files).
QStringList classNamesIn(const QString &path, const QString &copyOf = QString())
{
    // QFile::copy does not overwrite an existing file, so any earlier file at the path is removed
    // first.
    if (!copyOf.isEmpty()) {
        QFile::remove(path);
        QFile::copy(copyOf, path);
    }
    QStringList names;
    {
        // The connection name is removed before returning, so calls may follow one another but
        // must not overlap.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("class names"));
        db.setDatabaseName(path);
        // The file is opened read-only, so reading a bare copy cannot write anything back into it.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            // A failed query, such as one on a file with no classes table, leaves the list empty.
            if (query.exec(QStringLiteral("SELECT class_name FROM classes ORDER BY class_name")))
                while (query.next())
                    names << query.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("class names"));
    // The bare copy and any log or shared-memory file SQLite made beside it are removed, so
    // nothing of it stays in the folder.
    if (!copyOf.isEmpty()) {
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(path + QLatin1String(suffix));
    }
    return names;
}

QString statusOf(QWidget *desk)
{
    // The label is found by its object name; tests compare its text whole or by its start.
    return desk->findChild<QLabel *>(QStringLiteral("lblStatus"))->text();
}

void clickRestore(QWidget *desk)
{
    // The click runs the desk's whole restore path, including its prompts, which ScriptedPrompts
    // answers.
    desk->findChild<QPushButton *>(QStringLiteral("btnExecuteRestore"))->click();
}

// Checks that the database still holds both classes and that a handle taken
// before the restore still reads and writes.
void checkOldDatabaseWorks(TestDatabase &fixture, QSqlDatabase &heldHandle)
{
    // The handle taken before the restore must still be open.
    QVERIFY(heldHandle.isOpen());
    QSqlQuery query(heldHandle);
    QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM classes")) && query.next());
    // Two classes, Nursery and Later, show that the backup was not restored.
    QCOMPARE(query.value(0).toInt(), 2);
    // Writing through the held handle shows the old database still takes writes, and counting
    // through the fixture shows the write landed in the same file.
    QVERIFY(query.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('After', 'AFT')")));
    QCOMPARE(fixture.count(QStringLiteral("classes")), 3);
    QCOMPARE(fixture.scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
    QVERIFY(QDir(fixture.directory()).entryList(QDir::Files).filter(QStringLiteral(".restore-")).isEmpty());
}

#ifdef Q_OS_UNIX
// Files written while it lives cannot grow past the limit (as on a full disk).
class FileSizeLimit
{
public:
    // Lowers the soft limit on the size of files this process writes for as long as the object
    // lives.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        // A write past the limit raises SIGXFSZ, whose default action ends the process. Ignoring
        // it makes the write fail with an error instead, which the restore must then handle.
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered and the hard limit stays, so the destructor can raise the
        // soft limit back.
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The saved limit and then the saved signal handler are put back, in the reverse order of
        // setting them.
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    // The limit as it stood before construction.
    rlimit m_previous{};
    // The SIGXFSZ handler that was replaced.
    void (*m_previousHandler)(int) = nullptr;
};
#endif

// Tests compare the last message's title with this to tell a finished restore from a refusal.
const char kRestoreTitle[] = "Restoration Success";

} // namespace

class TestDatabaseRestore : public QObject
{
    Q_OBJECT

private slots:
    // Each case drives a desk through ScriptedPrompts, which supplies the chosen file and the
    // confirmation answer and records every prompt and message box shown.
    void noFileChosenOnlyNotesIt();
    void refusedConfirmationChangesNothing();
    void unusableFileChangesNothing_data();
    void unusableFileChangesNothing();
    void goodRestoreEndsWithZeroAndNextStartShowsItsRows();
    void fileEveryScreenHasWorkedOnIsTheProgramsOwn();
    void definitionsEarlierVersionsWroteAreAccepted_data();
    void definitionsEarlierVersionsWroteAreAccepted();
    void runningFiguresOfAnyVersionAreBuiltAfresh_data();
    void runningFiguresOfAnyVersionAreBuiltAfresh();
    void tablesTheResetConsoleLeftAreJudgedAsAtTheStart_data();
    void tablesTheResetConsoleLeftAreJudgedAsAtTheStart();
    void copyWithItsOwnLogIsRestoredWhole();
    void failedCopyKeepsOldDatabaseAndProgramWorking();
    void blockedReplacementKeepsOldDatabaseAndProgramWorking();

    void backupDeskRestoreUsesItsOwnTexts();
};

void TestDatabaseRestore::noFileChosenOnlyNotesIt()
{
    TestDatabase fixture;
    // ScriptedPrompts is given no file, so each file dialog comes back without a choice.
    ScriptedPrompts prompts;
    databaserestore restoreDesk;
    databasebackup backupDesk;
    // The backup desk's status is taken before its button is clicked.
    const QString backupDeskStatus = statusOf(&backupDesk);

    clickRestore(&restoreDesk);
    clickRestore(&backupDesk);

    QCOMPARE(statusOf(&restoreDesk), QStringLiteral("Operation Aborted: No backup snapshot file was chosen."));
    // Clicking the backup desk with no file chosen leaves its status as it was, while the restore
    // desk writes its aborted note.
    QCOMPARE(statusOf(&backupDesk), backupDeskStatus);
    // Each desk asked once for a file, so two open prompts were recorded and no message box.
    QCOMPARE(prompts.prompts().size(), 2);
    QCOMPARE(prompts.prompts().at(0).kind, QStringLiteral("open"));
    QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("Select Certified System Recovery Snapshot File"));
    // The dialog starts in the current directory and offers only .db files.
    QCOMPARE(prompts.prompts().at(0).directory, QDir::currentPath());
    QCOMPARE(prompts.prompts().at(0).filter, QStringLiteral("Database Backups (*.db)"));
    QVERIFY(prompts.messages().isEmpty());
}

void TestDatabaseRestore::refusedConfirmationChangesNothing()
{
    TestDatabase fixture;
    const QString backup = prepareBackup(fixture);
    // The handle held from before is checked at the end.
    QSqlDatabase held = fixture.db();
    ScriptedPrompts prompts;
    prompts.answerFile(backup);
    // The confirmation is answered No.
    prompts.answerButton(QMessageBox::No);
    databaserestore desk;

    clickRestore(&desk);

    // Only the confirmation box was shown; nothing after it ran.
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Destructive Overwrite Notice"));
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Are you absolutely sure you want to perform records restoration?\n"
                            "All your current configurations from the last session will be permanently overwritten!"));
    QCOMPARE(statusOf(&desk), QStringLiteral("Restoration Cancelled: Thread aborted safely by user command."));
    checkOldDatabaseWorks(fixture, held);
}

void TestDatabaseRestore::unusableFileChangesNothing_data()
{
    // Each row is a way of making the chosen file and the reason line the desk must show for it.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("text file") << "text" << "Reason: not a database.";
    QTest::newRow("truncated database") << "truncated" << "Reason: damaged.";
    QTest::newRow("the live file itself") << "live" << "Reason: the chosen file is the database in use.";
    // The reason lists the tables the chosen file lacks, in a fixed order.
    QTest::newRow("another program's database")
        << "recipes"
        << "Reason: not a backup of this program. The chosen file lacks the tables "
           "institution_profile, student_admissions, classes, fee_receipts.";
    // Only the start of this reason is fixed; the figures that follow depend on the disk.
    QTest::newRow("larger than the free space") << "huge" << "Reason: not enough space. Restoring needs ";
    QTest::newRow("backup whose advances go with their staff member")
        << "cascade"
        << "Reason: the chosen file holds objects this program does not make, which could change what every later "
           "save stores: table \"staff_advance\".";
    // SQLite knows a table by its name in any letters: the program reads
    // this one as its staff_advance.
    QTest::newRow("the same table named in other letters")
        << "cascade in other letters"
        << "Reason: the chosen file holds objects this program does not make, which could change what every later "
           "save stores: table \"Staff_Advance\".";
    // Every receipt saved or read after such a restore would fail: the
    // program adds no paid amount to an older file, it has always had one.
    QTest::newRow("backup whose receipts lack the paid amount")
        << "no paid amount"
        << "Reason: the chosen file holds objects this program does not make, which could change what every later "
           "save stores: table \"fee_receipts\".";
    // Every receipt saved after such a restore was refused as "database or
    // disk is full".
    QTest::newRow("backup whose receipt counter stands at its top")
        << "counter at its top"
        << "Reason: the chosen file holds objects this program does not make, which could change what every later "
           "save stores: row counter \"fee_receipts\".";
    // 9223372036854775000 is 807 below the largest signed 64-bit integer, so a counter near the
    // top is refused just like one standing at it.
    QTest::newRow("backup whose receipt counter stands near its top")
        << "counter near its top"
        << "Reason: the chosen file holds objects this program does not make, which could change what every later "
           "save stores: row counter \"fee_receipts\".";
    // The program numbers receipts and vouchers from the counter: one set
    // back below the rows gives numbers already given.
    QTest::newRow("backup whose class counter stands below its highest class")
        << "counter below its rows"
        << "Reason: the chosen file holds objects this program does not make, which could change what every later "
           "save stores: row counter \"classes\".";
    // The running figures' tables are the program's own, but an index
    // another hand put on one stays through their rebuild.
    QTest::newRow("backup with an added index on the kept dues")
        << "figures index"
        << "Reason: the chosen file holds objects this program does not make, which could change what every later "
           "save stores: index \"idx_one_due_per_session\".";
    // A view and a unique index that reuses a program index's name with another definition are
    // both named, in that order, in one reason.
    QTest::newRow("backup with an added view and index")
        << "view"
        << "Reason: the chosen file holds objects this program does not make, which could change what every later "
           "save stores: view \"fee_summary\", index \"idx_fee_receipts_date\".";
}

// A refused file leaves the live records, the open connections and the
// folder as they were, and the box says why on a line of its own.
void TestDatabaseRestore::unusableFileChangesNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    TestDatabase fixture;
    const QString backup = prepareBackup(fixture);
    // The chosen file sits in the live database's folder, so the folder listing below would show
    // any file the restore made.
    QString chosen = fixture.directory() + QStringLiteral("/chosen.db");
    if (kind == QLatin1String("text")) {
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a database at all\n");
    } else if (kind == QLatin1String("truncated")) {
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The first 6000 bytes of a backup keep its header but cut the rest, so the file is judged
        // damaged rather than not a database.
        file.write(fileBytes(backup).left(6000));
    } else if (kind == QLatin1String("recipes")) {
        // A healthy SQLite file of some other program.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("recipes"));
        other.setDatabaseName(chosen);
        QVERIFY(other.open());
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("CREATE TABLE recipes (id INTEGER PRIMARY KEY, name TEXT)")));
        QVERIFY(QSqlQuery(other).exec(QStringLiteral("INSERT INTO recipes (name) VALUES ('Upma')")));
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("recipes"));
    } else if (kind == QLatin1String("view") || kind.startsWith(QLatin1String("cascade"))
               || kind == QLatin1String("no paid amount") || kind.startsWith(QLatin1String("counter"))
               || kind == QLatin1String("figures index")) {
        // A genuine backup that another tool has added to: a view and an
        // index of a program name with another definition, a table that
        // deletes along, a counter set by hand. (A trigger it adds is
        // dropped by the restore, not refused: tst_hostilebackups.)
        QVERIFY(QFile::copy(backup, chosen));
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tampered"));
        other.setDatabaseName(chosen);
        QVERIFY(other.open());
        QSqlQuery query(other);
        if (kind == QLatin1String("figures index")) {
            QVERIFY(query.exec(QStringLiteral("CREATE UNIQUE INDEX idx_one_due_per_session "
                                              "ON fee_student_dues (academic_session)")));
        } else if (kind.startsWith(QLatin1String("cascade"))) {
            // Deleting a staff member would silently delete the advances
            // the books still count.
            QVERIFY(query.exec(QStringLiteral("DROP TABLE staff_advance")));
            // For "cascade" the table keeps its own name; for the other row it takes the same name
            // in other letters, which SQLite treats as the same table.
            QVERIFY(query.exec(QStringLiteral(
                "CREATE TABLE %1 (id INTEGER PRIMARY KEY AUTOINCREMENT, staff_id INTEGER, advance_date TEXT, "
                "amount REAL DEFAULT 0.0, reason TEXT, FOREIGN KEY(staff_id) REFERENCES staff_master(id) "
                "ON DELETE CASCADE)").arg(kind == QLatin1String("cascade") ? "staff_advance" : "Staff_Advance")));
        } else if (kind.startsWith(QLatin1String("counter"))) {
            // A receipt is written first so that sqlite_sequence has a fee_receipts row for the
            // update to change; prepareBackup wrote only classes.
            QVERIFY(query.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, paid_amount, date) "
                                              "VALUES ('ADM-2026-001', 1500, '2026-03-05')")));
            // 9223372036854775807 is the largest signed 64-bit integer, the highest value SQLite
            // can store. The last branch sets the classes counter to 0 while the Nursery row has
            // id 1.
            if (kind == QLatin1String("counter at its top"))
                QVERIFY(query.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = 9223372036854775807 "
                                                  "WHERE name = 'fee_receipts'")));
            else if (kind == QLatin1String("counter near its top"))
                QVERIFY(query.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = 9223372036854775000 "
                                                  "WHERE name = 'fee_receipts'")));
            else
                QVERIFY(query.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = 0 WHERE name = 'classes'")));
        } else if (kind == QLatin1String("no paid amount")) {
            // The receipts table is made again without its paid_amount column.
            QVERIFY(query.exec(QStringLiteral("DROP TABLE fee_receipts")));
            QVERIFY(query.exec(QStringLiteral(
                "CREATE TABLE fee_receipts (id INTEGER PRIMARY KEY AUTOINCREMENT, admission_no TEXT, "
                "grand_total REAL, discount REAL, balance REAL, payment_mode TEXT, ref_no TEXT, date TEXT, "
                "academic_session TEXT, ref_numbered INTEGER)")));
        } else {
            // The view sums the paid amounts. The index is then dropped and made again under its
            // own name as a unique one, a definition the program does not use.
            QVERIFY(query.exec(QStringLiteral("CREATE VIEW fee_summary AS SELECT SUM(paid_amount) FROM fee_receipts")));
            QVERIFY(query.exec(QStringLiteral("DROP INDEX idx_fee_receipts_date")));
            QVERIFY(query.exec(QStringLiteral("CREATE UNIQUE INDEX idx_fee_receipts_date ON fee_receipts (date)")));
        }
        // The query is finished, the connection closed and its handle dropped before
        // removeDatabase, so the connection is not in use when it is removed.
        query.finish();
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("tampered"));
    } else if (kind == QLatin1String("huge")) {
        // A sparse file that claims more room than the disk has left.
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fileBytes(backup).left(100));
        // Resizing to the free space plus one gibibyte makes a file that claims more than the disk
        // can hold. Where sparse files work this costs almost no space; elsewhere the row is
        // skipped.
        const qint64 free = QStorageInfo(fixture.directory()).bytesAvailable();
        if (!file.resize(free + (qint64(1) << 30)))
            QSKIP("This file system cannot hold a sparse file that large.");
    } else {
        // The remaining kind, "live", chooses the live database itself.
        chosen = fixture.filePath();
    }
    QSqlDatabase held = fixture.db();
    // The file names beside the live database before the click, compared at the end.
    const QStringList besideBefore = QDir(fixture.directory()).entryList(QDir::Files);
    ScriptedPrompts prompts;
    prompts.answerFile(chosen);
    // The confirmation is answered Yes, so any refusal comes from checking the file.
    prompts.answerButton(QMessageBox::Yes);
    databaserestore desk;

    // Bytes read before the click, or -1 where they cannot be counted, which skips the check
    // below.
    const qint64 readBefore = bytesReadSoFar();
    clickRestore(&desk);
    // The size is known without reading the file: a read of it would take
    // in more than the whole disk has room for.
    if (kind == QLatin1String("huge") && readBefore >= 0)
        QVERIFY2(bytesReadSoFar() - readBefore < (qint64(64) << 20), "the size is known without reading the file");

    const QString status = QStringLiteral("Fatal Recovery Failure: Binary reconstruction of the selected backup file failed.");
    QVERIFY2(statusOf(&desk).startsWith(status + QStringLiteral("\n\n") + reason), qPrintable(statusOf(&desk)));
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("File Write Error"));
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    // The box text is the fixed failure line, a blank line, then the reason, so
    // "...limitations.\n\nReason: damaged." holds exactly two line breaks.
    const QString text = prompts.lastMessage().text;
    const QString partText =
        QStringLiteral("Bit stream extraction crashed due to write permission issues or target space limitations.");
    QVERIFY2(text.startsWith(partText + QStringLiteral("\n\n") + reason), qPrintable(text));
    QCOMPARE(text.count(QLatin1Char('\n')), 2); // the reason is one line of its own
    // No override cursor is left set once the desk has finished.
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(QDir(fixture.directory()).entryList(QDir::Files), besideBefore); // no safety copy, no staged file
    checkOldDatabaseWorks(fixture, held);
}

void TestDatabaseRestore::goodRestoreEndsWithZeroAndNextStartShowsItsRows()
{
    TestDatabase fixture;
    const QString backup = prepareBackup(fixture);
    // A file of the safety copy's first name is there already: it is kept
    // and the copy takes the next name of the family.
    Clock::setNow(QDateTime(QDate(2026, 3, 6), QTime(9, 30, 0)));
    // The taken name is the one the clock's moment gives: 2026-03-06 09:30:00 becomes
    // 20260306_093000.
    const QString taken = QDir(fixture.directory()).filePath(QStringLiteral("backup_Quillmere_20260306_093000.db"));
    {
        QFile file(taken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("an earlier copy");
    }
    ScriptedPrompts prompts;
    prompts.answerFile(backup);
    prompts.answerButton(QMessageBox::Yes);
    databaserestore desk;

    // exitCodeWhile returns the code the event loop ends with while the click runs; a finished
    // restore ends it with 0.
    QCOMPARE(exitCodeWhile([&] { clickRestore(&desk); }), 0);

    // The safety copy takes the family's second name, with "_2".
    const QString safetyCopy = QDir(fixture.directory()).filePath(QStringLiteral("backup_Quillmere_20260306_093000_2.db"));
    // Two messages in order: the confirmation, then the success box.
    QCOMPARE(prompts.messageTitles(),
             (QStringList{QStringLiteral("Destructive Overwrite Notice"), QLatin1String(kRestoreTitle)}));
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Information);
    // The success text ends with the safety copy's path, written with the platform's separators.
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Database records rollback processed fully.\n\nThe application will now automatically "
                            "close to complete connection relinking. Please restart your software application now.\n\n"
                            "The records in use before this restore were kept as:\n")
                 + QDir::toNativeSeparators(safetyCopy));
    QCOMPARE(statusOf(&desk),
             QStringLiteral("Restoration successfully compiled! Relinking internal tables pipeline nodes..."));
    QVERIFY(!QApplication::overrideCursor());
    // The main connection no longer exists once the restore has finished.
    QVERIFY(!QSqlDatabase::contains(QLatin1String(kMainConnection)));
    const QStringList beside = QDir(fixture.directory()).entryList(QDir::Files);
    // Only the earlier file, the new safety copy and the restored database remain: no staged copy,
    // log or shared-memory file.
    QCOMPARE(beside, (QStringList{QStringLiteral("backup_Quillmere_20260306_093000.db"),
                                  QStringLiteral("backup_Quillmere_20260306_093000_2.db"), QStringLiteral("quillmere.db")}));
    // The earlier file of the first name keeps its bytes.
    QCOMPARE(fileBytes(taken), QByteArray("an earlier copy"));
    // The safety copy holds the records as they were, both classes.
    QCOMPARE(classNamesIn(safetyCopy), (QStringList{QStringLiteral("Later"), QStringLiteral("Nursery")}));
    // The restored file can be read and written by its owner.
    const QFileDevice::Permissions permissions = QFile::permissions(fixture.filePath());
    QVERIFY(permissions.testFlag(QFileDevice::ReadOwner) && permissions.testFlag(QFileDevice::WriteOwner));

    // The next start.
    QVERIFY(openStartupDatabase());
    // Only Nursery, the backup's one class, is present.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT class_name FROM classes")), QList<QStringList>{{QStringLiteral("Nursery")}});
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Two', 'TWO')")));
}

// Every index and trigger that start-up and the screens make, those an
// earlier version made as well, is known as the program's own: a backup of
// such a file is restored, not refused.
void TestDatabaseRestore::fileEveryScreenHasWorkedOnIsTheProgramsOwn()
{
    TestDatabase fixture;
    Schema::makeProgramRecords(fixture.db());   // as the program's start does
    ScriptedPrompts prompts;
    const QString schemaQuery = QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name");
    // The full schema, type, name and SQL, as it stands right after start-up.
    const QList<QStringList> madeAtStart = fixture.rows(schemaQuery);
    // Every screen in the catalogue is built once, which runs whatever schema statements it makes;
    // their windows are then deleted.
    for (const ScreenRow &row : allScreens())
        row.build();
    deleteTopLevelWidgets();
    // Start-up made every table, column and index the screens make: each
    // subsystem's one list holds all of its screens' statements.
    QCOMPARE(fixture.rows(schemaQuery), madeAtStart);
    // The index on account amounts, made here as an earlier version made it.
    QVERIFY(fixture.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_voucher_details_account_amounts "
                                        "ON voucher_details (account_name, debit_amt, credit_amt)")));
    // The transaction numbers' index as the previous version made it.
    QVERIFY(fixture.exec(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS idx_fee_receipts_txn_no ON fee_receipts "
                                        "(ref_no) WHERE ref_no GLOB 'TXN-*'")));
    // At least one trigger exists, so the check below covers triggers too.
    QVERIFY(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger'")).toInt() > 0);
    bool ok = false;
    // The list of objects the program does not make is empty, and ok comes back true.
    QCOMPARE(DatabaseMaintenance::foreignSchemaObjects(fixture.db(), &ok), QStringList());
    QVERIFY(ok);

    const QString folder = fixture.directory() + QStringLiteral("/backups");
    QVERIFY(QDir().mkpath(folder));
    const QString backup = DatabaseMaintenance::backupDatabase(fixture.filePath(), folder, QDateTime::currentDateTime())
                               .targetPath;
    // Staging a backup of this file must be ready; otherwise the refusal reason is printed.
    DatabaseMaintenance::StagedRestore staged(backup, fixture.filePath());
    QVERIFY2(staged.isReady(), qPrintable(staged.refusalReason()));
}

void TestDatabaseRestore::definitionsEarlierVersionsWroteAreAccepted_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("statements");
    // The salary table with only its earlier columns, and its uniqueness on month, year and staff
    // name.
    const QString oldMonths = QStringLiteral(
        "CREATE TABLE monthly_salary_generation (id INTEGER PRIMARY KEY AUTOINCREMENT, pay_month TEXT, pay_year TEXT, "
        "staff_name TEXT, total_days INTEGER, present_days INTEGER, loan_deduction REAL, net_paid REAL, "
        "process_date TEXT, UNIQUE(pay_month, pay_year, staff_name))");
    QTest::newRow("salary months before the pay slip's columns") << "monthly_salary_generation" << QStringList{oldMonths};
    // The same earlier table with three columns added afterwards by ALTER TABLE.
    QTest::newRow("salary months given those columns later")
        << "monthly_salary_generation"
        << QStringList{oldMonths, QStringLiteral("ALTER TABLE monthly_salary_generation ADD COLUMN base_gross REAL"),
                       QStringLiteral("ALTER TABLE monthly_salary_generation ADD COLUMN earned_gross REAL"),
                       QStringLiteral("ALTER TABLE monthly_salary_generation ADD COLUMN pending_advance REAL")};
    QTest::newRow("ledger accounts as the ledger head master made them")
        << "accounts"
        << QStringList{QStringLiteral(
               "CREATE TABLE accounts (id INTEGER PRIMARY KEY AUTOINCREMENT, account_name TEXT UNIQUE, "
               "account_type TEXT DEFAULT '', opening_balance REAL DEFAULT 0, opening_type TEXT DEFAULT 'Dr', "
               "notes TEXT DEFAULT '')")};
    QTest::newRow("receipts before the program marked its numbers")
        << "fee_receipts"
        << QStringList{QStringLiteral(
               "CREATE TABLE fee_receipts (id INTEGER PRIMARY KEY AUTOINCREMENT, admission_no TEXT, grand_total REAL, "
               "discount REAL, paid_amount REAL, balance REAL, payment_mode TEXT, ref_no TEXT, date TEXT, "
               "academic_session TEXT)")};
    // The receipt lines' definition kept in Schema::FeeReceiptItems serves as the earlier form.
    QTest::newRow("receipt lines before they kept what each line was")
        << "fee_receipt_items" << QStringList{QString::fromLatin1(Schema::FeeReceiptItems)};
}

// Backups that earlier versions took hold their tables as those versions
// made them; they are the program's own, and restore.
void TestDatabaseRestore::definitionsEarlierVersionsWroteAreAccepted()
{
    QFETCH(QString, table);
    QFETCH(QStringList, statements);
    TestDatabase fixture;
    // Foreign-key enforcement is turned off so the table can be dropped even when others refer to
    // it; with enforcement on, SQLite deletes the rows first and checks their references.
    QVERIFY(fixture.exec(QStringLiteral("PRAGMA foreign_keys = OFF")));
    // The current table is dropped and made again from the row's statements.
    QVERIFY(fixture.exec(QStringLiteral("DROP TABLE %1").arg(table)));
    for (const QString &statement : statements)
        QVERIFY(fixture.exec(statement));
    // prepareBackup then backs up a file that holds the earlier definition.
    const QString backup = prepareBackup(fixture);

    DatabaseMaintenance::StagedRestore staged(backup, fixture.filePath());
    QVERIFY2(staged.isReady(), qPrintable(staged.refusalReason()));
}

void TestDatabaseRestore::runningFiguresOfAnyVersionAreBuiltAfresh_data()
{
    // Statements run on the backup file, and the schema object whose definition is checked after
    // the restore.
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QString>("object");
    // Whether the restored file holds the object again, as this version
    // makes it (or not at all).
    QTest::addColumn<bool>("madeAnew");
    // However another version (or another hand) wrote them, the restore
    // drops the running figures' triggers, tables and indexes and builds
    // each figure from the rows before the file is put in place: none of
    // it reaches the restored file.
    QTest::newRow("a trigger under the receipts' figures' names, of another text")
        << QStringList{QStringLiteral("CREATE TRIGGER fee_receipts_totals_paid_zero AFTER INSERT ON fee_receipts "
                                      "BEGIN UPDATE fee_receipts SET paid_amount = 0 WHERE id = NEW.id; END")}
        << "fee_receipts_totals_paid_zero" << false;
    // The dues trigger is rewritten with another body; the restore brings back today's text.
    QTest::newRow("a trigger of the dues' figures written anew")
        << QStringList{QStringLiteral("DROP TRIGGER fee_session_dues_row_after_insert"),
                       QStringLiteral("CREATE TRIGGER fee_session_dues_row_after_insert AFTER INSERT ON "
                                      "fee_student_dues BEGIN SELECT 1; END")}
        << "fee_session_dues_row_after_insert" << true;
    // A table and an index from an earlier dues definition; this version makes neither, so both
    // must be absent after the restore.
    QTest::newRow("a table an earlier definition of the dues kept, with its index")
        << QStringList{QStringLiteral("CREATE TABLE fee_session_dues (latest_id INTEGER PRIMARY KEY, admission_key, "
                                      "academic_session, balance, paid, discount, note TEXT)"),
                       QStringLiteral("CREATE INDEX idx_fee_session_dues_note ON fee_session_dues (note)")}
        << "idx_fee_session_dues_note" << false;
    // The receipts' total table in another definition; the restore builds it afresh with today's
    // text.
    QTest::newRow("the receipts' total kept in another definition")
        << QStringList{QStringLiteral("DROP TABLE fee_receipt_totals"),
                       QStringLiteral("CREATE TABLE fee_receipt_totals (id INTEGER PRIMARY KEY, paid_paise INTEGER, "
                                      "dues_paise INTEGER, kept_by TEXT DEFAULT 'hand')")}
        << "fee_receipt_totals" << true;
}

void TestDatabaseRestore::runningFiguresOfAnyVersionAreBuiltAfresh()
{
    QFETCH(QStringList, statements);
    QFETCH(QString, object);
    QFETCH(bool, madeAnew);
    TestDatabase fixture;
    // One receipt gives the running figures something to hold.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, paid_amount, balance, date, "
                                        "academic_session) VALUES ('ADM-2026-001', 1500, 0, '2026-03-05', '2026-2027')")));
    // The object's SQL in today's schema, or empty when this version does not make the object.
    const QString todays =
        fixture.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {object}).toString();
    // The changes go into the backup file only, through a connection of its own.
    const QString backup = prepareBackup(fixture);
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other version"));
        other.setDatabaseName(backup);
        QVERIFY(other.open());
        QSqlQuery query(other);
        // std::as_const keeps the range loop from detaching the list.
        for (const QString &statement : std::as_const(statements))
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
        query.finish();
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other version"));

    ScriptedPrompts prompts;
    prompts.answerFile(backup);
    prompts.answerButton(QMessageBox::Yes);
    databaserestore desk;
    QCOMPARE(exitCodeWhile([&] {
                 clickRestore(&desk);
                 // A refusal leaves the loop running: ended here, so that it is told below.
                 if (prompts.lastMessage().title != QLatin1String(kRestoreTitle))
                     QCoreApplication::exit(1);
             }),
             0);
    QCOMPARE(prompts.lastMessage().title, QLatin1String(kRestoreTitle));

    QVERIFY(openStartupDatabase());
    // When the object is made anew its definition is today's; otherwise it is absent and its sql
    // reads empty.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {object}).toString(),
             madeAnew ? todays : QString());
    // keptFiguresDifference must come back empty right after the restore.
    QCOMPARE(keptFiguresDifference(fixture.filePath()), QString());
    // A receipt saved after the restore keeps what it paid.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, paid_amount, balance, date, "
                                        "academic_session) VALUES ('ADM-2026-002', 700, 0, '2026-03-06', '2026-2027')")));
    // 1500 from the receipt before the backup plus 700 now gives 2200.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT SUM(paid_amount) FROM fee_receipts")).toDouble(), 2200.0);
    // It must come back empty again after the new receipt, so the figures follow later saves.
    QCOMPARE(keptFiguresDifference(fixture.filePath()), QString());
}

void TestDatabaseRestore::tablesTheResetConsoleLeftAreJudgedAsAtTheStart_data()
{
    // Each row is a table, the reset console's definition of it, and one row to put in it.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("row");
    QTest::newRow("student_admissions")
        << "student_admissions"
        << "CREATE TABLE student_admissions (id INTEGER PRIMARY KEY AUTOINCREMENT, admission_date TEXT, admission_no "
           "TEXT UNIQUE, class_name TEXT, section_name TEXT, roll_number TEXT, academic_year TEXT, student_name TEXT, "
           "dob TEXT, gender TEXT, blood_group TEXT, caste TEXT, aadhar_card TEXT, father_name TEXT, occupation TEXT, "
           "mother_name TEXT, emergency_no TEXT, email_address TEXT, address TEXT, permanent_address TEXT, "
           "passing_year TEXT, previous_school TEXT, previous_class TEXT, passing_percentage TEXT, grade TEXT, "
           "tc_number TEXT)"
        << "INSERT INTO student_admissions (admission_no, student_name) VALUES ('ADM-1', 'Asha')";
    QTest::newRow("marks_entry")
        << "marks_entry"
        << "CREATE TABLE marks_entry (id INTEGER PRIMARY KEY AUTOINCREMENT, student_id TEXT, subject_name TEXT, "
           "exam_type TEXT, obtained_marks REAL, max_marks REAL)"
        << "INSERT INTO marks_entry (student_id, subject_name, obtained_marks) VALUES ('ADM-1', 'English', 71)";
    QTest::newRow("subjects")
        << "subjects"
        << "CREATE TABLE subjects (id INTEGER PRIMARY KEY AUTOINCREMENT, subject_name TEXT, subject_code TEXT)"
        << "INSERT INTO subjects (subject_name, subject_code) VALUES ('English', 'ENG')";
}

// A backup of a file whose table the reset console of earlier versions made
// anew was refused, whatever it held: the school's receipts and vouchers
// could not be brought back at all. Empty, the table is the next start's to
// make anew and the backup restores; holding rows, it is refused with words
// that name the table and what to do.
void TestDatabaseRestore::tablesTheResetConsoleLeftAreJudgedAsAtTheStart()
{
    QFETCH(QString, table);
    QFETCH(QString, statement);
    QFETCH(QString, row);
    TestDatabase fixture;
    // A receipt that both backups carry.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, paid_amount, date) "
                                        "VALUES ('ADM-1', 1500, '2026-04-02')")));
    // The table is dropped and made again in the console's shape.
    QVERIFY(fixture.exec(QStringLiteral("DROP TABLE %1").arg(table)));
    QVERIFY(fixture.exec(statement));
    const QString folder = fixture.directory() + QStringLiteral("/backups");
    QVERIFY(QDir().mkpath(folder));
    // The first backup, taken at 9:00, has the table empty; the second, at 10:00, holds the row,
    // and the different moments give the two files different names.
    const QString empty = DatabaseMaintenance::backupDatabase(fixture.filePath(), folder,
                                                              QDateTime(QDate(2026, 4, 2), QTime(9, 0)))
                              .targetPath;
    QVERIFY(fixture.exec(row));
    const QString withRows = DatabaseMaintenance::backupDatabase(fixture.filePath(), folder,
                                                                 QDateTime(QDate(2026, 4, 2), QTime(10, 0)))
                                 .targetPath;

    {
        DatabaseMaintenance::StagedRestore staged(withRows, fixture.filePath());
        // Staging the backup with rows is refused as ResetShapedRows, with words that name the
        // table.
        QCOMPARE(staged.status(), DatabaseMaintenance::StageStatus::ResetShapedRows);
        QCOMPARE(staged.refusalReason(),
                 QStringLiteral("Reason: the chosen file is a backup of a school, but in it the table %1 has the "
                                "columns the reset console made and holds rows, which no screen of this program "
                                "wrote or can read. Choose a backup taken before that reset.")
                     .arg(table));
    }

    ScriptedPrompts prompts;
    // The backup with the empty table is the one restored.
    prompts.answerFile(empty);
    prompts.answerButton(QMessageBox::Yes);
    databaserestore desk;
    QCOMPARE(exitCodeWhile([&] { clickRestore(&desk); }), 0);
    QCOMPARE(prompts.lastMessage().title, QLatin1String(kRestoreTitle));
    // The next start makes the table anew; the receipt came back with the file.
    QVERIFY(openStartupDatabase());
    // Only the confirmation and the success box were shown.
    QVERIFY(prompts.messages().size() == 2);
    QCOMPARE(fixture.count(QStringLiteral("fee_receipts")), 1);
    // The class each row belongs to, which the console's table lacked.
    const QString classColumn = table == QLatin1String("student_admissions") ? QStringLiteral("class")
                                                                             : QStringLiteral("class_name");
    // The next start made the table anew in the program's shape, with that column present once.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(?) WHERE name = ?"),
                            {table, classColumn})
                 .toInt(),
             1);
    bool ok = false;
    // No object the program does not make remains.
    QCOMPARE(DatabaseMaintenance::foreignSchemaObjects(fixture.db(), &ok), QStringList());
    QVERIFY(ok);
}

// A copy taken while its program was still running keeps recent rows in
// its own "-wal" beside it; those rows are restored too.
void TestDatabaseRestore::copyWithItsOwnLogIsRestoredWhole()
{
    TestDatabase fixture;
    const QString folder = fixture.directory() + QStringLiteral("/copies");
    QVERIFY(QDir().mkpath(folder));
    // The source plays the running program's file; the chosen file is its copy, named like a
    // backup.
    const QString source = QDir(folder).filePath(QStringLiteral("running.db"));
    const QString chosen = QDir(folder).filePath(QStringLiteral("backup_Quillmere_20260305_140709.db"));
    {
        QSqlDatabase running = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("running"));
        running.setDatabaseName(source);
        QVERIFY(running.open());
        QSqlQuery query(running);
        // WAL mode, with automatic checkpoints switched off, so committed rows stay in the log
        // until a checkpoint is asked for.
        QVERIFY(query.exec(QStringLiteral("PRAGMA journal_mode = WAL")));
        QVERIFY(query.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0")));
        for (const QString &statement : Schema::sharedTables())
            QVERIFY(query.exec(statement));
        // A TRUNCATE checkpoint writes the table definitions into the main file and empties the
        // log, so afterwards the log holds only the inserts.
        QVERIFY(query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
        // These rows live only in the log.
        for (int i = 1; i <= 40; ++i)
            QVERIFY(query.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class %1', 'C%1')").arg(i)));
        query.finish();
        // The log holds the 40 inserted rows.
        QVERIFY(QFileInfo(source + QStringLiteral("-wal")).size() > 0);
        // The copy of the file and its log, as a copy tool takes them.
        QVERIFY(QFile::copy(source, chosen));
        QVERIFY(QFile::copy(source + QStringLiteral("-wal"), chosen + QStringLiteral("-wal")));
        // Closing the last connection checkpoints the log into the source, but the copies were
        // taken before that.
        running.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("running"));
    QCOMPARE(classNamesIn(chosen + QStringLiteral("-main-only"), chosen), QStringList()); // the main file alone has no class

    ScriptedPrompts prompts;
    prompts.answerFile(chosen);
    prompts.answerButton(QMessageBox::Yes);
    databaserestore desk;
    // The restore of the copy must succeed.
    QCOMPARE(exitCodeWhile([&] { clickRestore(&desk); }), 0);
    QCOMPARE(prompts.lastMessage().title, QLatin1String(kRestoreTitle));

    QVERIFY(openStartupDatabase());
    // All 40 classes, which existed only in the copied log, are in the restored file.
    QCOMPARE(fixture.count(QStringLiteral("classes")), 40);
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT class_name FROM classes WHERE class_code = 'C40'")).toString(),
             QStringLiteral("Class 40"));
    QCOMPARE(fixture.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

void TestDatabaseRestore::failedCopyKeepsOldDatabaseAndProgramWorking()
{
#ifndef Q_OS_UNIX
    QSKIP("The copy failure is provoked with a file size limit, a POSIX facility.");
#else
    TestDatabase fixture;
    const QString backup = prepareBackup(fixture);
    // The backup is larger than 16384 bytes, twice the limit set below, so copying it must hit the
    // limit.
    QVERIFY(QFileInfo(backup).size() > 16384);
    const QByteArray liveBefore = fileBytes(fixture.filePath());
    QSqlDatabase held = fixture.db();
    ScriptedPrompts prompts;
    prompts.answerFile(backup);
    prompts.answerButton(QMessageBox::Yes);
    databaserestore desk;

    {
        // The 8192-byte limit lasts only for the click; leaving the block restores the previous
        // limit.
        const FileSizeLimit fullDisk(8192);
        clickRestore(&desk);
    }

    QCOMPARE(prompts.lastMessage().title, QStringLiteral("File Write Error"));
    // The reason follows the fixed text after a blank line.
    QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("\n\nReason: ")));
    QVERIFY2(statusOf(&desk).startsWith(QStringLiteral(
                 "Fatal Recovery Failure: Binary reconstruction of the selected backup file failed.\n\nReason: ")),
             qPrintable(statusOf(&desk)));
    // The live file is unchanged byte for byte.
    QCOMPARE(fileBytes(fixture.filePath()), liveBefore);
    checkOldDatabaseWorks(fixture, held);
#endif
}

void TestDatabaseRestore::blockedReplacementKeepsOldDatabaseAndProgramWorking()
{
    TestDatabase fixture;
    const QString backup = prepareBackup(fixture);
    QSqlDatabase held = fixture.db();

    // Another program keeps the database open (a connection of another
    // thread stands in for it: the restore cannot close it).
    QSemaphore opened;
    // The two semaphores pass control back and forth: opened tells the main thread the other
    // connection is open, and release tells the thread to close it.
    QSemaphore release;
    const QString path = fixture.filePath();
    // The connection is added, used and removed on the new thread, because a Qt SQL connection
    // belongs to the thread that made it.
    QThread *other = QThread::create([&] {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other program"));
            db.setDatabaseName(path);
            db.open();
            QSqlQuery(db).exec(QStringLiteral("SELECT COUNT(*) FROM classes"));
            opened.release();
            // The thread blocks here with its connection open until the main thread releases it
            // after the click.
            release.acquire();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other program"));
    });
    other->start();
    // The main thread waits until the other connection is open before clicking.
    opened.acquire();

    ScriptedPrompts prompts;
    prompts.answerFile(backup);
    prompts.answerButton(QMessageBox::Yes);
    databaserestore desk;
    // Qt prints this warning when a thread asks for a connection owned by another thread; the
    // click is expected to print it.
    QTest::ignoreMessage(QtWarningMsg, "QSqlDatabasePrivate::database: requested database does not belong to the calling thread.");
    clickRestore(&desk);

    // After the click the thread may close its connection; the test waits for it to end before
    // deleting the QThread.
    release.release();
    other->wait();
    delete other;

    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Restoration Blocked"));
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("System core resources are currently locked by application memory channels.\n\n"
                            "Please close any open active components or secondary SQL tools and restart the software "
                            "application to enforce restoration pathways.\n\n"
                            "Reason: The database file is still in use by another connection."));
    // The status names the live file and ends with the same reason as the box.
    QCOMPARE(statusOf(&desk), QStringLiteral("Fatal Error: Main active system instance file 'quillmere.db' is locked by another "
                                             "process thread.\n\nReason: The database file is still in use by another connection."));
    checkOldDatabaseWorks(fixture, held);
}

void TestDatabaseRestore::backupDeskRestoreUsesItsOwnTexts()
{
    TestDatabase fixture;
    const QString backup = prepareBackup(fixture);
    const QString truncated = fixture.directory() + QStringLiteral("/truncated.db");
    {
        QFile file(truncated);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The first 6000 bytes of a good backup, which the desk reports as damaged.
        file.write(fileBytes(backup).left(6000));
    }
    QSqlDatabase held = fixture.db();
    ScriptedPrompts prompts;
    databasebackup desk;

    prompts.answerFile(truncated);
    prompts.answerButton(QMessageBox::Yes);
    clickRestore(&desk);
    // The backup desk's failure texts differ from the restore desk's, but they end with the same
    // reason line.
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Fatal Restoring Crash"));
    QVERIFY(prompts.lastMessage().text.startsWith(
        QStringLiteral("Binary reconstruction aborted. Please check source backup structure integrity path.\n\n"
                       "Reason: damaged.")));
    QVERIFY(statusOf(&desk).startsWith(
        QStringLiteral("Recovery Failure: Certified snapshot file bit-stream extraction crashed.\n\nReason: damaged.")));
    checkOldDatabaseWorks(fixture, held);
    // The held handle is dropped before the successful restore so that no connection of it is left
    // on the file being replaced.
    held = QSqlDatabase();

    // The prompts are cleared so that messages().at(0) is this round's confirmation.
    prompts.clear();
    prompts.answerFile(backup);
    prompts.answerButton(QMessageBox::Yes);
    QCOMPARE(exitCodeWhile([&] { clickRestore(&desk); }), 0);
    QCOMPARE(prompts.messages().at(0).text,
             QStringLiteral("Are you absolutely sure you want to perform records restoration?\n"
                            "All your current inputs from last data sync session will be overwritten permanently!"));
    QCOMPARE(prompts.lastMessage().title, QLatin1String(kRestoreTitle));
    QVERIFY2(prompts.lastMessage().text.startsWith(
                 QStringLiteral("Database records rollback processed fully.\n\nThe system must now close to initialize fresh "
                                "storage connections framework. Please open application again.\n\n"
                                "The records in use before this restore were kept as:\n")),
             qPrintable(prompts.lastMessage().text));
    QCOMPARE(statusOf(&desk), QStringLiteral("Restoration completely compiled! Relinking internal pipelines..."));
    // Read directly, the live file now holds Nursery only.
    QCOMPARE(classNamesIn(fixture.filePath()), QStringList{QStringLiteral("Nursery")});
}

// QTEST_MAIN supplies main(), which makes the application object and runs every slot.
QTEST_MAIN(TestDatabaseRestore)
#include "tst_databaserestore.moc"
