#include "engine/platform/regular_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::engine {

RegularFile::RegularFile(const QByteArray &nativePath)
{
    struct stat info {};
    if (nativePath.isEmpty() || ::stat(nativePath.constData(), &info) != 0) {
        m_error = nativePath.isEmpty() ? ENOENT : errno;
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        m_status = Status::notRegular;
        return;
    }
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        m_error = errno;
        return;
    }
    if (::fstat(fd, &info) != 0) {
        m_error = errno;
        m_status = Status::cannotRead;
        ::close(fd);
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        m_status = Status::notRegular;
        ::close(fd);
        return;
    }
    // Reads of a regular file wait for the drive as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    m_fd = fd;
    m_size = qint64(info.st_size);
    m_permissions = info.st_mode & 0777;
    m_status = Status::opened;
}

RegularFile::~RegularFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int RegularFile::release()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

} // namespace quorvel::engine
