#pragma once

#include "engine/secure/secure_store.h"

namespace quorvel::engine {

// The system's keychain through QtKeychain (the Secret Service on Linux), every entry under one service name.
// Never falls back to storing secrets in a plain file.
class KeychainSecureStore final : public SecureStore {
public:
    explicit KeychainSecureStore(QString service = QStringLiteral("Quorvel"));

    QString service() const { return m_service; }

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

private:
    QString m_service;
};

} // namespace quorvel::engine
