// The student list driven through its widgets: the full list, the filters and search, the four counters, show and reset.
#include "studenttestutil.h"
#include "fees/feecollection.h"
#include "fees/feestructuremaster.h"
#include "students/studentadmission.h"
#include "students/studentlist.h"
#include "students/studentnumbering.h"
#include "support/rowsnotread.h"
#include "support/scriptedprompts.h"

#include <QHeaderView>
#include <QLabel>

using namespace StudentTest;

namespace {

QTableWidget *listTable(QWidget *screen)
{
    return child<QTableWidget>(screen, "tableStudentList");
}

// Returns a counter label's whole text, so tests compare the wording and the number together.
QString label(QWidget *screen, const char *name)
{
    return child<QLabel>(screen, name)->text();
}

// Builds the five fields every student in this file has. Callers insert extra fields, such as roll
// number or father's name, into the returned hash before storing it.
QVariantHash student(const QString &admissionNo, const QString &name, const QString &className,
                     const QString &section, const QString &session)
{
    return {{QStringLiteral("admission_no"), admissionNo},
            {QStringLiteral("student_name"), name},
            {QStringLiteral("class"), className},
            {QStringLiteral("section"), section},
            {QStringLiteral("session"), session}};
}

// A small school: sessions old, current and later; classes that do and do
// not count as new senior admissions.
void addSchool(const TestDatabase &fixture)
{
    // The class and section filters checked later list this set, not the class texts written on
    // the students below.
    addClassesAndSections(fixture);
    // The name has blanks around it so the list can be seen to show it trimmed; this student also
    // gets a roll number, a father's name and an Aadhar number, so search by each of those fields
    // can be tested.
    QVariantHash asha = student(QStringLiteral("ADM-2025-001"), QStringLiteral("  Asha Verma "), QStringLiteral("Class 5"),
                                QStringLiteral("B"), QStringLiteral("2025-2026"));
    asha.insert(QStringLiteral("roll_no"), QStringLiteral("7"));
    asha.insert(QStringLiteral("father_name"), QStringLiteral("Ravi Verma"));
    asha.insert(QStringLiteral("aadhar_no"), QStringLiteral("1234 5678 9012"));
    addStudent(fixture, asha);
    // Apostrophes in both the name and the father's name check that search text with a quote still
    // finds its student.
    QVariantHash kabir = student(QStringLiteral("ADM-2026-001"), QStringLiteral("Kabir O'Neil"),
                                 QStringLiteral("Class 11th Science"), QStringLiteral("A"), QStringLiteral("2026-2027"));
    kabir.insert(QStringLiteral("father_name"), QStringLiteral("Sean O'Neil"));
    addStudent(fixture, kabir);
    // The percent sign is searched for as text later. The class text contains "1st Yr", so this
    // student counts as a new senior admission.
    addStudent(fixture, student(QStringLiteral("ADM-2026-002"), QStringLiteral("Meera 100% Sharma"),
                                QStringLiteral("+2 1st Yr Arts"), QStringLiteral("A"), QStringLiteral("2026-2027")));
    // The later session: this student counts only in the total. "XI" does not count as a new
    // senior admission, unlike "11th".
    addStudent(fixture, student(QStringLiteral("ADM-2026-003"), QStringLiteral("Tarun"), QStringLiteral("XI Science"),
                                QStringLiteral("A"), QStringLiteral("2027-2028")));
    // Same session and section as the first student, but the class is in lower case, so a class
    // filter that compares whole text with case leaves this one out.
    addStudent(fixture, student(QStringLiteral("ADM-2026-004"), QStringLiteral("Zoya"), QStringLiteral("class 5"),
                                QStringLiteral("B"), QStringLiteral("2025-2026")));
}

} // namespace

class TestStudentList : public QObject
{
    Q_OBJECT

private slots:
    void formShowsItsInitialTextsUntilShown();
    void emptyRegisterShowsZeroCounters();
    void showListsEveryStudentNewestFirstWithCounters();
    void everyScreenOffersAndProposesTheInstitutionsSession_data();
    void everyScreenOffersAndProposesTheInstitutionsSession();
    void search_data();
    void search();
    void showAgainRefillsFiltersAndListsAll();
    void resetClearsFiltersAndCounts();
    void longListReadsTheRowsInViewYetSearchesEveryStudent();
    void rowsThatCannotBeReadInViewAreSaid();
};

// Before the first show the screen has only the texts its form sets up: the session filter already
// holds its entries, the class filter and table are empty, and the first-year label still carries
// "(+2 1st Yr)", which the loaded label drops.
void TestStudentList::formShowsItsInitialTextsUntilShown()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    StudentList screen;
    QCOMPARE(screen.windowTitle(), QStringLiteral("Student Directory Master List"));
    QCOMPARE(comboItems(combo(&screen, "cmbFilterSession")),
             (QStringList{QStringLiteral("--- All ---"), QStringLiteral("2025-2026"), QStringLiteral("2026-2027")}));
    QCOMPARE(combo(&screen, "cmbFilterClass")->count(), 0);
    QCOMPARE(listTable(&screen)->rowCount(), 0);
    QCOMPARE(label(&screen, "lblFirstYearCount"), QStringLiteral("New Admissions (+2 1st Yr): 0"));
    QTableWidget *table = listTable(&screen);
    // Fourteen columns: "Emergency Contact" is at index 8 and "Current Address" is the last one,
    // at 13. Cells cannot be edited and the last column stretches.
    QCOMPARE(table->columnCount(), 14);
    QCOMPARE(table->horizontalHeaderItem(8)->text(), QStringLiteral("Emergency Contact"));
    QCOMPARE(table->horizontalHeaderItem(13)->text(), QStringLiteral("Current Address"));
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(table->horizontalHeader()->stretchLastSection());
    QCOMPARE(table->horizontalHeader()->defaultSectionSize(), 140);
}

// Showing an empty register still writes every counter, with zero, and leaves the class filter
// with only its "all" entry.
void TestStudentList::emptyRegisterShowsZeroCounters()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    StudentList screen;
    screen.show();
    QCOMPARE(listTable(&screen)->rowCount(), 0);
    QCOMPARE(label(&screen, "lblCount"), QStringLiteral("Total Students Found: 0"));
    QCOMPARE(label(&screen, "lblLastYearCount"), QStringLiteral("Previous Session (25-26): 0"));
    QCOMPARE(label(&screen, "lblCurrentYearCount"), QStringLiteral("Current Session (26-27): 0"));
    QCOMPARE(label(&screen, "lblFirstYearCount"), QStringLiteral("New Admissions : 0"));
    QCOMPARE(comboItems(combo(&screen, "cmbFilterClass")), QStringList{QStringLiteral("--- All Classes ---")});
    QVERIFY(prompts.messages().isEmpty());
}

void TestStudentList::showListsEveryStudentNewestFirstWithCounters()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    StudentList screen;
    screen.show();

    // The class filter is not in alphabetical order, and it lists no class that appears only on
    // students, such as "Class 11th Science".
    QCOMPARE(comboItems(combo(&screen, "cmbFilterClass")),
             (QStringList{QStringLiteral("--- All Classes ---"), QStringLiteral("Class 5"), QStringLiteral("Class 1"),
                          QStringLiteral("Class 10")}));
    QCOMPARE(comboItems(combo(&screen, "cmbFilterSection")),
             (QStringList{QStringLiteral("--- All Sections ---"), QStringLiteral("A"), QStringLiteral("B"),
                          QStringLiteral("C")}));
    QTableWidget *table = listTable(&screen);
    // Newest entry first: the last student added heads the list and the first one added is in row
    // 4.
    QCOMPARE(columnTexts(table, 0),
             (QStringList{QStringLiteral("ADM-2026-004"), QStringLiteral("ADM-2026-003"), QStringLiteral("ADM-2026-002"),
                          QStringLiteral("ADM-2026-001"), QStringLiteral("ADM-2025-001")}));
    QCOMPARE(table->item(4, 2)->text(), QStringLiteral("Asha Verma")); // trimmed
    // Row 4 is the student added first: column 1 is the roll number, column 12 the Aadhar number,
    // and column 9 is empty because that field was never stored.
    QCOMPARE(table->item(4, 1)->text(), QStringLiteral("7"));
    QCOMPARE(table->item(4, 12)->text(), QStringLiteral("1234 5678 9012"));
    QCOMPARE(table->item(4, 9)->text(), QString()); // NULL
    // Items are created without the editable flag, on top of the table's own edit triggers being
    // off.
    QVERIFY(!(table->item(0, 0)->flags() & Qt::ItemIsEditable));
    // 2027-2028 counts in the total only; "1st yr" and "11th" count in every
    // session, "XI" does not.
    QCOMPARE(label(&screen, "lblCount"), QStringLiteral("Total Students Found: 5"));
    // Worked counts: two students are in the older session, two in the current one, and one in the
    // later one, which only the total of five includes.
    QCOMPARE(label(&screen, "lblLastYearCount"), QStringLiteral("Previous Session (25-26): 2"));
    QCOMPARE(label(&screen, "lblCurrentYearCount"), QStringLiteral("Current Session (26-27): 2"));
    QCOMPARE(label(&screen, "lblFirstYearCount"), QStringLiteral("New Admissions : 2"));
}

void TestStudentList::everyScreenOffersAndProposesTheInstitutionsSession_data()
{
    // Each row sets the clock and the stored profile session. It then gives the sessions every
    // screen must offer, in order, the one each must propose, and the two counter labels the list
    // must show.
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("profileSession"); // empty: none stored
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("previousCount");
    QTest::addColumn<QString>("currentCount");
    // The session before the date's session, the date's session and the one after. The rows show
    // that a profile session outside these three is added at the end.
    const QStringList from2026{QStringLiteral("2026-2027"), QStringLiteral("2027-2028"), QStringLiteral("2028-2029")};
    // A school's second year: May, and the profile not yet moved on. The
    // session the date is in is proposed: last year's is over.
    QTest::newRow("profile still on last year's session")
        << QDate(2027, 5, 1) << QStringLiteral("2026-2027") << from2026 << QStringLiteral("2027-2028")
        << QStringLiteral("Previous Session (26-27): 2") << QStringLiteral("Current Session (27-28): 1");
    QTest::newRow("profile moved on") << QDate(2027, 5, 1) << QStringLiteral("2027-2028") << from2026
                                      << QStringLiteral("2027-2028") << QStringLiteral("Previous Session (26-27): 2")
                                      << QStringLiteral("Current Session (27-28): 1");
    QTest::newRow("no profile session: the date's") << QDate(2027, 5, 1) << QString() << from2026
                                                     << QStringLiteral("2027-2028")
                                                     << QStringLiteral("Previous Session (26-27): 2")
                                                     << QStringLiteral("Current Session (27-28): 1");
    // The date is a year ahead of the profile, so the three offered sessions move on and the
    // profile's session is appended. The date's session is proposed. The previous counter finds
    // the one later-session student, and the current counter finds none.
    QTest::newRow("profile a year behind the date")
        << QDate(2028, 6, 1) << QStringLiteral("2026-2027")
        << QStringList{QStringLiteral("2027-2028"), QStringLiteral("2028-2029"), QStringLiteral("2029-2030"),
                       QStringLiteral("2026-2027")}
        << QStringLiteral("2028-2029") << QStringLiteral("Previous Session (27-28): 1")
        << QStringLiteral("Current Session (28-29): 0");
    // A session that is not written as a year range is proposed as it is stored. No previous
    // session can be worked out from it, so that label names none and counts zero.
    QTest::newRow("a session named otherwise")
        << QDate(2027, 5, 1) << QStringLiteral("Batch A") << (from2026 + QStringList{QStringLiteral("Batch A")})
        << QStringLiteral("Batch A") << QStringLiteral("Previous Session: 0")
        << QStringLiteral("Current Session (Batch A): 0");
}

// Admissions, the fee structure, the fee counter and the student list offer
// the sessions by one rule and propose the same one, the institution's; the
// list's counters name the sessions they count.
void TestStudentList::everyScreenOffersAndProposesTheInstitutionsSession()
{
    QFETCH(QDate, today);
    QFETCH(QString, profileSession);
    QFETCH(QStringList, offered);
    QFETCH(QString, proposed);
    QFETCH(QString, previousCount);
    QFETCH(QString, currentCount);
    StudentDatabase fixture;
    // The clock is set before any screen is built, because each screen's session combo is checked
    // straight after construction.
    Clock::setNow(QDateTime(today, QTime(9, 0)));
    ScriptedPrompts prompts;
    addSchool(fixture); // 2 students in 2025-2026, 2 in 2026-2027, 1 in 2027-2028
    // The profile is the row with id 1. An empty profileSession is stored as NULL, which stands
    // for "no session stored".
    QVERIFY(fixture.exec(QStringLiteral("INSERT OR REPLACE INTO institution_profile (id, inst_name, current_session) "
                                        "VALUES (1, 'Hill View School', ?)"),
                         {profileSession.isEmpty() ? QVariant() : QVariant(profileSession)}));

    // The three editing screens are checked without being shown, so their session choices are
    // ready at construction.
    StudentAdmission admission;
    QCOMPARE(comboItems(combo(&admission, "cmbSession")), offered);
    QCOMPARE(combo(&admission, "cmbSession")->currentText(), proposed);
    feestructuremaster structure;
    QCOMPARE(comboItems(combo(&structure, "cmbSession")), offered);
    QCOMPARE(combo(&structure, "cmbSession")->currentText(), proposed);
    feecollection counter;
    QCOMPARE(comboItems(combo(&counter, "sessionCombo")), offered);
    QCOMPARE(combo(&counter, "sessionCombo")->currentText(), proposed);

    StudentList list;
    list.show();
    // The list also offers the sessions its students are in, newest first.
    QStringList filter = QStringList{QStringLiteral("--- All ---")} + offered;
    // Stored student sessions that are not already offered are appended newest first. In the
    // year-behind row, for example, only the oldest stored session is missing, so it alone is
    // added at the end.
    for (const QString &stored : {QStringLiteral("2027-2028"), QStringLiteral("2026-2027"), QStringLiteral("2025-2026")}) {
        if (!filter.contains(stored))
            filter << stored;
    }
    QCOMPARE(comboItems(combo(&list, "cmbFilterSession")), filter);
    QCOMPARE(label(&list, "lblLastYearCount"), previousCount);
    QCOMPARE(label(&list, "lblCurrentYearCount"), currentCount);
    // The current counter counts the students the session filter lists.
    QVERIFY(choose(combo(&list, "cmbFilterSession"), proposed));
    button(&list, "btnSearch")->click();
    // Only the last word, the number, is compared, because the total label and the current-session
    // label are worded differently but must agree on the count.
    QCOMPARE(label(&list, "lblCount").section(QLatin1Char(' '), -1), currentCount.section(QLatin1Char(' '), -1));
}

void TestStudentList::search_data()
{
    // Each row sets the search text and the three filters, then lists the admission numbers
    // expected, newest first.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("found");

    // The texts the combos show for "no filter". choose must find them, or the QVERIFY fails.
    const QString all = QStringLiteral("--- All ---");
    const QString allClasses = QStringLiteral("--- All Classes ---");
    const QString allSections = QStringLiteral("--- All Sections ---");
    QTest::newRow("nothing chosen lists all") << QString() << all << allClasses << allSections
                                              << QStringList{QStringLiteral("ADM-2026-004"), QStringLiteral("ADM-2026-003"),
                                                             QStringLiteral("ADM-2026-002"), QStringLiteral("ADM-2026-001"),
                                                             QStringLiteral("ADM-2025-001")};
    // Text made only of blanks is no search, so only the session filter applies, leaving the two
    // older-session students.
    QTest::newRow("blanks are no search") << QStringLiteral("   ") << QStringLiteral("2025-2026") << allClasses
                                          << allSections
                                          << QStringList{QStringLiteral("ADM-2026-004"), QStringLiteral("ADM-2025-001")};
    QTest::newRow("apostrophe in a surname") << QStringLiteral("O'Neil") << all << allClasses << allSections
                                             << QStringList{QStringLiteral("ADM-2026-001")};
    QTest::newRow("any case inside a word") << QStringLiteral("VERM") << all << allClasses << allSections
                                            << QStringList{QStringLiteral("ADM-2025-001")};
    // The father's name is searched too, in any letter case.
    QTest::newRow("father's name") << QStringLiteral("sean") << all << allClasses << allSections
                                   << QStringList{QStringLiteral("ADM-2026-001")};
    QTest::newRow("aadhar number") << QStringLiteral("5678") << all << allClasses << allSections
                                   << QStringList{QStringLiteral("ADM-2025-001")};
    // The text matches four admission numbers; the section filter drops the one in section B,
    // leaving three.
    QTest::newRow("admission number") << QStringLiteral("2026-00") << all << allClasses << QStringLiteral("A")
                                      << QStringList{QStringLiteral("ADM-2026-003"), QStringLiteral("ADM-2026-002"),
                                                     QStringLiteral("ADM-2026-001")};
    // The percent sign is not escaped, so "100%" matches "100" followed by anything; only one
    // student has "100" in any field.
    QTest::newRow("percent keeps its wildcard meaning") << QStringLiteral("100%") << all << allClasses << allSections
                                                        << QStringList{QStringLiteral("ADM-2026-002")};
    // The class must match whole and with case: the student stored as "class 5" is left out.
    QTest::newRow("class compared whole, with case") << QString() << all << QStringLiteral("Class 5") << allSections
                                                     << QStringList{QStringLiteral("ADM-2025-001")};
    // All three filters and the text apply together; the lower-case class again keeps the second
    // older-session student out.
    QTest::newRow("session, class and section together")
        << QStringLiteral("a") << QStringLiteral("2025-2026") << QStringLiteral("Class 5") << QStringLiteral("B")
        << QStringList{QStringLiteral("ADM-2025-001")};
    QTest::newRow("nothing found") << QStringLiteral("Nobody") << all << allClasses << allSections << QStringList();
}

void TestStudentList::search()
{
    QFETCH(QString, text);
    QFETCH(QString, session);
    QFETCH(QString, className);
    QFETCH(QString, section);
    QFETCH(QStringList, found);
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    StudentList screen;
    screen.show();

    // The text and all three filters are set before the single click, because Search reads them
    // together.
    edit(&screen, "searchLineEdit")->setText(text);
    QVERIFY(choose(combo(&screen, "cmbFilterSession"), session));
    QVERIFY(choose(combo(&screen, "cmbFilterClass"), className));
    QVERIFY(choose(combo(&screen, "cmbFilterSection"), section));
    button(&screen, "btnSearch")->click();

    QCOMPARE(columnTexts(listTable(&screen), 0), found);
    // The total counter follows the search, so it equals the number of rows found.
    QCOMPARE(label(&screen, "lblCount"), QStringLiteral("Total Students Found: %1").arg(found.size()));
    // The other counters keep the whole register's figures.
    QCOMPARE(label(&screen, "lblLastYearCount"), QStringLiteral("Previous Session (25-26): 2"));
    QCOMPARE(label(&screen, "lblFirstYearCount"), QStringLiteral("New Admissions : 2"));
    QVERIFY(prompts.messages().isEmpty());
}

// The screen is narrowed to one student, then a new student is stored and the screen is hidden and
// shown again.
void TestStudentList::showAgainRefillsFiltersAndListsAll()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    StudentList screen;
    screen.show();
    QVERIFY(choose(combo(&screen, "cmbFilterClass"), QStringLiteral("Class 5")));
    QVERIFY(choose(combo(&screen, "cmbFilterSession"), QStringLiteral("2025-2026")));
    edit(&screen, "searchLineEdit")->setText(QStringLiteral("Asha"));
    button(&screen, "btnSearch")->click();
    QCOMPARE(listTable(&screen)->rowCount(), 1);

    // The student is stored while the screen is open; only the next show event can bring it into
    // the list.
    addStudent(fixture, student(QStringLiteral("ADM-2026-005"), QStringLiteral("New"), QStringLiteral("Class 1"),
                                QStringLiteral("A"), QStringLiteral("2026-2027")));
    screen.hide();
    screen.show();
    // The class and section filters are back on their first, "all" entries after the show refills
    // them.
    QCOMPARE(combo(&screen, "cmbFilterClass")->currentText(), QStringLiteral("--- All Classes ---"));
    QCOMPARE(combo(&screen, "cmbFilterSection")->currentIndex(), 0);
    // The session filter and the search text stay, yet the full list shows.
    QCOMPARE(combo(&screen, "cmbFilterSession")->currentText(), QStringLiteral("2025-2026"));
    QCOMPARE(edit(&screen, "searchLineEdit")->text(), QStringLiteral("Asha"));
    // Six rows: the five students plus the new one, despite the session filter and search text
    // still set. The current-session counter goes from two to three.
    QCOMPARE(listTable(&screen)->rowCount(), 6);
    QCOMPARE(label(&screen, "lblCurrentYearCount"), QStringLiteral("Current Session (26-27): 3"));
}

void TestStudentList::resetClearsFiltersAndCounts()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addSchool(fixture);
    StudentList screen;
    screen.show();
    QVERIFY(choose(combo(&screen, "cmbFilterSection"), QStringLiteral("B")));
    QVERIFY(choose(combo(&screen, "cmbFilterSession"), QStringLiteral("2026-2027")));
    edit(&screen, "searchLineEdit")->setText(QStringLiteral("zzz"));
    button(&screen, "btnSearch")->click();
    QCOMPARE(label(&screen, "lblCount"), QStringLiteral("Total Students Found: 0"));

    // Reset clears the text, moves session and section back to their first entries and lists all
    // five students.
    button(&screen, "btnResetFilters")->click();
    QVERIFY(edit(&screen, "searchLineEdit")->text().isEmpty());
    QCOMPARE(combo(&screen, "cmbFilterSession")->currentIndex(), 0);
    QCOMPARE(combo(&screen, "cmbFilterSection")->currentIndex(), 0);
    QCOMPARE(combo(&screen, "cmbFilterSection")->count(), 4); // not refilled, still complete
    QCOMPARE(listTable(&screen)->rowCount(), 5);
    QCOMPARE(label(&screen, "lblCount"), QStringLiteral("Total Students Found: 5"));
}

// Thousands of students: the list has a row for every student but reads and
// makes the cells of the rows in view only; a row scrolled into view gets
// its own student's values, and a search still looks through everyone.
void TestStudentList::longListReadsTheRowsInViewYetSearchesEveryStudent()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    // 300 students numbered by withSerial with one prefix; serial 2 gets a distinct name so it can
    // be searched for.
    for (int serial = 1; serial <= 300; ++serial)
        addStudent(fixture, StudentNumbering::withSerial(QStringLiteral("ADM-2026-"), serial),
                   serial == 2 ? QStringLiteral("Nandini Iyer") : QStringLiteral("Student %1").arg(serial));

    StudentList screen;
    screen.show();
    QTableWidget *table = listTable(&screen);
    QCOMPARE(table->rowCount(), 300);
    QCOMPARE(label(&screen, "lblCount"), QStringLiteral("Total Students Found: 300"));
    // The row under the viewport's bottom pixel. The bounds check that the view shows some rows,
    // but far fewer than 300, so the later checks see rows that have not been read yet.
    const int lastInView = table->rowAt(table->viewport()->height() - 1);
    QVERIFY2(lastInView > 0 && lastInView < 250, qPrintable(QString::number(lastInView)));
    // Row 0 holds the newest entry, serial 300.
    QCOMPARE(itemText(table, 0, 0), QStringLiteral("ADM-2026-300"));
    // Row 299 has no item at all until it is scrolled into view.
    QVERIFY(!table->item(299, 0));   // never in view, never read

    // Scrolling reads the bottom rows: the last row is the first student added, and serial 2 is
    // one row above it.
    table->scrollToBottom();
    QCOMPARE(itemText(table, 299, 0), QStringLiteral("ADM-2026-001"));
    QCOMPARE(itemText(table, 298, 2), QStringLiteral("Nandini Iyer"));

    // The search replaces the whole table with the one matching row, which becomes row 0.
    child<QLineEdit>(&screen, "searchLineEdit")->setText(QStringLiteral("nandini"));
    child<QPushButton>(&screen, "btnSearch")->click();
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(itemText(table, 0, 0), QStringLiteral("ADM-2026-002"));
    QCOMPARE(label(&screen, "lblCount"), QStringLiteral("Total Students Found: 1"));
}

// The rows scrolled into view are read then, long after the list was
// filled. A read that failed there once left blank rows and said nothing:
// a list of nobody that looked like students. It is said, once, and the
// rows are read again when next in view.
void TestStudentList::rowsThatCannotBeReadInViewAreSaid()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    // 300 students, so the rows near the bottom are not read when the list is first shown.
    for (int serial = 1; serial <= 300; ++serial)
        addStudent(fixture, StudentNumbering::withSerial(QStringLiteral("ADM-2026-"), serial),
                   QStringLiteral("Student %1").arg(serial));
    StudentList screen;
    screen.show();
    QTableWidget *table = listTable(&screen);
    QCOMPARE(table->rowCount(), 300);
    QVERIFY(prompts.messages().isEmpty());

    // Renaming the table makes every later row read fail, while the rows already made stay as they
    // are.
    QVERIFY(fixture.exec(QStringLiteral("ALTER TABLE student_admissions RENAME TO students_elsewhere")));
    // Two scrolls, to the bottom and then to row 200, give the failure more than one chance to be
    // reported.
    table->scrollToBottom();
    table->scrollTo(table->model()->index(200, 0));
    // Processing events lets the reads set off by the scrolls run before the prompts are checked.
    QCoreApplication::processEvents();
    // An empty result means the failure was told exactly once; any other text is the reason,
    // printed by QVERIFY2.
    const QString told = rowsNotReadToldOnce(prompts);
    QVERIFY2(told.isEmpty(), qPrintable(told));
    // The message names the table that could not be read.
    QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("student_admissions")));
    // A row that failed stays without items instead of being filled with blank cells.
    QVERIFY(!table->item(299, 0));

    // Once the table is named back, the next scroll reads row 299, and no second message is added:
    // one in total.
    QVERIFY(fixture.exec(QStringLiteral("ALTER TABLE students_elsewhere RENAME TO student_admissions")));
    table->scrollToBottom();
    QCoreApplication::processEvents();
    QCOMPARE(itemText(table, 299, 0), QStringLiteral("ADM-2026-001"));
    QCOMPARE(prompts.messages().size(), 1);
}

QTEST_MAIN(TestStudentList)
#include "tst_studentlist.moc"
