#pragma once

#include "host/os/registry_store.h"

#include <QHash>

namespace quorvel::host {

// A registry held in memory: the store of tests, and the model of the file-backed store.
class MemoryRegistryStore : public RegistryStore {
public:
    std::optional<Value> read(const QString &key, const QString &name) const override;
    bool write(const QString &key, const QString &name, const Value &value) override;
    bool remove(const QString &key, const QString &name) override;

    const QHash<QString, QHash<QString, Value>> &keys() const { return m_keys; }
    void setKeys(QHash<QString, QHash<QString, Value>> keys) { m_keys = std::move(keys); }

private:
    QHash<QString, QHash<QString, Value>> m_keys;
};

} // namespace quorvel::host
