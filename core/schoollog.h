// The school file's write-ahead log: room for a commit, folding the log back into the file, and whether it holds records.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

namespace SchoolLog {

// Whether the disk that holds the file has room for what committing the
// connection's open transaction and folding the log back into the file
// will still write: the file's growth, and the pages the commit may still
// add to the log (at most what the page cache holds). A fold that finds the
// disk full has written part of the log into the file already, so the file
// alone is no longer whole; a disk too small is found here instead, before
// the commit, and the transaction can be undone leaving the file as it was.
// True when the file does not grow or the room cannot be told; *needed and
// *available (either may be null) then say nothing.
bool hasRoomToCommit(const QSqlDatabase &db, qint64 *needed = nullptr, qint64 *available = nullptr);

// Folds the log back into the file and empties it, without waiting for
// another desk (what that desk still reads stays in the log for its own
// close to fold). The statement's error when the fold failed (a full disk,
// a disk error); no error when it was done or there was nothing to fold.
// *wroteIntoFile (when given) tells whether the fold wrote any of the log's
// records into the file, that is, whether the file was changed.
QSqlError foldBack(const QSqlDatabase &db, bool *wroteIntoFile = nullptr);

// The log beside a database file, and whether it holds pages: records the
// file alone lacks while it stands there.
QString logPath(const QString &databasePath);
bool holdsPages(const QString &databasePath);

} // namespace SchoolLog
