#include "host/os/file_registry_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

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

std::optional<RegistryStore::Value> fromJson(const QJsonObject &object)
{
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

} // namespace

FileRegistryStore::FileRegistryStore(QString filePath) : m_filePath(std::move(filePath))
{
    load();
}

QString FileRegistryStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/registry.json");
}

void FileRegistryStore::load()
{
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject keys = QJsonDocument::fromJson(file.readAll()).object();
    for (auto key = keys.begin(); key != keys.end(); ++key) {
        const QJsonObject values = key.value().toObject();
        for (auto value = values.begin(); value != values.end(); ++value) {
            if (const auto parsed = fromJson(value.value().toObject()))
                m_values.write(key.key(), value.key(), *parsed);
        }
    }
}

bool FileRegistryStore::save() const
{
    QJsonObject keys;
    for (auto key = m_values.keys().cbegin(); key != m_values.keys().cend(); ++key) {
        QJsonObject values;
        for (auto value = key->cbegin(); value != key->cend(); ++value)
            values.insert(value.key(), toJson(value.value()));
        keys.insert(key.key(), values);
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
