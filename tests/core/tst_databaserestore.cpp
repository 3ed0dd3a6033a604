// The restore desk and the backup desk's restore button: what a restore keeps, replaces and reports.
#include "core/database.h"
#include "core/databasebackup.h"
#include "core/databasemaintenance.h"
#include "core/databaserestore.h"
#include "core/startup.h"
#include "support/scriptedprompts.h"
#include "support/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSemaphore>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

#include <functional>

namespace {

// Runs the step inside the application's event loop and returns the code the
// loop ended with; -2 when nothing ended it within five seconds.
int exitCodeWhile(const std::function<void()> &step)
{
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(-2); });
    guard.start(5000);
    QTimer::singleShot(0, qApp, step);
    return QCoreApplication::exec();
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A database with one class, backed up, then changed: restoring the backup
// must bring back "Nursery" alone.
QString prepareBackup(TestDatabase &fixture)
{
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Nursery', 'NUR')"));
    const QString folder = fixture.directory() + QStringLiteral("/backups");
    QDir().mkpath(folder);
    const QString backup = DatabaseMaintenance::backupDatabase(fixture.filePath(), folder,
                                                               QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)))
                               .targetPath;
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Later', 'LAT')"));
    return backup;
}

QString statusOf(QWidget *desk)
{
    return desk->findChild<QLabel *>(QStringLiteral("lblStatus"))->text();
}

void clickRestore(QWidget *desk)
{
    desk->findChild<QPushButton *>(QStringLiteral("btnExecuteRestore"))->click();
}

// Checks that the database still holds both classes and that a handle taken
// before the restore still reads and writes.
void checkOldDatabaseWorks(TestDatabase &fixture, QSqlDatabase &heldHandle)
{
    QVERIFY(heldHandle.isOpen());
    QSqlQuery query(heldHandle);
    QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM classes")) && query.next());
    QCOMPARE(query.value(0).toInt(), 2);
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
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};
#endif

const char kRestoreTitle[] = "Restoration Success";

} // namespace

class TestDatabaseRestore : public QObject
{
    Q_OBJECT

private slots:
    void noFileChosenOnlyNotesIt();
    void refusedConfirmationChangesNothing();
    void unusableFileChangesNothing_data();
    void unusableFileChangesNothing();
    void goodRestoreEndsWithZeroAndNextStartShowsItsRows();
    void failedCopyKeepsOldDatabaseAndProgramWorking();
    void blockedReplacementKeepsOldDatabaseAndProgramWorking();

    void backupDeskRestoreUsesItsOwnTexts();
};

void TestDatabaseRestore::noFileChosenOnlyNotesIt()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    databaserestore restoreDesk;
    databasebackup backupDesk;
    const QString backupDeskStatus = statusOf(&backupDesk);

    clickRestore(&restoreDesk);
    clickRestore(&backupDesk);

    QCOMPARE(statusOf(&restoreDesk), QStringLiteral("Operation Aborted: No backup snapshot file was chosen."));
    QCOMPARE(statusOf(&backupDesk), backupDeskStatus);
    QCOMPARE(prompts.prompts().size(), 2);
    QCOMPARE(prompts.prompts().at(0).kind, QStringLiteral("open"));
    QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("Select Certified System Recovery Snapshot File"));
    QCOMPARE(prompts.prompts().at(0).directory, QDir::currentPath());
    QCOMPARE(prompts.prompts().at(0).filter, QStringLiteral("Database Backups (*.db)"));
    QVERIFY(prompts.messages().isEmpty());
}

void TestDatabaseRestore::refusedConfirmationChangesNothing()
{
    TestDatabase fixture;
    const QString backup = prepareBackup(fixture);
    QSqlDatabase held = fixture.db();
    ScriptedPrompts prompts;
    prompts.answerFile(backup);
    prompts.answerButton(QMessageBox::No);
    databaserestore desk;

    clickRestore(&desk);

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
    QTest::addColumn<QString>("kind");
    QTest::newRow("text file") << "text";
    QTest::newRow("truncated database") << "truncated";
    QTest::newRow("the live file itself") << "live";
}

void TestDatabaseRestore::unusableFileChangesNothing()
{
    QFETCH(QString, kind);
    TestDatabase fixture;
    const QString backup = prepareBackup(fixture);
    QString chosen = fixture.directory() + QStringLiteral("/chosen.db");
    if (kind == QLatin1String("text")) {
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a database at all\n");
    } else if (kind == QLatin1String("truncated")) {
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fileBytes(backup).left(6000));
    } else {
        chosen = fixture.filePath();
    }
    QSqlDatabase held = fixture.db();
    ScriptedPrompts prompts;
    prompts.answerFile(chosen);
    prompts.answerButton(QMessageBox::Yes);
    databaserestore desk;

    clickRestore(&desk);

    QCOMPARE(statusOf(&desk),
             QStringLiteral("Fatal Recovery Failure: Binary reconstruction of the selected backup file failed."));
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("File Write Error"));
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Bit stream extraction crashed due to write permission issues or target space limitations."));
    checkOldDatabaseWorks(fixture, held);
}

void TestDatabaseRestore::goodRestoreEndsWithZeroAndNextStartShowsItsRows()
{
    TestDatabase fixture;
    const QString backup = prepareBackup(fixture);
    ScriptedPrompts prompts;
    prompts.answerFile(backup);
    prompts.answerButton(QMessageBox::Yes);
    databaserestore desk;

    QCOMPARE(exitCodeWhile([&] { clickRestore(&desk); }), 0);

    QCOMPARE(prompts.messageTitles(),
             (QStringList{QStringLiteral("Destructive Overwrite Notice"), QLatin1String(kRestoreTitle)}));
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Information);
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Database records rollback processed fully.\n\nThe application will now automatically "
                            "close to complete connection relinking. Please restart your software application now."));
    QCOMPARE(statusOf(&desk),
             QStringLiteral("Restoration successfully compiled! Relinking internal tables pipeline nodes..."));
    QVERIFY(!QSqlDatabase::contains(QLatin1String(kMainConnection)));
    const QStringList beside = QDir(fixture.directory()).entryList(QDir::Files);
    QCOMPARE(beside, QStringList{QStringLiteral("quillmere.db")});
    QCOMPARE(fileBytes(fixture.filePath()), fileBytes(backup));
    const QFileDevice::Permissions permissions = QFile::permissions(fixture.filePath());
    QVERIFY(permissions.testFlag(QFileDevice::ReadOwner) && permissions.testFlag(QFileDevice::WriteOwner));

    // The next start.
    QVERIFY(openStartupDatabase());
    QCOMPARE(fixture.rows(QStringLiteral("SELECT class_name FROM classes")), QList<QStringList>{{QStringLiteral("Nursery")}});
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Two', 'TWO')")));
}

void TestDatabaseRestore::failedCopyKeepsOldDatabaseAndProgramWorking()
{
#ifndef Q_OS_UNIX
    QSKIP("The copy failure is provoked with a file size limit, a POSIX facility.");
#else
    TestDatabase fixture;
    const QString backup = prepareBackup(fixture);
    QVERIFY(QFileInfo(backup).size() > 16384);
    const QByteArray liveBefore = fileBytes(fixture.filePath());
    QSqlDatabase held = fixture.db();
    ScriptedPrompts prompts;
    prompts.answerFile(backup);
    prompts.answerButton(QMessageBox::Yes);
    databaserestore desk;

    {
        const FileSizeLimit fullDisk(8192);
        clickRestore(&desk);
    }

    QCOMPARE(prompts.lastMessage().title, QStringLiteral("File Write Error"));
    QCOMPARE(statusOf(&desk),
             QStringLiteral("Fatal Recovery Failure: Binary reconstruction of the selected backup file failed."));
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
    QSemaphore release;
    const QString path = fixture.filePath();
    QThread *other = QThread::create([&] {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other program"));
            db.setDatabaseName(path);
            db.open();
            QSqlQuery(db).exec(QStringLiteral("SELECT COUNT(*) FROM classes"));
            opened.release();
            release.acquire();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other program"));
    });
    other->start();
    opened.acquire();

    ScriptedPrompts prompts;
    prompts.answerFile(backup);
    prompts.answerButton(QMessageBox::Yes);
    databaserestore desk;
    QTest::ignoreMessage(QtWarningMsg, "QSqlDatabasePrivate::database: requested database does not belong to the calling thread.");
    clickRestore(&desk);

    release.release();
    other->wait();
    delete other;

    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Restoration Blocked"));
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("System core resources are currently locked by application memory channels.\n\n"
                            "Please close any open active components or secondary SQL tools and restart the software "
                            "application to enforce restoration pathways."));
    QCOMPARE(statusOf(&desk), QStringLiteral("Fatal Error: Main active system instance file 'quillmere.db' is locked by another process thread."));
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
        file.write(fileBytes(backup).left(6000));
    }
    QSqlDatabase held = fixture.db();
    ScriptedPrompts prompts;
    databasebackup desk;

    prompts.answerFile(truncated);
    prompts.answerButton(QMessageBox::Yes);
    clickRestore(&desk);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Fatal Restoring Crash"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Binary reconstruction aborted. Please check source backup structure integrity path."));
    QCOMPARE(statusOf(&desk), QStringLiteral("Recovery Failure: Certified snapshot file bit-stream extraction crashed."));
    checkOldDatabaseWorks(fixture, held);
    held = QSqlDatabase();

    prompts.clear();
    prompts.answerFile(backup);
    prompts.answerButton(QMessageBox::Yes);
    QCOMPARE(exitCodeWhile([&] { clickRestore(&desk); }), 0);
    QCOMPARE(prompts.messages().at(0).text,
             QStringLiteral("Are you absolutely sure you want to perform records restoration?\n"
                            "All your current inputs from last data sync session will be overwritten permanently!"));
    QCOMPARE(prompts.lastMessage().title, QLatin1String(kRestoreTitle));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Database records rollback processed fully.\n\nThe system must now close to initialize fresh "
                            "storage connections framework. Please open application again."));
    QCOMPARE(statusOf(&desk), QStringLiteral("Restoration completely compiled! Relinking internal pipelines..."));
    QCOMPARE(fileBytes(fixture.filePath()), fileBytes(backup));
}

QTEST_MAIN(TestDatabaseRestore)
#include "tst_databaserestore.moc"
