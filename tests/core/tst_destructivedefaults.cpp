// Questions that destroy data default to the safe answer: Enter on them changes nothing.
#include "core/clearallrecords.h"
#include "core/databasebackup.h"
#include "core/databaserestore.h"
#include "core/logoutwipe.h"
#include "core/prompts.h"
#include "support/scriptedprompts.h"
#include "support/testdatabase.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

namespace {

// Qt's own message boxes, each answered by pressing Enter as soon as it is
// up; the one file dialog of the restore gets a prepared answer.
class EnterPressingPrompts : public WidgetPromptHandler
{
public:
    EnterPressingPrompts() { Prompts::setHandler(this); }
    ~EnterPressingPrompts() override { Prompts::setHandler(nullptr); }

    QString fileToOpen;
    QStringList titles;
    QList<QMessageBox::StandardButton> answers;

    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return fileToOpen;
    }

    QMessageBox::StandardButton message(QMessageBox::Icon icon, QWidget *parent, const QString &title,
                                        const QString &text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        titles << title;
        QTimer::singleShot(0, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                QTest::keyClick(box, Qt::Key_Return);
        });
        answers << WidgetPromptHandler::message(icon, parent, title, text, buttons, defaultButton);
        return answers.last();
    }
};

enum class Question { LogoutWipe, RestoreDesk, BackupDeskRestore, ResetConsole };

QList<QStringList> contents(const TestDatabase &fixture)
{
    QList<QStringList> all = fixture.rows(QStringLiteral("SELECT name FROM sqlite_master ORDER BY name"));
    all << fixture.rows(QStringLiteral("SELECT * FROM classes ORDER BY id"));
    return all;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A backup file beside the database that differs from it.
QString writeOtherDatabase(const TestDatabase &fixture)
{
    const QString path = fixture.directory() + QStringLiteral("/backup_Quillmere_20260305_140709.db");
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(path);
        other.open();
        QSqlQuery(other).exec(QStringLiteral("CREATE TABLE classes (id INTEGER PRIMARY KEY, class_name TEXT, class_code TEXT)"));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    return path;
}

} // namespace

Q_DECLARE_METATYPE(Question)

class TestDestructiveDefaults : public QObject
{
    Q_OBJECT

private slots:
    void enterKeepsTheData_data();
    void enterKeepsTheData();
    void questionsNameNoAsTheDefault_data();
    void questionsNameNoAsTheDefault();
};

void TestDestructiveDefaults::enterKeepsTheData_data()
{
    QTest::addColumn<Question>("question");
    QTest::addColumn<QString>("title");
    QTest::newRow("logout wipe") << Question::LogoutWipe << "Logout & Clear Data";
    QTest::newRow("restore desk") << Question::RestoreDesk << "Destructive Overwrite Notice";
    QTest::newRow("backup desk's restore") << Question::BackupDeskRestore << "Destructive Overwrite Notice";
    QTest::newRow("reset console") << Question::ResetConsole << "CRITICAL TOTAL RESET NOTICE \u26A0\uFE0F";
}

// Drives each destructive action up to its question, answered by Enter with
// Qt's own message box.
void TestDestructiveDefaults::enterKeepsTheData()
{
    QFETCH(Question, question);
    QFETCH(QString, title);
    TestDatabase fixture;
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 10', 'C10')")));
    const QList<QStringList> before = contents(fixture);
    const QByteArray fileBefore = fileBytes(fixture.filePath());

    EnterPressingPrompts prompts;
    prompts.fileToOpen = writeOtherDatabase(fixture);
    switch (question) {
    case Question::LogoutWipe:
        QVERIFY(!confirmAndWipeAllData(nullptr));
        break;
    case Question::RestoreDesk: {
        auto *desk = new databaserestore(nullptr);
        desk->findChild<QPushButton *>(QStringLiteral("btnExecuteRestore"))->click();
        break;
    }
    case Question::BackupDeskRestore: {
        auto *desk = new databasebackup(nullptr);
        desk->findChild<QPushButton *>(QStringLiteral("btnExecuteRestore"))->click();
        break;
    }
    case Question::ResetConsole: {
        auto *console = new clearallrecords(nullptr);
        console->findChild<QLineEdit *>(QStringLiteral("txtVerifyCode"))->setText(QStringLiteral("JSLRA IAG"));
        console->findChild<QPushButton *>(QStringLiteral("btnExecuteTruncate"))->click();
        break;
    }
    }

    QCOMPARE(prompts.titles, QStringList{title});
    QCOMPARE(prompts.answers, QList<QMessageBox::StandardButton>{QMessageBox::No});
    QVERIFY(fixture.db().isOpen());
    QCOMPARE(contents(fixture), before);
    QCOMPARE(fileBytes(fixture.filePath()), fileBefore);
}

void TestDestructiveDefaults::questionsNameNoAsTheDefault_data()
{
    enterKeepsTheData_data();
}

// The same questions as the prompts layer receives them, for any handler.
void TestDestructiveDefaults::questionsNameNoAsTheDefault()
{
    QFETCH(Question, question);
    QFETCH(QString, title);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    prompts.answerFile(writeOtherDatabase(fixture));
    switch (question) {
    case Question::LogoutWipe:
        confirmAndWipeAllData(nullptr);
        break;
    case Question::RestoreDesk:
        (new databaserestore(nullptr))->findChild<QPushButton *>(QStringLiteral("btnExecuteRestore"))->click();
        break;
    case Question::BackupDeskRestore:
        (new databasebackup(nullptr))->findChild<QPushButton *>(QStringLiteral("btnExecuteRestore"))->click();
        break;
    case Question::ResetConsole: {
        auto *console = new clearallrecords(nullptr);
        console->findChild<QLineEdit *>(QStringLiteral("txtVerifyCode"))->setText(QStringLiteral("JSLRA IAG"));
        console->findChild<QPushButton *>(QStringLiteral("btnExecuteTruncate"))->click();
        break;
    }
    }
    QCOMPARE(prompts.lastMessage().title, title);
    QCOMPARE(prompts.lastMessage().buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(prompts.lastMessage().defaultButton, QMessageBox::No);
}

QTEST_MAIN(TestDestructiveDefaults)
#include "tst_destructivedefaults.moc"
