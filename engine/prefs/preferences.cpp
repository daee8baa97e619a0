#include "engine/prefs/preferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>

namespace quorvel::engine {

namespace {

constexpr QLatin1String kBoolTag("bool:");
constexpr QLatin1String kIntTag("int:");
constexpr QLatin1String kDoubleTag("double:");
constexpr QLatin1String kStringTag("string:");
constexpr QLatin1String kListTag("list:");

Preferences *g_instance = nullptr;

bool isValidKey(const QString &key)
{
    return !key.isEmpty() && !key.contains(QLatin1Char('/'));
}

std::unique_ptr<QSettings> openSettings(const QString &path)
{
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

} // namespace

Preferences::Preferences(QString iniPath, QObject *parent)
    : QObject(parent), m_path(std::move(iniPath)), m_settings(openSettings(m_path))
{
}

Preferences::~Preferences() = default;

std::optional<bool> Preferences::getBool(const QString &key) const
{
    const auto text = payload(key, kBoolTag);
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return std::nullopt;
}

std::optional<int> Preferences::getInt(const QString &key) const
{
    const auto text = payload(key, kIntTag);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const int value = text->toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<double> Preferences::getDouble(const QString &key) const
{
    const auto text = payload(key, kDoubleTag);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const double value = text->toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<QString> Preferences::getString(const QString &key) const
{
    return payload(key, kStringTag);
}

std::optional<QStringList> Preferences::getStringList(const QString &key) const
{
    const auto text = payload(key, kListTag);
    if (!text)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue &entry : document.array()) {
        if (!entry.isString())
            return std::nullopt;
        list.append(entry.toString());
    }
    return list;
}

bool Preferences::setBool(const QString &key, bool value)
{
    return store(key, kBoolTag, value ? QStringLiteral("true") : QStringLiteral("false"));
}

bool Preferences::setInt(const QString &key, int value)
{
    return store(key, kIntTag, QString::number(value));
}

bool Preferences::setDouble(const QString &key, double value)
{
    // The shortest text that reads back as the very same double.
    return store(key, kDoubleTag, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

bool Preferences::setString(const QString &key, const QString &value)
{
    return store(key, kStringTag, value);
}

bool Preferences::setStringList(const QString &key, const QStringList &value)
{
    // QSettings' own list format loses empty and one-element lists, so lists are stored as JSON text.
    const QByteArray json = QJsonDocument(QJsonArray::fromStringList(value)).toJson(QJsonDocument::Compact);
    return store(key, kListTag, QString::fromUtf8(json));
}

bool Preferences::remove(const QString &key)
{
    if (!isValidKey(key))
        return false;
    const bool existed = m_settings->contains(key);
    const bool written = commit([&](QSettings &settings) { settings.remove(key); });
    if (existed)
        emit changed(key);
    return written;
}

bool Preferences::clear()
{
    const QStringList removed = m_settings->allKeys();
    const bool written = commit([](QSettings &settings) { settings.clear(); });
    for (const QString &key : removed)
        emit changed(key);
    return written;
}

bool Preferences::contains(const QString &key) const
{
    return isValidKey(key) && m_settings->contains(key);
}

QStringList Preferences::keys() const
{
    return m_settings->allKeys();
}

Preferences &Preferences::instance()
{
    if (g_instance)
        return *g_instance;
    static Preferences application(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
                                   QStringLiteral("/preferences.ini"));
    return application;
}

void Preferences::setInstanceForTests(Preferences *preferences)
{
    g_instance = preferences;
}

std::optional<QString> Preferences::payload(const QString &key, QLatin1String tag) const
{
    if (!isValidKey(key))
        return std::nullopt;
    const QString text = m_settings->value(key).toString();
    if (!text.startsWith(tag))
        return std::nullopt;
    return text.mid(tag.size());
}

bool Preferences::setBools(const QList<std::pair<QString, bool>> &values)
{
    QList<std::pair<QString, QString>> texts;
    for (const auto &[key, value] : values)
        texts.append({key, kBoolTag + (value ? QStringLiteral("true") : QStringLiteral("false"))});
    return storeAll(texts);
}

bool Preferences::setStrings(const QList<std::pair<QString, QString>> &values)
{
    QList<std::pair<QString, QString>> texts;
    for (const auto &[key, value] : values)
        texts.append({key, kStringTag + value});
    return storeAll(texts);
}

bool Preferences::setStringsRemoving(const QList<std::pair<QString, QString>> &values, const QStringList &removedKeys)
{
    QList<std::pair<QString, QString>> texts;
    for (const auto &[key, value] : values)
        texts.append({key, kStringTag + value});
    return storeAll(texts, removedKeys);
}

bool Preferences::store(const QString &key, QLatin1String tag, const QString &payload)
{
    return storeAll({{key, tag + payload}});
}

bool Preferences::storeAll(const QList<std::pair<QString, QString>> &texts, const QStringList &removedKeys)
{
    QStringList setKeys;
    for (const auto &[key, text] : texts)
        setKeys.append(key);
    for (const QString &key : setKeys + removedKeys) {
        if (!isValidKey(key)) {
            qWarning() << "[Preferences] refused the key" << key << "(empty or containing '/')";
            return false;
        }
    }
    QStringList changedKeys;
    for (const auto &[key, text] : texts)
        if (m_settings->value(key) != QVariant(text))
            changedKeys.append(key);
    for (const QString &key : removedKeys)
        if (m_settings->contains(key) && !setKeys.contains(key))
            changedKeys.append(key);
    const bool written = commit([&texts, &removedKeys](QSettings &settings) {
        // A key both set and removed keeps its new value.
        for (const QString &key : removedKeys)
            settings.remove(key);
        for (const auto &[key, text] : texts)
            settings.setValue(key, text);
    });
    for (const QString &key : std::as_const(changedKeys))
        emit changed(key);
    return written;
}

bool Preferences::commit(const std::function<void(QSettings &)> &change)
{
    // A QSettings object keeps its first error for the rest of its life, so each change goes through a fresh one
    // whose status tells about this change alone. It shares the file's state with m_settings.
    const auto settings = openSettings(m_path);
    change(*settings);
    settings->sync();
    bool written = settings->status() == QSettings::NoError;
    if (settings->status() == QSettings::FormatError) {
        // The file held lines QSettings could not parse. That error hides whether the rewrite failed too; a fresh
        // QSettings retries anything still unwritten and so tells.
        written = openSettings(m_path)->status() == QSettings::NoError;
        if (written)
            qWarning() << "[Preferences] rewrote the malformed preference file" << m_path;
    }
    if (!written)
        qWarning() << "[Preferences] cannot write the preference file" << m_path;
    return written;
}

} // namespace quorvel::engine
