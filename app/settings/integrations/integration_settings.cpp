#include "app/settings/integrations/integration_settings.h"
#include "app/settings/directory_migration/directory_migration_rules.h"

#include "app/core/detached_task.h"
#include "app/data/db/database_helper.h"
#include "app/data/db/preference_keys.h"
#include "app/data/db/settings_keys.h"
#include "app/l10n/s.h"
#include "app/platform/startup_launch_service.h"
#include "app/settings/page/settings_page_platform.h"
#include "engine/prefs/preferences.h"

#include <QDebug>
#include <QPointer>

namespace quorvel::app {

namespace {

const QString kIntegrationOn = QStringLiteral("true");
const QString kIntegrationOff = QStringLiteral("false");

QString comparable(const QString &name)
{
    return name.trimmed().toLower();
}

} // namespace

IntegrationSettings::IntegrationSettings(Services services, QObject *parent)
    : QObject(parent), m_database(services.database), m_preferences(services.preferences),
      m_platform(std::move(services.platform)), m_messenger(services.messenger),
      m_locateBridge(std::move(services.locateBridge))
{
}

QString IntegrationSettings::bridgeFileName() const
{
    if (!m_bridgePath || m_bridgePath->isEmpty())
        return QString();
    return directory_migration_rules::lastComponent(*m_bridgePath);
}

QCoro::Task<> IntegrationSettings::loadBridgeSettings()
{
    QPointer<IntegrationSettings> self(this);
    SettingsStore &settings = m_database.settings();
    const BridgeLocator locate = m_locateBridge;
    try {
        const std::optional<QString> use = co_await settings.getSetting(settings_keys::kUseBridge);
        const std::optional<QString> path = co_await settings.getSetting(settings_keys::kBridgePath);
        if (!self)
            co_return;
        m_useBridge = use == kIntegrationOn;
        m_bridgePath = path;
        if (!path || path->isEmpty()) {
            m_bridgePath = locate ? locate() : std::nullopt;
            if (m_bridgePath)
                co_await settings.insertOrUpdateSetting(settings_keys::kBridgePath, *m_bridgePath);
        }
        if (self)
            emit changed();
    } catch (const std::exception &error) {
        qDebug() << "[OptionsScreen] Bridge settings not loaded:" << error.what();
    }
}

QCoro::Task<> IntegrationSettings::saveBridgeSettings()
{
    SettingsStore &settings = m_database.settings();
    const bool use = m_useBridge;
    const std::optional<QString> path = m_bridgePath;
    co_await settings.insertOrUpdateSetting(settings_keys::kUseBridge, use ? kIntegrationOn : kIntegrationOff);
    if (path)
        co_await settings.insertOrUpdateSetting(settings_keys::kBridgePath, *path);
}

void IntegrationSettings::useFoundBridge(const QString &path)
{
    m_useBridge = true;
    m_bridgePath = path;
    emit changed();
    runDetached(saveBridgeSettings());
}

void IntegrationSettings::skipBridge()
{
    m_useBridge = false;
    m_bridgePath.reset();
    emit changed();
}

QCoro::Task<> IntegrationSettings::clearBridge()
{
    m_useBridge = false;
    m_bridgePath.reset();
    emit changed();
    co_await saveBridgeSettings();
}

void IntegrationSettings::loadTrackedApps()
{
    m_syncWithApps = m_preferences.getBool(preference_keys::kSyncWithApps).value_or(false);
    m_trackedApps = m_preferences.getStringList(preference_keys::kTrackedApps).value_or(QStringList());
    emit changed();
}

QCoro::Task<> IntegrationSettings::saveTrackedApps()
{
    engine::Preferences &preferences = m_preferences;
    preferences.setBool(preference_keys::kSyncWithApps, m_syncWithApps);
    preferences.setStringList(preference_keys::kTrackedApps, m_trackedApps);
    if (!co_await preferences.flush())
        qWarning("[OptionsScreen] The timer's applications could not be stored");
}

void IntegrationSettings::setSyncWithApps(bool sync)
{
    m_syncWithApps = sync;
    emit changed();
    runDetached(saveTrackedApps());
}

bool IntegrationSettings::isAppTracked(const QString &name) const
{
    const QString wanted = comparable(name);
    for (const QString &entry : m_trackedApps)
        if (comparable(entry) == wanted)
            return true;
    return false;
}

QCoro::Task<> IntegrationSettings::addTrackedApp(QString name)
{
    if (isAppTracked(name))
        co_return;
    m_trackedApps.append(name);
    emit changed();
    co_await saveTrackedApps();
}

QCoro::Task<> IntegrationSettings::removeTrackedApp(QString entry)
{
    if (!m_trackedApps.removeOne(entry))
        co_return;
    emit changed();
    co_await saveTrackedApps();
}

QCoro::Task<> IntegrationSettings::setTrackedApps(QStringList entries)
{
    m_trackedApps = entries;
    emit changed();
    co_await saveTrackedApps();
}

QCoro::Task<> IntegrationSettings::initializeStartupLaunchPreference()
{
    QPointer<IntegrationSettings> self(this);
    SettingsStore &settings = m_database.settings();
    engine::BinaryMessenger &messenger = m_messenger;
    const std::shared_ptr<SettingsPagePlatform> platform = m_platform;
    m_startupLaunchReady = true;
    m_startupLaunchBusy = true;
    emit changed();
    try {
        const bool stored = co_await settings.getSettingSafe(settings_keys::kLaunchAtStartup) == kIntegrationOn;
        if (!self)
            co_return;
        m_launchAtStartup = stored;
        emit changed();
        const bool actual = co_await StartupLaunchService::isLaunchAtLoginEnabled(messenger);
        if (!self)
            co_return;
        m_launchAtStartup = actual;
        emit changed();
        if (stored != actual)
            co_await settings.insertOrUpdateSetting(settings_keys::kLaunchAtStartup,
                                                    actual ? kIntegrationOn : kIntegrationOff);
    } catch (const std::exception &error) {
        qDebug().noquote() << "Failed to sync startup launch preference:" << error.what();
        if (self)
            platform->showError(S::current().options_launch_at_startup_read_error(QString::fromUtf8(error.what())));
    }
    if (!self)
        co_return;
    m_startupLaunchBusy = false;
    emit changed();
}

QCoro::Task<> IntegrationSettings::toggleStartupLaunch(bool enabled)
{
    QPointer<IntegrationSettings> self(this);
    SettingsStore &settings = m_database.settings();
    engine::BinaryMessenger &messenger = m_messenger;
    m_startupLaunchBusy = true;
    emit changed();
    const bool ok = co_await StartupLaunchService::setLaunchAtLogin(enabled, messenger);
    if (!self)
        co_return;
    if (ok) {
        m_launchAtStartup = enabled;
        emit changed();
        try {
            co_await settings.insertOrUpdateSetting(settings_keys::kLaunchAtStartup,
                                                    enabled ? kIntegrationOn : kIntegrationOff);
        } catch (const std::exception &error) {
            qDebug().noquote() << "Failed to persist launch_at_startup:" << error.what();
        }
    } else {
        m_platform->showError(S::current().options_launch_at_startup_write_error());
    }
    if (!self)
        co_return;
    m_startupLaunchBusy = false;
    emit changed();
}

} // namespace quorvel::app
