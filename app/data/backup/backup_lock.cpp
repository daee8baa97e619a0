#include "app/data/backup/backup_lock.h"

#include <qcoro/qcorofuture.h>

namespace quorvel::app {

BackupLock::Guard &BackupLock::Guard::operator=(Guard &&other) noexcept
{
    if (this != &other) {
        if (m_lock)
            m_lock->release();
        m_lock = std::exchange(other.m_lock, nullptr);
    }
    return *this;
}

BackupLock::Guard::~Guard()
{
    if (m_lock)
        m_lock->release();
}

QCoro::Task<BackupLock::Guard> BackupLock::acquire()
{
    while (m_held) {
        const std::shared_ptr<QPromise<void>> released = m_released;
        co_await released->future();
    }
    m_held = true;
    m_released = std::make_shared<QPromise<void>>();
    m_released->start();
    co_return Guard(this);
}

void BackupLock::release()
{
    m_held = false;
    const std::shared_ptr<QPromise<void>> released = std::exchange(m_released, nullptr);
    if (released)
        released->finish();
}

} // namespace quorvel::app
