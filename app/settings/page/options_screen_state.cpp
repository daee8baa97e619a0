#include "app/settings/page/options_screen_state.h"

#include "app/core/detached_task.h"
#include "app/platform/finder_utils.h"
#include "app/settings/appearance/appearance_settings.h"
#include "app/settings/backups/backup_settings.h"
#include "app/settings/basics/basics_settings.h"
#include "app/settings/directory_migration/directory_migration_state.h"
#include "app/settings/folders/folder_settings.h"
#include "app/settings/integrations/integration_settings.h"
#include "app/settings/page/settings_page_platform.h"
#include "engine/channels/binary_messenger.h"

#include <QDebug>
#include <QPointer>

namespace quorvel::app {

OptionsScreenState::OptionsScreenState(Services services, QObject *parent)
    : QObject(parent), m_folders(services.folders), m_applicationVersion(std::move(services.applicationVersion)),
      m_preferences(services.preferences),
      m_basics(new BasicsSettings(services.database, m_folders, services.root, this)),
      m_appearance(new AppearanceSettings(AppearanceSettings::Services{services.database, services.dateFormats,
                                                                       m_preferences, services.theme, services.root},
                                          this)),
      m_folderSettings(new FolderSettings(services.database, m_folders, this)),
      m_backups(new BackupSettings(services.database, m_folders, this)),
      m_integrations(new IntegrationSettings(
          IntegrationSettings::Services{services.database, m_preferences, m_folders,
                                        services.messenger ? *services.messenger : engine::BinaryMessenger::instance(),
                                        services.locateBridge ? services.locateBridge
                                                              : [] { return FinderUtils::findWindowsBridgePath(); }},
          this))
{
    connect(m_basics, &BasicsSettings::changed, this, &OptionsScreenState::changed);
    connect(m_appearance, &AppearanceSettings::changed, this, &OptionsScreenState::changed);
    connect(m_folderSettings, &FolderSettings::changed, this, &OptionsScreenState::changed);
    connect(m_backups, &BackupSettings::changed, this, &OptionsScreenState::changed);
    connect(m_integrations, &IntegrationSettings::changed, this, &OptionsScreenState::changed);
    connect(&m_folderSettings->migration(), &DirectoryMigrationState::catalogMoved, m_basics,
            &BasicsSettings::takeMovedCatalog);
}

OptionsScreenState::~OptionsScreenState() = default;

void OptionsScreenState::start()
{
    m_appearance->followDateFormat();
    runDetached(loadSettings());
    runDetached(m_basics->loadUser());
    runDetached(m_folderSettings->loadCustomDirectories());
    m_appearance->loadSelectedLanguage();
    runDetached(m_appearance->loadBadgeSettings());
    loadAppVersion();
    runDetached(m_backups->loadAll());
    runDetached(m_integrations->loadBridgeSettings());
    m_integrations->loadTrackedApps();
    runDetached(m_integrations->initializeStartupLaunchPreference());
    m_basics->followStorage();
    runDetached(m_basics->refreshStorageStatus());
}

void OptionsScreenState::toggleSection(Section section)
{
    bool &expanded = m_expanded[std::size_t(section)];
    expanded = !expanded;
    emit changed();
}

bool OptionsScreenState::tapHeader()
{
    ++m_headerTaps;
    if (m_headerTaps < kGameMenuTaps)
        return false;
    m_headerTaps = 0;
    return true;
}

QCoro::Task<> OptionsScreenState::loadSettings()
{
    QPointer<OptionsScreenState> self(this);
    const std::shared_ptr<SettingsPagePlatform> notices = m_folders;
    try {
        co_await m_basics->loadSettings();
        if (!self)
            co_return;
        co_await m_folderSettings->loadSwitches();
        if (!self)
            co_return;
        co_await m_basics->refreshStorageStatus();
    } catch (const std::exception &error) {
        if (self)
            notices->showError(S::current().options_settings_load_error(QString::fromUtf8(error.what())));
    }
}

void OptionsScreenState::loadAppVersion()
{
    const QString version = m_applicationVersion ? m_applicationVersion() : QString();
    if (version.isEmpty()) {
        qDebug().noquote() << "Failed to load app version: no version number";
        return;
    }
    m_versionText = QStringLiteral("v") + version;
    emit changed();
}

} // namespace quorvel::app
