#pragma once

#include "host/os/memory_registry_store.h"

namespace quorvel::host {

// The registry of this machine: a JSON file with type tags in the user's config folder, read once
// and written whole (temporary file, then rename) after every change.
//   { "Software\\Quorvel\\Bootstrap": { "ConfigComplete": { "type": "dword", "value": 1 } } }
// Other values are kept as base64 text.
//
// A file that cannot be read whole as such (cut short, not JSON, an entry of another shape), that is larger than
// kMaxFileBytes, or that is no regular file (a named pipe, a folder, a device: never opened, so never waited on) is not
// ours to overwrite: before anything is written it is set aside under
// "<name>.damaged-<yyyyMMdd-HHmmss>" and the host log tells so; what could be read of it stays in use and is
// written to a fresh file. When it cannot be set aside, no write replaces it.
class FileRegistryStore : public RegistryStore {
public:
    // Ours holds a few hundred bytes, yet a well-formed file of any size up to this is read as it is; only a larger
    // one is set aside unread, as reading it would hold up the start.
    static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

    explicit FileRegistryStore(QString filePath);
    static QString defaultFilePath();

    std::optional<Value> read(const QString &key, const QString &name) const override;
    bool write(const QString &key, const QString &name, const Value &value) override;
    bool remove(const QString &key, const QString &name) override;
    bool writeAll(const QString &key, const NamedValues &values) override;

private:
    // Why the file is not wholly readable as ours; nothing when it is, or when there is none.
    std::optional<QString> load();
    bool setAside(const QString &reason);
    bool save() const;

    QString m_filePath;
    MemoryRegistryStore m_values;
    // A damaged file that could not be set aside: it is never overwritten.
    bool m_keepsDamagedFile = false;
};

} // namespace quorvel::host
