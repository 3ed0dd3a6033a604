// Start-up: the database file beside the program, its settings and tables, the font.
#include "accounts/ledgerstore.h"
#include "accounts/paymentsources.h"
#include "accounts/voucherentry.h"
#include "app/mainwindow.h"
#include "app/programschema.h"
#include "app/startup.h"
#include "core/accesscode.h"
#include "core/apppaths.h"
#include "core/database.h"
#include "core/databasemaintenance.h"
#include "core/databaserestore.h"
#include "core/restorecheck.h"
#include "core/schema.h"
#include "core/schemamark.h"
#include "core/schoolfile.h"
#include "core/schoollog.h"
#include "core/startuppreparation.h"
#include "payroll/staffadvance.h"
#include "support/keptfigures.h"
#include "support/screentest.h"
#include "support/sqlitediskroom.h"
#include "support/scriptedprompts.h"
#include "support/testdatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QLockFile>
#include <QTemporaryDir>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <optional>

#include <csignal>
#include <sys/mount.h>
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

// As root, permission bits bind nobody: while this lives the process works
// as the unprivileged user "nobody" (uid and gid 65534), for whom they do.
// Another user does nothing.
class AsAnotherUser
{
public:
    AsAnotherUser()
        : m_root(::geteuid() == 0)
    {
        if (m_root && (::setegid(kNobody) != 0 || ::seteuid(kNobody) != 0))
            qFatal("cannot work as another user");
    }
    ~AsAnotherUser()
    {
        if (m_root && (::seteuid(0) != 0 || ::setegid(0) != 0))
            qFatal("cannot work as root again");
    }
    AsAnotherUser(const AsAnotherUser &) = delete;
    AsAnotherUser &operator=(const AsAnotherUser &) = delete;

    static constexpr uid_t kNobody = 65534;

private:
    bool m_root;
};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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

// A disk of its own with room for so many bytes: a memory file system
// mounted on a temporary folder while it lives (only root may mount one).
class SmallDisk
{
public:
    explicit SmallDisk(qint64 bytes)
    {
        const QByteArray options = "size=" + QByteArray::number(bytes);
        m_mounted = m_folder.isValid()
            && ::mount("tmpfs", QFile::encodeName(m_folder.path()).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    QString path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
};

// The names of the file's own objects of one type ("table", "index",
// "trigger"), SQLite's own and the indexes of UNIQUE constraints left out.
QStringList objectsInFile(const QSqlDatabase &db, const QString &type)
{
    QStringList names;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? AND name NOT LIKE 'sqlite%' "
                                 "AND sql IS NOT NULL ORDER BY name"));
    query.addBindValue(type);
    if (!query.exec())
        return {QStringLiteral("unreadable: ") + query.lastError().text()};
    while (query.next())
        names << query.value(0).toString();
    return names;
}

QStringList objectsInFile(const TestDatabase &fixture, const QString &type)
{
    return objectsInFile(fixture.db(), type);
}

int pageCount(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral("PRAGMA page_count")) && query.next() ? query.value(0).toInt() : -1;
}

// Every table, index and trigger of the file, by type and name.
QStringList schemaOfFile(const QSqlDatabase &db)
{
    QStringList objects;
    for (const QString &type : {QStringLiteral("table"), QStringLiteral("index"), QStringLiteral("trigger")}) {
        for (const QString &name : objectsInFile(db, type))
            objects << type + QLatin1Char(' ') + name;
    }
    return objects;
}

// The indexes start-up's preparation makes on a file an earlier version
// wrote, one step each (the running figures are one step more).
const QStringList kPreparedIndexes{
    QStringLiteral("idx_fee_receipts_admission_no"),  QStringLiteral("idx_fee_receipts_date"),
    QStringLiteral("idx_fee_receipts_date_nocase"),   QStringLiteral("idx_fee_receipts_date_paid"),
    QStringLiteral("idx_fee_receipts_day"),           QStringLiteral("idx_fee_receipts_paid_amount"),
    QStringLiteral("idx_student_admissions_gender"),  QStringLiteral("idx_voucher_details_voucher_amounts"),
    QStringLiteral("idx_voucher_headers_date_number"), QStringLiteral("idx_voucher_headers_number_date"),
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

// A file an earlier version wrote: the shared tables and their receipts
// (five a day, over 200 admission numbers), none of the indexes or running
// figures this version keeps. Left closed.
void writeOlderFile(int receipts)
{
    {
        QSqlDatabase db = takeConnection();
        QSqlQuery query(db);
        for (const QString &statement : Schema::sharedTables())
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
        QVERIFY(db.transaction());
        QVERIFY(query.prepare(QStringLiteral("INSERT INTO fee_receipts (admission_no, paid_amount, balance, date) "
                                             "VALUES (?, ?, 0, ?)")));
        for (int i = 0; i < receipts; ++i) {
            query.addBindValue(QStringLiteral("ADM-2025-%1").arg(i % 200 + 1, 3, 10, QLatin1Char('0')));
            query.addBindValue(500 + i % 7 * 100);
            query.addBindValue(QDate(2025, 4, 1).addDays(i / 5).toString(Qt::ISODate));
            QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        }
        QVERIFY(db.commit());
    }
    removeConnection();
}

// A database of the program's own with one class in it, left closed.
void seedDatabase(const QString &folder)
{
    AppPaths::setDataDirectoryForTests(folder);
    QVERIFY(openStartupDatabase());
    QVERIFY(QSqlQuery(takeConnection()).exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 7', 'C7')")));
    removeConnection();
}


// A whole start on the program's folder, as the program makes one (the
// start's rows, the mark), ended as the program ends: the file afterwards
// needs nothing of the next start.
void prepareWithItsRows()
{
    ScriptedPrompts prompts;
    int exitCode = 99;
    delete startQuillmere(application(), &exitCode);
    QCOMPARE(exitCode, 0);
    QVERIFY(closeSchoolFile().isEmpty());
    removeConnection();
}

// Which top-level windows start-up shows, in order, and what the start-up
// window said each time it was shown or changed.
class ShownWindows : public QObject
{
public:
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }

    QStringList order;              // "progress" or "main", as each was shown
    QStringList titles;             // the start-up window's title each time it was shown
    int stepCount = -1;             // the bar's maximum when it counted steps
    int stepsDone = -1;             // the bar's value when the window went
    std::function<void()> onProgressShown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->isWindow()) {
            if (qobject_cast<MainWindow *>(watched))
                order << QStringLiteral("main");
            else if (watched->objectName() == QLatin1String("startupProgressWindow")) {
                order << QStringLiteral("progress");
                titles << watched->findChild<QLabel *>(QStringLiteral("lblStartupTitle"))->text();
                if (onProgressShown)
                    QTimer::singleShot(0, onProgressShown);
            }
        }
        if (watched->objectName() == QLatin1String("startupProgressWindow") && event->type() == QEvent::Hide) {
            auto *bar = watched->findChild<QProgressBar *>(QStringLiteral("progressStartup"));
            stepCount = bar->maximum();
            stepsDone = bar->value();
        }
        return QObject::eventFilter(watched, event);
    }
};

// The ways the program ends, each run in a process of its own.
const char kProgramOption[] = "--run-the-program";
// Before each box the child process showed, on its output.
const char kBoxMark[] = "== box ==";
const QString kQuit = QStringLiteral("quit");
const QString kLogout = QStringLiteral("logout wipe");
const QString kRestore = QStringLiteral("restore");
const QString kLockDismissed = QStringLiteral("lock dismissed");
const QString kStartStopped = QStringLiteral("start stopped");
// Ended by a signal, as set-up tells an office to stop the program on a
// virtual display (Ctrl+C, kill) and as a closed terminal does.
const QString kInterrupted = QStringLiteral("Ctrl+C");
const QString kKilled = QStringLiteral("kill");
const QString kHungUp = QStringLiteral("terminal closed");
// `kill` while start-up waits for another desk's lock.
const QString kKilledWhileWaiting = QStringLiteral("kill while waiting");
// A day's work that outgrows the disk's room (given in bytes), then quit.
const QString kQuitOnAFullDisk = QStringLiteral("quit on a full disk");
// The rows of that day's work.
constexpr int kClassesOfAFullDay = 2000;
// A morning of saves, each committed on its own, then `kill -9` half way
// through the next save: the log with the morning's records stays beside
// the file, as after a power cut.
const QString kKilledMidSave = QStringLiteral("kill -9 mid-save");
// A restore of the backup given, `kill -9` once its copies are written but
// before the safety copy has its name.
const QString kRestoreKilled = QStringLiteral("restore, kill -9 part way");
// The morning's saves.
constexpr int kSavesOfAMorning = 300;
// A restore ended by a signal sent as the operator confirms it, of a backup
// that is restored or, for the last, refused.
const QString kRestoreInterrupted = QStringLiteral("restore, Ctrl+C during it");
const QString kRestoreSignalKilled = QStringLiteral("restore, kill during it");
const QString kRestoreHungUp = QStringLiteral("restore, terminal closed during it");
const QString kRefusedRestoreKilled = QStringLiteral("refused restore, kill during it");

// The signal such an ending sends during the restore; 0 for the others.
int signalDuringRestore(const QString &ending)
{
    if (ending == kRestoreInterrupted)
        return SIGINT;
    if (ending == kRestoreSignalKilled || ending == kRefusedRestoreKilled)
        return SIGTERM;
    return ending == kRestoreHungUp ? SIGHUP : 0;
}

// The child's boxes. With a signal, it is sent as the operator says Yes to
// the restore, and every box after that takes it as a modal box does, in
// an event loop of its own, before the restore has ended.
class ChildPrompts : public ScriptedPrompts
{
public:
    explicit ChildPrompts(int signalDuringRestore)
        : m_signal(signalDuringRestore)
    {
    }

    QMessageBox::StandardButton message(QMessageBox::Icon icon, QWidget *parent, const QString &title,
                                        const QString &text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        const QMessageBox::StandardButton answer =
            ScriptedPrompts::message(icon, parent, title, text, buttons, defaultButton);
        if (m_signal != 0 && title == QLatin1String("Destructive Overwrite Notice"))
            ::kill(::getpid(), m_signal);
        else if (m_signal != 0)
            QCoreApplication::processEvents();
        return answer;
    }

private:
    int m_signal;
};

// Sends the signal as soon as start-up's window shows that it waits.
class SignalWhenWaiting : public QObject
{
public:
    SignalWhenWaiting() { qApp->installEventFilter(this); }
    ~SignalWhenWaiting() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("startupProgressWindow"))
            ::kill(::getpid(), SIGTERM);
        return QObject::eventFilter(watched, event);
    }
};

MainWindow *theMainWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<MainWindow *>(widget))
            return window;
    return nullptr;
}

// The child process: the whole program (runQuillmere) on the folder, a
// day's work once the main window is up, on the shared connection and on the
// ledger heads' own, then the ending. Returns the program's exit status.
int runTheProgram(QApplication &app, const QStringList &arguments)
{
    const QString folder = arguments.value(2);
    const QString ending = arguments.value(3);
    const QString extra = arguments.value(4);
    AppPaths::setDataDirectoryForTests(folder);
    ChildPrompts prompts(signalDuringRestore(ending));   // the lock, unscripted, is dismissed
    if (ending == kStartStopped)
        setStartupPageLimitForTests(extra.toInt());
    std::optional<SignalWhenWaiting> signalWhenWaiting;
    if (ending == kKilledWhileWaiting)
        signalWhenWaiting.emplace();
    std::optional<SqliteDiskRoom> fullDisk;
    if (ending == kQuitOnAFullDisk)
        fullDisk.emplace(extra.toLongLong());
    QTimer::singleShot(0, &app, [&] {
        MainWindow *window = theMainWindow();
        if (!window)
            return QCoreApplication::exit(90);
        window->triggerAccountLedgerMaster();
        QSqlQuery shared(QSqlDatabase::database(QLatin1String(kMainConnection), false));
        QSqlQuery accounts(QSqlDatabase::database(QStringLiteral("school_accounts_db"), false));
        if (!shared.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 7', 'C7')"))
            || !accounts.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 8', 'C8')")))
            return QCoreApplication::exit(91);
        shared.finish();
        accounts.finish();
        if (ending == kQuitOnAFullDisk) {
            // Room in the log, none for the file to grow by when it is
            // folded back.
            QSqlDatabase db = QSqlDatabase::database(QLatin1String(kMainConnection), false);
            if (!db.transaction() || !shared.prepare(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES (?, ?)")))
                return QCoreApplication::exit(92);
            for (int i = 0; i < kClassesOfAFullDay; ++i) {
                shared.addBindValue(QStringLiteral("Evening class %1 ").arg(i) + QString(60, QLatin1Char('x')));
                shared.addBindValue(QStringLiteral("EV%1").arg(i));
                if (!shared.exec())
                    return QCoreApplication::exit(93);
            }
            if (!db.commit())
                return QCoreApplication::exit(94);
        }
        if (ending == kKilledMidSave) {
            for (int i = 0; i < kSavesOfAMorning; ++i) {
                if (!shared.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Morning %1', 'M%1')")
                                     .arg(i)))
                    return QCoreApplication::exit(95);
            }
            QSqlDatabase db = QSqlDatabase::database(QLatin1String(kMainConnection), false);
            if (!db.transaction()
                || !shared.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Unsaved', 'U1')")))
                return QCoreApplication::exit(96);
            ::kill(::getpid(), SIGKILL);
        }
        if (ending == kQuit || ending == kQuitOnAFullDisk) {
            // As the office ends the day: every window closed, the main
            // window last.
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (widget->isVisible() && widget != window)
                    widget->close();
            window->close();
        } else if (ending == kLogout) {
            prompts.answerButton(QMessageBox::Yes);
            window->triggerLogout();
        } else if (ending == kInterrupted || ending == kKilled || ending == kHungUp) {
            ::kill(::getpid(), ending == kInterrupted ? SIGINT : ending == kKilled ? SIGTERM : SIGHUP);
        } else if (ending == kRestore || ending == kRestoreKilled || signalDuringRestore(ending) != 0) {
            if (ending == kRestoreKilled)
                DatabaseMaintenance::setBeforeCopyIsNamedForTests([] { ::kill(::getpid(), SIGKILL); });
            prompts.answerFile(extra);
            prompts.answerButton(QMessageBox::Yes);
            window->triggerDatabaseRestore();
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *desk = qobject_cast<databaserestore *>(widget))
                    desk->findChild<QPushButton *>(QStringLiteral("btnExecuteRestore"))->click();
        }
    });
    const int status = runQuillmere(app);
    // The boxes the program showed, for the test to read.
    for (const RecordedPrompt &box : prompts.messages())
        std::printf("%s\n%s\n%s\n", kBoxMark, qPrintable(box.title), qPrintable(box.text));
    std::fflush(stdout);
    return status;
}

// Runs the program in a child process; its exit status, or -99 when it did
// not end normally (a crash, a kill). The boxes it showed, each its title and text, go to
// *boxes.
int exitStatusOfTheProgram(const QString &folder, const QString &ending, const QString &extra = QString(),
                           QStringList *boxes = nullptr)
{
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QCoreApplication::applicationFilePath(),
                  {QLatin1String(kProgramOption), folder, ending, extra});
    if (!program.waitForFinished(-1) || program.exitStatus() != QProcess::NormalExit) {
        program.kill();
        program.waitForFinished();
        return -99;
    }
    const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());
    if (boxes) {
        const QStringList shown = output.split(QLatin1String(kBoxMark) + QLatin1Char('\n'));
        for (int index = 1; index < shown.size(); ++index)
            *boxes << shown.at(index).trimmed();
    }
    return qint8(program.exitCode());   // -1 arrives as 255
}

// The rows of a query on a copy of the database file alone, without any
// side file of it: what a copy of the file taken by hand would hold.
QList<QStringList> rowsInFileAlone(const QString &path, const QString &sql)
{
    QTemporaryDir elsewhere;
    const QString copy = QDir(elsewhere.path()).filePath(QStringLiteral("copy.db"));
    if (!QFile::copy(path, copy))
        return {{QStringLiteral("no copy")}};
    QList<QStringList> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("file alone"));
        db.setDatabaseName(copy);
        QSqlQuery query(db);
        if (!db.open() || !query.exec(sql))
            rows << QStringList{QStringLiteral("unreadable: ") + query.lastError().text()};
        while (query.next()) {
            QStringList row;
            for (int column = 0; column < query.record().count(); ++column)
                row << query.value(column).toString();
            rows << row;
        }
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("file alone"));
    return rows;
}

// The statements the database reset console of earlier versions made its
// tables anew with, by table.
const QMap<QString, QString> &resetConsoleStatements()
{
    static const QMap<QString, QString> statements{
        {QStringLiteral("student_admissions"),
         QStringLiteral("CREATE TABLE student_admissions (id INTEGER PRIMARY KEY AUTOINCREMENT, admission_date TEXT, "
                        "admission_no TEXT UNIQUE, class_name TEXT, section_name TEXT, roll_number TEXT, "
                        "academic_year TEXT, student_name TEXT, dob TEXT, gender TEXT, blood_group TEXT, caste TEXT, "
                        "aadhar_card TEXT, father_name TEXT, occupation TEXT, mother_name TEXT, emergency_no TEXT, "
                        "email_address TEXT, address TEXT, permanent_address TEXT, passing_year TEXT, "
                        "previous_school TEXT, previous_class TEXT, passing_percentage TEXT, grade TEXT, "
                        "tc_number TEXT)")},
        {QStringLiteral("marks_entry"),
         QStringLiteral("CREATE TABLE marks_entry (id INTEGER PRIMARY KEY AUTOINCREMENT, student_id TEXT, "
                        "subject_name TEXT, exam_type TEXT, obtained_marks REAL, max_marks REAL)")},
        {QStringLiteral("subjects"),
         QStringLiteral("CREATE TABLE subjects (id INTEGER PRIMARY KEY AUTOINCREMENT, subject_name TEXT, "
                        "subject_code TEXT)")},
    };
    return statements;
}

// A row such a table can hold, by table.
QString resetConsoleRow(const QString &table)
{
    if (table == QLatin1String("student_admissions"))
        return QStringLiteral("INSERT INTO student_admissions (admission_no, student_name, class_name) "
                              "VALUES ('ADM-1', 'Asha', 'Class 7')");
    if (table == QLatin1String("marks_entry"))
        return QStringLiteral("INSERT INTO marks_entry (student_id, subject_name, exam_type, obtained_marks, max_marks) "
                              "VALUES ('ADM-1', 'English', 'Half Yearly', 71, 100)");
    return QStringLiteral("INSERT INTO subjects (subject_name, subject_code) VALUES ('English', 'ENG')");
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
    void fileHoldingNoSchoolIsLeftAsItWas_data();
    void fileHoldingNoSchoolIsLeftAsItWas();
    void tablesOfAnEarlierVersionLackingWhatTheStartAddsAreASchool();
    void columnsTheStartLooksForAreThoseTheProgramReads();
    void tablesTheResetConsoleLeftAreMadeAnewOrRefusedInWords_data();
    void tablesTheResetConsoleLeftAreMadeAnewOrRefusedInWords();
    void failedTableCreationIsLoggedAndStartGoesOn();
    void applicationFontAndStyleSheetAreInstalled();
    void firstStartOnAnOlderFileShowsPreparingBeforeTheMainWindow();
    void firstStartOnAnOlderFileLeavesNoLargeLogBehind();
    void moneyScreensOfferTheSeededHeadsFromTheFirstStart();
    void startUnderAHeldLockWaitsSayingWhyThenOpens_data();
    void startUnderAHeldLockWaitsSayingWhyThenOpens();
    void fullDiskStopsTheStartSayingSoAndKeepsTheFileAsItWas_data();
    void fullDiskStopsTheStartSayingSoAndKeepsTheFileAsItWas();
    void fullDiskAnywhereInThePreparationKeepsNoneOfIt_data();
    void fullDiskAnywhereInThePreparationKeepsNoneOfIt();
    void fullDiskAtTheCommitIsToldAsAFullDisk_data();
    void fullDiskAtTheCommitIsToldAsAFullDisk();
    void everyEndingLeavesTheRecordsInTheFileAlone_data();
    void everyEndingLeavesTheRecordsInTheFileAlone();
    void firstStartOfAnEarlierFileOnAFullDiskSaysWhatIsTrue();
    void endThatCannotFoldTheLogBackSaysSo();
    void diskWithoutRoomForTheLogsIndexIsToldAsFull();
    void firstStartOnASmallRealDiskNeverDamagesTheFile();
    void startAfterACrashOnANearlyFullDiskSaysWhatIsTrue_data();
    void startAfterACrashOnANearlyFullDiskSaysWhatIsTrue();
    void signalWhileWaitingForAnotherDeskEndsTheStartAtOnce();
    void startOnAPreparedFileChangesNothingInIt();
    void restoreKilledPartWayLeavesNothingTheNextStartKeeps();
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
    // Everything the screens, books and statements read is there before
    // any screen is opened: every table, index and trigger, counted in the
    // file itself.
    QCOMPARE(objectsInFile(fixture, QStringLiteral("table")), (QStringList{
        "account_entries", "account_heads", "account_vouchers", "accounts", "app_settings", "canteen_items",
        "canteen_transactions", "class_teacher_assignments", "class_timetables", "classes", "exam_schedules",
        "fee_dues_begun", "fee_dues_pending", "fee_dues_replaced", "fee_dues_replaced_lines", "fee_dues_replaced_students",
        "fee_dues_totals", "fee_master", "fee_receipt_items", "fee_receipt_replaced",
        "fee_receipt_totals", "fee_receipts", "fee_structure_carts", "fee_structure_master", "fee_structure_particulars", "fee_student_dues",
        "gateway_settings", "institution_profile", "issued_tcs", "ledger_fee_replaced", "ledger_header_replaced",
        "ledger_line_replaced", "ledger_running_totals", "ledger_transactions", "marks_entry", "marks_entry_set_aside",
        "monthly_salary_generation", "salary_setup", "schema_mark", "sections_table",
        "staff_advance", "staff_attendance", "staff_exit", "staff_leaves", "staff_master", "student_admissions",
        "student_counts", "student_replaced", "student_sessions", "student_sessions_replaced",
        "subject_teacher_mapping", "subjects", "transport_log",
        "voucher_details", "voucher_headers"}));
    QCOMPARE(objectsInFile(fixture, QStringLiteral("index")), (QStringList{
        "idx_fee_dues_pending_pair", "idx_fee_receipt_items_receipt_id", "idx_fee_receipts_admission_key_session",
        "idx_fee_receipts_admission_no", "idx_fee_receipts_date",
        "idx_fee_receipts_date_nocase", "idx_fee_receipts_date_paid", "idx_fee_receipts_day",
        "idx_fee_receipts_paid_amount", "idx_fee_receipts_ref_numbered",
        "idx_fee_structure_master_head", "idx_marks_entry_session_class",
        "idx_marks_entry_student", "idx_marks_entry_upper_student_id", "idx_monthly_salary_staff",
        "idx_student_admissions_admission_key", "idx_student_admissions_gender",
        "idx_student_sessions_admission_key_session", "idx_student_sessions_class",
        "idx_voucher_details_account_lines",
        "idx_voucher_details_voucher_amounts", "idx_voucher_details_voucher_line", "idx_voucher_headers_date",
        "idx_voucher_headers_date_number", "idx_voucher_headers_day", "idx_voucher_headers_number_date"}));
    QCOMPARE(objectsInFile(fixture, QStringLiteral("trigger")), (QStringList{
        "fee_receipts_totals_paid_after_delete", "fee_receipts_totals_paid_after_insert",
        "fee_receipts_totals_paid_after_update", "fee_receipts_totals_paid_before_insert",
        "fee_receipts_totals_paid_before_update",
        "fee_session_dues_cart_after_delete", "fee_session_dues_cart_after_insert", "fee_session_dues_cart_after_update",
        "fee_session_dues_line_after_delete", "fee_session_dues_line_after_insert", "fee_session_dues_line_after_update",
        "fee_session_dues_line_before_insert", "fee_session_dues_pending_begun", "fee_session_dues_pending_deferred",
        "fee_session_dues_receipt_after_delete",
        "fee_session_dues_receipt_after_insert", "fee_session_dues_receipt_after_update",
        "fee_session_dues_receipt_before_insert", "fee_session_dues_receipt_before_update",
        "fee_session_dues_record_after_delete", "fee_session_dues_record_after_insert",
        "fee_session_dues_record_after_update", "fee_session_dues_row_after_delete", "fee_session_dues_row_after_insert",
        "fee_session_dues_student_after_delete", "fee_session_dues_student_after_insert",
        "fee_session_dues_student_after_update", "fee_session_dues_student_before_insert",
        "fee_session_dues_student_before_update", "fee_structure_carts_after_delete", "fee_structure_carts_after_insert",
        "fee_structure_carts_after_update",
        "ledger_totals_fees_after_delete", "ledger_totals_fees_after_insert", "ledger_totals_fees_after_update",
        "ledger_totals_fees_before_insert", "ledger_totals_fees_before_update", "ledger_totals_headers_after_delete",
        "ledger_totals_headers_after_insert", "ledger_totals_headers_after_update",
        "ledger_totals_headers_before_insert", "ledger_totals_headers_before_update",
        "ledger_totals_lines_after_delete", "ledger_totals_lines_after_insert", "ledger_totals_lines_after_update",
        "ledger_totals_lines_before_insert", "ledger_totals_lines_before_update", "ledger_totals_months_insert",
        "ledger_totals_months_update", "marks_entry_session_placed", "student_counts_after_delete",
        "student_counts_after_insert", "student_counts_after_update", "student_counts_before_insert",
        "student_counts_before_update", "student_sessions_after_delete", "student_sessions_after_insert",
        "student_sessions_after_update", "student_sessions_before_insert", "student_sessions_gone_after_insert"}));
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

enum class Unusable {
    NotADatabase,
    DamagedSchemaPage,
    ReadOnlyFile,
    ReadOnlyFolder,
    FolderOfAnotherUser,
    // A file this version prepared, with the start's rows: its start writes
    // nothing, and finds the same trouble all the same.
    ReadOnlyPreparedFile,
    ReadOnlyPreparedFolder,
};

void TestStartup::unusableDatabaseIsAnOpenFailure_data()
{
    using StartupPreparation::Trouble;
    QTest::addColumn<Unusable>("cause");
    QTest::addColumn<QString>("driverText");
    // What the words under the driver's text say happened, and what to do.
    QTest::addColumn<Trouble>("trouble");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("not a database")
        << Unusable::NotADatabase << "not a database" << Trouble::NotADatabase
        << QStringList{"The school file is not a database", "Restore the latest backup", "Utilities > Restore"};
    // The page that lists the file's tables is written over.
    QTest::newRow("damaged schema page")
        << Unusable::DamagedSchemaPage << "malformed" << Trouble::Damaged
        << QStringList{"The school file is damaged", "Restore the latest backup", "Utilities > Restore"};
    QTest::newRow("read-only file") << Unusable::ReadOnlyFile << "readonly" << Trouble::FileReadOnly
                                    << QStringList{"The school file is read-only", "Allow writing to the file"};
    QTest::newRow("read-only folder")
        << Unusable::ReadOnlyFolder << "" << Trouble::FolderNotWritable
        << QStringList{"The folder that holds the school file cannot be written to",
                       "Allow this user account to write to that folder"};
    // The file may be written, its folder not: the log cannot be made
    // beside it. Not the read-only file's words, which send the office to
    // the file's read-only mark.
    QTest::newRow("folder of another user, the file writable")
        << Unusable::FolderOfAnotherUser << "readonly" << Trouble::FolderNotWritable
        << QStringList{"The folder that holds the school file cannot be written to",
                       "Allow this user account to write to that folder"};
    QTest::newRow("read-only file this version prepared")
        << Unusable::ReadOnlyPreparedFile << "readonly" << Trouble::FileReadOnly
        << QStringList{"The school file is read-only", "Allow writing to the file"};
    QTest::newRow("read-only folder of a file this version prepared")
        << Unusable::ReadOnlyPreparedFolder << "" << Trouble::FolderNotWritable
        << QStringList{"The folder that holds the school file cannot be written to",
                       "Allow this user account to write to that folder"};
    // A lock another desk holds is no failure: see startUnderAHeldLockWaitsSayingWhyThenOpens.
}

// A file the program can open but not use must not give a main window with
// empty figures that looks like a new school: it is an open failure.
void TestStartup::unusableDatabaseIsAnOpenFailure()
{
    QFETCH(Unusable, cause);
    QFETCH(QString, driverText);
    QFETCH(StartupPreparation::Trouble, trouble);
    QFETCH(QStringList, words);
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
    const bool prepared = cause == Unusable::ReadOnlyPreparedFile || cause == Unusable::ReadOnlyPreparedFolder;
    if (prepared)
        prepareWithItsRows();
    if (cause == Unusable::DamagedSchemaPage) {
        // Past the file's 100-byte header, page 1 holds the list of tables.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(100));
        file.write(QByteArray(1000, 'Z'));
        file.close();
    }
    if (cause == Unusable::ReadOnlyFile || cause == Unusable::ReadOnlyFolder || prepared) {
        const QString target = cause == Unusable::ReadOnlyFile || cause == Unusable::ReadOnlyPreparedFile ? path : folder;
        if (!setUnwritable(target, true))
            QSKIP("This file system cannot make a file unwritable.");
        writable.paths << target;
    }
    if (cause == Unusable::FolderOfAnotherUser) {
        // Everybody may write the file and reach the folder; only the
        // folder's owner may write in it (as root the start works as
        // another user, below).
        const bool root = ::geteuid() == 0;
        for (const QString &reachable : {fixture.directory(), folder})
            QVERIFY(::chmod(QFile::encodeName(reachable).constData(), root ? 0755 : 0555) == 0);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0666) == 0);
        if (!root)
            writable.paths << folder;
    }
    const QStringList filesBefore = filesIn(folder);
    const QByteArray bytesBefore = fileBytes(path);
    AppPaths::setDataDirectoryForTests(folder);

    ScriptedPrompts prompts;
    int exitCode = 99;
    MainWindow *window = nullptr;
    {
        std::optional<AsAnotherUser> anotherUser;
        if (cause == Unusable::FolderOfAnotherUser)
            anotherUser.emplace();
        window = startQuillmere(application(), &exitCode);
    }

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
    // The driver's words alone tell a clerk nothing: under them the box says
    // what happened and what to do, as the cause was told by its code.
    if (trouble == StartupPreparation::Trouble::None) {
        QVERIFY2(!error.contains(QLatin1Char('\n')), qPrintable(box.text));
    } else {
        QVERIFY2(box.text.endsWith(QStringLiteral("\n\n") + StartupPreparation::troubleText(trouble, path)),
                 qPrintable(box.text));
        for (const QString &phrase : words)
            QVERIFY2(box.text.contains(phrase), qPrintable(box.text));
    }
    QVERIFY(!QSqlDatabase::contains(QLatin1String(kMainConnection)));

    // Nothing was left beside the file, nothing in it was changed, and once
    // the cause is gone the next start opens the same records.
    QCOMPARE(filesIn(folder), filesBefore);
    QCOMPARE(fileBytes(path), bytesBefore);
    if (cause == Unusable::NotADatabase || cause == Unusable::DamagedSchemaPage)
        return;
    for (const QString &target : std::as_const(writable.paths))
        QVERIFY(setUnwritable(target, false));
    prompts.clear();
    window = startQuillmere(application(), &exitCode);
    QVERIFY(window);
    QCOMPARE(exitCode, 0);
    QVERIFY(prompts.messages().isEmpty());
    QCOMPARE(fixture.rows(QStringLiteral("SELECT class_name FROM classes")), (QList<QStringList>{{"Class 7"}}));
}

enum class NoSchool { EmptyFile, OtherProgramsDatabase, OtherProgramsLoggedDatabase };

void TestStartup::fileHoldingNoSchoolIsLeftAsItWas_data()
{
    using StartupPreparation::Trouble;
    QTest::addColumn<NoSchool>("file");
    QTest::addColumn<QStringList>("tables");
    QTest::addColumn<Trouble>("trouble");
    // What the box says it found, after "Error: ".
    QTest::addColumn<QString>("found");
    const QStringList recipes{QStringLiteral("CREATE TABLE recipes (id INTEGER PRIMARY KEY, name TEXT)"),
                              QStringLiteral("INSERT INTO recipes (name) VALUES ('Upma')")};
    // A school's copy that came out empty.
    QTest::newRow("empty file") << NoSchool::EmptyFile << QStringList() << Trouble::EmptyFile
                                << "The file is empty (0 bytes).";
    // Another program's file under the school file's name, as programs keep
    // them: with a rollback journal, or with a write-ahead log.
    QTest::newRow("another program's database") << NoSchool::OtherProgramsDatabase << recipes << Trouble::NotASchool
                                                << "The file holds none of a school's tables.";
    QTest::newRow("another program's database with a write-ahead log")
        << NoSchool::OtherProgramsLoggedDatabase << recipes << Trouble::NotASchool
        << "The file holds none of a school's tables.";
    // A table named like one of the school's is no school: once taken for
    // one, 39 tables were added and the program ran on classes without
    // class_name.
    QTest::newRow("another program's database with a table named like the school's")
        << NoSchool::OtherProgramsDatabase
        << recipes + QStringList{QStringLiteral("CREATE TABLE classes (id INTEGER PRIMARY KEY, title TEXT, teacher TEXT)"),
                                 QStringLiteral("INSERT INTO classes (title, teacher) VALUES ('Algebra', 'Rao')")}
        << Trouble::NotASchool
        << "The file lacks what every school's file holds: the tables institution_profile, student_admissions, "
           "fee_receipts; the columns class_code, class_name of the table classes.";
    // Every table of a school, one without a column the program reads (and
    // does not add to an older file): no screen could read its classes.
    QTest::newRow("a school's tables, one without a column the program reads")
        << NoSchool::OtherProgramsLoggedDatabase
        << QStringList{QLatin1String(Schema::InstitutionProfile), QLatin1String(Schema::StudentAdmissions),
                       QLatin1String(Schema::FeeReceipts),
                       QStringLiteral("CREATE TABLE classes (id INTEGER PRIMARY KEY AUTOINCREMENT, class_name TEXT)")}
        << Trouble::NotASchool << "The file lacks what every school's file holds: the column class_code of the table classes.";
}

// A file that holds no school is not turned into one (an empty copy shown
// as a fresh school, the school's tables added to another program's file):
// the start says what it found and what to do, changes nothing, and ends as
// for a file it cannot open.
void TestStartup::fileHoldingNoSchoolIsLeftAsItWas()
{
    QFETCH(NoSchool, file);
    QFETCH(QStringList, tables);
    QFETCH(StartupPreparation::Trouble, trouble);
    QFETCH(QString, found);
    TestDatabase fixture(false);
    const QString path = fixture.filePath();
    if (file == NoSchool::EmptyFile) {
        QVERIFY(QFile(path).open(QIODevice::WriteOnly));
    } else {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("recipes"));
        other.setDatabaseName(path);
        QVERIFY(other.open());
        QSqlQuery query(other);
        if (file == NoSchool::OtherProgramsLoggedDatabase)
            QVERIFY(query.exec(QStringLiteral("PRAGMA journal_mode = WAL")));
        for (const QString &statement : tables)
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
        query.finish();
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("recipes"));
    }
    const QStringList filesBefore = filesIn(fixture.directory());
    const QByteArray bytesBefore = fileBytes(path);

    ScriptedPrompts prompts;
    int exitCode = 99;
    MainWindow *window = startQuillmere(application(), &exitCode);

    QVERIFY(!window);
    QCOMPARE(exitCode, -1);
    QVERIFY(!anyMainWindow());
    QCOMPARE(prompts.messages().size(), 1);
    const RecordedPrompt box = prompts.lastMessage();
    QCOMPARE(box.title, QStringLiteral("Database Error"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.text, QStringLiteral("Failed to open database!\n\nPath: %1\nError: %2\n\n%3")
                           .arg(path, found, StartupPreparation::troubleText(trouble, path)));
    QVERIFY2(box.text.contains(QStringLiteral("Utilities > Restore")), qPrintable(box.text));
    QVERIFY(!QSqlDatabase::contains(QLatin1String(kMainConnection)));
    QCOMPARE(fileBytes(path), bytesBefore);
    QCOMPARE(filesIn(fixture.directory()), filesBefore);

    // The same again: the first start left nothing that makes the second
    // take the file for a school.
    prompts.clear();
    QVERIFY(!startQuillmere(application(), &exitCode));
    QCOMPARE(exitCode, -1);
    QCOMPARE(prompts.messages().size(), 1);
    QCOMPARE(fileBytes(path), bytesBefore);
}

// The columns the start adds to an older file's tables (the profile's
// banner, the receipts' numbering mark) may be missing: such a file is a
// school's, and gets them.
void TestStartup::tablesOfAnEarlierVersionLackingWhatTheStartAddsAreASchool()
{
    TestDatabase fixture(false);
    {
        QSqlDatabase db = takeConnection();
        QSqlQuery query(db);
        for (const QString &statement :
             {QStringLiteral("CREATE TABLE institution_profile (id INTEGER PRIMARY KEY CHECK (id = 1), inst_name TEXT, "
                             "tagline TEXT, affiliation TEXT, contact_no TEXT, email TEXT, website TEXT, address TEXT, "
                             "current_session TEXT, principal_name TEXT, logo_path TEXT)"),
              QString::fromLatin1(Schema::StudentAdmissions), QString::fromLatin1(Schema::Classes),
              QString::fromLatin1(Schema::FeeReceipts),
              QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 7', 'C7')")})
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
    }
    removeConnection();

    ScriptedPrompts prompts;
    int exitCode = 99;
    MainWindow *window = startQuillmere(application(), &exitCode);
    QVERIFY(window);
    QVERIFY(prompts.messages().isEmpty());
    delete window;
    QCOMPARE(fixture.rows(QStringLiteral("SELECT class_name FROM classes")), (QList<QStringList>{{"Class 7"}}));
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('institution_profile') "
                                           "WHERE name IN ('banner_text', 'banner_path', 'access_code')"))
                 .toInt(),
             3);
}

// The start looks for the columns by a list of its own, without building the
// program's schema: the list names what the program's schema work makes and
// reads, no column more or less, so that a new column the program reads is
// looked for too.
void TestStartup::columnsTheStartLooksForAreThoseTheProgramReads()
{
    registerProgramSchema();
    for (const QString &table : DatabaseMaintenance::programTables())
        QCOMPARE(SchoolFile::columnsRead(table), DatabaseMaintenance::programTableColumns(table));
}

void TestStartup::tablesTheResetConsoleLeftAreMadeAnewOrRefusedInWords_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("holdsRows");
    for (const QString &table : resetConsoleStatements().keys()) {
        QTest::newRow(qPrintable(table + QStringLiteral(", empty"))) << table << false;
        QTest::newRow(qPrintable(table + QStringLiteral(", with rows"))) << table << true;
    }
}

// The reset console of earlier versions made student_admissions, marks_entry
// and subjects anew with columns of its own, which no screen can write a row
// into. Such a file was refused as another program's (student_admissions),
// or started and failed on its first merit list (marks_entry). An empty one
// is made anew under the program's definition in the start's transaction,
// the school's records kept; one that holds rows is refused in words that
// call the file the school's own and name the table, and is left as it was.
void TestStartup::tablesTheResetConsoleLeftAreMadeAnewOrRefusedInWords()
{
    QFETCH(QString, table);
    QFETCH(bool, holdsRows);
    TestDatabase fixture(false);
    const QString path = fixture.filePath();
    QVERIFY(openStartupDatabase());
    QVERIFY(Schema::makeProgramRecords(takeConnection()));
    const QStringList preparedSchema = schemaOfFile(takeConnection());
    const QString tableSql = QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'").arg(table);
    const QList<QStringList> programDefinition = fixture.rows(tableSql);
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, paid_amount, date) "
                                        "VALUES ('ADM-1', 1500, '2026-04-02')")));
    QVERIFY(fixture.exec(QStringLiteral("DROP TABLE %1").arg(table)));
    QVERIFY(fixture.exec(resetConsoleStatements().value(table)));
    QVERIFY(fixture.exec(resetConsoleRow(table)));
    if (!holdsRows)
        QVERIFY(fixture.exec(QStringLiteral("DELETE FROM %1").arg(table)));
    removeConnection();
    const QByteArray bytesBefore = fileBytes(path);
    const QStringList filesBefore = filesIn(fixture.directory());

    ScriptedPrompts prompts;
    int exitCode = 99;
    MainWindow *window = startQuillmere(application(), &exitCode);
    if (!holdsRows) {
        QVERIFY2(window, qPrintable(prompts.lastMessage().text));
        QVERIFY(prompts.messages().isEmpty());
        delete window;
        QCOMPARE(fixture.rows(tableSql), programDefinition);
        QCOMPARE(schemaOfFile(fixture.db()), preparedSchema);
        QCOMPARE(fixture.count(QStringLiteral("fee_receipts")), 1);
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_sequence WHERE name = '%1'").arg(table)).toInt(), 0);
        // What the screens read of it is there: the merit list's class.
        QVERIFY(fixture.exec(QStringLiteral("SELECT m.class_name FROM marks_entry m JOIN subjects s "
                                            "ON s.class_name = m.class_name JOIN student_admissions a "
                                            "ON a.admission_no = m.student_id AND a.class = m.class_name")));
        // And a backup of the file is the program's own.
        bool ok = false;
        QCOMPARE(DatabaseMaintenance::foreignSchemaObjects(fixture.db(), &ok), QStringList());
        QVERIFY(ok);
        return;
    }
    QVERIFY(!window);
    QCOMPARE(exitCode, -1);
    QCOMPARE(prompts.messages().size(), 1);
    const RecordedPrompt box = prompts.lastMessage();
    QCOMPARE(box.title, QStringLiteral("Database Error"));
    QCOMPARE(box.text, QStringLiteral("Failed to open database!\n\nPath: %1\nError: In the file, the table %2 has the "
                                      "columns the reset console made and holds rows.\n\n%3")
                           .arg(path, table,
                                StartupPreparation::troubleText(StartupPreparation::Trouble::ResetShapedRows, path)));
    for (const QString &phrase : {QStringLiteral("The file is this school's own"), QStringLiteral("(named above)"),
                                  QStringLiteral("move those rows out of that table"),
                                  QStringLiteral("a backup taken before that reset")})
        QVERIFY2(box.text.contains(phrase), qPrintable(box.text));
    QCOMPARE(fileBytes(path), bytesBefore);
    QCOMPARE(filesIn(fixture.directory()), filesBefore);
}

void TestStartup::failedTableCreationIsLoggedAndStartGoesOn()
{
    TestDatabase fixture(false);
    {
        QSqlDatabase db = takeConnection();
        // A school's file (its tables every school's file holds) with an
        // object named like a shared table that is not a table.
        for (const char *table : {Schema::InstitutionProfile, Schema::StudentAdmissions, Schema::Classes,
                                  Schema::FeeReceipts})
            QVERIFY(QSqlQuery(db).exec(QLatin1String(table)));
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE other (x)")));
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE INDEX transport_log ON other (x)")));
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

void TestStartup::firstStartOnAnOlderFileShowsPreparingBeforeTheMainWindow()
{
    // A file an earlier version wrote: the shared tables and their rows, none
    // of the indexes or running figures this version keeps.
    TestDatabase fixture(false);
    writeOlderFile(1);
    // Every index of the preparation, the running figures and the record of
    // the students' years.
    const int allSteps = int(kPreparedIndexes.size()) + 2;

    ScriptedPrompts prompts;
    int exitCode = 99;
    MainWindow *window = nullptr;
    {
        ShownWindows shown;
        window = startQuillmere(application(), &exitCode);
        QVERIFY(window);
        window->show();
        QCOMPARE(shown.order, (QStringList{"progress", "main"}));
        QCOMPARE(shown.titles, QStringList{StartupPreparation::titleText(StartupPreparation::Reason::Preparing)});
        // Every step was missing, and the bar counted each off.
        QCOMPARE(shown.stepCount, allSteps);
        QCOMPARE(shown.stepsDone, allSteps);
    }
    QVERIFY(prompts.messages().isEmpty());
    QVERIFY(StartupPreparation::pendingSteps(fixture.db()).isEmpty());
    const QStringList indexes = objectsInFile(fixture, QStringLiteral("index"));
    for (const QString &index : kPreparedIndexes)
        QVERIFY2(indexes.contains(index), qPrintable(index));
    QVERIFY(!QFile::exists(StartupPreparation::preparingMarkerPath(fixture.filePath())));
    delete window;

    // The next start finds the file prepared and shows the main window alone.
    removeConnection();
    ShownWindows shown;
    window = startQuillmere(application(), &exitCode);
    QVERIFY(window);
    window->show();
    QCOMPARE(shown.order, QStringList{"main"});
}

// The preparation builds its indexes over every receipt in one transaction,
// which SQLite writes through the log: tens of megabytes on a ten-year
// school, which the log file would keep, and every read of the session (and
// every start after a program that did not end cleanly) go through. The
// start folds it back into the file before the main window is built.
void TestStartup::firstStartOnAnOlderFileLeavesNoLargeLogBehind()
{
    TestDatabase fixture(false);
    writeOlderFile(60000);
    const QString log = fixture.filePath() + QStringLiteral("-wal");
    QVERIFY(!QFile::exists(log));

    ScriptedPrompts prompts;
    int exitCode = 99;
    MainWindow *window = startQuillmere(application(), &exitCode);
    QVERIFY(window);
    QVERIFY(prompts.messages().isEmpty());

    // While the program runs: the file alone holds the prepared indexes.
    QVERIFY2(QFileInfo(log).size() < (qint64(1) << 20), qPrintable(QString::number(QFileInfo(log).size())));
    QCOMPARE(rowsInFileAlone(fixture.filePath(),
                             QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'idx_fee_receipts_date'")),
             (QList<QStringList>{{"1"}}));
    delete window;
}

void TestStartup::moneyScreensOfferTheSeededHeadsFromTheFirstStart()
{
    TestDatabase fixture(false);
    ScriptedPrompts prompts;
    int exitCode = 99;
    MainWindow *window = startQuillmere(application(), &exitCode);
    QVERIFY(window);
    const QStringList seeded{QStringLiteral("Cash Account"), QStringLiteral("HDFC Bank Account"),
                             QStringLiteral("SBI Bank Account")};

    // Without the ledger head master ever opened: voucher entry's heads,
    // the staff advance's payment sources and the salary sheet's accounts.
    voucherentry entry;
    staffadvance advance;
    QStringList salaryAccounts;
    for (const PaymentSources::Source &source : PaymentSources::load(fixture.db()).sources)
        salaryAccounts << source.name;
    for (const QString &head : seeded) {
        QVERIFY2(ScreenTest::comboItems(ScreenTest::child<QComboBox>(&entry, "cmbAccountHead")).contains(head),
                 qPrintable(head));
        QVERIFY2(ScreenTest::child<QComboBox>(&advance, "cmbPaymentSource")->findData(head) > 0, qPrintable(head));
        QVERIFY2(salaryAccounts.contains(head), qPrintable(head));
    }
    QVERIFY(prompts.messages().isEmpty());
    delete window;

    // A start on a file that has them writes nothing: the ledger accounts
    // copy keeps its rows (a rebuild would give them new ids).
    const QList<QStringList> copy = fixture.rows(QStringLiteral("SELECT id, account_name FROM accounts ORDER BY id"));
    removeConnection();
    window = startQuillmere(application(), &exitCode);
    QVERIFY(window);
    delete window;
    QCOMPARE(fixture.rows(QStringLiteral("SELECT id, account_name FROM accounts ORDER BY id")), copy);

    // A seeded head renamed comes back at the next start, beside the renamed one.
    const int sbi = fixture.scalar(QStringLiteral("SELECT id FROM account_heads WHERE head_name = 'SBI Bank Account'")).toInt();
    LedgerStore::Head renamed;
    renamed.name = QStringLiteral("State Bank Current A/c");
    renamed.group = QStringLiteral("Bank Accounts");
    renamed.balanceType = QStringLiteral("Asset/Receivable (+)");
    QVERIFY(LedgerStore::saveHead(fixture.db(), sbi, renamed).ok);
    removeConnection();
    window = startQuillmere(application(), &exitCode);
    QVERIFY(window);
    delete window;
    for (const QString &name : seeded + QStringList{renamed.name})
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM accounts WHERE account_name = ?"), {name}).toInt(), 1);
}

void TestStartup::startUnderAHeldLockWaitsSayingWhyThenOpens_data()
{
    QTest::addColumn<bool>("exclusive");
    QTest::addColumn<bool>("otherStartPreparing");
    QTest::addColumn<int>("reason");
    QTest::newRow("another desk saving") << false << false << int(StartupPreparation::Reason::WaitingForOtherDesk);
    QTest::newRow("another desk holding the file alone")
        << true << false << int(StartupPreparation::Reason::WaitingForOtherDesk);
    QTest::newRow("another start preparing the file")
        << false << true << int(StartupPreparation::Reason::WaitingForPreparation);
}

// Another desk holds the write lock longer than the busy timeout: start-up
// says what it waits for, goes on waiting instead of ending, and opens the
// school once the lock is free (here: as soon as the window has said so).
void TestStartup::startUnderAHeldLockWaitsSayingWhyThenOpens()
{
    QFETCH(bool, exclusive);
    QFETCH(bool, otherStartPreparing);
    QFETCH(int, reason);
    TestDatabase fixture(false);
    seedDatabase(fixture.directory());
    const QString holderName = QStringLiteral("lock_holder");
    {
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holderName);
        holder.setDatabaseName(fixture.filePath());
        QVERIFY(holder.open());
        QSqlQuery lock(holder);
        if (exclusive)
            QVERIFY(lock.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")));
        QVERIFY2(lock.exec(exclusive ? QStringLiteral("BEGIN EXCLUSIVE") : QStringLiteral("BEGIN IMMEDIATE")),
                 qPrintable(lock.lastError().text()));
        QVERIFY(lock.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 8', 'C8')")));
    }
    QLockFile marker(StartupPreparation::preparingMarkerPath(fixture.filePath()));
    if (otherStartPreparing)
        QVERIFY(marker.tryLock(0));
    setStartupBusyTimeoutForTests(100);

    ScriptedPrompts prompts;
    ShownWindows shown;
    bool released = false;
    shown.onProgressShown = [&] {
        QSqlDatabase holder = QSqlDatabase::database(holderName, false);
        QSqlQuery(holder).exec(QStringLiteral("COMMIT"));
        holder.close();
        marker.unlock();
        released = true;
    };
    int exitCode = 99;
    MainWindow *window = startQuillmere(application(), &exitCode);
    setStartupBusyTimeoutForTests(-1);
    QSqlDatabase::removeDatabase(holderName);

    QVERIFY(released);
    QVERIFY(window);
    QCOMPARE(exitCode, 0);
    QVERIFY(prompts.messages().isEmpty());
    QCOMPARE(shown.titles.value(0), StartupPreparation::titleText(StartupPreparation::Reason(reason)));
    window->show();
    QCOMPARE(shown.order.first(), QStringLiteral("progress"));
    QCOMPARE(shown.order.last(), QStringLiteral("main"));
    // The other desk's save is there: start-up waited for it, not past it.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT class_name FROM classes ORDER BY id")),
             (QList<QStringList>{{"Class 7"}, {"Class 8"}}));
}

enum class FullDiskFile { Older, NewSchool, Prepared };

void TestStartup::fullDiskStopsTheStartSayingSoAndKeepsTheFileAsItWas_data()
{
    QTest::addColumn<FullDiskFile>("file");
    // The disk fills up half way through the preparation's growth.
    QTest::newRow("file of an earlier version") << FullDiskFile::Older;
    // The disk fills up among the shared tables.
    QTest::newRow("new school") << FullDiskFile::NewSchool;
    // Nothing to prepare: the write check finds no room.
    QTest::newRow("file of this version") << FullDiskFile::Prepared;
}

// A full disk (SQLite's page limit stands in for it) stops the start with
// words on screen, not warnings on the console; whatever the preparation had
// made is undone whole, and once there is room the next start prepares the
// file whole.
void TestStartup::fullDiskStopsTheStartSayingSoAndKeepsTheFileAsItWas()
{
    QFETCH(FullDiskFile, file);
    TestDatabase fixture(false);
    const QString folder = fixture.directory();
    const QString path = fixture.filePath();
    if (file == FullDiskFile::Older)
        writeOlderFile(3000);
    else if (file == FullDiskFile::Prepared)
        seedDatabase(folder);

    // What the whole preparation makes of this file, prepared on a copy.
    QTemporaryDir copyFolder;
    if (file != FullDiskFile::NewSchool)
        QVERIFY(QFile::copy(path, QDir(copyFolder.path()).filePath(QStringLiteral("quillmere.db"))));
    AppPaths::setDataDirectoryForTests(copyFolder.path());
    int exitCode = 99;
    delete startQuillmere(application(), &exitCode);
    QCOMPARE(exitCode, 0);
    const QStringList preparedSchema = schemaOfFile(takeConnection());
    const int preparedPages = pageCount(takeConnection());
    removeConnection();
    AppPaths::setDataDirectoryForTests(folder);

    // A new school has no file to look at (a look would make an empty one).
    const bool newSchool = file == FullDiskFile::NewSchool;
    const QStringList schemaBefore = newSchool ? QStringList() : schemaOfFile(fixture.db());
    const int receiptsBefore = file == FullDiskFile::Older ? fixture.count(QStringLiteral("fee_receipts")) : 0;
    const int pagesBefore = newSchool ? 0 : pageCount(fixture.db());
    removeConnection();
    const QStringList filesBefore = filesIn(folder);
    switch (file) {
    case FullDiskFile::Older:
        QVERIFY(preparedPages > pagesBefore + 20);
        setStartupPageLimitForTests(pagesBefore + (preparedPages - pagesBefore) / 2);
        break;
    case FullDiskFile::NewSchool:
        setStartupPageLimitForTests(10);
        break;
    case FullDiskFile::Prepared:
        setStartupPageLimitForTests(pagesBefore);
        break;
    }
    const int allSteps = int(kPreparedIndexes.size()) + 2; // with the running figures and the students' years

    ScriptedPrompts prompts;
    MainWindow *window = nullptr;
    {
        ShownWindows shown;
        window = startQuillmere(application(), &exitCode);
        setStartupPageLimitForTests(0);
        QVERIFY(!window);
        QCOMPARE(exitCode, -1);
        QVERIFY(!anyMainWindow());
        if (file == FullDiskFile::Older) {
            // The preparation had begun and stopped part way.
            QCOMPARE(shown.stepCount, allSteps);
            QVERIFY2(shown.stepsDone > 0 && shown.stepsDone < allSteps, qPrintable(QString::number(shown.stepsDone)));
        }
    }
    QCOMPARE(prompts.messages().size(), 1);
    const RecordedPrompt box = prompts.lastMessage();
    QCOMPARE(box.title, QStringLiteral("Database Error"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY2(box.text.startsWith(QStringLiteral("Failed to open database!\n\nPath: %1\nError: ").arg(path)),
             qPrintable(box.text));
    QVERIFY2(box.text.endsWith(QStringLiteral("\n\n")
                               + StartupPreparation::troubleText(StartupPreparation::Trouble::DiskFull, path)),
             qPrintable(box.text));
    for (const QString &phrase : {QStringLiteral("The disk that holds the school file is full"),
                                  QStringLiteral("Free space on that disk")})
        QVERIFY2(box.text.contains(phrase), qPrintable(box.text));
    // The progress window and its busy cursor went before the box came.
    QVERIFY(!box.busyCursor);
    QVERIFY(!QSqlDatabase::contains(QLatin1String(kMainConnection)));

    // Nothing of the preparation stayed, and nothing was left beside the file
    // (a new school's start may leave the file itself, empty of tables).
    QStringList filesAfter = filesIn(folder);
    if (newSchool)
        filesAfter.removeOne(QStringLiteral("quillmere.db"));
    if (!newSchool || QFile::exists(path))
        QCOMPARE(schemaOfFile(fixture.db()), schemaBefore);
    if (file == FullDiskFile::Older)
        QCOMPARE(fixture.count(QStringLiteral("fee_receipts")), receiptsBefore);
    removeConnection();
    QCOMPARE(filesAfter, filesBefore);
    // The mark goes with the preparation's transaction: a preparation
    // stopped part way leaves the file unmarked, so the next start prepares
    // it and does not take it as it is.
    if (!newSchool)
        QCOMPARE(markOfFile(path), file == FullDiskFile::Prepared ? SchemaMark::State::Current
                                                               : SchemaMark::State::Unvouched);

    // With room on the disk again the next start prepares the file whole.
    prompts.clear();
    {
        ShownWindows shown;
        window = startQuillmere(application(), &exitCode);
        QVERIFY(window);
        QCOMPARE(exitCode, 0);
        if (file == FullDiskFile::Older) {
            // All of it again: the stopped start kept no step.
            QCOMPARE(shown.stepCount, allSteps);
            QCOMPARE(shown.stepsDone, allSteps);
        }
    }
    QVERIFY(prompts.messages().isEmpty());
    delete window;
    QCOMPARE(schemaOfFile(fixture.db()), preparedSchema);
    if (file == FullDiskFile::Older)
        QCOMPARE(fixture.count(QStringLiteral("fee_receipts")), receiptsBefore);
    removeConnection();
    QCOMPARE(markOfFile(path), SchemaMark::State::Current);
}

void TestStartup::fullDiskAnywhereInThePreparationKeepsNoneOfIt_data()
{
    QTest::addColumn<bool>("olderFile");
    QTest::newRow("file of an earlier version") << true;
    QTest::newRow("new school") << false;
}

// The disk filling up at any point of the preparation: among the shared
// tables, the indexes, the running figures or a subsystem's own schema steps
// (which pass over a failed statement). Each start stops saying the disk is
// full and the file keeps nothing of the work; none goes on half prepared.
void TestStartup::fullDiskAnywhereInThePreparationKeepsNoneOfIt()
{
    QFETCH(bool, olderFile);
    TestDatabase fixture(false);
    const QString path = fixture.filePath();
    // A new school has no file yet.
    if (olderFile)
        writeOlderFile(3000);
    const QString pristine = QDir(fixture.directory()).filePath(QStringLiteral("pristine.db"));
    if (olderFile)
        QVERIFY(QFile::copy(path, pristine));
    const QStringList schemaBefore = olderFile ? schemaOfFile(fixture.db()) : QStringList();
    const int pagesBefore = olderFile ? pageCount(fixture.db()) : 0;
    removeConnection();

    // How far the preparation makes the file grow, and what it makes.
    QVERIFY(openStartupDatabase());
    const QStringList preparedSchema = schemaOfFile(takeConnection());
    const int preparedPages = pageCount(takeConnection());
    removeConnection();
    QVERIFY(preparedPages > pagesBefore + 20);

    // A dozen points spread over the growth, and its very last page.
    const int stride = (preparedPages - pagesBefore) / 12;
    QList<int> limits;
    for (int limit = std::max(1, pagesBefore + 1); limit < preparedPages; limit += stride)
        limits << limit;
    limits << preparedPages - 1;
    for (const int limit : std::as_const(limits)) {
        const QString where = QStringLiteral("room for %1 of %2 pages").arg(limit - pagesBefore).arg(preparedPages - pagesBefore);
        QFile::remove(path);
        QVERIFY(!olderFile || QFile::copy(pristine, path));
        ScriptedPrompts prompts;
        setStartupPageLimitForTests(limit);
        const bool opened = openStartupDatabase();
        setStartupPageLimitForTests(0);
        QVERIFY2(!opened, qPrintable(where));
        QCOMPARE(prompts.messages().size(), 1);
        QVERIFY2(prompts.lastMessage().text.endsWith(
                     StartupPreparation::troubleText(StartupPreparation::Trouble::DiskFull, path)),
                 qPrintable(where + QLatin1Char('\n') + prompts.lastMessage().text));
        // (What a new school's start leaves is looked at only where it left
        // a file: a look would make one.)
        if (QFile::exists(path))
            QVERIFY2(schemaOfFile(fixture.db()) == schemaBefore, qPrintable(where));
        // (A new file keeps the one page that names its journal mode.)
        if (olderFile)
            QVERIFY2(pageCount(fixture.db()) == pagesBefore, qPrintable(where));
        removeConnection();
    }

    QVERIFY(openStartupDatabase());
    QCOMPARE(schemaOfFile(takeConnection()), preparedSchema);
}

void TestStartup::fullDiskAtTheCommitIsToldAsAFullDisk_data()
{
    QTest::addColumn<int>("room");
    // Room for the page that names the file's journal mode and its journal,
    // not for the tables.
    QTest::newRow("room for the first page") << 40000;
    // Not even that: the start leaves an empty file, which the next start
    // must not take for a school's copy that came out empty.
    QTest::newRow("no room at all") << 0;
}

// A new school's tables wait in memory until the commit writes them: a disk
// that fills up there is told as a full disk, with what to do, not in the
// driver's words alone. Nothing of the school is kept, and once there is
// room the next start begins it.
void TestStartup::fullDiskAtTheCommitIsToldAsAFullDisk()
{
    QFETCH(int, room);
    TestDatabase fixture(false);
    const QString path = fixture.filePath();
    ScriptedPrompts prompts;
    int exitCode = 99;
    MainWindow *window = nullptr;
    {
        const SqliteDiskRoom fullDisk(room);
        window = startQuillmere(application(), &exitCode);
    }
    QVERIFY(!window);
    QCOMPARE(exitCode, -1);
    QCOMPARE(prompts.messages().size(), 1);
    const RecordedPrompt box = prompts.lastMessage();
    QCOMPARE(box.title, QStringLiteral("Database Error"));
    QVERIFY2(box.text.startsWith(QStringLiteral("Failed to open database!\n\nPath: %1\nError: ").arg(path)),
             qPrintable(box.text));
    QVERIFY2(box.text.endsWith(QStringLiteral("\n\n")
                               + StartupPreparation::troubleText(StartupPreparation::Trouble::DiskFull, path)),
             qPrintable(box.text));
    QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
    if (room == 0)
        QVERIFY(!QFile::exists(path));
    if (QFile::exists(path))
        QCOMPARE(schemaOfFile(fixture.db()), QStringList());
    removeConnection();

    prompts.clear();
    window = startQuillmere(application(), &exitCode);
    QVERIFY(window);
    QCOMPARE(exitCode, 0);
    QVERIFY(prompts.messages().isEmpty());
    delete window;
    QCOMPARE(fixture.count(QStringLiteral("classes")), 0);
}

void TestStartup::everyEndingLeavesTheRecordsInTheFileAlone_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<QString>("query");
    // What the file alone holds afterwards.
    QTest::addColumn<QList<QStringList>>("rows");
    const QString classes = QStringLiteral("SELECT class_name FROM classes ORDER BY class_name");
    QTest::newRow("quit") << kQuit << 0 << classes << QList<QStringList>{{"Class 7"}, {"Class 8"}};
    QTest::newRow("logout wipe") << kLogout << 0
                                 << QStringLiteral("SELECT COUNT(*) FROM sqlite_master") << QList<QStringList>{{"0"}};
    QTest::newRow("restore") << kRestore << 0 << classes << QList<QStringList>{{"Nursery"}};
    // The status a shell gives such an end, 128 + the signal, as it arrives
    // here (a byte, read as signed).
    for (const auto &[ending, signalNumber] : {std::pair{kInterrupted, SIGINT}, std::pair{kKilled, SIGTERM},
                                                std::pair{kHungUp, SIGHUP}})
        QTest::newRow(qPrintable(ending)) << ending << int(qint8(128 + signalNumber)) << classes
                                          << QList<QStringList>{{"Class 7"}, {"Class 8"}};
    // A signal during a restore ends the program as any signal does, once
    // the restore has finished (the backup's records in place) or been
    // refused (the school's as they were).
    for (const QString &ending : {kRestoreInterrupted, kRestoreSignalKilled, kRestoreHungUp})
        QTest::newRow(qPrintable(ending)) << ending << int(qint8(128 + signalDuringRestore(ending))) << classes
                                          << QList<QStringList>{{"Nursery"}};
    QTest::newRow(qPrintable(kRefusedRestoreKilled))
        << kRefusedRestoreKilled << int(qint8(128 + SIGTERM)) << classes
        << QList<QStringList>{{"Class 7"}, {"Class 8"}, {"Nursery"}};
    // The start prepared an earlier version's file (its indexes), then the
    // lock was dismissed.
    QTest::newRow("lock dismissed")
        << kLockDismissed << 0
        << QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'idx_fee_receipts_date'")
        << QList<QStringList>{{"1"}};
    // The disk filled up during that preparation: "Database Error".
    QTest::newRow("start stopped")
        << kStartStopped << -1
        << QStringLiteral("SELECT COUNT(*), (SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL) "
                          "FROM fee_receipts")
        << QList<QStringList>{{"3000", "0"}};
}

// However the program ends, it closes the school file first, so SQLite
// folds the write-ahead log back into it and removes it: a copy of
// quillmere.db alone, taken afterwards, holds every record. The ledger heads'
// own connection, which the logout wipe leaves open, counts as well.
void TestStartup::everyEndingLeavesTheRecordsInTheFileAlone()
{
    QFETCH(QString, ending);
    QFETCH(int, exitStatus);
    QFETCH(QString, query);
    QFETCH(QList<QStringList>, rows);
    TestDatabase fixture(false);
    const QString path = fixture.filePath();
    QString extra;
    if (ending == kLockDismissed || ending == kStartStopped) {
        writeOlderFile(3000);
        const QSqlDatabase db = takeConnection();
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("INSERT INTO institution_profile (id) VALUES (1)")));
        QSqlQuery pages(db);
        QVERIFY(pages.exec(QStringLiteral("PRAGMA page_count")) && pages.next());
        extra = QString::number(pages.value(0).toInt() + 5);
    } else {
        QVERIFY(openStartupDatabase());
        if (ending == kRestore || signalDuringRestore(ending) != 0) {
            QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Nursery', 'NUR')")));
            const QString folder = QDir(fixture.directory()).filePath(QStringLiteral("backups"));
            QVERIFY(QDir().mkpath(folder));
            extra = DatabaseMaintenance::backupDatabase(path, folder, QDateTime::currentDateTime()).targetPath;
            QVERIFY(QFile::exists(extra));
            if (ending == kRefusedRestoreKilled) {
                // A view the program does not make: the restore refuses the backup.
                OtherDesk tool(extra, QStringLiteral("another tool"));
                QVERIFY(QSqlQuery(tool.db()).exec(QStringLiteral("CREATE VIEW paid AS SELECT paid_amount FROM fee_receipts")));
            }
        }
    }
    if (ending == kLockDismissed) {
        QVERIFY(fixture.exec(QStringLiteral("ALTER TABLE institution_profile ADD COLUMN access_code TEXT")));
        QVERIFY(AccessCode::storeHashed(fixture.db(), QStringLiteral("2468")));
    }
    removeConnection();
    QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));

    QCOMPARE(exitStatusOfTheProgram(fixture.directory(), ending, extra), exitStatus);

    for (const char *side : {"-wal", "-shm", "-journal"})
        QVERIFY2(!QFile::exists(path + QLatin1String(side)), side);
    QCOMPARE(rowsInFileAlone(path, query), rows);

    // A file the wipe emptied holds no table: the next start begins the
    // school again in it.
    if (ending == kLogout) {
        ScriptedPrompts prompts;
        QVERIFY(openStartupDatabase());
        QVERIFY(prompts.messages().isEmpty());
        QCOMPARE(fixture.count(QStringLiteral("classes")), 0);
    }
}

// The first start of an earlier version's file on a disk with room for
// less than the whole of its work (each file may grow so far, as on a full
// disk). Whatever the room, the words are true: either nothing of the file
// was changed, and it is as it was to the byte, with nothing beside it; or
// the work is committed but could not be folded back into the file, and the
// words say that the log beside it is part of the school until a start with
// room folds it back, as the next start then does, every receipt kept; or
// the start succeeds and the file alone holds the school.
void TestStartup::firstStartOfAnEarlierFileOnAFullDiskSaysWhatIsTrue()
{
    TestDatabase fixture(false);
    const QString folder = fixture.directory();
    const QString path = fixture.filePath();
    writeOlderFile(3000);
    // As every earlier version left its file: in write-ahead-log mode.
    QVERIFY(QSqlQuery(takeConnection()).exec(QStringLiteral("PRAGMA journal_mode = WAL")));
    removeConnection();
    const QString pristine = QDir(folder).filePath(QStringLiteral("pristine.db"));
    QVERIFY(QFile::copy(path, pristine));
    const QByteArray bytesBefore = fileBytes(path);
    const int receipts = 3000;
    const QString preparedIndex = QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'idx_fee_receipts_date'");

    // How far the whole start makes the file grow, with room.
    int exitCode = 99;
    {
        ScriptedPrompts prompts;
        MainWindow *window = startQuillmere(application(), &exitCode);
        QVERIFY(window);
        delete window;
        removeConnection();
    }
    const qint64 preparedBytes = QFileInfo(path).size();
    QVERIFY(preparedBytes > bytesBefore.size() + 20 * 4096);

    // Rooms from less than the file itself to a little more than all of it.
    QList<qint64> rooms{0, bytesBefore.size() / 2, bytesBefore.size()};
    const qint64 growth = preparedBytes - bytesBefore.size();
    for (int step = 1; step <= 12; ++step)
        rooms << bytesBefore.size() + growth * step / 10;
    QStringList seen;
    for (const qint64 room : std::as_const(rooms)) {
        const QString where = QStringLiteral("room for %1 bytes").arg(room);
        for (const QString &name : filesIn(folder))
            if (name != QLatin1String("pristine.db"))
                QFile::remove(QDir(folder).filePath(name));
        QVERIFY(QFile::copy(pristine, path));
        const QStringList filesBefore = filesIn(folder);

        ScriptedPrompts prompts;
        MainWindow *window = nullptr;
        {
            const SqliteDiskRoom fullDisk(room);
            window = startQuillmere(application(), &exitCode);
            // As the program ends: the log folded back, every connection closed.
            if (window)
                QVERIFY2(closeSchoolFile().isEmpty(), qPrintable(where));
        }
        delete window;
        removeConnection();
        if (window) {
            seen << QStringLiteral("opened");
            QVERIFY2(prompts.messages().isEmpty(), qPrintable(where));
            QVERIFY2(!SchoolLog::holdsPages(path), qPrintable(where));
            QCOMPARE(rowsInFileAlone(path, QStringLiteral("SELECT COUNT(*) FROM fee_receipts")),
                     (QList<QStringList>{{QString::number(receipts)}}));
            QCOMPARE(rowsInFileAlone(path, preparedIndex), (QList<QStringList>{{"1"}}));
            continue;
        }
        QVERIFY2(prompts.messages().size() == 1, qPrintable(where));
        const QString text = prompts.lastMessage().text;
        const QString nothingChanged =
            StartupPreparation::troubleText(StartupPreparation::Trouble::DiskFull, path);
        const QString logKept =
            StartupPreparation::troubleText(StartupPreparation::Trouble::DiskFullLogKept, path);
        if (text.endsWith(QStringLiteral("\n\n") + nothingChanged)) {
            seen << QStringLiteral("nothing changed");
            // True to the byte, with nothing left beside the file.
            QVERIFY2(fileBytes(path) == bytesBefore, qPrintable(where));
            QVERIFY2(filesIn(folder) == filesBefore, qPrintable(where));
            continue;
        }
        QVERIFY2(text.endsWith(QStringLiteral("\n\n") + logKept), qPrintable(where + QLatin1Char('\n') + text));
        seen << QStringLiteral("log kept");
        for (const QString &phrase : {QStringLiteral("The disk that holds the school file is full"),
                                      QStringLiteral("\"quillmere.db-wal\" beside it"),
                                      QStringLiteral("never copy or move \"quillmere.db\" alone"),
                                      QStringLiteral("Free space on that disk")})
            QVERIFY2(text.contains(phrase), qPrintable(text));
        QVERIFY2(SchoolLog::holdsPages(path), qPrintable(where));
        // With room again, the next start folds the log back: the file
        // alone then holds every receipt and the prepared indexes.
        ScriptedPrompts again;
        window = startQuillmere(application(), &exitCode);
        QVERIFY2(window, qPrintable(where));
        QVERIFY(again.messages().isEmpty());
        QVERIFY(closeSchoolFile().isEmpty());
        delete window;
        removeConnection();
        QVERIFY2(!SchoolLog::holdsPages(path), qPrintable(where));
        QCOMPARE(rowsInFileAlone(path, QStringLiteral("SELECT COUNT(*) FROM fee_receipts")),
                 (QList<QStringList>{{QString::number(receipts)}}));
        QCOMPARE(rowsInFileAlone(path, preparedIndex), (QList<QStringList>{{"1"}}));
    }
    // Each outcome was met somewhere in the range.
    for (const QString &outcome : {QStringLiteral("nothing changed"), QStringLiteral("log kept"), QStringLiteral("opened")})
        QVERIFY2(seen.contains(outcome), qPrintable(seen.join(QStringLiteral(", "))));
}

// A day's work that fits in the log but not in the file: the program ends
// saying that the log beside the file is part of the school, in the same
// words as a start, instead of ending in silence with the file alone
// unfinished. The next start with room folds it back.
void TestStartup::endThatCannotFoldTheLogBackSaysSo()
{
    TestDatabase fixture(false);
    const QString path = fixture.filePath();
    {
        ScriptedPrompts prompts;
        int exitCode = 99;
        MainWindow *window = startQuillmere(application(), &exitCode);
        QVERIFY(window);
        delete window;
    }
    removeConnection();
    QVERIFY(!SchoolLog::holdsPages(path));

    QStringList boxes;
    const qint64 room = QFileInfo(path).size() + 4096;
    QCOMPARE(exitStatusOfTheProgram(fixture.directory(), kQuitOnAFullDisk, QString::number(room), &boxes), 0);
    QCOMPARE(boxes, QStringList{QStringLiteral("Database Error\n")
                                + StartupPreparation::troubleText(StartupPreparation::Trouble::DiskFullLogKept, path)});
    QVERIFY(SchoolLog::holdsPages(path));

    ScriptedPrompts prompts;
    int exitCode = 99;
    MainWindow *window = startQuillmere(application(), &exitCode);
    QVERIFY(window);
    QVERIFY(prompts.messages().isEmpty());
    QVERIFY(closeSchoolFile().isEmpty());
    delete window;
    removeConnection();
    QVERIFY(!SchoolLog::holdsPages(path));
    QCOMPARE(rowsInFileAlone(path, QStringLiteral("SELECT COUNT(*) FROM classes")),
             (QList<QStringList>{{QString::number(kClassesOfAFullDay + 2)}}));
}

// With less room on the disk than the log's index takes (0 to 24 KB),
// SQLite fails with "disk I/O error", which was told with the words for a
// disk that is not connected; the disk is full, and the words say so.
void TestStartup::diskWithoutRoomForTheLogsIndexIsToldAsFull()
{
    TestDatabase fixture(false);
    const QString folder = fixture.directory();
    const QString path = fixture.filePath();
    seedDatabase(folder);
    const QStringList filesBefore = filesIn(folder);
    const QByteArray bytesBefore = fileBytes(path);

    ScriptedPrompts prompts;
    int exitCode = 99;
    MainWindow *window = nullptr;
    {
        const SqliteDiskRoom fullDisk(bytesBefore.size(), 24 * 1024);
        window = startQuillmere(application(), &exitCode);
    }
    QVERIFY(!window);
    QCOMPARE(exitCode, -1);
    QCOMPARE(prompts.messages().size(), 1);
    const QString text = prompts.lastMessage().text;
    QVERIFY2(text.contains(QStringLiteral("\nError: disk I/O error")), qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral("\n\n")
                           + StartupPreparation::troubleText(StartupPreparation::Trouble::DiskFull, path)),
             qPrintable(text));
    QCOMPARE(fileBytes(path), bytesBefore);
    QCOMPARE(filesIn(folder), filesBefore);

    prompts.clear();
    window = startQuillmere(application(), &exitCode);
    QVERIFY(window);
    QVERIFY(prompts.messages().isEmpty());
    delete window;
    QCOMPARE(fixture.rows(QStringLiteral("SELECT class_name FROM classes")), (QList<QStringList>{{"Class 7"}}));
}

// The first start of an earlier version's file on a real disk with little
// room: the start finds beforehand that the commit and the fold after it
// would not fit, and stops with the file as it was to the byte, instead of
// committing and then finding the disk full half way through folding the log
// back, with the file alone damaged. Needs a small disk of its own (a memory
// file system, which only root may mount).
void TestStartup::firstStartOnASmallRealDiskNeverDamagesTheFile()
{
    TestDatabase fixture(false);
    writeOlderFile(3000);
    QVERIFY(QSqlQuery(takeConnection()).exec(QStringLiteral("PRAGMA journal_mode = WAL")));
    removeConnection();
    const QString pristine = QDir(fixture.directory()).filePath(QStringLiteral("pristine.db"));
    QVERIFY(QFile::copy(fixture.filePath(), pristine));
    const QByteArray bytesBefore = fileBytes(pristine);
    int exitCode = 99;
    {
        ScriptedPrompts prompts;
        delete startQuillmere(application(), &exitCode);
        removeConnection();
    }
    const qint64 growth = QFileInfo(fixture.filePath()).size() - bytesBefore.size();
    QVERIFY(growth > 0);

    QStringList seen;
    for (int step = 0; step <= 12; ++step) {
        const qint64 room = growth * step / 4;
        const QString where = QStringLiteral("%1 bytes free").arg(room);
        SmallDisk disk(bytesBefore.size() + room);
        if (!disk.isMounted())
            QSKIP("No small disk of its own can be mounted here (that takes root).");
        const QString path = QDir(disk.path()).filePath(QStringLiteral("quillmere.db"));
        QVERIFY(QFile::copy(pristine, path));
        AppPaths::setDataDirectoryForTests(disk.path());

        ScriptedPrompts prompts;
        MainWindow *window = startQuillmere(application(), &exitCode);
        const QString endWords = window ? closeSchoolFile() : QString();
        delete window;
        removeConnection();
        if (window) {
            seen << QStringLiteral("opened");
            QVERIFY2(endWords.isEmpty(), qPrintable(where));
            QVERIFY2(filesIn(disk.path()) == QStringList{QStringLiteral("quillmere.db")}, qPrintable(where));
            QCOMPARE(rowsInFileAlone(path, QStringLiteral("SELECT COUNT(*) FROM fee_receipts")),
                     (QList<QStringList>{{"3000"}}));
            continue;
        }
        seen << QStringLiteral("refused");
        QVERIFY2(prompts.messages().size() == 1, qPrintable(where));
        QVERIFY2(prompts.lastMessage().text.endsWith(
                     QStringLiteral("\n\n") + StartupPreparation::troubleText(StartupPreparation::Trouble::DiskFull, path)),
                 qPrintable(where + QLatin1Char('\n') + prompts.lastMessage().text));
        QVERIFY2(fileBytes(path) == bytesBefore, qPrintable(where));
        QVERIFY2(filesIn(disk.path()) == QStringList{QStringLiteral("quillmere.db")}, qPrintable(where));
    }
    AppPaths::setDataDirectoryForTests(fixture.directory());
    QVERIFY2(seen.contains(QStringLiteral("opened")) && seen.contains(QStringLiteral("refused")),
             qPrintable(seen.join(QStringLiteral(", "))));
}

void TestStartup::startAfterACrashOnANearlyFullDiskSaysWhatIsTrue_data()
{
    QTest::addColumn<bool>("earlierVersion");
    // Nothing to prepare: the room the start needs is what folding the log
    // back takes, a few pages.
    QTest::newRow("killed mid-save") << false;
    // An earlier version's file that crashed with its log beside it: the
    // log is folded back, then the preparation may find the disk full.
    QTest::newRow("earlier version's file") << true;
}

// The program was killed (kill -9) half way through a save, after a morning
// of saves: their records are in the log beside the file. A start on a disk
// with little room left folds that log back first and then judges the room
// its own work needs: the log's pages, already on the disk, were once
// counted as growth, the start was refused for room it did not need, and its
// words said that nothing in the file was changed while closing the file had
// folded the log into it. Whatever the room, the words are true, and a start
// with room finds every saved record and none of the unsaved one. Needs a
// small disk of its own (a memory file system, which only root may mount).
void TestStartup::startAfterACrashOnANearlyFullDiskSaysWhatIsTrue()
{
    QFETCH(bool, earlierVersion);
    TestDatabase fixture(false);
    const QString folder = fixture.directory();
    const QString path = fixture.filePath();
    QTemporaryDir crashImage;
    const QString image = QDir(crashImage.path()).filePath(QStringLiteral("quillmere.db"));
    QString savedRows;
    QList<QStringList> saved;
    if (earlierVersion) {
        writeOlderFile(3000);
        // The file and its log as a power cut leaves them: copied while the
        // connection that wrote them is open. One save of many receipts
        // keeps the log small, so that folding it back frees little room.
        {
            QSqlQuery query(takeConnection());
            QVERIFY(query.exec(QStringLiteral("PRAGMA journal_mode = WAL")));
            QVERIFY(query.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0")));
            QVERIFY(query.exec(QStringLiteral("BEGIN")));
            for (int i = 0; i < kSavesOfAMorning; ++i)
                QVERIFY(query.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, paid_amount, balance, "
                                                  "date) VALUES ('ADM-2026-001', 700, 0, '2026-04-01')")));
            QVERIFY(query.exec(QStringLiteral("COMMIT")));
            QVERIFY(QFile::copy(path, image));
            QVERIFY(QFile::copy(SchoolLog::logPath(path), SchoolLog::logPath(image)));
        }
        removeConnection();
        savedRows = QStringLiteral("SELECT COUNT(*) FROM fee_receipts");
        saved = {{QString::number(3000 + kSavesOfAMorning)}};
    } else {
        QVERIFY(openStartupDatabase());
        removeConnection();
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QCoreApplication::applicationFilePath(), {QLatin1String(kProgramOption), folder, kKilledMidSave});
        QVERIFY(program.waitForFinished(-1));
        QVERIFY2(program.exitStatus() == QProcess::CrashExit, qPrintable(QString::number(program.exitCode())));
        QVERIFY(QFile::copy(path, image));
        QVERIFY(QFile::copy(SchoolLog::logPath(path), SchoolLog::logPath(image)));
        savedRows = QStringLiteral("SELECT COUNT(*), SUM(class_code = 'U1') FROM classes");
        saved = {{QString::number(2 + kSavesOfAMorning), "0"}};
    }
    QVERIFY(SchoolLog::holdsPages(image));
    const QByteArray fileBefore = fileBytes(image);
    const QByteArray logBefore = fileBytes(SchoolLog::logPath(image));
    const QString nothingChanged = QStringLiteral("Nothing in the school file was changed");

    QStringList seen;
    for (const qint64 room : {0LL, 16LL * 1024, 48LL * 1024, 96LL * 1024, 256LL * 1024, 1024LL * 1024,
                              4096LL * 1024}) {
        const QString where = QStringLiteral("%1 bytes free").arg(room);
        SmallDisk disk(fileBefore.size() + logBefore.size() + room);
        if (!disk.isMounted())
            QSKIP("No small disk of its own can be mounted here (that takes root).");
        const QString crashed = QDir(disk.path()).filePath(QStringLiteral("quillmere.db"));
        QVERIFY(QFile::copy(image, crashed));
        QVERIFY(QFile::copy(SchoolLog::logPath(image), SchoolLog::logPath(crashed)));
        AppPaths::setDataDirectoryForTests(disk.path());

        ScriptedPrompts prompts;
        int exitCode = 99;
        MainWindow *window = startQuillmere(application(), &exitCode);
        const QString endWords = window ? closeSchoolFile() : QString();
        delete window;
        removeConnection();
        if (window) {
            seen << QStringLiteral("opened");
            QVERIFY2(endWords.isEmpty(), qPrintable(where));
            QVERIFY2(!SchoolLog::holdsPages(crashed), qPrintable(where));
            QCOMPARE(rowsInFileAlone(crashed, savedRows), saved);
            continue;
        }
        QVERIFY2(prompts.messages().size() == 1, qPrintable(where));
        const QString text = prompts.lastMessage().text;
        if (text.contains(nothingChanged)) {
            seen << QStringLiteral("nothing changed");
            QVERIFY2(fileBytes(crashed) == fileBefore, qPrintable(where + QLatin1Char('\n') + text));
            QVERIFY2(fileBytes(SchoolLog::logPath(crashed)) == logBefore, qPrintable(where));
        } else if (SchoolLog::holdsPages(crashed)) {
            seen << QStringLiteral("log kept");
            QVERIFY2(text.endsWith(StartupPreparation::troubleText(StartupPreparation::Trouble::DiskFullLogKept,
                                                                   crashed)),
                     qPrintable(where + QLatin1Char('\n') + text));
        } else {
            // The log went into the file, then the start's own work found no
            // room: the words say what was written, and that nothing else was.
            seen << QStringLiteral("log folded");
            QVERIFY2(fileBytes(crashed) != fileBefore, qPrintable(where));
            QVERIFY2(text.endsWith(StartupPreparation::troubleText(StartupPreparation::Trouble::DiskFull, crashed,
                                                                   true)),
                     qPrintable(where + QLatin1Char('\n') + text));
            QVERIFY2(text.contains(QStringLiteral("Quillmere only wrote into the school file the records an earlier "
                                                  "run had left in \"quillmere.db-wal\" beside it")),
                     qPrintable(text));
        }
        // With room, the next start finds the school whole.
        QTemporaryDir roomy;
        const QString moved = QDir(roomy.path()).filePath(QStringLiteral("quillmere.db"));
        QVERIFY(QFile::copy(crashed, moved));
        if (QFile::exists(SchoolLog::logPath(crashed)))
            QVERIFY(QFile::copy(SchoolLog::logPath(crashed), SchoolLog::logPath(moved)));
        AppPaths::setDataDirectoryForTests(roomy.path());
        ScriptedPrompts again;
        window = startQuillmere(application(), &exitCode);
        QVERIFY2(window, qPrintable(where + QLatin1Char('\n') + again.lastMessage().text));
        QVERIFY(closeSchoolFile().isEmpty());
        delete window;
        removeConnection();
        QCOMPARE(rowsInFileAlone(moved, savedRows), saved);
        QCOMPARE(rowsInFileAlone(moved, QStringLiteral("PRAGMA integrity_check")), (QList<QStringList>{{"ok"}}));
    }
    AppPaths::setDataDirectoryForTests(folder);
    // The room the folded log needs (a few pages) is far less than 256 KB,
    // which once refused the start of a file with nothing to prepare.
    if (!earlierVersion)
        QVERIFY2(seen.mid(4) == QStringList(3, QStringLiteral("opened")), qPrintable(seen.join(QStringLiteral(", "))));
    else
        QVERIFY2(seen.contains(QStringLiteral("log folded")) && seen.last() == QLatin1String("opened"),
                 qPrintable(seen.join(QStringLiteral(", "))));
}

// Another desk holds the file's write lock for as long as it likes: `kill`
// (as Ctrl+C and a closed terminal) while start-up waits for it ends the
// program at once, as a quit does, not once the lock is freed, and leaves
// nothing beside the file.
void TestStartup::signalWhileWaitingForAnotherDeskEndsTheStartAtOnce()
{
    TestDatabase fixture(false);
    const QString folder = fixture.directory();
    seedDatabase(folder);
    const QStringList filesBefore = filesIn(folder);
    {
        OtherDesk holder(fixture.filePath(), QStringLiteral("lock_holder"));
        QSqlQuery lock(holder.db());
        QVERIFY2(lock.exec(QStringLiteral("BEGIN IMMEDIATE")), qPrintable(lock.lastError().text()));
        QVERIFY(lock.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 8', 'C8')")));

        // Held for the child's whole life: had it waited, it would not end.
        QCOMPARE(exitStatusOfTheProgram(folder, kKilledWhileWaiting), int(qint8(128 + SIGTERM)));
        QVERIFY(!QFile::exists(StartupPreparation::preparingMarkerPath(fixture.filePath())));
        QVERIFY(lock.exec(QStringLiteral("COMMIT")));
    }
    QCOMPARE(filesIn(folder), filesBefore);
    QCOMPARE(rowsInFileAlone(fixture.filePath(), QStringLiteral("SELECT class_name FROM classes ORDER BY id")),
             (QList<QStringList>{{"Class 7"}, {"Class 8"}}));
}

// A start on a file this version prepared, with nothing missing, plans
// nothing and writes nothing: it takes no write lock (another desk in the
// middle of a save keeps it waiting for nothing), no other desk sees a
// change, no page goes into the log, and once the program has ended the
// file is what it was, to the byte and to its last change.
void TestStartup::startOnAPreparedFileChangesNothingInIt()
{
    TestDatabase fixture(false);
    const QString path = fixture.filePath();
    AppPaths::setDataDirectoryForTests(fixture.directory());
    prepareWithItsRows();
    QCOMPARE(markOfFile(path), SchemaMark::State::Current);
    const QByteArray bytes = fileBytes(path);
    const QDateTime changed = QFileInfo(path).lastModified();
    QVERIFY(!bytes.isEmpty());

    OtherDesk saving(path, QStringLiteral("saving_desk"));
    QSqlQuery save(saving.db());
    auto dataVersion = [&save] {
        return save.exec(QStringLiteral("PRAGMA data_version")) && save.next() ? save.value(0).toInt() : -1;
    };
    const int versionBefore = dataVersion();
    QVERIFY(versionBefore >= 0);
    QVERIFY(save.exec(QStringLiteral("BEGIN IMMEDIATE")));
    QVERIFY(save.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 9', 'C9')")));
    // Should the start wait for that save after all, the save ends in time.
    bool saved = false;
    QTimer::singleShot(2000, &application(), [&] { saved = save.exec(QStringLiteral("COMMIT")); });
    setStartupBusyTimeoutForTests(100);

    ScriptedPrompts prompts;
    ShownWindows shown;
    int exitCode = 99;
    MainWindow *window = startQuillmere(application(), &exitCode);
    setStartupBusyTimeoutForTests(-1);
    QVERIFY(window);
    QCOMPARE(exitCode, 0);
    QVERIFY(!saved);
    QVERIFY(prompts.messages().isEmpty());
    QVERIFY2(shown.titles.isEmpty(), qPrintable(shown.titles.join(QLatin1Char(' '))));
    QVERIFY(save.exec(QStringLiteral("ROLLBACK")));
    QCOMPARE(dataVersion(), versionBefore);
    {
        QSqlQuery changes(takeConnection());
        QVERIFY(changes.exec(QStringLiteral("SELECT total_changes()")) && changes.next());
        QCOMPARE(changes.value(0).toInt(), 0);
    }
    QCOMPARE(QFileInfo(path + QStringLiteral("-wal")).size(), 0);
    delete window;
    QVERIFY(closeSchoolFile().isEmpty());
    removeConnection();
    QCOMPARE(fileBytes(path), bytes);
    QCOMPARE(QFileInfo(path).lastModified(), changed);
}

// A restore killed part way (after the backup was copied beside the file and
// while the records in use were being kept as a safety copy) leaves both
// copies behind; the next start removes them, and only them: the school's
// file is whole, a safety copy under its final name stays for the operator,
// and a copy whose writer still works is not touched.
void TestStartup::restoreKilledPartWayLeavesNothingTheNextStartKeeps()
{
    TestDatabase fixture(false);
    const QString folder = fixture.directory();
    const QString path = fixture.filePath();
    QVERIFY(openStartupDatabase());
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Nursery', 'NUR')")));
    const QString backups = QDir(folder).filePath(QStringLiteral("backups"));
    QVERIFY(QDir().mkpath(backups));
    const QString backup =
        DatabaseMaintenance::backupDatabase(path, backups, QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9))).targetPath;
    QVERIFY(QFile::exists(backup));
    removeConnection();
    // An earlier restore's safety copy, whole: the operator may need it.
    const QString keptCopy = QDir(folder).filePath(QStringLiteral("backup_Quillmere_20260101_080000.db"));
    QVERIFY(QFile::copy(backup, keptCopy));
    // Another desk's restore at work on this folder: its writer holds the lock.
    const QString working = path + QStringLiteral(".restore-AtWork");
    QLockFile workingOwner(working + QStringLiteral(".owner"));
    workingOwner.setStaleLockTime(0);
    QVERIFY(workingOwner.tryLock(0));
    {
        QFile file(working);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("a staged copy being written");
    }

    QCOMPARE(exitStatusOfTheProgram(folder, kRestoreKilled, backup), -99);
    const QStringList left = filesIn(folder);
    const QStringList staged = left.filter(QRegularExpression(QStringLiteral("^quillmere\\.db\\.restore-(?!AtWork)")));
    const QStringList partial = left.filter(QStringLiteral(".partial-"));
    QVERIFY2(!staged.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
    QVERIFY2(!partial.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));

    ScriptedPrompts prompts;
    QVERIFY(openStartupDatabase());
    QVERIFY(prompts.messages().isEmpty());
    // The day's work before the restore began is in the school's file; the
    // restore never replaced it.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT class_name FROM classes ORDER BY class_name")),
             (QList<QStringList>{{"Class 7"}, {"Class 8"}, {"Nursery"}}));
    QCOMPARE(fixture.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    removeConnection();
    QStringList expected{QStringLiteral("backup_Quillmere_20260101_080000.db"), QStringLiteral("quillmere.db"),
                         QStringLiteral("quillmere.db.restore-AtWork"), QStringLiteral("quillmere.db.restore-AtWork.owner")};
    QCOMPARE(filesIn(folder), expected);
    QCOMPARE(fileBytes(keptCopy), fileBytes(backup));
    QCOMPARE(fileBytes(working), QByteArray("a staged copy being written"));
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], kProgramOption) == 0)
        return runTheProgram(app, app.arguments());
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestStartup test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
