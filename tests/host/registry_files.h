#pragma once

#include "host/os/file_registry_store.h"
#include "host/registry_names.h"

#include <QFile>
#include <QTemporaryDir>

namespace quorvel::tests {

// Registry files as the host writes them, with the set-up complete and the panel's place, and the same damaged.
struct RegistryFiles {
    // A file of ours; `padding` characters of a text value make it as large as wanted.
    static QByteArray complete(qsizetype padding = 0)
    {
        using Value = host::RegistryStore::Value;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("registry.json"));
        {
            host::FileRegistryStore registry(path);
            registry.write(host::registry_names::kBootstrapKey, host::registry_names::kConfigComplete, Value::dword(1));
            registry.write(host::registry_names::kHostKey, host::registry_names::kWindowLeft, Value::dword(1482));
            if (padding > 0)
                registry.write(host::registry_names::kHostKey, QStringLiteral("Padding"),
                               Value::string(QString(padding, QLatin1Char('a'))));
        }
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The same file cut short by two bytes, as a crash or a full disk leaves it.
    static QByteArray cutShort() { return complete().chopped(2); }

    // A well-formed file of ours past one mebibyte.
    static QByteArray overOneMebibyte() { return complete(3 * 1024 * 1024 / 2); }

    static bool write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }
};

} // namespace quorvel::tests
