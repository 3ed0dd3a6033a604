// The main window opens the class and faculty timetables: one window each, refreshed and titled on every request.
#include "academic/classtimetable.h"
#include "academic/teachertimetable.h"
#include "app/mainwindow.h"
#include "support/scriptedprompts.h"
#include "support/testdatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QtTest>

class TestTimetableLaunch : public QObject
{
    Q_OBJECT

private slots:
    void classTimetableRequestsShareOneTitledWindow();
    void teacherTimetableRequestsRefreshTheFacultyList();
};

// Collects every top-level widget of the given screen type, so a test can prove exactly one such
// window exists; qobject_cast needs the type to declare Q_OBJECT.
template <typename Screen>
static QList<Screen *> openWindows()
{
    QList<Screen *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *screen = qobject_cast<Screen *>(widget))
            found << screen;
    }
    return found;
}

void TestTimetableLaunch::classTimetableRequestsShareOneTitledWindow()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    // No timetable window exists before the first request.
    QVERIFY(openWindows<ClassTimetable>().isEmpty());

    window.triggerClassTimetable();
    ClassTimetable *first = openWindows<ClassTimetable>().value(0);
    QVERIFY(first);
    // The closed window must still exist: the next request shows this same instance again instead
    // of building a new one.
    first->close();
    window.triggerClassTimetable();

    QCOMPARE(openWindows<ClassTimetable>(), QList<ClassTimetable *>{first});
    QVERIFY(first->isVisible());
    QCOMPARE(first->windowTitle(), QStringLiteral("Academic Routine Class Timetable Console"));
    QVERIFY(prompts.messages().isEmpty());
}

void TestTimetableLaunch::teacherTimetableRequestsRefreshTheFacultyList()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name, designation, mobile) VALUES "
                                        "('Anita Rao', 'Teacher', '1')")));
    MainWindow window;

    window.triggerTeacherTimetable();
    teachertimetable *first = openWindows<teachertimetable>().value(0);
    QVERIFY(first);
    auto *faculty = first->findChild<QComboBox *>(QStringLiteral("cmbTeacher"));
    QCOMPARE(faculty->count(), 2);
    // Choosing a teacher here lets the test see that the next request resets the selection to the
    // placeholder.
    faculty->setCurrentIndex(1);

    // The window is still visible, so no show event refills the list: the
    // request itself must.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name, designation, mobile) VALUES "
                                        "('Bina Das', 'Teacher', '2')")));
    window.triggerTeacherTimetable();

    QCOMPARE(openWindows<teachertimetable>(), QList<teachertimetable *>{first});
    QVERIFY(first->isVisible());
    QCOMPARE(faculty->count(), 3);
    QCOMPARE(faculty->currentIndex(), 0);
    QCOMPARE(first->windowTitle(), QStringLiteral("Faculty Timetable Matrix Dashboard"));
}

QTEST_MAIN(TestTimetableLaunch)
#include "tst_timetablelaunch.moc"
