// Running a test object on an offscreen screen of a chosen size (a desk monitor, an office laptop).
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtTest>

namespace ScreenOfSize {

// Describes one screen of width x height at 96 dpi to the offscreen platform
// in a small configuration file, runs the test object on it and removes the
// file again. Use in place of QTEST_MAIN.
template<typename Test>
int run(int argc, char *argv[], const char *name, int width, int height)
{
    const QString config = QDir::temp().filePath(
        QStringLiteral("quillmere-%1-screen-%2.json").arg(QLatin1String(name)).arg(QCoreApplication::applicationPid()));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(QStringLiteral(R"({"screens": [{"name": "%1", "x": 0, "y": 0, "width": %2, "height": %3,
                    "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(QLatin1String(name))
                   .arg(width)
                   .arg(height)
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());

    int result = 0;
    {
        QApplication app(argc, argv);
        Test test;
        result = QTest::qExec(&test, argc, argv);
    }
    QFile::remove(config);
    return result;
}

} // namespace ScreenOfSize
