// The class master marksheet export: the file byte for byte, its scope, its totals and what it reports.
#include "examstestutil.h"
#include "exams/marksentry.h"
#include "exams/mastermarksheet.h"
#include "support/scriptedprompts.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

using namespace ExamsTest;

// Tests the class master marksheet export by driving a real marksentry window through Screen. Each
// test builds its own TestDatabase. ScriptedPrompts answers the save dialog with answerFile and
// records every dialog and message box for the checks.
class TestMarksheetExport : public QObject
{
    Q_OBJECT

private slots:
    void fileHoldsEveryStudentAgainstEverySubject();
    void scopeFollowsTheSectionBox_data();
    void scopeFollowsTheSectionBox();
    void subjectsSharingANameCountTheirMarkOnce();
    void markStoredUnderTwoSectionsTakesTheStudentsOwn();
    void absentSubjectsShowABAndCountTheirMaximum_data();
    void absentSubjectsShowABAndCountTheirMaximum();
    void emptyClassesLeaveShortFiles_data();
    void emptyClassesLeaveShortFiles();
    void exportNeedsClassAndExam();
    void cancelledDialogWritesNothing();
    void unwritableFileReported();
    void failedReadWritesNothing_data();
    void failedReadWritesNothing();

private:
    // Wraps one marksentry window and its three filter boxes, so a test can pick a class, a
    // section and an exam by their visible text and press export.
    struct Screen
    {
        marksentry window;
        // Members are set up in declaration order, so window already exists when these child
        // lookups by object name run.
        QComboBox *classes = child<QComboBox>(&window, "cmbClass");
        QComboBox *sections = child<QComboBox>(&window, "cmbSection");
        QComboBox *exams = child<QComboBox>(&window, "cmbExamType");

        // The boxes are empty until loadFilterCombos fills them, and choose can only pick an entry
        // that is already there.
        Screen() { window.loadFilterCombos(); }
        void exportFor(const QString &className, const QString &section, const QString &exam)
        {
            QVERIFY(choose(classes, className));
            // An empty section leaves the box as loadFilterCombos left it;
            // emptyClassesLeaveShortFiles expects that state to give "All Sections" in the title
            // line.
            if (!section.isEmpty())
                QVERIFY(choose(sections, section));
            QVERIFY(choose(exams, exam));
            // Pressing export runs the whole path: the input check, the save dialog, reading the
            // database, writing the file and the closing message.
            child<QPushButton>(&window, "btnExportExcel")->click();
        }
    };

    // The file's first line: the session proposed, the class, the scope and the exam.
    static QByteArray titleLine(const TestDatabase &fixture, const QString &className, const QString &section,
                                const QString &exam)
    {
        // Every field is quoted, as in the rest of the file, and the session comes from the same
        // currentSession the export proposes, so the expected text follows the fixture's session.
        return QStringLiteral("\"Academic Session\",\"%1\",\"Class\",\"%2\",\"Section\",\"%3\",\"Exam\",\"%4\"\n")
            .arg(currentSession(fixture), className, section, exam)
            .toUtf8();
    }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        // A missing file gives a marker string instead of an empty array, so the QCOMPARE shows
        // why it failed and never passes against expected empty content.
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray("<missing>");
        // A spreadsheet reads the file as UTF-8 only after the byte-order mark.
        const QByteArray bytes = file.readAll();
        // The mark is stripped before comparing, so an expected QByteArray() means a file holding
        // nothing but the three mark bytes; the "no subjects" row depends on this.
        return bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : QByteArray("<no byte-order mark>");
    }

    // Class 10 with English, Mathematics and Science; three students in two sections.
    static void addSchool(const TestDatabase &fixture)
    {
        // Subjects are added as Science, English, Mathematics, yet the header lists English,
        // Mathematics, Science, then Drawing. This follows the codes S1, S2, S3, S9, not the order
        // added.
        addClass(fixture, QStringLiteral("Class 10"), QStringLiteral("C10"));
        addSection(fixture, QStringLiteral("Class 10"), QStringLiteral("A"));
        addSection(fixture, QStringLiteral("Class 10"), QStringLiteral("B"));
        addSubject(fixture, QStringLiteral("Class 10"), QStringLiteral("S3"), QStringLiteral("Science"));
        addSubject(fixture, QStringLiteral("Class 10"), QStringLiteral("S1"), QStringLiteral("English"));
        addSubject(fixture, QStringLiteral("Class 10"), QStringLiteral("S2"), QStringLiteral("Mathematics"));
        // The quotes and the comma in these names check CSV escaping: the quotes come out doubled
        // ("Kabir ""KB"" Singh"), and "Meera Joshi, Jr" stays a single quoted field.
        addStudent(fixture, QStringLiteral("ADM-7"), QStringLiteral("Class 10"), QStringLiteral("B"),
                   QStringLiteral("1"), QStringLiteral("Kabir \"KB\" Singh"));
        // Rolls 10 and 2 in section A come out as ADM-6 (roll 2) before ADM-5 (roll 10), so rolls
        // sort as numbers, not as text where "10" would sort first.
        addStudent(fixture, QStringLiteral("ADM-5"), QStringLiteral("Class 10"), QStringLiteral("A"),
                   QStringLiteral("10"), QStringLiteral("Meera Joshi, Jr"));
        addStudent(fixture, QStringLiteral("ADM-6"), QStringLiteral("Class 10"), QStringLiteral("A"),
                   QStringLiteral("2"), QStringLiteral("Om Das"));
    }

    // Adds seven marks_entry rows, and fileHoldsEveryStudentAgainstEverySubject checks the export
    // leaves that count at 7. Only four rows fall in Class 10's Annual Exam.
    static void addMarks(const TestDatabase &fixture)
    {
        const QString exam = QStringLiteral("Annual Exam");
        addMark(fixture, QStringLiteral("ADM-6"), QStringLiteral("Class 10"), QStringLiteral("A"), exam,
                QStringLiteral("S1"), QStringLiteral("English"), 100, 33, 45);
        addMark(fixture, QStringLiteral("ADM-6"), QStringLiteral("Class 10"), QStringLiteral("A"), exam,
                QStringLiteral("S2"), QStringLiteral("Mathematics"), 50, 17, 30);
        addMark(fixture, QStringLiteral("ADM-7"), QStringLiteral("Class 10"), QStringLiteral("B"), exam,
                QStringLiteral("S3"), QStringLiteral("Science"), 80, 26, 62);
        // Neither another exam nor another class shows in the file; a paper
        // no longer among the class's subjects (Drawing, S9) does, as on the
        // card and the merit list; a student who left (no admission row)
        // keeps his row of the class and exam. Each student's totals are over
        // the papers they have a row in: a paper without one shows "-" and
        // adds nothing.
        addMark(fixture, QStringLiteral("ADM-5"), QStringLiteral("Class 10"), QStringLiteral("A"),
                QStringLiteral("Quarterly Exam"), QStringLiteral("S1"), QStringLiteral("English"), 100, 33, 99);
        addMark(fixture, QStringLiteral("ADM-5"), QStringLiteral("Class 9"), QStringLiteral("A"), exam,
                QStringLiteral("S1"), QStringLiteral("English"), 100, 33, 98);
        addMark(fixture, QStringLiteral("ADM-5"), QStringLiteral("Class 10"), QStringLiteral("A"), exam,
                QStringLiteral("S9"), QStringLiteral("Drawing"), 100, 33, 97);
        // ADM-1 has no student_admissions row, so the file shows an empty roll, "Unknown Student"
        // and section A, taken from the mark.
        addMark(fixture, QStringLiteral("ADM-1"), QStringLiteral("Class 10"), QStringLiteral("A"), exam,
                QStringLiteral("S1"), QStringLiteral("English"), 100, 33, 96);
    }
};

void TestMarksheetExport::fileHoldsEveryStudentAgainstEverySubject()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    addMarks(fixture);
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("sheet.csv"));
    prompts.answerFile(path);
    Screen screen;
    screen.exportFor(QStringLiteral("Class 10"), QStringLiteral("All Sections"), QStringLiteral("Annual Exam"));

    // The first recorded prompt is the save dialog; its directory field holds the proposed file
    // name, with spaces turned into underscores ("Class 10" becomes Class_10).
    const RecordedPrompt dialog = prompts.prompts().first();
    QCOMPARE(dialog.kind, QStringLiteral("save"));
    QCOMPARE(dialog.title, QStringLiteral("Export Master Marksheet"));
    QCOMPARE(dialog.directory, QStringLiteral("Master_Marksheet_Class_10_Annual_Exam_%1.csv").arg(currentSession(fixture)));
    QCOMPARE(dialog.filter, QStringLiteral("CSV Files (*.csv)"));

    // Student rows run section A then B. ADM-1, with an empty roll, comes after ADM-6 and ADM-5.
    // Kabir's totals are 62 of 80, which is 77.50%.
    QCOMPARE(readFile(path),
             "\"Academic Session\",\"" + currentSession(fixture).toUtf8()
                 + "\",\"Class\",\"Class 10\",\"Section\",\"All Sections\",\"Exam\",\"Annual Exam\"\n"
                   "\"Admission No\",\"Roll No\",\"Student Name\",\"Section\",\"English\",\"Mathematics\","
                   "\"Science\",\"Drawing\",\"Total Obtained\",\"Total Max Marks\",\"Percentage (%)\"\n"
                   "\"ADM-6\",\"2\",\"Om Das\",\"A\",\"45.0\",\"30.0\",\"-\",\"-\",\"75.0\",\"150.0\",\"50.00%\"\n"
                   "\"ADM-5\",\"10\",\"Meera Joshi, Jr\",\"A\",\"-\",\"-\",\"-\",\"97.0\",\"97.0\",\"100.0\","
                   "\"97.00%\"\n"
                   "\"ADM-1\",\"\",\"Unknown Student\",\"A\",\"96.0\",\"-\",\"-\",\"-\",\"96.0\",\"100.0\",\"96.00%\"\n"
                   "\"ADM-7\",\"1\",\"Kabir \"\"KB\"\" Singh\",\"B\",\"-\",\"-\",\"62.0\",\"-\",\"62.0\",\"80.0\","
                   "\"77.50%\"\n");
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Information);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Export Success"));
    // The count of 4 includes ADM-1, who has marks but no admission row.
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Master Marksheet exported successfully!\n4 students exported."));
    QCOMPARE(fixture.count(QStringLiteral("marks_entry")), 7);
}

void TestMarksheetExport::scopeFollowsTheSectionBox_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("students");
    QTest::newRow("all sections") << "All Sections" << QStringList{"ADM-6", "ADM-5", "ADM-1", "ADM-7"};
    // The placeholder text scopes the sheet like "All Sections": all four students in the same
    // order.
    QTest::newRow("section placeholder") << "--- Select Section ---"
                                         << QStringList{"ADM-6", "ADM-5", "ADM-1", "ADM-7"};
    QTest::newRow("one section") << "B" << QStringList{"ADM-7"};
}

void TestMarksheetExport::scopeFollowsTheSectionBox()
{
    QFETCH(QString, section);
    QFETCH(QStringList, students);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    addMarks(fixture);
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("sheet.csv"));
    prompts.answerFile(path);
    Screen screen;
    screen.exportFor(QStringLiteral("Class 10"), section, QStringLiteral("Annual Exam"));

    const QList<QByteArray> lines = readFile(path).split('\n');
    QStringList ids;
    // The loop starts at 2 to skip the title and header lines. It stops at the empty element that
    // the final newline leaves after split.
    for (int i = 2; i < lines.size() && !lines.at(i).isEmpty(); ++i)
        ids << QString::fromUtf8(lines.at(i).split(',').first()).remove(QLatin1Char('"'));
    QCOMPARE(ids, students);
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Master Marksheet exported successfully!\n%1 students exported.").arg(students.size()));
}

void TestMarksheetExport::subjectsSharingANameCountTheirMarkOnce()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClass(fixture, QStringLiteral("Class 3"), QStringLiteral("C3"));
    addSubject(fixture, QStringLiteral("Class 3"), QStringLiteral("HIN-A"), QStringLiteral("Hindi"));
    // Two subjects named Hindi (HIN-A and HIN-B) give two Hindi columns, but the student has a
    // mark under only one code.
    addSubject(fixture, QStringLiteral("Class 3"), QStringLiteral("HIN-B"), QStringLiteral("Hindi"));
    addSubject(fixture, QStringLiteral("Class 3"), QStringLiteral("MAT"), QStringLiteral("Maths"));
    addStudent(fixture, QStringLiteral("ADM-3"), QStringLiteral("Class 3"), QStringLiteral("A"), QStringLiteral("1"),
               QStringLiteral("Riya Sen"));
    addMark(fixture, QStringLiteral("ADM-3"), QStringLiteral("Class 3"), QStringLiteral("A"),
            QStringLiteral("Unit Test - II"), QStringLiteral("HIN-B"), QStringLiteral("Hindi"), 20, 7, 15);
    addMark(fixture, QStringLiteral("ADM-3"), QStringLiteral("Class 3"), QStringLiteral("A"),
            QStringLiteral("Unit Test - II"), QStringLiteral("MAT"), QStringLiteral("Maths"), 20, 7, 10);
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("sheet.csv"));
    prompts.answerFile(path);
    Screen screen;
    screen.exportFor(QStringLiteral("Class 3"), QString(), QStringLiteral("Unit Test - II"));

    // Both Hindi columns show the one stored mark; the totals take it once.
    QCOMPARE(readFile(path).split('\n').value(2),
             QByteArray("\"ADM-3\",\"1\",\"Riya Sen\",\"A\",\"15.0\",\"15.0\",\"10.0\",\"25.0\",\"40.0\",\"62.50%\""));
}

void TestMarksheetExport::markStoredUnderTwoSectionsTakesTheStudentsOwn()
{
    TestDatabase fixture;
    // ADM-6 is enrolled in section A, but the mark below is stored under section B.
    addSchool(fixture);
    // Typed under another section than the student's (a section corrected
    // since): still the student's one row of the paper.
    addMark(fixture, QStringLiteral("ADM-6"), QStringLiteral("Class 10"), QStringLiteral("B"),
            QStringLiteral("Annual Exam"), QStringLiteral("S1"), QStringLiteral("English"), 100, 33, 45);
    // A second row of the paper under another section is refused by the key.
    QSqlQuery twice(fixture.db());
    // The copy differs from the stored row only in section_name and obtained_marks, so this
    // refusal shows that the table's key does not include the section.
    QVERIFY(!twice.exec(QStringLiteral("INSERT INTO marks_entry (student_id, class_name, section_name, exam_type, "
                                       "subject_code, subject_name, max_marks, pass_marks, obtained_marks, "
                                       "academic_session) SELECT student_id, class_name, 'All Sections', exam_type, "
                                       "subject_code, subject_name, max_marks, pass_marks, 12, academic_session "
                                       "FROM marks_entry")));

    const QString session = currentSession(fixture);
    for (const QString &scope : {QStringLiteral("All Sections"), QStringLiteral("A")}) {
        // Calls MasterMarksheet::build straight away, with no window. Both scopes must find the
        // mark stored under B, because the student's own section A decides the scope, not the
        // mark's section.
        const MasterMarksheet::Sheet sheet = MasterMarksheet::build(fixture.db(), QStringLiteral("Class 10"), session,
                                                                    QStringLiteral("Annual Exam"), scope);
        QCOMPARE(sheet.records.value(1).first(), QStringLiteral("ADM-6"));
        // mid(4) skips admission number, roll, name and section. No Drawing column appears here
        // because no S9 mark exists, leaving English, Mathematics, Science, then the totals 45 of
        // 100, which is 45.00%.
        QCOMPARE(sheet.records.value(1).mid(4), (QStringList{"45.0", "-", "-", "45.0", "100.0", "45.00%"}));
    }
}

void TestMarksheetExport::absentSubjectsShowABAndCountTheirMaximum_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QByteArray>("lines");
    const QByteArray header = "\"Admission No\",\"Roll No\",\"Student Name\",\"Section\",\"English\",\"Mathematics\","
                              "\"Science\",\"Drawing\",\"Total Obtained\",\"Total Max Marks\",\"Percentage (%)\"\n";
    // "AB" adds nothing to the obtained total but does add its maximum. Anu's 80 with two absences
    // is 80 of 250, which is 32.00%.
    const QByteArray sectionA = "\"ADM-11\",\"1\",\"Anu\",\"A\",\"80.0\",\"AB\",\"AB\",\"-\",\"80.0\",\"250.0\",\"32.00%\"\n"
                                "\"ADM-12\",\"2\",\"Bela\",\"A\",\"70.0\",\"AB\",\"40.0\",\"-\",\"110.0\",\"250.0\",\"44.00%\"\n";
    // Nobody has a row in Drawing: a dash, counted for no one. Esha has no
    // row at all: dashes and no totals.
    const QByteArray sectionB = "\"ADM-13\",\"1\",\"Chen\",\"B\",\"70.0\",\"0.0\",\"41.0\",\"-\",\"111.0\",\"250.0\",\"44.40%\"\n"
                                "\"ADM-14\",\"2\",\"Dia\",\"B\",\"95.0\",\"90.0\",\"45.0\",\"-\",\"230.0\",\"260.0\",\"88.46%\"\n"
                                "\"ADM-15\",\"3\",\"Esha\",\"B\",\"-\",\"-\",\"-\",\"-\",\"0\",\"0\",\"0.00%\"\n";
    QTest::newRow("whole class") << "All Sections" << header + sectionA + sectionB;
    // Section A keeps only Anu and Bela; the header stays the same because the columns come from
    // the class, not the section.
    QTest::newRow("section A") << "A" << header + sectionA;
}

void TestMarksheetExport::absentSubjectsShowABAndCountTheirMaximum()
{
    QFETCH(QString, section);
    QFETCH(QByteArray, lines);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    // Class 7 with its absences comes from addClassWithAbsences in examstestutil.h; the expected
    // rows above are the only description of it here.
    addClassWithAbsences(fixture);
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("sheet.csv"));
    prompts.answerFile(path);
    Screen screen;
    screen.exportFor(QStringLiteral("Class 7"), section, QStringLiteral("Annual Exam"));
    QCOMPARE(readFile(path), titleLine(fixture, QStringLiteral("Class 7"), section, QStringLiteral("Annual Exam")) + lines);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Export Success"));
}

void TestMarksheetExport::emptyClassesLeaveShortFiles_data()
{
    QTest::addColumn<bool>("withSubjects");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // With no subjects the file exists but holds only the byte-order mark, with no title line.
    QTest::newRow("no subjects") << false << QByteArray() << "No Subjects" << "No subjects found for this class.";
    // With a subject but no students, the file holds the title and the header but no student rows.
    QTest::newRow("no students") << true
                                 << QByteArray("\"Admission No\",\"Roll No\",\"Student Name\",\"Section\",\"Art\","
                                               "\"Total Obtained\",\"Total Max Marks\",\"Percentage (%)\"\n")
                                 << "No Data" << "No students found for export.";
}

void TestMarksheetExport::emptyClassesLeaveShortFiles()
{
    QFETCH(bool, withSubjects);
    QFETCH(QByteArray, content);
    QFETCH(QString, title);
    QFETCH(QString, text);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addClass(fixture, QStringLiteral("Class 2"), QStringLiteral("C2"));
    if (withSubjects)
        addSubject(fixture, QStringLiteral("Class 2"), QStringLiteral("ART"), QStringLiteral("Art"));
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("sheet.csv"));
    prompts.answerFile(path);
    Screen screen;
    // No section is chosen, so the expected title line says "All Sections", the box's state after
    // loading.
    screen.exportFor(QStringLiteral("Class 2"), QString(), QStringLiteral("Quarterly Exam"));

    QVERIFY(QFile::exists(path));
    // A sheet with columns starts with the line saying what it is of.
    QCOMPARE(readFile(path),
             content.isEmpty() ? content
                               : titleLine(fixture, QStringLiteral("Class 2"), QStringLiteral("All Sections"),
                                           QStringLiteral("Quarterly Exam"))
                     + content);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, title);
    QCOMPARE(prompts.lastMessage().text, text);
}

void TestMarksheetExport::exportNeedsClassAndExam()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    Screen screen;
    child<QPushButton>(&screen.window, "btnExportExcel")->click();

    // prompts() records message boxes as well as dialogs, so its single entry is this warning and
    // the save dialog never opened.
    QCOMPARE(prompts.prompts().size(), 1); // no file dialog
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Input Required"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Please select at least a Class and Exam Type."));
}

void TestMarksheetExport::cancelledDialogWritesNothing()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    Screen screen;
    // No answerFile was queued, so the scripted save dialog comes back with no path. The export
    // then stops: only the dialog is recorded and no message follows.
    screen.exportFor(QStringLiteral("Class 10"), QString(), QStringLiteral("Annual Exam"));

    QCOMPARE(prompts.prompts().size(), 1);
    QCOMPARE(prompts.prompts().first().kind, QStringLiteral("save"));
    QVERIFY(prompts.messages().isEmpty());
}

void TestMarksheetExport::unwritableFileReported()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    // The folder does not exist, so the file can't be opened for writing, and the export reports
    // it with a Critical message.
    prompts.answerFile(QDir(fixture.directory()).filePath(QStringLiteral("no such folder/sheet.csv")));
    Screen screen;
    screen.exportFor(QStringLiteral("Class 10"), QString(), QStringLiteral("Annual Exam"));

    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("File Error"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Cannot create file."));
}

void TestMarksheetExport::failedReadWritesNothing_data()
{
    // Each row drops a different table, to check that a failed read of either the marks or the
    // students stops the export.
    QTest::addColumn<QString>("table");
    QTest::newRow("the marks") << QStringLiteral("marks_entry");
    QTest::newRow("the students") << QStringLiteral("student_admissions");
}

// A sheet whose marks or students could not be read would show a class that
// sat nothing, under "Export Success".
void TestMarksheetExport::failedReadWritesNothing()
{
    QFETCH(QString, table);
    TestDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    addMarks(fixture);
    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("sheet.csv"));
    prompts.answerFile(path);
    Screen screen;
    QVERIFY(choose(screen.classes, QStringLiteral("Class 10")));
    QVERIFY(choose(screen.exams, QStringLiteral("Annual Exam")));
    // The table is dropped after the boxes are filled and chosen, so only the export's own reads
    // fail, not loadFilterCombos.
    QVERIFY(fixture.exec(QStringLiteral("DROP TABLE %1").arg(table)));
    child<QPushButton>(&screen.window, "btnExportExcel")->click();

    // The reads fail before the file is created, so no empty or partial sheet is left at the
    // chosen path.
    QVERIFY(!QFile::exists(path));
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Export Error"));
    QVERIFY2(prompts.lastMessage().text.startsWith(
                 QStringLiteral("The students or their marks could not be read, so nothing was exported.\n\n")),
             qPrintable(prompts.lastMessage().text));
    // The message carries the database error after the fixed sentence, and this check expects it
    // to name the dropped table.
    QVERIFY(prompts.lastMessage().text.contains(table));
}

// The test class has Q_OBJECT inside this .cpp file, so the generated moc file must be included at
// the end.
QTEST_MAIN(TestMarksheetExport)
#include "tst_marksheetexport.moc"
