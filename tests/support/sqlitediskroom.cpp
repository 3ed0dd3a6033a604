// A disk that fills up under SQLite, for tests: a file system layer over SQLite's own.
#include "support/sqlitediskroom.h"

#include <sqlite3.h>

#include <cstring>
#include <limits>

namespace {

// The layer: SQLite's own file system with the files' writes looked at.
sqlite3_vfs g_layer;
// The default file system found at the first construction; while it is null, the layer is not yet
// set up.
sqlite3_vfs *g_underlying = nullptr;
// The end offset that no write may pass, in every file opened through the layer, the database and
// its side files alike; the maximum means no limit.
sqlite3_int64 g_room = std::numeric_limits<sqlite3_int64>::max();
// The same kind of bound for the shared-memory index that write-ahead-log mode maps region by
// region.
sqlite3_int64 g_indexRoom = std::numeric_limits<sqlite3_int64>::max();

// SQLite allocates szOsFile bytes for each open file. base comes first so that block can be read
// as a LayerFile, and the underlying file's own state follows it.
struct LayerFile
{
    sqlite3_file base;
    sqlite3_file *real; // the underlying file, stored right after this one
};

sqlite3_file *realOf(sqlite3_file *file)
{
    return reinterpret_cast<LayerFile *>(file)->real;
}

int layerClose(sqlite3_file *file)
{
    return realOf(file)->pMethods->xClose(realOf(file));
}

int layerRead(sqlite3_file *file, void *buffer, int amount, sqlite3_int64 offset)
{
    return realOf(file)->pMethods->xRead(realOf(file), buffer, amount, offset);
}

int layerWrite(sqlite3_file *file, const void *buffer, int amount, sqlite3_int64 offset)
{
    // A write is judged by where it would end. With a room of 8192, 4096 bytes at offset 4096 end
    // at 8192 and pass, while any byte at offset 8192 gives SQLITE_FULL and nothing is written.
    if (offset + amount > g_room)
        return SQLITE_FULL;
    return realOf(file)->pMethods->xWrite(realOf(file), buffer, amount, offset);
}

int layerTruncate(sqlite3_file *file, sqlite3_int64 size)
{
    return realOf(file)->pMethods->xTruncate(realOf(file), size);
}

int layerSync(sqlite3_file *file, int flags)
{
    return realOf(file)->pMethods->xSync(realOf(file), flags);
}

int layerFileSize(sqlite3_file *file, sqlite3_int64 *size)
{
    return realOf(file)->pMethods->xFileSize(realOf(file), size);
}

int layerLock(sqlite3_file *file, int lock)
{
    return realOf(file)->pMethods->xLock(realOf(file), lock);
}

int layerUnlock(sqlite3_file *file, int lock)
{
    return realOf(file)->pMethods->xUnlock(realOf(file), lock);
}

int layerCheckReservedLock(sqlite3_file *file, int *reserved)
{
    return realOf(file)->pMethods->xCheckReservedLock(realOf(file), reserved);
}

int layerFileControl(sqlite3_file *file, int op, void *argument)
{
    return realOf(file)->pMethods->xFileControl(realOf(file), op, argument);
}

int layerSectorSize(sqlite3_file *file)
{
    return realOf(file)->pMethods->xSectorSize(realOf(file));
}

int layerDeviceCharacteristics(sqlite3_file *file)
{
    return realOf(file)->pMethods->xDeviceCharacteristics(realOf(file));
}

int layerShmMap(sqlite3_file *file, int region, int size, int extend, void volatile **memory)
{
    // A region the index already holds maps as ever; only a new one needs room.
    if (extend && sqlite3_int64(region + 1) * size > g_indexRoom) {
        const int result = realOf(file)->pMethods->xShmMap(realOf(file), region, size, 0, memory);
        if (result != SQLITE_OK || *memory)
            return result;
        // The region does not exist yet and may not be made, so SQLite sees the shared-memory size
        // error.
        return SQLITE_IOERR_SHMSIZE;
    }
    return realOf(file)->pMethods->xShmMap(realOf(file), region, size, extend, memory);
}

int layerShmLock(sqlite3_file *file, int offset, int count, int flags)
{
    return realOf(file)->pMethods->xShmLock(realOf(file), offset, count, flags);
}

void layerShmBarrier(sqlite3_file *file)
{
    realOf(file)->pMethods->xShmBarrier(realOf(file));
}

int layerShmUnmap(sqlite3_file *file, int deleteFlag)
{
    return realOf(file)->pMethods->xShmUnmap(realOf(file), deleteFlag);
}

int layerFetch(sqlite3_file *file, sqlite3_int64 offset, int amount, void **pointer)
{
    return realOf(file)->pMethods->xFetch(realOf(file), offset, amount, pointer);
}

int layerUnfetch(sqlite3_file *file, sqlite3_int64 offset, void *pointer)
{
    return realOf(file)->pMethods->xUnfetch(realOf(file), offset, pointer);
}

// Version 3 makes SQLite use the shared-memory and fetch entries; the functions follow the order
// of the sqlite3_io_methods fields.
const sqlite3_io_methods g_layerMethods = {
    3,
    layerClose,
    layerRead,
    layerWrite,
    layerTruncate,
    layerSync,
    layerFileSize,
    layerLock,
    layerUnlock,
    layerCheckReservedLock,
    layerFileControl,
    layerSectorSize,
    layerDeviceCharacteristics,
    layerShmMap,
    layerShmLock,
    layerShmBarrier,
    layerShmUnmap,
    layerFetch,
    layerUnfetch,
};

int layerOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    auto *layered = reinterpret_cast<LayerFile *>(file);
    // Points just past the LayerFile, into the rest of the block SQLite allocated.
    layered->real = reinterpret_cast<sqlite3_file *>(layered + 1);
    const int result = g_underlying->xOpen(g_underlying, name, layered->real, flags, outFlags);
    // A file that did not open has no methods, and SQLite closes none.
    layered->base.pMethods = layered->real->pMethods ? &g_layerMethods : nullptr;
    return result;
}

} // namespace

SqliteDiskRoom::SqliteDiskRoom(long long fileBytes, long long indexBytes)
{
    // Set up once. Later rooms only change the two limits, and g_layer keeps the functions of the
    // first default.
    if (!g_underlying) {
        g_underlying = sqlite3_vfs_find(nullptr);
        // Everything but opening a file is SQLite's own, pointed at its own
        // file system.
        g_layer = *g_underlying;
        g_layer.pNext = nullptr;
        g_layer.zName = "quillmere_disk_room";
        // Room for the layer's own record plus the underlying file it wraps.
        g_layer.szOsFile = int(sizeof(LayerFile)) + g_underlying->szOsFile;
        g_layer.xOpen = layerOpen;
    }
    g_room = fileBytes;
    // A negative indexBytes leaves the index unbounded. fileBytes is used as given, so 0 fails
    // every write of at least one byte.
    g_indexRoom = indexBytes >= 0 ? indexBytes : std::numeric_limits<sqlite3_int64>::max();
    // Made the default, so connections opened afterwards without naming a file system go through
    // the layer.
    sqlite3_vfs_register(&g_layer, 1);
}

SqliteDiskRoom::~SqliteDiskRoom()
{
    g_room = std::numeric_limits<sqlite3_int64>::max();
    g_indexRoom = std::numeric_limits<sqlite3_int64>::max();
    // Connections still open on the layer keep it; new ones get SQLite's own.
    sqlite3_vfs_register(g_underlying, 1);
}
