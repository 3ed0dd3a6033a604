// The set-up script's "run": the school's file lives in a data folder outside build/, survives a clean rebuild,
// and moves there from build/ whole or not at all, never while a program has it open, and never over another.
#include "app/startup.h"
#include "core/apppaths.h"
#include "core/database.h"
#include "students/studentadmission.h"
#include "support/scriptedprompts.h"
#include "support/testdatabase.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool writeScript(const QString &path, const QByteArray &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text);
    file.close();
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool setLastChange(const QString &path, const QDateTime &moment)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(moment, QFileDevice::FileModificationTime);
}

// A school file as a program leaves it when it stops without folding its
// log in (killed, or the power gone): `rows` admissions, the last
// `rowsInLog` of them only in quillmere.db-wal beside it.
bool writeSchoolFile(const QString &path, int rows, int rowsInLog = 0)
{
    QTemporaryDir scratch;
    const QString source = scratch.filePath(QStringLiteral("school.db"));
    const QString connection = QStringLiteral("school being written");
    bool written = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(source);
        QSqlQuery query(db);
        const auto addRows = [&](int from, int to) {
            bool ok = db.transaction();
            query.prepare(QStringLiteral("INSERT INTO student_admissions (student_name) VALUES (?)"));
            for (int i = from; i < to && ok; ++i) {
                query.addBindValue(QStringLiteral("Student %1 ").arg(i).repeated(12));
                ok = query.exec();
            }
            return ok && db.commit();
        };
        written = db.open() && query.exec(QStringLiteral("PRAGMA journal_mode = WAL"))
            && query.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"))
            && query.exec(QStringLiteral("CREATE TABLE student_admissions (id INTEGER PRIMARY KEY, student_name TEXT)"))
            && addRows(0, rows - rowsInLog) && query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"))
            && addRows(rows - rowsInLog, rows)
            // Copied while still open: the newest rows are in the log only.
            && QFile::copy(source, path)
            && (rowsInLog == 0 || QFile::copy(source + QStringLiteral("-wal"), path + QStringLiteral("-wal")));
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return written;
}

// The admissions a school file holds, read through SQLite (its log
// included) without changing it; -1 when it is missing or fails SQLite's
// integrity check.
int wholeRows(const QString &path)
{
    if (!QFile::exists(path))
        return -1;
    const QString connection = QStringLiteral("school being read");
    int rows = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery query(db);
        if (db.open() && query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next()
            && query.value(0).toString() == QLatin1String("ok")
            && query.exec(QStringLiteral("SELECT COUNT(*) FROM student_admissions")) && query.next())
            rows = query.value(0).toInt();
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return rows;
}

// The commands set-up printed for a person to paste, in the order printed.
QStringList printedCommands(const QString &output)
{
    QStringList commands;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("mkdir ")))
            commands << line.trimmed();
    }
    return commands;
}

bool runInShell(const QString &command)
{
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    return shell.waitForFinished(-1) && shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0;
}

struct ScriptRun
{
    bool succeeded = false;
    QString output;
};

// A copy of the script in a folder of its own, run with stand-ins for the
// package manager and CMake, so that no package is installed and nothing is
// compiled: "building" writes a small program that, like Quillmere, opens
// quillmere.db beside itself (making it on the first start) and notes each
// start there. SQLite's command-line tool and fuser are the real ones. The
// home folder's name has a space and an apostrophe, as paths a person
// pastes must survive both.
class Sandbox
{
public:
    Sandbox()
    {
        QDir().mkpath(tools());
        QDir().mkpath(repository());
        m_ready = QFile::copy(QFINDTESTDATA("../../setup.sh"), repository() + QStringLiteral("/setup.sh"))
            && QFile::setPermissions(repository() + QStringLiteral("/setup.sh"),
                                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
            && writeScript(tools() + QStringLiteral("/dpkg-query"), "#!/bin/sh\nprintf 'install ok installed'\n")
            && writeScript(tools() + QStringLiteral("/cmake"),
                           "#!/bin/sh\n"
                           "echo \"$*\" >> \"$CMAKE_CALLS\"\n"
                           "if [ \"$1\" = --build ]; then\n"
                           "  printf '%s\\n' '#!/bin/sh' 'cd \"$(dirname \"$0\")\"' "
                           "'[ -e quillmere.db ] || echo school > quillmere.db' 'echo started >> starts.log' "
                           "> \"$2/quillmere\"\n"
                           "  chmod 755 \"$2/quillmere\"\n"
                           "else\n"
                           "  mkdir -p build\n"
                           "fi\n");
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("PATH"), tools() + QStringLiteral(":") + m_environment.value("PATH"));
        m_environment.insert(QStringLiteral("HOME"), home());
        m_environment.remove(QStringLiteral("XDG_DATA_HOME"));
        m_environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0")); // a desktop: no virtual display
        m_environment.insert(QStringLiteral("CMAKE_CALLS"), m_dir.filePath(QStringLiteral("cmake-calls.txt")));
    }

    bool isReady() const { return m_ready && m_dir.isValid(); }
    QString tools() const { return m_dir.filePath(QStringLiteral("tools")); }
    QString home() const { return m_dir.filePath(QStringLiteral("home of D'Souza")); }
    QString repository() const { return m_dir.filePath(QStringLiteral("clone")); }
    QString build() const { return repository() + QStringLiteral("/build"); }
    QString dataFolder() const { return home() + QStringLiteral("/.local/share/quillmere"); }
    QString buildSchool() const { return build() + QStringLiteral("/quillmere.db"); }
    QString dataSchool() const { return dataFolder() + QStringLiteral("/quillmere.db"); }
    QString unfinishedCopy() const { return dataFolder() + QStringLiteral("/quillmere.db.partial"); }
    bool programStarted() const { return QFile::exists(dataFolder() + QStringLiteral("/starts.log")); }
    QStringList cmakeCalls() const
    {
        return QString::fromUtf8(readAll(m_dir.filePath(QStringLiteral("cmake-calls.txt"))))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    void setVariable(const QString &name, const QString &value) { m_environment.insert(name, value); }

    // The one folder in the home folder whose name starts with `prefix`.
    QString folderInHome(const QString &prefix) const
    {
        const QStringList found = QDir(home()).entryList({prefix + QLatin1Char('*')}, QDir::Dirs);
        return found.size() == 1 ? QDir(home()).filePath(found.first()) : QString();
    }

    // Runs "./setup.sh run" in the clone.
    ScriptRun runScript() const
    {
        QProcess script;
        script.setProcessEnvironment(m_environment);
        script.setWorkingDirectory(repository());
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(QStringLiteral("./setup.sh"), {QStringLiteral("run")});
        if (!script.waitForFinished(-1))
            return {false, QStringLiteral("did not finish")};
        return {script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0,
                QString::fromUtf8(script.readAll())};
    }

    // Runs "./setup.sh run" in the clone; its output when it failed.
    QString run() const
    {
        const ScriptRun result = runScript();
        return result.succeeded ? QString() : result.output;
    }

private:
    QTemporaryDir m_dir;
    bool m_ready = false;
    QProcessEnvironment m_environment;
};

} // namespace

class TestSetupScript : public QObject
{
    Q_OBJECT

private slots:
    void schoolsFileSurvivesACleanRebuild();
    void fileAnEarlierSetUpLeftInBuildMovesAcross();
    void photosStillShowAfterTheMove();
    void foreignLogInTheDataFolderIsKeptApart();
    void twoSchoolFilesAreNamedAndNothingStarts_data();
    void twoSchoolFilesAreNamedAndNothingStarts();
    void fileOpenInAProgramIsNotMoved();
    void interruptedMoveLeavesTheSchoolWhole_data();
    void interruptedMoveLeavesTheSchoolWhole();
    void unfinishedCopyWithoutItsSourceIsNamedNotTaken();
};

void TestSetupScript::schoolsFileSurvivesACleanRebuild()
{
    Sandbox sandbox;
    QVERIFY(sandbox.isReady());
    QCOMPARE(sandbox.run(), QString());
    const QString school = sandbox.dataFolder() + QStringLiteral("/quillmere.db");
    QCOMPARE(readAll(school), QByteArray("school\n"));
    QVERIFY(!QFile::exists(sandbox.build() + QStringLiteral("/quillmere.db")));
    // The program is built without the test programs.
    QVERIFY2(sandbox.cmakeCalls().first().contains(QStringLiteral("-DBUILD_TESTING=OFF")),
             qPrintable(sandbox.cmakeCalls().join(QLatin1Char('\n'))));

    // The school works a day: its file changes.
    QFile file(school);
    QVERIFY(file.open(QIODevice::Append));
    file.write("admissions\n");
    file.close();

    QVERIFY(QDir(sandbox.build()).removeRecursively());
    QCOMPARE(sandbox.run(), QString());
    QCOMPARE(readAll(school), QByteArray("school\nadmissions\n"));
    QCOMPARE(readAll(sandbox.dataFolder() + QStringLiteral("/starts.log")), QByteArray("started\nstarted\n"));
}

void TestSetupScript::fileAnEarlierSetUpLeftInBuildMovesAcross()
{
    Sandbox sandbox;
    QVERIFY(sandbox.isReady());
    QVERIFY(QDir().mkpath(sandbox.build() + QStringLiteral("/student_photos")));
    // The latest 40 admissions are still in the log beside the file.
    QVERIFY(writeSchoolFile(sandbox.buildSchool(), 300, 40));
    QVERIFY(writeScript(sandbox.build() + QStringLiteral("/student_photos/ADM-1.jpg"), "photo"));

    QCOMPARE(sandbox.run(), QString());
    const QString data = sandbox.dataFolder();
    QCOMPARE(wholeRows(sandbox.dataSchool()), 300);
    QCOMPARE(readAll(data + QStringLiteral("/student_photos/ADM-1.jpg")), QByteArray("photo"));
    QVERIFY(!QFile::exists(sandbox.buildSchool()));
    QVERIFY(!QFile::exists(sandbox.buildSchool() + QStringLiteral("-wal")));
    QVERIFY(!QFile::exists(sandbox.buildSchool() + QStringLiteral("-shm")));
    QVERIFY(!QFile::exists(sandbox.build() + QStringLiteral("/student_photos")));
    QVERIFY(!QFile::exists(sandbox.unfinishedCopy()));
    QVERIFY(sandbox.programStarted());
}

// A school that ran from build/ stored each photo's path there. Set-up moves
// the file and the photos into the data folder; every profile card and the
// admission form still show each student's photo, found beside the moved
// file, and an update stores where the photo is now.
void TestSetupScript::photosStillShowAfterTheMove()
{
    TestDatabase fixture(false); // puts the program's folder and connection back afterwards
    Sandbox sandbox;
    QVERIFY(sandbox.isReady());
    const QString buildPhotos = sandbox.build() + QStringLiteral("/student_photos/");
    QVERIFY(QDir().mkpath(buildPhotos));
    const QStringList numbers{QStringLiteral("ADM-2025-001"), QStringLiteral("ADM-2026-002")};
    const QList<QSize> shown{QSize(120, 60), QSize(60, 120)};
    // The school as the program kept it in build/, with the paths it stored.
    AppPaths::setDataDirectoryForTests(sandbox.build());
    QVERIFY(openStartupDatabase());
    for (int i = 0; i < numbers.size(); ++i) {
        QImage picture(shown.at(i) * 2, QImage::Format_RGB32);
        picture.fill(i == 0 ? Qt::darkCyan : Qt::darkRed);
        QVERIFY(picture.save(buildPhotos + numbers.at(i) + QStringLiteral(".jpg"), "PNG"));
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, student_name, photo_path) "
                                            "VALUES (?, ?, ?)"),
                             {numbers.at(i), QStringLiteral("Student %1").arg(i + 1),
                              buildPhotos + numbers.at(i) + QStringLiteral(".jpg")}));
    }
    removeConnection(); // the program is closed: set-up moves only a file no program holds

    QCOMPARE(sandbox.run(), QString());
    QVERIFY(!QFile::exists(sandbox.build() + QStringLiteral("/student_photos")));

    // The program as set-up starts it, from the data folder.
    AppPaths::setDataDirectoryForTests(sandbox.dataFolder());
    QVERIFY(openStartupDatabase());
    ScriptedPrompts prompts;
    StudentAdmission screen;
    screen.show();
    auto *table = screen.findChild<QTableWidget *>(QStringLiteral("Studenttable"));
    auto *preview = screen.findChild<QLabel *>(QStringLiteral("lblPhotoPreview"));
    for (int i = 0; i < numbers.size(); ++i) {
        int row = -1;
        for (int r = 0; r < table->rowCount(); ++r) {
            if (table->item(r, 0) && table->item(r, 0)->text() == numbers.at(i))
                row = r;
        }
        QVERIFY(row >= 0);
        QSize onCard;
        prompts.answerDialog([&onCard](QDialog *card) {
            onCard = card->findChild<QLabel *>(QStringLiteral("lblProfilePhoto"))->pixmap().size();
            card->findChild<QPushButton *>(QStringLiteral("btnProfileEdit"))->click();
            return card->result();
        });
        table->cellWidget(row, 25)->findChild<QPushButton *>()->click();
        QCOMPARE(onCard, shown.at(i));
        QCOMPARE(preview->pixmap().size(), shown.at(i));

        screen.findChild<QPushButton *>(QStringLiteral("btnSaveAdmission"))->click();
        QCOMPARE(prompts.lastMessage().text, QStringLiteral("Record updated successfully!"));
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT photo_path FROM student_admissions WHERE admission_no = ?"),
                                {numbers.at(i)})
                     .toString(),
                 sandbox.dataFolder() + QStringLiteral("/student_photos/") + numbers.at(i) + QStringLiteral(".jpg"));
    }
}

// A data folder whose quillmere.db was moved away by hand without its log:
// that log, read beside the moved-in file, would write another school's
// pages into it.
void TestSetupScript::foreignLogInTheDataFolderIsKeptApart()
{
    Sandbox sandbox;
    QVERIFY(sandbox.isReady());
    QTemporaryDir elsewhere;
    QVERIFY(writeSchoolFile(elsewhere.filePath(QStringLiteral("other.db")), 50, 30));
    const QByteArray foreignLog = readAll(elsewhere.filePath(QStringLiteral("other.db-wal")));
    QVERIFY(!foreignLog.isEmpty());
    QVERIFY(QDir().mkpath(sandbox.dataFolder()));
    QVERIFY(writeScript(sandbox.dataSchool() + QStringLiteral("-wal"), foreignLog));
    QVERIFY(QDir().mkpath(sandbox.build()));
    QVERIFY(writeSchoolFile(sandbox.buildSchool(), 300));

    QCOMPARE(sandbox.run(), QString());
    QCOMPARE(wholeRows(sandbox.dataSchool()), 300);
    const QStringList kept = QDir(sandbox.dataFolder()).entryList({QStringLiteral("quillmere.db-wal.left-*")});
    QCOMPARE(kept.size(), 1);
    QCOMPARE(readAll(sandbox.dataFolder() + QLatin1Char('/') + kept.first()), foreignLog);
}

void TestSetupScript::twoSchoolFilesAreNamedAndNothingStarts_data()
{
    QTest::addColumn<bool>("keepBuildsFile");
    QTest::newRow("the data folder's file kept") << false;
    QTest::newRow("the file in build/ kept") << true;
}

// A clerk who went on starting build/quillmere after the move: the real
// school is in build/, a nearly empty one in the data folder. Set-up names
// both and starts neither; each command it offers keeps both files whole.
void TestSetupScript::twoSchoolFilesAreNamedAndNothingStarts()
{
    QFETCH(bool, keepBuildsFile);
    Sandbox sandbox;
    QVERIFY(sandbox.isReady());
    QVERIFY(QDir().mkpath(sandbox.dataFolder() + QStringLiteral("/student_photos")));
    QVERIFY(QDir().mkpath(sandbox.build() + QStringLiteral("/student_photos")));
    QVERIFY(writeSchoolFile(sandbox.dataSchool(), 20, 5));
    QVERIFY(writeSchoolFile(sandbox.buildSchool(), 2000));
    QVERIFY(writeScript(sandbox.dataFolder() + QStringLiteral("/student_photos/ADM-9.jpg"), "data folder's photo"));
    QVERIFY(writeScript(sandbox.build() + QStringLiteral("/student_photos/ADM-1.jpg"), "build's photo"));
    // The data folder's latest entries are in its log: they date the file.
    QVERIFY(setLastChange(sandbox.dataSchool(), QDateTime(QDate(2026, 3, 1), QTime(9, 0))));
    QVERIFY(setLastChange(sandbox.dataSchool() + QStringLiteral("-wal"), QDateTime(QDate(2026, 3, 5), QTime(14, 7))));
    QVERIFY(setLastChange(sandbox.buildSchool(), QDateTime(QDate(2026, 3, 4), QTime(17, 30))));

    const ScriptRun stopped = sandbox.runScript();
    QVERIFY2(!stopped.succeeded, qPrintable(stopped.output));
    const auto named = [&](const QString &path, const QString &when, const QString &which) {
        return QRegularExpression(QRegularExpression::escape(path + QStringLiteral("\n      "))
                                  + QStringLiteral("[0-9.]+ (KB|MB), last changed ")
                                  + QRegularExpression::escape(when) + QStringLiteral(".*\n      ")
                                  + QRegularExpression::escape(which))
            .match(stopped.output)
            .hasMatch();
    };
    QVERIFY2(named(sandbox.dataSchool(), QStringLiteral("05-Mar-2026 14:07"),
                   QStringLiteral("the one Quillmere uses when set-up starts it")),
             qPrintable(stopped.output));
    QVERIFY2(named(sandbox.buildSchool(), QStringLiteral("04-Mar-2026 17:30"),
                   QStringLiteral("the one build/quillmere uses; deleting build/ deletes it")),
             qPrintable(stopped.output));
    QVERIFY2(stopped.output.contains(QStringLiteral("Quillmere was not started")), qPrintable(stopped.output));
    QVERIFY2(stopped.output.contains(QStringLiteral("Utilities > Restore")), qPrintable(stopped.output));
    QVERIFY(!sandbox.programStarted());
    QCOMPARE(wholeRows(sandbox.dataSchool()), 20);
    QCOMPARE(wholeRows(sandbox.buildSchool()), 2000);

    // Safe to repeat: the same answer until one file is set aside.
    QVERIFY(!sandbox.runScript().succeeded);
    QVERIFY(!sandbox.programStarted());

    // The first command sets build's file aside, the second the data folder's.
    const QStringList commands = printedCommands(stopped.output);
    QCOMPARE(commands.size(), 2);
    QVERIFY2(runInShell(commands.at(keepBuildsFile ? 1 : 0)), qPrintable(commands.join(QLatin1Char('\n'))));
    QCOMPARE(sandbox.run(), QString());
    QVERIFY(sandbox.programStarted());
    QVERIFY(!QFile::exists(sandbox.buildSchool()));
    const QString photos = sandbox.dataFolder() + QStringLiteral("/student_photos/");
    const QString setAside = sandbox.folderInHome(keepBuildsFile ? QStringLiteral("quillmere-from-data-folder-")
                                                                 : QStringLiteral("quillmere-from-build-"));
    QVERIFY(!setAside.isEmpty());
    if (keepBuildsFile) {
        QCOMPARE(wholeRows(sandbox.dataSchool()), 2000);
        QCOMPARE(readAll(photos + QStringLiteral("ADM-1.jpg")), QByteArray("build's photo"));
        // The set-aside file took its log along: none of its entries is lost.
        QCOMPARE(wholeRows(setAside + QStringLiteral("/quillmere.db")), 20);
        QCOMPARE(readAll(setAside + QStringLiteral("/student_photos/ADM-9.jpg")), QByteArray("data folder's photo"));
    } else {
        QCOMPARE(wholeRows(sandbox.dataSchool()), 20);
        QCOMPARE(readAll(photos + QStringLiteral("ADM-9.jpg")), QByteArray("data folder's photo"));
        QCOMPARE(wholeRows(setAside + QStringLiteral("/quillmere.db")), 2000);
        QCOMPARE(readAll(setAside + QStringLiteral("/student_photos/ADM-1.jpg")), QByteArray("build's photo"));
    }
}

// A program started from build/ still has the file open: moved now, its
// later saves would go into the file left behind.
void TestSetupScript::fileOpenInAProgramIsNotMoved()
{
    Sandbox sandbox;
    QVERIFY(sandbox.isReady());
    QVERIFY(QDir().mkpath(sandbox.build()));
    QVERIFY(writeSchoolFile(sandbox.buildSchool(), 100));
    {
        OtherDesk program(sandbox.buildSchool());
        QVERIFY(program.isOpen());
        const ScriptRun refused = sandbox.runScript();
        QVERIFY2(!refused.succeeded, qPrintable(refused.output));
        QVERIFY2(refused.output.contains(
                     QStringLiteral("is open in a running program: %1").arg(QCoreApplication::applicationPid())),
                 qPrintable(refused.output));
        QVERIFY2(refused.output.contains(QStringLiteral("close Quillmere")), qPrintable(refused.output));
        QVERIFY(!QFile::exists(sandbox.dataSchool()));
        QVERIFY(!QFile::exists(sandbox.unfinishedCopy()));
        QVERIFY(!sandbox.programStarted());
    }
    QCOMPARE(wholeRows(sandbox.buildSchool()), 100);

    // Closed, it moves.
    QCOMPARE(sandbox.run(), QString());
    QCOMPARE(wholeRows(sandbox.dataSchool()), 100);
    QVERIFY(!QFile::exists(sandbox.buildSchool()));
    QVERIFY(sandbox.programStarted());
}

void TestSetupScript::interruptedMoveLeavesTheSchoolWhole_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("saying");
    QTest::addColumn<bool>("leavesUnfinishedCopy");
    QTest::addColumn<int>("rowsAfterwards");
    // Set-up itself killed half way (Ctrl+C, the power): no word, a half copy.
    QTest::newRow("set-up killed during the copy") << QStringLiteral("kill") << QString() << true << 3000;
    QTest::newRow("copy fails (disk full)")
        << QStringLiteral("fail") << QStringLiteral("could not be copied") << false << 3000;
    QTest::newRow("copy ends short without an error")
        << QStringLiteral("cut") << QStringLiteral("did not pass") << false << 3000;
    QTest::newRow("a program writes to the file during the copy")
        << QStringLiteral("write") << QStringLiteral("changed while it was being copied") << false << 3001;
}

// SQLite's tool stands in for itself and, after doing its real work, makes
// the named fault; the next run, without the fault, completes the move.
void TestSetupScript::interruptedMoveLeavesTheSchoolWhole()
{
    QFETCH(QString, fault);
    QFETCH(QString, saying);
    QFETCH(bool, leavesUnfinishedCopy);
    QFETCH(int, rowsAfterwards);
    const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    QVERIFY2(!sqlite.isEmpty(), "SQLite's command-line tool (package sqlite3) is needed by set-up");
    Sandbox sandbox;
    QVERIFY(sandbox.isReady());
    QVERIFY(QDir().mkpath(sandbox.build() + QStringLiteral("/student_photos")));
    QVERIFY(writeScript(sandbox.build() + QStringLiteral("/student_photos/ADM-1.jpg"), "photo"));
    QVERIFY(writeSchoolFile(sandbox.buildSchool(), 3000, 200));
    QVERIFY(writeScript(sandbox.tools() + QStringLiteral("/sqlite3"),
                        "#!/bin/sh\n"
                        "\"$REAL_SQLITE3\" \"$@\" || exit $?\n"
                        "source=\n"
                        "for argument do source=$last; last=$argument; done\n"
                        "case \"$last\" in .backup\\ *) copy=${last#.backup } ;; *) exit 0 ;; esac\n"
                        "cut() { truncate -s $(( $(wc -c < \"$copy\") / 2 )) \"$copy\"; }\n"
                        "case \"$MOVE_FAULT\" in\n"
                        "kill) cut; kill -KILL $PPID; exit 1 ;;\n"
                        "fail) cut; echo 'Error: database or disk is full' >&2; exit 1 ;;\n"
                        "cut) cut ;;\n"
                        "write) \"$REAL_SQLITE3\" \"$source\" "
                        "\"INSERT INTO student_admissions (student_name) VALUES ('entered during the move')\" ;;\n"
                        "esac\n"));
    sandbox.setVariable(QStringLiteral("REAL_SQLITE3"), sqlite);
    sandbox.setVariable(QStringLiteral("MOVE_FAULT"), fault);

    const ScriptRun cut = sandbox.runScript();
    QVERIFY2(!cut.succeeded, qPrintable(cut.output));
    QVERIFY2(cut.output.contains(saying), qPrintable(cut.output));
    QVERIFY(!QFile::exists(sandbox.dataSchool()));
    QCOMPARE(QFile::exists(sandbox.unfinishedCopy()), leavesUnfinishedCopy);
    QVERIFY(!sandbox.programStarted());
    QCOMPARE(wholeRows(sandbox.buildSchool()), rowsAfterwards);
    QCOMPARE(readAll(sandbox.build() + QStringLiteral("/student_photos/ADM-1.jpg")), QByteArray("photo"));

    // The half copy is never taken as the school: the next run moves it all.
    sandbox.setVariable(QStringLiteral("MOVE_FAULT"), QString());
    QCOMPARE(sandbox.run(), QString());
    QCOMPARE(wholeRows(sandbox.dataSchool()), rowsAfterwards);
    QVERIFY(!QFile::exists(sandbox.unfinishedCopy()));
    QVERIFY(!QFile::exists(sandbox.buildSchool()));
    QCOMPARE(readAll(sandbox.dataFolder() + QStringLiteral("/student_photos/ADM-1.jpg")), QByteArray("photo"));
    QVERIFY(sandbox.programStarted());
}

// An unfinished copy whose source is gone (build/ deleted after a cut-short
// move) may be all that is left of the school: named, kept, never started on.
void TestSetupScript::unfinishedCopyWithoutItsSourceIsNamedNotTaken()
{
    Sandbox sandbox;
    QVERIFY(sandbox.isReady());
    QVERIFY(QDir().mkpath(sandbox.dataFolder()));
    QVERIFY(writeSchoolFile(sandbox.unfinishedCopy(), 10));

    const ScriptRun stopped = sandbox.runScript();
    QVERIFY2(!stopped.succeeded, qPrintable(stopped.output));
    QVERIFY2(stopped.output.contains(sandbox.unfinishedCopy() + QStringLiteral("\nis an unfinished copy")),
             qPrintable(stopped.output));
    QVERIFY2(stopped.output.contains(QStringLiteral("Utilities > Restore")), qPrintable(stopped.output));
    QVERIFY(!QFile::exists(sandbox.dataSchool()));
    QVERIFY(!sandbox.programStarted());
    QCOMPARE(wholeRows(sandbox.unfinishedCopy()), 10);

    const QStringList commands = printedCommands(stopped.output);
    QCOMPARE(commands.size(), 1);
    QVERIFY2(runInShell(commands.first()), qPrintable(commands.first()));
    QCOMPARE(sandbox.run(), QString());
    QVERIFY(sandbox.programStarted());
    QCOMPARE(wholeRows(sandbox.folderInHome(QStringLiteral("quillmere-unfinished-move")) + QStringLiteral("/quillmere.db")),
             10);
}

QTEST_MAIN(TestSetupScript)
#include "tst_setupscript.moc"
