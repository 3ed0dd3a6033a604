// A disk that fills up under SQLite, for tests: its writes past a size fail as on a full disk.
#pragma once

// While it lives, every database connection opened meanwhile finds the disk
// full as soon as a write would make one of its files (the database, its
// write-ahead log, its journal) larger than the given size: the write fails
// with SQLITE_FULL, as SQLite reports a disk with no room left, wherever
// SQLite writes: a growing table, or the commit that writes a transaction
// out. The log's index (the "-shm" file, made in 32 KB regions) may grow to
// indexBytes: a region past that cannot be made and fails with
// SQLITE_IOERR_SHMSIZE ("disk I/O error"), as on a disk with less room left
// than one region. Connections opened meanwhile have room again once it has
// gone. One at a time.
class SqliteDiskRoom
{
public:
    explicit SqliteDiskRoom(long long fileBytes, long long indexBytes = -1);
    ~SqliteDiskRoom();

    SqliteDiskRoom(const SqliteDiskRoom &) = delete;
    SqliteDiskRoom &operator=(const SqliteDiskRoom &) = delete;
};
