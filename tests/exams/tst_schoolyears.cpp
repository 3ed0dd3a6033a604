// A school year kept as it was: a repeater's two years, a year read after the promotion, corrections of section, class and subject, and an older file's marks placed in their year.
#include "examstestutil.h"
#include "academic/subjectmaster.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "core/database.h"
#include "core/restorecheck.h"
#include "exams/marksentry.h"
#include "exams/markssessions.h"
#include "exams/reportcards.h"
#include "exams/topperslist.h"
#include "students/studentadmission.h"
#include "students/sessionmove.h"
#include "students/studentpromotion.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>

#include <memory>
#include <tuple>

using namespace ExamsTest;

namespace {

using Rows = QList<QStringList>;

const QString kExam = QStringLiteral("Annual Exam");
const QString kOldYear = QStringLiteral("2025-2026");
const QString kNewYear = QStringLiteral("2026-2027");

// The last days of the old year and the first of the new one.
void inOldYear()
{
    Clock::setNow(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
}

void inNewYear()
{
    Clock::setNow(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
}

// Class 6 and Class 7, sections A and B; Class 6 teaches English, Hindi,
// Tamil and Mathematics. Om (ADM-61) and Asha (ADM-62) sit Class 6 A in
// 2025-2026.
void addSchool(const TestDatabase &fixture)
{
    inOldYear();
    for (const QString &cls : {QStringLiteral("Class 6"), QStringLiteral("Class 7")}) {
        addClass(fixture, cls, cls == QLatin1String("Class 6") ? QStringLiteral("C6") : QStringLiteral("C7"));
        addSection(fixture, cls, QStringLiteral("A"));
        addSection(fixture, cls, QStringLiteral("B"));
    }
    addSubject(fixture, QStringLiteral("Class 6"), QStringLiteral("E6"), QStringLiteral("English"));
    addSubject(fixture, QStringLiteral("Class 6"), QStringLiteral("H6"), QStringLiteral("Hindi"));
    addSubject(fixture, QStringLiteral("Class 6"), QStringLiteral("M6"), QStringLiteral("Mathematics"));
    addSubject(fixture, QStringLiteral("Class 6"), QStringLiteral("T6"), QStringLiteral("Tamil"));
    addStudent(fixture, QStringLiteral("ADM-61"), QStringLiteral("Class 6"), QStringLiteral("A"), QStringLiteral("1"),
               QStringLiteral("Om"), kOldYear);
    addStudent(fixture, QStringLiteral("ADM-62"), QStringLiteral("Class 6"), QStringLiteral("A"), QStringLiteral("2"),
               QStringLiteral("Asha"), kOldYear);
}

// The Annual Exam's sheet of a session, class, section and subject loaded
// on the marks sheet: its grid, or nothing when it cannot be chosen.
QTableWidget *loadSheet(marksentry *sheet, const QString &session, const QString &cls, const QString &section,
                        const QString &subject)
{
    sheet->loadFilterCombos();
    if (!choose(child<QComboBox>(sheet, "cmbSession"), session) || !choose(child<QComboBox>(sheet, "cmbClass"), cls)
        || !choose(child<QComboBox>(sheet, "cmbSection"), section)
        || !choose(child<QComboBox>(sheet, "cmbSubject"), subject)
        || !choose(child<QComboBox>(sheet, "cmbExamType"), kExam))
        return nullptr;
    child<QPushButton>(sheet, "btnLoadStudents")->click();
    return child<QTableWidget>(sheet, "tableMarks");
}

// The Annual Exam's sheet of a session, class, section and subject as it
// loads: each row's name and mark ("Asha|80.0").
QStringList sheetLines(const QString &session, const QString &cls, const QString &section, const QString &subject)
{
    marksentry sheet;
    const QTableWidget *grid = loadSheet(&sheet, session, cls, section, subject);
    QStringList lines;
    for (int row = 0; grid && row < grid->rowCount(); ++row)
        lines << itemText(grid, row, 3) + QLatin1Char('|') + itemText(grid, row, 6);
    return lines;
}

// One sheet typed on the marks sheet and saved: the marks by admission
// number. Returns the sheet's students, or nothing when it cannot be loaded.
QStringList typeSheet(ScriptedPrompts &prompts, const QString &session, const QString &cls, const QString &section,
                      const QString &subject, const QHash<QString, QString> &marks, QStringList *shownMarks = nullptr)
{
    marksentry sheet;
    QTableWidget *grid = loadSheet(&sheet, session, cls, section, subject);
    if (!grid)
        return {};
    if (shownMarks)
        *shownMarks = columnTexts(grid, 6);
    const QStringList students = columnTexts(grid, 0);
    for (auto it = marks.cbegin(); it != marks.cend(); ++it) {
        const int row = rowWith(grid, 0, it.key());
        if (row < 0)
            return {};
        grid->item(row, 6)->setText(it.value());
    }
    if (!marks.isEmpty()) {
        child<QPushButton>(&sheet, "btnSaveMarks")->click();
        if (prompts.lastMessage().title != QLatin1String("Success"))
            return {};
    }
    return students;
}

// Om fails 2025-2026 (English 20, Hindi 20, Mathematics 25: 21.67 %); Asha
// passes (80, 75, 70).
void typeTheOldYear(ScriptedPrompts &prompts)
{
    const QList<QPair<QString, QHash<QString, QString>>> sheets{
        {QStringLiteral("E6 - English"), {{"ADM-61", "20"}, {"ADM-62", "80"}}},
        {QStringLiteral("H6 - Hindi"), {{"ADM-61", "20"}, {"ADM-62", "75"}}},
        {QStringLiteral("M6 - Mathematics"), {{"ADM-61", "25"}, {"ADM-62", "70"}}},
    };
    for (const auto &[subject, marks] : sheets)
        QCOMPARE(typeSheet(prompts, kOldYear, QStringLiteral("Class 6"), QStringLiteral("A"), subject, marks).size(),
                 2);
}

// The promotion screen moves the ticked students of Class 6 A of 2025-2026.
void promote(ScriptedPrompts &prompts, const QStringList &students, const QString &toClass)
{
    studentpromotion promotion;
    QVERIFY(choose(child<QComboBox>(&promotion, "cmbFromSession"), kOldYear));
    QVERIFY(choose(child<QComboBox>(&promotion, "cmbFromClass"), QStringLiteral("Class 6")));
    QVERIFY(choose(child<QComboBox>(&promotion, "cmbFromSection"), QStringLiteral("A")));
    child<QPushButton>(&promotion, "btnFetch")->click();
    QTableWidget *candidates = child<QTableWidget>(&promotion, "tableStudents");
    for (int row = 0; row < candidates->rowCount(); ++row) {
        if (!students.contains(itemText(candidates, row, 1)))
            candidates->item(row, 0)->setCheckState(Qt::Unchecked);
    }
    QVERIFY(choose(child<QComboBox>(&promotion, "cmbToSession"), kNewYear));
    QVERIFY(choose(child<QComboBox>(&promotion, "cmbToClass"), toClass));
    QVERIFY(choose(child<QComboBox>(&promotion, "cmbToSection"), QStringLiteral("A")));
    prompts.answerButton(QMessageBox::Yes);
    child<QPushButton>(&promotion, "btnPromote")->click();
    QVERIFY(prompts.messageTitles().contains(QStringLiteral("Success")));
}

struct Merit
{
    Rows rows;
    QString summary;
};

Merit meritList(const QString &session, const QString &cls)
{
    topperslist screen;
    screen.loadFilterCombos();
    Merit merit;
    if (!choose(child<QComboBox>(&screen, "cmbSession"), session) || !choose(child<QComboBox>(&screen, "cmbClass"), cls)
        || !choose(child<QComboBox>(&screen, "cmbExamType"), kExam))
        return merit;
    child<QPushButton>(&screen, "btnGenerateToppers")->click();
    QTableWidget *table = child<QTableWidget>(&screen, "tableToppers");
    for (int row = 0; row < table->rowCount(); ++row)
        merit.rows << rowTexts(table, row);
    merit.summary = child<QLabel>(&screen, "lblAnalytics")->text();
    return merit;
}

struct Card
{
    QStringList students;     // what the student box offers
    Rows rows;
    QString totals;
    QString status;
};

// The console on a class's students of a session (all sections); the card
// of the student whose entry starts with the admission number.
Card reportCard(reportcards &console, const QString &session, const QString &cls, const QString &student)
{
    console.resetReportForm();
    Card card;
    if (!choose(child<QComboBox>(&console, "cmbSession"), session)
        || !choose(child<QComboBox>(&console, "cmbClass"), cls))
        return card;
    QComboBox *students = child<QComboBox>(&console, "cmbStudent");
    card.students = comboItems(students).mid(1);
    int index = -1;
    for (int i = 1; i < students->count(); ++i) {
        if (students->itemData(i).toString() == student)
            index = i;
    }
    if (index < 0 || !choose(child<QComboBox>(&console, "cmbExamType"), kExam))
        return card;
    students->setCurrentIndex(index);
    child<QPushButton>(&console, "btnGenerateReportCard")->click();
    QTableWidget *grid = child<QTableWidget>(&console, "tableMarks");
    for (int row = 0; row < grid->rowCount(); ++row)
        card.rows << rowTexts(grid, row);
    card.totals = child<QLabel>(&console, "lblTotalSummary")->text();
    card.status = child<QLabel>(&console, "lblResultStatus")->text();
    return card;
}

// The master marksheet's export of a class (section or "All Sections") of
// a session: its lines, the header first.
QStringList masterMarksheet(const TestDatabase &fixture, ScriptedPrompts &prompts, const QString &session,
                            const QString &cls, const QString &section)
{
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("master.csv"));
    QFile::remove(path);
    prompts.answerFile(path);
    marksentry sheet;
    sheet.loadFilterCombos();
    if (!choose(child<QComboBox>(&sheet, "cmbSession"), session) || !choose(child<QComboBox>(&sheet, "cmbClass"), cls)
        || !choose(child<QComboBox>(&sheet, "cmbSection"), section)
        || !choose(child<QComboBox>(&sheet, "cmbExamType"), kExam))
        return {};
    child<QPushButton>(&sheet, "btnExportExcel")->click();
    // Each year's file is suggested a name of its own.
    QString suggested;
    for (const RecordedPrompt &prompt : prompts.prompts()) {
        if (prompt.kind == QLatin1String("save"))
            suggested = prompt.directory;
    }
    const QString expected =
        QStringLiteral("Master_Marksheet_%1_%2_%3.csv").arg(cls, kExam, session).replace(QLatin1Char(' '), QLatin1Char('_'));
    if (suggested != expected)
        return {QStringLiteral("<suggested name: %1>").arg(suggested)};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll().mid(3)).split(QLatin1Char('\n'));
    lines.removeAll(QString());
    // The first line says which year, class, section and exam the sheet is of.
    const QString title = QStringLiteral("\"Academic Session\",\"%1\",\"Class\",\"%2\",\"Section\",\"%3\",\"Exam\",\"%4\"")
                              .arg(session, cls, section, kExam);
    if (lines.value(0) != title)
        return {QStringLiteral("<first line: %1>").arg(lines.value(0))};
    return lines.mid(1);
}

// Corrects a student's class and section on the admission form, as the
// office does: the profile's "Edit Record", the boxes, "Update Record".
void correctOnTheForm(ScriptedPrompts &prompts, const QString &admissionNo, const QString &cls,
                      const QString &section)
{
    StudentAdmission form;
    form.show();
    QTableWidget *table = child<QTableWidget>(&form, "Studenttable");
    const int row = rowWith(table, 0, admissionNo);
    QVERIFY(row >= 0);
    prompts.answerDialog([](QDialog *profile) {
        profile->findChild<QPushButton *>(QStringLiteral("btnProfileEdit"))->click();
        return profile->result();
    });
    table->cellWidget(row, 25)->findChild<QPushButton *>()->click();
    QVERIFY(choose(child<QComboBox>(&form, "cmbClass"), cls));
    QVERIFY(choose(child<QComboBox>(&form, "cmbSection"), section));
    // The year holds marks: the change is asked first and made on Yes.
    prompts.answerButton(QMessageBox::Yes);
    child<QPushButton>(&form, "btnSaveAdmission")->click();
    QCOMPARE(prompts.messageTitles().mid(prompts.messageTitles().size() - 2),
             (QStringList{QStringLiteral("Class Changed"), QStringLiteral("Success")}));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Record updated successfully!"));
}

// The subject master: the subject of the code given the class, name and
// code typed, saved; or deleted when className is empty.
void changeSubject(ScriptedPrompts &prompts, const QString &code, const QString &className, const QString &name,
                   const QString &newCode)
{
    subjectmaster master;
    master.show();
    QTableWidget *subjects = child<QTableWidget>(&master, "tableSubjects");
    const int row = rowWith(subjects, 3, code);
    QVERIFY(row >= 0);
    if (className.isEmpty()) {
        subjects->selectRow(row);
        prompts.answerButton(QMessageBox::Yes);
        child<QPushButton>(&master, "btnDeleteSubject")->click();
        QCOMPARE(prompts.lastMessage().title, QStringLiteral("Confirm Deletion"));
        QCOMPARE(rowWith(subjects, 3, code), -1);
        return;
    }
    cellButton(subjects, row, 4)->click();
    QVERIFY(choose(child<QComboBox>(&master, "cmbClass"), className));
    child<QLineEdit>(&master, "txtSubjectName")->setText(name);
    child<QLineEdit>(&master, "txtSubjectCode")->setText(newCode);
    child<QPushButton>(&master, "btnSaveSubject")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Configuration Saved"));
}

// The marks table as an earlier version kept it: no session, keyed by the
// section.
void makeEarlierMarksTable(const TestDatabase &fixture)
{
    for (const char *drop : {"DROP TABLE marks_entry", "DROP TABLE marks_entry_set_aside"})
        QVERIFY(fixture.exec(QLatin1String(drop)));
    QVERIFY(fixture.exec(MarksSessions::earlierTableStatement()));
    QVERIFY(fixture.exec(MarksSessions::earlierClassIndexStatement()));
}

// The program started on the fixture's file as the office starts it.
std::unique_ptr<MainWindow> startTheProgram()
{
    removeConnection();
    int exitCode = 99;
    std::unique_ptr<MainWindow> window(
        startQuillmere(*qobject_cast<QApplication *>(QCoreApplication::instance()), &exitCode));
    if (exitCode != 0)
        window.reset();
    return window;
}

QString marksheetHeader()
{
    return QStringLiteral("\"Admission No\",\"Roll No\",\"Student Name\",\"Section\",\"English\",\"Hindi\","
                          "\"Mathematics\",\"Tamil\",\"Total Obtained\",\"Total Max Marks\",\"Percentage (%)\"");
}

} // namespace

class TestSchoolYears : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Clock::reset(); }
    void repeaterKeepsLastYear();
    void earlierYearReadableAfterTheWholeClassMoved();
    void correctedSectionCountsThePaperOnce();
    void renamedSubjectTakesItsMarks_data();
    void renamedSubjectTakesItsMarks();
    void renameOntoAnotherPaperRefused();
    void correctedClassCountedOnlyWhereTheRecordHoldsIt();
    void everyReaderListsAStudentOnceAYear_data();
    void everyReaderListsAStudentOnceAYear();
    void olderFilesMarksPlacedInTheirYear();
    void olderFilesEarlierYearsPlacedByTheClasses();
    void olderFilesLeaverPlacedFromHerOwnYear_data();
    void olderFilesLeaverPlacedFromHerOwnYear();
    void movedAndDeletedSubjectsStayOnLastYearsMarksheet();
    void studentMovedOutWhileTheSheetIsOpen();
    void studentMovedOutSaysWhereNow_data();
    void studentMovedOutSaysWhereNow();
    void subjectChangedWhileTheSheetIsOpen_data();
    void subjectChangedWhileTheSheetIsOpen();
};

void TestSchoolYears::repeaterKeepsLastYear()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    typeTheOldYear(prompts);

    // Om repeats Class 6; Asha moves up.
    inNewYear();
    promote(prompts, {QStringLiteral("ADM-61")}, QStringLiteral("Class 6"));
    promote(prompts, {QStringLiteral("ADM-62")}, QStringLiteral("Class 7"));

    // The new year's sheet lists Om alone, empty; his new papers are typed.
    QStringList shown;
    QCOMPARE(typeSheet(prompts, kNewYear, QStringLiteral("Class 6"), QStringLiteral("A"),
                       QStringLiteral("E6 - English"), {{"ADM-61", "65"}}, &shown),
             QStringList{"ADM-61"});
    QCOMPARE(shown, QStringList{QString()});
    typeSheet(prompts, kNewYear, QStringLiteral("Class 6"), QStringLiteral("A"), QStringLiteral("T6 - Tamil"),
              {{"ADM-61", "70"}});
    typeSheet(prompts, kNewYear, QStringLiteral("Class 6"), QStringLiteral("A"), QStringLiteral("M6 - Mathematics"),
              {{"ADM-61", "75"}});

    // Last year's rows are as they were.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT subject_name, obtained_marks FROM marks_entry WHERE student_id = "
                                         "'ADM-61' AND academic_session = ? ORDER BY subject_name"),
                          {kOldYear}),
             (Rows{{"English", "20"}, {"Hindi", "20"}, {"Mathematics", "25"}}));

    // Each year's card is that year's alone.
    reportcards console;
    const Card now = reportCard(console, kNewYear, QStringLiteral("Class 6"), QStringLiteral("ADM-61"));
    QCOMPARE(now.students, QStringList{"ADM-61 - Om [A]"});
    QCOMPARE(now.rows, (Rows{{"E6", "English", "100", "33", "65.0", "B2"},
                             {"M6", "Mathematics", "100", "33", "75.0", "B1"},
                             {"T6", "Tamil", "100", "33", "70.0", "B2"}}));
    QCOMPARE(now.totals, QStringLiteral("Total → Max: 300 | Scored: 210.0 | Percentage: 70.00%"));
    QCOMPARE(now.status, QStringLiteral("Status: PASSED (B2)"));
    const Card before = reportCard(console, kOldYear, QStringLiteral("Class 6"), QStringLiteral("ADM-61"));
    QCOMPARE(before.students, (QStringList{"ADM-62 - Asha [A]", "ADM-61 - Om [A]"}));
    QCOMPARE(before.totals, QStringLiteral("Total → Max: 300 | Scored: 65.0 | Percentage: 21.67%"));
    QCOMPARE(before.status, QStringLiteral("Status: DETAINED / FAILED"));

    // The new year's merit list has none of last year's students.
    const Merit newList = meritList(kNewYear, QStringLiteral("Class 6"));
    QCOMPARE(newList.rows, (Rows{{"#1", "ADM-61", "Om", "300", "210.0", "70.00%"}}));
    QCOMPARE(newList.summary,
             QStringLiteral("Class Performance Summary → Total Students: 1 | Passed: 1 | Pass Ratio: 100.00%"));
    const Merit oldList = meritList(kOldYear, QStringLiteral("Class 6"));
    QCOMPARE(oldList.rows, (Rows{{"#1", "ADM-62", "Asha", "300", "225.0", "75.00%"},
                                 {"#2", "ADM-61", "Om", "300", "65.0", "21.67%"}}));
    QCOMPARE(oldList.summary,
             QStringLiteral("Class Performance Summary → Total Students: 2 | Passed: 1 | Pass Ratio: 50.00%"));

    // So does each year's master marksheet, and last year's sheet lists both
    // students of that year as students of the class.
    QCOMPARE(masterMarksheet(fixture, prompts, kNewYear, QStringLiteral("Class 6"), QStringLiteral("All Sections")),
             (QStringList{marksheetHeader(), "\"ADM-61\",\"\",\"Om\",\"A\",\"65.0\",\"-\",\"75.0\",\"70.0\","
                                             "\"210.0\",\"300.0\",\"70.00%\""}));
    QCOMPARE(masterMarksheet(fixture, prompts, kOldYear, QStringLiteral("Class 6"), QStringLiteral("All Sections")),
             (QStringList{marksheetHeader(),
                          "\"ADM-61\",\"1\",\"Om\",\"A\",\"20.0\",\"20.0\",\"25.0\",\"-\",\"65.0\",\"300.0\",\"21.67%\"",
                          "\"ADM-62\",\"2\",\"Asha\",\"A\",\"80.0\",\"75.0\",\"70.0\",\"-\",\"225.0\",\"300.0\","
                          "\"75.00%\""}));
    QCOMPARE(sheetLines(kOldYear, QStringLiteral("Class 6"), QStringLiteral("A"), QStringLiteral("E6 - English")),
             (QStringList{"Om|20.0", "Asha|80.0"}));
}

void TestSchoolYears::earlierYearReadableAfterTheWholeClassMoved()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    typeTheOldYear(prompts);
    inNewYear();
    promote(prompts, {QStringLiteral("ADM-61"), QStringLiteral("ADM-62")}, QStringLiteral("Class 7"));

    // The session proposed is the new one, whose Class 6 sat nothing.
    QCOMPARE(currentSession(fixture), kNewYear);
    QVERIFY(meritList(kNewYear, QStringLiteral("Class 6")).rows.isEmpty());
    QCOMPARE(masterMarksheet(fixture, prompts, kNewYear, QStringLiteral("Class 6"), QStringLiteral("All Sections")),
             QStringList{marksheetHeader()});
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("No Data"));

    // The year before, chosen, is whole on every reader.
    QCOMPARE(meritList(kOldYear, QStringLiteral("Class 6")).summary,
             QStringLiteral("Class Performance Summary → Total Students: 2 | Passed: 1 | Pass Ratio: 50.00%"));
    QCOMPARE(masterMarksheet(fixture, prompts, kOldYear, QStringLiteral("Class 6"), QStringLiteral("All Sections")),
             (QStringList{marksheetHeader(),
                          "\"ADM-61\",\"1\",\"Om\",\"A\",\"20.0\",\"20.0\",\"25.0\",\"-\",\"65.0\",\"300.0\",\"21.67%\"",
                          "\"ADM-62\",\"2\",\"Asha\",\"A\",\"80.0\",\"75.0\",\"70.0\",\"-\",\"225.0\",\"300.0\","
                          "\"75.00%\""}));
    reportcards console;
    const Card asha = reportCard(console, kOldYear, QStringLiteral("Class 6"), QStringLiteral("ADM-62"));
    QCOMPARE(asha.students, (QStringList{"ADM-62 - Asha [A]", "ADM-61 - Om [A]"}));
    QCOMPARE(asha.totals, QStringLiteral("Total → Max: 300 | Scored: 225.0 | Percentage: 75.00%"));
    QCOMPARE(asha.status, QStringLiteral("Status: PASSED (B1)"));

    // Its document carries the year it was read for.
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("asha.xls"));
    prompts.answerDialog([](QDialog *dialog) {
        for (QAbstractButton *button : qobject_cast<QMessageBox *>(dialog)->buttons()) {
            if (button->text() == QLatin1String("Export to Excel"))
                button->click();
        }
        return int(QDialog::Accepted);
    });
    prompts.answerFile(path);
    child<QPushButton>(&console, "btnPrintReport")->click();
    QFile card(path);
    QVERIFY(card.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(card.readAll());
    QVERIFY(html.contains(QStringLiteral("Academic Session 2025-2026 &nbsp;&nbsp;|")));
    QVERIFY(!html.contains(kNewYear));
}

void TestSchoolYears::correctedSectionCountsThePaperOnce()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    typeSheet(prompts, kOldYear, QStringLiteral("Class 6"), QStringLiteral("A"), QStringLiteral("E6 - English"),
              {{"ADM-61", "50"}});
    typeSheet(prompts, kOldYear, QStringLiteral("Class 6"), QStringLiteral("A"), QStringLiteral("H6 - Hindi"),
              {{"ADM-61", "82"}});
    correctOnTheForm(prompts, QStringLiteral("ADM-61"), QStringLiteral("Class 6"), QStringLiteral("B"));

    // Section B's sheet shows the paper typed under A, and saving it again
    // updates the one row.
    QStringList shown;
    QCOMPARE(typeSheet(prompts, kOldYear, QStringLiteral("Class 6"), QStringLiteral("B"),
                       QStringLiteral("E6 - English"), {}, &shown),
             QStringList{"ADM-61"});
    QCOMPARE(shown, QStringList{"50.0"});
    QCOMPARE(typeSheet(prompts, kOldYear, QStringLiteral("Class 6"), QStringLiteral("A"),
                       QStringLiteral("E6 - English"), {}),
             QStringList{"ADM-62"});
    typeSheet(prompts, kOldYear, QStringLiteral("Class 6"), QStringLiteral("B"), QStringLiteral("E6 - English"),
              {{"ADM-61", "52"}});
    QCOMPARE(fixture.rows(QStringLiteral("SELECT section_name, obtained_marks FROM marks_entry WHERE student_id = "
                                         "'ADM-61' AND subject_name = 'English'")),
             (Rows{{"B", "52"}}));

    // Every reader counts it once: 134 of 200.
    reportcards console;
    QCOMPARE(reportCard(console, kOldYear, QStringLiteral("Class 6"), QStringLiteral("ADM-61")).totals,
             QStringLiteral("Total → Max: 200 | Scored: 134.0 | Percentage: 67.00%"));
    QCOMPARE(meritList(kOldYear, QStringLiteral("Class 6")).rows,
             (Rows{{"#1", "ADM-61", "Om", "200", "134.0", "67.00%"}}));
    // His roll number of section A is none of section B's: it is given there.
    QCOMPARE(masterMarksheet(fixture, prompts, kOldYear, QStringLiteral("Class 6"), QStringLiteral("B")).value(1),
             QStringLiteral("\"ADM-61\",\"\",\"Om\",\"B\",\"52.0\",\"82.0\",\"-\",\"-\",\"134.0\",\"200.0\",\"67.00%\""));
}

void TestSchoolYears::renamedSubjectTakesItsMarks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::newRow("renamed") << "Hindi Literature" << "H6";
    QTest::newRow("code changed") << "Hindi" << "HN6";
    QTest::newRow("both") << "Hindi Literature" << "HL6";
}

void TestSchoolYears::renamedSubjectTakesItsMarks()
{
    QFETCH(QString, name);
    QFETCH(QString, code);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    typeTheOldYear(prompts);
    // A year before, and Class 7's own Hindi, which stays as it is.
    addMark(fixture, QStringLiteral("ADM-61"), QStringLiteral("Class 6"), QStringLiteral("A"), kExam,
            QStringLiteral("H6"), QStringLiteral("Hindi"), 100, 33, 44, QStringLiteral("2024-2025"));
    addMark(fixture, QStringLiteral("ADM-71"), QStringLiteral("Class 7"), QStringLiteral("A"), kExam,
            QStringLiteral("H7"), QStringLiteral("Hindi"), 100, 33, 91);

    changeSubject(prompts, QStringLiteral("H6"), QStringLiteral("Class 6"), name, code);

    // Every year's Hindi rows of Class 6 follow; Class 7's do not.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT academic_session, student_id, subject_code, subject_name FROM "
                                         "marks_entry WHERE obtained_marks IN (20, 75, 44, 91) AND exam_type = ? "
                                         "AND (subject_code LIKE 'H%') ORDER BY academic_session, student_id"),
                          {kExam}),
             (Rows{{"2024-2025", "ADM-61", code, name},
                   {kOldYear, "ADM-61", code, name},
                   {kOldYear, "ADM-62", code, name},
                   {kOldYear, "ADM-71", "H7", "Hindi"}}));

    // The paper shows once, under its new name, and typed again it is the
    // same row.
    QStringList shown;
    typeSheet(prompts, kOldYear, QStringLiteral("Class 6"), QStringLiteral("A"), code + QStringLiteral(" - ") + name,
              {{"ADM-62", "76"}}, &shown);
    QCOMPARE(shown, (QStringList{"20.0", "75.0"}));
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM marks_entry WHERE class_name = 'Class 6' AND "
                                           "academic_session = ?"),
                            {kOldYear})
                 .toInt(),
             6);
    reportcards console;
    const Card asha = reportCard(console, kOldYear, QStringLiteral("Class 6"), QStringLiteral("ADM-62"));
    QCOMPARE(asha.rows.size(), 3);
    QVERIFY(asha.rows.contains(QStringList{code, name, "100", "33", "76.0", "B1"}));
    QCOMPARE(asha.totals, QStringLiteral("Total → Max: 300 | Scored: 226.0 | Percentage: 75.33%"));
    QCOMPARE(meritList(kOldYear, QStringLiteral("Class 6")).rows.value(0),
             (QStringList{"#1", "ADM-62", "Asha", "300", "226.0", "75.33%"}));
    const QStringList sheet =
        masterMarksheet(fixture, prompts, kOldYear, QStringLiteral("Class 6"), QStringLiteral("A"));
    QVERIFY(sheet.value(0).contains(QStringLiteral("\"%1\"").arg(name)));
    QVERIFY2(sheet.contains(QStringLiteral("\"ADM-62\",\"2\",\"Asha\",\"A\",\"80.0\",\"76.0\",\"70.0\",\"-\","
                                           "\"226.0\",\"300.0\",\"75.33%\"")),
             qPrintable(sheet.join(QLatin1Char('\n'))));
}

void TestSchoolYears::renameOntoAnotherPaperRefused()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    typeTheOldYear(prompts);
    typeSheet(prompts, kOldYear, QStringLiteral("Class 6"), QStringLiteral("A"), QStringLiteral("T6 - Tamil"),
              {{"ADM-61", "66"}});
    const Rows before = fixture.rows(QStringLiteral("SELECT * FROM marks_entry ORDER BY id"));

    // Hindi renamed "Tamil": Om would hold the Tamil paper twice.
    subjectmaster master;
    master.show();
    QTableWidget *subjects = child<QTableWidget>(&master, "tableSubjects");
    cellButton(subjects, rowWith(subjects, 3, QStringLiteral("H6")), 4)->click();
    child<QLineEdit>(&master, "txtSubjectName")->setText(QStringLiteral("Tamil"));
    child<QPushButton>(&master, "btnSaveSubject")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("SQL Write Processing Error"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Database execution pipeline aborted: the marks of \"Class 6\" under \"Hindi\" cannot "
                            "follow the subject: a student already has marks under \"Tamil\" in the same exam and "
                            "session, and would have the paper twice. Nothing was changed."));
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT subject_name FROM subjects WHERE subject_code = 'H6'")).toString(),
             QStringLiteral("Hindi"));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT * FROM marks_entry ORDER BY id")), before);
}

void TestSchoolYears::correctedClassCountedOnlyWhereTheRecordHoldsIt()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    addSubject(fixture, QStringLiteral("Class 7"), QStringLiteral("E7"), QStringLiteral("English"));
    typeTheOldYear(prompts);
    // After the exam Om's class is corrected to Class 7.
    correctOnTheForm(prompts, QStringLiteral("ADM-61"), QStringLiteral("Class 7"), QStringLiteral("A"));

    // Class 7's sheet says where his marks are until his English is typed
    // there.
    QCOMPARE(sheetLines(kOldYear, QStringLiteral("Class 7"), QStringLiteral("A"), QStringLiteral("E7 - English")),
             QStringList{"Om (marks of 2025-2026 on file under Class 6)|"});
    typeSheet(prompts, kOldYear, QStringLiteral("Class 7"), QStringLiteral("A"), QStringLiteral("E7 - English"),
              {{"ADM-61", "66"}});

    // Every reader of Class 6 has Asha alone; every reader of Class 7 has Om
    // with the paper he sat there.
    const Rows asha{{"#1", "ADM-62", "Asha", "300", "225.0", "75.00%"}};
    const Merit six = meritList(kOldYear, QStringLiteral("Class 6"));
    QCOMPARE(six.rows, asha);
    QCOMPARE(six.summary,
             QStringLiteral("Class Performance Summary → Total Students: 1 | Passed: 1 | Pass Ratio: 100.00%"));
    QCOMPARE(meritList(kOldYear, QStringLiteral("Class 7")).rows, (Rows{{"#1", "ADM-61", "Om", "100", "66.0", "66.00%"}}));
    reportcards console;
    QCOMPARE(reportCard(console, kOldYear, QStringLiteral("Class 6"), QStringLiteral("ADM-62")).students,
             QStringList{"ADM-62 - Asha [A]"});
    const Card om = reportCard(console, kOldYear, QStringLiteral("Class 7"), QStringLiteral("ADM-61"));
    QCOMPARE(om.students, QStringList{"ADM-61 - Om [A]"});
    QCOMPARE(om.rows, (Rows{{"E7", "English", "100", "33", "66.0", "B2"}}));
    QCOMPARE(om.status, QStringLiteral("Status: PASSED (B2)"));
    QCOMPARE(masterMarksheet(fixture, prompts, kOldYear, QStringLiteral("Class 6"), QStringLiteral("All Sections")),
             (QStringList{marksheetHeader(), "\"ADM-62\",\"2\",\"Asha\",\"A\",\"80.0\",\"75.0\",\"70.0\",\"-\","
                                             "\"225.0\",\"300.0\",\"75.00%\""}));
    QCOMPARE(masterMarksheet(fixture, prompts, kOldYear, QStringLiteral("Class 7"), QStringLiteral("All Sections")),
             (QStringList{"\"Admission No\",\"Roll No\",\"Student Name\",\"Section\",\"English\",\"Total Obtained\","
                          "\"Total Max Marks\",\"Percentage (%)\"",
                          "\"ADM-61\",\"\",\"Om\",\"A\",\"66.0\",\"66.0\",\"100.0\",\"66.00%\""}));

    // Class 6's sheet shows the marks left there, saying where he stands;
    // they are corrected, then cleared, as any other.
    marksentry sheet;
    QTableWidget *grid =
        loadSheet(&sheet, kOldYear, QStringLiteral("Class 6"), QStringLiteral("A"), QStringLiteral("E6 - English"));
    QVERIFY(grid);
    QCOMPARE(columnTexts(grid, 0), (QStringList{"ADM-62", "ADM-61"}));
    QCOMPARE(columnTexts(grid, 2), (QStringList{"2", ""}));
    QCOMPARE(columnTexts(grid, 3),
             (QStringList{"Asha", "Om (now in Class 7 - A; counted on no result of Class 6)"}));
    QCOMPARE(columnTexts(grid, 6), (QStringList{"80.0", "20.0"}));
    const QString omsEnglish = QStringLiteral("SELECT section_name, obtained_marks FROM marks_entry WHERE student_id = "
                                              "'ADM-61' AND class_name = 'Class 6' AND subject_name = 'English'");
    grid->item(1, 6)->setText(QStringLiteral("24"));
    child<QPushButton>(&sheet, "btnSaveMarks")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Marks saved successfully for 1 students."));
    QCOMPARE(fixture.rows(omsEnglish), (Rows{{"A", "24"}}));
    grid->item(1, 6)->setText(QString());
    child<QPushButton>(&sheet, "btnSaveMarks")->click();
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Marks saved successfully for 1 students."));
    QVERIFY(fixture.rows(omsEnglish).isEmpty());
    // Asha's mark and the class's results are as they were.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT obtained_marks FROM marks_entry WHERE student_id = 'ADM-62' AND "
                                           "subject_name = 'English'"))
                 .toDouble(),
             80.0);
    QCOMPARE(meritList(kOldYear, QStringLiteral("Class 6")).rows, asha);
}

void TestSchoolYears::everyReaderListsAStudentOnceAYear_data()
{
    QTest::addColumn<QStringList>("changes");
    // Each reader's rows, cells joined by "|": Class 6's merit list, report
    // card console and master marksheet (the header left out), Class 6's and
    // Class 7's English sheets (name, mark) and Class 7's merit list.
    QTest::addColumn<QStringList>("meritSix");
    QTest::addColumn<QStringList>("consoleSix");
    QTest::addColumn<QStringList>("marksheetSix");
    QTest::addColumn<QStringList>("sheetSix");
    QTest::addColumn<QStringList>("sheetSeven");
    QTest::addColumn<QStringList>("meritSeven");

    const QString asha = QStringLiteral("#1|ADM-62|Asha|300|225.0|75.00%");
    const QString ashaLine = QStringLiteral("\"ADM-62\",\"2\",\"Asha\",\"A\",\"80.0\",\"75.0\",\"70.0\",\"-\","
                                            "\"225.0\",\"300.0\",\"75.00%\"");
    const QString ashaSheet = QStringLiteral("Asha|80.0");
    // Corrected after the year: Class 7 is the class of his year, where he
    // also sat English.
    QTest::newRow("class corrected after the year")
        << QStringList{QStringLiteral("setPlace Class 7"),
                       QStringLiteral("INSERT INTO marks_entry (student_id, class_name, section_name, exam_type, "
                                      "subject_code, subject_name, max_marks, pass_marks, obtained_marks, "
                                      "academic_session) VALUES ('ADM-61', 'Class 7', 'A', 'Annual Exam', 'E7', "
                                      "'English', 100, 33, 66, '2025-2026')")}
        << QStringList{asha} << QStringList{"ADM-62 - Asha [A]"} << QStringList{ashaLine}
        << QStringList{ashaSheet, "Om (now in Class 7 - A; counted on no result of Class 6)|20.0"}
        << QStringList{"Om|66.0"} << QStringList{"#1|ADM-61|Om|100|66.0|66.00%"};
    // A student gone from the roll, or recorded in no class of the year,
    // stands where the marks are.
    const auto standsInClassSix = [&](const QString &name, const QString &words) {
        return QList<QStringList>{
            {asha, QStringLiteral("#2|ADM-61|%1|300|65.0|21.67%").arg(name)},
            // By name; a student without an admission row has none, and comes first.
            name == QLatin1String("Om")
                ? QStringList{"ADM-62 - Asha [A]", QStringLiteral("ADM-61 - %1 [A]").arg(name)}
                : QStringList{QStringLiteral("ADM-61 - %1 [A]").arg(name), "ADM-62 - Asha [A]"},
            {ashaLine, QStringLiteral("\"ADM-61\",\"\",\"%1\",\"A\",\"20.0\",\"20.0\",\"25.0\",\"-\",\"65.0\","
                                      "\"300.0\",\"21.67%\"")
                           .arg(name)},
            {ashaSheet, QStringLiteral("%1 (%2; counted on the results of Class 6)|20.0").arg(name, words)}};
    };
    for (const auto &[row, change, name, words] :
         {std::tuple{"deleted from the roll", "DELETE FROM student_admissions WHERE admission_no = 'ADM-61'",
                     "Unknown Student", "no longer on the school's roll"},
          std::tuple{"no record of the year",
                     "DELETE FROM student_sessions WHERE admission_no = 'ADM-61' AND academic_session = '2025-2026'",
                     "Om", "no longer recorded in any class of 2025-2026"},
          std::tuple{"record of the year without a class",
                     "UPDATE student_sessions SET class_name = '' WHERE admission_no = 'ADM-61' AND "
                     "academic_session = '2025-2026'",
                     "Om", "no longer recorded in any class of 2025-2026"}}) {
        const QList<QStringList> readers = standsInClassSix(QLatin1String(name), QLatin1String(words));
        QTest::newRow(row) << QStringList{QLatin1String(change)} << readers.at(0) << readers.at(1) << readers.at(2)
                           << readers.at(3) << QStringList() << QStringList();
    }
}

void TestSchoolYears::everyReaderListsAStudentOnceAYear()
{
    QFETCH(QStringList, changes);
    QFETCH(QStringList, meritSix);
    QFETCH(QStringList, consoleSix);
    QFETCH(QStringList, marksheetSix);
    QFETCH(QStringList, sheetSix);
    QFETCH(QStringList, sheetSeven);
    QFETCH(QStringList, meritSeven);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    addSubject(fixture, QStringLiteral("Class 7"), QStringLiteral("E7"), QStringLiteral("English"));
    // Om and Asha sat Class 6 in 2025-2026 (Om 20, 20, 25; Asha 80, 75, 70)
    // and are in Class 7 of 2026-2027 now.
    const QList<std::tuple<const char *, const char *, double>> papers{
        {"E6", "English", 20}, {"H6", "Hindi", 20}, {"M6", "Mathematics", 25},
        {"E6", "English", 80}, {"H6", "Hindi", 75}, {"M6", "Mathematics", 70}};
    for (int i = 0; i < papers.size(); ++i) {
        const auto &[code, subject, obtained] = papers.at(i);
        addMark(fixture, i < 3 ? QStringLiteral("ADM-61") : QStringLiteral("ADM-62"), QStringLiteral("Class 6"),
                QStringLiteral("A"), kExam, QLatin1String(code), QLatin1String(subject), 100, 33, obtained, kOldYear);
    }
    inNewYear();
    QVERIFY(fixture.exec(QStringLiteral("UPDATE student_admissions SET session = ?, class = 'Class 7'"), {kNewYear}));
    for (const QString &change : changes) {
        if (change.startsWith(QLatin1String("setPlace "))) {
            QString error;
            QVERIFY2(SessionMove::setPlace(fixture.db(), QStringLiteral("ADM-61"), kOldYear, change.mid(9),
                                           QStringLiteral("A"), QStringLiteral("1"), &error),
                     qPrintable(error));
        } else {
            QVERIFY(fixture.exec(change));
        }
    }

    const auto joined = [](const Rows &rows) {
        QStringList lines;
        for (const QStringList &row : rows)
            lines << row.join(QLatin1Char('|'));
        return lines;
    };
    QCOMPARE(joined(meritList(kOldYear, QStringLiteral("Class 6")).rows), meritSix);
    reportcards console;
    QCOMPARE(reportCard(console, kOldYear, QStringLiteral("Class 6"), QStringLiteral("ADM-62")).students, consoleSix);
    QCOMPARE(masterMarksheet(fixture, prompts, kOldYear, QStringLiteral("Class 6"), QStringLiteral("All Sections")),
             QStringList{marksheetHeader()} + marksheetSix);
    QCOMPARE(sheetLines(kOldYear, QStringLiteral("Class 6"), QStringLiteral("A"), QStringLiteral("E6 - English")),
             sheetSix);
    QCOMPARE(sheetLines(kOldYear, QStringLiteral("Class 7"), QStringLiteral("A"), QStringLiteral("E7 - English")),
             sheetSeven);
    QCOMPARE(joined(meritList(kOldYear, QStringLiteral("Class 7")).rows), meritSeven);
}

void TestSchoolYears::olderFilesMarksPlacedInTheirYear()
{
    TestDatabase fixture;
    addSchool(fixture);
    // The file as an earlier version kept it: marks without a session, keyed
    // by their section, and the school working in 2025-2026 in June.
    makeEarlierMarksTable(fixture);
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO institution_profile (id, inst_name, current_session) "
                                        "VALUES (1, 'Meridale', ?)"),
                         {kOldYear}));
    const auto oldMark = [&](int id, const char *student, const char *section, const char *subject, double obtained) {
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO marks_entry (id, student_id, class_name, section_name, "
                                            "exam_type, subject_code, subject_name, max_marks, pass_marks, "
                                            "obtained_marks) VALUES (?, ?, 'Class 6', ?, ?, ?, ?, 100, 33, ?)"),
                             {id, QLatin1String(student), QLatin1String(section), kExam,
                              QString::fromLatin1(subject).left(1) + QStringLiteral("6"), QLatin1String(subject),
                              obtained}));
    };
    // Om's English twice: under his own section, then under "All Sections".
    oldMark(1, "ADM-61", "A", "English", 20);
    oldMark(2, "ADM-61", "All Sections", "English", 35);
    // Asha's Hindi twice, neither under her own section: the later one.
    oldMark(3, "ADM-62", "B", "Hindi", 60);
    oldMark(4, "ADM-62", "All Sections", "Hindi", 65);
    oldMark(7, "ADM-61", "A", "Mathematics", 25);
    QVERIFY(fixture.exec(QStringLiteral("DELETE FROM marks_entry WHERE id = 7")));
    oldMark(5, "ADM-61", "A", "Mathematics", 25);
    const int before = fixture.count(QStringLiteral("marks_entry"));

    // A backup of that version restores: nothing in it is foreign.
    bool read = false;
    QCOMPARE(DatabaseMaintenance::foreignSchemaObjects(fixture.db(), &read), QStringList());
    QVERIFY(read);
    QVERIFY(MarksSessions::recordsNeeded(fixture.db()));

    inNewYear();
    ScriptedPrompts prompts;
    const std::unique_ptr<MainWindow> window = startTheProgram();
    QVERIFY2(window, qPrintable(prompts.lastMessage().text));
    // Both students sit Class 6 still: every row stays in the file's year, and
    // the start says so; then, in the new year, it asks to move the profile on
    // (left as it is).
    QCOMPARE(prompts.messageTitles(), (QStringList{QStringLiteral("Marks Placed in Their Years"),
                                                   QStringLiteral("Academic Session Ended")}));
    QVERIFY2(prompts.messages().constFirst().text.contains(QStringLiteral(":\n\n2025-2026: 3 rows\n\n")),
             qPrintable(prompts.messages().constFirst().text));

    // Every row is in the year the file was on; of each pair the one the
    // master marksheet took stays, the other is kept aside with every value.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT setting_value FROM app_settings WHERE setting_key = ?"),
                            {QLatin1String(MarksSessions::kFirstSessionKey)})
                 .toString(),
             kOldYear);
    QCOMPARE(fixture.rows(QStringLiteral("SELECT id, student_id, section_name, subject_code, subject_name, "
                                         "obtained_marks, academic_session FROM marks_entry ORDER BY id")),
             (Rows{{"1", "ADM-61", "A", "E6", "English", "20", kOldYear},
                   {"4", "ADM-62", "All Sections", "H6", "Hindi", "65", kOldYear},
                   {"5", "ADM-61", "A", "M6", "Mathematics", "25", kOldYear}}));
    QCOMPARE(fixture.rows(QStringLiteral("SELECT marks_id, student_id, class_name, section_name, exam_type, "
                                         "subject_code, subject_name, max_marks, pass_marks, obtained_marks, "
                                         "academic_session FROM marks_entry_set_aside ORDER BY marks_id")),
             (Rows{{"2", "ADM-61", "Class 6", "All Sections", kExam, "E6", "English", "100", "33", "35", kOldYear},
                   {"3", "ADM-62", "Class 6", "B", kExam, "H6", "Hindi", "100", "33", "60", kOldYear}}));
    QCOMPARE(fixture.count(QStringLiteral("marks_entry")) + fixture.count(QStringLiteral("marks_entry_set_aside")),
             before);
    // The numbers given stay given.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO marks_entry (student_id, class_name, exam_type, subject_name, "
                                        "academic_session) VALUES ('ADM-62', 'Class 6', ?, 'Tamil', ?)"),
                         {kExam, kOldYear}));
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT MAX(id) FROM marks_entry")).toInt(), 8);
    QVERIFY(fixture.exec(QStringLiteral("DELETE FROM marks_entry WHERE id = 8")));

    // The readers of that year show what the master marksheet showed.
    QCOMPARE(masterMarksheet(fixture, prompts, kOldYear, QStringLiteral("Class 6"), QStringLiteral("All Sections")),
             (QStringList{marksheetHeader(),
                          "\"ADM-61\",\"1\",\"Om\",\"A\",\"20.0\",\"-\",\"25.0\",\"-\",\"45.0\",\"200.0\",\"22.50%\"",
                          "\"ADM-62\",\"2\",\"Asha\",\"A\",\"-\",\"65.0\",\"-\",\"-\",\"65.0\",\"100.0\",\"65.00%\""}));

    // A row written without a session since belongs to the same year, and
    // the next start finds nothing to do.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO marks_entry (student_id, class_name, section_name, exam_type, "
                                        "subject_code, subject_name, max_marks, pass_marks, obtained_marks) VALUES "
                                        "('ADM-62', 'Class 6', 'A', ?, 'T6', 'Tamil', 100, 33, 58)"),
                         {kExam}));
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT academic_session FROM marks_entry WHERE subject_name = 'Tamil'"))
                 .toString(),
             kOldYear);
    QVERIFY(!MarksSessions::recordsNeeded(fixture.db()));
    QCOMPARE(DatabaseMaintenance::foreignSchemaObjects(fixture.db()), QStringList());
}

void TestSchoolYears::olderFilesEarlierYearsPlacedByTheClasses()
{
    TestDatabase fixture;
    // A file an earlier version kept, upgraded on 1 October 2026: Classes 5
    // to 8 in that order, the students where they sit now, and the marks of
    // earlier years without a session.
    Clock::setNow(QDateTime(QDate(2026, 10, 1), QTime(10, 0)));
    for (const QString &cls : {QStringLiteral("Class 5"), QStringLiteral("Class 6"), QStringLiteral("Class 7"),
                               QStringLiteral("Class 8")})
        addClass(fixture, cls, cls.right(1));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO institution_profile (id, inst_name, current_session) "
                                        "VALUES (1, 'Meridale', ?)"),
                         {kNewYear}));
    const QList<QStringList> students{{"ADM-61", "Om", "Class 6"},   {"ADM-62", "Asha", "Class 7"},
                                      {"ADM-63", "Ravi", "Class 8"}, {"ADM-64", "Lila", "Class 6"},
                                      {"ADM-66", "Dev", "Class 8"},  {"ADM-67", "Kiran", "Class 7"}};
    for (const QStringList &student : students)
        addStudent(fixture, student.at(0), student.at(2), QStringLiteral("A"), student.at(0).right(1), student.at(1),
                   kNewYear);
    // The record of Dev's years, kept before the marks kept theirs: Class 6
    // in 2023-2024.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO student_sessions (admission_no, academic_session, class_name, "
                                        "section_name, roll_no) VALUES ('ADM-66', '2023-2024', 'Class 6', 'A', '6')")));
    makeEarlierMarksTable(fixture);
    // Each row: student, class, subject, marks, and the session it belongs to.
    const QList<QStringList> rows{
        // Om repeats Class 6: nothing tells his two years of it apart.
        {"ADM-61", "Class 6", "English", "20", kNewYear},
        {"ADM-61", "Class 6", "Hindi", "20", kNewYear},
        // Asha sat Class 6, one class before her present one: last year.
        {"ADM-62", "Class 6", "English", "80", kOldYear},
        {"ADM-62", "Class 6", "Hindi", "75", kOldYear},
        // Ravi: one class before, then two.
        {"ADM-63", "Class 7", "English", "60", kOldYear},
        {"ADM-63", "Class 6", "English", "55", "2024-2025"},
        // Lila's Class 7 comes after her present class: the year before.
        {"ADM-64", "Class 7", "English", "40", kOldYear},
        // Dev's record tells his year in Class 6, earlier than the order would.
        {"ADM-66", "Class 6", "English", "90", "2023-2024"},
        // A class no longer in the list: the year before.
        {"ADM-67", "Class 4", "English", "50", kOldYear},
        // A student no longer on the roll: his row stays.
        {"ADM-65", "Class 5", "English", "30", kNewYear},
    };
    for (const QStringList &row : rows)
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO marks_entry (student_id, class_name, section_name, exam_type, "
                                            "subject_code, subject_name, max_marks, pass_marks, obtained_marks) "
                                            "VALUES (?, ?, 'A', ?, ?, ?, 100, 33, ?)"),
                             {row.at(0), row.at(1), kExam, row.at(2).left(1), row.at(2), row.at(3).toDouble()}));

    ScriptedPrompts prompts;
    {
        const std::unique_ptr<MainWindow> window = startTheProgram();
        QVERIFY(window);
    }
    for (const QStringList &row : rows)
        QVERIFY2(fixture.scalar(QStringLiteral("SELECT academic_session FROM marks_entry WHERE student_id = ? AND "
                                               "class_name = ? AND subject_name = ?"),
                                {row.at(0), row.at(1), row.at(2)})
                         .toString()
                     == row.at(4),
                 qPrintable(row.join(QLatin1Char(' '))));
    // Said once, how many rows went where and by what rule.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Marks Placed in Their Years")});
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Information);
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("The marks an earlier version of the program kept carried no school year. Each row has "
                            "now been placed in one:\n\n2026-2027: 3 rows\n2025-2026: 5 rows\n2024-2025: 1 row\n"
                            "2023-2024: 1 row\n\nA row of a class the student no longer sits went to the latest "
                            "earlier year the student's record shows in that class; failing that, by the order of the "
                            "classes, to the year before 2026-2027 for the class before the student's present one, "
                            "two years before for two classes before, and so on; failing that, to the year before "
                            "2026-2027. Rows of the class a student sits now, and of students no longer on the roll, "
                            "stay in 2026-2027."));
    prompts.clear();
    {
        const std::unique_ptr<MainWindow> window = startTheProgram();
        QVERIFY(window);
    }
    QVERIFY(prompts.messages().isEmpty());
    // The marks record no class of a year: the record of the students' years
    // (and with it what each year owes) is as it was.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT admission_no, academic_session FROM student_sessions WHERE "
                                         "academic_session <> ?"),
                          {kNewYear}),
             (Rows{{"ADM-66", "2023-2024"}}));

    // This year's Class 6 list no longer ranks Asha on last year's marks;
    // last year's and the years before rank theirs.
    QCOMPARE(meritList(kNewYear, QStringLiteral("Class 6")).rows,
             (Rows{{"#1", "ADM-61", "Om", "200", "40.0", "20.00%"}}));
    const Merit lastYear = meritList(kOldYear, QStringLiteral("Class 6"));
    QCOMPARE(lastYear.rows, (Rows{{"#1", "ADM-62", "Asha", "200", "155.0", "77.50%"}}));
    QCOMPARE(lastYear.summary,
             QStringLiteral("Class Performance Summary → Total Students: 1 | Passed: 1 | Pass Ratio: 100.00%"));
    QCOMPARE(meritList(kOldYear, QStringLiteral("Class 7")).rows,
             (Rows{{"#1", "ADM-63", "Ravi", "100", "60.0", "60.00%"}, {"#2", "ADM-64", "Lila", "100", "40.0", "40.00%"}}));
    QCOMPARE(meritList(QStringLiteral("2024-2025"), QStringLiteral("Class 6")).rows,
             (Rows{{"#1", "ADM-63", "Ravi", "100", "55.0", "55.00%"}}));
    QCOMPARE(meritList(QStringLiteral("2023-2024"), QStringLiteral("Class 6")).rows,
             (Rows{{"#1", "ADM-66", "Dev", "100", "90.0", "90.00%"}}));
}

void TestSchoolYears::olderFilesLeaverPlacedFromHerOwnYear_data()
{
    QTest::addColumn<QString>("recordSession");
    // Earlier years of her record, "session:class", besides the one her
    // admission row writes.
    QTest::addColumn<QStringList>("years");
    QTest::addColumn<QString>("class6Session");
    QTest::addColumn<QString>("class5Session");
    QTest::addColumn<bool>("ownYearTold");

    QTest::newRow("leaver of 2024-2025") << QStringLiteral("2024-2025") << QStringList() << QStringLiteral("2024-2025")
                                         << QStringLiteral("2023-2024") << true;
    QTest::newRow("leaver whose years record her Class 5")
        << QStringLiteral("2024-2025") << QStringList{QStringLiteral("2021-2022:Class 5")}
        << QStringLiteral("2024-2025") << QStringLiteral("2021-2022") << true;
    // A year after the one she left in cannot be hers.
    QTest::newRow("leaver with a Class 5 year after she left")
        << QStringLiteral("2024-2025")
        << QStringList{QStringLiteral("2021-2022:Class 5"), QStringLiteral("2025-2026:Class 5")}
        << QStringLiteral("2024-2025") << QStringLiteral("2021-2022") << true;
    QTest::newRow("record of the upgrade's year") << kNewYear << QStringList() << kNewYear << kOldYear << false;
    QTest::newRow("record naming no session") << QString() << QStringList() << kNewYear << kOldYear << false;
    QTest::newRow("record naming no years") << QStringLiteral("2024") << QStringList() << kNewYear << kOldYear << false;
    QTest::newRow("record of a later year") << QStringLiteral("2027-2028") << QStringList() << kNewYear << kOldYear
                                            << false;
}

void TestSchoolYears::olderFilesLeaverPlacedFromHerOwnYear()
{
    QFETCH(QString, recordSession);
    QFETCH(QStringList, years);
    QFETCH(QString, class6Session);
    QFETCH(QString, class5Session);
    QFETCH(bool, ownYearTold);

    TestDatabase fixture;
    // An older file upgraded on 1 October 2026, the profile on 2026-2027:
    // Om sits Class 6 this year; Mira's record holds Class 6 of the year it
    // names (a leaver kept on the roll for her certificate). Each has a
    // Class 6 and a Class 5 row without a session.
    Clock::setNow(QDateTime(QDate(2026, 10, 1), QTime(10, 0)));
    for (const QString &cls : {QStringLiteral("Class 5"), QStringLiteral("Class 6"), QStringLiteral("Class 7")})
        addClass(fixture, cls, cls.right(1));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO institution_profile (id, inst_name, current_session) "
                                        "VALUES (1, 'Meridale', ?)"),
                         {kNewYear}));
    addStudent(fixture, QStringLiteral("ADM-61"), QStringLiteral("Class 6"), QStringLiteral("A"), QStringLiteral("1"),
               QStringLiteral("Om"), kNewYear);
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, class, section, roll_no, "
                                        "student_name, session) VALUES ('ADM-68', 'Class 6', 'A', '8', 'Mira', ?)"),
                         {recordSession}));
    for (const QString &year : years)
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO student_sessions (admission_no, academic_session, class_name, "
                                            "section_name, roll_no) VALUES ('ADM-68', ?, ?, 'A', '8')"),
                             {year.section(QLatin1Char(':'), 0, 0), year.section(QLatin1Char(':'), 1)}));
    makeEarlierMarksTable(fixture);
    const QList<QStringList> rows{{"ADM-61", "Class 6", "20", kNewYear},
                                  {"ADM-61", "Class 5", "60", kOldYear},
                                  {"ADM-68", "Class 6", "95", class6Session},
                                  {"ADM-68", "Class 5", "70", class5Session}};
    for (const QStringList &row : rows)
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO marks_entry (student_id, class_name, section_name, exam_type, "
                                            "subject_code, subject_name, max_marks, pass_marks, obtained_marks) "
                                            "VALUES (?, ?, 'A', ?, 'E', 'English', 100, 33, ?)"),
                             {row.at(0), row.at(1), kExam, row.at(2).toDouble()}));

    ScriptedPrompts prompts;
    {
        const std::unique_ptr<MainWindow> window = startTheProgram();
        QVERIFY(window);
    }
    for (const QStringList &row : rows)
        QCOMPARE(fixture.scalar(QStringLiteral("SELECT academic_session FROM marks_entry WHERE student_id = ? AND "
                                               "class_name = ?"),
                                {row.at(0), row.at(1)})
                     .toString(),
                 row.at(3));

    // The note counts the rows of each year it placed them in, and says a
    // student's own year was taken only when one was.
    QCOMPARE(prompts.messageTitles(), QStringList{QStringLiteral("Marks Placed in Their Years")});
    QMap<QString, int> placed;
    for (const QStringList &row : rows)
        ++placed[row.at(3)];
    QStringList lines;
    for (auto it = placed.cbegin(); it != placed.cend(); ++it)
        lines.prepend(QStringLiteral("%1: %2 %3").arg(it.key()).arg(it.value()).arg(it.value() == 1 ? "row" : "rows"));
    const QString note = prompts.lastMessage().text;
    QVERIFY2(note.contains(QStringLiteral(":\n\n%1\n\n").arg(lines.join(QLatin1Char('\n')))), qPrintable(note));
    QCOMPARE(note.endsWith(QStringLiteral(" A student whose record names an earlier year than 2026-2027 (one who "
                                          "left then and is kept on the roll) was placed from that year instead: the "
                                          "rows of the class the record holds stay in it, and earlier classes count "
                                          "back from it.")),
             ownYearTold);

    // This year's Class 6 list ranks her only when her row is this year's;
    // the year her row is in ranks her on it.
    const Rows om{{"#1", "ADM-61", "Om", "100", "20.0", "20.00%"}};
    const Rows mira{{"#1", "ADM-68", "Mira", "100", "95.0", "95.00%"}};
    const Merit thisYear = meritList(kNewYear, QStringLiteral("Class 6"));
    if (class6Session == kNewYear) {
        QCOMPARE(thisYear.rows, (Rows{mira.constFirst(), {"#2", "ADM-61", "Om", "100", "20.0", "20.00%"}}));
    } else {
        QCOMPARE(thisYear.rows, om);
        QCOMPARE(thisYear.summary,
                 QStringLiteral("Class Performance Summary → Total Students: 1 | Passed: 0 | Pass Ratio: 0.00%"));
        QCOMPARE(meritList(class6Session, QStringLiteral("Class 6")).rows, mira);
    }
    if (class5Session != kOldYear)
        QCOMPARE(meritList(class5Session, QStringLiteral("Class 5")).rows,
                 (Rows{{"#1", "ADM-68", "Mira", "100", "70.0", "70.00%"}}));
}

void TestSchoolYears::movedAndDeletedSubjectsStayOnLastYearsMarksheet()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    addStudent(fixture, QStringLiteral("ADM-63"), QStringLiteral("Class 6"), QStringLiteral("A"), QStringLiteral("3"),
               QStringLiteral("Bala"), kOldYear);
    // Bala: English 50, Mathematics 20 (below its pass marks); Asha and Om
    // also sit Hindi.
    const QList<QPair<QString, QHash<QString, QString>>> sheets{
        {QStringLiteral("E6 - English"), {{"ADM-61", "20"}, {"ADM-62", "80"}, {"ADM-63", "50"}}},
        {QStringLiteral("H6 - Hindi"), {{"ADM-61", "20"}, {"ADM-62", "75"}}},
        {QStringLiteral("M6 - Mathematics"), {{"ADM-61", "25"}, {"ADM-62", "70"}, {"ADM-63", "20"}}},
    };
    for (const auto &[subject, marks] : sheets)
        typeSheet(prompts, kOldYear, QStringLiteral("Class 6"), QStringLiteral("A"), subject, marks);

    // For the new year Mathematics moves to Class 7 and Hindi is dropped.
    inNewYear();
    changeSubject(prompts, QStringLiteral("M6"), QStringLiteral("Class 7"), QStringLiteral("Mathematics"),
                  QStringLiteral("M6"));
    changeSubject(prompts, QStringLiteral("H6"), QString(), QString(), QString());

    // Last year's marksheet keeps the papers of that year, and each
    // student's figures are the card's.
    const QStringList sheet =
        masterMarksheet(fixture, prompts, kOldYear, QStringLiteral("Class 6"), QStringLiteral("All Sections"));
    QCOMPARE(sheet,
             (QStringList{marksheetHeader(),
                          "\"ADM-61\",\"1\",\"Om\",\"A\",\"20.0\",\"20.0\",\"25.0\",\"-\",\"65.0\",\"300.0\",\"21.67%\"",
                          "\"ADM-62\",\"2\",\"Asha\",\"A\",\"80.0\",\"75.0\",\"70.0\",\"-\",\"225.0\",\"300.0\","
                          "\"75.00%\"",
                          "\"ADM-63\",\"3\",\"Bala\",\"A\",\"50.0\",\"-\",\"20.0\",\"-\",\"70.0\",\"200.0\","
                          "\"35.00%\""}));
    reportcards console;
    const Card bala = reportCard(console, kOldYear, QStringLiteral("Class 6"), QStringLiteral("ADM-63"));
    QCOMPARE(bala.rows, (Rows{{"E6", "English", "100", "33", "50.0", "C2"},
                              {"M6", "Mathematics", "100", "33", "20.0", "E (Detained)"}}));
    QCOMPARE(bala.totals, QStringLiteral("Total → Max: 200 | Scored: 70.0 | Percentage: 35.00%"));
    QCOMPARE(bala.status, QStringLiteral("Status: DETAINED / FAILED"));
    QCOMPARE(reportCard(console, kOldYear, QStringLiteral("Class 6"), QStringLiteral("ADM-61")).totals,
             QStringLiteral("Total → Max: 300 | Scored: 65.0 | Percentage: 21.67%"));
    QCOMPARE(reportCard(console, kOldYear, QStringLiteral("Class 6"), QStringLiteral("ADM-62")).totals,
             QStringLiteral("Total → Max: 300 | Scored: 225.0 | Percentage: 75.00%"));
    QCOMPARE(meritList(kOldYear, QStringLiteral("Class 6")).summary,
             QStringLiteral("Class Performance Summary → Total Students: 3 | Passed: 1 | Pass Ratio: 33.33%"));

    // The new year's Class 6 sheet has the subjects the class has now.
    QCOMPARE(masterMarksheet(fixture, prompts, kNewYear, QStringLiteral("Class 6"), QStringLiteral("All Sections")),
             QStringList{"\"Admission No\",\"Roll No\",\"Student Name\",\"Section\",\"English\",\"Tamil\","
                         "\"Total Obtained\",\"Total Max Marks\",\"Percentage (%)\""});
}

void TestSchoolYears::studentMovedOutWhileTheSheetIsOpen()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    addStudent(fixture, QStringLiteral("ADM-63"), QStringLiteral("Class 6"), QStringLiteral("A"), QStringLiteral("3"),
               QStringLiteral("Bala"), kOldYear);
    typeSheet(prompts, kOldYear, QStringLiteral("Class 6"), QStringLiteral("A"), QStringLiteral("E6 - English"),
              {{"ADM-61", "20"}, {"ADM-62", "80"}, {"ADM-63", "50"}});

    // The English sheet of Class 6 A is open at one desk...
    marksentry sheet;
    QTableWidget *grid =
        loadSheet(&sheet, kOldYear, QStringLiteral("Class 6"), QStringLiteral("A"), QStringLiteral("E6 - English"));
    QVERIFY(grid);
    QCOMPARE(columnTexts(grid, 0), (QStringList{"ADM-61", "ADM-62", "ADM-63"}));

    sheet.show();
    // ... while the office moves Om to Class 7 and Asha to section B.
    correctOnTheForm(prompts, QStringLiteral("ADM-61"), QStringLiteral("Class 7"), QStringLiteral("A"));
    correctOnTheForm(prompts, QStringLiteral("ADM-62"), QStringLiteral("Class 6"), QStringLiteral("B"));

    // Every row is corrected and saved.
    grid->item(0, 6)->setText(QStringLiteral("22"));
    grid->item(1, 6)->setText(QStringLiteral("82"));
    grid->item(2, 6)->setText(QStringLiteral("52"));
    child<QPushButton>(&sheet, "btnSaveMarks")->click();
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Students Moved"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Marks saved successfully for 2 students.\n\n1 rows were not stored: the student was moved "
                            "out of Class 6 after this sheet was loaded, and a mark of the class is stored only for a "
                            "student of it. The marks on file stay as they were; the typed marks stay on the sheet.\n"
                            "Row 1 (ADM-61): now in Class 7 - A"));
    // Om's paper of Class 6 is as it was; Asha's is stored under her section now.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT student_id, class_name, section_name, obtained_marks FROM marks_entry "
                                         "ORDER BY student_id")),
             (Rows{{"ADM-61", "Class 6", "A", "20"}, {"ADM-62", "Class 6", "B", "82"}, {"ADM-63", "Class 6", "A", "52"}}));
    // The mark typed for Om is still there, and not given up unasked.
    QCOMPARE(columnTexts(grid, 6), (QStringList{"22", "82", "52"}));
    prompts.answerButton(QMessageBox::No);
    QVERIFY(!sheet.close());
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Unsaved Marks"));
    QVERIFY(prompts.lastMessage().text.startsWith(QStringLiteral("The mark typed for 1 student ")));
}

void TestSchoolYears::studentMovedOutSaysWhereNow_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("words");
    QTest::newRow("another class, no section")
        << "UPDATE student_admissions SET class = 'Class 7', section = '' WHERE admission_no = 'ADM-61'"
        << "Row 1 (ADM-61): now in Class 7";
    QTest::newRow("out of the year") << "DELETE FROM student_sessions WHERE admission_no = 'ADM-61'"
                                     << "Row 1 (ADM-61): no longer recorded in any class of 2025-2026";
    QTest::newRow("deleted") << "DELETE FROM student_admissions WHERE admission_no = 'ADM-61'"
                             << "Row 1 (ADM-61): no longer on the school's roll";
}

void TestSchoolYears::studentMovedOutSaysWhereNow()
{
    QFETCH(QString, change);
    QFETCH(QString, words);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    addMark(fixture, QStringLiteral("ADM-61"), QStringLiteral("Class 6"), QStringLiteral("A"), kExam,
            QStringLiteral("E6"), QStringLiteral("English"), 100, 33, 20, kOldYear);
    marksentry sheet;
    QTableWidget *grid = loadSheet(&sheet, kOldYear, QStringLiteral("Class 6"), QStringLiteral("All Sections"),
                                   QStringLiteral("E6 - English"));
    QVERIFY(grid);
    QCOMPARE(columnTexts(grid, 0), (QStringList{"ADM-61", "ADM-62"}));
    QVERIFY(fixture.exec(change));

    // Erasing his mark is refused like typing one.
    grid->item(0, 6)->setText(QString());
    child<QPushButton>(&sheet, "btnSaveMarks")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Students Moved"));
    QVERIFY2(prompts.lastMessage().text.endsWith(QLatin1Char('\n') + words), qPrintable(prompts.lastMessage().text));
    QVERIFY(!prompts.lastMessage().text.contains(QStringLiteral("another desk")));
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT obtained_marks FROM marks_entry")).toDouble(), 20.0);
}

void TestSchoolYears::subjectChangedWhileTheSheetIsOpen_data()
{
    QTest::addColumn<QString>("className");   // empty: the subject is deleted
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("renamed") << "Class 6" << "Hindi Literature" << "H6" << "Success"
                             << "Marks saved successfully for 2 students.\n\nThe subject was renamed after this sheet "
                                "was loaded; the marks were stored under its name now, \"H6 - Hindi Literature\".";
    QTest::newRow("renamed with a new code")
        << "Class 6" << "Hindi Literature" << "HL6" << "Success"
        << "Marks saved successfully for 2 students.\n\nThe subject was renamed after this sheet was loaded; the marks "
           "were stored under its name now, \"HL6 - Hindi Literature\".";
    QTest::newRow("moved to another class")
        << "Class 7" << "Hindi" << "H6" << "Subject Changed"
        << "The subject \"H6 - Hindi\" was moved to Class 7 after this sheet was loaded.\n\nNo mark was stored: the "
           "marks of Class 6 are stored only under one of its subjects. The typed marks stay on the sheet.";
    QTest::newRow("deleted") << "" << "" << "" << "Subject Changed"
                             << "The subject \"H6 - Hindi\" is no longer in the subject list of Class 6: it was "
                                "deleted after this sheet was loaded.\n\nNo mark was stored: the marks of Class 6 are "
                                "stored only under one of its subjects. The typed marks stay on the sheet.";
}

void TestSchoolYears::subjectChangedWhileTheSheetIsOpen()
{
    QFETCH(QString, className);
    QFETCH(QString, name);
    QFETCH(QString, code);
    QFETCH(QString, title);
    QFETCH(QString, text);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    addMark(fixture, QStringLiteral("ADM-61"), QStringLiteral("Class 6"), QStringLiteral("A"), kExam,
            QStringLiteral("H6"), QStringLiteral("Hindi"), 100, 33, 61, kOldYear);

    // One desk has the Hindi sheet open: Om's 61 on file, Asha's empty.
    marksentry sheet;
    QTableWidget *grid =
        loadSheet(&sheet, kOldYear, QStringLiteral("Class 6"), QStringLiteral("A"), QStringLiteral("H6 - Hindi"));
    QVERIFY(grid);
    QCOMPARE(columnTexts(grid, 6), (QStringList{"61.0", QString()}));

    // Another desk changes the subject.
    changeSubject(prompts, QStringLiteral("H6"), className, name, code);
    const Rows before = fixture.rows(QStringLiteral("SELECT * FROM marks_entry ORDER BY id"));

    grid->item(0, 6)->setText(QStringLiteral("63"));
    grid->item(1, 6)->setText(QStringLiteral("77"));
    child<QPushButton>(&sheet, "btnSaveMarks")->click();
    QCOMPARE(prompts.lastMessage().title, title);
    QCOMPARE(prompts.lastMessage().text, text);
    // No mark is stored under a name no subject of the class has.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT COUNT(*) FROM marks_entry m WHERE obtained_marks IN (63, 77) AND "
                                           "NOT EXISTS (SELECT 1 FROM subjects s WHERE s.class_name = m.class_name "
                                           "AND s.subject_name = m.subject_name AND s.subject_code = m.subject_code)"))
                 .toInt(),
             0);
    if (title == QLatin1String("Subject Changed")) {
        QCOMPARE(fixture.rows(QStringLiteral("SELECT * FROM marks_entry ORDER BY id")), before);
        return;
    }
    // Renamed: both marks under the subject as it stands, one row each, and
    // the sheet now names it so; saving again is no change from elsewhere.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT student_id, subject_code, subject_name, obtained_marks FROM "
                                         "marks_entry ORDER BY student_id")),
             (Rows{{"ADM-61", code, name, "63"}, {"ADM-62", code, name, "77"}}));
    QCOMPARE(child<QComboBox>(&sheet, "cmbSubject")->currentText(), code + QStringLiteral(" - ") + name);
    grid->item(1, 6)->setText(QStringLiteral("78"));
    child<QPushButton>(&sheet, "btnSaveMarks")->click();
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Marks saved successfully for 1 students."));
}

QTEST_MAIN(TestSchoolYears)
#include "tst_schoolyears.moc"
