#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace quorvel::tests {

// A real drive of its own for a test: a small memory file system mounted on a folder, which can be filled to the
// last byte and turned read-only while files on it are open, as a user's drive fills up or turns read-only.
// Mounting needs the superuser's right to mount (the test machines run the tests as root); where it is missing,
// mounted() is false and the test skips. The drive is unmounted when the object goes, with everything on it.
class SmallDrive {
public:
    SmallDrive(const QString &folder, qint64 bytes) : m_folder(folder)
    {
        QDir().mkpath(folder);
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
        m_mounted = ::mount("quorvel-test", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                            options.constData()) == 0;
    }
    ~SmallDrive()
    {
        setReadOnly(false);
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    SmallDrive(const SmallDrive &) = delete;
    SmallDrive &operator=(const SmallDrive &) = delete;

    bool mounted() const { return m_mounted; }
    QString folder() const { return m_folder; }

    // The folder turns read-only, or writable again, while files on it are open, as a data folder bind-remounted
    // read-only does: the folder is mounted again over itself read-only (the system refuses to remount a drive
    // read-only while a file on it is open for writing). What was opened before writes on through its open file;
    // whatever is opened or made from now on meets a read-only drive (EROFS).
    bool setReadOnly(bool readOnly)
    {
        const QByteArray folder = QFile::encodeName(m_folder);
        if (!readOnly) {
            if (m_readOnlyLayer && ::umount2(folder.constData(), MNT_DETACH) != 0)
                return false;
            m_readOnlyLayer = false;
            return true;
        }
        if (m_readOnlyLayer)
            return true;
        if (::mount(folder.constData(), folder.constData(), nullptr, MS_BIND, nullptr) != 0)
            return false;
        m_readOnlyLayer = true;
        return ::mount(nullptr, folder.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | MS_NOSUID | MS_NODEV,
                       nullptr) == 0;
    }
    // A file that takes every byte still free: the next write that needs room is refused with ENOSPC.
    bool fill()
    {
        const QByteArray path = QFile::encodeName(m_folder + QStringLiteral("/filler"));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(64 * 1024, '\0');
        ssize_t written = 0;
        do
            written = ::write(fd, block.constData(), size_t(block.size()));
        while (written > 0);
        // What is left is less than a block: the last pieces a byte at a time.
        while (::write(fd, block.constData(), 1) == 1) {
        }
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }

private:
    QString m_folder;
    bool m_mounted = false;
    bool m_readOnlyLayer = false;
};

} // namespace quorvel::tests
