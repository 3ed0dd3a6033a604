// The lists an office reads all day keep their figures in view on a 1366 x 768 screen and their names readable, whatever font answers.
#include "accounts/daybook.h"
#include "accounts/ledgerstore.h"
#include "accounts/paymentreports.h"
#include "core/clock.h"
#include "core/masterwidgets.h"
#include "core/screenwindow.h"
#include "app/startup.h"
#include "fees/feecollection.h"
#include "payroll/generatemonthlysalary.h"
#include "payroll/payrollschema.h"
#include "payroll/salarysetup.h"
#include "payroll/staffadvance.h"
#include "payroll/staffadvancedata.h"
#include "staff/staffidgenerator.h"
#include "staff/viewstaff.h"
#include "students/studentadmission.h"
#include "students/studentlist.h"
#include "support/cuttexts.h"
#include "support/fontforarial.h"
#include "support/screenofsize.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"
#include "support/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>

#include <functional>

using namespace ScreenTest;

namespace {

const QDate kDay(2026, 4, 30);

// Forty letters and blanks, as long a name as an office meets.
const QString kLongName = QStringLiteral("Venkatalakshmi Priyadarshini Ramakrishna");
const QString kFather = QStringLiteral("Ramakrishna Venkata Subrahmanya Sastry");
const QString kMother = QStringLiteral("Annapurna Lakshmi Narasimha Murthy");
const QString kDesignation = QStringLiteral("Senior Administrative Officer (Accounts)");
// A reason as long as a note on an advance runs: beside it, a name once gave way.
const QString kReason =
    QStringLiteral("Medical treatment of mother at the district hospital, and her medicines for three months");

// Fills the school and builds the screen, not shown yet.
using BuildScreen = std::function<QWidget *(const TestDatabase &)>;
// What the screen needs once shown to list its rows (a button, a reload).
using LoadScreen = std::function<void(QWidget *)>;

struct ListCase
{
    BuildScreen build;
    LoadScreen load;
    QString table;
    QList<int> names;   // name and narration columns: readable, giving way where the room is short
    QList<int> figures; // columns whose texts stay whole and in view
    bool maximisable = true;
    // Names that are whole maximised at 1366 x 768 when not all of them
    // can be (empty: all of them).
    QList<int> wholeMaximised = {};
    // Names that are whole already at the size the screen opens at.
    QList<int> wholeAtOpening = {};
};

QWidget *salarySheet(const TestDatabase &fixture)
{
    for (const QString &name : {QStringLiteral("Sunita Devi Kumari"), kLongName, QStringLiteral("Ravi")})
        fixture.exec(QStringLiteral("INSERT INTO salary_setup (staff_name, basic_salary, gross_pay) VALUES (?, ?, ?)"),
                     {name, 1234567.5, 1234567.5});
    return new generatemonthlysalary;
}

void addVoucher(const TestDatabase &fixture, const QString &number, const QString &head, const QString &narration,
                double amount)
{
    fixture.exec(QStringLiteral("INSERT INTO voucher_headers (voucher_no, voucher_date, voucher_type) "
                                "VALUES (?, ?, 'Payment')"),
                 {number, kDay.toString(Qt::ISODate)});
    fixture.exec(QStringLiteral("INSERT INTO voucher_details (voucher_no, account_name, narration, debit_amt, "
                                "credit_amt) VALUES (?, ?, ?, ?, 0), (?, 'Cash Account', ?, 0, ?)"),
                 {number, head, narration, amount, number, narration, amount});
}

QWidget *dayBook(const TestDatabase &fixture)
{
    addVoucher(fixture, QStringLiteral("PRL-APR26-37845120"), QStringLiteral("Staff Salary"),
               QStringLiteral("Salary Payment to %1 (April 2026)").arg(kLongName), 45250.5);
    return new daybook;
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
    return new StudentList;
}

QWidget *admissionRegister(const TestDatabase &fixture)
{
    addStudents(fixture);
    return new StudentAdmission;
}

void addStaff(const TestDatabase &fixture)
{
    fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name, designation, mobile, email, status) "
                                "VALUES (?, ?, '9876543210', 'v.priyadarshini@stmarysschool.edu.in', 'Active'), "
                                "('Sunita Devi Kumari', 'PGT Teacher', '9876511111', 'sunita@school.in', 'Active'), "
                                "('Ravi', 'Peon / Attendant', '9876500000', 'ravi@school.in', 'Left')"),
                 {kLongName, kDesignation});
}

QWidget *identityDesk(const TestDatabase &fixture)
{
    addStaff(fixture);
    auto *screen = new staffidgenerator;
    screen->refreshStaffList();
    return screen;
}

QWidget *staffDirectory(const TestDatabase &fixture)
{
    addStaff(fixture);
    return new viewstaff;
}

QWidget *salarySetup(const TestDatabase &fixture)
{
    for (const QString &name : {QStringLiteral("Sunita Devi Kumari"), kLongName, QStringLiteral("Ravi")})
        fixture.exec(QStringLiteral("INSERT INTO salary_setup (staff_name, basic_salary, gross_pay, joining_date, "
                                    "bank_account, ifsc_code) VALUES (?, ?, ?, '2021-06-01', '001122334455667788', "
                                    "'SBIN0001234')"),
                     {name, 99999999.99, 99999999.99});
    return new salarysetup;
}

QWidget *paymentReport(const TestDatabase &fixture)
{
    fixture.exec(LedgerStore::accountHeadsTableStatement());
    fixture.exec(QString::fromLatin1(PayrollSchema::MonthlySalaryGeneration));
    addVoucher(fixture, QStringLiteral("VCH-202604-0001"), QStringLiteral("Sri Lakshmi Narasimha Constructions"),
               QStringLiteral("Roof repair of the primary block"), 125000);
    fixture.exec(QStringLiteral("INSERT INTO monthly_salary_generation (pay_month, pay_year, staff_name, net_paid, "
                                "process_date) VALUES ('April', '2026', ?, 45250.5, ?)"),
                 {kLongName, kDay.toString(Qt::ISODate)});
    return new paymentreports;
}

QWidget *feeCounter(const TestDatabase &fixture)
{
    addStudents(fixture);
    return new feecollection;
}

QWidget *advanceHistory(const TestDatabase &fixture)
{
    addStaff(fixture);
    // The same forty letters in capitals, as many registers write names.
    fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name, designation, mobile, status) "
                                "VALUES (?, 'Accountant', '9876522222', 'Active')"),
                 {kLongName.toUpper()});
    fixture.exec(StaffAdvanceData::createTableStatement());
    fixture.exec(QStringLiteral("INSERT INTO staff_advance (staff_id, advance_date, amount, reason) "
                                "VALUES (1, ?, 99999999.99, ?), (2, ?, 500, 'Festival'), (4, ?, 2500, ?)"),
                 {kDay.toString(Qt::ISODate), kReason, kDay.toString(Qt::ISODate), kDay.toString(Qt::ISODate),
                  kReason});
    return new staffadvance;
}

void show(QWidget *screen, bool maximised)
{
    if (maximised)
        screen->setWindowState(screen->windowState() | Qt::WindowMaximized);
    bringForward(screen);
    QVERIFY(QTest::qWaitForWindowExposed(screen, ScreenTest::kNoTimeLimit));
    QCoreApplication::processEvents();
}

// What the list shows where the pointer rests on a cell: its tip, or
// nothing.
QString hoverText(QTableView *table, int row, int column)
{
    // A tip hidden the usual way lingers a moment; the one of the cell
    // before is put away at once.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("qtooltip_label"))
            widget->hide();
    }
    const QPoint centre = table->visualRect(table->model()->index(row, column)).center();
    QHelpEvent help(QEvent::ToolTip, centre, table->viewport()->mapToGlobal(centre));
    QCoreApplication::sendEvent(table->viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The names and narrations in these columns that are neither whole on
// their line nor whole where the pointer rests on them, with what showed.
QStringList lostNames(QTableView *table, const QList<int> &columns)
{
    QStringList lost;
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        for (int column : columns) {
            const QModelIndex index = table->model()->index(row, column);
            if (!CutTexts::isCut(table, index))
                continue;
            const QString whole = index.data().toString();
            const QString hovered = hoverText(table, row, column);
            if (hovered != whole)
                lost << QStringLiteral("%1 (on hover: \"%2\")").arg(whole, hovered);
        }
    }
    return lost;
}

QStringList cutHeadings(QTableView *table, const QList<int> &columns)
{
    QStringList cut;
    const QStringList headings = CutTexts::headings(table);
    for (int column : columns) {
        const QString heading = table->model()->headerData(column, Qt::Horizontal).toString();
        if (headings.contains(heading))
            cut << heading;
    }
    return cut;
}

QStringList allTexts(const QTableView *table, const QList<int> &columns)
{
    QStringList texts;
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        for (int column : columns)
            texts << table->model()->index(row, column).data().toString();
    }
    return texts;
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

// A bare list of an id, two names and two amounts, the amounts fixed for a
// nine-digit figure as the books fix theirs.
struct NamesAndFigures
{
    QTableWidget table{0, 5};
    static constexpr int kShortName = 1;
    static constexpr int kLongText = 2;

    NamesAndFigures()
    {
        table.setHorizontalHeaderLabels({QStringLiteral("No"), QStringLiteral("Party"), QStringLiteral("Narration"),
                                         QStringLiteral("Amount (₹)"), QStringLiteral("Balance (₹)")});
        table.horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        fixColumnForFigures(&table, 3, QStringLiteral("-999999999.99"));
        fixColumnForFigures(&table, 4, QStringLiteral("-999999999.99"));
        keepNamesReadable(&table, {kShortName, kLongText}, ColumnRoom::GivesWayToFigures);
        const QStringList shortNames{QStringLiteral("Ravi"), QStringLiteral("Asha Rao")};
        table.setRowCount(2);
        for (int row = 0; row < 2; ++row) {
            table.setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
            table.setItem(row, kShortName, new QTableWidgetItem(shortNames.at(row)));
            table.setItem(row, kLongText, new QTableWidgetItem(QStringLiteral("Salary Payment to %1 for April 2026, "
                                                                              "with the arrears of March")
                                                                   .arg(kLongName)));
            table.setItem(row, 3, new QTableWidgetItem(QStringLiteral("-123456789.50")));
            table.setItem(row, 4, new QTableWidgetItem(QStringLiteral("-987654321.25")));
        }
        table.item(1, kLongText)->setToolTip(QStringLiteral("A tip of its own"));
    }

    void showAt(int width)
    {
        table.resize(width, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table, ScreenTest::kNoTimeLimit));
        QCoreApplication::processEvents();
    }
};

} // namespace

Q_DECLARE_METATYPE(ListCase)

class TestReadableLists : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void figuresInViewNamesReadable_data();
    void figuresInViewNamesReadable();
    void longNarrationGivesWayNotTheBalance_data();
    void longNarrationGivesWayNotTheBalance();
    void namesShareTheRoomTheFiguresLeave();
    void feeCounterNamesTakeTheRoomNotTheSection();
    void listFilledCellByCellIsMeasuredOnceFilled();
};

void TestReadableLists::initTestCase()
{
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1366, 768));
    // The program's own lettering decides how wide texts are.
    initQuillmereResources();
    QVERIFY(installApplicationFont(*qApp));
}

// The fonts that answer for Arial on the desks the program meets; each
// measures figures and names differently. An empty one: this machine's.
static void addFontRows(const QString &name, const std::function<void(QTestData &)> &values)
{
    for (const QString &arial : {QString(), QStringLiteral("Nimbus Sans"), QStringLiteral("Noto Sans"),
                                 QStringLiteral("DejaVu Sans")}) {
        const QString tag = arial.isEmpty() ? name : QStringLiteral("%1, %2 for Arial").arg(name, arial);
        QTestData &row = QTest::newRow(qPrintable(tag));
        values(row);
        row << arial;
    }
}

// In the font's child run, runs the row there and returns true: the caller
// then returns.
static bool ranInChild(const QString &function, const QString &arial)
{
    if (arial.isEmpty()) {
        FontForArial::checkAnswering();
        return false;
    }
    const QString row = QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(','), 0, 0);
    FontForArial::runWith(arial, function + QLatin1Char(':') + row);
    return true;
}

void TestReadableLists::figuresInViewNamesReadable_data()
{
    QTest::addColumn<ListCase>("list");
    QTest::addColumn<QString>("arial");
    const auto salarySheetLoad = [](QWidget *screen) { child<QPushButton>(screen, "btnLoadStaff")->click(); };
    const auto dayBookLoad = [](QWidget *screen) { static_cast<daybook *>(screen)->loadDayBook(); };
    const QList<QPair<QString, ListCase>> lists{
        {QStringLiteral("salary sheet"),
         {salarySheet, salarySheetLoad, QStringLiteral("tablePayroll"), {0}, {1, 2, 3, 4, 5, 6}}},
        {QStringLiteral("day book"),
         {dayBook, dayBookLoad, QStringLiteral("tableDaybookEntries"), {3, 4}, {0, 1, 2, 5, 6, 7}}},
        {QStringLiteral("student list"), {studentList, {}, QStringLiteral("tableStudentList"), {2, 6, 7}, {0}}},
        {QStringLiteral("admission register"),
         {admissionRegister, {}, QStringLiteral("Studenttable"), {4, 12, 13}, {0}}},
        // Beside the card previews the list is 500 px wide: the name stays
        // whole and the designation gives way.
        {QStringLiteral("identity desk"), {identityDesk, {}, QStringLiteral("tableStaffList"), {1, 2}, {0}, true, {1}}},
        {QStringLiteral("staff directory"),
         {staffDirectory, {}, QStringLiteral("tableStaffView"), {1, 2, 4}, {0, 3, 5}}},
        {QStringLiteral("salary setup"), {salarySetup, {}, QStringLiteral("tableSalary"), {1}, {0, 2, 3, 4, 5, 6}}},
        {QStringLiteral("payment report"),
         {paymentReport, {}, QStringLiteral("tablePaymentGrid"), {1, 4}, {0, 2, 3}}},
        {QStringLiteral("fee counter"), {feeCounter, {}, QStringLiteral("studentView"), {1}, {0, 2, 3}, false}},
        // The staff name stays whole at the window's own size; the reason
        // gives way first.
        {QStringLiteral("advance history"),
         {advanceHistory, {}, QStringLiteral("tableAdvanceHistory"), {1, 4}, {0, 2, 3}, true, {}, {1}}},
    };
    for (const auto &[name, list] : lists)
        addFontRows(name, [&list = list](QTestData &row) { row << list; });
}

// The day book's narration once took its whole width and pushed Credit and
// Balance behind the scroll bar; stretched alike, the directory, the salary
// set-up, the payment report, the counter's student list and the advance
// history cut the names they list ("Venkatalakshmi ...", "Medical
// treatment of ..."). Each list, at the size it opens at on a 1366 x 768
// screen, shows its figures whole and in view, and a name that cannot be
// whole there is whole on hover; maximised, the names are whole.
void TestReadableLists::figuresInViewNamesReadable()
{
    QFETCH(ListCase, list);
    QFETCH(QString, arial);
    if (ranInChild(QStringLiteral("figuresInViewNamesReadable"), arial))
        return;

    TestDatabase fixture;
    Clock::setNow(QDateTime(kDay, QTime(10, 0)));
    ScriptedPrompts prompts;
    QWidget *screen = list.build(fixture);
    auto *table = screen->findChild<QTableView *>(list.table);
    QVERIFY(table);
    const auto check = [&](const char *size) {
        const QString where = QString::fromLatin1(size);
        QCoreApplication::processEvents();
        QVERIFY(table->model()->rowCount() >= 2);
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(screen->frameGeometry()));
        QCOMPARE(where + CutTexts::cells(table, list.figures).join(QLatin1String(" | ")), where);
        QCOMPARE(where + CutTexts::outOfView(table, list.figures).join(QLatin1String(" | ")), where);
        QCOMPARE(where + cutHeadings(table, list.names + list.figures).join(QLatin1String(" | ")), where);
        QCOMPARE(where + lostNames(table, list.names).join(QLatin1String(" | ")), where);
    };

    show(screen, false);
    if (list.load)
        list.load(screen);
    check("opening size: ");
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(CutTexts::cells(table, list.wholeAtOpening).join(QLatin1String(" | ")), QString());
    if (list.maximisable) {
        show(screen, true);
        check("maximised: ");
        if (QTest::currentTestFailed())
            return;
    }
    const QStringList names = allTexts(table, list.names);
    QVERIFY2(names.join(QLatin1Char('|')).contains(kLongName), qPrintable(names.join(QLatin1Char('|'))));
    const QList<int> whole = list.wholeMaximised.isEmpty() ? list.names : list.wholeMaximised;
    QCOMPARE(CutTexts::cells(table, whole).join(QLatin1String(" | ")), QString());
    QVERIFY(prompts.messages().isEmpty());
}

void TestReadableLists::longNarrationGivesWayNotTheBalance_data()
{
    QTest::addColumn<QString>("arial");
    addFontRows(QStringLiteral("day book"), [](QTestData &) {});
}

// A 90-letter narration, maximised at 1366 x 768: the closing balance showed
// no figure until one scrolled. The debit, credit and balance columns stand
// whole in view; the narration ends in "…", shows whole on hover and is
// whole in the exported file.
void TestReadableLists::longNarrationGivesWayNotTheBalance()
{
    QFETCH(QString, arial);
    if (ranInChild(QStringLiteral("longNarrationGivesWayNotTheBalance"), arial))
        return;

    TestDatabase fixture;
    Clock::setNow(QDateTime(kDay, QTime(10, 0)));
    ScriptedPrompts prompts;
    const QString narration =
        QStringLiteral("Salary Payment to %1 (April 2026 with March arrears)").arg(kLongName);
    QCOMPARE(narration.size(), 90);
    addVoucher(fixture, QStringLiteral("PRL-APR26-37845120"), QStringLiteral("Building Repairs and Maintenance"),
               narration, 99999999.99);
    auto *screen = new daybook;
    show(screen, true);
    screen->loadDayBook();
    QCoreApplication::processEvents();
    auto *table = child<QTableWidget>(screen, "tableDaybookEntries");
    QVERIFY(screen->isMaximized());

    const QList<int> figures{0, 1, 2, 5, 6, 7};
    QCOMPARE(CutTexts::outOfView(table, figures).join(QLatin1String(" | ")), QString());
    QCOMPARE(CutTexts::cells(table, figures).join(QLatin1String(" | ")), QString());
    QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
    const int row = rowWith(table, 4, narration);
    QVERIFY(row > 0);
    QVERIFY(CutTexts::isCut(table, table->model()->index(row, 4)));
    QCOMPARE(hoverText(table, row, 4), narration);
    // A name that fits shows no tip.
    QCOMPARE(hoverText(table, 0, 4), QString());

    const QString path = QDir(fixture.directory()).filePath(QStringLiteral("day.csv"));
    prompts.answerFile(path);
    child<QPushButton>(screen, "btnPrintDaybook")->click();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(file.readAll()).contains(QLatin1Char('"') + narration + QLatin1Char('"')));
}

// The rule on a bare list: wide enough, both names whole and nothing to
// scroll; narrowed, the figures stay whole in view, the short name keeps
// what it needs and the long narration gives way (whole on hover, where a
// cell's own tip stays its own); narrower still than the figures and the
// headings, the headings stay whole and the list scrolls.
void TestReadableLists::namesShareTheRoomTheFiguresLeave()
{
    NamesAndFigures list;
    QTableWidget &table = list.table;
    const QList<int> figures{0, 3, 4};
    const QList<int> names{NamesAndFigures::kShortName, NamesAndFigures::kLongText};

    list.showAt(1300);
    QCOMPARE(CutTexts::cells(&table, names + figures).join(QLatin1String(" | ")), QString());
    QCOMPARE(table.horizontalHeader()->length(), table.viewport()->width());
    QCOMPARE(table.horizontalScrollBar()->maximum(), 0);
    QCOMPARE(hoverText(&table, 0, NamesAndFigures::kLongText), QString());

    list.showAt(700);
    QCOMPARE(CutTexts::outOfView(&table, figures).join(QLatin1String(" | ")), QString());
    QCOMPARE(CutTexts::cells(&table, figures + QList<int>{NamesAndFigures::kShortName}).join(QLatin1String(" | ")),
             QString());
    QCOMPARE(table.horizontalHeader()->length(), table.viewport()->width());
    QVERIFY(CutTexts::isCut(&table, table.model()->index(0, NamesAndFigures::kLongText)));
    QCOMPARE(hoverText(&table, 0, NamesAndFigures::kLongText), table.item(0, NamesAndFigures::kLongText)->text());
    QCOMPARE(hoverText(&table, 1, NamesAndFigures::kLongText), QStringLiteral("A tip of its own"));
    QCOMPARE(hoverText(&table, 0, NamesAndFigures::kShortName), QString());

    list.showAt(300);
    QCOMPARE(CutTexts::headings(&table).join(QLatin1String(" | ")), QString());
    QVERIFY(table.horizontalScrollBar()->maximum() > 0);

    // Wide again, whole again.
    list.showAt(1300);
    QCOMPARE(CutTexts::cells(&table, names + figures).join(QLatin1String(" | ")), QString());
}

// The counter's student list is given its rows (and its model) after it is
// set up, and again at each search: the section once stretched to 740 px
// for "A" while the name was cut at 100. The name takes the room, and keeps
// it after a search.
void TestReadableLists::feeCounterNamesTakeTheRoomNotTheSection()
{
    TestDatabase fixture;
    Clock::setNow(QDateTime(kDay, QTime(10, 0)));
    ScriptedPrompts prompts;
    auto *screen = feeCounter(fixture);
    show(screen, false);
    auto *list = child<QTableView>(screen, "studentView");
    const int section = 3;
    const int name = 1;

    for (const QString &search : {QString(), QStringLiteral("Venkata"), QStringLiteral("ADM")}) {
        child<QLineEdit>(screen, "searchEdit")->setText(search);
        QCoreApplication::processEvents();
        QVERIFY(list->model()->rowCount() >= 1);
        QCOMPARE(CutTexts::cells(list, {0, name, 2, section}).join(QLatin1String(" | ")), QString());
        QVERIFY2(list->columnWidth(section) < list->columnWidth(name), qPrintable(search));
        QCOMPARE(list->horizontalHeader()->length(), list->viewport()->width());
    }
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
    keepNamesReadable(&table, {names}, ColumnRoom::GivesWayToFigures);
    table.resize(1300, 600);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table, ScreenTest::kNoTimeLimit));
    QCoreApplication::processEvents();
    measured.count = 0;

    const int rows = 1000;
    table.setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < table.columnCount(); ++column)
            table.setItem(row, column, new QTableWidgetItem(column == names ? kLongName : QString::number(row)));
    }
    QCoreApplication::processEvents();

    // A few passes over the rows in view at the most, not one for each of
    // the 8,000 cells.
    QVERIFY2(measured.count <= 4 * kSizingRows, qPrintable(QString::number(measured.count)));
    QCOMPARE(CutTexts::cells(&table, {names}).join(QLatin1String(" | ")), QString());
}

// Runs on an offscreen screen of a common office laptop's size, 1366 x 768.
int main(int argc, char *argv[])
{
    return ScreenOfSize::run<TestReadableLists>(argc, argv, "laptop", 1366, 768);
}

#include "tst_readablelists.moc"
