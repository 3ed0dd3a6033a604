// The school file's write-ahead log: room for a commit, folding the log back into the file, and whether it holds records.
#include "core/schoollog.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QStorageInfo>

#include <algorithm>

namespace SchoolLog {

namespace {

// Each page goes into the log with a frame header of its own.
constexpr qint64 kFrameHeaderBytes = 24;
// The log's own header and its index beside it, with some to spare.
constexpr qint64 kLogSlackBytes = 64 * 1024;

bool pragmaNumber(QSqlQuery &query, const QString &pragma, qint64 *value)
{
    if (!query.exec(QStringLiteral("PRAGMA %1").arg(pragma)) || !query.next())
        return false;
    *value = query.value(0).toLongLong();
    query.finish();
    return true;
}

} // namespace

bool hasRoomToCommit(const QSqlDatabase &db, qint64 *needed, qint64 *available)
{
    const QString path = db.databaseName();
    qint64 pageSize = 0;
    qint64 pages = 0;
    qint64 cache = 0;
    QSqlQuery query(db);
    if (!pragmaNumber(query, QStringLiteral("page_size"), &pageSize)
        || !pragmaNumber(query, QStringLiteral("page_count"), &pages)
        || !pragmaNumber(query, QStringLiteral("cache_size"), &cache) || pageSize <= 0)
        return true;
    const qint64 growth = pages * pageSize - QFileInfo(path).size();
    // Pages that only change in place need no new room in the file.
    if (growth <= 0)
        return true;
    // A negative cache size is in KiB, a positive one in pages.
    const qint64 cacheBytes = cache < 0 ? -cache * 1024 : cache * pageSize;
    const qint64 logPages = std::min(cacheBytes, pages * pageSize) / pageSize + 1;
    const qint64 wanted = growth + logPages * (pageSize + kFrameHeaderBytes) + kLogSlackBytes;
    QStorageInfo storage(QFileInfo(path).absolutePath());
    storage.refresh();
    if (!storage.isValid() || storage.bytesAvailable() < 0)
        return true;
    if (needed)
        *needed = wanted;
    if (available)
        *available = storage.bytesAvailable();
    return storage.bytesAvailable() >= wanted;
}

QSqlError foldBack(const QSqlDatabase &db, bool *wroteIntoFile)
{
    if (wroteIntoFile)
        *wroteIntoFile = false;
    if (!db.isOpen() || !holdsPages(db.databaseName()))
        return QSqlError();
    QSqlQuery query(db);
    qint64 busyTimeout = 0;
    const bool timeoutRead = pragmaNumber(query, QStringLiteral("busy_timeout"), &busyTimeout);
    query.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
    bool folded = true;
    if (wroteIntoFile) {
        // A plain fold first, whose count says how many of the log's pages
        // went into the file (the one that empties the log counts none).
        folded = query.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
        if (folded && query.next())
            *wroteIntoFile = query.value(2).toLongLong() > 0;
        query.finish();
    }
    if (folded)
        folded = query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const QSqlError error = folded ? QSqlError() : query.lastError();
    query.finish();
    if (timeoutRead)
        query.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(busyTimeout));
    return error;
}

QString logPath(const QString &databasePath)
{
    return databasePath + QStringLiteral("-wal");
}

bool holdsPages(const QString &databasePath)
{
    const QFileInfo log(logPath(databasePath));
    return log.exists() && log.size() > 0;
}

} // namespace SchoolLog
