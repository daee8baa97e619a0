#include "tests/support/sqlite_full_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace quorvel::tests {

namespace {

QMutex g_mutex;
QByteArray g_fullFolder;     // with a trailing slash; empty: no folder is full
QByteArray g_readOnlyFolder; // the same for a read-only drive
std::atomic<int> g_refused{0};
qint64 g_room = 0; // what the full folder's files may still add, under g_mutex
bool g_overwritesTakeRoom = true;
sqlite3_vfs *g_real = nullptr;
sqlite3_vfs g_vfs;

// The file handle SQLite holds: ours first, the real layer's right behind it.
struct File {
    sqlite3_file base;
    sqlite3_file *real;
    bool full;
};

sqlite3_file *realOf(sqlite3_file *file)
{
    return reinterpret_cast<File *>(file)->real;
}

int fileClose(sqlite3_file *file)
{
    return realOf(file)->pMethods->xClose(realOf(file));
}
int fileRead(sqlite3_file *file, void *data, int amount, sqlite3_int64 offset)
{
    return realOf(file)->pMethods->xRead(realOf(file), data, amount, offset);
}
int fileWrite(sqlite3_file *file, const void *data, int amount, sqlite3_int64 offset)
{
    if (reinterpret_cast<File *>(file)->full) {
        sqlite3_int64 size = 0;
        if (realOf(file)->pMethods->xFileSize(realOf(file), &size) != SQLITE_OK)
            size = 0;
        QMutexLocker lock(&g_mutex);
        const qint64 taken = g_overwritesTakeRoom ? qint64(amount) : std::max<qint64>(0, offset + amount - size);
        if (taken > g_room) {
            ++g_refused;
            return SQLITE_FULL;
        }
        g_room -= taken;
    }
    return realOf(file)->pMethods->xWrite(realOf(file), data, amount, offset);
}
int fileTruncate(sqlite3_file *file, sqlite3_int64 size)
{
    return realOf(file)->pMethods->xTruncate(realOf(file), size);
}
int fileSync(sqlite3_file *file, int flags)
{
    return realOf(file)->pMethods->xSync(realOf(file), flags);
}
int fileSize(sqlite3_file *file, sqlite3_int64 *size)
{
    return realOf(file)->pMethods->xFileSize(realOf(file), size);
}
int fileLock(sqlite3_file *file, int lock)
{
    return realOf(file)->pMethods->xLock(realOf(file), lock);
}
int fileUnlock(sqlite3_file *file, int lock)
{
    return realOf(file)->pMethods->xUnlock(realOf(file), lock);
}
int fileCheckReservedLock(sqlite3_file *file, int *out)
{
    return realOf(file)->pMethods->xCheckReservedLock(realOf(file), out);
}
int fileControl(sqlite3_file *file, int op, void *arg)
{
    return realOf(file)->pMethods->xFileControl(realOf(file), op, arg);
}
int fileSectorSize(sqlite3_file *file)
{
    return realOf(file)->pMethods->xSectorSize(realOf(file));
}
int fileDeviceCharacteristics(sqlite3_file *file)
{
    return realOf(file)->pMethods->xDeviceCharacteristics(realOf(file));
}
int fileShmMap(sqlite3_file *file, int region, int size, int extend, void volatile **out)
{
    return realOf(file)->pMethods->xShmMap(realOf(file), region, size, extend, out);
}
int fileShmLock(sqlite3_file *file, int offset, int n, int flags)
{
    return realOf(file)->pMethods->xShmLock(realOf(file), offset, n, flags);
}
void fileShmBarrier(sqlite3_file *file)
{
    realOf(file)->pMethods->xShmBarrier(realOf(file));
}
int fileShmUnmap(sqlite3_file *file, int deleteFlag)
{
    return realOf(file)->pMethods->xShmUnmap(realOf(file), deleteFlag);
}
int fileFetch(sqlite3_file *file, sqlite3_int64 offset, int amount, void **out)
{
    return realOf(file)->pMethods->xFetch(realOf(file), offset, amount, out);
}
int fileUnfetch(sqlite3_file *file, sqlite3_int64 offset, void *page)
{
    return realOf(file)->pMethods->xUnfetch(realOf(file), offset, page);
}

const sqlite3_io_methods g_methods = {
    3,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    fileShmMap,
    fileShmLock,
    fileShmBarrier,
    fileShmUnmap,
    fileFetch,
    fileUnfetch,
};

bool inside(const char *name, const QByteArray &folder)
{
    if (!name)
        return false;
    QMutexLocker lock(&g_mutex);
    return !folder.isEmpty() && std::strncmp(name, folder.constData(), size_t(folder.size())) == 0;
}

bool insideFullFolder(const char *name)
{
    return inside(name, g_fullFolder);
}

int vfsOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    auto *ours = reinterpret_cast<File *>(file);
    ours->real = reinterpret_cast<sqlite3_file *>(ours + 1);
    ours->full = insideFullFolder(name);
    ours->base.pMethods = nullptr;
    if (inside(name, g_readOnlyFolder) && (flags & SQLITE_OPEN_READWRITE)) {
        // SQLite's own layer opens the main file read-only when the system refuses to open it for writing; nothing
        // else can be made there.
        if (!(flags & SQLITE_OPEN_MAIN_DB))
            return SQLITE_CANTOPEN;
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int result = g_real->xOpen(g_real, name, ours->real, flags, outFlags);
    if (ours->real->pMethods)
        ours->base.pMethods = &g_methods;
    return result;
}

int vfsDelete(sqlite3_vfs *, const char *name, int syncDir)
{
    return g_real->xDelete(g_real, name, syncDir);
}
int vfsAccess(sqlite3_vfs *, const char *name, int flags, int *out)
{
    return g_real->xAccess(g_real, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs *, const char *name, int size, char *out)
{
    return g_real->xFullPathname(g_real, name, size, out);
}
void *vfsDlOpen(sqlite3_vfs *, const char *name)
{
    return g_real->xDlOpen(g_real, name);
}
void vfsDlError(sqlite3_vfs *, int size, char *out)
{
    g_real->xDlError(g_real, size, out);
}
void (*vfsDlSym(sqlite3_vfs *, void *handle, const char *symbol))(void)
{
    return g_real->xDlSym(g_real, handle, symbol);
}
void vfsDlClose(sqlite3_vfs *, void *handle)
{
    g_real->xDlClose(g_real, handle);
}
int vfsRandomness(sqlite3_vfs *, int size, char *out)
{
    return g_real->xRandomness(g_real, size, out);
}
int vfsSleep(sqlite3_vfs *, int microseconds)
{
    return g_real->xSleep(g_real, microseconds);
}
int vfsCurrentTime(sqlite3_vfs *, double *out)
{
    return g_real->xCurrentTime(g_real, out);
}
int vfsGetLastError(sqlite3_vfs *, int size, char *out)
{
    return g_real->xGetLastError ? g_real->xGetLastError(g_real, size, out) : 0;
}
int vfsCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *out)
{
    return g_real->xCurrentTimeInt64(g_real, out);
}

} // namespace

void SqliteFullDisk::install()
{
    if (g_real)
        return;
    g_real = sqlite3_vfs_find(nullptr);
    if (!g_real)
        qFatal("SQLite has no file layer to put one in front of");
    std::memset(&g_vfs, 0, sizeof g_vfs);
    g_vfs.iVersion = 2;
    g_vfs.szOsFile = int(sizeof(File)) + g_real->szOsFile;
    g_vfs.mxPathname = g_real->mxPathname;
    g_vfs.zName = "quorvel-full-disk";
    g_vfs.xOpen = vfsOpen;
    g_vfs.xDelete = vfsDelete;
    g_vfs.xAccess = vfsAccess;
    g_vfs.xFullPathname = vfsFullPathname;
    g_vfs.xDlOpen = vfsDlOpen;
    g_vfs.xDlError = vfsDlError;
    g_vfs.xDlSym = vfsDlSym;
    g_vfs.xDlClose = vfsDlClose;
    g_vfs.xRandomness = vfsRandomness;
    g_vfs.xSleep = vfsSleep;
    g_vfs.xCurrentTime = vfsCurrentTime;
    g_vfs.xGetLastError = vfsGetLastError;
    g_vfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    if (sqlite3_vfs_register(&g_vfs, 1) != SQLITE_OK)
        qFatal("cannot register the full-disk file layer");
}

void SqliteFullDisk::fill(const QString &folder)
{
    fill(folder, 0, true);
}

void SqliteFullDisk::fill(const QString &folder, qint64 room, bool overwritesTakeRoom)
{
    QMutexLocker lock(&g_mutex);
    g_room = room;
    g_overwritesTakeRoom = overwritesTakeRoom;
    // SQLite names its files by their real paths, links resolved.
    const QString real = QFileInfo(folder).canonicalFilePath();
    const QString path = real.isEmpty() ? QDir::cleanPath(folder) : real;
    g_fullFolder = folder.isEmpty() ? QByteArray() : QFile::encodeName(path + QLatin1Char('/'));
}

void SqliteFullDisk::makeReadOnly(const QString &folder)
{
    QMutexLocker lock(&g_mutex);
    const QString real = QFileInfo(folder).canonicalFilePath();
    const QString path = real.isEmpty() ? QDir::cleanPath(folder) : real;
    g_readOnlyFolder = folder.isEmpty() ? QByteArray() : QFile::encodeName(path + QLatin1Char('/'));
}

int SqliteFullDisk::refusedWrites()
{
    return g_refused;
}

} // namespace quorvel::tests
