// The institution profile screen: its record, pictures, access code and the dashboard reload.
#include "core/accesscode.h"
#include "core/clock.h"
#include "core/institutionprofile.h"
#include "app/mainwindow.h"
#include "core/pindialog.h"
#include "fees/feecollection.h"
#include "fees/feestructuremaster.h"
#include "students/studentadmission.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"
#include "support/testdatabase.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QParallelAnimationGroup>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

namespace {

// The exact success-box text. The save tests compare it character for character, so any change to
// the screen's wording must be made here as well.
const QString kSuccessText = QStringLiteral(
    "Institution Profile & Master Settings updated successfully!\n\n"
    "Please click 'Refresh' on your Dashboard to update the Main Window Banner.");

// Looks up a child widget by object name and stops the whole test run with qFatal when none is
// found. A renamed or missing widget then fails loudly at the lookup instead of crashing later on
// a null pointer.
template<typename T>
T *field(QWidget *screen, const char *name)
{
    T *widget = screen->findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

QLineEdit *lineEdit(QWidget *screen, const char *name)
{
    return field<QLineEdit>(screen, name);
}

// Clicks the save button through a real mouse event, so the same clicked-signal path an operator
// uses runs the save.
void clickSave(QWidget *screen)
{
    QTest::mouseClick(field<QPushButton>(screen, "btnSaveProfile"), Qt::LeftButton);
}

// Shows the screen and jumps its slide-in to the end, so geometry and looks are final.
void showAndSettle(QWidget *screen)
{
    screen->show();
    // Setting each running group's time to its total duration finishes the slide-in at once, so
    // geometry and opacity already hold their end values.
    for (QParallelAnimationGroup *animation : screen->findChildren<QParallelAnimationGroup *>())
        animation->setCurrentTime(animation->totalDuration());
    // Waits until no animation group is left as a child of the screen. The tests treat the group's
    // absence as proof that the finished animation was removed.
    QTRY_VERIFY_WITH_TIMEOUT(screen->findChildren<QParallelAnimationGroup *>().isEmpty(), ScreenTest::kNoTimeLimit);
}

// Hiding and then showing again fires the screen's show handling a second time. The tests use this
// to prove that every show reloads the stored record and restarts the animation.
void reshow(QWidget *screen)
{
    screen->hide();
    screen->show();
}

// Writes a single-colour picture of the given width and height into the given directory and
// returns its full path. A failed write stops the run, because every preview size checked later
// depends on this file existing.
QString writePicture(const QString &directory, const QString &name, int width, int height)
{
    const QString path = directory + QLatin1Char('/') + name;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(QStringLiteral("#3498DB")));
    if (!image.save(path))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Reads access_code from the single profile row. A NULL column becomes an empty string through
// toString, so "no code" and "empty code" compare the same here.
QString storedCode(const TestDatabase &fixture)
{
    return fixture.scalar(QStringLiteral("SELECT access_code FROM institution_profile WHERE id = 1")).toString();
}

// Runs the start-up lock on the stored code with a typed code; true when it lets the operator in.
bool lockAccepts(ScriptedPrompts &prompts, const QString &typed, bool *deniedBox = nullptr)
{
    // Builds a fresh lock dialog for each call, so it works on whatever code is stored at that
    // moment, for example right after a save.
    PinDialog lock(nullptr);
    // The message count is taken before the click, so only a box raised by this unlock attempt can
    // count as a denial. An older "Access Denied" box therefore cannot be mistaken for a new one.
    const int boxesBefore = prompts.messages().size();
    field<QLineEdit>(&lock, "txtPin")->setText(typed);
    QTest::mouseClick(field<QPushButton>(&lock, "btnUnlock"), Qt::LeftButton);
    const bool denied = prompts.messages().size() > boxesBefore
        && prompts.lastMessage().title == QLatin1String("Access Denied");
    if (deniedBox)
        *deniedBox = denied;
    // Acceptance is read from the dialog's own result, not from the message boxes, so a silent
    // pass with no code set still counts as letting the operator in.
    return lock.result() == QDialog::Accepted;
}

// Counts the dashboard reloads: with no fee_receipts table, each reload
// writes exactly one "Total Collection Query Error:" debug line.
QStringList g_debugLines;
// Holds the handler that was active before collection began, so messages still reach it and it can
// be put back when the test ends.
QtMessageHandler g_previousHandler = nullptr;

// Records every message whatever its type and then forwards it, so the normal test output is kept
// while the lines are counted.
void collectDebugLines(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    g_debugLines << message;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// Only lines that begin with the total-collection error prefix are counted, so other debug output
// produced during a save does not change the reload count.
int dashboardReloads()
{
    int count = 0;
    for (const QString &line : std::as_const(g_debugLines))
        count += line.startsWith(QLatin1String("Total Collection Query Error:")) ? 1 : 0;
    return count;
}

// Scans all top-level widgets for profile screens. It returns null when none exists and stops the
// run if two exist, which is how the trigger tests prove there is a single window.
InstitutionProfile *profileWindow()
{
    InstitutionProfile *found = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *profile = qobject_cast<InstitutionProfile *>(window)) {
            if (found)
                qFatal("more than one profile window");
            found = profile;
        }
    }
    return found;
}

} // namespace

class TestInstitutionProfile : public QObject
{
    Q_OBJECT

private slots:
    void openingPreparesTheRecord_data();
    void openingPreparesTheRecord();
    void saveWritesEveryColumnTrimmed();
    void blankNameRefused_data();
    void blankNameRefused();
    void failedSaveIsReported_data();
    void failedSaveIsReported();
    void showReloadsTheStoredRecord();
    void sessionsFollowTodaysDate_data();
    void sessionsFollowTodaysDate();
    void newSchoolStoresTheSessionTheOtherScreensPropose();
    void eyeRevealsAndHidesTheTypedCode();
    void browsingShowsThePictureButStoresOnlyOnSave_data();
    void browsingShowsThePictureButStoresOnlyOnSave();
    void storedPicturesArePreviewedOrNamedMissing();
    void savedCodeIsStoredHashedAndOpensTheLock();
    void emptyCodeFieldKeepsTheCode();
    void newCodeReplacesTheOldOne();
    void removeBoxSwitchesTheLockOff();
    void plainCodeFromAnOlderFileIsNeverShownAndGetsHashed();
    void repeatedShowsDoNotShiftTheWindow();
    void triggerKeepsOneWindowAndReloadsTheDashboardOncePerSave();
};

// Two starting points: no table prepared by the test, and an older table that lacks the banner and
// access-code columns but already holds a named row that must survive.
void TestInstitutionProfile::openingPreparesTheRecord_data()
{
    QTest::addColumn<QString>("existingTable");
    QTest::addColumn<QString>("existingName");
    QTest::addColumn<QString>("expectedName");
    QTest::newRow("fresh shared table") << QString() << QString() << "My Institution";
    QTest::newRow("table from before the banner")
        << "CREATE TABLE institution_profile (id INTEGER PRIMARY KEY CHECK (id = 1), inst_name TEXT, tagline TEXT, "
           "affiliation TEXT, contact_no TEXT, email TEXT, website TEXT, address TEXT, current_session TEXT, "
           "principal_name TEXT, logo_path TEXT)"
        << "Old Valley School" << "Old Valley School";
}

void TestInstitutionProfile::openingPreparesTheRecord()
{
    QFETCH(QString, existingTable);
    QFETCH(QString, existingName);
    QFETCH(QString, expectedName);

    // The fixture gets true only for the row where the test prepares no table of its own.
    TestDatabase fixture(existingTable.isEmpty());
    ScriptedPrompts prompts;
    if (!existingTable.isEmpty()) {
        QVERIFY(fixture.exec(existingTable));
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO institution_profile (id, inst_name) VALUES (1, ?)"),
                             {existingName}));
    }

    // Two screens are built on purpose. All the checks below run after both, so they show that a
    // second construction neither duplicates a column nor alters or adds a row.
    InstitutionProfile screen(nullptr);
    InstitutionProfile again(nullptr); // a second opening changes nothing

    QStringList columns;
    // SQLite's table_info returns one row per column with the column name at index 1, so this
    // collects the column names of the profile table.
    for (const QStringList &column : fixture.rows(QStringLiteral("PRAGMA table_info(institution_profile)")))
        columns << column.at(1);
    QVERIFY(columns.contains(QStringLiteral("banner_text")));
    QVERIFY(columns.contains(QStringLiteral("banner_path")));
    QVERIFY(columns.contains(QStringLiteral("access_code")));
    // The count check catches an access_code column being added a second time, which the contains
    // check alone would miss.
    QCOMPARE(columns.count(QStringLiteral("access_code")), 1);
    QCOMPARE(fixture.rows(QStringLiteral("SELECT id, inst_name FROM institution_profile")),
             (QList<QStringList>{{QStringLiteral("1"), expectedName}}));
    // Building the screens must not open any dialog or message box.
    QVERIFY(prompts.prompts().isEmpty());
    // Nothing is loaded before the first show.
    QVERIFY(lineEdit(&screen, "txtInstName")->text().isEmpty());
    QCOMPARE(screen.windowTitle(), QStringLiteral("Institution Global Profile & Settings"));
    QCOMPARE(screen.size(), QSize(1000, 700));
}

// Every field is given leading and trailing blanks. The stored row must hold each value trimmed at
// both ends, while blanks and newlines inside a value, as in the two-line address, are kept.
void TestInstitutionProfile::saveWritesEveryColumnTrimmed()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    InstitutionProfile screen(nullptr);
    showAndSettle(&screen);
    QSignalSpy updated(&screen, &InstitutionProfile::profileUpdated);

    lineEdit(&screen, "txtInstName")->setText(QStringLiteral("  Harbourside Public School "));
    lineEdit(&screen, "txtTagline")->setText(QStringLiteral(" Learn to lead  "));
    lineEdit(&screen, "txtAffiliation")->setText(QStringLiteral("\tAffiliated to CBSE (Aff. No: 998877) "));
    lineEdit(&screen, "txtContactNo")->setText(QStringLiteral(" +91 98765 43210 "));
    lineEdit(&screen, "txtEmail")->setText(QStringLiteral(" office@harbourside.example "));
    lineEdit(&screen, "txtWebsite")->setText(QStringLiteral(" https://harbourside.example "));
    field<QTextEdit>(&screen, "txtAddress")->setPlainText(QStringLiteral("\n  12 Quay Road\nPort Town 400001  \n"));
    field<QComboBox>(&screen, "cmbCurrentSession")->setCurrentText(QStringLiteral("2026-2027"));
    lineEdit(&screen, "txtPrincipal")->setText(QStringLiteral(" Dr. A. Menon "));
    lineEdit(&screen, "txtLogoPath")->setText(QStringLiteral(" /pictures/logo.png "));
    lineEdit(&screen, "txtBannerText")->setText(QStringLiteral(" Welcome back "));
    lineEdit(&screen, "txtBannerPath")->setText(QStringLiteral(" /pictures/banner.jpg "));

    // The access-code field is left empty, so the saved row is expected to keep access_code empty.
    // This is the last value in the expected row.
    clickSave(&screen);

    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
    QCOMPARE(prompts.lastMessage().text, kSuccessText);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Information);
    QCOMPARE(updated.count(), 1);
    QCOMPARE(fixture.rows(QStringLiteral(
                 "SELECT inst_name, tagline, affiliation, contact_no, email, website, address, current_session, "
                 "principal_name, logo_path, banner_text, banner_path, access_code FROM institution_profile")),
             (QList<QStringList>{{
                 QStringLiteral("Harbourside Public School"), QStringLiteral("Learn to lead"),
                 QStringLiteral("Affiliated to CBSE (Aff. No: 998877)"), QStringLiteral("+91 98765 43210"),
                 QStringLiteral("office@harbourside.example"), QStringLiteral("https://harbourside.example"),
                 QStringLiteral("12 Quay Road\nPort Town 400001"), QStringLiteral("2026-2027"),
                 QStringLiteral("Dr. A. Menon"), QStringLiteral("/pictures/logo.png"),
                 QStringLiteral("Welcome back"), QStringLiteral("/pictures/banner.jpg"), QString()}}));
    // The save must update the single existing row rather than insert a new one, so the row count
    // stays at one.
    QCOMPARE(fixture.count(QStringLiteral("institution_profile")), 1);
    // The form keeps what was typed.
    QCOMPARE(lineEdit(&screen, "txtInstName")->text(), QStringLiteral("  Harbourside Public School "));
}

void TestInstitutionProfile::blankNameRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    QTest::newRow("spaces only") << QStringLiteral("    ");
}

// A name of blanks only is trimmed to empty and refused like an empty one. The tagline edit made
// in the same attempt must not reach the database either.
void TestInstitutionProfile::blankNameRefused()
{
    QFETCH(QString, name);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    InstitutionProfile screen(nullptr);
    showAndSettle(&screen);
    QSignalSpy updated(&screen, &InstitutionProfile::profileUpdated);

    lineEdit(&screen, "txtInstName")->setText(name);
    lineEdit(&screen, "txtTagline")->setText(QStringLiteral("Changed"));
    clickSave(&screen);

    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Validation Error")});
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Institution Name is mandatory."));
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(updated.count(), 0);
    // The untouched row still holds the default name and a NULL tagline, which reads as an empty
    // string.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT inst_name, tagline FROM institution_profile")),
             (QList<QStringList>{{QStringLiteral("My Institution"), QString()}}));
}

// One row makes the UPDATE itself fail through a trigger. The other deletes the row, so the UPDATE
// succeeds but touches no row, and the screen must report that as a missing record.
void TestInstitutionProfile::failedSaveIsReported_data()
{
    QTest::addColumn<QString>("sabotage");
    QTest::addColumn<QString>("expectedText");
    QTest::newRow("statement refused")
        << "CREATE TRIGGER refuse_profile BEFORE UPDATE ON institution_profile "
           "BEGIN SELECT RAISE(ABORT, 'profile is read-only'); END"
        << "Failed to update profile: profile is read-only";
    QTest::newRow("record missing") << "DELETE FROM institution_profile"
                                    << "Failed to update profile: The profile record (id 1) does not exist.";
}

void TestInstitutionProfile::failedSaveIsReported()
{
    QFETCH(QString, sabotage);
    QFETCH(QString, expectedText);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    InstitutionProfile screen(nullptr);
    showAndSettle(&screen);
    QSignalSpy updated(&screen, &InstitutionProfile::profileUpdated);
    // The sabotage is applied after the screen has shown and loaded the normal record, so only the
    // save runs into it.
    QVERIFY(fixture.exec(sabotage));

    lineEdit(&screen, "txtInstName")->setText(QStringLiteral("Riverside Academy"));
    lineEdit(&screen, "txtAccessCode")->setText(QStringLiteral("2468"));
    clickSave(&screen);

    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Database Error")});
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    // Only the start of the text is checked, so anything the screen adds after the expected
    // message does not fail the test.
    QVERIFY2(prompts.lastMessage().text.startsWith(expectedText), qPrintable(prompts.lastMessage().text));
    QCOMPARE(updated.count(), 0);
    // The form stays as typed, and nothing was stored.
    QCOMPARE(lineEdit(&screen, "txtInstName")->text(), QStringLiteral("Riverside Academy"));
    // Unlike a successful save, which empties the code field, a failed save leaves the typed code
    // in place so the operator can try again.
    QCOMPARE(lineEdit(&screen, "txtAccessCode")->text(), QStringLiteral("2468"));
    QVERIFY(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM institution_profile WHERE inst_name = 'Riverside Academy'"))
                .toInt() == 0);
}

void TestInstitutionProfile::showReloadsTheStoredRecord()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    InstitutionProfile screen(nullptr);
    // The record is changed after the screen is built but before it is shown. The fields matching
    // it afterwards proves that loading happens on show, not in the constructor.
    QVERIFY(fixture.exec(QStringLiteral(
        "UPDATE institution_profile SET inst_name = 'Lakeview School', tagline = 'Grow', affiliation = 'State Board', "
        "contact_no = '0471 222', email = 'a@b.example', website = 'lakeview.example', address = 'Line one\nLine two', "
        "current_session = '2026-2027', principal_name = 'S. Rao', banner_text = 'Hello' WHERE id = 1")));
    showAndSettle(&screen);

    QCOMPARE(lineEdit(&screen, "txtInstName")->text(), QStringLiteral("Lakeview School"));
    QCOMPARE(lineEdit(&screen, "txtTagline")->text(), QStringLiteral("Grow"));
    QCOMPARE(lineEdit(&screen, "txtAffiliation")->text(), QStringLiteral("State Board"));
    QCOMPARE(lineEdit(&screen, "txtContactNo")->text(), QStringLiteral("0471 222"));
    QCOMPARE(lineEdit(&screen, "txtEmail")->text(), QStringLiteral("a@b.example"));
    QCOMPARE(lineEdit(&screen, "txtWebsite")->text(), QStringLiteral("lakeview.example"));
    QCOMPARE(field<QTextEdit>(&screen, "txtAddress")->toPlainText(), QStringLiteral("Line one\nLine two"));
    QCOMPARE(field<QComboBox>(&screen, "cmbCurrentSession")->currentText(), QStringLiteral("2026-2027"));
    QCOMPARE(lineEdit(&screen, "txtPrincipal")->text(), QStringLiteral("S. Rao"));
    QCOMPARE(lineEdit(&screen, "txtBannerText")->text(), QStringLiteral("Hello"));

    // Unsaved edits are replaced by the stored record on the next show, the
    // session too, whatever session it is.
    lineEdit(&screen, "txtInstName")->setText(QStringLiteral("Unsaved edit"));
    QVERIFY(fixture.exec(QStringLiteral(
        "UPDATE institution_profile SET tagline = 'Changed elsewhere', current_session = '1999-2000' WHERE id = 1")));
    reshow(&screen);
    QCOMPARE(lineEdit(&screen, "txtInstName")->text(), QStringLiteral("Lakeview School"));
    QCOMPARE(lineEdit(&screen, "txtTagline")->text(), QStringLiteral("Changed elsewhere"));
    QCOMPARE(field<QComboBox>(&screen, "cmbCurrentSession")->currentText(), QStringLiteral("1999-2000"));

    // The fade-and-slide-in runs on every show.
    QVERIFY(qobject_cast<QGraphicsOpacityEffect *>(screen.graphicsEffect()));
    // After one more show without settling, exactly one animation group exists, so repeated shows
    // do not stack animations.
    QCOMPARE(screen.findChildren<QParallelAnimationGroup *>().size(), 1);
    QVERIFY(prompts.prompts().isEmpty());
}

// Sessions run from April to March. The screen offers the previous, current and next session for
// the clock's date. A stored session outside those three is added as a fourth item, and the stored
// session is selected.
void TestInstitutionProfile::sessionsFollowTodaysDate_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QVariant>("stored");   // the stored current_session; null on a new file
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QString>("shown");
    const QStringList around2026{QStringLiteral("2025-2026"), QStringLiteral("2026-2027"), QStringLiteral("2027-2028")};
    // On 10 June 2026 the running session is 2026-2027, so the list is 2025-2026, 2026-2027,
    // 2027-2028 and the running one is selected.
    QTest::newRow("new file in June") << QDate(2026, 6, 10) << QVariant() << around2026 << "2026-2027";
    // On 31 March 2027 the 2026-2027 session is still running, which gives the same three items as
    // in June 2026.
    QTest::newRow("new file on 31 March") << QDate(2027, 3, 31) << QVariant() << around2026 << "2026-2027";
    // One day later, on 1 April, the running session moves to 2027-2028 and the whole list shifts
    // by one year.
    QTest::newRow("new file on 1 April")
        << QDate(2027, 4, 1) << QVariant()
        << QStringList{QStringLiteral("2026-2027"), QStringLiteral("2027-2028"), QStringLiteral("2028-2029")}
        << "2027-2028";
    // A stored value made only of blanks is treated as no session, so the running session is
    // shown.
    QTest::newRow("no session stored") << QDate(2026, 6, 10) << QVariant(QStringLiteral("  ")) << around2026
                                       << "2026-2027";
    // The year after the stored session ended, it is still shown, and the
    // session running now can be chosen.
    QTest::newRow("a year after the stored session ended")
        << QDate(2028, 4, 1) << QVariant(QStringLiteral("2026-2027"))
        << QStringList{QStringLiteral("2027-2028"), QStringLiteral("2028-2029"), QStringLiteral("2029-2030"),
                       QStringLiteral("2026-2027")}
        << "2026-2027";
    // Read as admissions and report cards read it: one item, without the blanks.
    QTest::newRow("stored session with outer blanks")
        << QDate(2028, 4, 1) << QVariant(QStringLiteral(" 2026-2027 "))
        << QStringList{QStringLiteral("2027-2028"), QStringLiteral("2028-2029"), QStringLiteral("2029-2030"),
                       QStringLiteral("2026-2027")}
        << "2026-2027";
    // A stored session that is already one of the three is selected in place and is not added a
    // second time.
    QTest::newRow("stored session among the three")
        << QDate(2026, 6, 10) << QVariant(QStringLiteral("2027-2028")) << around2026 << "2027-2028";
}

void TestInstitutionProfile::sessionsFollowTodaysDate()
{
    QFETCH(QDate, today);
    QFETCH(QVariant, stored);
    QFETCH(QStringList, offered);
    QFETCH(QString, shown);
    TestDatabase fixture;
    // The clock is fixed before the screen is built and shown, so the offered sessions depend only
    // on the row's date.
    Clock::setNow(QDateTime(today, QTime(9, 0)));
    ScriptedPrompts prompts;
    InstitutionProfile screen(nullptr);
    // A null QVariant binds as SQL NULL, which is the "new file" case. The other rows bind their
    // strings as given.
    QVERIFY(fixture.exec(QStringLiteral("UPDATE institution_profile SET current_session = ? WHERE id = 1"), {stored}));
    showAndSettle(&screen);

    QComboBox *sessions = field<QComboBox>(&screen, "cmbCurrentSession");
    QStringList items;
    for (int i = 0; i < sessions->count(); ++i)
        items << sessions->itemText(i);
    QCOMPARE(items, offered);
    QCOMPARE(sessions->currentText(), shown);

    // Saved without a look at the session, the profile keeps what it showed.
    lineEdit(&screen, "txtInstName")->setText(QStringLiteral("Harbourside Public School"));
    clickSave(&screen);
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
    // Saving without touching the combo box stores exactly the session it showed, including a
    // stored session from an earlier year.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT current_session FROM institution_profile")).toString(), shown);
}

// A first save on a new file, with the clock fixed at 10 June 2026, stores the running session
// 2026-2027. The three other screens are built only after that save, so they can read it.
void TestInstitutionProfile::newSchoolStoresTheSessionTheOtherScreensPropose()
{
    TestDatabase fixture;
    Clock::setNow(QDateTime(QDate(2026, 6, 10), QTime(9, 0)));
    ScriptedPrompts prompts;
    InstitutionProfile profile(nullptr);
    showAndSettle(&profile);
    lineEdit(&profile, "txtInstName")->setText(QStringLiteral("Harbourside Public School"));
    clickSave(&profile);
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});

    // Admissions, the fee structure and the fee counter all start on the
    // session the profile stored, so a student admitted now is charged the
    // structure set now.
    StudentAdmission admission;
    feestructuremaster structure;
    feecollection counter;
    const QString session = QStringLiteral("2026-2027");
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT current_session FROM institution_profile")).toString(), session);
    QCOMPARE(field<QComboBox>(&admission, "cmbSession")->currentText(), session);
    QCOMPARE(field<QComboBox>(&structure, "cmbSession")->currentText(), session);
    // The fee counter's combo box has a different object name from the other two screens.
    QCOMPARE(field<QComboBox>(&counter, "sessionCombo")->currentText(), session);
}

void TestInstitutionProfile::eyeRevealsAndHidesTheTypedCode()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    InstitutionProfile screen(nullptr);
    showAndSettle(&screen);
    // The code field hides its input and holds at most four characters. Its reveal toggle is the
    // only action attached to it.
    QLineEdit *code = lineEdit(&screen, "txtAccessCode");
    QCOMPARE(code->echoMode(), QLineEdit::Password);
    QCOMPARE(code->maxLength(), 4);
    QCOMPARE(code->actions().size(), 1);
    QAction *eye = code->actions().first();

    // QIcon has no equality check, so both icons are rendered to 16-pixel images and the images
    // are compared.
    const auto iconIs = [&](const char *resource) {
        return eye->icon().pixmap(16).toImage() == QIcon(QString::fromLatin1(resource)).pixmap(16).toImage();
    };
    QVERIFY(iconIs(":/icons/eye-on.png"));

    code->setText(QStringLiteral("7391"));
    eye->trigger();
    QCOMPARE(code->echoMode(), QLineEdit::Normal);
    QCOMPARE(code->displayText(), QStringLiteral("7391"));
    QVERIFY(iconIs(":/icons/eye-off.png"));

    // Reloading on a later show leaves the echo mode alone.
    reshow(&screen);
    QCOMPARE(code->echoMode(), QLineEdit::Normal);

    eye->trigger();
    QCOMPARE(code->echoMode(), QLineEdit::Password);
    QVERIFY(iconIs(":/icons/eye-on.png"));
}

void TestInstitutionProfile::browsingShowsThePictureButStoresOnlyOnSave_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("pathField");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<QString>("dialogTitle");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("storedPreviewText");
    QTest::addColumn<QSize>("previewSize"); // of a 300 x 100 picture

    // The logo is scaled to fit its box with the aspect kept: the 300 by 100 picture is halved to
    // 150 by 50.
    QTest::newRow("logo fits its box") << "btnBrowseLogo" << "txtLogoPath" << "lblLogoPreview"
                                       << "Select Institution Logo" << "logo_path" << "No Logo Found"
                                       << QSize(150, 50);
    // The banner is scaled to cover its box with the aspect kept: the 300 by 100 picture grows by
    // four thirds to 400 by 133, since 100 times 4/3 is about 133.
    QTest::newRow("banner covers its box") << "btnBrowseBanner" << "txtBannerPath" << "lblBannerPreview"
                                           << "Select Dashboard Banner" << "banner_path"
                                           << "Banner Preview (Wide Aspect Ratio)" << QSize(400, 133);
}

void TestInstitutionProfile::browsingShowsThePictureButStoresOnlyOnSave()
{
    QFETCH(QString, button);
    QFETCH(QString, pathField);
    QFETCH(QString, preview);
    QFETCH(QString, dialogTitle);
    QFETCH(QString, column);
    QFETCH(QString, storedPreviewText);
    QFETCH(QSize, previewSize);

    TestDatabase fixture;
    ScriptedPrompts prompts;
    InstitutionProfile screen(nullptr);
    showAndSettle(&screen);
    auto *browse = screen.findChild<QPushButton *>(button);
    auto *path = screen.findChild<QLineEdit *>(pathField);
    auto *label = screen.findChild<QLabel *>(preview);
    QVERIFY(browse && path && label);
    // The path field is read-only, so browsing is the only way to set a picture path.
    QVERIFY(path->isReadOnly());

    const QString picture = writePicture(fixture.directory(), QStringLiteral("crest.png"), 300, 100);
    prompts.answerFile(picture);
    QTest::mouseClick(browse, Qt::LeftButton);

    // Exactly one file dialog was requested, and its kind, title and filter are checked as
    // recorded by the scripted prompts.
    QCOMPARE(prompts.prompts().size(), 1);
    QCOMPARE(prompts.prompts().first().kind, QStringLiteral("open"));
    QCOMPARE(prompts.prompts().first().title, dialogTitle);
    QCOMPARE(prompts.prompts().first().filter, QStringLiteral("Images (*.png *.jpg *.jpeg)"));
    QCOMPARE(path->text(), picture);
    QCOMPARE(label->pixmap().size(), previewSize);
    // Showing a picture leaves the label with no text, so a placeholder text and a pixmap never
    // appear together.
    QVERIFY(label->text().isEmpty());

    // Cancelling the dialog changes nothing.
    QTest::mouseClick(browse, Qt::LeftButton);
    QCOMPARE(path->text(), picture);
    QCOMPARE(label->pixmap().size(), previewSize);

    // A file that is not a picture: the path is taken, the preview stays blank.
    const QString notAPicture = fixture.directory() + QStringLiteral("/notes.png");
    {
        QFile file(notAPicture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not an image");
    }
    prompts.answerFile(notAPicture);
    QTest::mouseClick(browse, Qt::LeftButton);
    QCOMPARE(path->text(), notAPicture);
    QVERIFY(label->pixmap().isNull());
    // When browsing reaches a file that cannot be loaded, the label stays empty. The placeholder
    // text appears only when a stored record is loaded, as the check after the next show shows.
    QVERIFY(label->text().isEmpty());

    // Nothing is stored before Save: a new show brings back the stored (empty) path.
    QVERIFY(fixture.scalar(QStringLiteral("SELECT %1 FROM institution_profile").arg(column)).toString().isEmpty());
    reshow(&screen);
    QVERIFY(path->text().isEmpty());
    QCOMPARE(label->text(), storedPreviewText);

    prompts.answerFile(picture);
    QTest::mouseClick(browse, Qt::LeftButton);
    clickSave(&screen);
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT %1 FROM institution_profile").arg(column)).toString(), picture);
}

void TestInstitutionProfile::storedPicturesArePreviewedOrNamedMissing()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // A tall 200 by 400 logo exists, while the banner path names a file that does not exist. Both
    // paths are stored before the first show.
    const QString logo = writePicture(fixture.directory(), QStringLiteral("logo.jpg"), 200, 400);
    const QString missingBanner = fixture.directory() + QStringLiteral("/deleted-banner.png");
    InstitutionProfile screen(nullptr);
    QVERIFY(fixture.exec(QStringLiteral("UPDATE institution_profile SET logo_path = ?, banner_path = ? WHERE id = 1"),
                         {logo, missingBanner}));
    showAndSettle(&screen);

    auto *logoPreview = field<QLabel>(&screen, "lblLogoPreview");
    auto *bannerPreview = field<QLabel>(&screen, "lblBannerPreview");
    // The tall logo fits its box by height: scaling by 0.375 gives 75 by 150.
    QCOMPARE(logoPreview->pixmap().size(), QSize(75, 150));
    QCOMPARE(bannerPreview->text(), QStringLiteral("Banner Preview (Wide Aspect Ratio)"));
    QVERIFY(bannerPreview->pixmap().isNull());
    // The missing banner's path is still shown in the path field even though no preview can be
    // drawn.
    QCOMPARE(lineEdit(&screen, "txtBannerPath")->text(), missingBanner);

    // Now the logo is gone and the banner exists.
    QVERIFY(QFile::remove(logo));
    writePicture(fixture.directory(), QStringLiteral("deleted-banner.png"), 800, 200);
    reshow(&screen);
    QCOMPARE(logoPreview->text(), QStringLiteral("No Logo Found"));
    QVERIFY(logoPreview->pixmap().isNull());
    // The banner now exists at 800 by 200 and covers its box: scaling by 0.6 gives 480 by 120.
    QCOMPARE(bannerPreview->pixmap().size(), QSize(480, 120));

    // A missing file's path is written back unchanged.
    clickSave(&screen);
    // Both stored paths come back unchanged after the save, the logo's even though its file is now
    // gone.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT logo_path, banner_path FROM institution_profile")),
             (QList<QStringList>{{logo, missingBanner}}));
}

void TestInstitutionProfile::savedCodeIsStoredHashedAndOpensTheLock()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    InstitutionProfile screen(nullptr);
    showAndSettle(&screen);
    QLineEdit *code = lineEdit(&screen, "txtAccessCode");
    QCOMPARE(code->placeholderText(), QStringLiteral("4-Digit Security PIN"));

    // setText cuts the text to the field's four-character limit, so " 48A " becomes " 48A".
    code->setText(QStringLiteral(" 48A "));
    clickSave(&screen);

    const QString stored = storedCode(fixture);
    // The stored value is recognised as a hash and does not contain the typed characters in plain
    // form.
    QVERIFY(AccessCode::isHashed(stored));
    QVERIFY(!stored.contains(QStringLiteral("48A")));
    // The field does not keep the code once it is stored.
    QVERIFY(code->text().isEmpty());
    // After a code is stored the placeholder changes and the remove box becomes usable. This is
    // how the screen signals that a code is set without showing it.
    QVERIFY(code->placeholderText() != QStringLiteral("4-Digit Security PIN"));
    QVERIFY(field<QCheckBox>(&screen, "chkRemoveAccessCode")->isEnabled());

    bool denied = false;
    // The lock accepts both "48A" and " 48A", so surrounding blanks do not count. It refuses
    // "48a", so letters keep their case.
    QVERIFY(lockAccepts(prompts, QStringLiteral("48A")));
    QVERIFY(lockAccepts(prompts, QStringLiteral(" 48A")));
    QVERIFY(!lockAccepts(prompts, QStringLiteral("48a"), &denied));
    QVERIFY(denied);
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Incorrect 4-Digit Access Code."));
    // An empty entry is refused while a code is set.
    QVERIFY(!lockAccepts(prompts, QString(), &denied));
    QVERIFY(denied);

    // A later show never fills the code in.
    reshow(&screen);
    QVERIFY(code->text().isEmpty());
    QVERIFY(!code->placeholderText().contains(QStringLiteral("48A")));
}

// The code field is left empty after a new show and then filled with blanks only. Both must leave
// the stored hash exactly as it was, while the other fields still save.
void TestInstitutionProfile::emptyCodeFieldKeepsTheCode()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    InstitutionProfile screen(nullptr);
    showAndSettle(&screen);
    lineEdit(&screen, "txtAccessCode")->setText(QStringLiteral("5150"));
    clickSave(&screen);
    const QString firstHash = storedCode(fixture);

    // Another field changes, the code field is left empty (also after a new show).
    reshow(&screen);
    lineEdit(&screen, "txtTagline")->setText(QStringLiteral("New motto"));
    lineEdit(&screen, "txtAccessCode")->setText(QStringLiteral("   "));
    clickSave(&screen);

    // Both saves succeed. The blank code field does not cause a validation error.
    QCOMPARE(prompts.messageTitles(), (QStringList{QStringLiteral("Success"), QStringLiteral("Success")}));
    QCOMPARE(storedCode(fixture), firstHash);
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT tagline FROM institution_profile")).toString(),
             QStringLiteral("New motto"));
    QVERIFY(lockAccepts(prompts, QStringLiteral("5150")));
}

void TestInstitutionProfile::newCodeReplacesTheOldOne()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    InstitutionProfile screen(nullptr);
    showAndSettle(&screen);
    lineEdit(&screen, "txtAccessCode")->setText(QStringLiteral("1111"));
    clickSave(&screen);
    lineEdit(&screen, "txtAccessCode")->setText(QStringLiteral("9999"));
    clickSave(&screen);

    // Storing 9999 over 1111 keeps the value hashed, and only the new code opens the lock.
    QVERIFY(AccessCode::isHashed(storedCode(fixture)));
    QVERIFY(lockAccepts(prompts, QStringLiteral("9999")));
    QVERIFY(!lockAccepts(prompts, QStringLiteral("1111")));
}

void TestInstitutionProfile::removeBoxSwitchesTheLockOff()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    InstitutionProfile screen(nullptr);
    showAndSettle(&screen);
    QLineEdit *code = lineEdit(&screen, "txtAccessCode");
    auto *remove = field<QCheckBox>(&screen, "chkRemoveAccessCode");
    // Without a code there is nothing to remove.
    QVERIFY(!remove->isEnabled());

    code->setText(QStringLiteral("2580"));
    clickSave(&screen);
    QVERIFY(remove->isEnabled());

    // Ticking the box empties and locks the code field; unticking gives it back.
    code->setText(QStringLiteral("12"));
    remove->setChecked(true);
    QVERIFY(code->text().isEmpty());
    QVERIFY(!code->isEnabled());
    // Unticking only enables the field again. The "12" cleared when the box was ticked does not
    // come back.
    remove->setChecked(false);
    QVERIFY(code->isEnabled());

    remove->setChecked(true);
    clickSave(&screen);
    // Saving with the box ticked empties the stored code and returns the box, the field and the
    // placeholder to their no-code state.
    QVERIFY(storedCode(fixture).isEmpty());
    QVERIFY(!remove->isChecked());
    QVERIFY(!remove->isEnabled());
    QVERIFY(code->isEnabled());
    QCOMPARE(code->placeholderText(), QStringLiteral("4-Digit Security PIN"));
    // With the lock off, the start-up lock lets anyone in.
    QVERIFY(lockAccepts(prompts, QString()));
}

// A code stored in plain form is not shown in the field or placeholder, but it enables the remove
// box. The next save, even with the code field empty, replaces it with its hash.
void TestInstitutionProfile::plainCodeFromAnOlderFileIsNeverShownAndGetsHashed()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    InstitutionProfile screen(nullptr);
    QVERIFY(fixture.exec(QStringLiteral("UPDATE institution_profile SET access_code = '4321' WHERE id = 1")));
    showAndSettle(&screen);

    QLineEdit *code = lineEdit(&screen, "txtAccessCode");
    QVERIFY(code->text().isEmpty());
    QVERIFY(!code->placeholderText().contains(QStringLiteral("4321")));
    QVERIFY(field<QCheckBox>(&screen, "chkRemoveAccessCode")->isEnabled());

    clickSave(&screen);
    QVERIFY(AccessCode::isHashed(storedCode(fixture)));
    QVERIFY(lockAccepts(prompts, QStringLiteral("4321")));

    // Blanks alone are no code, and saving does not turn them into one.
    QVERIFY(fixture.exec(QStringLiteral("UPDATE institution_profile SET access_code = '   ' WHERE id = 1")));
    reshow(&screen);
    QVERIFY(!field<QCheckBox>(&screen, "chkRemoveAccessCode")->isEnabled());
    clickSave(&screen);
    QVERIFY(storedCode(fixture).isEmpty());
}

void TestInstitutionProfile::repeatedShowsDoNotShiftTheWindow()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    InstitutionProfile screen(nullptr);
    // The screen is placed at a known position first, so the resting geometry after the slide-in
    // can be compared.
    screen.move(100, 100);
    showAndSettle(&screen);
    const QRect resting = screen.geometry();

    // Shown again while the slide-in is still running.
    screen.hide();
    screen.show();
    // The wait lets the event loop run part of the slide-in, so the second show starts while the
    // window is still moving and fading.
    QTest::qWait(50);
    screen.hide();
    screen.show();
    QTRY_VERIFY_WITH_TIMEOUT(screen.findChildren<QParallelAnimationGroup *>().isEmpty(), ScreenTest::kNoTimeLimit);
    // After the interrupted and repeated animations settle, the window must be back at its resting
    // geometry and fully opaque, not shifted by the offset of the earlier slide.
    QCOMPARE(screen.geometry(), resting);
    QCOMPARE(qobject_cast<QGraphicsOpacityEffect *>(screen.graphicsEffect())->opacity(), 1.0);
}

void TestInstitutionProfile::triggerKeepsOneWindowAndReloadsTheDashboardOncePerSave()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    QVERIFY(fixture.exec(QStringLiteral("DROP TABLE fee_receipts")));
    // The fee counter, built with the main window, creates a missing receipts
    // table again; one without the money columns keeps the reloads logging.
    QVERIFY(fixture.exec(QStringLiteral("CREATE TABLE fee_receipts (id INTEGER PRIMARY KEY)")));
    const QString banner = writePicture(fixture.directory(), QStringLiteral("banner.png"), 600, 150);
    MainWindow window;
    // The dashboard banner's style sheet is recorded before any save, so the first reload can be
    // seen to replace it.
    auto *dashboardBanner = field<QLabel>(&window, "lblAdBanner");
    const QString formBannerStyle = dashboardBanner->styleSheet();

    // The handler is installed only after the main window is built, so any errors logged during
    // construction are not counted as reloads.
    g_debugLines.clear();
    g_previousHandler = qInstallMessageHandler(collectDebugLines);
    // The scope guard puts the previous handler back even when a failed check leaves the test
    // early.
    const auto restoreHandler = qScopeGuard([] { qInstallMessageHandler(g_previousHandler); });

    // Triggering twice must yield the same window, which stays visible.
    window.triggerInstitutionProfile();
    InstitutionProfile *first = profileWindow();
    QVERIFY(first);
    window.triggerInstitutionProfile();
    QCOMPARE(profileWindow(), first);
    QVERIFY(first->isVisible());
    QCOMPARE(first->windowTitle(), QStringLiteral("Institution Global Profile & Settings"));
    // Opening the screen does not reload the dashboard. Only saves do.
    QCOMPARE(dashboardReloads(), 0);

    // Save 1: the dashboard reloads once, after the success box, and shows the new banner.
    prompts.answerFile(banner);
    QTest::mouseClick(field<QPushButton>(first, "btnBrowseBanner"), Qt::LeftButton);
    clickSave(first);
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Success")});
    // One save gives exactly one reload, and the banner's style sheet now points at the chosen
    // file.
    QCOMPARE(dashboardReloads(), 1);
    QVERIFY(dashboardBanner->styleSheet() != formBannerStyle);
    QVERIFY(dashboardBanner->styleSheet().contains(QStringLiteral("border-image: url('%1')").arg(banner)));

    // Save 2 after closing and reopening: still one reload per save.
    first->close();
    window.triggerInstitutionProfile();
    QCOMPARE(profileWindow(), first);
    clickSave(first);
    QCOMPARE(dashboardReloads(), 2);

    // A destroyed screen is forgotten and built afresh, connected once.
    delete first;
    QVERIFY(!profileWindow());
    window.triggerInstitutionProfile();
    InstitutionProfile *second = profileWindow();
    QVERIFY(second);
    QVERIFY(second->isVisible());
    QCOMPARE(lineEdit(second, "txtBannerPath")->text(), banner);
    clickSave(second);
    QCOMPARE(dashboardReloads(), 3);
    // Triggering again on the existing new screen and then saving raises the count by one, from 3
    // to 4. A second trigger therefore does not connect the save to the dashboard twice.
    window.triggerInstitutionProfile();
    clickSave(second);
    QCOMPARE(dashboardReloads(), 4);
}

// QTEST_MAIN supplies main and the application object for the test class. The moc include is
// needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestInstitutionProfile)
#include "tst_institutionprofile.moc"
