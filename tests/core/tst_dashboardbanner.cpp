// The dashboard banner's picture, whatever characters its file name holds.
#include "core/dashboard.h"
#include "app/mainwindow.h"
#include "support/scriptedprompts.h"
#include "support/testdatabase.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QtTest>

// Checks that the banner label draws the stored picture when the folder holding it has characters
// that are special in a style sheet url or a path.
class TestDashboardBanner : public QObject
{
    Q_OBJECT

private slots:
    void pictureShowsWhateverItsPathHolds_data();
    void pictureShowsWhateverItsPathHolds();
};

// Each folder name holds characters a url() in a style sheet could trip on: quotes, brackets,
// blanks, a semicolon or a backslash. Non-Latin script is covered as well.
void TestDashboardBanner::pictureShowsWhateverItsPathHolds_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain") << "pictures";
    QTest::newRow("single quote") << "St. Mary's";
    QTest::newRow("double quotes") << "the \"new\" banner";
    QTest::newRow("brackets, blanks, semicolon") << "banner (2026); final {a}";
    QTest::newRow("backslash in the name") << "left\\right";
    QTest::newRow("Indian script") << QStringLiteral("विद्यालय चित्र");
}

// The picture is drawn: the middle of the banner is the picture's colour,
// not the style sheet's fallback.
void TestDashboardBanner::pictureShowsWhateverItsPathHolds()
{
    QFETCH(QString, folder);
    TestDatabase fixture;
    const QString dir = QDir(fixture.directory()).filePath(folder);
    // mkpath also makes any missing parent folders under the fixture's directory.
    QVERIFY(QDir().mkpath(dir));
    const QString file = QDir(dir).filePath(QStringLiteral("banner.png"));
    QImage picture(80, 20, QImage::Format_RGB32);
    // A single solid colour, so that any pixel of a drawn picture can be told apart from the
    // fallback.
    picture.fill(QColor(200, 30, 40));
    QVERIFY(picture.save(file));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO institution_profile (id, inst_name, banner_path) VALUES (1, 'S', ?)"),
                         {file}));

    ScriptedPrompts prompts;
    MainWindow window;
    auto *banner = window.findChild<QLabel *>(QStringLiteral("lblAdBanner"));
    QVERIFY(banner);
    // The picture was taken rather than the gradient.
    QVERIFY(banner->styleSheet().startsWith(QStringLiteral("border-image: url(")));
    // The text is cleared so that nothing is drawn over the picture's centre.
    banner->setText(QString());
    // The label is made larger than the picture, so the centre pixel checks the stretched picture.
    banner->resize(300, 80);
    const QImage shown = banner->grab().toImage();
    QCOMPARE(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), QColor(200, 30, 40));
}

QTEST_MAIN(TestDashboardBanner)
#include "tst_dashboardbanner.moc"
