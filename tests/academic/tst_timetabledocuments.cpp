// The class timetable PDFs: the shown week on one page, and every saved class section one page each.
#include "academic/timetabledata.h"
#include "academic/timetabledocuments.h"
#include "core/clock.h"
#include "support/pdfprobe.h"
#include "support/scriptedprompts.h"
#include "support/testdatabase.h"
#include "timetablefixture.h"

#include <QFile>
#include <QtTest>

class TestTimetableDocuments : public QObject
{
    Q_OBJECT

private slots:
    void singleExportDrawsTheShownWeek();
    void singleExportNeedsClassAndSection();
    void allClassesExportHasOnePagePerClassSectionInTextOrder();
    void allClassesExportWithNothingSavedSaysNoDataBeforeAnyDialog();
    void unwritableFileReportsEngineError_data();
    void unwritableFileReportsEngineError();
    void institutionNameFallsBack_data();
    void institutionNameFallsBack();
};

// 842 by 595 points, wider than tall, is A4 in landscape; every export checked in this file uses
// it.
static const QString kA4Landscape = QStringLiteral("842 x 595 pts (A4)");

void TestTimetableDocuments::singleExportDrawsTheShownWeek()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // A fixed clock makes the timestamp lines read predictably, in yyyy-MM-dd HH:mm form.
    Clock::setNow(QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
    seedAcademicRecords(fixture);
    // The padded name is expected trimmed and upper-cased in the page heading.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO institution_profile (id, inst_name) VALUES (1, ' Greenfield School ')")));
    insertSlot(fixture, QStringLiteral("Class 10"), QStringLiteral("A"), QStringLiteral("wednesday"), 6,
               QStringLiteral("Maths"), QStringLiteral("Anita Rao"));
    ClassTimetableScreen ui;
    // The export draws the week shown on screen, so the class and section are loaded first.
    ui.load(QStringLiteral("Class 10"), QStringLiteral("A"));
    // The name is used as given: no extension is added.
    const QString path = fixture.directory() + QStringLiteral("/week");
    prompts.answerFile(path);

    ui.click("btnExportPDF");

    const RecordedPrompt dialog = prompts.prompts().first();
    QCOMPARE(dialog.title, QStringLiteral("Export Timetable"));
    // The suggested name joins class and section with underscores, replacing the space inside
    // "Class 10".
    QCOMPARE(dialog.directory, QStringLiteral("Timetable_Class_10_A"));
    QCOMPARE(dialog.filter, QStringLiteral("PDF Documents (*.pdf)"));
    QCOMPARE(prompts.messageTitles(), QStringList{"Success"});
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Document compiled successfully."));

    QCOMPARE(PdfProbe::pageCount(path), 1);
    QCOMPARE(PdfProbe::pageSize(path), kA4Landscape);
    const QString text = PdfProbe::text(path);
    for (const char *expected :
         {"GREENFIELD SCHOOL", "ACADEMIC TIMETABLE - CLASS CLASS 10 (SECTION A)",
          "Target Allocation Class: Class 10 | Section: A", "System Sync Timestamp: 2026-03-05 09:30", "Timeline",
          "Monday", "Sunday", "09:00 AM", "02:15 PM", "Maths", "(Anita Rao)"})
        QVERIFY2(text.contains(QLatin1String(expected)), expected);
    // One LUNCH BREAK per day column; count() is case-sensitive, so the "Timeline" column's row
    // label would not be counted under a different case.
    QCOMPARE(text.count(QLatin1String("LUNCH BREAK")), 7);
}

void TestTimetableDocuments::singleExportNeedsClassAndSection()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    seedAcademicRecords(fixture);
    ClassTimetableScreen ui;
    // A class with the section placeholder counts as incomplete, so the export stops at a message
    // before any dialog, hence the single prompt.
    ui.choose(QStringLiteral("Class 10"), QStringLiteral("--- Select Section ---"));

    ui.click("btnExportPDF");

    QCOMPARE(prompts.prompts().size(), 1);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Export Failed"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Please select a target Class and Section matrix before generating the document."));
}

void TestTimetableDocuments::allClassesExportHasOnePagePerClassSectionInTextOrder()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    Clock::setNow(QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
    seedAcademicRecords(fixture);
    insertSlot(fixture, QStringLiteral("Class 9"), QStringLiteral("A"), QStringLiteral("monday"), 0,
               QStringLiteral("Art"), QStringLiteral("Meera"));
    // Padding and upper case in the day name are accepted: this slot shows on the Class 10 B page.
    insertSlot(fixture, QStringLiteral("Class 10"), QStringLiteral("B"), QStringLiteral("  FRIDAY "), 5,
               QStringLiteral("Maths"), QStringLiteral("Vikram Sen"));
    // The abbreviated day here and the period 4 slot below are dropped, so no page contains
    // "Skipped".
    insertSlot(fixture, QStringLiteral("Class 10"), QStringLiteral("B"), QStringLiteral("Fri"), 6,
               QStringLiteral("Skipped day"), QStringLiteral("Nobody"));
    insertSlot(fixture, QStringLiteral("Class 10"), QStringLiteral("A"), QStringLiteral("monday"), 4,
               QStringLiteral("Skipped lunch"), QStringLiteral("Nobody"));
    insertSlot(fixture, QStringLiteral("Class 10"), QStringLiteral("A"), QStringLiteral("tuesday"), 1,
               QStringLiteral("English"), QStringLiteral("Ravi Kumar"));
    // No class is loaded: this export reads every saved class section on its own.
    ClassTimetableScreen ui;
    const QString path = fixture.directory() + QStringLiteral("/all.pdf");
    prompts.answerFile(path);

    ui.click("btnExportAllPDF");

    const RecordedPrompt dialog = prompts.prompts().first();
    QCOMPARE(dialog.title, QStringLiteral("Export All Timetables to PDF"));
    // The suggested name carries the clock's date in yyyy_MM_dd form.
    QCOMPARE(dialog.directory, QStringLiteral("Master_Academic_Timetables_2026_03_05"));
    QCOMPARE(prompts.messageTitles(), QStringList{"Master Export Success"});

    // Three distinct class-section pairs have slots, giving three pages.
    QCOMPARE(PdfProbe::pageCount(path), 3);
    QCOMPARE(PdfProbe::pageSize(path), kA4Landscape);
    // Plain text order of the stored names: "Class 10" before "Class 9".
    const QString first = PdfProbe::text(path, 1);
    const QString second = PdfProbe::text(path, 2);
    const QString third = PdfProbe::text(path, 3);
    QVERIFY(first.contains(QLatin1String("ACADEMIC TIMETABLE - CLASS CLASS 10 (SECTION A)")));
    QVERIFY(first.contains(QLatin1String("English (Ravi Kumar)")));
    QVERIFY(!first.contains(QLatin1String("Skipped")));
    QVERIFY(second.contains(QLatin1String("ACADEMIC TIMETABLE - CLASS CLASS 10 (SECTION B)")));
    QVERIFY(second.contains(QLatin1String("Maths (Vikram Sen)")));
    QVERIFY(!second.contains(QLatin1String("Skipped")));
    QVERIFY(third.contains(QLatin1String("ACADEMIC TIMETABLE - CLASS CLASS 9 (SECTION A)")));
    QVERIFY(third.contains(QLatin1String("Art (Meera)")));
    for (const QString &page : {first, second, third}) {
        // No profile row is inserted in this test, so each page opens with the fallback name.
        QVERIFY(page.startsWith(QLatin1String("MY INSTITUTION")));
        QVERIFY(page.contains(QLatin1String("System Sync Timestamp: 2026-03-05 09:30")));
        QCOMPARE(page.count(QLatin1String("LUNCH BREAK")), 7);
    }
}

void TestTimetableDocuments::allClassesExportWithNothingSavedSaysNoDataBeforeAnyDialog()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    seedAcademicRecords(fixture);
    ClassTimetableScreen ui;
    // An answer is queued anyway, to show that the save dialog is never reached.
    prompts.answerFile(fixture.directory() + QStringLiteral("/all.pdf"));

    ui.click("btnExportAllPDF");

    // The one prompt is the message itself, and no file is written.
    QCOMPARE(prompts.prompts().size(), 1);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("No Data"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("There are no saved timetables to export."));
    QVERIFY(!QFile::exists(fixture.directory() + QStringLiteral("/all.pdf")));
}

void TestTimetableDocuments::unwritableFileReportsEngineError_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::newRow("single") << QByteArray("btnExportPDF");
    QTest::newRow("all classes") << QByteArray("btnExportAllPDF");
}

void TestTimetableDocuments::unwritableFileReportsEngineError()
{
    QFETCH(QByteArray, button);

    TestDatabase fixture;
    ScriptedPrompts prompts;
    seedAcademicRecords(fixture);
    insertSlot(fixture, QStringLiteral("Class 10"), QStringLiteral("A"), QStringLiteral("monday"), 0,
               QStringLiteral("Maths"), QStringLiteral("Anita Rao"));
    ClassTimetableScreen ui;
    // Loading a class lets the single export reach its dialog; the all-classes export reaches it
    // through the saved slot.
    ui.load(QStringLiteral("Class 10"), QStringLiteral("A"));
    prompts.answerFile(fixture.directory() + QStringLiteral("/missing folder/week.pdf"));

    // QPainter::begin() fails on the missing folder and logs this warning for both rows.
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    ui.click(button.constData());

    QCOMPARE(prompts.messageTitles(), QStringList{"Engine Error"});
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Failed to open canvas tracking pipeline for writing."));
}

void TestTimetableDocuments::institutionNameFallsBack_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no profile row") << "" << "MY INSTITUTION";
    QTest::newRow("blank name") << "INSERT INTO institution_profile (id, inst_name) VALUES (1, '   ')"
                                << "MY INSTITUTION";
    // A row whose name column is left unset also falls back.
    QTest::newRow("no name") << "INSERT INTO institution_profile (id) VALUES (1)" << "MY INSTITUTION";
    QTest::newRow("name with blanks") << "INSERT INTO institution_profile (id, inst_name) VALUES (1, ' Greenfield ')"
                                      << "Greenfield";
}

void TestTimetableDocuments::institutionNameFallsBack()
{
    QFETCH(QString, statement);
    QFETCH(QString, expected);

    TestDatabase fixture;
    if (!statement.isEmpty())
        QVERIFY(fixture.exec(statement));
    // Called directly with no screen: the name comes back trimmed but in its stored case, and the
    // fallback is whatever is passed in; the upper-casing seen in the PDFs is not done here.
    QCOMPARE(TimetableData::institutionName(fixture.db(), TimetableDocuments::kClassFallbackInstitution), expected);
}

QTEST_MAIN(TestTimetableDocuments)
#include "tst_timetabledocuments.moc"
