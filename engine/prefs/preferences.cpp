#include "engine/prefs/preferences.h"

#include "engine/platform/application_files.h"
#include "engine/platform/regular_file.h"
#include "engine/prefs/preference_writer.h"

#include <QCoreApplication>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QSettings>

#include <qcoro/qcorofuture.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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

// Whether a regular file stands at the path for QSettings to read (it opens the file by its name, and waits in that
// open on a named pipe for ever). Anything else there is set aside, never opened for more than a look that does not
// wait, and a file that is not there reads as no preferences.
bool settingsFileReadable(const QString &path)
{
    const RegularFile file(QFile::encodeName(path));
    if (file.status() != RegularFile::Status::notRegular)
        return file.isOpen();
    const QString stamped =
        path + QStringLiteral(".damaged-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = stamped;
    for (int another = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++another)
        aside = stamped + QLatin1Char('-') + QString::number(another);
    if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) == 0)
        qWarning("[Preferences] %s is not a regular file (a folder, a named pipe, a socket or a device); set aside as "
                 "%s, and the preferences start empty",
                 qUtf8Printable(path), qUtf8Printable(aside));
    else
        qWarning("[Preferences] %s is not a regular file (a folder, a named pipe, a socket or a device) and cannot be "
                 "set aside (%s); the preferences start empty",
                 qUtf8Printable(path), std::strerror(errno));
    return false;
}

QMap<QString, QVariant> readValues(const QString &path)
{
    if (!settingsFileReadable(path))
        return {};
    // Reading takes no lock: only writes do.
    const QSettings settings(path, QSettings::IniFormat);
    QMap<QString, QVariant> values;
    for (const QString &key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

std::optional<QString> payloadOf(const QVariant &stored, QLatin1String tag)
{
    const QString text = stored.toString();
    if (!text.startsWith(tag))
        return std::nullopt;
    return text.mid(tag.size());
}

std::optional<bool> boolOf(const std::optional<QString> &payload)
{
    if (payload == QLatin1String("true"))
        return true;
    if (payload == QLatin1String("false"))
        return false;
    return std::nullopt;
}

// The future handed over ready: no value of the caller lives in the coroutine frame.
QCoro::Task<bool> awaitWritten(QFuture<bool> written)
{
    co_return co_await written;
}

} // namespace

Preferences::Preferences(QString iniPath, QObject *parent)
    : QObject(parent), m_path(std::move(iniPath)), m_values(readValues(m_path)),
      m_writer(std::make_unique<PreferenceWriter>(m_path))
{
}

Preferences::~Preferences() = default;

std::optional<bool> Preferences::getBool(const QString &key) const
{
    return boolOf(payload(key, kBoolTag));
}

std::optional<bool> Preferences::readBool(const QString &iniPath, const QString &key)
{
    if (!isValidKey(key) || !settingsFileReadable(iniPath))
        return std::nullopt;
    return boolOf(payloadOf(QSettings(iniPath, QSettings::IniFormat).value(key), kBoolTag));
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
    const bool existed = m_values.contains(key);
    removeWithChildren(key);
    PreferenceWriter::Change change;
    change.removed.append(key);
    m_writer->post(std::move(change));
    if (existed)
        emit changed(key);
    return true;
}

bool Preferences::clear()
{
    const QStringList removed = m_values.keys();
    m_values.clear();
    PreferenceWriter::Change change;
    change.clearAll = true;
    m_writer->post(std::move(change));
    for (const QString &key : removed)
        emit changed(key);
    return true;
}

bool Preferences::contains(const QString &key) const
{
    return isValidKey(key) && m_values.contains(key);
}

QStringList Preferences::keys() const
{
    return m_values.keys();
}

QCoro::Task<bool> Preferences::flush()
{
    return awaitWritten(m_writer->written());
}

Preferences &Preferences::instance()
{
    if (g_instance)
        return *g_instance;
    static Preferences application(ApplicationFiles::preferencesFilePath());
    // The changes still being written are waited for while the application object goes, before any static does:
    // QSettings keeps state of its own among the statics, which the writer's thread must not meet half gone.
    static const bool waitedAtTheEnd = [] {
        qAddPostRoutine([] { application.m_writer->waitWritten(PreferenceWriter::kExitWaitMs); });
        return true;
    }();
    Q_UNUSED(waitedAtTheEnd);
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
    return payloadOf(m_values.value(key), tag);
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
        if (m_values.value(key) != QVariant(text))
            changedKeys.append(key);
    for (const QString &key : removedKeys)
        if (m_values.contains(key) && !setKeys.contains(key))
            changedKeys.append(key);
    // A key both set and removed keeps its new value.
    for (const QString &key : removedKeys)
        removeWithChildren(key);
    for (const auto &[key, text] : texts)
        m_values.insert(key, text);
    PreferenceWriter::Change change;
    change.removed = removedKeys;
    change.set = texts;
    m_writer->post(std::move(change));
    for (const QString &key : std::as_const(changedKeys))
        emit changed(key);
    return true;
}

void Preferences::removeWithChildren(const QString &key)
{
    // As QSettings removes it: the key and any group of the same name that a hand-edited file may hold.
    m_values.remove(key);
    const QString group = key + QLatin1Char('/');
    for (auto entry = m_values.lowerBound(group); entry != m_values.end() && entry.key().startsWith(group);)
        entry = m_values.erase(entry);
}

} // namespace quorvel::engine
