#pragma once

#include "host/os/single_instance.h"

#include <QByteArray>
#include <QHash>
#include <QString>

class QSocketNotifier;

namespace quorvel::host {

// The claim as a lock on a file in the user's private temporary folder, and the requests through a Unix-domain
// socket beside it; both named after the data folder's canonical path, so two data folders of one user do not
// meet. The lock is flock(2) on "quorvel-<key>.lock": the system lets go of it when its holder dies however it
// dies, so a file left behind never blocks the next start. The holder listens on "quorvel-<key>.socket" and takes
// only connections of its own user, each saying one word; anything else is closed unread.
//
// A start that finds the folder held while its holder does not listen (it has only just taken the lock, or is
// ending and has stopped listening) tries the lock and the socket again, for up to waitForOther().
class UnixSingleInstance : public SingleInstance {
    Q_OBJECT
public:
    static inline const QByteArray kShowRequest = QByteArrayLiteral("show\n");
    // Long enough for a holder to end: its last writes may take a few seconds when the disk does not answer.
    static constexpr int kWaitForOtherMs = 10000;
    static constexpr int kRetryMs = 20;
    // How long a connection may take to say its word before it is closed, and how many may wait at once (a new one
    // beyond that closes the oldest).
    static constexpr int kRequestTimeoutMs = 2000;
    static constexpr int kMaxPendingRequests = 8;

    // The lock and socket of `dataFolder` in `privateFolder`; an empty private folder leaves the start unguarded.
    UnixSingleInstance(const QString &dataFolder, const QString &privateFolder, QObject *parent = nullptr);
    ~UnixSingleInstance() override;

    Claim claim() override;
    void stopListening() override;

    void setWaitForOther(int milliseconds) { m_waitForOtherMs = milliseconds; }
    bool isListening() const { return m_listenFd >= 0; }
    QString lockPath() const { return m_lockPath; }
    QString socketPath() const { return m_socketPath; }

    // The name both files share: a hash of the folder's canonical path. A folder that does not exist yet is taken
    // as its nearest existing parent's canonical path and the rest of the name.
    static QString keyOf(const QString &dataFolder);

private:
    bool openLockFile();
    bool tryLock();
    bool listen();
    // Sends the request; false when nobody of this user listens there.
    bool askHolder() const;
    void acceptRequests();
    void readRequest(quint64 id);
    void dropRequest(quint64 id);

    QString m_lockPath;
    QString m_socketPath;
    int m_waitForOtherMs = kWaitForOtherMs;
    int m_lockFd = -1;
    bool m_locked = false;
    int m_listenFd = -1;
    QSocketNotifier *m_listener = nullptr;
    // Connections still to say their word, by a number of their own (a closed descriptor's number comes back).
    struct Pending {
        int fd = -1;
        QSocketNotifier *notifier = nullptr;
        QByteArray received;
    };
    QHash<quint64, Pending> m_pending;
    quint64 m_nextRequest = 0;
};

} // namespace quorvel::host
