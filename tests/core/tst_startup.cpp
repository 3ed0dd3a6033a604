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
#include <QSqlQuery>
#include <QtTest>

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

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void firstStartCreatesTheFileBesideTheProgram();
    void unopenableDatabaseShowsOneBoxAndEndsWithMinusOne();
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
