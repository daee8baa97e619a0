#include "host/channels/active_app_channel.h"

#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "host/channels/tell_application.h"
#include "host/os/desktop_apps.h"

#include <QFileInfo>
#include <QSet>

namespace quorvel::host {

namespace names = engine::channel_names;

ActiveAppChannel::ActiveAppChannel(engine::BinaryMessenger &messenger, DesktopApps &apps)
    : m_apps(apps),
      m_channel(std::make_unique<engine::MethodChannel>(names::kActiveApp, messenger, engine::MethodChannel::End::host))
{
    m_channel->setMethodCallHandler([this](engine::MethodCall call) { return answer(call); });
    m_followsChanges = m_apps.watchActiveWindow([this] { activeWindowChanged(); });
}

ActiveAppChannel::~ActiveAppChannel()
{
    m_channel->setMethodCallHandler(nullptr);
    if (m_followsChanges)
        m_apps.watchActiveWindow(nullptr);
}

QString ActiveAppChannel::appNameForPath(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QString name = m_apps.displayName(path);
    return name.isEmpty() ? QFileInfo(path).fileName() : name;
}

QString ActiveAppChannel::programName(const DesktopApps::Window &window)
{
    return window.executablePath.isEmpty() ? window.className : appNameForPath(window.executablePath);
}

void ActiveAppChannel::activeWindowChanged()
{
    m_activeInfo.reset();
    tellApplication(*m_channel, names::kActiveAppChanged);
}

QVariantMap ActiveAppChannel::activeAppInfo()
{
    if (m_activeInfo)
        return *m_activeInfo;
    QVariantMap info;
    const auto keep = [this, &info] {
        if (!m_followsChanges)
            return;
        info.insert(names::kKeptUntilChangeKey, true);
        m_activeInfo = info;
    };
    const std::optional<DesktopApps::Window> window = m_apps.activeWindow();
    if (!window) {
        info.insert(names::kAppNameKey, kUnknown);
        keep();
        return info;
    }
    QString name = programName(*window);
    if (name.isEmpty())
        name = window->title;
    if (name.isEmpty())
        name = kUnknown;
    info.insert(names::kAppNameKey, name);
    if (const QString program = window->programId(); !program.isEmpty()) {
        info.insert(names::kBundleIdKey, program);
        // Kept only when named by its program: a name read from the title changes while the window stays in front.
        keep();
    }
    return info;
}

QVariantList ActiveAppChannel::runningApps()
{
    QVariantList apps;
    QSet<QString> taken;
    for (const DesktopApps::Window &window : m_apps.programWindows()) {
        const QString path = window.programId();
        if (window.title.isEmpty() || path.isEmpty() || taken.contains(path))
            continue;
        // The first window of a program in the list stands for it; its name comes from the program, not the title.
        taken.insert(path);
        QString name = programName(window);
        if (name.isEmpty())
            name = window.title;
        const QByteArray icon = m_apps.iconPng(path, window.id);
        if (name.isEmpty())
            continue;
        QVariantMap app;
        app.insert(names::kAppNameKey, name);
        app.insert(names::kBundleIdKey, path);
        if (!icon.isEmpty())
            app.insert(names::kAppIconKey, icon);
        apps.append(app);
    }
    return apps;
}

QVariant ActiveAppChannel::appIcon(const QVariant &arguments)
{
    if (arguments.typeId() != QMetaType::QVariantMap)
        return QVariant();
    const QVariant bundleId = arguments.toMap().value(names::kBundleIdKey);
    if (bundleId.typeId() != QMetaType::QString || bundleId.toString().isEmpty())
        return QVariant();
    const QByteArray icon = m_apps.iconPng(bundleId.toString(), 0);
    return icon.isEmpty() ? QVariant() : QVariant(icon);
}

QCoro::Task<QVariant> ActiveAppChannel::answer(const engine::MethodCall &call)
{
    if (call.method == names::kGetActiveAppInfo)
        return engine::MethodChannel::answered(activeAppInfo());
    if (call.method == names::kGetActiveAppName) {
        const QString name = activeAppInfo().value(names::kAppNameKey).toString();
        return engine::MethodChannel::answered(name.isEmpty() ? kUnknown : name);
    }
    if (call.method == names::kGetRunningApps)
        return engine::MethodChannel::answered(runningApps());
    if (call.method == names::kGetAppIcon)
        return engine::MethodChannel::answered(appIcon(call.arguments));
    throw engine::MethodNotImplementedException();
}

} // namespace quorvel::host
