// The dashboard: student counts, today's and total fee money, pending dues, banner.
#include "core/clock.h"
#include "core/dashboard.h"
#include "app/mainwindow.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"
#include "support/testdatabase.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTextDocument>
#include <QtTest>

namespace {

// Messages caught while captureMessages is installed. It is shared by every test, so each test
// that searches it clears it before installing the handler and joins the lines to look for query
// errors.
QStringList g_debugLines;

// Records each message text, whatever its type or context. It is installed only around the calls
// whose log is checked, and the previous handler is put back straight after.
void captureMessages(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_debugLines << message;
}

// Stores the admission number as the student's name too. Gender is a QVariant so that a null
// QVariant can store SQL NULL. A failed QVERIFY here returns from this helper only, but the
// failure is still recorded for the test.
void addStudent(const TestDatabase &fixture, const QString &admissionNo, const QVariant &gender)
{
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, student_name, gender) VALUES (?, ?, ?)"),
                         {admissionNo, admissionNo, gender}));
}

// Writes a receipt whose grand_total is paid plus balance, with no discount and Cash as the mode;
// for example, paid 100 and balance 500 give a grand total of 600.
void addReceipt(const TestDatabase &fixture, const QString &admissionNo, double paid, double balance,
                const QString &date)
{
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO fee_receipts (admission_no, grand_total, discount, paid_amount, balance, "
                                        "payment_mode, date) VALUES (?, ?, 0, ?, ?, 'Cash', ?)"),
                         {admissionNo, paid + balance, paid, balance, date}));
}

// Returns the text of the dashboard button with this object name; each tile holds its caption and
// its figure on separate lines.
QString tile(MainWindow &window, const char *name)
{
    return window.findChild<QPushButton *>(QString::fromLatin1(name))->text();
}

} // namespace

// Checks the dashboard figures both straight from loadDashboardFigures and loadBanner, and through
// the tiles and banner label of a MainWindow built over a TestDatabase. A ScriptedPrompts is made
// before every window.
class TestDashboard : public QObject
{
    Q_OBJECT

private slots:
    void emptyDatabaseShowsZeros();
    void gendersAreCountedWhateverTheSpelling();
    void todaysMoneyCountsEveryDateShape();
    void pendingDuesTakeEachStudentsLatestBalance();
    void unreadableReceiptsAreSaidOnTheTileButCountsShow();
    void aFigureThatCannotBeReadIsSaidSo_data();
    void aFigureThatCannotBeReadIsSaidSo();
    void bannerShowsThePictureOrTheGradient_data();
    void bannerShowsThePictureOrTheGradient();
    void bannerShowsBannerTextOrNameAndTagline_data();
    void bannerShowsBannerTextOrNameAndTagline();
    void activatingTheWindowReloadsTheFigures();
    void firstActivationReadsAgainOnlyWhatChanged_data();
    void firstActivationReadsAgainOnlyWhatChanged();
};

// A non-blank banner text is shown exactly as stored, "<now>" included. Text of blanks alone falls
// back to the institution's name and tagline.
void TestDashboard::bannerShowsBannerTextOrNameAndTagline_data()
{
    QTest::addColumn<QString>("bannerText");
    QTest::addColumn<QString>("shown");
    QTest::newRow("custom text") << "Admissions Open 2026 <now>" << "Admissions Open 2026 <now>";
    QTest::newRow("blank: name and tagline") << "  " << "Meridale School\nLearning for Life";
}

void TestDashboard::bannerShowsBannerTextOrNameAndTagline()
{
    QFETCH(QString, bannerText);
    QFETCH(QString, shown);
    TestDatabase fixture;
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO institution_profile (id, inst_name, tagline, banner_text) "
                                        "VALUES (1, 'Meridale School', 'Learning for Life', ?)"),
                         {bannerText}));
    // The stored banner text is bound as it is, so the blank row really stores two spaces.
    const std::optional<DashboardBanner> banner = loadBanner(fixture.db());
    QVERIFY(banner);
    QCOMPARE(banner->text, shown);
    ScriptedPrompts prompts;
    MainWindow window;
    auto *label = window.findChild<QLabel *>(QStringLiteral("lblAdBanner"));
    // The label holds rich text, so it is parsed back as HTML. Getting "<now>" back as plain text
    // shows it was escaped rather than taken as a tag, and the name and tagline come out on
    // separate lines.
    QTextDocument document;
    document.setHtml(label->text());
    QCOMPARE(document.toPlainText(), shown);
}

// With no rows, every count is 0 and each money figure is 0.00, with the rupee sign and two
// decimals.
void TestDashboard::emptyDatabaseShowsZeros()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    QCOMPARE(tile(window, "pushButton_13"), QStringLiteral("Total Enrolled Students\n0"));
    QCOMPARE(tile(window, "pushButton_15"), QStringLiteral("Total Female Students\n0"));
    QCOMPARE(tile(window, "pushButton_16"), QStringLiteral("Total Male Students\n0"));
    QCOMPARE(tile(window, "pushButton_14"), QStringLiteral("Today: ₹ 0.00 | Total: ₹ 0.00\nPending Dues: ₹ 0.00"));
}

void TestDashboard::gendersAreCountedWhateverTheSpelling()
{
    TestDatabase fixture;
    // Spellings are trimmed and compared without case. "Female", " female " and "FEMALE" make 3
    // female; "Male" and "male " make 2 male. "F", "Other", the empty string and NULL count only
    // in the total of 9.
    const QList<QVariant> genders{"Female", " female ", "FEMALE", "Male", "male ", "F", "Other", "", QVariant()};
    int n = 0;
    for (const QVariant &gender : genders)
        addStudent(fixture, QStringLiteral("ADM-%1").arg(++n), gender);
    const DashboardFigures figures = loadDashboardFigures(fixture.db(), QDate::currentDate());
    QCOMPARE(figures.totalStudents, 9);
    QCOMPARE(figures.femaleStudents, 3);
    QCOMPARE(figures.maleStudents, 2);
}

// Today's four receipts use four date shapes: plain, with a time, dd-MM-yyyy and dd/MM/yyyy. They
// sum to 100 + 20.25 + 3 + 0.5 = 123.75. Yesterday's 1000 and last year's 7000 join only the
// total, giving 8123.75.
void TestDashboard::todaysMoneyCountsEveryDateShape()
{
    TestDatabase fixture;
    const QDate today = QDate::currentDate();
    addReceipt(fixture, "A", 100.0, 0, today.toString(QStringLiteral("yyyy-MM-dd")));
    addReceipt(fixture, "B", 20.25, 0, today.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 10:15:00"));
    addReceipt(fixture, "C", 3.0, 0, today.toString(QStringLiteral("dd-MM-yyyy")));
    addReceipt(fixture, "D", 0.5, 0, today.toString(QStringLiteral("dd/MM/yyyy")));
    addReceipt(fixture, "E", 1000.0, 0, today.addDays(-1).toString(QStringLiteral("yyyy-MM-dd")));
    addReceipt(fixture, "F", 7000.0, 0, today.addYears(-1).toString(QStringLiteral("dd-MM-yyyy")));

    ScriptedPrompts prompts;
    MainWindow window;
    QCOMPARE(tile(window, "pushButton_14"),
             QStringLiteral("Today: ₹ 123.75 | Total: ₹ 8123.75\nPending Dues: ₹ 0.00"));
}

void TestDashboard::pendingDuesTakeEachStudentsLatestBalance()
{
    TestDatabase fixture;
    // Students of an older file: receipts without a session, no class
    // recorded for it, so the latest receipt's balance is what is owed.
    for (const char *student : {"A", "B", "C"})
        addStudent(fixture, QString::fromLatin1(student), QVariant());
    addReceipt(fixture, "A", 100, 500, "2025-04-01");
    addReceipt(fixture, "A", 500, 0, "2025-05-01");   // A has paid up
    addReceipt(fixture, "B", 100, 300, "2025-04-01");
    addReceipt(fixture, "C", 100, 250.5, "2025-04-01");
    addReceipt(fixture, "B", 400, -50, "2025-06-01"); // B overpaid: lowers the sum
    const DashboardFigures figures = loadDashboardFigures(fixture.db(), QDate::currentDate());
    // The sum takes only the latest balance of each student: A 0, B -50 and C 250.5, so 200.5. The
    // total is every paid amount: 100 + 500 + 100 + 100 + 400 = 1200.
    QCOMPARE(figures.pendingDues, 200.5);
    QCOMPARE(figures.totalCollection, 1200.0);
}

void TestDashboard::unreadableReceiptsAreSaidOnTheTileButCountsShow()
{
    TestDatabase fixture;
    addStudent(fixture, "ADM-1", "Male");
    // With both tables gone, the table made next is the only fee_receipts the window finds.
    QVERIFY(fixture.exec(QStringLiteral("DROP TABLE fee_receipt_items")));
    QVERIFY(fixture.exec(QStringLiteral("DROP TABLE fee_receipts")));
    // The fee counter, built with the main window, creates a missing receipts
    // table again; one without the money columns keeps the figures failing.
    QVERIFY(fixture.exec(QStringLiteral("CREATE TABLE fee_receipts (id INTEGER PRIMARY KEY)")));
    ScriptedPrompts prompts;
    g_debugLines.clear();
    // The constructor reads the figures, so the handler is installed only while the window is
    // built.
    const QtMessageHandler previous = qInstallMessageHandler(captureMessages);
    MainWindow window;
    qInstallMessageHandler(previous);

    // The student counts come from another table and still show.
    QCOMPARE(tile(window, "pushButton_13"), QStringLiteral("Total Enrolled Students\n1"));
    QCOMPARE(tile(window, "pushButton_16"), QStringLiteral("Total Male Students\n1"));
    // Money that could not be read is not shown as nothing received or
    // nothing owed.
    QCOMPARE(tile(window, "pushButton_14"),
             QStringLiteral("Today: could not be read | Total: could not be read\nPending Dues: could not be read"));
    // The tooltip carries one line per unread money figure, each giving its reason.
    const QStringList why =
        window.findChild<QPushButton *>(QStringLiteral("pushButton_14"))->toolTip().split(QLatin1Char('\n'));
    QCOMPARE(why.size(), 3);
    QVERIFY(why.at(0).startsWith(QStringLiteral("Today's collection could not be read: ")));
    QVERIFY(why.at(1).startsWith(QStringLiteral("The total collection could not be read: ")));
    QVERIFY(why.at(2).startsWith(QStringLiteral("The pending dues could not be read: ")));
    // Each failed money query also writes its own error line to the log.
    const QString log = g_debugLines.join(QLatin1Char('\n'));
    QVERIFY(log.contains(QStringLiteral("Today's Payment Query Error:")));
    QVERIFY(log.contains(QStringLiteral("Total Collection Query Error:")));
    QVERIFY(log.contains(QStringLiteral("Pending Dues Query Error:")));
    // A figure that cannot be read raises no prompt.
    QVERIFY(prompts.messages().isEmpty());
}

void TestDashboard::aFigureThatCannotBeReadIsSaidSo_data()
{
    // A table made again by another tool without the columns a figure is
    // read from; the running figures' triggers go with the old table, so
    // each figure is read over the rows, and the read fails.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QStringList>("tiles");
    // Without a gender column the total still counts the one row, but both gender counts are
    // unread. The money figures read as before: 25 today, 25 in all and 0 due.
    QTest::newRow("students without a gender")
        << "student_admissions" << "id INTEGER PRIMARY KEY, admission_no TEXT, student_name TEXT"
        << QStringList{"Total Enrolled Students\n1", "Total Female Students\ncould not be read",
                       "Total Male Students\ncould not be read",
                       "Today: ₹ 25.00 | Total: ₹ 25.00\nPending Dues: ₹ 0.00"};
    // Without paid_amount all three money figures are unread, while the counts still read: 1
    // female and 0 male.
    QTest::newRow("receipts without a paid amount")
        << "fee_receipts" << "id INTEGER PRIMARY KEY, admission_no TEXT, date TEXT"
        << QStringList{"Total Enrolled Students\n1", "Total Female Students\n1", "Total Male Students\n0",
                       "Today: could not be read | Total: could not be read\nPending Dues: could not be read"};
}

void TestDashboard::aFigureThatCannotBeReadIsSaidSo()
{
    QFETCH(QString, table);
    QFETCH(QString, columns);
    QFETCH(QStringList, tiles);
    TestDatabase fixture;
    addStudent(fixture, "ADM-1", "Female");
    const QDate today = QDate::currentDate();
    addReceipt(fixture, "ADM-1", 25.0, 0, today.toString(QStringLiteral("yyyy-MM-dd")));
    // The table made again starts empty. The one row put back holds only id and admission_no.
    QVERIFY(fixture.exec(QStringLiteral("DROP TABLE %1").arg(table)));
    QVERIFY(fixture.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns)));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO %1 (id, admission_no) VALUES (1, 'ADM-1')").arg(table)));

    // The expected query errors go into g_debugLines instead of the test output.
    const QtMessageHandler previous = qInstallMessageHandler(captureMessages);
    const DashboardFigures figures = loadDashboardFigures(fixture.db(), today);
    qInstallMessageHandler(previous);
    // The tile text is built from the figures alone, without a window, and compared with what the
    // tiles would show.
    QCOMPARE((QStringList{studentTileText(figures), femaleTileText(figures), maleTileText(figures),
                          paymentTileText(figures)}),
             tiles);
    // Every figure said unread gives its reason; one read gives none.
    const int said = tiles.join(QLatin1Char('\n')).count(QStringLiteral("could not be read"));
    // The first row says "could not be read" twice, so two reasons are expected. The second says
    // it three times, all on one tile, so three are expected.
    QCOMPARE(unreadFiguresText(figures).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), said);
}

void TestDashboard::bannerShowsThePictureOrTheGradient_data()
{
    // A stored path with backslashes still names the same file and must show it. A path to a
    // deleted file, or an empty one, falls back to the gradient.
    QTest::addColumn<QString>("pathKind");
    QTest::addColumn<bool>("picture");
    QTest::newRow("existing file") << "file" << true;
    QTest::newRow("backslashes") << "backslashes" << true;
    QTest::newRow("deleted file") << "missing" << false;
    QTest::newRow("empty path") << "empty" << false;
}

void TestDashboard::bannerShowsThePictureOrTheGradient()
{
    QFETCH(QString, pathKind);
    QFETCH(bool, picture);
    TestDatabase fixture;
    const QString file = QDir(fixture.directory()).filePath(QStringLiteral("banner.png"));
    QImage(40, 10, QImage::Format_RGB32).save(file);
    // Stays empty for the "empty" row.
    QString stored;
    if (pathKind == QLatin1String("file"))
        stored = file;
    else if (pathKind == QLatin1String("backslashes"))
        stored = QString(file).replace(QLatin1Char('/'), QLatin1Char('\\'));
    else if (pathKind == QLatin1String("missing"))
        stored = file + QStringLiteral(".gone");
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO institution_profile (id, inst_name, banner_path) VALUES (1, 'S', ?)"),
                         {stored}));

    ScriptedPrompts prompts;
    MainWindow window;
    const QString style = window.findChild<QLabel *>(QStringLiteral("lblAdBanner"))->styleSheet();
    // Even for the backslash row, the expected url holds the forward-slash path the file was saved
    // under, so backslashes are turned back into slashes.
    if (picture)
        QCOMPARE(style, QStringLiteral("border-image: url('%1') 0 0 0 0 stretch stretch;border: 2px solid #8FA5C7;"
                                       "border-radius: 8px;").arg(file));
    else
        QCOMPARE(style, QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #E0EAFC, stop:1 #CFDEF3);"
                                       "border: 2px solid #8FA5C7; border-radius: 8px;"));
}

// The window is built while another window is active, so a student added afterwards does not show
// until the window is activated.
void TestDashboard::activatingTheWindowReloadsTheFigures()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    MainWindow window;
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    addStudent(fixture, "ADM-9", "female");
    // The tile keeps its first reading while the window is inactive.
    QCOMPARE(tile(window, "pushButton_15"), QStringLiteral("Total Female Students\n0"));
    window.show();
    QApplication::setActiveWindow(&window);
    // Activation is handled through events, so the check is retried until the reload lands, with
    // ScreenTest::kNoTimeLimit as the timeout.
    QTRY_COMPARE_WITH_TIMEOUT(tile(window, "pushButton_15"), QStringLiteral("Total Female Students\n1"),
                              ScreenTest::kNoTimeLimit);

    // One activation reaches both handlers but reads the figures once: with
    // the receipts table gone, each reload logs one line per money figure.
    QCoreApplication::processEvents();
    QVERIFY(fixture.exec(QStringLiteral("DROP TABLE fee_receipt_items")));
    QVERIFY(fixture.exec(QStringLiteral("DROP TABLE fee_receipts")));
    g_debugLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessages);
    // sendEvent delivers each event at once, in this order, within the handler's capture.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&window, &deactivate);
    QEvent activationChange(QEvent::ActivationChange);
    QApplication::sendEvent(&window, &activationChange);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&window, &activate);
    qInstallMessageHandler(previous);
    // Exactly one "Total Collection" error means the figures were read exactly once.
    QCOMPARE(g_debugLines.filter(QStringLiteral("Total Collection Query Error:")).size(), 1);
}

void TestDashboard::firstActivationReadsAgainOnlyWhatChanged_data()
{
    QTest::addColumn<QString>("between");
    QTest::addColumn<bool>("readAgain");
    // With nothing between construction and the first activation, the constructor's reading
    // stands.
    QTest::newRow("nothing") << "" << false;
    QTest::newRow("a write of the program") << "own write" << true;
    QTest::newRow("a commit of another connection") << "other connection" << true;
    QTest::newRow("midnight") << "next day" << true;
}

// The first activation after construction reads the figures again only when something changed
// since the constructor read them. A write through the program's connection counts, as does a
// commit from another connection or the clock passing midnight.
void TestDashboard::firstActivationReadsAgainOnlyWhatChanged()
{
    QFETCH(QString, between);
    QFETCH(bool, readAgain);
    TestDatabase fixture;
    // The clock is set one second before midnight so that the "next day" row can cross into a new
    // date.
    Clock::setNow(QDateTime(QDate(2026, 12, 14), QTime(23, 59, 59)));
    ScriptedPrompts prompts;
    MainWindow window;
    // The constructor has read the figures; a second read would overwrite this.
    auto *tile = window.findChild<QPushButton *>(QStringLiteral("pushButton_13"));
    tile->setText(QStringLiteral("read once"));

    if (between == QLatin1String("own write")) {
        addStudent(fixture, "ADM-1", "Male");
    } else if (between == QLatin1String("other connection")) {
        {
            // The second connection gets its own name so that the program's connection is
            // untouched. The inner block ends the QSqlDatabase object before removeDatabase is
            // called, which Qt needs for a clean removal.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(fixture.filePath());
            QVERIFY(other.open());
            QVERIFY(QSqlQuery(other).exec(QStringLiteral("INSERT INTO student_admissions (admission_no) VALUES ('ADM-1')")));
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    } else if (between == QLatin1String("next day")) {
        // Two seconds later, the clock has moved onto the next date.
        Clock::setNow(QDateTime(QDate(2026, 12, 15), QTime(0, 0, 1)));
    }

    window.show();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    // A changed tile text means the figures were read again.
    QCOMPARE(tile->text() != QStringLiteral("read once"), readAgain);

    // Every later activation reads them.
    tile->setText(QStringLiteral("read once"));
    // Switching to another window and back makes a later activation, which is expected to read the
    // figures whatever has changed.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(&window);
    QTRY_VERIFY_WITH_TIMEOUT(tile->text().startsWith(QStringLiteral("Total Enrolled Students\n")),
                             ScreenTest::kNoTimeLimit);
}

QTEST_MAIN(TestDashboard)
#include "tst_dashboard.moc"
