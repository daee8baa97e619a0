#include "engine/db/write_place.h"

#include "engine/db/database_error.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <iterator>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace quorvel::engine {

namespace {

// Whether this user (by the effective ids, as a write is checked) may write `path`: the error number when not, 0
// when it may or when it is not there.
int writeRefusal(const QByteArray &path, int mode)
{
    if (::faccessat(AT_FDCWD, path.constData(), mode, AT_EACCESS) == 0)
        return 0;
    return errno == ENOENT ? 0 : errno;
}

} // namespace

WriteTrouble WritePlace::troubleAt(const QString &path)
{
    if (path.isEmpty() || path == QLatin1String(":memory:"))
        return WriteTrouble::none;
    const QByteArray file = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    struct statvfs drive {};
    const bool measured = ::statvfs(folder.constData(), &drive) == 0;
    if (measured && (drive.f_flag & ST_RDONLY) != 0)
        return WriteTrouble::readOnlyDrive;
    const int fileRefused = writeRefusal(file, W_OK);
    const int folderRefused = writeRefusal(folder, W_OK | X_OK);
    if (fileRefused == EROFS || folderRefused == EROFS)
        return WriteTrouble::readOnlyDrive;
    if (fileRefused == EACCES || fileRefused == EPERM)
        return WriteTrouble::readOnlyFile;
    if (folderRefused == EACCES || folderRefused == EPERM)
        return WriteTrouble::folderNotWritable;
    if (measured && drive.f_bavail == 0)
        return WriteTrouble::fullDrive;
    return WriteTrouble::none;
}

void WritePlace::explain(DatabaseError &error, const QString &path)
{
    // SQLite's primary result codes of a write that the file's place may explain: no permission, read-only, a failed
    // read or write, a full drive, a file (the journal) that could not be opened.
    static constexpr int kWriteCodes[] = {3, 8, 10, 13, 14};
    if (std::find(std::begin(kWriteCodes), std::end(kWriteCodes), error.primaryCode()) != std::end(kWriteCodes))
        error.setWriteTrouble(troubleAt(path));
}

} // namespace quorvel::engine
