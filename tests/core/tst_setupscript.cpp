// The set-up script's "run": the school's file lives in a data folder outside build/ and survives a clean rebuild.
#include <QDir>
#include <QFile>
#include <QProcess>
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

// A copy of the script in a folder of its own, run with stand-ins for the
// package manager and CMake, so that no package is installed and nothing is
// compiled: "building" writes a small program that, like Quillmere, opens
// quillmere.db beside itself (making it on the first start) and notes each
// start there.
class Sandbox
{
public:
    Sandbox()
    {
        const QString tools = m_dir.filePath(QStringLiteral("tools"));
        QDir().mkpath(tools);
        QDir().mkpath(repository());
        m_ready = QFile::copy(QFINDTESTDATA("../../setup.sh"), repository() + QStringLiteral("/setup.sh"))
            && QFile::setPermissions(repository() + QStringLiteral("/setup.sh"),
                                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
            && writeScript(tools + QStringLiteral("/dpkg-query"), "#!/bin/sh\nprintf 'install ok installed'\n")
            && writeScript(tools + QStringLiteral("/cmake"),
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
        m_environment.insert(QStringLiteral("PATH"), tools + QStringLiteral(":") + m_environment.value("PATH"));
        m_environment.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
        m_environment.remove(QStringLiteral("XDG_DATA_HOME"));
        m_environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0")); // a desktop: no virtual display
        m_environment.insert(QStringLiteral("CMAKE_CALLS"), m_dir.filePath(QStringLiteral("cmake-calls.txt")));
    }

    bool isReady() const { return m_ready && m_dir.isValid(); }
    QString repository() const { return m_dir.filePath(QStringLiteral("clone")); }
    QString build() const { return repository() + QStringLiteral("/build"); }
    QString dataFolder() const { return m_dir.filePath(QStringLiteral("home/.local/share/quillmere")); }
    QStringList cmakeCalls() const
    {
        return QString::fromUtf8(readAll(m_dir.filePath(QStringLiteral("cmake-calls.txt"))))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Runs "./setup.sh run" in the clone; its output when it failed.
    QString run() const
    {
        QProcess script;
        script.setProcessEnvironment(m_environment);
        script.setWorkingDirectory(repository());
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(QStringLiteral("./setup.sh"), {QStringLiteral("run")});
        if (!script.waitForFinished(-1))
            return QStringLiteral("did not finish");
        const QString output = QString::fromUtf8(script.readAll());
        return script.exitCode() == 0 ? QString() : output;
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
    QVERIFY(writeScript(sandbox.build() + QStringLiteral("/quillmere.db"), "earlier school\n"));
    QVERIFY(writeScript(sandbox.build() + QStringLiteral("/quillmere.db-wal"), "latest entries\n"));
    QVERIFY(writeScript(sandbox.build() + QStringLiteral("/student_photos/ADM-1.jpg"), "photo"));

    QCOMPARE(sandbox.run(), QString());
    const QString data = sandbox.dataFolder();
    QCOMPARE(readAll(data + QStringLiteral("/quillmere.db")), QByteArray("earlier school\n"));
    QCOMPARE(readAll(data + QStringLiteral("/quillmere.db-wal")), QByteArray("latest entries\n"));
    QCOMPARE(readAll(data + QStringLiteral("/student_photos/ADM-1.jpg")), QByteArray("photo"));
    QVERIFY(!QFile::exists(sandbox.build() + QStringLiteral("/quillmere.db")));
    QVERIFY(!QFile::exists(sandbox.build() + QStringLiteral("/quillmere.db-wal")));
}

QTEST_GUILESS_MAIN(TestSetupScript)
#include "tst_setupscript.moc"
