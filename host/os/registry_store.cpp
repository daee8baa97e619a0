#include "host/os/registry_store.h"

namespace quorvel::host {

std::optional<quint32> RegistryStore::readDWord(const QString &key, const QString &name) const
{
    const std::optional<Value> value = read(key, name);
    if (!value || value->type != Type::DWord)
        return std::nullopt;
    return value->data.value<quint32>();
}

bool RegistryStore::writeAll(const QString &key, const NamedValues &values)
{
    bool written = true;
    for (const auto &[name, value] : values)
        written = write(key, name, value) && written;
    return written;
}

} // namespace quorvel::host
