#include "app/platform/startup_launch_service.h"

#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"

#include <QDebug>

#include <stdexcept>

namespace quorvel::app {

namespace {

const QString kMissingPlugin = QStringLiteral("StartupLaunchService missing plugin: ");
const QString kReadFailed = QStringLiteral("Failed to read launch at login status: ");
const QString kUpdateFailed = QStringLiteral("Failed to update launch at login status: ");

void log(const QString &prefix, const QString &error)
{
    qInfo().noquote() << prefix + error;
}

QString describe(const engine::MissingPluginException &error)
{
    return QStringLiteral("MissingPluginException(%1)").arg(error.message());
}

QString describe(const engine::PlatformException &error)
{
    return QStringLiteral("PlatformException(%1, %2, %3)")
        .arg(error.code(), error.message(),
             error.details().isValid() ? error.details().toString() : QStringLiteral("null"));
}

// The host answers a bool; nothing at all counts as false, anything else is a fault of the host.
bool toAnswer(const QVariant &answer, const QString &method)
{
    if (answer.isNull())
        return false;
    if (answer.typeId() != QMetaType::Bool)
        throw std::runtime_error(QStringLiteral("%1 answered %2, not a bool")
                                     .arg(method, QString::fromUtf8(answer.typeName()))
                                     .toStdString());
    return answer.toBool();
}

QVariantMap enabledArguments(bool enabled)
{
    QVariantMap arguments;
    arguments.insert(engine::channel_names::kEnabledArgument, enabled);
    return arguments;
}

} // namespace

QCoro::Task<bool> StartupLaunchService::isLaunchAtLoginEnabled(engine::BinaryMessenger &messenger)
{
    const engine::MethodChannel channel(engine::channel_names::kStartup, messenger);
    try {
        const QVariant answer = co_await channel.invokeMethod(engine::channel_names::kIsLaunchAtLoginEnabled);
        co_return toAnswer(answer, engine::channel_names::kIsLaunchAtLoginEnabled);
    } catch (const engine::MissingPluginException &error) {
        log(kMissingPlugin, describe(error));
    } catch (const engine::PlatformException &error) {
        log(kReadFailed, describe(error));
    } catch (const std::exception &error) {
        log(kReadFailed, QString::fromUtf8(error.what()));
    }
    co_return false;
}

QCoro::Task<bool> StartupLaunchService::setLaunchAtLogin(bool enabled, engine::BinaryMessenger &messenger)
{
    const engine::MethodChannel channel(engine::channel_names::kStartup, messenger);
    const QVariantMap arguments = enabledArguments(enabled);
    try {
        const QVariant answer =
            co_await channel.invokeMethod(engine::channel_names::kSetLaunchAtLoginEnabled, arguments);
        co_return toAnswer(answer, engine::channel_names::kSetLaunchAtLoginEnabled);
    } catch (const engine::MissingPluginException &error) {
        log(kMissingPlugin, describe(error));
    } catch (const engine::PlatformException &error) {
        log(kUpdateFailed, describe(error));
    } catch (const std::exception &error) {
        log(kUpdateFailed, QString::fromUtf8(error.what()));
    }
    co_return false;
}

} // namespace quorvel::app
