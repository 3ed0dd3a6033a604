// The access-code lock asked while the main window is built.
#include "app/mainwindow.h"
#include "app/startup.h"
#include "core/accesscode.h"
#include "core/database.h"
#include "core/pindialog.h"
#include "core/schema.h"
#include "support/scriptedprompts.h"
#include "support/testdatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Start-up gives the profile its code column; a file an earlier version
// wrote gets it the same way.
void addCodeColumn(const TestDatabase &fixture)
{
    // ensureColumn adds access_code as TEXT to the profile table. storeCode calls it before every
    // insert, and the missing-row case calls it alone.
    QVERIFY(ensureColumn(fixture.db(), QStringLiteral("institution_profile"), QStringLiteral("access_code"),
                         QStringLiteral("TEXT")));
}

void storeCode(const TestDatabase &fixture, const QVariant &code)
{
    // The column must exist before the INSERT names it. The code is the query's single ? value,
    // which the NULL-code case fills with an empty QVariant.
    addCodeColumn(fixture);
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO institution_profile (id, inst_name, access_code) VALUES (1, 'School', ?)"),
                         {code}));
}

// Types each code in turn and clicks UNLOCK; returns the dialog's result.
std::function<int(QDialog *)> typing(const QStringList &codes, QStringList *fieldAfterEachTry = nullptr)
{
    // The lambda copies the list and the pointer, so it stays usable after typing() returns. It
    // can be handed to answerDialog or called at once on a dialog the test built.
    return [codes, fieldAfterEachTry](QDialog *dialog) {
        auto *pin = dialog->findChild<QLineEdit *>(QStringLiteral("txtPin"));
        auto *unlock = dialog->findChild<QPushButton *>(QStringLiteral("btnUnlock"));
        for (const QString &code : codes) {
            pin->setText(code);
            unlock->click();
            // Recording after each click shows what the dialog left in the field; the wrong-code
            // test checks that it was emptied after each refusal.
            if (fieldAfterEachTry)
                *fieldAfterEachTry << pin->text();
            // Stopping once accepted leaves later codes untyped. With 1111, 2222, 8642 and 2468,
            // the fourth accepts and the loop ends.
            if (dialog->result() == QDialog::Accepted)
                break;
        }
        // If no code is accepted, the result is whatever the dialog holds after the last try; the
        // unreadable-code test expects Rejected.
        return dialog->result();
    };
}

QApplication &application()
{
    // The cast holds because QTEST_MAIN builds a QApplication when the test links Qt Widgets, and
    // startQuillmere takes that type.
    return *static_cast<QApplication *>(QCoreApplication::instance());
}

} // namespace

class TestAccessLock : public QObject
{
    Q_OBJECT

private slots:
    void noStoredCodeOpensDirectly_data();
    void noStoredCodeOpensDirectly();
    void rightCodeOpensAndIsNotAskedAgain();
    void wrongCodesAreRefusedAndTheFieldCleared();
    void typedCodeIsTrimmedAndCaseSensitive_data();
    void typedCodeIsTrimmedAndCaseSensitive();
    void plainCodeOfAnOlderFileIsAcceptedAndStoredHashed();
    void unreadableCodeIsRefused();
    void unreadableCodeKeepsTheMainWindowShut();
    void dismissingEndsTheProgramWithStatusZero();
    void lockDialogHasNoCloseButton();
};

void TestAccessLock::noStoredCodeOpensDirectly_data()
{
    // The situation number chooses what setup runs. Situation 0 changes nothing in the fixture,
    // and its row name says the table then lacks the code column.
    QTest::addColumn<int>("situation");
    QTest::newRow("no access_code column") << 0;
    QTest::newRow("no profile row") << 1;
    QTest::newRow("NULL code") << 2;
    QTest::newRow("blank code") << 3;
    QTest::newRow("no profile table") << 4;
}

void TestAccessLock::noStoredCodeOpensDirectly()
{
    QFETCH(int, situation);
    TestDatabase fixture;
    if (situation == 1)
        addCodeColumn(fixture);
    if (situation == 2)
        storeCode(fixture, QVariant());
    if (situation == 3)
        storeCode(fixture, QStringLiteral("   "));
    // A missing profile table opens directly, unlike a table whose code cannot be read.
    if (situation == 4)
        QVERIFY(fixture.exec(QStringLiteral("DROP TABLE institution_profile")));
    ScriptedPrompts prompts;
    MainWindow window;
    QVERIFY(!window.lockDismissed());
    // An empty prompt list means the lock dialog never appeared.
    QVERIFY(prompts.prompts().isEmpty());
}

void TestAccessLock::rightCodeOpensAndIsNotAskedAgain()
{
    TestDatabase fixture;
    storeCode(fixture, AccessCode::hash(QStringLiteral("2468")));
    ScriptedPrompts prompts;
    prompts.answerDialog(typing({QStringLiteral("2468")}));
    {
        MainWindow window;
        QVERIFY(!window.lockDismissed());
        QCOMPARE(prompts.prompts().size(), 1);
        QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("Security Lock"));
    }
    MainWindow second;
    QVERIFY(!second.lockDismissed());
    QCOMPARE(prompts.prompts().size(), 1);
}

void TestAccessLock::wrongCodesAreRefusedAndTheFieldCleared()
{
    TestDatabase fixture;
    storeCode(fixture, AccessCode::hash(QStringLiteral("2468")));
    ScriptedPrompts prompts;
    QStringList fieldAfterEachTry;
    // 8642 is the right digits reversed and is still refused; only the fourth try matches.
    prompts.answerDialog(typing({"1111", "2222", "8642", "2468"}, &fieldAfterEachTry));
    MainWindow window;
    QVERIFY(!window.lockDismissed());
    // There is one Access Denied box per wrong try and none for the right one, giving 3 boxes for
    // 4 tries.
    QCOMPARE(prompts.messages().size(), 3);
    for (const RecordedPrompt &box : prompts.messages()) {
        QCOMPARE(box.title, QStringLiteral("Access Denied"));
        QCOMPARE(box.text, QStringLiteral("Incorrect 4-Digit Access Code."));
        QCOMPARE(box.icon, QMessageBox::Critical);
    }
    // Only the three refused tries are compared; the field after the accepted try is not checked.
    QCOMPARE(fieldAfterEachTry.mid(0, 3), (QStringList{"", "", ""}));
}

void TestAccessLock::typedCodeIsTrimmedAndCaseSensitive_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    // " 12 " is four characters, which fits the field's maxLength of 4, and it trims to "12".
    QTest::newRow("blanks around") << "12" << " 12 " << true;
    QTest::newRow("capitals match") << "AbC" << "AbC" << true;
    QTest::newRow("lower case refused") << "AbC" << "abc" << false;
    // Matching is on the whole code, so 123 against 1234 is refused.
    QTest::newRow("prefix refused") << "1234" << "123" << false;
}

void TestAccessLock::typedCodeIsTrimmedAndCaseSensitive()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    TestDatabase fixture;
    storeCode(fixture, AccessCode::hash(stored));
    ScriptedPrompts prompts;
    // The lock is built directly after the code is stored, and typing() is called on it at once,
    // without exec().
    PinDialog lock(nullptr);
    QCOMPARE(typing({typed})(&lock) == QDialog::Accepted, accepted);
    // Each refusal shows a message box, so the box list is empty exactly in the accepted rows.
    QCOMPARE(prompts.messages().isEmpty(), accepted);
}

void TestAccessLock::plainCodeOfAnOlderFileIsAcceptedAndStoredHashed()
{
    TestDatabase fixture;
    // The code is stored as plain text, not hashed, as an older file holds it.
    storeCode(fixture, QStringLiteral("4321"));
    ScriptedPrompts prompts;
    PinDialog lock(nullptr);
    QCOMPARE(typing({QStringLiteral("4321")})(&lock), int(QDialog::Accepted));
    const QString stored = fixture.scalar(QStringLiteral("SELECT access_code FROM institution_profile")).toString();
    // Accepting a plain code rewrites the column with a hash that no longer contains the digits.
    // The hash still matches 4321 but not the nearby 4320.
    QVERIFY(AccessCode::isHashed(stored));
    QVERIFY(!stored.contains(QStringLiteral("4321")));
    QVERIFY(AccessCode::matches(QStringLiteral("4321"), stored));
    QVERIFY(!AccessCode::matches(QStringLiteral("4320"), stored));
}

void TestAccessLock::unreadableCodeIsRefused()
{
    TestDatabase fixture;
    storeCode(fixture, AccessCode::hash(QStringLiteral("2468")));
    ScriptedPrompts prompts;
    PinDialog lock(nullptr);
    // The profile table disappears while the lock is open.
    QVERIFY(fixture.exec(QStringLiteral("ALTER TABLE institution_profile RENAME TO institution_profile_old")));
    // The right code is refused along with a wrong one because the code can no longer be read;
    // with nothing accepted, the result is Rejected.
    QCOMPARE(typing({QStringLiteral("2468"), QStringLiteral("0000")})(&lock), int(QDialog::Rejected));
    QCOMPARE(prompts.messageTitles(), (QStringList{"Access Denied", "Access Denied"}));
}

// The main window used to open unlocked when it could not read the code,
// while the lock itself refused: both now stay shut.
void TestAccessLock::unreadableCodeKeepsTheMainWindowShut()
{
    TestDatabase fixture;
    // A profile whose code column exists but cannot be read: every read of
    // it fails at run time.
    QVERIFY(fixture.exec(QStringLiteral("DROP TABLE institution_profile")));
    // abs() of the smallest 64-bit integer overflows, which SQLite reports as an error when the
    // row is evaluated. The column is therefore declared, yet each SELECT of it fails.
    QVERIFY(fixture.exec(QStringLiteral("CREATE VIEW institution_profile AS "
                                        "SELECT 1 AS id, 'School' AS inst_name, abs(-9223372036854775808) AS access_code")));
    // lockState reports Unreadable here, which is distinct from the Locked state seen once a hash
    // is stored.
    QCOMPARE(AccessCode::lockState(fixture.db()), AccessCode::LockState::Unreadable);

    ScriptedPrompts prompts;
    // An empty code, a wrong code and the code that is hashed later in this test are all refused,
    // giving three boxes.
    prompts.answerDialog(typing({QString(), QStringLiteral("0000"), QStringLiteral("2468")}));
    MainWindow window;
    // lockDismissed being true means the window stays shut after all three tries fail, and no pass
    // is recorded for the run.
    QVERIFY(window.lockDismissed());
    QVERIFY(!PinDialog::passedThisRun());
    QCOMPARE(prompts.prompts().first().title, QStringLiteral("Security Lock"));
    QCOMPARE(prompts.messageTitles(), (QStringList{"Access Denied", "Access Denied", "Access Denied"}));
    // The last refusal adds a second paragraph that names the unreadable code as the reason.
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Incorrect 4-Digit Access Code.\n\n"
                            "The stored access code cannot be read; the program stays locked until it can be."));

    // Once the code reads again the program opens with the right code only.
    QVERIFY(fixture.exec(QStringLiteral("DROP VIEW institution_profile")));
    // The view is dropped and the real table is rebuilt from its schema text; storeCode then adds
    // access_code and a hashed code.
    QVERIFY(fixture.exec(QString::fromLatin1(Schema::InstitutionProfile)));
    storeCode(fixture, AccessCode::hash(QStringLiteral("2468")));
    QCOMPARE(AccessCode::lockState(fixture.db()), AccessCode::LockState::Locked);
    prompts.answerDialog(typing({QStringLiteral("2468")}));
    MainWindow second;
    // No pass was recorded earlier, so this window asks again and opens on the right code.
    QVERIFY(!second.lockDismissed());
}

void TestAccessLock::dismissingEndsTheProgramWithStatusZero()
{
    TestDatabase fixture;
    storeCode(fixture, AccessCode::hash(QStringLiteral("2468")));
    const int rowsBefore = fixture.count(QStringLiteral("institution_profile"));
    ScriptedPrompts prompts;
    // Escape rejects the dialog, which counts as dismissing it.
    prompts.answerDialog([](QDialog *dialog) {
        QTest::keyClick(dialog, Qt::Key_Escape);
        return dialog->result();
    });
    // Starting at 99 lets the check below show that startQuillmere set the status to 0 rather than
    // leaving it unchanged.
    int exitCode = 99;
    MainWindow *window = startQuillmere(application(), &exitCode);
    // A null window means start-up stops at the lock.
    QVERIFY(!window);
    QCOMPARE(exitCode, 0);
    QVERIFY(!PinDialog::passedThisRun());
    // No top-level widget may stay visible; a failure prints the widget's object name.
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
    // Dismissing the lock changes no profile rows.
    QCOMPARE(fixture.count(QStringLiteral("institution_profile")), rowsBefore);
}

void TestAccessLock::lockDialogHasNoCloseButton()
{
    TestDatabase fixture;
    PinDialog lock(nullptr);
    QCOMPARE(lock.windowTitle(), QStringLiteral("Security Lock"));
    QCOMPARE(lock.windowModality(), Qt::ApplicationModal);
    // The close button is off while CustomizeWindowHint is on. In Qt, title-bar hints replace the
    // defaults only when that flag is set, so the dialog cannot be closed from its frame.
    QVERIFY(!lock.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(lock.windowFlags().testFlag(Qt::CustomizeWindowHint));
    auto *pin = lock.findChild<QLineEdit *>(QStringLiteral("txtPin"));
    // Password echo hides the typed code, and at most 4 characters fit.
    QCOMPARE(pin->echoMode(), QLineEdit::Password);
    QCOMPARE(pin->maxLength(), 4);
}

QTEST_MAIN(TestAccessLock)
#include "tst_accesslock.moc"
