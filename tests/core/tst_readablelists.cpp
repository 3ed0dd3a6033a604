// Names and narrations on the lists an office reads all day show whole on a 1366 x 768 screen, whatever font answers.
#include "accounts/daybook.h"
#include "core/clock.h"
#include "core/masterwidgets.h"
#include "core/screenwindow.h"
#include "app/startup.h"
#include "payroll/generatemonthlysalary.h"
#include "staff/staffidgenerator.h"
#include "students/studentadmission.h"
#include "students/studentlist.h"
#include "support/cuttexts.h"
#include "support/fontforarial.h"
#include "support/screenofsize.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"
#include "support/testdatabase.h"

#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <functional>

using namespace ScreenTest;

namespace {

const QDate kDay(2026, 4, 30);

// Forty letters and blanks, as long a name as an office meets.
const QString kLongName = QStringLiteral("Venkatalakshmi Priyadarshini Ramakrishna");
const QString kFather = QStringLiteral("Ramakrishna Venkata Subrahmanya Sastry");
const QString kMother = QStringLiteral("Annapurna Lakshmi Narasimha Murthy");

// Fills the school, builds the screen and brings it forward as the main
// window does; the screen then shows its list.
using OpenScreen = std::function<QWidget *(const TestDatabase &)>;

struct ListCase
{
    OpenScreen open;
    QString table;
    QList<int> names;   // name and narration columns, kept whole
    QList<int> figures; // further columns whose texts stay whole
};

void open(QWidget *screen)
{
    bringForward(screen);
    QVERIFY(QTest::qWaitForWindowExposed(screen));
    QCoreApplication::processEvents();
}

QWidget *salarySheet(const TestDatabase &fixture)
{
    fixture.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS salary_setup (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                "staff_name TEXT UNIQUE, basic_salary REAL, hra_allowance REAL, pf_deduction REAL, "
                                "gross_pay REAL, joining_date TEXT, bank_account TEXT, ifsc_code TEXT)"));
    for (const QString &name : {QStringLiteral("Sunita Devi Kumari"), kLongName, QStringLiteral("Ravi")})
        fixture.exec(QStringLiteral("INSERT INTO salary_setup (staff_name, basic_salary, gross_pay) VALUES (?, ?, ?)"),
                     {name, 1234567.5, 1234567.5});
    auto *screen = new generatemonthlysalary;
    open(screen);
    child<QPushButton>(screen, "btnLoadStaff")->click();
    return screen;
}

QWidget *dayBook(const TestDatabase &fixture)
{
    const QString day = kDay.toString(Qt::ISODate);
    fixture.exec(QStringLiteral("INSERT INTO voucher_headers (voucher_no, voucher_date, voucher_type) "
                                "VALUES ('PRL-APR26-37845120', ?, 'Payment')"),
                 {day});
    const QString narration = QStringLiteral("Salary Payment to %1 (April 2026)").arg(kLongName);
    fixture.exec(QStringLiteral("INSERT INTO voucher_details (voucher_no, account_name, narration, debit_amt, "
                                "credit_amt) VALUES ('PRL-APR26-37845120', 'Staff Salary', ?, 45250.5, 0), "
                                "('PRL-APR26-37845120', 'Cash Account', ?, 0, 45250.5)"),
                 {narration, narration});
    auto *screen = new daybook;
    open(screen);
    static_cast<daybook *>(screen)->loadDayBook();
    return screen;
}

void addStudents(const TestDatabase &fixture)
{
    for (int i = 1; i <= 3; ++i)
        fixture.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, student_name, father_name, "
                                    "mother_name, class, section, session) VALUES (?, ?, ?, ?, 'Class 10', 'A', "
                                    "'2026-2027')"),
                     {QStringLiteral("ADM-2026-00%1").arg(i), i == 2 ? kLongName : QStringLiteral("Asha Rao"),
                      kFather, kMother});
}

QWidget *studentList(const TestDatabase &fixture)
{
    addStudents(fixture);
    auto *screen = new StudentList;
    open(screen);
    return screen;
}

QWidget *admissionRegister(const TestDatabase &fixture)
{
    addStudents(fixture);
    auto *screen = new StudentAdmission;
    open(screen);
    return screen;
}

QWidget *identityDesk(const TestDatabase &fixture)
{
    fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name, designation, status) VALUES (?, ?, 'Active'), "
                                "('Ravi', 'Peon / Attendant', 'Active')"),
                 {kLongName, QStringLiteral("Senior Administrative Officer (Accounts)")});
    auto *screen = new staffidgenerator;
    static_cast<staffidgenerator *>(screen)->refreshStaffList();
    open(screen);
    return screen;
}

// Counts the cells of a column measured for their width.
class MeasuredCells : public QStyledItemDelegate
{
public:
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        ++count;
        return QStyledItemDelegate::sizeHint(option, index);
    }

    mutable int count = 0;
};

} // namespace

Q_DECLARE_METATYPE(ListCase)

class TestReadableLists : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void namesAndNarrationsShowWhole_data();
    void namesAndNarrationsShowWhole();
    void listFilledCellByCellIsMeasuredOnceFilled();
};

void TestReadableLists::initTestCase()
{
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1366, 768));
    // The program's own lettering decides how wide texts are.
    initQuillmereResources();
    QVERIFY(installApplicationFont(*qApp));
}

void TestReadableLists::namesAndNarrationsShowWhole_data()
{
    QTest::addColumn<ListCase>("list");
    QTest::addColumn<QString>("arial"); // the font to answer for Arial in a child run; empty: this machine's
    const QList<QPair<QString, ListCase>> lists{
        {QStringLiteral("salary sheet"), {salarySheet, QStringLiteral("tablePayroll"), {0}, {1, 2, 3, 4, 5, 6}}},
        {QStringLiteral("day book"), {dayBook, QStringLiteral("tableDaybookEntries"), {3, 4}, {0, 1, 2, 5, 6, 7}}},
        {QStringLiteral("student list"), {studentList, QStringLiteral("tableStudentList"), {2, 6, 7}, {0}}},
        {QStringLiteral("admission register"), {admissionRegister, QStringLiteral("Studenttable"), {4, 12, 13}, {0}}},
        {QStringLiteral("identity desk"), {identityDesk, QStringLiteral("tableStaffList"), {1, 2}, {0, 3}}},
    };
    // The fonts that answer for Arial on the desks the program meets; each
    // measures figures and names differently.
    const QStringList arials{QStringLiteral("Nimbus Sans"), QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")};
    for (const auto &[name, list] : lists) {
        QTest::newRow(qPrintable(name)) << list << QString();
        for (const QString &arial : arials)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2 for Arial").arg(name, arial))) << list << arial;
    }
}

// At a fixed share of the width, "Sunita Devi ..." in the salary sheet,
// "Salary Payment to Sunita ..." in the day book, "Venkata ..." in the
// student lists and "Designatio" on the identity desk were all a clerk saw.
// The name and narration columns take the width their texts need and the
// list scrolls sideways where the whole row cannot fit; figures and
// headings stay whole beside them.
void TestReadableLists::namesAndNarrationsShowWhole()
{
    QFETCH(ListCase, list);
    QFETCH(QString, arial);
    if (!arial.isEmpty()) {
        const QString row = QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(','), 0, 0);
        FontForArial::runWith(arial, QStringLiteral("namesAndNarrationsShowWhole:") + row);
        return;
    }
    FontForArial::checkAnswering();

    TestDatabase fixture;
    Clock::setNow(QDateTime(kDay, QTime(10, 0)));
    ScriptedPrompts prompts;
    QWidget *screen = list.open(fixture);
    QCoreApplication::processEvents();
    auto *table = screen->findChild<QTableWidget *>(list.table);
    QVERIFY(table);
    QVERIFY(table->rowCount() >= 2);
    QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(screen->frameGeometry()));

    const QStringList shown = columnTexts(table, list.names.first()) + columnTexts(table, list.names.last());
    QVERIFY2(shown.join(QLatin1Char('|')).contains(kLongName), qPrintable(shown.join(QLatin1Char('|'))));
    QCOMPARE(CutTexts::cells(table, list.names).join(QLatin1String(" | ")), QString());
    QCOMPARE(CutTexts::cells(table, list.figures).join(QLatin1String(" | ")), QString());
    QStringList cutHeadings;
    for (int column : list.names + list.figures) {
        const QString heading = table->horizontalHeaderItem(column)->text();
        if (CutTexts::headings(table).contains(heading))
            cutHeadings << heading;
    }
    QCOMPARE(cutHeadings.join(QLatin1String(" | ")), QString());
    // Where the row is wider than the list, the list scrolls to the rest of it.
    if (table->horizontalHeader()->length() > table->viewport()->width())
        QVERIFY(table->horizontalScrollBar()->maximum() > 0);
    QVERIFY(prompts.messages().isEmpty());
}

// Screens fill their lists cell by cell. The name column was once measured
// again for every cell set: a day book of a thousand lines took seconds to
// show. It is measured once the list is filled, and still shows whole.
void TestReadableLists::listFilledCellByCellIsMeasuredOnceFilled()
{
    MeasuredCells measured;
    QTableWidget table(0, 8);
    const int names = 4;
    table.setItemDelegateForColumn(names, &measured);
    keepColumnTextWhole(&table, names, ColumnRoom::TakesTheRoomLeft);
    table.resize(1000, 600);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QCoreApplication::processEvents();
    measured.count = 0;

    const int rows = 1000;
    table.setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < table.columnCount(); ++column)
            table.setItem(row, column, new QTableWidgetItem(column == names ? kLongName : QString::number(row)));
    }
    QCoreApplication::processEvents();

    QCOMPARE(CutTexts::cells(&table, {names}).join(QLatin1String(" | ")), QString());
    // A few passes over the rows in view at the most, not one for each of
    // the 8,000 cells.
    QVERIFY2(measured.count <= 4 * kSizingRows, qPrintable(QString::number(measured.count)));
}

// Runs on an offscreen screen of a common office laptop's size, 1366 x 768.
int main(int argc, char *argv[])
{
    return ScreenOfSize::run<TestReadableLists>(argc, argv, "laptop", 1366, 768);
}

#include "tst_readablelists.moc"
