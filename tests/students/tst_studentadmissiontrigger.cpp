// The main window's request for the admission register: built on first request, maximised, titled, one window.
#include "studenttestutil.h"
#include "app/mainwindow.h"
#include "support/scriptedprompts.h"

#include <QAction>
#include <QApplication>

using namespace StudentTest;

namespace {

QList<QWidget *> admissionWindows()
{
    QList<QWidget *> found;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("StudentAdmission"))
            found << window;
    }
    return found;
}

} // namespace

class TestStudentAdmissionTrigger : public QObject
{
    Q_OBJECT

private slots:
    void builtOnFirstRequestOnly();
    void requestShowsOneMaximisedTitledWindow_data();
    void requestShowsOneMaximisedTitledWindow();
};

void TestStudentAdmissionTrigger::builtOnFirstRequestOnly()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    QVERIFY(admissionWindows().isEmpty());
}

void TestStudentAdmissionTrigger::requestShowsOneMaximisedTitledWindow_data()
{
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("menu action") << true;
    QTest::newRow("dashboard button") << false;
}

void TestStudentAdmissionTrigger::requestShowsOneMaximisedTitledWindow()
{
    QFETCH(bool, fromMenu);
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addStudent(fixture, QStringLiteral("ADM-2026-001"), QStringLiteral("Asha"));
    MainWindow window;

    // The lambda reads fromMenu by reference, so both requests in one run go the same way, through
    // either the menu action or the dashboard button.
    auto request = [&] {
        if (fromMenu)
            window.findChild<QAction *>(QStringLiteral("actionNaye_admission"))->trigger();
        else
            window.findChild<QPushButton *>(QStringLiteral("stuAdmission"))->click();
    };
    request();
    // The first request must create exactly one admission window, since admissionWindows matches
    // top-level widgets by object name alone.
    QCOMPARE(admissionWindows().size(), 1);
    QWidget *screen = admissionWindows().first();
    QVERIFY(screen->isVisible());
    // No parent widget means the screen is a top-level window of its own and not embedded in the
    // main window.
    QVERIFY(!screen->parentWidget());
    QVERIFY(screen->windowState() & Qt::WindowMaximized);
    QCOMPARE(screen->windowTitle(), QStringLiteral("Student Enrollment / Admission Entry Form"));
    // Shown means loaded: the screen reloads its lists in its show event.
    QCOMPARE(studentTable(screen)->rowCount(), 1);

    // The title is changed before closing, so the check after the second request shows that each
    // request sets the title again.
    screen->setWindowTitle(QStringLiteral("changed"));
    screen->close();
    QVERIFY(!screen->isVisible());
    request();
    // The list holds the same pointer as before: the second request shows the closed window again
    // instead of building a second one.
    QCOMPARE(admissionWindows(), QList<QWidget *>{screen});
    QVERIFY(screen->isVisible());
    QCOMPARE(screen->windowTitle(), QStringLiteral("Student Enrollment / Admission Entry Form"));
    // Neither request may raise any prompt.
    QVERIFY(prompts.messages().isEmpty());
}

QTEST_MAIN(TestStudentAdmissionTrigger)
#include "tst_studentadmissiontrigger.moc"
