// quillmere_benchgen: writes a school of benchmark size into a new database file.
#include "app/programschema.h"
#include "bench/benchdata.h"
#include "core/schema.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdio>

// Exit codes: 2 for a wrong command line, 1 when the file already exists, cannot be opened or
// filling fails, and 0 after the report is printed.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The running figures the areas keep are built with the core's.
    registerProgramSchema();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Fills a new Quillmere database file with a school of 3,000 students and ten years of fee "
        "receipts (the same rows on every run for the same day)."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("scale"),
                      QStringLiteral("Size of the school; 1 (the default) is 3,000 students on the roll."),
                      QStringLiteral("factor"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("today"),
                      QStringLiteral("The day the ten years end on, yyyy-MM-dd (default: today)."),
                      QStringLiteral("date")});
    parser.addPositionalArgument(QStringLiteral("file.db"), QStringLiteral("The database file to create."));
    parser.process(app);

    const QStringList arguments = parser.positionalArguments();
    // showHelp prints the help text and ends the process with code 2, so nothing below runs unless
    // exactly one file name was given.
    if (arguments.size() != 1)
        parser.showHelp(2);
    // Made absolute so that the existence check, the database name and the printed messages all
    // name the same file, whatever the working directory is.
    const QString path = QFileInfo(arguments.first()).absoluteFilePath();
    // Only a new file is filled, so an existing database never receives the generated rows.
    if (QFileInfo::exists(path)) {
        std::fprintf(stderr, "%s already exists; give a new file name.\n", qPrintable(path));
        return 1;
    }
    bool scaleOk = false;
    // The option's default text "1" applies when --scale is absent; "abc" fails to convert, and
    // "0" or "25" fall outside the range checked below.
    const double scale = parser.value(QStringLiteral("scale")).toDouble(&scaleOk);
    if (!scaleOk || scale <= 0.0 || scale > 20.0) {
        std::fprintf(stderr, "--scale takes a number above 0 and at most 20.\n");
        return 2;
    }
    // Without --today the ten years end on the current date; a text that does not read as an ISO
    // date gives an invalid QDate and exit code 2.
    QDate today = QDate::currentDate();
    if (parser.isSet(QStringLiteral("today"))) {
        today = QDate::fromString(parser.value(QStringLiteral("today")), Qt::ISODate);
        if (!today.isValid()) {
            std::fprintf(stderr, "--today takes a date written yyyy-MM-dd.\n");
            return 2;
        }
    }

    QElapsedTimer timer;
    timer.start();
    BenchData::SchoolCounts counts;
    QString error;
    bool filled = false;
    {
        // A named connection leaves Qt's default connection untouched; the handle lives only in
        // this block, so it is gone before removeDatabase below.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("benchgen"));
        db.setDatabaseName(path);
        if (!db.open()) {
            std::fprintf(stderr, "Cannot open %s\n", qPrintable(path));
            return 1;
        }
        // The file is set up as start-up sets it up (WAL is kept in the file);
        // a large page cache keeps the one big transaction in memory.
        QSqlQuery settings(db);
        for (const QString &pragma : Schema::startupPragmas())
            settings.exec(pragma);
        // A negative cache_size is a size in KiB rather than pages: 262144 KiB is 256 MiB.
        settings.exec(QStringLiteral("PRAGMA cache_size = -262144"));
        // Each insert fires the dashboard's bookkeeping triggers, so SQLite
        // keeps a statement journal for it; in memory, not in a temporary file.
        settings.exec(QStringLiteral("PRAGMA temp_store = MEMORY"));
        // fillSchool writes the rows on db and fills counts, or error when it fails; the shape
        // comes from the scale and the end day.
        filled = BenchData::fillSchool(db, BenchData::shapeForScale(scale, today), &counts, &error);
        db.close();
    }
    // Removed only after the block has destroyed its QSqlDatabase copy, since Qt warns when a
    // connection is removed while still referenced.
    QSqlDatabase::removeDatabase(QStringLiteral("benchgen"));
    if (!filled) {
        std::fprintf(stderr, "Generating failed: %s\n", qPrintable(error));
        return 1;
    }

    std::printf("%s: %d students (%d on the roll each year; %d female, %d male by the dashboard's count), "
                "%d staff, %d classes, %d sections\n",
                qPrintable(path), counts.students, counts.enrolledPerYear, counts.femaleStudents,
                counts.maleStudents, counts.staff, counts.classes, counts.sections);
    // The receipt totals are printed with %lld, so those two counts must stay 64-bit.
    std::printf("%lld fee receipts and %lld receipt lines up to %s (%d dated that day), in %.1f s\n",
                counts.receipts, counts.receiptLines, qPrintable(today.toString(Qt::ISODate)),
                counts.receiptsToday, timer.elapsed() / 1000.0);
    for (const QString &line : BenchData::lastStepReport())
        std::printf("%s\n", qPrintable(line));
    return 0;
}
