#include "engine/secure/memory_secure_store.h"

namespace quorvel::engine {

QCoro::Task<std::optional<QString>> MemorySecureStore::read(QString key)
{
    throwIfFailing();
    const auto found = m_entries.constFind(key);
    co_return found == m_entries.cend() ? std::nullopt : std::optional<QString>(*found);
}

QCoro::Task<> MemorySecureStore::write(QString key, QString value)
{
    throwIfFailing();
    m_entries.insert(key, value);
    co_return;
}

QCoro::Task<> MemorySecureStore::remove(QString key)
{
    throwIfFailing();
    m_entries.remove(key);
    co_return;
}

void MemorySecureStore::failNextCall(QString message)
{
    m_nextFailure = std::move(message);
}

void MemorySecureStore::failAlways(std::optional<QString> message)
{
    m_failure = std::move(message);
}

void MemorySecureStore::throwIfFailing()
{
    if (m_nextFailure) {
        const QString message = *std::exchange(m_nextFailure, std::nullopt);
        throw SecureStoreError(message.toStdString());
    }
    if (m_failure)
        throw SecureStoreError(m_failure->toStdString());
    if (m_locked)
        throw SecureStoreLocked("the credential store is locked");
}

} // namespace quorvel::engine
