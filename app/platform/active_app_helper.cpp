#include "app/platform/active_app_helper.h"

#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"

#include <QDebug>
#include <QHash>

#include <stdexcept>

namespace quorvel::app {

namespace names = engine::channel_names;

namespace {

const QString kUnknown = QStringLiteral("Unknown");

// Bundle id (or, for an application without one, its name) -> PNG bytes, for the life of the process.
QHash<QString, QByteArray> &iconCache()
{
    static QHash<QString, QByteArray> cache;
    return cache;
}

void logHostError(const QString &method, const engine::PlatformException &error)
{
    qDebug().noquote()
        << QStringLiteral("[ActiveAppHelper] %1 failed: %2 %3").arg(method, error.code(), error.message());
}

[[noreturn]] void wrongShape(const QString &method, const QString &what, const QVariant &value)
{
    throw std::runtime_error(QStringLiteral("%1 answered %2 of type %3")
                                 .arg(method, what, QString::fromUtf8(value.typeName()))
                                 .toStdString());
}

// A text of the answer; nothing when it is absent.
std::optional<QString> optionalText(const QVariant &value, const QString &method, const QString &what)
{
    if (value.isNull())
        return std::nullopt;
    if (value.typeId() != QMetaType::QString)
        wrongShape(method, what, value);
    return value.toString();
}

std::optional<ActiveAppHelper::ActiveApp> toActiveApp(const QVariant &answer)
{
    if (answer.isNull())
        return std::nullopt;
    if (answer.typeId() != QMetaType::QVariantMap)
        wrongShape(names::kGetActiveAppInfo, QStringLiteral("its info"), answer);
    const QVariantMap map = answer.toMap();
    const std::optional<QString> name =
        optionalText(map.value(names::kAppNameKey), names::kGetActiveAppInfo, names::kAppNameKey);
    const std::optional<QString> bundleId =
        optionalText(map.value(names::kBundleIdKey), names::kGetActiveAppInfo, names::kBundleIdKey);
    const QVariant kept = map.value(names::kKeptUntilChangeKey);
    if (!kept.isNull() && kept.typeId() != QMetaType::Bool)
        wrongShape(names::kGetActiveAppInfo, names::kKeptUntilChangeKey, kept);
    if (!name || name->isEmpty())
        return std::nullopt;
    ActiveAppHelper::ActiveApp app;
    app.info.insert(names::kAppNameKey, *name);
    if (bundleId && !bundleId->isEmpty())
        app.info.insert(names::kBundleIdKey, *bundleId);
    app.keptUntilChange = kept.toBool();
    return app;
}

QString toName(const QVariant &answer)
{
    if (answer.typeId() != QMetaType::QString)
        wrongShape(names::kGetActiveAppName, QStringLiteral("a name"), answer);
    return answer.toString();
}

QList<RunningAppInfo> toRunningApps(const QVariant &answer)
{
    QList<RunningAppInfo> apps;
    if (answer.isNull())
        return apps;
    if (answer.typeId() != QMetaType::QVariantList)
        wrongShape(names::kGetRunningApps, QStringLiteral("its list"), answer);
    for (const QVariant &element : answer.toList()) {
        if (element.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap map = element.toMap();
        RunningAppInfo app;
        app.name =
            optionalText(map.value(names::kAppNameKey), names::kGetRunningApps, names::kAppNameKey).value_or(QString());
        app.bundleId = optionalText(map.value(names::kBundleIdKey), names::kGetRunningApps, names::kBundleIdKey)
                           .value_or(QString());
        const QVariant icon = map.value(names::kAppIconKey);
        if (icon.typeId() == QMetaType::QByteArray) {
            app.icon = icon.toByteArray();
            const QString key = app.bundleId.isEmpty() ? app.name : app.bundleId;
            if (!key.isEmpty())
                iconCache().insert(key, *app.icon);
        }
        if (!app.name.isEmpty() && !app.bundleId.isEmpty())
            apps.append(app);
    }
    return apps;
}

std::optional<QByteArray> toIcon(const QString &bundleId, const QVariant &answer)
{
    if (answer.isNull())
        return std::nullopt;
    if (answer.typeId() != QMetaType::QByteArray)
        wrongShape(names::kGetAppIcon, QStringLiteral("an icon"), answer);
    const QByteArray icon = answer.toByteArray();
    if (!icon.isEmpty())
        iconCache().insert(bundleId, icon);
    return icon;
}

QVariantMap bundleIdArgument(const QString &bundleId)
{
    QVariantMap arguments;
    arguments.insert(names::kBundleIdKey, bundleId);
    return arguments;
}

} // namespace

QCoro::Task<std::optional<ActiveAppHelper::AppInfo>>
ActiveAppHelper::getActiveAppInfo(engine::BinaryMessenger &messenger)
{
    const std::optional<ActiveApp> app = co_await getActiveApp(messenger);
    if (!app)
        co_return std::nullopt;
    co_return app->info;
}

QCoro::Task<std::optional<ActiveAppHelper::ActiveApp>> ActiveAppHelper::getActiveApp(engine::BinaryMessenger &messenger)
{
    const engine::MethodChannel channel(names::kActiveApp, messenger);
    const QVariant noArguments;
    QVariant answer;
    try {
        answer = co_await channel.invokeMethod(names::kGetActiveAppInfo, noArguments);
    } catch (const engine::MissingPluginException &) {
        co_return std::nullopt;
    } catch (const engine::PlatformException &error) {
        logHostError(names::kGetActiveAppInfo, error);
        co_return std::nullopt;
    }
    co_return toActiveApp(answer);
}

QCoro::Task<QString> ActiveAppHelper::getActiveAppName(engine::BinaryMessenger &messenger)
{
    const std::optional<AppInfo> info = co_await getActiveAppInfo(messenger);
    if (info) {
        const QString name = info->value(names::kAppNameKey);
        if (!name.trimmed().isEmpty())
            co_return name;
    }
    const engine::MethodChannel channel(names::kActiveApp, messenger);
    const QVariant noArguments;
    QVariant answer;
    try {
        answer = co_await channel.invokeMethod(names::kGetActiveAppName, noArguments);
    } catch (const engine::PlatformException &error) {
        logHostError(names::kGetActiveAppName, error);
        co_return kUnknown;
    }
    co_return toName(answer);
}

QCoro::Task<QList<RunningAppInfo>> ActiveAppHelper::getRunningApps(engine::BinaryMessenger &messenger)
{
    const engine::MethodChannel channel(names::kActiveApp, messenger);
    const QVariant noArguments;
    const QList<RunningAppInfo> none;
    QVariant answer;
    try {
        answer = co_await channel.invokeMethod(names::kGetRunningApps, noArguments);
    } catch (const engine::MissingPluginException &) {
        co_return none;
    } catch (const engine::PlatformException &error) {
        logHostError(names::kGetRunningApps, error);
        co_return none;
    }
    co_return toRunningApps(answer);
}

QCoro::Task<std::optional<QByteArray>> ActiveAppHelper::getAppIconCached(QString bundleId,
                                                                         engine::BinaryMessenger &messenger)
{
    if (bundleId.isEmpty())
        co_return std::nullopt;
    const auto cached = iconCache().constFind(bundleId);
    if (cached != iconCache().constEnd())
        co_return *cached;
    const engine::MethodChannel channel(names::kActiveApp, messenger);
    const QVariant arguments(bundleIdArgument(bundleId));
    QVariant answer;
    try {
        answer = co_await channel.invokeMethod(names::kGetAppIcon, arguments);
    } catch (const engine::MissingPluginException &) {
        co_return std::nullopt;
    } catch (const engine::PlatformException &error) {
        logHostError(names::kGetAppIcon, error);
        co_return std::nullopt;
    }
    co_return toIcon(bundleId, answer);
}

void ActiveAppHelper::clearIconCacheForTests()
{
    iconCache().clear();
}

} // namespace quorvel::app
