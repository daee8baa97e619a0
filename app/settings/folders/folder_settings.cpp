#include "app/settings/folders/folder_settings.h"

#include "app/data/db/database_helper.h"
#include "app/data/db/settings_keys.h"
#include "app/settings/directory_migration/directory_migration_state.h"
#include "app/settings/folders/custom_directory_rules.h"
#include "app/settings/page/settings_page_platform.h"
#include "app/settings/stored_setting.h"

#include <QDebug>
#include <QPointer>

namespace quorvel::app {

FolderSettings::FolderSettings(DatabaseHelper &database, std::shared_ptr<SettingsPagePlatform> platform,
                               QObject *parent)
    : QObject(parent), m_database(database),
      m_migration(new DirectoryMigrationState(m_database, std::move(platform), this))
{
    connect(m_migration, &DirectoryMigrationState::changed, this, &FolderSettings::changed);
}

void FolderSettings::setOpenFolderAfterOrderCreation(bool open)
{
    m_openFolderAfterOrderCreation = open;
    emit changed();
    stored_setting::storeSwitch(m_database.settings(), settings_keys::kOpenFolderAfterOrderCreation, open,
                                "opening the order's folder");
}

void FolderSettings::setCopyConfirmationText(bool copy)
{
    m_copyConfirmationText = copy;
    emit changed();
    stored_setting::storeSwitch(m_database.settings(), settings_keys::kCopyOrderConfirmationText, copy,
                                "copying the confirmation text");
}

FolderSettings::AddResult FolderSettings::addDirectory(const QString &name)
{
    if (m_customDirectories.size() >= custom_directory_rules::kMaxEntries)
        return AddResult::limit;
    if (name.trimmed().isEmpty())
        return AddResult::unchanged;
    const QString clean = custom_directory_rules::sanitizeDirectoryName(name);
    if (clean.isEmpty())
        return AddResult::refused;
    if (m_customDirectories.contains(clean))
        return AddResult::unchanged;
    m_customDirectories.append(clean);
    emit changed();
    saveCustomDirectories();
    return AddResult::added;
}

void FolderSettings::removeDirectory(const QString &name)
{
    if (!m_customDirectories.removeOne(name))
        return;
    emit changed();
    saveCustomDirectories();
}

void FolderSettings::saveCustomDirectories()
{
    stored_setting::store(m_database.settings(), settings_keys::kCustomDirectories,
                          custom_directory_rules::join(m_customDirectories), "the subfolders");
}

QCoro::Task<> FolderSettings::loadSwitches()
{
    QPointer<FolderSettings> self(this);
    SettingsStore &settings = m_database.settings();
    const std::optional<QString> openFolder =
        co_await settings.getSettingSafe(settings_keys::kOpenFolderAfterOrderCreation);
    const std::optional<QString> copyText = co_await settings.getSettingSafe(settings_keys::kCopyOrderConfirmationText);
    if (!self)
        co_return;
    m_openFolderAfterOrderCreation = !openFolder || *openFolder == stored_setting::kOn;
    m_copyConfirmationText = copyText == stored_setting::kOn;
    emit changed();
}

QCoro::Task<> FolderSettings::loadCustomDirectories()
{
    QPointer<FolderSettings> self(this);
    SettingsStore &settings = m_database.settings();
    try {
        const std::optional<QString> stored = co_await settings.getSettingSafe(settings_keys::kCustomDirectories);
        if (!self || !stored)
            co_return;
        m_customDirectories = custom_directory_rules::parse(stored);
        emit changed();
    } catch (const std::exception &error) {
        qWarning() << "[OptionsScreen] Could not load the subfolders:" << error.what();
    }
}

} // namespace quorvel::app
