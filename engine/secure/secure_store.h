#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>
#include <stdexcept>

namespace quorvel::engine {

// A credential store that failed. The message names the operation and the key, never the secret value.
class SecureStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The credential store is locked (its unlock was refused or dismissed): what it holds cannot be read now, and may
// well be there.
class SecureStoreLocked : public SecureStoreError {
public:
    using SecureStoreError::SecureStoreError;
};

// The operating system's credential store: secret text values by key. Every operation throws SecureStoreError when
// the store cannot do it (SecureStoreLocked while it is locked); a key that holds nothing is not a failure, and a
// locked store never answers that a key holds nothing.
class SecureStore {
public:
    virtual ~SecureStore() = default;

    // std::nullopt when nothing is stored under the key.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // Stores the value, replacing what the key held.
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    // Removing a key that holds nothing succeeds.
    virtual QCoro::Task<> remove(QString key) = 0;

    // The process-wide store: the system's keychain unless a test installed another.
    static SecureStore &instance();
    // Installs the store instance() returns (not owned); nullptr goes back to the system's keychain.
    static void setInstance(SecureStore *store);
};

} // namespace quorvel::engine
