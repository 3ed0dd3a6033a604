// A deterministic school of benchmark size, written into the program's own tables.
#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <vector>

class QSqlQuery;

namespace BenchData {

// Fifteen classes (Nursery to Class 12) of four sections. Every year the top
// class leaves and a new intake joins the bottom one, so the roll stays at
// fifteen classes of `studentsPerClass`; every enrolled student pays one
// receipt a month of `linesPerReceipt` fee lines, an instalment of the
// session's structure, as the fee counter takes it. The last year ends on
// `today`, and some of the last month's receipts are dated today.
struct SchoolShape
{
    int studentsPerClass = 200;
    int years = 10;
    int linesPerReceipt = 5;
    int staff = 150;
    QDate today;
};

// Scale 1 is the school the figures are planned for: 3,000 students on the
// roll, about 36,000 receipts and 180,000 receipt lines a year. Smaller
// scales shrink the roll and the staff (at least one student per class and
// one member of staff) and keep the ten years.
SchoolShape shapeForScale(double scale, const QDate &today);

// What a filled database holds. The money figures are the ones the
// dashboard shows for it, worked out while the rows were written.
struct SchoolCounts
{
    int classes = 0;
    int sections = 0;
    int staff = 0;
    int students = 0;
    int femaleStudents = 0;   // gender reads "female" once trimmed and lower-cased
    int maleStudents = 0;
    int enrolledPerYear = 0;
    qint64 receipts = 0;
    qint64 receiptLines = 0;
    int receiptsToday = 0;
    double paidToday = 0.0;
    double paidInTotal = 0.0;
    double pendingDues = 0.0;  // what every student owes by the dues rule (each session's balance)
};

// Creates the shared tables (the program's own start-up statements) on the
// open connection and fills them in one transaction: the school itself
// (institution, classes, fee heads, staff, students, receipts), then every
// registered extension step in its order. Returns false with *error set when
// a statement or the commit fails; nothing is kept then.
bool fillSchool(const QSqlDatabase &db, const SchoolShape &shape, SchoolCounts *written,
                QString *error);

// SplitMix64: the same numbers on every platform and compiler, which the
// standard distributions do not promise.
class Random
{
public:
    explicit Random(quint64 seed) : m_state(seed) {}
    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int below(int bound) { return bound <= 0 ? 0 : int(next() % quint64(bound)); }
    template <typename T, int N>
    const T &pick(const T (&items)[N]) { return items[below(N)]; }

private:
    quint64 m_state;
};

// ---- Extension steps ---------------------------------------------------------
// Each area of the program adds the records its screens read in a file of its
// own, bench/benchdata_<area>.cpp, with one static StepRegistrar. Steps run
// after the school itself, inside the same transaction, in ascending order;
// steps of equal order run in the order of their names. Orders in use:
//   100 students   200 fees   300 staff   400 payroll   450 staff advances
//   500 exams      600 account books      700 campus services

// What a step sees of the school written before it.
class StepContext
{
public:
    StepContext(const QSqlDatabase &db, const SchoolShape &shape, const QDate &firstDay, quint64 seed);

    QSqlDatabase db() const { return m_db; }
    const SchoolShape &shape() const { return m_shape; }
    // The first and last day of the ten years.
    QDate firstDay() const { return m_firstDay; }
    QDate lastDay() const { return m_shape.today; }
    // The step's own numbers: seeded from its name, so adding a step never
    // changes what another writes.
    Random &random() { return m_random; }

    // Prepares a statement on the connection; false with error() set.
    bool prepare(QSqlQuery &query, const QString &sql);
    // Binds the values by position and runs it; false with error() set.
    bool run(QSqlQuery &query, const QVariantList &values);
    // Runs one statement with bound values; false with error() set.
    bool exec(const QString &sql, const QVariantList &values = {});
    // The first column of every row.
    QVariantList column(const QString &sql, const QVariantList &values = {});

    // A line for the generator's summary ("12,000 monthly salaries, ...").
    void report(const QString &line) { m_report << line; }
    QStringList reportLines() const { return m_report; }

    void setError(const QString &error) { m_error = error; }
    QString error() const { return m_error; }

private:
    QSqlDatabase m_db;
    SchoolShape m_shape;
    QDate m_firstDay;
    Random m_random;
    QStringList m_report;
    QString m_error;
};

using StepFunction = std::function<bool(StepContext &)>;

struct Step
{
    int order = 0;
    QString name;
    StepFunction run;
};

// Registers a step when the program starts (one static object per step).
struct StepRegistrar
{
    StepRegistrar(int order, const char *name, StepFunction run);
};

// The registered steps in the order they run.
std::vector<Step> registeredSteps();

// The summary lines the last fillSchool() collected from its steps.
QStringList lastStepReport();

} // namespace BenchData
