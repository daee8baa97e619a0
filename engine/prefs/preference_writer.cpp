#include "engine/prefs/preference_writer.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QFileInfo>
#include <QLockFile>
#include <QPromise>
#include <QSettings>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace quorvel::engine {

namespace {
constexpr std::chrono::milliseconds kLockPoll(25);
}

struct PreferenceWriter::State {
    explicit State(QString iniPath) : path(std::move(iniPath)) {}

    const QString path;
    std::mutex mutex;
    std::condition_variable wake;    // a change was posted, or the writer closes
    std::condition_variable stopped; // the thread has finished
    std::condition_variable wrote;   // a write has run
    QList<Change> queued;
    quint64 posted = 0;  // changes posted so far
    quint64 settled = 0; // changes whose write has run
    bool lastWriteOk = true;
    std::vector<std::pair<quint64, QPromise<bool>>> waiting; // fulfilled once `settled` reaches their count
    bool closing = false;
    bool finished = false;
};

PreferenceWriter::PreferenceWriter(QString iniPath) : m_state(std::make_shared<State>(std::move(iniPath)))
{
    m_thread = std::thread(&PreferenceWriter::run, m_state);
}

PreferenceWriter::~PreferenceWriter()
{
    std::unique_lock lock(m_state->mutex);
    m_state->closing = true;
    m_state->wake.notify_all();
    const bool finished =
        m_state->stopped.wait_for(lock, std::chrono::milliseconds(kExitWaitMs), [this] { return m_state->finished; });
    lock.unlock();
    if (finished) {
        m_thread.join();
    } else {
        qWarning() << "[Preferences] the preference file" << m_state->path << "is still being written at the end";
        m_thread.detach(); // it owns its state
    }
}

void PreferenceWriter::post(Change change)
{
    std::lock_guard lock(m_state->mutex);
    m_state->queued.append(std::move(change));
    ++m_state->posted;
    m_state->wake.notify_all();
}

QFuture<bool> PreferenceWriter::written()
{
    QPromise<bool> promise;
    QFuture<bool> future = promise.future();
    promise.start();
    std::lock_guard lock(m_state->mutex);
    if (m_state->settled == m_state->posted) {
        promise.addResult(m_state->lastWriteOk);
        promise.finish();
    } else {
        m_state->waiting.emplace_back(m_state->posted, std::move(promise));
    }
    return future;
}

bool PreferenceWriter::waitWritten(int ms)
{
    std::unique_lock lock(m_state->mutex);
    return m_state->wrote.wait_for(lock, std::chrono::milliseconds(ms),
                                   [this] { return m_state->settled == m_state->posted || m_state->finished; });
}

void PreferenceWriter::run(const std::shared_ptr<State> &state)
{
    QList<Change> unwritten; // changes of failed writes, written again with the next
    std::unique_lock lock(state->mutex);
    for (;;) {
        state->wake.wait(lock, [&state] { return !state->queued.isEmpty() || state->closing; });
        if (state->queued.isEmpty())
            break;
        unwritten.append(std::exchange(state->queued, {}));
        const quint64 covered = state->posted;
        lock.unlock();
        const bool ok = write(state->path, unwritten);
        if (ok)
            unwritten.clear();
        lock.lock();
        state->settled = covered;
        state->lastWriteOk = ok;
        state->wrote.notify_all();
        for (auto waiter = state->waiting.begin(); waiter != state->waiting.end();) {
            if (waiter->first > covered) {
                ++waiter;
                continue;
            }
            waiter->second.addResult(ok);
            waiter->second.finish();
            waiter = state->waiting.erase(waiter);
        }
    }
    state->finished = true;
    state->stopped.notify_all();
}

bool PreferenceWriter::write(const QString &path, const QList<Change> &changes)
{
    clearStaleLock(path + QStringLiteral(".lock"));
    // A QSettings object keeps its first error for the rest of its life, so each write goes through a fresh one
    // whose status tells about this write alone.
    QSettings settings(path, QSettings::IniFormat);
    for (const Change &change : changes) {
        if (change.clearAll)
            settings.clear();
        // A key both set and removed keeps its new value.
        for (const QString &key : change.removed)
            settings.remove(key);
        for (const auto &[key, text] : change.set)
            settings.setValue(key, text);
    }
    settings.sync();
    bool written = settings.status() == QSettings::NoError;
    if (settings.status() == QSettings::FormatError) {
        // The file held lines QSettings could not parse. That error hides whether the rewrite failed too; a fresh
        // QSettings retries anything still unwritten and so tells.
        written = QSettings(path, QSettings::IniFormat).status() == QSettings::NoError;
        if (written)
            qWarning() << "[Preferences] rewrote the malformed preference file" << path;
    }
    if (!written)
        qWarning() << "[Preferences] cannot write the preference file" << path;
    return written;
}

void PreferenceWriter::clearStaleLock(const QString &lockPath)
{
    // QLockFile removes a stale lock only while it holds "<lock>.rmlock", which a kill can leave behind as well.
    const QDeadlineTimer deadline(kLockWaitMs);
    for (const QString &path : {lockPath + QStringLiteral(".rmlock"), lockPath}) {
        if (!QFileInfo::exists(path))
            continue;
        QLockFile lock(path);
        lock.setStaleLockTime(kStaleLockMs);
        while (!lock.tryLock(0)) {
            if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
                break;
            std::this_thread::sleep_for(kLockPoll);
        }
        lock.unlock();
    }
}

} // namespace quorvel::engine
