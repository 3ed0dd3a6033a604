// quillmere_bench: start-up and dashboard reload times on a database file, beside the bare-SQL floor.
#include "bench/baresql.h"
#include "bench/benchcase.h"

#include "core/apppaths.h"
#include "core/clock.h"
#include "core/dashboard.h"
#include "core/database.h"
#include "core/mainwindow.h"
#include "core/schema.h"
#include "core/startup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using Bench::median;
using Bench::ms;
using Bench::printLine;
using Bench::verdict;

namespace {

constexpr char kProbeOption[] = "--startup-probe";
constexpr double kStartupTargetMs = 500.0;
constexpr double kDashboardTargetMs = 30.0;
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
// first paint. Prints "probe <application> <window built> <shown> <painted>"
// in milliseconds since main().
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
    std::printf("probe %.3f %.3f %.3f %.3f\n", ms(applicationNs), ms(builtNs), ms(shownNs), ms(paintedNs));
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
};

// One program start in a child process on the folder; false when it fails.
bool runStartupProbe(const QString &folder, StartupRun *run, QString *error)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    child.start(QCoreApplication::applicationFilePath(), {QLatin1String(kProbeOption), folder});
    QByteArray line;
    while (!line.contains('\n') && child.waitForReadyRead(30000))
        line += child.readAllStandardOutput();
    const qint64 launchNs = clock.nsecsElapsed();
    child.waitForFinished(30000);
    const QList<QByteArray> parts = line.trimmed().split(' ');
    if (parts.size() != 5 || parts.at(0) != "probe") {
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
    return true;
}

// Turns a copy into a file as an earlier version left it, without the
// indexes start-up creates. Returns how many were dropped, -1 on failure.
int dropStartupIndexes(const QString &path, QString *error)
{
    sqlite3 *db = BareSql::open(path, error);
    if (!db)
        return -1;
    int dropped = 0;
    static const QRegularExpression createIndex(QStringLiteral("^CREATE INDEX IF NOT EXISTS (\\w+) ON "));
    for (const QString &statement : Schema::startupExtras()) {
        const QRegularExpressionMatch match = createIndex.match(statement);
        if (!match.hasMatch())
            continue;
        if (!BareSql::exec(db, QStringLiteral("DROP INDEX IF EXISTS %1").arg(match.captured(1)), error)) {
            BareSql::close(db);
            return -1;
        }
        ++dropped;
    }
    BareSql::exec(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    BareSql::close(db);
    return dropped;
}

// One dashboard reload: the program's own in this process, interleaved with
// the bare statements on a handle of their own. Returns the exit status.
int measureDashboard(MainWindow *window, sqlite3 *floorDb, const QDate &today, int runs)
{
    window->loadDashboard();       // warm both before timing
    BareSql::dashboard(floorDb, today);
    std::vector<double> reload, reloadFloor;
    BareSql::Figures floorFigures;
    for (int run = 0; run < runs; ++run) {
        QCoreApplication::processEvents();   // let the previous reload's repaint go by, untimed
        QElapsedTimer clock;
        clock.start();
        window->loadDashboard();
        reload.push_back(ms(clock.nsecsElapsed()));

        clock.restart();
        floorFigures = BareSql::dashboard(floorDb, today);
        reloadFloor.push_back(ms(clock.nsecsElapsed()));
    }
    const double reloadMs = median(reload);
    const double reloadFloorMs = median(reloadFloor);
    const double ratio = reloadMs / reloadFloorMs;
    printLine(QStringLiteral("dashboard reload: %1 ms   bare SQL floor: %2 ms   ratio %3   "
                             "(targets: within %4x of the floor: %5; under %6 ms: %7)")
                  .arg(reloadMs, 0, 'f', 2)
                  .arg(reloadFloorMs, 0, 'f', 2)
                  .arg(ratio, 0, 'f', 2)
                  .arg(kDashboardTargetRatio, 0, 'f', 1)
                  .arg(verdict(ratio <= kDashboardTargetRatio))
                  .arg(kDashboardTargetMs, 0, 'f', 0)
                  .arg(verdict(reloadMs < kDashboardTargetMs)));

    // Both ways must agree on the figures, or the floor measured something else.
    const DashboardFigures shownFigures = loadDashboardFigures(takeConnection(), Clock::today());
    if (shownFigures.totalStudents != floorFigures.totalStudents
        || shownFigures.femaleStudents != floorFigures.femaleStudents
        || shownFigures.maleStudents != floorFigures.maleStudents
        || !qFuzzyCompare(1.0 + shownFigures.todaysCollection, 1.0 + floorFigures.todaysCollection)
        || !qFuzzyCompare(1.0 + shownFigures.totalCollection, 1.0 + floorFigures.totalCollection)
        || !qFuzzyCompare(1.0 + shownFigures.pendingDues, 1.0 + floorFigures.pendingDues)) {
        std::fprintf(stderr, "warning: the program's figures differ from the bare statements'\n");
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    if (argc == 3 && qstrcmp(argv[1], kProbeOption) == 0)
        return startupProbe(argc, argv, sinceMain);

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
                                     "(start-up and the dashboard are measured only when it matches \"start-up\")."),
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
    auto measureStartup = [&](const QString &label, int runCount,
                              const std::function<QString(int run, bool forFloor)> &prepare) {
        std::vector<double> launch, beforeMain, application, built, shown, painted, floor;
        for (int run = 0; run < runCount; ++run) {
            StartupRun result;
            const QString folder = prepare(run, false);
            if (folder.isEmpty() || !runStartupProbe(folder, &result, &error))
                return false;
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
            sqlite3 *db = BareSql::open(QDir(floorFolder).filePath(QStringLiteral("quillmere.db")), &error);
            if (!db)
                return false;
            BareSql::startup(db, today);
            BareSql::close(db);
            floor.push_back(ms(clock.nsecsElapsed()));
        }
        const double startupMs = median(launch);
        const double floorMs = median(floor);
        printLine(QStringLiteral("%1: %2 ms   bare SQL floor: %3 ms   ratio %4   (target under %5 ms: %6; "
                                 "launch to main(): %7 ms, application %8 ms, fonts, database, schema and main "
                                 "window %9 ms, show %10 ms, first paint %11 ms)")
                      .arg(label)
                      .arg(startupMs, 0, 'f', 1)
                      .arg(floorMs, 0, 'f', 2)
                      .arg(startupMs / floorMs, 0, 'f', 1)
                      .arg(kStartupTargetMs, 0, 'f', 0)
                      .arg(verdict(startupMs < kStartupTargetMs))
                      .arg(median(beforeMain), 0, 'f', 1)
                      .arg(median(application), 0, 'f', 1)
                      .arg(median(built), 0, 'f', 1)
                      .arg(median(shown), 0, 'f', 1)
                      .arg(median(painted), 0, 'f', 1));
        return true;
    };

    if (measureShell && !measureStartup(QStringLiteral("start-up to main window shown"), runs,
                                        [&](int, bool) { return dataFolder; })) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    // The first start of a new version on a file an earlier one wrote builds
    // the start-up indexes once; every start after it finds them.
    const QString olderFile = QDir(work.path()).filePath(QStringLiteral("older.db"));
    QFile::copy(copy, olderFile);
    const int dropped = dropStartupIndexes(olderFile, &error);
    if (dropped < 0) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (measureShell && dropped > 0) {
        const bool measured = measureStartup(
            QStringLiteral("first start on a file without the start-up indexes (builds %1)").arg(dropped),
            std::min(runs, 5), [&](int run, bool forFloor) {
                const QString folder = QDir(work.path()).filePath(
                    QStringLiteral("older-%1-%2").arg(run).arg(forFloor ? "floor" : "program"));
                QDir().mkpath(folder);
                return copyDatabase(olderFile, folder, &error) ? folder : QString();
            });
        if (!measured) {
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
    if (measureShell)
        result = measureDashboard(window, floorDb, today, runs);

    // The screens' and reports' own figures, on the same copy.
    Bench::Context context;
    context.app = &app;
    context.dataFolder = dataFolder;
    context.databaseFile = copy;
    context.floorDb = floorDb;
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
