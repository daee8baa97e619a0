#pragma once

#include "engine/secure/secure_store.h"

#include <QHash>

#include <utility>

namespace quorvel::engine {

// A credential store held in memory, for tests. Every operation completes at once. failNextCall() makes the next
// operation throw instead of doing its work, failAlways() every one until it is called again with nothing, and
// setLocked() makes the store behave as a keyring whose unlock was dismissed, so tests can show how callers handle
// a store that fails or is locked.
class MemorySecureStore final : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    // The next read, write or remove throws SecureStoreError with this message and changes nothing.
    void failNextCall(QString message = QStringLiteral("the credential store is locked"));
    // Every read, write and remove throws SecureStoreError with this message and changes nothing, until called
    // with std::nullopt.
    void failAlways(std::optional<QString> message);
    // While locked, every read, write and remove throws SecureStoreLocked and changes nothing; the entries stay.
    void setLocked(bool locked) { m_locked = locked; }

    QHash<QString, QString> entries() const { return m_entries; }

private:
    void throwIfFailing();

    QHash<QString, QString> m_entries;
    std::optional<QString> m_nextFailure;
    std::optional<QString> m_failure;
    bool m_locked = false;
};

} // namespace quorvel::engine
