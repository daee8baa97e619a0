#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <sys/types.h>

namespace quorvel::engine {

// A file the user named, opened for reading only when it is a regular file. A named pipe holds an open() until a
// writer comes and a read() until it writes, a socket or a device may never end (/dev/zero), and opening some
// devices does something; so what stands at the path is looked at first, and whatever was opened is looked at again
// before a byte is read: a pipe put in the file's place between the two is opened without waiting (O_NONBLOCK) and
// refused. Links are followed.
//
// Blocks on a slow drive like any open: for the threads of disk work, or the UI thread for a file it already waits
// on.
class RegularFile {
public:
    enum class Status {
        opened,
        // Nothing there, or the system refused to open it (error() says why).
        cannotOpen,
        // Opened, but what it is could not be read (error() says why).
        cannotRead,
        // A folder, a named pipe, a socket or a device.
        notRegular,
    };

    // Opens the path, given as the bytes the system takes (QFile::encodeName, or NativePath::encode for a name
    // that is not UTF-8).
    explicit RegularFile(const QByteArray &nativePath);
    ~RegularFile();
    RegularFile(const RegularFile &) = delete;
    RegularFile &operator=(const RegularFile &) = delete;

    Status status() const { return m_status; }
    bool isOpen() const { return m_status == Status::opened; }
    // The system's error number behind cannotOpen and cannotRead; 0 otherwise.
    int error() const { return m_error; }
    // The open descriptor, in blocking mode; -1 unless opened.
    int descriptor() const { return m_fd; }
    // The file's length in bytes and its permission bits, as they were when it was opened.
    qint64 size() const { return m_size; }
    mode_t permissions() const { return m_permissions; }
    // Hands the descriptor over: the caller closes it from now on.
    int release();

private:
    Status m_status = Status::cannotOpen;
    int m_error = 0;
    int m_fd = -1;
    qint64 m_size = 0;
    mode_t m_permissions = 0;
};

} // namespace quorvel::engine
