// The main window's maintenance triggers: the backup and restore desks, the reset console and the logout wipe.
#include "core/clearallrecords.h"
#include "core/database.h"
#include "core/databasebackup.h"
#include "core/databaserestore.h"
#include "app/mainwindow.h"
#include "core/schema.h"
#include "app/startup.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"
#include "support/testdatabase.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QSqlQuery>
#include <QtTest>

#include <functional>

namespace {

using ScreenTest::exitCodeWhile;

// Gathers every top-level widget that casts to Screen, so the tests can count desks and compare
// the very objects; a second window of the same kind shows up as a size of 2, and a rebuilt one as
// unequal pointers.
template<typename Screen>
QList<Screen *> screensOf()
{
    QList<Screen *> found;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *screen = qobject_cast<Screen *>(window))
            found << screen;
    }
    return found;
}

// A missing action fails the test with its name as the message, but QVERIFY2 returns from this
// helper only, so the calling test goes on to its own checks.
void trigger(MainWindow &window, const char *actionName)
{
    QAction *action = window.findChild<QAction *>(QLatin1String(actionName));
    QVERIFY2(action, actionName);
    action->trigger();
}

// Exec results go unchecked here. Besides rows, it adds a table of its own and an index, so the
// checks on sqlite_master can see whether a wipe reaches tables and indexes alike.
void fillRecords(TestDatabase &fixture)
{
    fixture.exec(QStringLiteral("INSERT INTO institution_profile (id, inst_name) VALUES (1, 'Meridale')"));
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Nursery', 'NUR')"));
    fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, student_name) VALUES ('ADM-1', 'Asha')"));
    fixture.exec(QStringLiteral("CREATE TABLE exam_schedules (id INTEGER PRIMARY KEY AUTOINCREMENT, exam TEXT)"));
    fixture.exec(QStringLiteral("CREATE INDEX idx_student_name ON student_admissions (student_name)"));
}

} // namespace

class TestMaintenanceTriggers : public QObject
{
    Q_OBJECT

private slots:
    void backupDeskOpensOnceAndKeepsItsTitle();
    void restoreDeskOpensOnceWithItsPanelTitle();
    void clearAllRecordsOpensTheResetConsoleOnce();
    void logoutRefusedKeepsEverything_data();
    void logoutRefusedKeepsEverything();
    void logoutWipesEverythingAndEndsTheProgram_data();
    void logoutWipesEverythingAndEndsTheProgram();
    void failedWipeIsReportedAndChangesNothing();
};

// Two triggers in a row must leave one desk, and a trigger after close must show that same object
// again; no prompt may appear on the way.
void TestMaintenanceTriggers::backupDeskOpensOnceAndKeepsItsTitle()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    QVERIFY(screensOf<databasebackup>().isEmpty());

    trigger(window, "actionBackup");
    trigger(window, "actionBackup");

    const QList<databasebackup *> desks = screensOf<databasebackup>();
    QCOMPARE(desks.size(), 1);
    QVERIFY(desks.first()->isVisible());
    QCOMPARE(desks.first()->windowTitle(), QStringLiteral("1-Click Offline Database Backup & Recovery Desk"));
    QCOMPARE(desks.first()->size(), QSize(750, 450));
    QVERIFY(desks.first()->windowFlags().testFlags(Qt::Window | Qt::WindowMinimizeButtonHint
                                                  | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint));
    // Closing only hides the desk: the pointer list compared after the next trigger is the one
    // taken before the close.
    desks.first()->close();
    trigger(window, "actionBackup");
    QCOMPARE(screensOf<databasebackup>(), desks);
    QVERIFY(desks.first()->isVisible());
    QVERIFY(prompts.prompts().isEmpty());
}

void TestMaintenanceTriggers::restoreDeskOpensOnceWithItsPanelTitle()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    QVERIFY(screensOf<databaserestore>().isEmpty());

    trigger(window, "actionRestore");
    QList<databaserestore *> desks = screensOf<databaserestore>();
    QCOMPARE(desks.size(), 1);
    // Changing the title between triggers shows that the second request sets the panel title
    // again, not just raises the window.
    desks.first()->setWindowTitle(QStringLiteral("changed meanwhile"));
    trigger(window, "actionRestore");

    QCOMPARE(screensOf<databaserestore>(), desks);
    QVERIFY(desks.first()->isVisible());
    QCOMPARE(desks.first()->windowTitle(), QStringLiteral("Manual Disaster Recovery: Database Restore Panel"));
    QCOMPARE(desks.first()->size(), QSize(750, 450));
    QVERIFY(prompts.prompts().isEmpty());
}

void TestMaintenanceTriggers::clearAllRecordsOpensTheResetConsoleOnce()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    QVERIFY(screensOf<clearallrecords>().isEmpty());

    // Each request asks first (the console stands in the Help menu).
    prompts.answerButton(QMessageBox::Yes);
    prompts.answerButton(QMessageBox::Yes);
    trigger(window, "actionDelet_All_Data");
    trigger(window, "actionDelet_All_Data");

    const QList<clearallrecords *> consoles = screensOf<clearallrecords>();
    QCOMPARE(consoles.size(), 1);
    QVERIFY(consoles.first()->isVisible());
    QCOMPARE(consoles.first()->windowTitle(), QStringLiteral("Master Administrative Database Reset Console"));
    QCOMPARE(prompts.messageTitles(),
             (QStringList{QStringLiteral("Database Reset Console"), QStringLiteral("Database Reset Console")}));
}

// Three actions with these object names, used as they stand, all lead to the same confirmation.
void TestMaintenanceTriggers::logoutRefusedKeepsEverything_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("Help > Clear All Data") << "actionClear_All_Dats";
    QTest::newRow("Logout") << "actionLogout";
    QTest::newRow("second Logout") << "actionLogout_3";
}

void TestMaintenanceTriggers::logoutRefusedKeepsEverything()
{
    QFETCH(QString, action);
    TestDatabase fixture;
    fillRecords(fixture);
    ScriptedPrompts prompts;
    // Answering No must leave the window up, the main connection registered and the rows in place.
    prompts.answerButton(QMessageBox::No);
    MainWindow window;
    window.show();

    trigger(window, action.toLatin1().constData());

    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Logout & Clear Data")});
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().buttons, QMessageBox::Yes | QMessageBox::No);
    QVERIFY(prompts.lastMessage().text.startsWith(QStringLiteral("Are you sure you want to clear all data?\n\n")));
    QVERIFY(window.isVisible());
    QVERIFY(QSqlDatabase::contains(QLatin1String(kMainConnection)));
    QCOMPARE(fixture.count(QStringLiteral("classes")), 1);
    QCOMPARE(fixture.count(QStringLiteral("institution_profile")), 1);
}

void TestMaintenanceTriggers::logoutWipesEverythingAndEndsTheProgram_data()
{
    // The same three actions, this time answered Yes.
    logoutRefusedKeepsEverything_data();
}

void TestMaintenanceTriggers::logoutWipesEverythingAndEndsTheProgram()
{
    QFETCH(QString, action);
    TestDatabase fixture;
    fillRecords(fixture);
    ScriptedPrompts prompts;
    prompts.answerButton(QMessageBox::Yes);
    MainWindow window;
    window.show();
    // Pending events are handled before the trigger, so the window's own activation work is done
    // and cannot run inside exitCodeWhile.
    QApplication::processEvents(); // the window's activation is done with

    // exitCodeWhile reports the exit code the action ends the program with; 0 means a normal exit
    // after the wipe.
    QCOMPARE(exitCodeWhile([&] { trigger(window, action.toLatin1().constData()); }), 0);

    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Logout & Clear Data")});
    QVERIFY(!window.isVisible());
    QVERIFY(!QSqlDatabase::contains(QLatin1String(kMainConnection)));
    // A count of 0 in sqlite_master means every table, index and sqlite_sequence is gone,
    // including the extra table and index from fillRecords.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")).toInt(), 0);
    removeConnection();

    // The next start finds an empty file and creates the shared tables afresh.
    QVERIFY(openStartupDatabase());
    // sqlite_sequence is left out because SQLite makes it for AUTOINCREMENT tables, so its
    // presence depends on what rows were written, not on the schema.
    const QStringList tables = [&] {
        QStringList names;
        for (const QStringList &row : fixture.rows(QStringLiteral(
                 "SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' ORDER BY name")))
            names << row.first();
        return names;
    }();
    // Every table of the program's schema, as a new file gets them, with
    // the rows the program writes into a new file itself.
    QStringList startupTables;
    QHash<QString, int> startupRows;
    {
        // A throwaway in-memory database given the program's schema yields the expected tables and
        // the rows a new file gets from the schema itself, e.g. a seeded table counted as n here
        // must count n in the restarted file.
        QSqlDatabase scratch = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("scratch"));
        scratch.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(scratch.open());
        Schema::makeProgramSchema(scratch);
        QSqlQuery names(scratch);
        QVERIFY(names.exec(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' ORDER BY name")));
        while (names.next())
            startupTables << names.value(0).toString();
        for (const QString &table : std::as_const(startupTables)) {
            QSqlQuery rows(scratch);
            QVERIFY(rows.exec(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)) && rows.next());
            startupRows.insert(table, rows.value(0).toInt());
        }
    }
    // Called after the block ends, so no QSqlDatabase or QSqlQuery of the scratch connection is
    // still alive when Qt removes it.
    QSqlDatabase::removeDatabase(QStringLiteral("scratch"));
    QCOMPARE(tables, startupTables);
    // No record is left; the start marks the file it prepared.
    for (const QString &table : tables)
        QCOMPARE(fixture.count(table), table == QLatin1String("schema_mark") ? 1 : startupRows.value(table));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('One', 'ONE')")));
    // An id of 1 shows that the classes table's sequence started over, since sqlite_sequence went
    // with the wipe.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT id FROM classes")).toInt(), 1);
}

void TestMaintenanceTriggers::failedWipeIsReportedAndChangesNothing()
{
    TestDatabase fixture;
    fillRecords(fixture);
    // A connection that may only read: every DROP fails.
    removeConnection();
    {
        // The read-only connection takes the main connection's name, so the MainWindow built next
        // runs its wipe through it and every DROP fails.
        QSqlDatabase readOnly = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(kMainConnection));
        readOnly.setDatabaseName(fixture.filePath());
        readOnly.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QVERIFY(readOnly.open());
    }
    ScriptedPrompts prompts;
    prompts.answerButton(QMessageBox::Yes);
    MainWindow window;
    window.show();

    trigger(window, "actionClear_All_Dats");

    // First the confirmation, then the error box carrying SQLite's own readonly message.
    QCOMPARE(prompts.messageTitles(), (QStringList{QStringLiteral("Logout & Clear Data"), QStringLiteral("Database Error")}));
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("attempt to write a readonly database")));
    QVERIFY(window.isVisible());
    QVERIFY(QSqlDatabase::contains(QLatin1String(kMainConnection)));
    QCOMPARE(fixture.count(QStringLiteral("classes")), 1);
    // Counting rows of exam_schedules succeeds only because the table still exists; together with
    // the index check this shows nothing was dropped.
    QCOMPARE(fixture.count(QStringLiteral("exam_schedules")), 0);
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'idx_student_name'")).toInt(), 1);
}

// QTEST_MAIN builds a QApplication here, which topLevelWidgets and the windows under test need.
QTEST_MAIN(TestMaintenanceTriggers)
#include "tst_maintenancetriggers.moc"
