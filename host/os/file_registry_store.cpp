#include "host/os/file_registry_store.h"

#include "engine/platform/regular_file.h"
#include "host/host_log.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quorvel::host {

namespace {

const QString kType = QStringLiteral("type");
const QString kValue = QStringLiteral("value");
const QString kDWord = QStringLiteral("dword");
const QString kString = QStringLiteral("string");
const QString kOther = QStringLiteral("other");

QJsonObject toJson(const RegistryStore::Value &value)
{
    switch (value.type) {
    case RegistryStore::Type::DWord:
        return {{kType, kDWord}, {kValue, qint64(value.data.value<quint32>())}};
    case RegistryStore::Type::String:
        return {{kType, kString}, {kValue, value.data.toString()}};
    case RegistryStore::Type::Other:
        break;
    }
    return {{kType, kOther}, {kValue, QString::fromLatin1(value.data.toByteArray().toBase64())}};
}

std::optional<RegistryStore::Value> fromJson(const QJsonValue &entry)
{
    if (!entry.isObject())
        return std::nullopt;
    const QJsonObject object = entry.toObject();
    const QString type = object.value(kType).toString();
    const QJsonValue value = object.value(kValue);
    if (type == kDWord && value.isDouble())
        return RegistryStore::Value::dword(quint32(value.toInteger()));
    if (type == kString && value.isString())
        return RegistryStore::Value::string(value.toString());
    if (type == kOther && value.isString())
        return RegistryStore::Value::other(QByteArray::fromBase64(value.toString().toLatin1()));
    return std::nullopt;
}

// The names of a hash in the order a JSON object keeps its members, so that each insertion lands at its end.
template <typename T> QStringList sortedNames(const QHash<QString, T> &hash)
{
    QStringList names = hash.keys();
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

FileRegistryStore::FileRegistryStore(QString filePath) : m_filePath(std::move(filePath))
{
    const std::optional<QString> damage = load();
    if (!damage)
        return;
    if (!setAside(*damage)) {
        m_keepsDamagedFile = true;
        return;
    }
    // What could be read is on disk again at once, not only after the next change.
    if (!m_values.keys().isEmpty())
        save();
}

QString FileRegistryStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/registry.json");
}

std::optional<QString> FileRegistryStore::load()
{
    // Opened only as a regular file: a named pipe would hold the start (and the one-instance lock it has taken) for
    // as long as nobody writes into it, a device might never end.
    engine::RegularFile opened(QFile::encodeName(m_filePath));
    switch (opened.status()) {
    case engine::RegularFile::Status::opened:
        break;
    case engine::RegularFile::Status::notRegular:
        return QStringLiteral("is not a regular file (a folder, a named pipe, a socket or a device)");
    case engine::RegularFile::Status::cannotOpen:
        if (opened.error() == ENOENT)
            return std::nullopt;
        [[fallthrough]];
    case engine::RegularFile::Status::cannotRead:
        return QStringLiteral("cannot be read (%1)").arg(QString::fromLocal8Bit(std::strerror(opened.error())));
    }
    // Read no further: parsing a file of that size would hold the start for seconds.
    if (opened.size() > kMaxFileBytes)
        return QStringLiteral("is %1 bytes, far more than a registry of ours").arg(opened.size());
    QFile file;
    if (!file.open(opened.release(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return QStringLiteral("cannot be read (%1)").arg(file.errorString());
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        return QStringLiteral("is not whole JSON (%1 at byte %2)").arg(error.errorString()).arg(error.offset);
    if (!document.isObject())
        return QStringLiteral("holds no object of keys");
    bool whole = true;
    const QJsonObject keys = document.object();
    for (auto key = keys.begin(); key != keys.end(); ++key) {
        if (!key.value().isObject()) {
            whole = false;
            continue;
        }
        const QJsonObject values = key.value().toObject();
        for (auto value = values.begin(); value != values.end(); ++value) {
            if (const auto parsed = fromJson(value.value()))
                m_values.write(key.key(), value.key(), *parsed);
            else
                whole = false;
        }
    }
    if (!whole)
        return QStringLiteral("holds entries of another shape");
    return std::nullopt;
}

bool FileRegistryStore::setAside(const QString &reason)
{
    const QString stamped = m_filePath + QStringLiteral(".damaged-") +
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = stamped;
    for (int another = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++another)
        aside = stamped + QLatin1Char('-') + QString::number(another);
    const bool moved = QFile::rename(m_filePath, aside);
    const QString message =
        moved
            ? QStringLiteral("[Quorvel][Registry] %1 %2; set aside as %3, a fresh one is written\n")
                  .arg(m_filePath, reason, aside)
            : QStringLiteral("[Quorvel][Registry] %1 %2 and cannot be set aside; it is left as it is and not written\n")
                  .arg(m_filePath, reason);
    HostLog::write(message);
    qWarning().noquote() << message.trimmed();
    return moved;
}

bool FileRegistryStore::save() const
{
    if (m_keepsDamagedFile)
        return false;
    QJsonObject keys;
    const auto &all = m_values.keys();
    for (const QString &keyName : sortedNames(all)) {
        const auto &named = *all.constFind(keyName);
        QJsonObject values;
        for (const QString &valueName : sortedNames(named))
            values.insert(valueName, toJson(*named.constFind(valueName)));
        keys.insert(keyName, values);
    }
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(keys).toJson());
    return file.commit();
}

std::optional<RegistryStore::Value> FileRegistryStore::read(const QString &key, const QString &name) const
{
    return m_values.read(key, name);
}

bool FileRegistryStore::write(const QString &key, const QString &name, const Value &value)
{
    const auto previous = m_values.read(key, name);
    if (previous == value)
        return true; // already on disk: no rewrite, no sync
    m_values.write(key, name, value);
    if (save())
        return true;
    if (previous)
        m_values.write(key, name, *previous);
    else
        m_values.remove(key, name);
    return false;
}

bool FileRegistryStore::writeAll(const QString &key, const NamedValues &values)
{
    const bool unchanged = std::all_of(values.cbegin(), values.cend(), [&](const auto &named) {
        return m_values.read(key, named.first) == named.second;
    });
    if (unchanged)
        return true; // already on disk: no rewrite, no sync
    const MemoryRegistryStore previous = m_values;
    for (const auto &[name, value] : values)
        m_values.write(key, name, value);
    if (save())
        return true;
    m_values = previous;
    return false;
}

bool FileRegistryStore::remove(const QString &key, const QString &name)
{
    const auto previous = m_values.read(key, name);
    if (!previous)
        return true;
    m_values.remove(key, name);
    if (save())
        return true;
    m_values.write(key, name, *previous);
    return false;
}

} // namespace quorvel::host
