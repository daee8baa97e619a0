#pragma once

#include "host/os/memory_registry_store.h"

namespace quorvel::host {

// The registry of this machine: a JSON file with type tags in the user's config folder, read once
// and written whole (temporary file, then rename) after every change.
//   { "Software\\Quorvel\\Bootstrap": { "ConfigComplete": { "type": "dword", "value": 1 } } }
// Other values are kept as base64 text.
class FileRegistryStore : public RegistryStore {
public:
    explicit FileRegistryStore(QString filePath);
    static QString defaultFilePath();

    std::optional<Value> read(const QString &key, const QString &name) const override;
    bool write(const QString &key, const QString &name, const Value &value) override;
    bool remove(const QString &key, const QString &name) override;
    bool writeAll(const QString &key, const NamedValues &values) override;

private:
    void load();
    bool save() const;

    QString m_filePath;
    MemoryRegistryStore m_values;
};

} // namespace quorvel::host
