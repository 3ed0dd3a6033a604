// The benchmark cases' registry and the one way a figure is timed and printed.
#include "bench/benchcase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QWidget>

#include <algorithm>
#include <ctime>
#include <cstdio>

namespace Bench {

namespace {

// The list is a function-local static, so it is built on first use and the static CaseRegistrar
// objects in other files can add to it during static initialisation, whatever order those files
// are initialised in.
std::vector<Case> &caseList()
{
    static std::vector<Case> cases;
    return cases;
}

} // namespace

double ms(qint64 nanoseconds)
{
    return nanoseconds / 1e6;
}

// Takes its argument by value and sorts that copy. An even count averages the two middle values:
// {3, 1, 2, 4} sorts to 1, 2, 3, 4, so middle is 2 and the result is (2 + 3) / 2 = 2.5. An empty
// list gives 0.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

QString verdict(bool met)
{
    return met ? QStringLiteral("met") : QStringLiteral("NOT MET");
}

void printLine(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    // The flush makes each line appear as soon as it is printed, even when stdout is redirected
    // and would otherwise be buffered until the run ends.
    std::fflush(stdout);
}

double paintMs(QWidget *screen, int runs)
{
    std::vector<double> times;
    // Pending events are handled once before the loop, so queued work is not timed with the
    // paints.
    QCoreApplication::processEvents();
    // Counting starts at -1 to give one extra uncounted round, and a runs value below 1 is treated
    // as 1. With runs = 11 there are 12 paints and 11 times.
    for (int run = -1; run < std::max(1, runs); ++run) {
        QElapsedTimer timer;
        timer.start();
        // repaint() paints at once, inside the timed span, whereas update() would only schedule
        // the paint.
        screen->repaint();
        const qint64 elapsed = timer.nsecsElapsed();
        if (run >= 0)   // the first paint warms the caches and is not counted
            times.push_back(ms(elapsed));
    }
    return median(times);
}

void printPaintLine(QWidget *screen, const Context &context, const QString &what, bool inRuns)
{
    printLine(QStringLiteral("    %1 painted once more, no read: %2 ms (the form's own cost, %3)")
                  .arg(what)
                  .arg(paintMs(screen, context.runs), 0, 'f', 2)
                  .arg(inRuns ? QStringLiteral("in each run above")
                              : QStringLiteral("painted after each run above, outside its time")));
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // The whole seconds and the nanoseconds are both turned into milliseconds, so 2 s and 500000
    // ns give 2000.5.
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

bool compare(Context &context, const Comparison &comparison)
{
    std::vector<double> program, floor, programCpu, floorCpu;
    QString error;
    const int runs = std::max(1, context.runs);
    // One untimed round of each warms the caches the way a second use of the screen finds them.
    for (int run = -1; run < runs; ++run) {
        // Events are handled outside both timed spans, so queued work from the previous round is
        // not charged to either side.
        QCoreApplication::processEvents();
        if (comparison.prepare)
            comparison.prepare();
        QElapsedTimer clock;
        double cpuBefore = threadCpuMs();
        clock.start();
        if (!comparison.program(&error)) {
            printLine(QStringLiteral("%1: FAILED in the program: %2").arg(comparison.label, error));
            return false;
        }
        const double programMs = ms(clock.nsecsElapsed());
        const double programCpuMs = threadCpuMs() - cpuBefore;

        // Running prepare again before the floor makes both sides start from the same state, for
        // example after the program side has written rows.
        if (comparison.prepare)
            comparison.prepare();
        cpuBefore = threadCpuMs();
        clock.restart();
        if (!comparison.floor(&error)) {
            printLine(QStringLiteral("%1: FAILED in the bare SQL: %2").arg(comparison.label, error));
            return false;
        }
        const double floorMs = ms(clock.nsecsElapsed());
        const double floorCpuMs = threadCpuMs() - cpuBefore;
        // The warm-up round (run = -1) is measured in the same way but discarded, so every side
        // keeps exactly runs samples.
        if (run >= 0) {
            program.push_back(programMs);
            floor.push_back(floorMs);
            programCpu.push_back(programCpuMs);
            floorCpu.push_back(floorCpuMs);
        }
    }
    const double programMs = median(program);
    const double floorMs = median(floor);
    // A floor median of 0 gives a ratio of 0 rather than a division by zero. For example, program
    // 3.0 ms over floor 1.5 ms gives 2.00, which a targetRatio of 2.5 reports as "met".
    const double ratio = floorMs > 0.0 ? programMs / floorMs : 0.0;
    QStringList targets;
    if (comparison.targetRatio > 0.0)
        targets << QStringLiteral("within %1x of the floor: %2")
                       .arg(comparison.targetRatio, 0, 'f', 1)
                       .arg(verdict(ratio <= comparison.targetRatio));
    // The ratio target passes when the ratio is equal or below it, but the time target only when
    // the time is strictly below it.
    if (comparison.targetMs > 0.0)
        targets << QStringLiteral("under %1 ms: %2")
                       .arg(comparison.targetMs, 0, 'g', 4)
                       .arg(verdict(programMs < comparison.targetMs));
    if (!comparison.note.isEmpty())
        targets << comparison.note;
    printLine(QStringLiteral("%1: %2 ms   bare SQL floor: %3 ms   ratio %4%5")
                  .arg(comparison.label)
                  .arg(programMs, 0, 'f', 2)
                  .arg(floorMs, 0, 'f', 2)
                  .arg(ratio, 0, 'f', 2)
                  .arg(targets.isEmpty() ? QString() : QStringLiteral("   (") + targets.join(QStringLiteral("; ")) + QLatin1Char(')')));
    // Processor-time medians come from the same rounds as the clock medians, so each pair of
    // samples describes one execution.
    if (comparison.processorTime) {
        const double programCpuMs = median(programCpu);
        const double floorCpuMs = median(floorCpu);
        printLine(QStringLiteral("    the same in processor time: %1 ms   bare SQL floor: %2 ms   ratio %3")
                      .arg(programCpuMs, 0, 'f', 2)
                      .arg(floorCpuMs, 0, 'f', 2)
                      .arg(floorCpuMs > 0.0 ? programCpuMs / floorCpuMs : 0.0, 0, 'f', 2));
    }
    return true;
}

QMessageBox::StandardButton QuietPrompts::message(QMessageBox::Icon, QWidget *, const QString &title,
                                                  const QString &, QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton)
{
    lastTitle = title;
    // The first button is the lowest of the standard ones offered: Ok, or Yes
    // of a Yes/No question (the marks sheet's "Unsaved Marks", asked when the
    // floor's save has left the typed sheet behind).
    for (quint32 button = QMessageBox::FirstButton; button <= QMessageBox::LastButton; button <<= 1) {
        if (buttons.testFlag(QMessageBox::StandardButton(button)))
            return QMessageBox::StandardButton(button);
    }
    // A box that offers no standard button is answered with Ok.
    return QMessageBox::Ok;
}

QString QuietPrompts::text(QWidget *, const QString &, const QString &, QLineEdit::EchoMode, const QString &, bool *ok)
{
    // Setting *ok to false makes the caller see the input as cancelled; a null ok is allowed.
    if (ok)
        *ok = false;
    return {};
}

QString QuietPrompts::item(QWidget *, const QString &, const QString &, const QStringList &, int, bool *ok)
{
    if (ok)
        *ok = false;
    return {};
}

double driverReadMs(const QString &connectionName, const QList<DriverRead> &reads, int runs)
{
    // Passing false means the connection is looked up but not opened, so it must already be open
    // under that name.
    const QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    std::vector<double> times;
    for (int run = -1; run < std::max(1, runs); ++run) {
        QElapsedTimer clock;
        clock.start();
        for (const DriverRead &read : reads) {
            QSqlQuery query(db);
            // Forward-only mode lets the driver step through the rows without caching them for
            // moving backwards.
            query.setForwardOnly(true);
            query.prepare(read.statement);
            for (const auto &[name, value] : read.values)
                query.bindValue(name, value);
            query.exec();
            const int columns = query.record().count();
            while (query.next()) {
                for (int column = 0; column < columns; ++column)
                    query.value(column);
            }
        }
        if (run >= 0)
            times.push_back(ms(clock.nsecsElapsed()));
    }
    return median(times);
}

CaseRegistrar::CaseRegistrar(int order, const char *name, CaseFunction run)
{
    // Cases are appended in registration order. That order has no meaning of its own, because
    // registeredCases sorts a copy of the list.
    caseList().push_back(Case{order, QString::fromUtf8(name), std::move(run)});
}

std::vector<Case> registeredCases()
{
    // The registry is copied before sorting, so it is left untouched. Cases sort by order, then by
    // name, and the stable sort keeps cases with the same order and name in the order they were
    // registered.
    std::vector<Case> cases = caseList();
    std::stable_sort(cases.begin(), cases.end(), [](const Case &a, const Case &b) {
        return a.order != b.order ? a.order < b.order : a.name < b.name;
    });
    return cases;
}

} // namespace Bench
