// Benchmark cases of the program's screens and reports, each beside the bare-SQL floor of the same work.
#pragma once

#include "core/prompts.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

class MainWindow;
class QApplication;
class QWidget;
struct sqlite3;

namespace Bench {

// What a case works on: the program's data folder (a copy of the school, the
// program's connection already open on it) and a bare SQLite handle on the
// same file for the floor.
struct Context
{
    QApplication *app = nullptr;
    QString dataFolder;
    QString databaseFile;
    sqlite3 *floorDb = nullptr;
    // The program's main window, shown: it builds its screens on request.
    MainWindow *mainWindow = nullptr;
    QDate today;
    int runs = 11;
};

// One figure: the program's way and the floor's way of the same work, run
// alternately `runs` times; the medians are printed on one line with their
// ratio and the target. A function returns false (with *error) when the
// work failed; the line then says so. `prepare`, when given, runs untimed
// before each timed run of either side (to undo a write, for example).
struct Comparison
{
    QString label;
    std::function<bool(QString *error)> program;
    std::function<bool(QString *error)> floor;
    std::function<void()> prepare;
    double targetRatio = 0.0;    // 0: no ratio target
    double targetMs = 0.0;       // 0: no time target
    QString note;                // printed in brackets after the figures
    // Also print both sides' processor time (of the thread that runs them),
    // which other work on a shared machine sways far less than the clock.
    bool processorTime = false;
};

// Times and prints one comparison. False when either side failed.
bool compare(Context &context, const Comparison &comparison);

// What a shown screen costs with no read at all: the median of painting it
// once more, whole, `runs` times. Printed under a screen's line, it tells the
// form's own cost apart from what its reads add; `inRuns` says whether the
// runs above painted inside their time or after it.
double paintMs(QWidget *screen, int runs);
void printPaintLine(QWidget *screen, const Context &context, const QString &what, bool inRuns = true);

// A case: one or more compare() calls about one screen or report. Each area
// registers its cases from a file of its own, bench/bench_<area>.cpp, with a
// static CaseRegistrar; cases run in ascending order, then by name. Orders in
// use follow the areas: 100 students, 200 fees, 300 staff, 400 payroll,
// 500 exams, 600 account books, 700 statements, 800 campus services.
using CaseFunction = std::function<bool(Context &)>;

struct Case
{
    int order = 0;
    QString name;
    CaseFunction run;
};

struct CaseRegistrar
{
    CaseRegistrar(int order, const char *name, CaseFunction run);
};

std::vector<Case> registeredCases();

// Answers every box with its first button and remembers the last title, so
// the screens' own messages neither block nor go unseen; a save dialog is
// answered with saveAnswer (nothing: the work is given up), every other
// dialog is declined. Installed with Prompts::setHandler for a case.
class QuietPrompts : public PromptHandler
{
public:
    QString lastTitle;
    QString saveAnswer;

    QMessageBox::StandardButton message(QMessageBox::Icon, QWidget *, const QString &title, const QString &,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton) override;
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override { return saveAnswer; }
    QString existingDirectory(QWidget *, const QString &, const QString &, QFileDialog::Options) override
    {
        return {};
    }
    QString text(QWidget *, const QString &, const QString &, QLineEdit::EchoMode, const QString &, bool *ok) override;
    QString item(QWidget *, const QString &, const QString &, const QStringList &, int, bool *ok) override;
    bool print(QPrinter *, QWidget *) override { return false; }
    int dialog(QDialog *) override { return 0; }
};

// How long the statements take through the program's own connection (Qt's
// SQLite driver), every row stepped and every value taken, nothing else done
// with them: the median of `runs`. Printed under a list's line, it tells what
// the driver itself adds to the bare read. Each statement comes with its
// named values.
struct DriverRead
{
    QString statement;
    QList<std::pair<QString, QVariant>> values;
};
double driverReadMs(const QString &connectionName, const QList<DriverRead> &reads, int runs);

// Shared bits of the benchmark's output.
double ms(qint64 nanoseconds);
// The processor time the calling thread has used so far, in milliseconds.
double threadCpuMs();
double median(std::vector<double> values);
QString verdict(bool met);
void printLine(const QString &line);

} // namespace Bench
