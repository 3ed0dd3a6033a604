// The timetable screens' layout: every day and period in view at the form's size, the space shared when larger.
#include "academic/classtimetable.h"
#include "academic/teachertimetable.h"
#include "app/startup.h"
#include "support/screentest.h"
#include "support/testdatabase.h"
#include "timetablefixture.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QtTest>

namespace {

// Shows a screen at the given size and lets its layouts settle.
void showAt(QWidget *screen, const QSize &size)
{
    screen->resize(size);
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen, ScreenTest::kNoTimeLimit));
    QCoreApplication::processEvents();
}

// True when every column lies wholly inside the table's viewport.
bool allColumnsInView(const QTableWidget *table)
{
    for (int c = 0; c < table->columnCount(); ++c) {
        const int left = table->columnViewportPosition(c);
        if (left < 0 || left + table->columnWidth(c) > table->viewport()->width())
            return false;
    }
    return true;
}

bool allRowsInView(const QTableWidget *table)
{
    for (int r = 0; r < table->rowCount(); ++r) {
        const int top = table->rowViewportPosition(r);
        if (top < 0 || top + table->rowHeight(r) > table->viewport()->height())
            return false;
    }
    return true;
}

} // namespace

class TestTimetableLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void classTimetableShowsTheWholeWeekAtItsFormSize();
    void classTimetableEntryTextsAreNotCut();
    void classTimetableColumnsShareAWiderWindow();
    void teacherTimetableShowsEveryPeriodAtItsFormSize();
};

void TestTimetableLayout::initTestCase()
{
    // The program's own lettering, which decides how much room texts take.
    initQuillmereResources();
    QVERIFY(installApplicationFont(*qApp));
}

void TestTimetableLayout::classTimetableShowsTheWholeWeekAtItsFormSize()
{
    TestDatabase fixture;
    ClassTimetableScreen view;
    showAt(view.screen, QSize(1300, 850));
    QTableWidget *grid = view.grid();

    QVERIFY(allColumnsInView(grid));
    QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
    QVERIFY(allRowsInView(grid));
    // Sunday is as wide as Monday: no day is squeezed to make room.
    QVERIFY(qAbs(grid->columnWidth(6) - grid->columnWidth(0)) <= 1);
    QVERIFY2(grid->columnWidth(0) >= 90, qPrintable(QString::number(grid->columnWidth(0))));
}

void TestTimetableLayout::classTimetableEntryTextsAreNotCut()
{
    TestDatabase fixture;
    ClassTimetableScreen view;
    showAt(view.screen, QSize(1300, 850));

    // The longest texts the combos show: the teacher look-up's answer for a
    // subject without a teacher, the last period, and a long subject name.
    view.teachers()->addItem(QStringLiteral("--- Unassigned Subject ---"));
    view.subjects()->addItem(QStringLiteral("Environmental Studies"));
    for (QComboBox *combo : {view.teachers(), view.periods(), view.days(), view.subjects(), view.classes(),
                             view.sections()}) {
        // A combo's size hint is wide enough for its widest item.
        QVERIFY2(combo->width() >= combo->sizeHint().width(),
                 qPrintable(QStringLiteral("%1: %2 < %3")
                                .arg(combo->objectName())
                                .arg(combo->width())
                                .arg(combo->sizeHint().width())));
    }
}

void TestTimetableLayout::classTimetableColumnsShareAWiderWindow()
{
    TestDatabase fixture;
    ClassTimetableScreen view;
    showAt(view.screen, QSize(1900, 1000));
    QTableWidget *grid = view.grid();

    const int share = grid->viewport()->width() / grid->columnCount();
    for (int c = 0; c < grid->columnCount(); ++c)
        QVERIFY2(qAbs(grid->columnWidth(c) - share) <= 1, qPrintable(QStringLiteral("column %1").arg(c)));
    QVERIFY(share > 130);
    QVERIFY(allColumnsInView(grid));
}

void TestTimetableLayout::teacherTimetableShowsEveryPeriodAtItsFormSize()
{
    TestDatabase fixture;
    auto *screen = new teachertimetable(nullptr);
    showAt(screen, QSize(1300, 850));
    auto *grid = screen->findChild<QTableWidget *>(QStringLiteral("tableTimetable"));

    QVERIFY(allRowsInView(grid));
    QCOMPARE(grid->verticalScrollBar()->maximum(), 0);
    QVERIFY(allColumnsInView(grid));
    // Room for a taught slot's two lines.
    QVERIFY(grid->rowHeight(7) >= 2 * grid->fontMetrics().lineSpacing());
}

QTEST_MAIN(TestTimetableLayout)
#include "tst_timetablelayout.moc"
