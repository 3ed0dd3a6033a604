// quillmere_bench: start-up and dashboard reload times on a database file, beside the bare-SQL floor.
#include "bench/baresql.h"
#include "bench/benchcase.h"

#include "core/apppaths.h"
#include "core/clock.h"
#include "core/dashboard.h"
#include "core/dashboardtotals.h"
#include "fees/feedues.h"
#include "core/database.h"
#include "app/mainwindow.h"
#include "app/programschema.h"
#include "core/schema.h"
#include "app/programschema.h"
#include "app/startup.h"
#include "core/textformat.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

using Bench::median;
using Bench::ms;
using Bench::printLine;
using Bench::verdict;

namespace {

// The processor time this process has used so far. On a machine shared with
// other work the wall clock also counts the time spent waiting for a
// processor; this does not.
double cpuMs()
{
    return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
}

constexpr char kProbeOption[] = "--startup-probe";
constexpr char kBareWindowOption[] = "--bare-window-probe";
constexpr double kStartupTargetMs = 500.0;
constexpr double kStartupTargetRatio = 2.5;     // of a bare window showing one line of text, plus the SQL floor
constexpr double kStartupBareTargetRatio = 1.25; // of the bare window alone
constexpr double kFirstStartTargetRatio = 1.25;  // the generator's file's first start, of a later start
constexpr double kDashboardTargetMs = 15.0;
constexpr double kDashboardTargetRatio = 1.5;

// Notes the end of the first paint of a window: the first paint event of
// any of its widgets, followed by a zero timer, which runs only once the
// whole synchronous paint pass is over.
class FirstPaint : public QObject
{
public:
    FirstPaint(QWidget *window, std::function<void()> done)
        : m_window(window)
        , m_done(std::move(done))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == m_window) {
            m_seen = true;
            QTimer::singleShot(0, m_done);
        }
        return false;
    }

private:
    QWidget *m_window;
    std::function<void()> m_done;
    bool m_seen = false;
};

// Shows the window and runs the event loop until its first paint is over;
// false when it never comes. *shownNs gets the clock's time right after show().
bool showAndWaitForPaint(QApplication &app, QWidget *window, const QElapsedTimer &clock, qint64 *shownNs)
{
    bool painted = false;
    FirstPaint watcher(window, [&] {
        painted = true;
        app.quit();
    });
    app.installEventFilter(&watcher);
    QTimer::singleShot(30000, &app, [&] { app.quit(); });
    window->show();
    *shownNs = clock.nsecsElapsed();
    app.exec();
    app.removeEventFilter(&watcher);
    return painted;
}

// The child process of the start-up measurement: the program's own start-up
// on the folder given, timed from main() to the end of the main window's
// first paint. Prints "probe <application> <window built> <shown> <painted>
// <processor time>" in milliseconds since main().
int startupProbe(int argc, char *argv[], const QElapsedTimer &sinceMain)
{
    QApplication app(argc, argv);
    const qint64 applicationNs = sinceMain.nsecsElapsed();
    AppPaths::setDataDirectoryForTests(QString::fromLocal8Bit(argv[2]));

    initQuillmereResources();
    int exitCode = 0;
    MainWindow *window = startQuillmere(app, &exitCode);
    if (!window)
        return 3;
    const qint64 builtNs = sinceMain.nsecsElapsed();

    qint64 shownNs = 0;
    if (!showAndWaitForPaint(app, window, sinceMain, &shownNs))
        return 4;
    const qint64 paintedNs = sinceMain.nsecsElapsed();
    std::printf("probe %.3f %.3f %.3f %.3f %.3f\n", ms(applicationNs), ms(builtNs), ms(shownNs), ms(paintedNs),
                cpuMs());
    std::fflush(stdout);
    // The program closes its school file as it ends, so the next start finds
    // no write-ahead log to read; so does the probe, after its figures.
    closeSchoolFile();
    return 0;
}

// The child process of the bare-window measurement: a QApplication and a
// main window, maximised, showing one line of text (an empty window loads
// no font, which every real window does), timed from main() to the end of
// its first paint. Prints "probe <application> <built> <shown> <painted>" as
// above.
int bareWindowProbe(int argc, char *argv[], const QElapsedTimer &sinceMain)
{
    QApplication app(argc, argv);
    const qint64 applicationNs = sinceMain.nsecsElapsed();
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Quillmere"), &window));
    window.setWindowState(Qt::WindowMaximized);
    const qint64 builtNs = sinceMain.nsecsElapsed();
    qint64 shownNs = 0;
    if (!showAndWaitForPaint(app, &window, sinceMain, &shownNs))
        return 4;
    const qint64 paintedNs = sinceMain.nsecsElapsed();
    std::printf("probe %.3f %.3f %.3f %.3f %.3f\n", ms(applicationNs), ms(builtNs), ms(shownNs), ms(paintedNs),
                cpuMs());
    std::fflush(stdout);
    return 0;
}

struct StartupRun
{
    double launchToPaint = 0.0;   // as the parent sees it: process start to the end of the first paint
    double application = 0.0;     // the rest: since main() in the child
    double built = 0.0;
    double shown = 0.0;
    double painted = 0.0;
    double cpu = 0.0;             // processor time of the whole child process
};

// One program start in a child process on the folder (or, with an empty
// folder, a bare window); false when it fails.
bool runStartupProbe(const QString &folder, StartupRun *run, QString *error)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(),
                folder.isEmpty() ? QStringList{QLatin1String(kBareWindowOption)}
                                 : QStringList{QLatin1String(kProbeOption), folder});
    QByteArray line;
    while (!line.contains('\n') && child.waitForReadyRead(30000))
        line += child.readAllStandardOutput();
    const qint64 launchNs = clock.nsecsElapsed();
    child.waitForFinished(30000);
    const QList<QByteArray> parts = line.trimmed().split(' ');
    if (parts.size() != 6 || parts.at(0) != "probe") {
        *error = QStringLiteral("start-up probe failed (exit %1): %2")
                     .arg(child.exitCode())
                     .arg(QString::fromLocal8Bit(child.readAllStandardError().right(400)));
        return false;
    }
    run->launchToPaint = ms(launchNs);
    run->application = parts.at(1).toDouble();
    run->built = parts.at(2).toDouble();
    run->shown = parts.at(3).toDouble();
    run->painted = parts.at(4).toDouble();
    run->cpu = parts.at(5).toDouble();
    return true;
}

bool copyDatabase(const QString &source, const QString &folder, QString *error)
{
    const QString target = QDir(folder).filePath(QStringLiteral("quillmere.db"));
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(target + suffix);
    if (!QFile::copy(source, target)) {
        *error = QStringLiteral("cannot copy %1 to %2").arg(source, target);
        return false;
    }
    // A file left open elsewhere may still hold pages in its write-ahead log.
    if (QFileInfo::exists(source + QStringLiteral("-wal")))
        QFile::copy(source + QStringLiteral("-wal"), target + QStringLiteral("-wal"));
    // On the disk before a start is timed: hundreds of megabytes the system
    // writes back in the background would slow the start down, not its work.
    for (const QString &suffix : {QString(), QStringLiteral("-wal")}) {
        QFile written(target + suffix);
        if (written.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
            ::fsync(written.handle());
    }
    return true;
}

// Turns a copy into a file as an earlier version left it, without the
// indexes start-up creates and without the fee receipts' running figures.
// Returns how many indexes were dropped, -1 on failure.
int dropStartupIndexes(const QString &path, QString *error)
{
    sqlite3 *db = BareSql::open(path, error);
    if (!db)
        return -1;
    int dropped = 0;
    static const QRegularExpression createIndex(QStringLiteral("^CREATE INDEX IF NOT EXISTS (\\w+) ON "));
    static const QRegularExpression createTable(QStringLiteral("^CREATE TABLE IF NOT EXISTS (\\w+) "));
    QStringList drops;
    for (const QString &name : DashboardTotals::triggerNames())
        drops << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(name);
    for (const QString &statement : DashboardTotals::tableStatements()) {
        const QRegularExpressionMatch match = createTable.match(statement);
        if (match.hasMatch())
            drops << QStringLiteral("DROP TABLE IF EXISTS %1").arg(match.captured(1));
    }
    for (const QString &statement : Schema::startupExtras()) {
        const QRegularExpressionMatch match = createIndex.match(statement);
        if (!match.hasMatch())
            continue;
        drops << QStringLiteral("DROP INDEX IF EXISTS %1").arg(match.captured(1));
        ++dropped;
    }
    for (const QString &drop : std::as_const(drops)) {
        if (!BareSql::exec(db, drop, error)) {
            BareSql::close(db);
            return -1;
        }
    }
    BareSql::exec(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    BareSql::close(db);
    return dropped;
}

// Whether the program shows what the statements over every receipt show:
// the same counts and the same money to the paisa (today's sum is even the
// same double; the all-time total and the pending dues are exact paise
// totals).
bool sameFigures(const DashboardFigures &shown, const BareSql::Figures &everyReceipt, QString *difference)
{
    QStringList differences;
    if (shown.totalStudents != everyReceipt.totalStudents || shown.femaleStudents != everyReceipt.femaleStudents
        || shown.maleStudents != everyReceipt.maleStudents)
        differences << QStringLiteral("student counts");
    if (shown.todaysCollection != everyReceipt.todaysCollection)
        differences << QStringLiteral("today %1 / %2").arg(shown.todaysCollection, 0, 'f', 6).arg(everyReceipt.todaysCollection, 0, 'f', 6);
    if (formatMoney(shown.totalCollection) != formatMoney(everyReceipt.totalCollection))
        differences << QStringLiteral("total %1 / %2").arg(shown.totalCollection, 0, 'f', 6).arg(everyReceipt.totalCollection, 0, 'f', 6);
    if (formatMoney(shown.pendingDues) != formatMoney(everyReceipt.pendingDues))
        differences << QStringLiteral("pending %1 / %2").arg(shown.pendingDues, 0, 'f', 6).arg(everyReceipt.pendingDues, 0, 'f', 6);
    *difference = differences.join(QStringLiteral(", "));
    return differences.isEmpty();
}

// One dashboard reload: the program's own in this process, interleaved with
// the bare statements (today's over every receipt, and the new ones) on a
// handle of their own. Returns the exit status.
int measureDashboard(MainWindow *window, sqlite3 *floorDb, const QDate &today, int runs)
{
    window->loadDashboard();       // warm all three before timing
    BareSql::dashboard(floorDb, today);
    BareSql::dashboardOverEveryReceipt(floorDb, today);
    std::vector<double> reload, reloadFloor, everyReceiptFloor, reloadCpu, reloadFloorCpu, everyReceiptFloorCpu;
    BareSql::Figures everyReceipt;
    // Each timed part starts after the event loop has run (the previous
    // reload's repaint goes by untimed), so none of them finds the processor's
    // caches warmed by the one before it; the order turns each run.
    auto timed = [](const std::function<void()> &work, std::vector<double> *wall, std::vector<double> *cpu) {
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = cpuMs();
        work();
        wall->push_back(ms(clock.nsecsElapsed()));
        cpu->push_back(cpuMs() - cpuBefore);
    };
    for (int run = 0; run < runs; ++run) {
        std::vector<std::function<void()>> parts{
            [&] { timed([&] { window->loadDashboard(); }, &reload, &reloadCpu); },
            [&] { timed([&] { BareSql::dashboard(floorDb, today); }, &reloadFloor, &reloadFloorCpu); },
            [&] {
                timed([&] { everyReceipt = BareSql::dashboardOverEveryReceipt(floorDb, today); }, &everyReceiptFloor,
                      &everyReceiptFloorCpu);
            },
        };
        std::rotate(parts.begin(), parts.begin() + run % 3, parts.end());
        for (const auto &part : parts)
            part();
    }
    const double reloadMs = median(reload);
    const double reloadFloorMs = median(reloadFloor);
    const double everyReceiptMs = median(everyReceiptFloor);
    const double ratio = reloadMs / reloadFloorMs;
    printLine(QStringLiteral("dashboard reload: %1 ms   bare SQL floor of its statements (running figures): %2 ms   "
                             "over the rows (counts, total, and the dues by one grouped statement): %3 ms   "
                             "ratio %4 to the floor   (targets: within %5x of the floor: %6; under %7 ms: %8)")
                  .arg(reloadMs, 0, 'f', 2)
                  .arg(reloadFloorMs, 0, 'f', 2)
                  .arg(everyReceiptMs, 0, 'f', 2)
                  .arg(ratio, 0, 'f', 2)
                  .arg(kDashboardTargetRatio, 0, 'f', 1)
                  .arg(verdict(ratio <= kDashboardTargetRatio))
                  .arg(kDashboardTargetMs, 0, 'f', 0)
                  .arg(verdict(reloadMs < kDashboardTargetMs)));
    printLine(QStringLiteral("    the same in processor time: %1 ms   floor: %2 ms   over the rows: %3 ms")
                  .arg(median(reloadCpu), 0, 'f', 2)
                  .arg(median(reloadFloorCpu), 0, 'f', 2)
                  .arg(median(everyReceiptFloorCpu), 0, 'f', 2));

    // The program must show what the statements over every row show (the
    // dues by the one grouped statement of their rule), or the running
    // figures measured something else.
    const QSqlDatabase db = takeConnection();
    const DashboardFigures shown = loadDashboardFigures(db, Clock::today());
    const DashboardTotals::Reading running = DashboardTotals::read(db, Clock::today());
    QString difference;
    if (!running.receiptsLive || !running.studentsLive || !running.totalCollection || !FeeDues::isLive(db)) {
        std::fprintf(stderr, "warning: the running figures are not live on this file\n");
        return 1;
    }
    if (!sameFigures(shown, everyReceipt, &difference)) {
        std::fprintf(stderr, "warning: the program's figures differ from the statements over the rows: %s\n",
                     qPrintable(difference));
        return 1;
    }
    printLine(QStringLiteral("dashboard figures equal to the statements over every row: %1 students "
                             "(%2 female, %3 male), today %4, total %5 (double sum of the receipts %6), "
                             "pending dues %7 (the grouped statement %8)")
                  .arg(shown.totalStudents)
                  .arg(shown.femaleStudents)
                  .arg(shown.maleStudents)
                  .arg(formatMoney(shown.todaysCollection), formatMoney(shown.totalCollection))
                  .arg(everyReceipt.totalCollection, 0, 'f', 6)
                  .arg(formatMoney(shown.pendingDues))
                  .arg(everyReceipt.pendingDues, 0, 'f', 6));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    if (argc == 3 && qstrcmp(argv[1], kProbeOption) == 0)
        return startupProbe(argc, argv, sinceMain);
    if (argc == 2 && qstrcmp(argv[1], kBareWindowOption) == 0)
        return bareWindowProbe(argc, argv, sinceMain);

    // A maximised window is painted at a desktop's size, not the offscreen
    // platform's default 800 x 600; the start-up children inherit this.
    QTemporaryDir work;
    if (!work.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        const QString screenFile = QDir(work.path()).filePath(QStringLiteral("screen.json"));
        QFile screen(screenFile);
        if (screen.open(QIODevice::WriteOnly)) {
            screen.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                         R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            screen.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screenFile));
        }
    }

    QApplication app(argc, argv);
    // The program's areas from the start: the running figures they keep,
    // for the floors that read them, and the file an earlier version wrote
    // (below) lacks them too.
    registerProgramSchema();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Times Quillmere's start-up (to the main window's first paint) and one dashboard reload on a copy of "
        "a database file, each beside the same statements run through the bare SQLite C API."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("runs"), QStringLiteral("Runs per figure (the median is reported)."),
                      QStringLiteral("n"), QStringLiteral("11")});
    parser.addOption({QStringLiteral("plan"), QStringLiteral("Also print EXPLAIN QUERY PLAN of the dashboard's statements.")});
    parser.addOption({QStringLiteral("cases"),
                      QStringLiteral("Run only the screen and report cases whose name contains this text "
                                     "(start-up and the dashboard are measured only when it matches \"start-up\", "
                                     "the dashboard alone when it matches \"dashboard\")."),
                      QStringLiteral("text")});
    parser.addPositionalArgument(QStringLiteral("file.db"), QStringLiteral("The database file (it is not changed)."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    const QString source = QFileInfo(parser.positionalArguments().first()).absoluteFilePath();
    if (!QFileInfo::exists(source)) {
        std::fprintf(stderr, "%s does not exist\n", qPrintable(source));
        return 1;
    }
    const int runs = std::max(1, parser.value(QStringLiteral("runs")).toInt());
    const QString caseFilter = parser.value(QStringLiteral("cases"));
    const bool measureShell = caseFilter.isEmpty() || QStringLiteral("start-up").contains(caseFilter);
    const bool measureDashboardReload = measureShell || QStringLiteral("dashboard").contains(caseFilter);
    const QDate today = QDate::currentDate();

    QString error;
    const QString dataFolder = QDir(work.path()).filePath(QStringLiteral("data"));
    QDir().mkpath(dataFolder);
    if (!copyDatabase(source, dataFolder, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QString copy = QDir(dataFolder).filePath(QStringLiteral("quillmere.db"));

    {
        sqlite3 *db = BareSql::open(copy, &error);
        if (!db) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        printLine(QStringLiteral("%1: %2 students, %3 fee receipts, %4 receipt lines, %5 receipts today; "
                                 "%6 runs per figure, medians; Qt %7, SQLite %8, platform %9")
                      .arg(source)
                      .arg(BareSql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM student_admissions")))
                      .arg(BareSql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM fee_receipts")))
                      .arg(BareSql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM fee_receipt_items")))
                      .arg(BareSql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM fee_receipts WHERE date = '%1'")
                                                   .arg(today.toString(Qt::ISODate))))
                      .arg(runs)
                      .arg(QLatin1String(qVersion()), QLatin1String(sqlite3_libversion()),
                           QGuiApplication::platformName()));
        // The program would stop at its access-code lock, which nobody answers here.
        if (!BareSql::column(db, QStringLiteral("SELECT access_code FROM institution_profile WHERE id = 1"))
                 .value(0).trimmed().isEmpty()) {
            std::fprintf(stderr, "%s has an access code set; the benchmark needs a file without one\n",
                         qPrintable(source));
            BareSql::close(db);
            return 1;
        }
        if (parser.isSet(QStringLiteral("plan"))) {
            for (const QString &block : BareSql::dashboardPlans(db, today))
                printLine(block);
        }
        BareSql::close(db);
    }

    // Start-up: each run a fresh process, as a person starts the program.
    // `prepare` gives the folder for a run (the same copy, or a fresh one).
    // The median start-up (wall clock) of the last measurement.
    double lastStartupMs = 0.0;
    auto measureStartup = [&](const QString &label, int runCount,
                              const std::function<QString(int run, bool forFloor)> &prepare) {
        std::vector<double> launch, beforeMain, application, built, shown, painted, floor, bare;
        std::vector<double> cpu, bareCpu, floorCpu;
        for (int run = 0; run < runCount; ++run) {
            StartupRun result;
            const QString folder = prepare(run, false);
            if (folder.isEmpty() || !runStartupProbe(folder, &result, &error))
                return false;
            StartupRun bareResult;
            if (!runStartupProbe(QString(), &bareResult, &error))
                return false;
            bare.push_back(bareResult.launchToPaint);
            cpu.push_back(result.cpu);
            bareCpu.push_back(bareResult.cpu);
            launch.push_back(result.launchToPaint);
            beforeMain.push_back(result.launchToPaint - result.painted);
            application.push_back(result.application);
            built.push_back(result.built - result.application);
            shown.push_back(result.shown - result.built);
            painted.push_back(result.painted - result.shown);

            const QString floorFolder = prepare(run, true);
            if (floorFolder.isEmpty())
                return false;
            QElapsedTimer clock;
            clock.start();
            const double cpuBefore = cpuMs();
            sqlite3 *db = BareSql::open(QDir(floorFolder).filePath(QStringLiteral("quillmere.db")), &error);
            if (!db)
                return false;
            BareSql::startup(db, today);
            BareSql::close(db);
            floor.push_back(ms(clock.nsecsElapsed()));
            floorCpu.push_back(cpuMs() - cpuBefore);
        }
        const double startupMs = median(launch);
        const double floorMs = median(floor);
        const double bareMs = median(bare);
        const double ratio = startupMs / (bareMs + floorMs);
        printLine(QStringLiteral("%1: %2 ms   bare window with one line of text: %3 ms + bare SQL floor: %4 ms   ratio %5   "
                                 "(targets: within %6x of the bare window plus the floor: %7; under %8 ms: %9; "
                                 "launch to main(): %10 ms, application %11 ms, fonts, database, schema and main "
                                 "window %12 ms, show %13 ms, first paint %14 ms)")
                      .arg(label)
                      .arg(startupMs, 0, 'f', 1)
                      .arg(bareMs, 0, 'f', 1)
                      .arg(floorMs, 0, 'f', 2)
                      .arg(ratio, 0, 'f', 2)
                      .arg(kStartupTargetRatio, 0, 'f', 1)
                      .arg(verdict(ratio <= kStartupTargetRatio))
                      .arg(kStartupTargetMs, 0, 'f', 0)
                      .arg(verdict(startupMs < kStartupTargetMs))
                      .arg(median(beforeMain), 0, 'f', 1)
                      .arg(median(application), 0, 'f', 1)
                      .arg(median(built), 0, 'f', 1)
                      .arg(median(shown), 0, 'f', 1)
                      .arg(median(painted), 0, 'f', 1));
        const double cpuRatio = median(cpu) / (median(bareCpu) + median(floorCpu));
        printLine(QStringLiteral("    the same in processor time: %1 ms   bare window with one line of text: %2 ms + bare SQL floor: "
                                 "%3 ms   ratio %4   (target within %5x: %6)")
                      .arg(median(cpu), 0, 'f', 1)
                      .arg(median(bareCpu), 0, 'f', 1)
                      .arg(median(floorCpu), 0, 'f', 2)
                      .arg(cpuRatio, 0, 'f', 2)
                      .arg(kStartupTargetRatio, 0, 'f', 1)
                      .arg(verdict(cpuRatio <= kStartupTargetRatio)));
        // Against the bare window alone: what the program adds to showing a
        // window at all, its SQL included.
        const double bareRatio = startupMs / bareMs;
        const double bareCpuRatio = median(cpu) / median(bareCpu);
        printLine(QStringLiteral("    against the bare window alone: ratio %1 (processor time %2)   (target within %3x: %4; "
                                 "processor time: %5)")
                      .arg(bareRatio, 0, 'f', 2)
                      .arg(bareCpuRatio, 0, 'f', 2)
                      .arg(kStartupBareTargetRatio, 0, 'f', 2)
                      .arg(verdict(bareRatio <= kStartupBareTargetRatio))
                      .arg(verdict(bareCpuRatio <= kStartupBareTargetRatio)));
        lastStartupMs = startupMs;
        return true;
    };

    // The generator's file as it comes: its first start (each run on a
    // fresh copy) against every later one, which the file's first start
    // (below, untimed) leaves behind.
    // A fresh copy of a file for each run of a first start, and for its floor.
    auto freshCopyOf = [&](const QString &file, const QString &name) {
        return [&, file, name](int run, bool forFloor) {
            const QString folder = QDir(work.path()).filePath(
                QStringLiteral("%1-%2-%3").arg(name).arg(run).arg(forFloor ? "floor" : "program"));
            QDir().mkpath(folder);
            return copyDatabase(file, folder, &error) ? folder : QString();
        };
    };
    if (measureShell) {
        const bool measured =
            measureStartup(QStringLiteral("first start of the generator's file (a fresh copy each run)"),
                           std::min(runs, 5), freshCopyOf(source, QStringLiteral("generated")));
        if (!measured) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    const double firstStartMs = lastStartupMs;
    StartupRun untimedFirstStart;
    if (measureShell
        && (!runStartupProbe(dataFolder, &untimedFirstStart, &error)
            || !measureStartup(QStringLiteral("start-up to main window shown"), runs,
                               [&](int, bool) { return dataFolder; }))) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (measureShell) {
        const double ratio = firstStartMs / lastStartupMs;
        printLine(QStringLiteral("the generator's file's first start against a later start: %1 ms / %2 ms   ratio %3   "
                                 "(target within %4x: %5)")
                      .arg(firstStartMs, 0, 'f', 1)
                      .arg(lastStartupMs, 0, 'f', 1)
                      .arg(ratio, 0, 'f', 2)
                      .arg(kFirstStartTargetRatio, 0, 'f', 2)
                      .arg(verdict(ratio <= kFirstStartTargetRatio)));
    }

    // The first start of a new version on a file an earlier one wrote builds
    // the start-up indexes and the fee receipts' running figures once; every
    // start after it finds them.
    const QString olderFile = QDir(work.path()).filePath(QStringLiteral("older.db"));
    QFile::copy(copy, olderFile);
    const int dropped = dropStartupIndexes(olderFile, &error);
    if (dropped < 0) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (measureShell && dropped > 0) {
        const bool measured = measureStartup(
            QStringLiteral("first start on a file an earlier version wrote (builds %1 indexes and the running figures)")
                .arg(dropped),
            std::min(runs, 5), freshCopyOf(olderFile, QStringLiteral("older")));
        if (!measured) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }

        // Every start after that first one: one copy, prepared by a first
        // start of the program that ended as the program ends, then started
        // again and again. What the first start wrote must not weigh on them.
        const QString preparedOnce = QDir(work.path()).filePath(QStringLiteral("older-prepared"));
        QDir().mkpath(preparedOnce);
        StartupRun firstStart;
        const bool laterMeasured = copyDatabase(olderFile, preparedOnce, &error)
            && runStartupProbe(preparedOnce, &firstStart, &error)
            && measureStartup(QStringLiteral("start-up after the first start on that file"), runs,
                              [&](int, bool) { return preparedOnce; });
        if (!laterMeasured) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }

    // Dashboard: the program's own reload in this process, interleaved with
    // the bare statements on a handle of their own.
    AppPaths::setDataDirectoryForTests(dataFolder);
    initQuillmereResources();
    int exitCode = 0;
    MainWindow *window = startQuillmere(app, &exitCode);
    QElapsedTimer showClock;
    showClock.start();
    qint64 shownNs = 0;
    if (!window || !showAndWaitForPaint(app, window, showClock, &shownNs)) {
        std::fprintf(stderr, "the main window did not come up\n");
        return 1;
    }
    sqlite3 *floorDb = BareSql::open(copy, &error);
    if (!floorDb) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    int result = 0;
    if (measureDashboardReload)
        result = measureDashboard(window, floorDb, today, runs);

    // The screens' and reports' own figures, on the same copy.
    Bench::Context context;
    context.app = &app;
    context.dataFolder = dataFolder;
    context.databaseFile = copy;
    context.floorDb = floorDb;
    context.mainWindow = window;
    context.today = today;
    context.runs = runs;
    for (const Bench::Case &benchCase : Bench::registeredCases()) {
        if (!caseFilter.isEmpty() && !benchCase.name.contains(caseFilter, Qt::CaseInsensitive))
            continue;
        if (!benchCase.run(context))
            result = 1;
    }
    BareSql::close(floorDb);
    return result;
}
