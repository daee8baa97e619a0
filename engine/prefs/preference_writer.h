#pragma once

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <thread>
#include <utility>

namespace quorvel::engine {

// Writes changes of one INI preference file on a thread of its own, in the order they were posted, so that the
// thread that changes preferences never waits on the disk or on another writer's lock.
//
// QSettings guards a write with "<file>.lock" and waits up to 30 s for a lock file that is left over from a
// process killed while writing (empty, or holding a PID that is alive again, as in a PID namespace where every
// start is PID 1). Before each write this writer removes such a lock once it is kStaleLockMs old; a lock that a
// live writer holds is never removed, as its holder keeps an flock on it, and is waited for.
//
// Changes posted while a write runs are written together by the next one. A change that could not be written is
// written again with the next change posted.
class PreferenceWriter {
public:
    // One change: all keys cleared first when clearAll, then keys removed, then values set.
    struct Change {
        bool clearAll = false;
        QStringList removed;
        QList<std::pair<QString, QString>> set;
    };

    static constexpr int kStaleLockMs = 200;
    // The longest a write waits for a stale lock to age; a lock still held after that is waited for by QSettings.
    static constexpr int kLockWaitMs = 1000;
    // The longest the destructor waits for the changes still queued.
    static constexpr int kExitWaitMs = 2000;

    explicit PreferenceWriter(QString iniPath);
    // Writes what is still queued, waiting at most kExitWaitMs; a write still stuck after that finishes unattended.
    ~PreferenceWriter();
    PreferenceWriter(const PreferenceWriter &) = delete;
    PreferenceWriter &operator=(const PreferenceWriter &) = delete;

    void post(Change change);
    // Fulfilled once every change posted so far has had its write: true when the file holds them all.
    QFuture<bool> written();
    // Waits at most `ms` until every change posted so far has had its write; false when one still runs.
    bool waitWritten(int ms);

    // Removes lockPath when no live process holds it and it is at least kStaleLockMs old, waiting at most
    // kLockWaitMs for it to age. A missing lock file costs one stat.
    static void clearStaleLock(const QString &lockPath);

private:
    struct State;
    static void run(const std::shared_ptr<State> &state);
    static bool write(const QString &path, const QList<Change> &changes);

    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

} // namespace quorvel::engine
