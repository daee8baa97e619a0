#include "host/os/memory_registry_store.h"

namespace quorvel::host {

std::optional<RegistryStore::Value> MemoryRegistryStore::read(const QString &key, const QString &name) const
{
    const auto values = m_keys.constFind(key);
    if (values == m_keys.constEnd())
        return std::nullopt;
    const auto value = values->constFind(name);
    if (value == values->constEnd())
        return std::nullopt;
    return *value;
}

bool MemoryRegistryStore::write(const QString &key, const QString &name, const Value &value)
{
    m_keys[key].insert(name, value);
    return true;
}

bool MemoryRegistryStore::remove(const QString &key, const QString &name)
{
    auto values = m_keys.find(key);
    if (values != m_keys.end())
        values->remove(name);
    return true;
}

} // namespace quorvel::host
