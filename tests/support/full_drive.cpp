#include "tests/support/full_drive.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <unistd.h>

namespace {

using WriteCall = ssize_t (*)(int, const void *, size_t);

std::mutex g_driveMutex;
std::string g_driveFolder; // real path with a trailing slash; empty: no drive is full
qint64 g_driveRoom = 0;
std::atomic<bool> g_driveFilled{false};
std::atomic<int> g_driveRefused{0};

// The C library's write(), which ours stands in front of.
WriteCall systemWrite()
{
    static const auto call = reinterpret_cast<WriteCall>(::dlsym(RTLD_NEXT, "write"));
    return call;
}

// Whether the descriptor is a file inside the full folder, by the path the system keeps for it.
bool onFullDrive(int fd)
{
    char link[48];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[PATH_MAX];
    const ssize_t length = ::readlink(link, path, sizeof path);
    return length > 0 && size_t(length) > g_driveFolder.size() &&
           std::memcmp(path, g_driveFolder.data(), g_driveFolder.size()) == 0;
}

} // namespace

// Every write() of the test program comes here first.
extern "C" ssize_t write(int fd, const void *data, size_t size)
{
    if (!g_driveFilled.load(std::memory_order_acquire))
        return systemWrite()(fd, data, size);
    std::unique_lock lock(g_driveMutex);
    if (g_driveFolder.empty() || !onFullDrive(fd)) {
        lock.unlock();
        return systemWrite()(fd, data, size);
    }
    if (size > 0 && g_driveRoom == 0) {
        ++g_driveRefused;
        errno = ENOSPC;
        return -1;
    }
    const ssize_t written = systemWrite()(fd, data, size_t(std::min<qint64>(qint64(size), g_driveRoom)));
    if (written > 0)
        g_driveRoom -= written;
    return written;
}

namespace quorvel::tests {

void FullDrive::fill(const QString &folder, qint64 room)
{
    systemWrite();
    std::lock_guard lock(g_driveMutex);
    // The system names an open file by its real path, links resolved.
    const QString real = folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
    if (!folder.isEmpty() && real.isEmpty())
        qFatal("FullDrive::fill: %s does not exist", qPrintable(folder));
    g_driveFolder = real.isEmpty() ? std::string() : (QFile::encodeName(real) + '/').toStdString();
    g_driveRoom = room;
    g_driveFilled.store(!g_driveFolder.empty(), std::memory_order_release);
}

int FullDrive::refusedWrites()
{
    return g_driveRefused;
}

} // namespace quorvel::tests
