// The backup desk: the time-stamped copy, what it holds and what stops it.
#include "core/clock.h"
#include "core/databasebackup.h"
#include "support/scriptedprompts.h"
#include "support/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Reads the desk's status line by the label's object name; the tests compare its text whole, so
// any change in the desk's wording shows up as a failure here.
QString statusOf(QWidget *desk)
{
    return desk->findChild<QLabel *>(QStringLiteral("lblStatus"))->text();
}

// Clicks the backup button as a user would. The desk then runs its whole path at once, taking its
// answers from the scripted prompts set up before the click.
void clickBackup(QWidget *desk)
{
    desk->findChild<QPushButton *>(QStringLiteral("btnExecuteBackup"))->click();
}

// A file that is missing or can't be opened reads as an empty array. That way the same-second
// test's check that the first copy is non-empty fails plainly instead of comparing two empty
// arrays.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opens the copy on a connection of its own, apart from the fixture's, and lists the class codes
// in id order. A file that won't open gives an empty list, which then fails the comparison.
QStringList classCodesIn(const QString &path)
{
    QStringList codes;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("inspect"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(QStringLiteral("SELECT class_code FROM classes ORDER BY id"), db);
            while (query.next())
                codes << query.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("inspect"));
    return codes;
}

// The status the desk shows when the folder refuses the write. The same-second test checks that
// its "Access denied" wording does not appear there, since that case has a cause of its own.
const char kStorageFailureStatus[] =
    "Write Permission Exception: Access denied or storage full at selected drive pathway destination.";

} // namespace

class TestDatabaseBackup : public QObject
{
    Q_OBJECT

private slots:
    void missingDatabaseStopsBeforeAnyDialog();
    void cancelledFolderOnlyNotesIt();
    void backupHoldsTheLatestCommittedRow();
    void secondBackupInTheSameSecondFailsAndKeepsTheFirst();
    void unwritableFolderReportsStorageFailure();
    void interruptedBackupLeftoversGoWithTheNextBackup();
};

void TestDatabaseBackup::missingDatabaseStopsBeforeAnyDialog()
{
    // No database file is made here. The desk must stop on its single I/O error prompt without
    // opening any folder dialog, and must not create the file either.
    TestDatabase fixture(false);
    ScriptedPrompts prompts;
    databasebackup desk;

    clickBackup(&desk);

    QCOMPARE(prompts.prompts().size(), 1);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("I/O Error"));
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Source database file is missing from application root layout directory."));
    QCOMPARE(statusOf(&desk), QStringLiteral("I/O Error: Main master source database 'quillmere.db' not found."));
    QVERIFY(!QFileInfo::exists(fixture.filePath()));
}

void TestDatabaseBackup::cancelledFolderOnlyNotesIt()
{
    // No folder answer is scripted, so the only prompt is the folder dialog, opened at the working
    // directory, and the desk just notes the abort in its status line.
    TestDatabase fixture;
    ScriptedPrompts prompts;
    databasebackup desk;

    clickBackup(&desk);

    QCOMPARE(prompts.prompts().size(), 1);
    QCOMPARE(prompts.prompts().at(0).kind, QStringLiteral("directory"));
    QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("Select Manual Target Directory Location to Save Your Backup File"));
    QCOMPARE(prompts.prompts().at(0).directory, QDir::currentPath());
    QCOMPARE(statusOf(&desk), QStringLiteral("Operation Aborted: No target folder selected by the user desk."));
}

void TestDatabaseBackup::backupHoldsTheLatestCommittedRow()
{
    TestDatabase fixture;
    // The clock is fixed so that the name of the copy is known beforehand: 5 March 2026 at
    // 14:07:09 gives the stamp 20260305_140709 in the name.
    Clock::setNow(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
    const QString folder = fixture.directory() + QStringLiteral("/backups");
    QVERIFY(QDir().mkpath(folder));
    ScriptedPrompts prompts;
    prompts.answerDirectory(folder);
    databasebackup desk;
    // Committed just before the backup, while the connection stays open.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Nursery', 'NUR')")));

    clickBackup(&desk);

    const QString target = QDir(folder).filePath(QStringLiteral("backup_Quillmere_20260305_140709.db"));
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Manual Storage Locked"));
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Information);
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Database backup clone created successfully at your chosen custom folder destination path."));
    QCOMPARE(statusOf(&desk), QStringLiteral("Success: Manual offline snapshot written perfectly at:\n") + target);
    // Hidden files are listed too, so a temporary file or journal left beside the finished copy
    // would show here.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(target).fileName()});
    QCOMPARE(classCodesIn(target), QStringList{QStringLiteral("NUR")});
    // Of the read and write bits for owner, group and others, only the owner's two are left set on
    // the copy.
    QCOMPARE(QFile::permissions(target) & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                           | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TestDatabaseBackup::secondBackupInTheSameSecondFailsAndKeepsTheFirst()
{
    TestDatabase fixture;
    Clock::setNow(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
    const QString folder = fixture.directory() + QStringLiteral("/backups");
    QVERIFY(QDir().mkpath(folder));
    ScriptedPrompts prompts;
    prompts.answerDirectory(folder);
    // Two folder answers are queued, one for each click.
    prompts.answerDirectory(folder);
    databasebackup desk;
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Nursery', 'NUR')")));
    clickBackup(&desk);
    const QString target = QDir(folder).filePath(QStringLiteral("backup_Quillmere_20260305_140709.db"));
    const QByteArray first = fileBytes(target);
    QVERIFY(!first.isEmpty());

    // A row committed between the two clicks. If the second backup had written over the first, LAT
    // would show among the copy's class codes.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Later', 'LAT')")));
    clickBackup(&desk);

    // Told what happened, not that the folder refused the write.
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Storage Failure"));
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Local system blocked file compilation at target vector location directory.\n\n"
                            "Reason: a backup of this second already exists (backup_Quillmere_20260305_140709.db). "
                            "Wait a moment and back up again."));
    QCOMPARE(statusOf(&desk), QStringLiteral("Backup Not Written: A backup of this second already exists at:\n") + target);
    QVERIFY(!statusOf(&desk).contains(QStringLiteral("Access denied")));
    // The first copy stays byte for byte as it was, and no second file or temporary file is left
    // beside it.
    QCOMPARE(fileBytes(target), first);
    QCOMPARE(classCodesIn(target), QStringList{QStringLiteral("NUR")});
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(target).fileName()});
}

void TestDatabaseBackup::unwritableFolderReportsStorageFailure()
{
    TestDatabase fixture;
    // A plain file where the folder should be: nothing can be written there.
    const QString notAFolder = fixture.directory() + QStringLiteral("/not-a-folder");
    {
        QFile file(notAFolder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    ScriptedPrompts prompts;
    prompts.answerDirectory(notAFolder);
    databasebackup desk;

    clickBackup(&desk);

    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Storage Failure"));
    QCOMPARE(statusOf(&desk), QLatin1String(kStorageFailureStatus));
    // The plain file is still empty: the desk wrote nothing into it.
    QCOMPARE(QFileInfo(notAFolder).size(), 0);
}

// A backup killed half-way leaves its temporary file (and perhaps its
// journal) in the folder; the next backup there clears them.
void TestDatabaseBackup::interruptedBackupLeftoversGoWithTheNextBackup()
{
    TestDatabase fixture;
    const QString folder = fixture.directory() + QStringLiteral("/backups");
    QVERIFY(QDir().mkpath(folder));
    // The names an interrupted backup leaves: the target name with a .partial- suffix, and
    // SQLite's -journal file beside it.
    const QStringList leftovers{QStringLiteral("backup_Quillmere_20260305_140000.db.partial-Ab12Cd"),
                                QStringLiteral("backup_Quillmere_20260305_140000.db.partial-Ab12Cd-journal")};
    for (const QString &name : leftovers) {
        QFile file(QDir(folder).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("half a copy");
    }
    // The operator's own files are never touched.
    const QString own = QDir(folder).filePath(QStringLiteral("backup_Quillmere_20260101_090000.db"));
    {
        QFile file(own);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("an older backup");
    }
    Clock::setNow(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
    ScriptedPrompts prompts;
    prompts.answerDirectory(folder);
    databasebackup desk;

    clickBackup(&desk);

    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Manual Storage Locked"));
    // After the next backup, only the older backup and the new copy remain in the folder; both
    // leftovers are gone.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("backup_Quillmere_20260101_090000.db"),
                          QStringLiteral("backup_Quillmere_20260305_140709.db")}));
    QCOMPARE(fileBytes(own), QByteArray("an older backup"));
}

QTEST_MAIN(TestDatabaseBackup)
#include "tst_databasebackup.moc"
