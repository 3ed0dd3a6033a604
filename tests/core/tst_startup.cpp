// Start-up: the database file beside the program, its settings and tables, the font.
#include "core/apppaths.h"
#include "core/database.h"
#include "core/mainwindow.h"
#include "core/startup.h"
#include "support/scriptedprompts.h"
#include "support/testdatabase.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList g_debugLines;

void captureMessages(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_debugLines << message;
}

QApplication &application()
{
    return *static_cast<QApplication *>(QCoreApplication::instance());
}

// Makes a file or folder unwritable, or writable again. Permission bits do
// not stop root, so as root the immutable attribute is used instead.
bool setUnwritable(const QString &path, bool unwritable)
{
    if (::geteuid() == 0)
        return QProcess::execute(QStringLiteral("chattr"), {unwritable ? QStringLiteral("+i") : QStringLiteral("-i"), path}) == 0;
    const bool folder = QFileInfo(path).isDir();
    const mode_t mode = unwritable ? (folder ? 0555 : 0444) : (folder ? 0755 : 0644);
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// Lifts an unwritable mark however the test ends, so the folder can go.
struct WritableAgain
{
    QStringList paths;
    ~WritableAgain()
    {
        for (const QString &path : paths)
            setUnwritable(path, false);
    }
};

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

bool anyMainWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<MainWindow *>(widget))
            return true;
    return false;
}

// A database of the program's own with one class in it, left closed.
void seedDatabase(const QString &folder)
{
    AppPaths::setDataDirectoryForTests(folder);
    QVERIFY(openStartupDatabase());
    QVERIFY(QSqlQuery(takeConnection()).exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 7', 'C7')")));
    removeConnection();
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void firstStartCreatesTheFileBesideTheProgram();
    void unopenableDatabaseShowsOneBoxAndEndsWithMinusOne();
    void unusableDatabaseIsAnOpenFailure_data();
    void unusableDatabaseIsAnOpenFailure();
    void failedTableCreationIsLoggedAndStartGoesOn();
    void applicationFontAndStyleSheetAreInstalled();
};

void TestStartup::firstStartCreatesTheFileBesideTheProgram()
{
    TestDatabase fixture(false);
    ScriptedPrompts prompts;
    g_debugLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessages);
    int exitCode = 99;
    MainWindow *window = startQuillmere(application(), &exitCode);
    qInstallMessageHandler(previous);

    QVERIFY(window);
    QCOMPARE(exitCode, 0);
    QVERIFY(prompts.prompts().isEmpty());
    QVERIFY(window->windowState().testFlag(Qt::WindowMaximized));
    QVERIFY(!QApplication::windowIcon().isNull());
    QCOMPARE(QFileInfo(fixture.filePath()).dir().absolutePath(), QDir(fixture.directory()).absolutePath());
    QVERIFY(QFile::exists(fixture.filePath()));
    QCOMPARE(fixture.scalar(QStringLiteral(
                 "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                 "AND name IN (SELECT value FROM json_each(?))"),
                 {QStringLiteral("[\"app_settings\",\"institution_profile\",\"classes\",\"sections_table\","
                                 "\"subjects\",\"staff_master\",\"staff_attendance\",\"staff_advance\","
                                 "\"subject_teacher_mapping\",\"class_timetables\",\"accounts\",\"voucher_headers\","
                                 "\"voucher_details\",\"fee_master\",\"fee_structure_master\",\"fee_receipts\","
                                 "\"fee_receipt_items\",\"student_admissions\",\"marks_entry\",\"transport_log\","
                                 "\"canteen_transactions\",\"canteen_items\"]")})
                 .toInt(),
             22);
    QCOMPARE(fixture.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    QCOMPARE(fixture.scalar(QStringLiteral("PRAGMA busy_timeout")).toInt(), 8000);
    for (const QString &line : g_debugLines)
        QVERIFY2(!line.contains(QStringLiteral("failed to create")), qPrintable(line));
}

void TestStartup::unopenableDatabaseShowsOneBoxAndEndsWithMinusOne()
{
    TestDatabase fixture(false);
    // A folder that cannot exist: one of its parents is a plain file.
    QFile blocker(QDir(fixture.directory()).filePath(QStringLiteral("plain-file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    AppPaths::setDataDirectoryForTests(QDir(blocker.fileName()).filePath(QStringLiteral("app")));

    ScriptedPrompts prompts;
    int exitCode = 99;
    MainWindow *window = startQuillmere(application(), &exitCode);

    QVERIFY(!window);
    QCOMPARE(exitCode, -1);
    QCOMPARE(prompts.messages().size(), 1);
    const RecordedPrompt box = prompts.lastMessage();
    QCOMPARE(box.title, QStringLiteral("Database Error"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    const QString expectedStart =
        QStringLiteral("Failed to open database!\n\nPath: %1\nError: ").arg(AppPaths::databaseFilePath());
    QVERIFY2(box.text.startsWith(expectedStart), qPrintable(box.text));
    QVERIFY(box.text.size() > expectedStart.size());
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<MainWindow *>(widget));
}

enum class Unusable { NotADatabase, ReadOnlyFile, ReadOnlyFolder, LockedPastTimeout };

void TestStartup::unusableDatabaseIsAnOpenFailure_data()
{
    QTest::addColumn<Unusable>("cause");
    QTest::addColumn<QString>("driverText");
    QTest::newRow("not a database") << Unusable::NotADatabase << "not a database";
    QTest::newRow("read-only file") << Unusable::ReadOnlyFile << "readonly";
    QTest::newRow("read-only folder") << Unusable::ReadOnlyFolder << "";
    QTest::newRow("lock held past the busy timeout") << Unusable::LockedPastTimeout << "locked";
}

// A file the program can open but not use must not give a main window with
// empty figures that looks like a new school: it is an open failure.
void TestStartup::unusableDatabaseIsAnOpenFailure()
{
    QFETCH(Unusable, cause);
    QFETCH(QString, driverText);
    TestDatabase fixture(false);
    const QString folder = QDir(fixture.directory()).filePath(QStringLiteral("app"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("quillmere.db"));
    const QByteArray garbage = QByteArray("This is a letter to the parents, not a database.\n").repeated(200);

    WritableAgain writable;
    if (cause == Unusable::NotADatabase) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(garbage);
        file.close();
    } else {
        seedDatabase(folder);
    }
    if (cause == Unusable::ReadOnlyFile || cause == Unusable::ReadOnlyFolder) {
        const QString target = cause == Unusable::ReadOnlyFile ? path : folder;
        if (!setUnwritable(target, true))
            QSKIP("This file system cannot make a file unwritable.");
        writable.paths << target;
    }
    const QString holderName = QStringLiteral("lock_holder");
    if (cause == Unusable::LockedPastTimeout) {
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holderName);
        holder.setDatabaseName(path);
        QVERIFY(holder.open());
        QSqlQuery lock(holder);
        QVERIFY(lock.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")));
        QVERIFY2(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")), qPrintable(lock.lastError().text()));
        QVERIFY(lock.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 8', 'C8')")));
        setStartupBusyTimeoutForTests(300);
    }
    const QStringList filesBefore = filesIn(folder);
    AppPaths::setDataDirectoryForTests(folder);

    ScriptedPrompts prompts;
    int exitCode = 99;
    MainWindow *window = startQuillmere(application(), &exitCode);
    setStartupBusyTimeoutForTests(-1);

    QVERIFY(!window);
    QCOMPARE(exitCode, -1);
    QVERIFY(!anyMainWindow());
    QCOMPARE(prompts.messages().size(), 1);
    const RecordedPrompt box = prompts.lastMessage();
    QCOMPARE(box.title, QStringLiteral("Database Error"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    const QString expectedStart = QStringLiteral("Failed to open database!\n\nPath: %1\nError: ").arg(path);
    QVERIFY2(box.text.startsWith(expectedStart), qPrintable(box.text));
    const QString error = box.text.mid(expectedStart.size());
    QVERIFY2(!error.trimmed().isEmpty(), qPrintable(box.text));
    QVERIFY2(error.contains(driverText, Qt::CaseInsensitive), qPrintable(box.text));
    QVERIFY(!QSqlDatabase::contains(QLatin1String(kMainConnection)));

    // Nothing was left beside the file, and once the cause is gone the next
    // start opens the same records.
    QCOMPARE(filesIn(folder), filesBefore);
    if (cause == Unusable::NotADatabase) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), garbage);
        return;
    }
    for (const QString &target : std::as_const(writable.paths))
        QVERIFY(setUnwritable(target, false));
    if (cause == Unusable::LockedPastTimeout) {
        {
            QSqlDatabase holder = QSqlDatabase::database(holderName, false);
            QSqlQuery(holder).exec(QStringLiteral("ROLLBACK"));
            holder.close();
        }
        QSqlDatabase::removeDatabase(holderName);
    }
    prompts.clear();
    window = startQuillmere(application(), &exitCode);
    QVERIFY(window);
    QCOMPARE(exitCode, 0);
    QVERIFY(prompts.messages().isEmpty());
    QCOMPARE(fixture.rows(QStringLiteral("SELECT class_name FROM classes")), (QList<QStringList>{{"Class 7"}}));
}

void TestStartup::failedTableCreationIsLoggedAndStartGoesOn()
{
    TestDatabase fixture(false);
    {
        QSqlDatabase db = takeConnection();
        // An object named like a shared table that is not a table.
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE other (x)")));
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE INDEX classes ON other (x)")));
    }
    removeConnection();
    ScriptedPrompts prompts;
    g_debugLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessages);
    QVERIFY(openStartupDatabase());
    qInstallMessageHandler(previous);

    QVERIFY(g_debugLines.join(QLatin1Char('\n')).contains(QStringLiteral("Warning: Some tables failed to create. Last Error:")));
    QCOMPARE(fixture.count(QStringLiteral("canteen_items")), 0);
    QCOMPARE(fixture.count(QStringLiteral("sections_table")), 0);
    QVERIFY(prompts.messages().isEmpty());
}

void TestStartup::applicationFontAndStyleSheetAreInstalled()
{
    initQuillmereResources();
    QVERIFY(installApplicationFont(application()));
    const QFont font = QApplication::font();
    QCOMPARE(font.family(), QStringLiteral("Open Sans"));
    QCOMPARE(font.pointSize(), 10);
    QCOMPARE(font.weight(), QFont::Medium);
    QCOMPARE(application().styleSheet(), QStringLiteral("* { font-family: 'Open Sans'; }"));
    application().setStyleSheet(QString());
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
