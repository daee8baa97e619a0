#pragma once

#include <QPromise>

#include <qcoro/qcorotask.h>

#include <memory>

namespace quorvel::app {

// Lets one backup, restore or import touch the database files at a time; the others wait their turn on the event
// loop. Use from the UI thread.
class BackupLock {
public:
    // Holds the lock until it goes.
    class Guard {
    public:
        Guard() = default;
        explicit Guard(BackupLock *lock) : m_lock(lock) {}
        Guard(Guard &&other) noexcept : m_lock(std::exchange(other.m_lock, nullptr)) {}
        Guard &operator=(Guard &&other) noexcept;
        ~Guard();

    private:
        BackupLock *m_lock = nullptr;
    };

    // Completes once the lock is this caller's.
    QCoro::Task<Guard> acquire();
    bool isHeld() const { return m_held; }

private:
    void release();

    bool m_held = false;
    std::shared_ptr<QPromise<void>> m_released;
};

} // namespace quorvel::app
