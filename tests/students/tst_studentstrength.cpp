// The class strength report: gender spellings, the rows per class and section, the class filter, totals and empty reports.
#include "studenttestutil.h"
#include "students/studentstrength.h"
#include "support/scriptedprompts.h"

#include <QHeaderView>
#include <QLabel>

using namespace StudentTest;

namespace {

// Checks the studentstrength report, which counts students per class and section into boys, girls
// and others columns plus a row total, with a summary label adding those columns up. Gender is
// matched ignoring case and surrounding blanks against male and female. Other non-blank or
// blank-only text counts as others, while an empty string or NULL is counted nowhere, not even in
// the total. loadClassFilter fills the class combo and loads every class. The chosen filter
// applies only when btnLoadStrength is pressed, and the empty-data and failure messages appear
// only on that press.
QTableWidget *strengthTable(QWidget *screen)
{
    return child<QTableWidget>(screen, "tableStrength");
}

QString summary(QWidget *screen)
{
    return child<QLabel>(screen, "lblTotalSummary")->text();
}

// Collects every cell's text row by row, so whole tables can be compared with one QCOMPARE.
QList<QStringList> tableRows(QTableWidget *table)
{
    QList<QStringList> rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList values;
        for (int column = 0; column < table->columnCount(); ++column)
            values << table->item(row, column)->text();
        rows << values;
    }
    return rows;
}

// The static serial is never reset, so admission numbers S1, S2 and onward stay unique across all
// calls in the run.
void addPupil(const TestDatabase &fixture, const QVariant &className, const QVariant &section, const QVariant &gender)
{
    static int serial = 0;
    addStudent(fixture, {{QStringLiteral("admission_no"), QStringLiteral("S%1").arg(++serial)},
                         {QStringLiteral("student_name"), QStringLiteral("Pupil")},
                         {QStringLiteral("class"), className},
                         {QStringLiteral("section"), section},
                         {QStringLiteral("gender"), gender}});
}

// A null QVariant of string type, used where a column must be stored as SQL NULL instead of an
// empty string.
const QVariant kNull = QVariant(QMetaType::fromType<QString>());

} // namespace

class TestStudentStrength : public QObject
{
    Q_OBJECT

private slots:
    void gendersCountedBySpelling_data();
    void gendersCountedBySpelling();
    void rowsPerClassAndSectionSortedAsText();
    void oneClassFilterExactWithZeroSections();
    void emptyDatabaseReportedOnlyOnPress();
    void requestReloadsAllClasses();
};

void TestStudentStrength::gendersCountedBySpelling_data()
{
    QTest::addColumn<QVariant>("gender");
    QTest::addColumn<QString>("category"); // boys, girls, others or none
    QTest::newRow("Male") << QVariant(QStringLiteral("Male")) << QStringLiteral("boys");
    QTest::newRow("capitals and blanks") << QVariant(QStringLiteral("  MALE ")) << QStringLiteral("boys");
    QTest::newRow("female") << QVariant(QStringLiteral("female")) << QStringLiteral("girls");
    QTest::newRow("Female with blanks") << QVariant(QStringLiteral(" FeMale  ")) << QStringLiteral("girls");
    QTest::newRow("abbreviation") << QVariant(QStringLiteral("F")) << QStringLiteral("others");
    QTest::newRow("Other") << QVariant(QStringLiteral("Other")) << QStringLiteral("others");
    QTest::newRow("blanks only") << QVariant(QStringLiteral("   ")) << QStringLiteral("others");
    QTest::newRow("placeholder text") << QVariant(QStringLiteral("--- Select ---")) << QStringLiteral("others");
    QTest::newRow("empty") << QVariant(QStringLiteral("")) << QStringLiteral("none");
    QTest::newRow("NULL") << kNull << QStringLiteral("none");
}

void TestStudentStrength::gendersCountedBySpelling()
{
    QFETCH(QVariant, gender);
    QFETCH(QString, category);
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addPupil(fixture, QStringLiteral("Class 5"), QStringLiteral("A"), gender);
    addPupil(fixture, QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("Male")); // one boy beside it
    studentstrength screen;
    screen.loadClassFilter();

    // The extra Male pupil always adds one boy. For "boys" this gives 2 boys and a total of 2; for
    // "none" it gives 1, 0, 0 and a total of 1, because the unspecified gender is not counted.
    const int boys = 1 + (category == QLatin1String("boys"));
    const int girls = category == QLatin1String("girls") ? 1 : 0;
    const int others = category == QLatin1String("others") ? 1 : 0;
    const int total = boys + girls + others;
    QCOMPARE(tableRows(strengthTable(&screen)),
             (QList<QStringList>{{QStringLiteral("Class 5"), QStringLiteral("A"), QString::number(boys),
                                  QString::number(girls), QString::number(others), QString::number(total)}}));
    QCOMPARE(summary(&screen), QStringLiteral("Gross Institute Strength Overview Summary -> Boys: %1 | Girls: %2 | "
                                              "Others: %3 | Total Consolidated Enrolled Strength: %4")
                                   .arg(boys)
                                   .arg(girls)
                                   .arg(others)
                                   .arg(total));
    QVERIFY(prompts.messages().isEmpty());
}

void TestStudentStrength::rowsPerClassAndSectionSortedAsText()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addPupil(fixture, QStringLiteral("9"), QStringLiteral("B"), QStringLiteral("Female"));
    addPupil(fixture, QStringLiteral("9"), QStringLiteral("A"), QStringLiteral("Male"));
    addPupil(fixture, QStringLiteral("9"), QStringLiteral("A"), QStringLiteral("Female"));
    addPupil(fixture, QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("Other"));
    addPupil(fixture, QStringLiteral(""), QStringLiteral("A"), QStringLiteral("Male"));  // an empty class is a row
    addPupil(fixture, kNull, QStringLiteral("A"), QStringLiteral("Male"));                // no class: left out
    addPupil(fixture, QStringLiteral("9"), kNull, QStringLiteral("Male"));                // no section: left out
    studentstrength screen;
    QCOMPARE(screen.windowTitle(), QStringLiteral("Student Strength Analytics Matrix"));
    screen.loadClassFilter();

    QTableWidget *table = strengthTable(&screen);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Class Standard Name"));
    QCOMPARE(table->horizontalHeaderItem(5)->text(), QStringLiteral("Section Cumulative Total"));
    // Classes sort as text, so "" comes before "10", which comes before "9". Class 9, section A,
    // holds the Male and the Female pupil: 1, 1, 0, total 2. The rows with NULL class or NULL
    // section are absent.
    QCOMPARE(tableRows(table),
             (QList<QStringList>{
                 {QString(), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")},
                 {QStringLiteral("10"), QStringLiteral("A"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1")},
                 {QStringLiteral("9"), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("2")},
                 {QStringLiteral("9"), QStringLiteral("B"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1")}}));
    // The summary adds up the columns shown.
    QCOMPARE(summary(&screen), QStringLiteral("Gross Institute Strength Overview Summary -> Boys: 2 | Girls: 2 | "
                                              "Others: 1 | Total Consolidated Enrolled Strength: 5"));
    // Count cells are right-aligned, only the total column is bold, and no cell can be edited.
    QCOMPARE(table->item(2, 2)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    QVERIFY(table->item(2, 5)->font().bold());
    QVERIFY(!table->item(2, 4)->font().bold());
    QVERIFY(!(table->item(0, 0)->flags() & Qt::ItemIsEditable));
}

void TestStudentStrength::oneClassFilterExactWithZeroSections()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    // The padded, empty and "---" class names test how the combo trims and filters names. The
    // padded ' Class 6 ' is expected trimmed, and the empty name is left out.
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 5', 'C5'), "
                                "(' Class 6 ', 'C6'), ('', 'E'), ('Class ---', 'D')"));
    fixture.exec(QStringLiteral("INSERT INTO sections_table (class_name, section_name) VALUES ('Class 5', 'A'), "
                                "('Class 5', 'C'), ('Class 6', 'Rose'), ('Class 6', ' Lily ')"));
    addPupil(fixture, QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("Male"));
    addPupil(fixture, QStringLiteral("class 5"), QStringLiteral("A"), QStringLiteral("Male")); // another spelling
    addPupil(fixture, QStringLiteral("Class 7"), QStringLiteral("A"), QStringLiteral("Female"));
    studentstrength screen;
    screen.loadClassFilter();
    QCOMPARE(comboItems(combo(&screen, "cmbClass")),
             (QStringList{QStringLiteral("--- ALL CLASSES ---"), QStringLiteral("Class 5"), QStringLiteral("Class 6"),
                          QStringLiteral("Class ---")}));
    // Loading all classes gives three rows: "Class 5", "class 5" and "Class 7", each with section
    // A, since the two spellings of class 5 are grouped apart.
    QCOMPARE(strengthTable(&screen)->rowCount(), 3);

    // Changing the filter alone reloads nothing.
    QVERIFY(choose(combo(&screen, "cmbClass"), QStringLiteral("Class 5")));
    QCOMPARE(strengthTable(&screen)->rowCount(), 3);
    button(&screen, "btnLoadStrength")->click();
    // Section C has no student while the class has some: not listed.
    QCOMPARE(tableRows(strengthTable(&screen)),
             (QList<QStringList>{{QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("0"),
                                  QStringLiteral("0"), QStringLiteral("1")}}));
    // Only one boy is counted, so "class 5" was not matched by the Class 5 filter.
    QCOMPARE(summary(&screen), QStringLiteral("Gross Institute Strength Overview Summary -> Boys: 1 | Girls: 0 | "
                                              "Others: 0 | Total Consolidated Enrolled Strength: 1"));

    // A class without students lists its sections with zeros, without a message.
    QVERIFY(choose(combo(&screen, "cmbClass"), QStringLiteral("Class 6")));
    button(&screen, "btnLoadStrength")->click();
    // Sections come from sections_table trimmed of blanks, Lily listed before Rose although it was
    // inserted after, and each total still in bold.
    QCOMPARE(tableRows(strengthTable(&screen)),
             (QList<QStringList>{{QStringLiteral("Class 6"), QStringLiteral("Lily"), QStringLiteral("0"), QStringLiteral("0"),
                                  QStringLiteral("0"), QStringLiteral("0")},
                                 {QStringLiteral("Class 6"), QStringLiteral("Rose"), QStringLiteral("0"), QStringLiteral("0"),
                                  QStringLiteral("0"), QStringLiteral("0")}}));
    QVERIFY(strengthTable(&screen)->item(0, 5)->font().bold());
    QVERIFY(prompts.messages().isEmpty());

    // A name holding "---" counts as all classes.
    QVERIFY(choose(combo(&screen, "cmbClass"), QStringLiteral("Class ---")));
    button(&screen, "btnLoadStrength")->click();
    // The same three rows as the unfiltered load.
    QCOMPARE(strengthTable(&screen)->rowCount(), 3);
}

void TestStudentStrength::emptyDatabaseReportedOnlyOnPress()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    studentstrength screen;
    // Before any load, the label shows a shorter text without an Others count.
    QCOMPARE(summary(&screen), QStringLiteral("Gross Institute Strength Overview -> Boys: 0 | Girls: 0 | Total: 0"));
    screen.loadClassFilter();
    QCOMPARE(strengthTable(&screen)->rowCount(), 0);
    QCOMPARE(summary(&screen), QStringLiteral("Gross Institute Strength Overview Summary -> Boys: 0 | Girls: 0 | "
                                              "Others: 0 | Total Consolidated Enrolled Strength: 0"));
    QVERIFY(prompts.messages().isEmpty());

    // An empty load from loadClassFilter stayed silent; pressing the button reports the empty data
    // as an information message.
    button(&screen, "btnLoadStrength")->click();
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Information);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Empty Data Pool Registry"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("No active scholastic registration profiles found logged within "
                                                        "target tracking database standard yet."));

    // A report that cannot be read says so and keeps the summary.
    QVERIFY(fixture.exec(QStringLiteral("DROP TABLE student_admissions")));
    // With the table dropped, the query fails, an error message is shown, and the label keeps its
    // last text.
    button(&screen, "btnLoadStrength")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Analytical Fault Exception"));
    QVERIFY(prompts.lastMessage().text.startsWith(
        QStringLiteral("Failed to optimize demographic matrix statistics compilation statements: ")));
    QVERIFY(summary(&screen).endsWith(QStringLiteral("Total Consolidated Enrolled Strength: 0")));
}

void TestStudentStrength::requestReloadsAllClasses()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    fixture.exec(QStringLiteral("INSERT INTO classes (class_name, class_code) VALUES ('Class 5', 'C5')"));
    addPupil(fixture, QStringLiteral("Class 5"), QStringLiteral("A"), QStringLiteral("Male"));
    addPupil(fixture, QStringLiteral("Class 8"), QStringLiteral("A"), QStringLiteral("Male"));
    studentstrength screen;
    screen.loadClassFilter();
    QVERIFY(choose(combo(&screen, "cmbClass"), QStringLiteral("Class 5")));
    button(&screen, "btnLoadStrength")->click();
    QCOMPARE(strengthTable(&screen)->rowCount(), 1);

    // Reloading resets the combo to its first item and drops the Class 5 filter, so both Class 5
    // and Class 8 are counted again.
    screen.loadClassFilter();
    QCOMPARE(combo(&screen, "cmbClass")->currentIndex(), 0);
    QCOMPARE(strengthTable(&screen)->rowCount(), 2);
}

QTEST_MAIN(TestStudentStrength)
#include "tst_studentstrength.moc"
