// Passing a class week on: the grid picture and the e-mail hand-off to the mail client.
#include "support/screentest.h"
#include "support/scriptedprompts.h"
#include "support/testdatabase.h"
#include "timetablefixture.h"

#include <QDesktopServices>
#include <QHeaderView>
#include <QImage>
#include <QFile>
#include <QUrl>
#include <QtTest>

// Receives the URLs the program hands to the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // Registers this object as the handler for mailto links, so a mailto URL passed to
    // QDesktopServices::openUrl reaches the open slot instead of a mail client. The slot is named
    // by string, so it must stay declared under public slots with that name.
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "open"); }
    // Unregisters the handler so a later test, such as the missing mail client one, finds no
    // handler and sees the platform's own failure.
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }

    // Every mailto URL handed over while this object lives, in arrival order: one after a composed
    // mail, none after a refused one.
    QList<QUrl> urls;

public slots:
    // Records the URL and returns without opening anything.
    void open(const QUrl &url) { urls << url; }
};

// Drives the class timetable's e-mail and image export buttons, answering their dialogs through
// scripted prompts and reading back what was handed to the desktop or written to disk.
class TestTimetableShare : public QObject
{
    Q_OBJECT

private slots:
    void mailCarriesTheShownWeek();
    void mailNotComposed_data();
    void mailNotComposed();
    void missingMailClientIsReported();
    void snapshotFormatFollowsTheExtension_data();
    void snapshotFormatFollowsTheExtension();
    void snapshotHoldsTheWholeWeekOnALaptopScreen();
};

// The query item of a captured mailto link, decoded.
static QString decodedItem(const QUrl &url, const QString &key)
{
    // Splits the still-encoded query, so a percent-encoded character inside a value is not taken
    // as a separator; each value is decoded only after its key is found.
    const QStringList items = url.query(QUrl::FullyEncoded).split(QLatin1Char('&'));
    for (const QString &item : items) {
        // Matching on the key plus '=' keeps "body" from matching an item whose key only begins
        // with those letters.
        if (item.startsWith(key + QLatin1Char('=')))
            return QUrl::fromPercentEncoding(item.mid(key.size() + 1).toLatin1());
    }
    // A visible marker instead of an empty string, so a failed QCOMPARE names the missing key, and
    // an empty value stays different from an absent one.
    return QStringLiteral("<missing %1>").arg(key);
}

// The mail line for a period with no slot on any day: seven "Empty" entries, each followed by " |
// ", then CRLF.
static QString emptyPeriodLine(const QString &label)
{
    return QStringLiteral("[%1] Mon: Empty | Tue: Empty | Wed: Empty | Thu: Empty | Fri: Empty | Sat: Empty | "
                          "Sun: Empty | \r\n")
        .arg(label);
}

// Slot 0 on Monday and slot 5 on Tuesday. Index 4 is the recess row, so slot 5 is the first period
// after it (12:45 PM), which is where the Tuesday entry shows in the expected body.
void TestTimetableShare::mailCarriesTheShownWeek()
{
    TestDatabase fixture;
    // The scripted prompts answer the program's dialogs from the queue below; answers must be
    // queued before the click that asks for them.
    ScriptedPrompts prompts;
    seedAcademicRecords(fixture);
    insertSlot(fixture, QStringLiteral("Class 10"), QStringLiteral("A"), QStringLiteral("monday"), 0,
               QStringLiteral("Maths"), QStringLiteral("Anita Rao"));
    insertSlot(fixture, QStringLiteral("Class 10"), QStringLiteral("A"), QStringLiteral("tuesday"), 5,
               QStringLiteral("Hindi"), QStringLiteral("Zoë D'Souza"));
    ClassTimetableScreen ui;
    ui.load(QStringLiteral("Class 10"), QStringLiteral("A"));
    // Created after the load and before the click, so the handler is in place only while the
    // button runs.
    UrlCatcher catcher;
    prompts.answerText(QStringLiteral("office@school.example"));

    // One click runs the whole flow: ask for the recipient, build the body from the loaded week,
    // hand the mailto URL over.
    ui.click("btnEmailTimetable");

    // A composed mail shows no message box; only the recipient input dialog was raised.
    QVERIFY(prompts.messages().isEmpty());
    // The first recorded prompt is the recipient dialog: its title and label are checked on this
    // line and the next.
    QCOMPARE(prompts.prompts().first().title, QStringLiteral("Transmit ERP Timetable"));
    QCOMPARE(prompts.prompts().first().text, QStringLiteral("Recipient Email:"));
    // Exactly one URL; a second hand-off for the same click would show up here.
    QCOMPARE(catcher.urls.size(), 1);
    const QUrl url = catcher.urls.first();
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    // The recipient typed into the dialog becomes the path of the mailto URL, not a query item.
    QCOMPARE(url.path(), QStringLiteral("office@school.example"));
    QCOMPARE(decodedItem(url, QStringLiteral("subject")), QStringLiteral("Academic Timetable: Class 10 (Sec A)"));

    // The separator rule above and below the class header: 57 dashes followed by CRLF.
    const QString rule = QString(57, QLatin1Char('-')) + QStringLiteral("\r\n");
    // Every line ends in CRLF. A taught slot reads "Subject (Teacher)" and an empty one reads
    // "Empty". The recess row, between 11:15 AM and 12:45 PM, shows a banner in place of the seven
    // days.
    const QString expected =
        QStringLiteral("Greetings,\r\n\r\nThe structural timeline blueprint is below:\r\n\r\n") + rule
        + QStringLiteral("   Class Standard: Class 10 | Section: A                \r\n") + rule
        + QStringLiteral("[09:00 AM] Mon: Maths (Anita Rao) | Tue: Empty | Wed: Empty | Thu: Empty | Fri: Empty | "
                         "Sat: Empty | Sun: Empty | \r\n")
        + emptyPeriodLine(QStringLiteral("09:45 AM")) + emptyPeriodLine(QStringLiteral("10:30 AM"))
        + emptyPeriodLine(QStringLiteral("11:15 AM"))
        + QStringLiteral("[Recess Interval / Lunch Break] ******** RECESS / LUNCH BREAK ********\r\n")
        + QStringLiteral("[12:45 PM] Mon: Empty | Tue: Hindi (Zoë D'Souza) | Wed: Empty | Thu: Empty | Fri: Empty | "
                         "Sat: Empty | Sun: Empty | \r\n")
        + emptyPeriodLine(QStringLiteral("01:30 PM")) + emptyPeriodLine(QStringLiteral("02:15 PM"));
    // The decoded body must match byte for byte, including the trailing " | " before each line end
    // and the padded class header.
    QCOMPARE(decodedItem(url, QStringLiteral("body")), expected);

    // Line ends, blanks, bars and non-ASCII letters travel percent-encoded.
    const QString encoded = url.toString(QUrl::FullyEncoded);
    // The comma, the CR LF pairs and the blanks of the greeting are each percent-encoded, not sent
    // raw.
    QVERIFY(encoded.contains(QLatin1String("Greetings%2C%0D%0A%0D%0AThe%20structural")));
    // The non-ASCII letter travels as its UTF-8 bytes, percent-encoded, and the apostrophe is
    // encoded as well.
    QVERIFY(encoded.contains(QLatin1String("Zo%C3%AB%20D%27Souza")));
    QVERIFY(encoded.contains(QLatin1String("%20%7C%20")));
}

// Three ways no mail is composed. The columns hold the chosen section, whether the recipient
// dialog is accepted, what is typed, the message titles expected, and how many text prompts are
// raised.
void TestTimetableShare::mailNotComposed_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("textPrompts");

    // With the section placeholder chosen, the click is blocked by a message before any recipient
    // is asked, so no text prompt is recorded.
    QTest::newRow("no section chosen") << "--- Select Section ---" << true << "a@b.example"
                                       << QStringList{"Action Blocked"} << 0;
    // The recipient dialog is raised once and cancelled; nothing more is shown.
    QTest::newRow("recipient dialog cancelled") << "A" << false << "a@b.example" << QStringList{} << 1;
    // An accepted but empty recipient also ends quietly, with no message.
    QTest::newRow("recipient left empty") << "A" << true << "" << QStringList{} << 1;
}

// Each row must end with no URL handed over, only the expected message titles, and the expected
// number of text prompts.
void TestTimetableShare::mailNotComposed()
{
    QFETCH(QString, section);
    QFETCH(bool, answered);
    QFETCH(QString, recipient);
    QFETCH(QStringList, titles);
    QFETCH(int, textPrompts);

    TestDatabase fixture;
    ScriptedPrompts prompts;
    seedAcademicRecords(fixture);
    ClassTimetableScreen ui;
    // Only chooses the class and section in the combos; unlike load, it is enough to reach the
    // section check.
    ui.choose(QStringLiteral("Class 10"), section);
    UrlCatcher catcher;
    // The second argument false makes the dialog return as cancelled.
    prompts.answerText(recipient, answered);

    ui.click("btnEmailTimetable");

    QCOMPARE(prompts.messageTitles(), titles);
    // Counts only the text-input prompts among all recorded ones; the bool comparison adds 0 or 1
    // per prompt.
    int asked = 0;
    for (const RecordedPrompt &prompt : prompts.prompts())
        asked += prompt.kind == QLatin1String("text");
    QCOMPARE(asked, textPrompts);
    // No refusal path may reach the desktop hand-off.
    QVERIFY(catcher.urls.isEmpty());
}

void TestTimetableShare::missingMailClientIsReported()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    seedAcademicRecords(fixture);
    ClassTimetableScreen ui;
    ui.load(QStringLiteral("Class 10"), QStringLiteral("A"));
    prompts.answerText(QStringLiteral("office@school.example"));

    // No handler is installed and the headless platform opens no URL.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("does not support .*openUrl")));
    // If the ignored warning is never emitted, QTest fails the test, so this also proves an
    // openUrl call was made.
    ui.click("btnEmailTimetable");

    // The failed hand-off is turned into one critical "Error" box, checked on this line and the
    // next two.
    QCOMPARE(prompts.messageTitles(), QStringList{"Error"});
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Could not locate a system email client."));
}

// Four dialog answers: a PNG name, a JPEG name, a name with no image extension, and an empty
// answer standing for a cancelled dialog. Each row gives the expected leading bytes of the file
// (empty when none is written) and the message titles.
void TestTimetableShare::snapshotFormatFollowsTheExtension_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<QStringList>("titles");

    QTest::newRow("png") << "week.png" << QByteArray("\x89PNG") << QStringList{"Success"};
    QTest::newRow("jpeg") << "week.jpg" << QByteArray("\xFF\xD8\xFF") << QStringList{"Success"};
    // A text extension is refused with "Export Failed" and no file.
    QTest::newRow("no image extension") << "week.txt" << QByteArray() << QStringList{"Export Failed"};
    // A cancelled dialog writes nothing and shows no message.
    QTest::newRow("dialog cancelled") << "" << QByteArray() << QStringList{};
}

// The format written follows the extension of the chosen path, checked through the file's first
// bytes.
void TestTimetableShare::snapshotFormatFollowsTheExtension()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, signature);
    QFETCH(QStringList, titles);

    TestDatabase fixture;
    ScriptedPrompts prompts;
    seedAcademicRecords(fixture);
    ClassTimetableScreen ui;
    // An empty answer stays an empty path (cancel); otherwise the file goes into the fixture's
    // directory.
    const QString path = fileName.isEmpty() ? QString() : fixture.directory() + QLatin1Char('/') + fileName;
    prompts.answerFile(path);

    ui.click("btnExportImage");

    // The first recorded prompt is the save dialog; its title and its two-entry filter are
    // checked.
    QCOMPARE(prompts.prompts().first().title, QStringLiteral("Save Timetable Snapshot"));
    QCOMPARE(prompts.prompts().first().filter, QStringLiteral("PNG Images (*.png);;JPEG Images (*.jpg)"));
    QCOMPARE(prompts.messageTitles(), titles);
    // Without a signature either nothing was chosen or the export was refused: no file may exist
    // at the path.
    if (signature.isEmpty()) {
        QVERIFY(path.isEmpty() || !QFile::exists(path));
        return;
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Reads exactly as many bytes as the signature holds and compares them.
    QVERIFY(file.read(signature.size()) == signature);
}

// In a window of an office laptop's size the grid shows only part of the
// week (the 02:15 PM row scrolled away, long names elided); the picture holds
// every row and day with room for the longest name, and the screen's grid is
// left as it was.
void TestTimetableShare::snapshotHoldsTheWholeWeekOnALaptopScreen()
{
    // The last period on Monday and Sunday carries a long subject and teacher, so both the row
    // count and the column widths are tested in the picture.
    TestDatabase fixture;
    ScriptedPrompts prompts;
    seedAcademicRecords(fixture);
    const QString subject = QStringLiteral("Environmental Science and Sustainability");
    const QString teacher = QStringLiteral("Dr. Venkataraghavan Subramaniam");
    // Period 7 is the last row of the eight, the one scrolled away at this window height.
    for (const QString &day : {QStringLiteral("monday"), QStringLiteral("sunday")})
        insertSlot(fixture, QStringLiteral("Class 10"), QStringLiteral("A"), day, 7, subject, teacher);
    ClassTimetableScreen ui;
    // Resized before being exposed and loaded, so the grid is laid out at laptop size.
    ui.screen->resize(1366, 700);
    QVERIFY(QTest::qWaitForWindowExposed(ui.screen, ScreenTest::kNoTimeLimit));
    ui.load(QStringLiteral("Class 10"), QStringLiteral("A"));
    QTableWidget *grid = ui.grid();
    // Column 6 is Sunday; the slot must have been loaded before anything is measured.
    QVERIFY(grid->item(7, 6)->text().contains(teacher));
    // Lets pending layout events run so the row positions and widths read next are final.
    QCoreApplication::processEvents();

    // Measured with the item's own font, the same font the picture's cells use.
    const QFontMetrics metrics(grid->item(7, 0)->font());
    const int nameWidth = metrics.horizontalAdvance(subject);
    // The bottom of the last period row in viewport coordinates; larger than the viewport's height
    // means it is scrolled out of view.
    const int periodsHeight = grid->rowViewportPosition(7) + grid->rowHeight(7);
    // What the window shows leaves part of the week out.
    QVERIFY(periodsHeight > grid->viewport()->height() || grid->columnWidth(0) < nameWidth);
    // Kept to prove the export restores the grid's size afterwards.
    const QSize shown = grid->size();

    const QString path = fixture.directory() + QStringLiteral("/week.png");
    // The path is queued before the click that opens the save dialog.
    prompts.answerFile(path);
    ui.click("btnExportImage");
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});

    // Reads back the written PNG; a null image means nothing readable was written.
    const QImage image(path);
    QVERIFY(!image.isNull());
    const int headerHeight = grid->horizontalHeader()->height();
    // At least the header plus eight rows, each as tall as the larger of the header's minimum
    // section size and two text lines, room for subject and teacher.
    QVERIFY2(image.height() >= headerHeight + 8 * qMax(grid->verticalHeader()->minimumSectionSize(),
                                                        2 * metrics.lineSpacing()),
             qPrintable(QString::number(image.height())));
    // At least the row labels plus seven day columns, each as wide as the long subject name.
    QVERIFY2(image.width() >= grid->verticalHeader()->width() + 7 * nameWidth,
             qPrintable(QString::number(image.width())));
    // The export must leave the on-screen grid's size and its first column's stretch mode as they
    // were.
    QCOMPARE(grid->size(), shown);
    QCOMPARE(grid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
}

QTEST_MAIN(TestTimetableShare)
#include "tst_timetableshare.moc"
