// The identity card desk: its form, the staff list, choosing the design by hand or by role, the stored default and zoom.
#include "app/mainwindow.h"
#include "idcardtestutil.h"
#include "staff/idcarddata.h"
#include "staff/idcarddesigns.h"
#include "staff/staffidgenerator.h"
#include "support/screentest.h"

#include <QHeaderView>
#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTextFrame>
#include <QWheelEvent>

using namespace IdCardTest;

namespace {

// The controls of the card desk most tests touch, gathered once; screen is the staffidgenerator
// itself.
struct Desk
{
    staffidgenerator *screen;
    // The design combo: index 0 is Auto and indexes 1 to 4 are the designs, one more than the
    // matching row in the design list.
    QComboBox *layout;
    QComboBox *role;
    QTableWidget *table;
    QListWidget *designs;
    QTextEdit *front;
    QTextEdit *back;
    // Shows the category detected for the selected staff member, or STANDARD after a refresh.
    QLabel *detected;
};

// Looks up each control by object name; the screen must already be constructed.
Desk desk(staffidgenerator *screen)
{
    return {screen,
            child<QComboBox>(screen, "cmbTemplate"),
            child<QComboBox>(screen, "cmbRole"),
            child<QTableWidget>(screen, "tableStaffList"),
            child<QListWidget>(screen, "lstDesigns"),
            child<QTextEdit>(screen, "txtFrontPreview"),
            child<QTextEdit>(screen, "txtBackPreview"),
            child<QLabel>(screen, "lblDetectedType")};
}

// Selects the table row whose Staff ID is id, as a click would.
void selectStaff(const Desk &d, const QString &id)
{
    // Column 0 holds the staff ids; a missing id fails the check with that id as the message
    // before any row is selected.
    const int row = columnTexts(d.table, 0).indexOf(id);
    QVERIFY2(row >= 0, qPrintable(id));
    // selectRow changes the selection the way a click would, which is what makes the screen render
    // the card.
    d.table->selectRow(row);
}

QString frontText(const Desk &d)
{
    // simplified() folds the card's line breaks and runs of blanks to single spaces, so a text
    // spread over several lines can be matched as one string.
    return d.front->toPlainText().simplified();
}

// Sends one wheel event to the middle of target; deltaY is the vertical angle delta, where 120 is
// one notch, and no pixel delta is given.
void sendWheel(QWidget *target, int deltaY, Qt::KeyboardModifiers modifiers)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, deltaY), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    // sendEvent delivers the event at once, so the effect can be checked on the next line.
    QApplication::sendEvent(target, &wheel);
}

} // namespace

class TestStaffIdGenerator : public QObject
{
    Q_OBJECT

private slots:
    void formStartsAtAutoWithFourDesigns();
    void listsActiveStaffWithCategories();
    void roleFilterNarrowsTheListUntilRefresh();
    void selectingRendersFrontAndBack();
    void previewShowsTheCardAtItsSize();
    void autoTakesFirstCardsDesignThenHoldsIt();
    void choosingAutoAgainDetectsEachTime();
    void comboAndListStayInStep();
    void departmentFollowsCategoryNotDesign();
    void cardsNameTheSchoolAndSessionOfTheProfile_data();
    void cardsNameTheSchoolAndSessionOfTheProfile();
    void refreshKeepsLastCard();
    void missingStaffRendersNothing();
    void defaultDesignIsStored();
    void storedDefaultStartsTheScreen_data();
    void storedDefaultStartsTheScreen();
    void controlWheelZoomsPreview();
    void zoomButtonsZoomCurrentPage();
    void mainWindowBuildsOnFirstRequestMaximised();
    void everyControlShowsOnASmallLaptopScreen();
    void staffNamesReadWholeOnALaptopScreen();
};

// A fresh screen opens maximised at Auto with the four designs listed, an empty staff table and an
// empty front preview, and it stores nothing in app_settings.
void TestStaffIdGenerator::formStartsAtAutoWithFourDesigns()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    staffidgenerator screen;
    const Desk d = desk(&screen);

    QCOMPARE(screen.objectName(), QStringLiteral("staffidgenerator"));
    QCOMPARE(screen.windowTitle(), QStringLiteral("Institutional Staff ID Issuance System"));
    QVERIFY(screen.windowState() & Qt::WindowMaximized);
    QCOMPARE(comboItems(d.layout), IdCardDesigns::layoutChoices());
    QCOMPARE(d.layout->currentIndex(), 0);
    QCOMPARE(comboItems(d.role), IdCardData::roleFilters());
    QCOMPARE(d.designs->count(), 4);
    QCOMPARE(d.designs->item(0)->text(), QStringLiteral("1. Landscape - University"));
    QCOMPARE(d.designs->item(3)->text(), QStringLiteral("4. Portrait - Tech/Modern"));
    // Each list item's user data is its design number, here 3 for row 2.
    QCOMPARE(d.designs->item(2)->data(Qt::UserRole).toInt(), 3);
    QVERIFY(!d.designs->item(1)->icon().isNull());
    QCOMPARE(d.designs->currentRow(), 0);
    QCOMPARE(d.table->columnCount(), 4);
    QCOMPARE(d.table->horizontalHeaderItem(0)->text(), QStringLiteral("Staff ID"));
    QCOMPARE(d.table->horizontalHeaderItem(1)->text(), QStringLiteral("Employee Name"));
    QCOMPARE(d.table->rowCount(), 0);
    QCOMPARE(d.front->placeholderText(), QStringLiteral("Awaiting personnel selection for rendering..."));
    QVERIFY(d.front->toPlainText().isEmpty());
    QVERIFY(d.front->isReadOnly());
    QCOMPARE(child<QTabWidget>(&screen, "tabPreview")->currentWidget(), child<QWidget>(&screen, "tabFront"));
    // Opening alone writes no default design.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM app_settings")).toInt(), 0);
    QVERIFY(prompts.messages().isEmpty());
}

// Refreshing lists each Active staff member, trimmed, with a category derived from the role; it
// also resets the detected label and the swatch.
void TestStaffIdGenerator::listsActiveStaffWithCategories()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    const QString teacher = insertCardRow(fixture, {QStringLiteral("  Asha Rao "), QStringLiteral(" PGT Teacher ")});
    insertCardRow(fixture, {QStringLiteral("Gone"), QStringLiteral("Clerk"), {}, {}, {}, {}, {}, QStringLiteral("Left")});
    const QString clerk = insertCardRow(fixture, {QStringLiteral("Binu Das"), QStringLiteral("Clerk")});
    const QString guard = insertCardRow(fixture, {QStringLiteral("Chetan"), QStringLiteral("Security Guard")});
    staffidgenerator screen;
    const Desk d = desk(&screen);
    // Setting ACADEMIC first shows that refreshStaffList itself resets the label to STANDARD.
    d.detected->setText(QStringLiteral("ACADEMIC"));

    screen.refreshStaffList();
    // insertCardRow returns the new id; the row with status Left is skipped, so three rows remain.
    QCOMPARE(columnTexts(d.table, 0), (QStringList{teacher, clerk, guard}));
    QCOMPARE(columnTexts(d.table, 1), (QStringList{"Asha Rao", "Binu Das", "Chetan"}));
    QCOMPARE(columnTexts(d.table, 2), (QStringList{"PGT Teacher", "Clerk", "Security Guard"}));
    // Derived from the role: PGT Teacher gives ACADEMIC, Clerk gives ADMINISTRATION, Security
    // Guard gives OPERATIONS.
    QCOMPARE(columnTexts(d.table, 3), (QStringList{"ACADEMIC", "ADMINISTRATION", "OPERATIONS"}));
    QVERIFY(d.table->selectedItems().isEmpty());
    QVERIFY(!(d.table->item(0, 1)->flags() & Qt::ItemIsEditable));
    QCOMPARE(d.detected->text(), QStringLiteral("STANDARD"));
    // After a refresh the swatch shows design 1's colour.
    QVERIFY(child<QFrame>(&screen, "frmColorSwatch")->styleSheet().contains(IdCardDesigns::designColor(1)));
}

// The role filter applies when the fetch button is clicked, and a refresh called directly goes
// back to All Categories.
void TestStaffIdGenerator::roleFilterNarrowsTheListUntilRefresh()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    insertCardRow(fixture, {QStringLiteral("Asha"), QStringLiteral("TGT Teacher")});
    insertCardRow(fixture, {QStringLiteral("Binu"), QStringLiteral("Lab Assistant")});
    insertCardRow(fixture, {QStringLiteral("Chetan"), QStringLiteral("Principal")});
    staffidgenerator screen;
    const Desk d = desk(&screen);

    QVERIFY(choose(d.role, QStringLiteral("Technical Staff")));
    child<QPushButton>(&screen, "btnFetchStaff")->click();
    // Of the three roles, only Lab Assistant belongs to Technical Staff.
    QCOMPARE(columnTexts(d.table, 1), QStringList{QStringLiteral("Binu")});

    // The main window's refresh lists everyone again.
    screen.refreshStaffList();
    QCOMPARE(d.role->currentText(), QStringLiteral("All Categories"));
    QCOMPARE(columnTexts(d.table, 1), (QStringList{"Asha", "Binu", "Chetan"}));
}

// Selecting a row renders both sides of the card from that staff member's record, with the photo
// embedded and empty fields left out.
void TestStaffIdGenerator::selectingRendersFrontAndBack()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    const QString id = insertCardRow(fixture, {QStringLiteral("Asha Rao"), QStringLiteral("Lab Assistant"),
                                               QStringLiteral("9876500012"), QStringLiteral("asha@school.in"),
                                               QStringLiteral("1990-04-12"), QString(), photoBytes()});
    staffidgenerator screen;
    const Desk d = desk(&screen);
    screen.refreshStaffList();
    selectStaff(d, id);

    // A technician in Auto: design 4, portrait, teal.
    QCOMPARE(d.layout->currentIndex(), 4);
    // Combo index 4 and list row 3 are the same design, the list row being one less.
    QCOMPARE(d.designs->currentRow(), 3);
    QCOMPARE(d.detected->text(), QStringLiteral("TECHNICAL"));
    const QString front = frontText(d);
    // With no institution profile stored, the college name and the department are the fixed
    // defaults.
    for (const QString &expected : {QStringLiteral("GOVERNMENT COLLEGE"), QStringLiteral("TECHNICAL ID CARD"),
                                    QStringLiteral("Asha Rao"), QStringLiteral("Lab Assistant"),
                                    QStringLiteral("ID NO : ") + id, QStringLiteral("PHONE : 9876500012"),
                                    QStringLiteral("DEPT : General Dept")})
        QVERIFY2(front.contains(expected), qPrintable(expected + QStringLiteral(" in ") + front));
    QVERIFY(!front.contains(QStringLiteral("PHOTO")));
    // The photo bytes are embedded as a base64 PNG data URI in place of a "PHOTO" text.
    QVERIFY(d.front->toHtml().contains(QStringLiteral("data:image/png;base64,")));

    const QString back = d.back->toPlainText().simplified();
    QVERIFY(back.contains(QStringLiteral("DOB: 1990-04-12")));
    QVERIFY(back.contains(QStringLiteral("EMAIL: asha@school.in")));
    QVERIFY(back.contains(QStringLiteral("SCAN TO VERIFY")));
    // The mended blood group: nothing stored, nothing printed.
    QVERIFY(!back.contains(QStringLiteral("O+")));
}

// For every design, each preview's card frame measures the card's print size within 2 units,
// whatever the length of the name.
void TestStaffIdGenerator::previewShowsTheCardAtItsSize()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    const QString name = QStringLiteral("Venkataraman Subramanian Ramachandran Iyer");
    const QString id = insertCardRow(fixture, {name, QStringLiteral("Senior Clerk and Office Superintendent"),
                                               QStringLiteral("9876500012"),
                                               QStringLiteral("venkataraman.subramanian@school-district.edu.in"),
                                               QStringLiteral("1990-04-12"), QStringLiteral("B+"), photoBytes()});
    staffidgenerator screen;
    const Desk d = desk(&screen);
    screen.refreshStaffList();
    selectStaff(d, id);
    // Whatever font answers for Arial and however long the name, both
    // previews show the card in its frame, as it prints: 340 x 220, or
    // 220 x 340 upright, in the preview's own pixels.
    for (int design = 1; design <= IdCardDesigns::kDesignCount; ++design) {
        d.layout->setCurrentIndex(design);
        // Converts the preview's pixels to card units at 96 per inch; at a logical DPI of 120 the
        // factor is 1.25, so a 425 px frame counts as 340.
        const double pixel = d.front->logicalDpiY() / 96.0;
        const QSizeF card = IdCardDesigns::isPortrait(design) ? QSizeF(220, 340) : QSizeF(340, 220);
        for (QTextEdit *preview : {d.front, d.back}) {
            QTextDocument *document = preview->document();
            // Called for its side effect: it makes the document lay itself out, so the frame size
            // read below is current.
            document->documentLayout()->documentSize();
            // The card is the first frame inside the root frame; a card drawn without one fails
            // here.
            const QList<QTextFrame *> frames = document->rootFrame()->childFrames();
            QVERIFY(!frames.isEmpty());
            const QSizeF frame = document->documentLayout()->frameBoundingRect(frames.first()).size() / pixel;
            QVERIFY2(qAbs(frame.width() - card.width()) <= 2 && qAbs(frame.height() - card.height()) <= 2,
                     qPrintable(QStringLiteral("design %1: %2 x %3").arg(design).arg(frame.width()).arg(frame.height())));
        }
        QVERIFY(frontText(d).contains(name));
    }
}

// In Auto the first render picks the design by category and then leaves the combo on that design,
// so later cards keep it while the text still follows each person's category.
void TestStaffIdGenerator::autoTakesFirstCardsDesignThenHoldsIt()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    const QString clerk = insertCardRow(fixture, {QStringLiteral("Binu Das"), QStringLiteral("Clerk")});
    const QString teacher = insertCardRow(fixture, {QStringLiteral("Asha Rao"), QStringLiteral("PGT Teacher")});
    staffidgenerator screen;
    const Desk d = desk(&screen);
    screen.refreshStaffList();

    selectStaff(d, clerk);
    // Clerk gives ADMINISTRATION, which maps to design 2, the maroon portrait one.
    QCOMPARE(d.layout->currentText(), QStringLiteral("Portrait - Medical/Govt (Maroon)"));
    QCOMPARE(d.designs->currentRow(), 1);
    QVERIFY(frontText(d).contains(QStringLiteral("ADMINISTRATION ID CARD")));

    // The first card's design is now a chosen one: the teacher gets it too.
    selectStaff(d, teacher);
    // Auto has become design 2, so the teacher, whose own design is 1, is drawn in design 2.
    QCOMPARE(d.layout->currentIndex(), 2);
    QVERIFY(frontText(d).contains(QStringLiteral("ACADEMIC ID CARD")));
    QVERIFY(frontText(d).contains(QStringLiteral("GOVERNMENT COLLEGE")));
    QCOMPARE(d.detected->text(), QStringLiteral("ACADEMIC"));
    // The swatch shows the category's own design colour, not the chosen one.
    QVERIFY(child<QFrame>(&screen, "frmColorSwatch")->styleSheet().contains(IdCardDesigns::designColor(1)));
}

// Choosing Auto renders at once, in the detected design, when a row is selected, and does nothing
// visible when no row is.
void TestStaffIdGenerator::choosingAutoAgainDetectsEachTime()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    const QString guard = insertCardRow(fixture, {QStringLiteral("Chetan"), QStringLiteral("Security Guard")});
    staffidgenerator screen;
    const Desk d = desk(&screen);

    // Auto with no row selected: the combo stays at Auto, nothing is drawn.
    d.layout->setCurrentIndex(2);
    d.layout->setCurrentIndex(0);
    QCOMPARE(d.layout->currentIndex(), 0);
    QVERIFY(d.front->toPlainText().isEmpty());

    screen.refreshStaffList();
    selectStaff(d, guard);
    // The same reason: leaving Auto first lets the next choice of Auto run detection again.
    d.layout->setCurrentIndex(4);
    QVERIFY(frontText(d).contains(QStringLiteral("GOVERNMENT COLLEGE")));
    // Auto with the guard selected: drawn at once in the guard's design 3.
    d.layout->setCurrentIndex(0);
    // Security Guard gives OPERATIONS, which maps to design 3 (list row 2), and that design's
    // header reads GLOBAL UNIVERSITY.
    QCOMPARE(d.layout->currentIndex(), 3);
    QCOMPARE(d.designs->currentRow(), 2);
    QVERIFY(frontText(d).contains(QStringLiteral("GLOBAL UNIVERSITY")));
    QVERIFY(frontText(d).contains(QStringLiteral("OPERATIONS IDENTITY CARD")));
}

// Choosing in the list moves the combo and choosing in the combo moves the list, and either one
// redraws the card in that design's colour.
void TestStaffIdGenerator::comboAndListStayInStep()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    const QString teacher = insertCardRow(fixture, {QStringLiteral("Asha Rao"), QStringLiteral("PGT Teacher")});
    staffidgenerator screen;
    const Desk d = desk(&screen);
    screen.refreshStaffList();
    selectStaff(d, teacher);

    d.designs->setCurrentRow(2);
    QCOMPARE(d.layout->currentIndex(), 3);
    QVERIFY(d.front->toHtml().contains(IdCardDesigns::designColor(3)));
    d.layout->setCurrentIndex(4);
    QCOMPARE(d.designs->currentRow(), 3);
    QVERIFY(d.front->toHtml().contains(IdCardDesigns::designColor(4)));
    QVERIFY(frontText(d).contains(QStringLiteral("ACADEMIC ID CARD")));
}

// The department printed depends on the category, not on the design: design 3 is chosen before
// both selections and the text still differs.
void TestStaffIdGenerator::departmentFollowsCategoryNotDesign()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    const QString teacher = insertCardRow(fixture, {QStringLiteral("Asha Rao"), QStringLiteral("PGT Teacher")});
    const QString clerk = insertCardRow(fixture, {QStringLiteral("Binu Das"), QStringLiteral("Clerk")});
    staffidgenerator screen;
    const Desk d = desk(&screen);
    screen.refreshStaffList();
    d.layout->setCurrentIndex(3);

    selectStaff(d, teacher);
    QVERIFY(frontText(d).contains(QStringLiteral("DEPT : Academic Sciences")));
    // With no profile, design 3 shows the fixed session 2024/2025.
    QVERIFY(frontText(d).contains(QStringLiteral("ACADEMIC YEAR 2024/2025")));
    selectStaff(d, clerk);
    QVERIFY(frontText(d).contains(QStringLiteral("DEPT : General Dept")));
}

// A stored profile replaces the fixed institution name and session, and a profile whose name is
// empty or only blanks falls back to them.
void TestStaffIdGenerator::cardsNameTheSchoolAndSessionOfTheProfile_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("session");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("absent");
    const QString school = QStringLiteral("St. Joseph's Convent School");
    const QStringList fixedTexts{QStringLiteral("GLOBAL UNIVERSITY"), QStringLiteral("GOVERNMENT COLLEGE"),
                                 QStringLiteral("OF TECHNOLOGY"), QStringLiteral("2024/2025")};
    QTest::newRow("landscape card") << 1 << school << "2026-2027"
                                    << QStringList{school, QStringLiteral("ACADEMIC YEAR 2026-2027")} << fixedTexts;
    // The portrait case lists only the school, so the session is not checked on design 2.
    QTest::newRow("portrait card") << 2 << school << "2026-2027" << QStringList{school} << fixedTexts;
    QTest::newRow("landscape card, empty profile")
        << 1 << QString() << QString()
        << QStringList{QStringLiteral("GLOBAL UNIVERSITY"), QStringLiteral("ACADEMIC YEAR 2024/2025")} << QStringList();
    // A name of two blanks counts as no name: the portrait card shows its fixed college texts.
    QTest::newRow("portrait card, empty profile")
        << 2 << "  " << QString()
        << QStringList{QStringLiteral("GOVERNMENT COLLEGE"), QStringLiteral("OF TECHNOLOGY & SCIENCES")} << QStringList();
}

// A card a school can hand out: the institution's name and current session
// from its profile, the fixed texts only where the profile has none.
void TestStaffIdGenerator::cardsNameTheSchoolAndSessionOfTheProfile()
{
    QFETCH(int, layout);
    QFETCH(QString, name);
    QFETCH(QString, session);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, absent);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // INSERT OR REPLACE on id 1 sets the single profile row whether or not one exists.
    QVERIFY(fixture.exec(QStringLiteral("INSERT OR REPLACE INTO institution_profile (id, inst_name, current_session) "
                                        "VALUES (1, ?, ?)"),
                         {name, session}));
    const QString teacher = insertCardRow(fixture, {QStringLiteral("Asha Rao"), QStringLiteral("PGT Teacher")});
    staffidgenerator screen;
    const Desk d = desk(&screen);
    screen.refreshStaffList();
    // The design is chosen before the selection, so the card is drawn straight in it rather than
    // in the detected one.
    d.layout->setCurrentIndex(layout);
    selectStaff(d, teacher);

    const QString front = frontText(d);
    for (const QString &text : shown)
        QVERIFY2(front.contains(text), qPrintable(text + QStringLiteral(" in ") + front));
    for (const QString &text : absent)
        QVERIFY2(!front.contains(text), qPrintable(text + QStringLiteral(" in ") + front));
}

// The fetch button clears the selection and the current row but leaves the last card drawn, and
// resets the detected label.
void TestStaffIdGenerator::refreshKeepsLastCard()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    const QString teacher = insertCardRow(fixture, {QStringLiteral("Asha Rao"), QStringLiteral("PGT Teacher")});
    staffidgenerator screen;
    const Desk d = desk(&screen);
    screen.refreshStaffList();
    selectStaff(d, teacher);
    const QString front = d.front->toHtml();

    child<QPushButton>(&screen, "btnFetchStaff")->click();
    QVERIFY(d.table->selectedItems().isEmpty());
    QCOMPARE(d.table->currentRow(), -1);
    QCOMPARE(d.front->toHtml(), front);
    QCOMPARE(d.detected->text(), QStringLiteral("STANDARD"));
}

// Selecting a row whose staff record has been deleted since listing leaves the previous card in
// place and shows no message.
void TestStaffIdGenerator::missingStaffRendersNothing()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    const QString teacher = insertCardRow(fixture, {QStringLiteral("Asha Rao"), QStringLiteral("PGT Teacher")});
    const QString clerk = insertCardRow(fixture, {QStringLiteral("Binu Das"), QStringLiteral("Clerk")});
    staffidgenerator screen;
    const Desk d = desk(&screen);
    screen.refreshStaffList();
    selectStaff(d, teacher);
    const QString front = d.front->toHtml();

    // The row stays in the table because the list is not refreshed.
    fixture.exec(QStringLiteral("DELETE FROM staff_master WHERE id = ?"), {clerk});
    selectStaff(d, clerk);
    QCOMPARE(d.front->toHtml(), front);
    QVERIFY(prompts.messages().isEmpty());
}

// Saving stores the design number under default_id_template, replaces any earlier value, and sets
// the design of the next screen; a failed save is silent.
void TestStaffIdGenerator::defaultDesignIsStored()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    const QString technician = insertCardRow(fixture, {QStringLiteral("Binu"), QStringLiteral("Lab Assistant")});
    {
        staffidgenerator screen;
        const Desk d = desk(&screen);
        screen.refreshStaffList();
        // Rendering in Auto has moved the combo to the detected design 4, so 4 is saved rather
        // than 0.
        selectStaff(d, technician);
        // Saved after a render in Auto: the detected design, not Auto.
        child<QPushButton>(&screen, "btnSaveDefault")->click();
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Saved"));
        QCOMPARE(prompts.lastMessage().text, QStringLiteral("Default template saved successfully."));
        QCOMPARE(fixture.rows(QStringLiteral("SELECT setting_key, setting_value FROM app_settings")),
                 (QList<QStringList>{{QStringLiteral("default_id_template"), QStringLiteral("4")}}));

        d.layout->setCurrentIndex(1);
        child<QPushButton>(&screen, "btnSaveDefault")->click();
        // Still one row: the second save replaces the value instead of adding a key.
        QCOMPARE(fixture.rows(QStringLiteral("SELECT setting_key, setting_value FROM app_settings")),
                 (QList<QStringList>{{QStringLiteral("default_id_template"), QStringLiteral("1")}}));
    }
    // The first screen is destroyed by the closing brace; this one reads the stored default while
    // it is being constructed.
    staffidgenerator reopened;
    QCOMPARE(child<QComboBox>(&reopened, "cmbTemplate")->currentIndex(), 1);

    // A failed save says nothing and leaves the stored default alone.
    prompts.clear();
    // Blocks every insert into app_settings, so the next save fails in the database.
    fixture.exec(QStringLiteral("CREATE TRIGGER refuse_settings BEFORE INSERT ON app_settings "
                                "BEGIN SELECT RAISE(ABORT, 'read only'); END"));
    child<QComboBox>(&reopened, "cmbTemplate")->setCurrentIndex(2);
    child<QPushButton>(&reopened, "btnSaveDefault")->click();
    QVERIFY(prompts.messages().isEmpty());
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT setting_value FROM app_settings")).toString(), QStringLiteral("1"));
}

// Stored values outside 0 to 4, and text that is not a number, start the screen at Auto.
void TestStaffIdGenerator::storedDefaultStartsTheScreen_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("row");
    QTest::newRow("teal") << "4" << 4 << 3;
    QTest::newRow("auto") << "0" << 0 << 0;
    QTest::newRow("too large") << "7" << 0 << 0;
    QTest::newRow("negative") << "-1" << 0 << 0;
    QTest::newRow("not a number") << "teal" << 0 << 0;
}

void TestStaffIdGenerator::storedDefaultStartsTheScreen()
{
    QFETCH(QString, stored);
    QFETCH(int, index);
    QFETCH(int, row);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fixture.exec(QStringLiteral("INSERT INTO app_settings (setting_key, setting_value) VALUES ('default_id_template', ?)"),
                 {stored});
    staffidgenerator screen;
    const Desk d = desk(&screen);
    // The stored value sets the combo and the list together, "4" giving index 4 and row 3.
    QCOMPARE(d.layout->currentIndex(), index);
    QCOMPARE(d.designs->currentRow(), row);
    // Starting from a stored design draws nothing until a staff member is selected.
    QVERIFY(d.front->toPlainText().isEmpty());
}

// Control with the wheel zooms the preview one step per event in the wheel's direction, and
// without Control the wheel scrolls.
void TestStaffIdGenerator::controlWheelZoomsPreview()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    const QString teacher = insertCardRow(fixture, {QStringLiteral("Asha Rao"), QStringLiteral("PGT Teacher")});
    staffidgenerator screen;
    const Desk d = desk(&screen);
    screen.refreshStaffList();
    selectStaff(d, teacher);
    // The window's style sheet fixes every widget's font, so a zoom step is
    // seen on the edit's font only without it.
    screen.setStyleSheet(QString());
    // Shown and exposed so that wheel events reach a laid-out viewport with real sizes.
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen, ScreenTest::kNoTimeLimit));

    const qreal size = d.front->font().pointSizeF();
    sendWheel(d.front->viewport(), 120, Qt::ControlModifier);
    QCOMPARE(d.front->font().pointSizeF(), size + 1);
    // A step is one point per event, not per notch: after +1, three notches out bring the size
    // back only to size, not to size - 2.
    sendWheel(d.front->viewport(), -360, Qt::ControlModifier);
    QCOMPARE(d.front->font().pointSizeF(), size);
    sendWheel(d.front->viewport(), 0, Qt::ControlModifier); // no direction counts as out
    QCOMPARE(d.front->font().pointSizeF(), size - 1);

    // Without Control the wheel scrolls and leaves the size alone.
    for (int line = 0; line < 200; ++line)
        d.front->append(QStringLiteral("line %1").arg(line));
    const qreal zoomed = d.front->font().pointSizeF();
    QScrollBar *scroll = d.front->verticalScrollBar();
    QVERIFY(scroll->maximum() > 0);
    // A negative delta scrolls down, so the value moves above 0.
    sendWheel(d.front->viewport(), -120, Qt::NoModifier);
    QCOMPARE(d.front->font().pointSizeF(), zoomed);
    QVERIFY(scroll->value() > 0);
}

// The zoom buttons act only on the preview of the current tab; tab 1 is the back.
void TestStaffIdGenerator::zoomButtonsZoomCurrentPage()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    staffidgenerator screen;
    screen.setStyleSheet(QString()); // lets the step show in the edit's font
    const Desk d = desk(&screen);
    const qreal frontSize = d.front->font().pointSizeF();
    const qreal backSize = d.back->font().pointSizeF();

    child<QPushButton>(&screen, "btnZoomIn")->click();
    QCOMPARE(d.front->font().pointSizeF(), frontSize + 1);
    child<QTabWidget>(&screen, "tabPreview")->setCurrentIndex(1);
    child<QPushButton>(&screen, "btnZoomOut")->click();
    child<QPushButton>(&screen, "btnZoomOut")->click();
    QCOMPARE(d.back->font().pointSizeF(), backSize - 2);
    // The front keeps its +1 from before the tab change.
    QCOMPARE(d.front->font().pointSizeF(), frontSize + 1);
}

// The main window builds the card desk only on its first request, as a top-level window shown
// maximised, and later requests show the same window with the list reloaded.
void TestStaffIdGenerator::mainWindowBuildsOnFirstRequestMaximised()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    insertCardRow(fixture, {QStringLiteral("Asha Rao"), QStringLiteral("PGT Teacher")});
    MainWindow window;
    QVERIFY(windowsNamed(QStringLiteral("staffidgenerator")).isEmpty());

    QAction *action = window.findChild<QAction *>(QStringLiteral("actionStaff_ID_Card_Generator"));
    QVERIFY(action);
    action->trigger();
    const QList<QWidget *> built = windowsNamed(QStringLiteral("staffidgenerator"));
    QCOMPARE(built.size(), 1);
    QWidget *screen = built.first();
    QVERIFY(screen->isVisible());
    // No parent, so it is a window of its own rather than a child of the main window.
    QVERIFY(!screen->parentWidget());
    QVERIFY(screen->windowState() & Qt::WindowMaximized);
    auto *table = child<QTableWidget>(screen, "tableStaffList");
    QCOMPARE(table->rowCount(), 1);

    // Each request lists the staff again with the filter back at All.
    insertCardRow(fixture, {QStringLiteral("Binu Das"), QStringLiteral("Clerk")});
    // A filter is set and a staff member added before closing, so the next request can be seen to
    // reset the one and list the other.
    QVERIFY(choose(child<QComboBox>(screen, "cmbRole"), QStringLiteral("Academic Staff")));
    screen->close();
    action->trigger();
    // The same widget is shown again; no second copy is built.
    QCOMPARE(windowsNamed(QStringLiteral("staffidgenerator")), built);
    QVERIFY(screen->isVisible());
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(child<QComboBox>(screen, "cmbRole")->currentIndex(), 0);
    QVERIFY(prompts.messages().isEmpty());
}

// In a 1366 x 698 window every control sits inside the window without scrolling, and the preview
// still fits a whole card of either orientation.
void TestStaffIdGenerator::everyControlShowsOnASmallLaptopScreen()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    const QString id = insertCardRow(fixture, {QStringLiteral("Venkataraman Subramanian Ramachandran Iyer"),
                                               QStringLiteral("PGT Teacher"), QStringLiteral("9876500012")});
    staffidgenerator screen;
    const Desk d = desk(&screen);
    screen.refreshStaffList();
    selectStaff(d, id);
    // Maximised on a 1366 x 768 screen, under a 40 px task bar and a 30 px
    // title bar.
    const QSize available(1366, 768 - 40 - 30);
    QVERIFY(screen.minimumSizeHint().width() <= available.width());
    // Leaving the maximised state lets resize() set the size exactly.
    screen.setWindowState(Qt::WindowNoState);
    screen.resize(available);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen, ScreenTest::kNoTimeLimit));
    QCOMPARE(screen.size(), available);

    // Nothing needs scrolling, and every control stands inside the window.
    auto *area = screen.findChild<QScrollArea *>();
    QVERIFY(area);
    QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(area->verticalScrollBar()->maximum(), 0);
    QList<QWidget *> controls;
    for (QWidget *control : screen.findChildren<QWidget *>()) {
        // Counts as a control every button, combo, table, tab widget and list, and every widget
        // whose name begins with "frm".
        if (qobject_cast<QPushButton *>(control) || qobject_cast<QComboBox *>(control)
            || qobject_cast<QTableWidget *>(control) || qobject_cast<QTabWidget *>(control)
            || qobject_cast<QListWidget *>(control) || control->objectName().startsWith(QStringLiteral("frm")))
            controls << control;
    }
    // Guards against the search finding too few controls, which would let the layout checks pass
    // on nothing.
    QVERIFY(controls.size() >= 13);
    const QRect window = screen.rect();
    for (QWidget *control : std::as_const(controls)) {
        // Maps each control into window coordinates so nesting in panels or the scroll area does
        // not hide an overflow.
        const QRect at(control->mapTo(&screen, QPoint(0, 0)), control->size());
        QVERIFY2(control->isVisible() && window.contains(at),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4 x %5")
                                .arg(control->objectName())
                                .arg(at.x())
                                .arg(at.y())
                                .arg(at.width())
                                .arg(at.height())));
    }
    // The preview still shows a whole card, upright ones included.
    const QSize card(IdCardDesigns::kCardLongSide, IdCardDesigns::kCardLongSide);
    QVERIFY2(d.front->viewport()->width() >= card.width() && d.front->viewport()->height() >= card.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(d.front->viewport()->width()).arg(d.front->viewport()->height())));
}

// At 1366 x 768 the name column was left 56 px wide: its heading read
// "oyee N" and the names "Kavya…". The heading and every name read whole.
void TestStaffIdGenerator::staffNamesReadWholeOnALaptopScreen()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    const QStringList names{QStringLiteral("Kavya Nair"), QStringLiteral("Rajendra Prasad Kulkarni"),
                            QStringLiteral("Mohammed Farooq")};
    insertCardRow(fixture, {names.at(0), QStringLiteral("PGT Teacher")});
    insertCardRow(fixture, {names.at(1), QStringLiteral("Senior Administrative Officer")});
    insertCardRow(fixture, {names.at(2), QStringLiteral("Laboratory Assistant (Physics)")});
    staffidgenerator screen;
    screen.setWindowState(Qt::WindowNoState);
    screen.resize(1366, 768 - 40 - 30);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen, ScreenTest::kNoTimeLimit));
    screen.refreshStaffList();
    QCoreApplication::processEvents();

    auto *table = child<QTableWidget>(&screen, "tableStaffList");
    QCOMPARE(table->rowCount(), 3);
    const int nameColumn = 1;
    const QString heading = table->horizontalHeaderItem(nameColumn)->text();
    const int headingWidth = table->horizontalHeader()->fontMetrics().horizontalAdvance(heading);
    QVERIFY2(table->columnWidth(nameColumn) > headingWidth,
             qPrintable(QStringLiteral("%1 px for \"%2\"").arg(table->columnWidth(nameColumn)).arg(heading)));
    // Every name must be shorter than the column, measured in the table's font.
    for (int row = 0; row < table->rowCount(); ++row) {
        const QString name = table->item(row, nameColumn)->text();
        QVERIFY(names.contains(name));
        QVERIFY2(table->columnWidth(nameColumn) > table->fontMetrics().horizontalAdvance(name),
                 qPrintable(QStringLiteral("%1 px for \"%2\"").arg(table->columnWidth(nameColumn)).arg(name)));
    }
    // The whole name column stands inside the list's view.
    QVERIFY(table->columnViewportPosition(nameColumn) + table->columnWidth(nameColumn) <= table->viewport()->width());
}

QTEST_MAIN(TestStaffIdGenerator)
#include "tst_staffidgenerator.moc"
