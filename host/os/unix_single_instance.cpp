#include "host/os/unix_single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quorvel::host {

namespace {

// The longest request we read; a connection that sends more is closed.
constexpr int kMaxRequestBytes = 16;

QString canonicalFolder(const QString &folder)
{
    QString existing = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QString rest;
    while (true) {
        const QString canonical = QFileInfo(existing).canonicalFilePath();
        if (!canonical.isEmpty())
            return QDir::cleanPath(canonical + rest);
        const QFileInfo info(existing);
        const QString parent = info.path();
        if (parent == existing)
            return QDir::cleanPath(existing + rest);
        rest = QLatin1Char('/') + info.fileName() + rest;
        existing = parent;
    }
}

// The socket's address. A path too long for an address is reached through the folder's descriptor instead
// ("/proc/self/fd/<n>/<name>"), which `folder` keeps open until the address has been used.
class SocketAddress {
public:
    explicit SocketAddress(const QString &path)
    {
        QByteArray native = QFile::encodeName(path);
        if (native.size() >= qsizetype(sizeof m_address.sun_path)) {
            const QFileInfo info(path);
            m_folder = ::open(QFile::encodeName(info.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (m_folder < 0)
                return;
            native = "/proc/self/fd/" + QByteArray::number(m_folder) + '/' + QFile::encodeName(info.fileName());
        }
        if (native.isEmpty() || native.size() >= qsizetype(sizeof m_address.sun_path))
            return;
        m_address.sun_family = AF_UNIX;
        std::memcpy(m_address.sun_path, native.constData(), size_t(native.size()));
        m_valid = true;
    }
    ~SocketAddress()
    {
        if (m_folder >= 0)
            ::close(m_folder);
    }
    SocketAddress(const SocketAddress &) = delete;
    SocketAddress &operator=(const SocketAddress &) = delete;

    bool isValid() const { return m_valid; }
    const sockaddr *get() const { return reinterpret_cast<const sockaddr *>(&m_address); }
    socklen_t size() const { return sizeof m_address; }
    const char *path() const { return m_address.sun_path; }

private:
    sockaddr_un m_address{};
    int m_folder = -1;
    bool m_valid = false;
};

bool isOwnUser(int fd)
{
    ucred peer{};
    socklen_t length = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && length == sizeof peer &&
           peer.uid == geteuid();
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

UnixSingleInstance::UnixSingleInstance(const QString &dataFolder, const QString &privateFolder, QObject *parent)
    : SingleInstance(parent)
{
    if (privateFolder.isEmpty())
        return;
    const QString stem = privateFolder + QStringLiteral("/quorvel-") + keyOf(dataFolder);
    m_lockPath = stem + QStringLiteral(".lock");
    m_socketPath = stem + QStringLiteral(".socket");
}

UnixSingleInstance::~UnixSingleInstance()
{
    stopListening();
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

QString UnixSingleInstance::keyOf(const QString &dataFolder)
{
    const QByteArray path = canonicalFolder(dataFolder).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(16));
}

SingleInstance::Claim UnixSingleInstance::claim()
{
    if (m_locked)
        return Claim::First;
    if (!openLockFile())
        return Claim::Unguarded;
    const QDeadlineTimer deadline(m_waitForOtherMs);
    bool waited = false;
    while (true) {
        if (tryLock()) {
            if (!listen())
                qWarning().noquote() << "[SingleInstance] later starts cannot reach this one:" << m_socketPath;
            return Claim::First;
        }
        if (askHolder())
            return Claim::AskedOther;
        if (deadline.hasExpired())
            return Claim::OtherSilent;
        if (!waited)
            qInfo().noquote() << "[SingleInstance] another start holds" << m_lockPath << "; waiting for it";
        waited = true;
        QThread::msleep(kRetryMs);
    }
}

bool UnixSingleInstance::openLockFile()
{
    if (m_lockPath.isEmpty())
        return false;
    if (m_lockFd >= 0)
        return true;
    const int fd =
        ::open(QFile::encodeName(m_lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    if (fd < 0) {
        qWarning().noquote() << "[SingleInstance] the lock" << m_lockPath << "cannot be opened:" << systemError();
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
        qWarning().noquote() << "[SingleInstance] the lock" << m_lockPath << "is not a file of this user";
        ::close(fd);
        return false;
    }
    m_lockFd = fd;
    return true;
}

bool UnixSingleInstance::tryLock()
{
    m_locked = flock(m_lockFd, LOCK_EX | LOCK_NB) == 0;
    return m_locked;
}

bool UnixSingleInstance::listen()
{
    const SocketAddress address(m_socketPath);
    if (!address.isValid())
        return false;
    // Ours to replace: whoever made a socket of this name held the lock, and has let go of it.
    ::unlink(address.path());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    if (::bind(fd, address.get(), address.size()) != 0 || ::listen(fd, kMaxPendingRequests) != 0) {
        ::close(fd);
        return false;
    }
    m_listenFd = fd;
    m_listener = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_listener, &QSocketNotifier::activated, this, &UnixSingleInstance::acceptRequests);
    return true;
}

void UnixSingleInstance::stopListening()
{
    for (const Pending &pending : std::as_const(m_pending)) {
        delete pending.notifier;
        ::close(pending.fd);
    }
    m_pending.clear();
    if (m_listenFd < 0)
        return;
    delete m_listener;
    m_listener = nullptr;
    ::close(m_listenFd);
    m_listenFd = -1;
    // Still holding the lock: the name is ours, and a later start finds nothing to talk to and waits for the lock.
    ::unlink(QFile::encodeName(m_socketPath).constData());
}

bool UnixSingleInstance::askHolder() const
{
    const SocketAddress address(m_socketPath);
    if (!address.isValid())
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // Non-blocking: a holder whose queue is full refuses at once (EAGAIN) instead of holding this start.
    const bool sent =
        ::connect(fd, address.get(), address.size()) == 0 && isOwnUser(fd) &&
        ::send(fd, kShowRequest.constData(), size_t(kShowRequest.size()), MSG_NOSIGNAL) == kShowRequest.size();
    ::close(fd);
    return sent;
}

void UnixSingleInstance::acceptRequests()
{
    while (true) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        if (!isOwnUser(fd)) {
            ::close(fd);
            continue;
        }
        // The newest connection is the likeliest to be a start that just asked; the oldest has waited longest.
        if (m_pending.size() >= kMaxPendingRequests)
            dropRequest(*std::min_element(m_pending.keyBegin(), m_pending.keyEnd()));
        const quint64 id = ++m_nextRequest;
        auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        m_pending.insert(id, Pending{fd, notifier, {}});
        connect(notifier, &QSocketNotifier::activated, this, [this, id] { readRequest(id); });
        // A connection that never says its word goes.
        QTimer::singleShot(kRequestTimeoutMs, notifier, [this, id] { dropRequest(id); });
        readRequest(id);
    }
}

void UnixSingleInstance::readRequest(quint64 id)
{
    const auto found = m_pending.find(id);
    if (found == m_pending.end())
        return;
    char buffer[kMaxRequestBytes];
    const qsizetype room = kMaxRequestBytes - found->received.size();
    const ssize_t count = ::recv(found->fd, buffer, size_t(room), 0);
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    if (count > 0)
        found->received.append(buffer, count);
    const bool ended = count <= 0 || found->received.endsWith('\n') || found->received.size() >= kMaxRequestBytes;
    if (!ended)
        return;
    const bool show = found->received == kShowRequest;
    dropRequest(id);
    if (show)
        emit showRequested();
}

void UnixSingleInstance::dropRequest(quint64 id)
{
    const auto found = m_pending.find(id);
    if (found == m_pending.end())
        return;
    found->notifier->setEnabled(false);
    found->notifier->deleteLater();
    ::close(found->fd);
    m_pending.erase(found);
}

} // namespace quorvel::host
