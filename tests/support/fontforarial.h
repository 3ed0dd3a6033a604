// A test run again in a child process whose fontconfig answers Arial with a chosen font (Nimbus Sans, Liberation Sans).
#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace FontForArial {

// Tells the child run which font must answer for Arial.
inline constexpr char kExpectedVariable[] = "QUILLMERE_ARIAL_EXPECTED";

// The fonts that stand in for Arial differ from machine to machine. Runs the
// test function and row ("function:row") of this program again in a child
// process whose fontconfig answers Arial with the family, and fails with the
// child's output when the child fails. Skips where the family is not
// installed. The caller returns after it.
inline void runWith(const QString &family, const QString &functionAndRow)
{
    if (!QFontDatabase::hasFamily(family))
        QSKIP(qPrintable(family + QStringLiteral(" is not installed on this machine")));
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("fonts.conf"));
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>"
                              "<include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>"
                              "<match target=\"pattern\"><test qual=\"any\" name=\"family\"><string>Arial</string>"
                              "</test><edit name=\"family\" mode=\"prepend\" binding=\"strong\"><string>%1</string>"
                              "</edit></match></fontconfig>")
                   .arg(family)
                   .toUtf8());
    file.close();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), config);
    environment.insert(QLatin1String(kExpectedVariable), family);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {functionAndRow});
    QVERIFY(child.waitForFinished(-1));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, child.readAll().constData());
}

// In a child run: the font asked for answers for Arial ("Nimbus Sans [urw]").
inline void checkAnswering()
{
    const QString expected = qEnvironmentVariable(kExpectedVariable);
    if (expected.isEmpty())
        return;
    const QString answering = QFontInfo(QFont(QStringLiteral("Arial"))).family();
    QVERIFY2(answering.startsWith(expected), qPrintable(answering));
}

} // namespace FontForArial
