// The work a start does once on a file an earlier version wrote, the small window that says what start-up waits for, and the words for a file a start cannot use.
#include "core/startuppreparation.h"

#include "core/dashboardtotals.h"
#include "core/database.h"
#include "core/schema.h"
#include "core/schoollog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLockFile>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QVBoxLayout>
#include <QWindow>

namespace StartupPreparation {

QString createdObjectName(const QString &statement)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*CREATE\\s+(?:UNIQUE\\s+)?(?:INDEX|TABLE|TRIGGER)\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(statement).captured(1);
}

bool createsIndex(const QString &statement)
{
    static const QRegularExpression createIndex(QStringLiteral("^\\s*CREATE\\s+(?:UNIQUE\\s+)?INDEX\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    return createIndex.match(statement).hasMatch();
}

QList<Step> steps()
{
    QList<Step> all;
    for (const QString &statement : Schema::startupExtras()) {
        if (!createsIndex(statement))
            continue;
        const QString name = createdObjectName(statement);
        Step step;
        step.isNeeded = [name](const QSqlDatabase &db) {
            // A failed look counts as missing: the step then runs and reports.
            return !schemaObjectExists(db, QStringLiteral("index"), name);
        };
        step.run = [statement](const QSqlDatabase &db, QSqlError *error) {
            QSqlQuery query(db);
            if (query.exec(statement))
                return true;
            if (error)
                *error = query.lastError();
            return false;
        };
        all << step;
    }
    Step totals;
    totals.isNeeded = [](const QSqlDatabase &db) { return !DashboardTotals::isComplete(db); };
    totals.run = [](const QSqlDatabase &db, QSqlError *error) { return DashboardTotals::ensure(db, error); };
    all << totals;
    for (const Schema::Area &area : Schema::programAreas()) {
        if (!area.makeTriggers)
            continue;
        Step triggers;
        triggers.isNeeded = area.triggersNeeded;
        triggers.run = area.makeTriggers;
        all << triggers;
    }
    return all;
}

QList<Step> pendingSteps(const QSqlDatabase &db, const QList<Step> &all)
{
    QList<Step> pending;
    for (const Step &step : all) {
        if (step.isNeeded(db))
            pending << step;
    }
    return pending;
}

namespace {

// Every piece of a database's schema (SQLite's own objects left out), in
// the order they can be made: tables, columns, indexes, triggers, views.
QList<Piece> piecesOf(const QSqlDatabase &db)
{
    QList<Piece> tables;
    QList<Piece> columns;
    QList<Piece> others;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.exec(QStringLiteral("SELECT type, tbl_name, name, sql FROM sqlite_master "
                              "WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite!_%' ESCAPE '!'"));
    while (query.next()) {
        Piece piece{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                    query.value(3).toString()};
        (piece.type == QLatin1String("table") ? tables : others) << piece;
    }
    for (const Piece &table : std::as_const(tables)) {
        // The name comes from sqlite_master, never from input.
        query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quotedIdentifier(table.name)));
        while (query.next())
            columns << Piece{QStringLiteral("column"), table.name, query.value(1).toString(), QString()};
    }
    QList<Piece> all = tables + columns;
    for (const QString &type : {QStringLiteral("index"), QStringLiteral("trigger"), QStringLiteral("view")}) {
        for (const Piece &piece : std::as_const(others)) {
            if (piece.type == type)
                all << piece;
        }
    }
    return all;
}

QString pieceKey(const Piece &piece)
{
    // Names compare as SQLite compares them: without regard to case.
    return (piece.type + QLatin1Char(' ') + piece.table + QLatin1Char(' ') + piece.name).toLower();
}

} // namespace

QList<Piece> plannedSchema(const QSqlDatabase &db)
{
    static int serial = 0;
    const QString name = QStringLiteral("quillmere_schema_plan_%1").arg(++serial);
    QList<Piece> plan;
    {
        QSqlDatabase scratch = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        scratch.setDatabaseName(QStringLiteral(":memory:"));
        if (scratch.open()) {
            // The file's schema as it is, then the start's work on it. A
            // statement that fails here (an object of another kind under a
            // table's name) fails on the file too, and is no piece of the plan.
            QSqlQuery copy(scratch);
            for (const Piece &piece : piecesOf(db)) {
                if (piece.type != QLatin1String("column"))
                    copy.exec(piece.statement);
            }
            copy.finish();
            Schema::makeProgramSchema(scratch);
            plan = piecesOf(scratch);
        }
        scratch.close();
    }
    QSqlDatabase::removeDatabase(name);
    return plan;
}

QList<Piece> missingPieces(const QSqlDatabase &db, const QList<Piece> &plan)
{
    QSet<QString> present;
    for (const Piece &piece : piecesOf(db))
        present.insert(pieceKey(piece));
    QList<Piece> missing;
    for (const Piece &piece : plan) {
        // A column of a missing table comes with the table.
        if (piece.type == QLatin1String("column")
            && !present.contains(pieceKey(Piece{QStringLiteral("table"), piece.table, piece.table, QString()})))
            continue;
        if (!present.contains(pieceKey(piece)))
            missing << piece;
    }
    return missing;
}

QString preparingMarkerPath(const QString &databasePath)
{
    return databasePath + QStringLiteral(".preparing");
}

bool otherStartIsPreparing(const QString &databasePath)
{
    // A marker whose process is gone is taken over (and so released) here.
    QLockFile probe(preparingMarkerPath(databasePath));
    if (!probe.tryLock(0))
        return probe.error() == QLockFile::LockFailedError;
    probe.unlock();
    return false;
}

QString titleText(Reason reason)
{
    switch (reason) {
    case Reason::Preparing:
        return QStringLiteral("Preparing the school file");
    case Reason::WaitingForOtherDesk:
        return QStringLiteral("Waiting for the school file");
    case Reason::WaitingForPreparation:
        return QStringLiteral("The school file is being prepared");
    }
    return QString();
}

QString detailText(Reason reason)
{
    switch (reason) {
    case Reason::Preparing:
        return QStringLiteral("The school file was written by an earlier version of Quillmere. It is being prepared "
                              "once for this version; Quillmere opens when it is ready.");
    case Reason::WaitingForOtherDesk:
        return QStringLiteral("Another desk is busy saving to the school file. Quillmere opens as soon as it is "
                              "free; nothing is lost by waiting.");
    case Reason::WaitingForPreparation:
        return QStringLiteral("Another start of Quillmere is preparing the school file for this version. This "
                              "start opens the school as soon as it is ready.");
    }
    return QString();
}

namespace {

// Less room than this on a disk is no room at all for a database: SQLite's
// log and its index alone take more.
constexpr qint64 kFullDiskBytes = 1024 * 1024;

// Whether the driver reported exactly this extended result code (a primary
// code with its detail in the next byte).
bool hasExtendedCode(const QSqlError &error, int code)
{
    bool ok = false;
    return error.nativeErrorCode().toInt(&ok) == code && ok;
}

// Whether an I/O error came from a disk with no room: SQLite could not grow
// the log's index (SQLITE_IOERR_SHMSIZE: a byte written into it was refused,
// which in practice only a disk without room does), or the disk holding the
// file has all but no room left.
bool isFullDiskIoError(const QSqlError &error, const QString &databasePath)
{
    constexpr int kShmSize = 10 | (19 << 8);
    if (hasExtendedCode(error, kShmSize))
        return true;
    if (databasePath.isEmpty())
        return false;
    QStorageInfo storage(QFileInfo(databasePath).absolutePath());
    storage.refresh();
    return storage.isValid() && storage.bytesAvailable() >= 0 && storage.bytesAvailable() < kFullDiskBytes;
}

} // namespace

Trouble troubleOf(const QSqlError &error, const QString &databasePath)
{
    // SQLITE_READONLY_DIRECTORY: the file may be written, its folder not, so
    // its write-ahead log cannot be made. Sending the office to the file's
    // read-only mark would not help.
    constexpr int kReadOnlyDirectory = 8 | (6 << 8);
    if (hasExtendedCode(error, kReadOnlyDirectory))
        return Trouble::FolderNotWritable;
    switch (sqliteResultCode(error)) {
    case 13: // SQLITE_FULL
        return Trouble::DiskFull;
    case 14: // SQLITE_CANTOPEN
        return Trouble::FolderNotWritable;
    case 8: { // SQLITE_READONLY
        // Where the driver gives only the primary code, the file tells.
        const QFileInfo file(databasePath);
        if (!databasePath.isEmpty() && file.exists() && file.isWritable()
            && !QFileInfo(file.absolutePath()).isWritable())
            return Trouble::FolderNotWritable;
        return Trouble::FileReadOnly;
    }
    case 10: // SQLITE_IOERR
        // A disk with no room left fails the log's index as an I/O error
        // ("disk I/O error"), not as a full disk.
        return isFullDiskIoError(error, databasePath) ? Trouble::DiskFull : Trouble::DiskError;
    case 11: // SQLITE_CORRUPT
        return Trouble::Damaged;
    case 26: // SQLITE_NOTADB
        return Trouble::NotADatabase;
    default:
        return Trouble::None;
    }
}

namespace {

// What to do with a file that holds no school the program can open: keep
// it, and put the latest backup in its place through the program itself,
// which checks the backup before it replaces anything.
QString restoreAdvice()
{
    return QStringLiteral("Restore the latest backup: move this file out of its folder (keep it, it may still be "
                          "needed), start Quillmere, which then begins an empty school, and put the latest backup "
                          "back at once through Utilities > Restore.");
}

} // namespace

QString troubleText(Trouble trouble, const QString &databasePath, bool leftLogFolded)
{
    const QString folder = QDir::toNativeSeparators(QFileInfo(databasePath).absolutePath());
    // A start first folds back the log an earlier run left beside the file
    // (a program killed, a power cut): once it has, the file was changed,
    // and the words must not say otherwise.
    const QString folded = QStringLiteral("Quillmere only wrote into the school file the records an earlier run "
                                          "had left in \"%1\" beside it, as every start does")
                               .arg(QFileInfo(SchoolLog::logPath(databasePath)).fileName());
    const QString unchanged = leftLogFolded ? folded + QStringLiteral("; nothing else in the school file was changed.")
                                            : QStringLiteral("Nothing in the school file was changed.");
    switch (trouble) {
    case Trouble::None:
        return QString();
    case Trouble::DiskFull:
        return QStringLiteral("The disk that holds the school file is full, so Quillmere cannot write to the "
                              "school file. %1\n\n"
                              "Free space on that disk (delete or move elsewhere files you no longer need), then "
                              "start Quillmere again.")
            .arg(unchanged);
    case Trouble::FolderNotWritable:
        return QStringLiteral("The folder that holds the school file cannot be written to:\n%1\n"
                              "Quillmere must write in that folder to keep the school's records. %2\n\n"
                              "Allow this user account to write to that folder (or ask whoever looks after this "
                              "computer to), then start Quillmere again.")
            .arg(folder, unchanged);
    case Trouble::FileReadOnly:
        return QStringLiteral("The school file is read-only, so Quillmere cannot save the school's records to it. "
                              "%1\n\n"
                              "Allow writing to the file (clear its read-only mark, or ask whoever looks after "
                              "this computer to), then start Quillmere again.")
            .arg(unchanged);
    case Trouble::DiskError:
        return QStringLiteral("The disk that holds the school file reported an error while Quillmere was using "
                              "it. %1\n\n"
                              "Make sure the disk is connected and has free space, then start Quillmere again. "
                              "If the error comes back, have the disk checked.")
            .arg(unchanged);
    case Trouble::Unfinished:
        return (leftLogFolded ? QStringLiteral("Quillmere could not finish preparing the school file for this "
                                               "version, so it undid the preparation. ")
                                    + folded + QStringLiteral(".\n\n")
                              : QStringLiteral("Quillmere could not finish preparing the school file for this "
                                               "version, so it left the file as it was.\n\n"))
            + QStringLiteral("Make sure the disk that holds the school file has free space and that its folder "
                             "can be written to, then start Quillmere again.");
    case Trouble::NotADatabase:
        return QStringLiteral("The school file is not a database: another program may have written over it, or "
                              "it is a copy that went wrong. Quillmere has left it as it is.\n\n")
            + restoreAdvice();
    case Trouble::Damaged:
        return QStringLiteral("The school file is damaged: a part of it that Quillmere must read, such as the list "
                              "of its tables, cannot be read (a power cut or a disk fault can do this). Quillmere "
                              "has left it as it is.\n\n")
            + restoreAdvice();
    case Trouble::EmptyFile:
        return QStringLiteral("The school file is empty (0 bytes): it holds no school's records, so it may be a "
                              "copy that came out empty. Quillmere has left it as it is and has not begun a new "
                              "school in it.\n\n")
            + restoreAdvice()
            + QStringLiteral("\n\nIf the school is new and has no records yet, delete the empty file instead; "
                             "Quillmere then begins a new school.");
    case Trouble::DiskFullLogKept:
    case Trouble::DiskErrorLogKept: {
        const QString file = QFileInfo(databasePath).fileName();
        const QString log = QFileInfo(SchoolLog::logPath(databasePath)).fileName();
        const bool full = trouble == Trouble::DiskFullLogKept;
        return (full ? QStringLiteral("The disk that holds the school file is full, ")
                     : QStringLiteral("The disk that holds the school file reported an error, "))
            + QStringLiteral("so Quillmere could not write all of the school's latest work into the school file "
                             "itself. What it could not write is kept in the file \"%1\" beside it, which is part "
                             "of the school until Quillmere next starts with room on the disk and folds it back "
                             "into the school file.\n\n"
                             "Until then, never copy or move \"%2\" alone (as a backup, to another folder or "
                             "another computer): without \"%1\" it does not hold the whole school. Keep the two "
                             "files together.\n\n")
                  .arg(log, file)
            + (full ? QStringLiteral("Free space on that disk (delete or move elsewhere files you no longer need), "
                                     "then start Quillmere again.")
                    : QStringLiteral("Make sure the disk is connected and has free space, then start Quillmere "
                                     "again. If the error comes back, have the disk checked."));
    }
    case Trouble::ResetShapedRows:
        return QStringLiteral("The file is this school's own, but a table of it (named above) still has the "
                              "columns the database reset console of an earlier version gave it, not those "
                              "Quillmere reads, and it holds rows that no screen of Quillmere wrote. Quillmere "
                              "has left the file as it is and has added nothing to it.\n\n"
                              "Have whoever looks after this computer move those rows out of that table (keep a "
                              "copy of the file first); once it holds none, Quillmere makes the table anew at "
                              "its next start. Or put back a backup taken before that reset: move this file out "
                              "of its folder (keep it), start Quillmere, which then begins an empty school, and "
                              "restore that backup through Utilities > Restore.");
    case Trouble::NotASchool:
        return QStringLiteral("The file is a database, but not a school's: it lacks tables or columns every "
                              "school's file holds (named above), so it is most likely another program's. Quillmere "
                              "has left it as it is and has added nothing to it.\n\n"
                              "Move that file out of the folder (it may belong to another program), then start "
                              "Quillmere again; if the school had records, put its latest backup back through "
                              "Utilities > Restore.");
    }
    return QString();
}

Trouble withLogKept(Trouble trouble)
{
    switch (trouble) {
    case Trouble::DiskFull:
        return Trouble::DiskFullLogKept;
    case Trouble::DiskError:
        return Trouble::DiskErrorLogKept;
    default:
        return trouble;
    }
}

} // namespace StartupPreparation

StartupProgressWindow::StartupProgressWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_title(new QLabel(this))
    , m_detail(new QLabel(this))
    , m_progress(new QProgressBar(this))
{
    setObjectName(QStringLiteral("startupProgressWindow"));
    setWindowTitle(QStringLiteral("Quillmere"));
    m_title->setObjectName(QStringLiteral("lblStartupTitle"));
    m_detail->setObjectName(QStringLiteral("lblStartupDetail"));
    m_progress->setObjectName(QStringLiteral("progressStartup"));
    for (QLabel *label : {m_title, m_detail})
        label->setTextFormat(Qt::PlainText);
    QFont bold = m_title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    m_title->setFont(bold);
    m_detail->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(12);
    layout->addWidget(m_title);
    layout->addWidget(m_detail);
    layout->addWidget(m_progress);
    setFixedWidth(440);
}

void StartupProgressWindow::showReason(StartupPreparation::Reason reason, int stepCount)
{
    m_reason = reason;
    m_title->setText(StartupPreparation::titleText(reason));
    m_detail->setText(StartupPreparation::detailText(reason));
    if (reason == StartupPreparation::Reason::Preparing && stepCount > 0) {
        m_progress->setRange(0, stepCount);
        m_progress->setValue(0);
        m_progress->setFormat(QStringLiteral("%v of %m steps done"));
        m_progress->setTextVisible(true);
    } else {
        // Nobody here knows how long the other desk or start takes.
        m_progress->setRange(0, 0);
        m_progress->setTextVisible(false);
    }
    if (!isVisible()) {
        adjustSize();
        show();
        // The window manager maps a new window in its own time; until it has,
        // nothing painted shows. The work that follows keeps the event loop
        // waiting, so the window is let appear first (for a moment at most).
        QElapsedTimer waited;
        waited.start();
        while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < 1000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    // Painted now, not when the event loop next runs.
    repaint();
    QApplication::processEvents();
}

void StartupProgressWindow::setStepsDone(int done)
{
    m_progress->setValue(done);
    m_progress->repaint();
    QApplication::processEvents();
}

void StartupProgressWindow::closeEvent(QCloseEvent *event)
{
    // The preparation runs to its end (a few seconds at most); a wait for
    // someone else may be given up.
    if (m_reason == StartupPreparation::Reason::Preparing) {
        event->ignore();
        return;
    }
    m_closed = true;
    QWidget::closeEvent(event);
}
