// Windows open with all of their frame on the screen, never larger than it; long names wrap instead of widening.
#include "app/mainwindow.h"
#include "core/screenwindow.h"
#include "app/startup.h"
#include "support/screencatalogue.h"
#include "support/screenofsize.h"
#include "support/screentest.h"
#include "support/testdatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QtTest>

// Registering QMargins and ShownFrame as meta types lets them serve as QTest data columns and be
// read back with QFETCH.
Q_DECLARE_METATYPE(QMargins)
Q_DECLARE_METATYPE(ShownFrame)

namespace {

// The primary screen's available geometry is read again on each call; every placement check below
// measures against it.
QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Formats a rectangle as "x,y wxh", for example "5,30 1300x850", so a failed containment check
// shows where the frame ended up.
QString describe(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// The institution name that once made the main window 1677 pixels wide.
const QString kLongName = QStringLiteral(
    "Shree Venkateshwara Memorial Higher Secondary School and Junior College of Arts, Science & Commerce");

} // namespace

// Each data slot feeds rows to the test slot of the same name. QtTest runs initTestCase once,
// before any of them.
class TestScreenPlacement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fittedGeometry_data();
    void fittedGeometry();
    void tallScreenFitsUnderTheWindowManagersFrame_data();
    void tallScreenFitsUnderTheWindowManagersFrame();
    void everyScreenOpensInsideTheScreen_data();
    void everyScreenOpensInsideTheScreen();
    void screenMovedOffTheScreenComesBackWhenOpenedAgain();
    void screenPlacedByTheOperatorKeepsItsPlace();
    void mainWindowWithALongInstitutionNameFitsTheScreen();
    void titlesKeepTheSizeAndWeightOfTheirForm();
};

void TestScreenPlacement::initTestCase()
{
    // Every size written into the rows and checks below assumes this 1366 x 768 area, with nothing
    // reserved by a panel.
    QCOMPARE(available().size(), QSize(1366, 768));
    // The program's own lettering decides how wide texts are.
    initQuillmereResources();
    // Text widths, and with them each widget's minimumSizeHint, depend on the installed font, so
    // the fit checks need it in place first.
    QVERIFY(installApplicationFont(*qApp));
}

void TestScreenPlacement::fittedGeometry_data()
{
    QTest::addColumn<QRect>("client");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<bool>("centre");
    QTest::addColumn<QRect>("expected");

    // Margins run left, top, right, bottom, so the frame adds 10 px to the width and 35 px to the
    // height.
    const QMargins frame(5, 30, 5, 5);
    const QRect desktop(0, 0, 1600, 1000);
    QTest::newRow("inside: stays") << QRect(100, 100, 800, 600) << frame << desktop << QSize() << false
                                   << QRect(100, 100, 800, 600);
    QTest::newRow("title bar above the top edge") << QRect(0, 0, 1000, 700) << frame << desktop << QSize() << false
                                                  << QRect(5, 30, 1000, 700);
    // The framed size is 1010 x 735. The offsets are (1600 - 1010) / 2 = 295 and (1000 - 735) / 2
    // = 132 after truncation. Adding the frame's left and top gives the client position 300,162.
    QTest::newRow("centred") << QRect(0, 0, 1000, 700) << frame << desktop << QSize() << true
                             << QRect(300, 162, 1000, 700);
    // The outer frame is 410 x 335, so its furthest position is 1190,665. Adding the left and top
    // margins puts the client at 1195,695.
    QTest::newRow("off the right and bottom") << QRect(1500, 900, 400, 300) << frame << desktop << QSize() << false
                                              << QRect(1195, 695, 400, 300);
    // The height is cut to 768 - 35 = 733, which is still above the 600 minimum. The 1310 px outer
    // width is centred at (1366 - 1310) / 2 = 28, giving a client x of 33.
    QTest::newRow("larger than a laptop screen") << QRect(0, 0, 1300, 850) << frame << QRect(0, 0, 1366, 768)
                                                 << QSize(900, 600) << true << QRect(33, 30, 1300, 733);
    // The minimum cannot shrink to fit, so the size is kept. The window is pushed to the area's
    // top-left corner, which keeps the title bar reachable.
    QTest::newRow("minimum larger than the screen: title bar stays on it")
        << QRect(200, 200, 1300, 850) << frame << QRect(0, 0, 1024, 600) << QSize(1300, 850) << false
        << QRect(5, 30, 1300, 850);
    QTest::newRow("panel at the top") << QRect(0, 0, 800, 600) << frame << QRect(0, 40, 1600, 960) << QSize()
                                      << false << QRect(5, 70, 800, 600);
    // Centring is relative to the area's own origin: 1600 + (1920 - 1010) / 2 = 2055 for the
    // frame, giving a client x of 2060. The frame's y is 172, giving a client y of 202.
    QTest::newRow("second monitor") << QRect(0, 0, 1000, 700) << frame << QRect(1600, 0, 1920, 1080) << QSize()
                                    << true << QRect(2060, 202, 1000, 700);
}

void TestScreenPlacement::fittedGeometry()
{
    QFETCH(QRect, client);
    QFETCH(QMargins, frame);
    QFETCH(QRect, area);
    QFETCH(QSize, minimum);
    QFETCH(bool, centre);
    QFETCH(QRect, expected);

    const QRect placed = fittedClientGeometry(client, frame, area, minimum, centre);
    QCOMPARE(placed, expected);
    // Containment can only hold when the minimum fits the area. This is why the row whose minimum
    // is larger than the screen is left out of the check.
    if (minimum.width() <= area.width() && minimum.height() <= area.height())
        QVERIFY(area.contains(placed.marginsAdded(frame)));
}

void TestScreenPlacement::tallScreenFitsUnderTheWindowManagersFrame_data()
{
    QTest::addColumn<QList<ShownFrame>>("shown");
    QTest::addColumn<QMargins>("expected");

    // What a common window manager gives: a 22 px title bar, 1 px sides and a
    // 5 px bottom edge; maximised, only the title bar is left.
    const QMargins normal(1, 22, 1, 5);
    // These rows expect expectedFrameFrom to fall back on the assumed margins when it is given
    // nothing, or only maximised or full-screen windows. A framed normal window, even one listed
    // after an unframed one, supplies its real margins instead.
    const QMargins maximised(0, 21, 0, 0);
    const QMargins assumed(8, 32, 8, 8);
    QTest::newRow("nothing on show") << QList<ShownFrame>{} << assumed;
    QTest::newRow("only the maximised main window")
        << QList<ShownFrame>{{maximised, Qt::WindowMaximized}} << assumed;
    QTest::newRow("a framed screen beside it")
        << QList<ShownFrame>{{maximised, Qt::WindowMaximized}, {normal, Qt::WindowNoState}} << normal;
    QTest::newRow("a full-screen window") << QList<ShownFrame>{{QMargins(), Qt::WindowFullScreen}} << assumed;
    QTest::newRow("a window not framed yet")
        << QList<ShownFrame>{{QMargins(), Qt::WindowNoState}, {normal, Qt::WindowActive}} << normal;
}

// A screen taller than a 1366 x 768 laptop's screen, opened from the
// maximised main window: its whole frame stays on the screen.
void TestScreenPlacement::tallScreenFitsUnderTheWindowManagersFrame()
{
    QFETCH(QList<ShownFrame>, shown);
    QFETCH(QMargins, expected);
    const QMargins frame = expectedFrameFrom(shown);
    QCOMPARE(frame, expected);

    const QRect laptop(0, 0, 1366, 768);
    // With the assumed frame, the client height becomes 768 - 40 = 728 and centres at y 32. The
    // real frame then spans y 10 to 765, which is inside the laptop.
    const QRect placed = fittedClientGeometry(QRect(0, 0, 1200, 900), frame, laptop, QSize(600, 400), true);
    const QRect outer = placed.marginsAdded(QMargins(1, 22, 1, 5)); // what the window manager then adds
    QVERIFY2(laptop.contains(outer), qPrintable(describe(outer)));
}

void TestScreenPlacement::everyScreenOpensInsideTheScreen_data()
{
    QTest::addColumn<int>("row");
    // Each catalogue entry becomes one row named after its screen. The row index is what the test
    // uses to build it.
    for (int row = 0; row < allScreens().size(); ++row)
        QTest::newRow(qPrintable(allScreens().at(row).name)) << row;
}

// On a 1366 x 768 laptop screen, smaller than several forms.
void TestScreenPlacement::everyScreenOpensInsideTheScreen()
{
    QFETCH(int, row);
    TestDatabase fixture;
    QWidget *screen = allScreens().at(row).build();
    bringForward(screen);
    QVERIFY(QTest::qWaitForWindowExposed(screen, ScreenTest::kNoTimeLimit));

    // A screen that slides in (the institution profile) is judged where it comes to rest.
    QTRY_VERIFY2_WITH_TIMEOUT(available().contains(screen->frameGeometry()),
                              qPrintable(describe(screen->frameGeometry())), ScreenTest::kNoTimeLimit);
    // The screen must also be able to shrink to the available area, not just happen to open inside
    // it.
    QVERIFY(screen->minimumSizeHint().width() <= available().width());
    QVERIFY(screen->minimumSizeHint().height() <= available().height());
}

void TestScreenPlacement::screenMovedOffTheScreenComesBackWhenOpenedAgain()
{
    TestDatabase fixture;
    QWidget *screen = allScreens().constLast().build();
    bringForward(screen);
    QVERIFY(QTest::qWaitForWindowExposed(screen, ScreenTest::kNoTimeLimit));
    // Moving the window to -400,-300 leaves part of its frame above and left of the screen. The
    // hide then lets the next bringForward act as a fresh opening.
    screen->move(-400, -300);
    screen->hide();

    bringForward(screen);
    QVERIFY(QTest::qWaitForWindowExposed(screen, ScreenTest::kNoTimeLimit));
    // The check runs at once, so the window is expected to be placed back inside before it is
    // exposed.
    QVERIFY2(available().contains(screen->frameGeometry()), qPrintable(describe(screen->frameGeometry())));
}

void TestScreenPlacement::screenPlacedByTheOperatorKeepsItsPlace()
{
    TestDatabase fixture;
    QWidget *screen = allScreens().constLast().build();
    bringForward(screen);
    QVERIFY(QTest::qWaitForWindowExposed(screen, ScreenTest::kNoTimeLimit));
    screen->resize(600, 400);
    screen->move(50, 60);
    // The move is polled for because a top-level window's position can be applied after move()
    // returns.
    QTRY_COMPARE_WITH_TIMEOUT(screen->pos(), QPoint(50, 60), ScreenTest::kNoTimeLimit);
    const QRect placed = screen->geometry();

    // At 600 x 400 at 50,60 the window already fits. Neither a bringForward while shown nor one
    // after hiding may move or resize it.
    bringForward(screen); // while shown
    QCOMPARE(screen->geometry(), placed);
    screen->hide();
    bringForward(screen); // shown again
    QVERIFY(QTest::qWaitForWindowExposed(screen, ScreenTest::kNoTimeLimit));
    QCOMPARE(screen->geometry(), placed);
}

void TestScreenPlacement::mainWindowWithALongInstitutionNameFitsTheScreen()
{
    TestDatabase fixture;
    // Replacing row 1 puts the long name in place before MainWindow reads the profile.
    QVERIFY(fixture.exec(QStringLiteral("INSERT OR REPLACE INTO institution_profile (id, inst_name, tagline) "
                                        "VALUES (1, ?, 'Excellence in Education')"),
                         {kLongName}));
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, ScreenTest::kNoTimeLimit));

    auto *banner = window.findChild<QLabel *>(QStringLiteral("lblAdBanner"));
    QVERIFY(banner->text().contains(QStringLiteral("Junior College")));
    // Word wrap lets the banner trade width for height, so the long name no longer sets the
    // window's minimum width.
    QVERIFY(banner->wordWrap());
    const QSize smallest = window.minimumSizeHint();
    QVERIFY2(smallest.width() <= available().width() && smallest.height() <= available().height(),
             qPrintable(QStringLiteral("%1x%2").arg(smallest.width()).arg(smallest.height())));
    QVERIFY2(available().contains(window.frameGeometry()), qPrintable(describe(window.frameGeometry())));

    // Un-maximised, it returns to a place on the screen as well.
    window.showNormal();
    // The normal geometry restored here must also lie within the available area.
    QVERIFY2(available().contains(window.frameGeometry()), qPrintable(describe(window.frameGeometry())));
}

void TestScreenPlacement::titlesKeepTheSizeAndWeightOfTheirForm()
{
    TestDatabase fixture;
    // The backup desk's header: Segoe UI 15 pt, weight 700 in its form.
    QWidget *desk = nullptr;
    // The loop does not stop at a match, so the last entry named "databasebackup" is the one
    // built. If there is none, desk stays null and the next check fails.
    for (const ScreenRow &row : allScreens()) {
        if (row.name == QLatin1String("databasebackup"))
            desk = row.build();
    }
    QVERIFY(desk);
    desk->show();
    QVERIFY(QTest::qWaitForWindowExposed(desk, ScreenTest::kNoTimeLimit));
    const QFont header = desk->findChild<QLabel *>(QStringLiteral("lblHeader"))->font();
    QCOMPARE(header.pointSize(), 15);
    QCOMPARE(header.weight(), QFont::Bold);
    // Everything else keeps the application's lettering.
    const QFont info = desk->findChild<QLabel *>(QStringLiteral("lblStatus"))->font();
    // The family is compared with the application font installed in initTestCase, while the header
    // keeps its own size and weight.
    QCOMPARE(info.family(), QApplication::font().family());
}

// Runs on an offscreen screen of a common office laptop's size, 1366 x 768.
int main(int argc, char *argv[])
{
    // The size given here must match the one initTestCase insists on.
    return ScreenOfSize::run<TestScreenPlacement>(argc, argv, "laptop", 1366, 768);
}

#include "tst_screenplacement.moc"
