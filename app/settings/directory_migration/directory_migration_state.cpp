#include "app/settings/directory_migration/directory_migration_state.h"

#include "app/data/db/database_helper.h"
#include "app/data/db/settings_keys.h"
#include "app/l10n/s.h"
#include "app/settings/directory_migration/directory_migration_rules.h"

#include <QDebug>
#include <QPointer>

namespace quorvel::app {

namespace {

const QString kInfoTitle = QStringLiteral("Info");
const QString kErrorTitle = QStringLiteral("Błąd");
const QString kSuccessTitle = QStringLiteral("Sukces");

} // namespace

DirectoryMigrationState::DirectoryMigrationState(DatabaseHelper &database,
                                                 std::shared_ptr<SettingsPagePlatform> platform, QObject *parent)
    : QObject(parent), m_database(database), m_platform(std::move(platform))
{
}

DirectoryMigrationState::~DirectoryMigrationState() = default;

QCoro::Task<> DirectoryMigrationState::pickDirectoryForMigration()
{
    QPointer<DirectoryMigrationState> self(this);
    bool failed = false;
    try {
        co_await migrate();
    } catch (const std::exception &error) {
        qWarning() << "[OptionsScreen] Directory migration failed:" << error.what();
        failed = true;
    } catch (...) {
        qWarning() << "[OptionsScreen] Directory migration failed";
        failed = true;
    }
    if (!self)
        co_return;
    if (failed)
        m_platform->showNotice(S::current().options_migrate_directory_generic_error(), kErrorTitle,
                               SnackBarType::error);
    setRunning(false);
}

QCoro::Task<> DirectoryMigrationState::migrate()
{
    QPointer<DirectoryMigrationState> self(this);
    SettingsStore &settings = m_database.settings();

    const std::optional<QString> picked = co_await m_platform->pickDirectory(kPickerTitle);
    if (!self || !picked)
        co_return;

    // A setting never written has no row: the folder counts as not set and the name as empty, as when they are
    // blank. Trying again would not help, so the user is told what to set rather than given the generic error.
    const std::optional<QString> oldRoot = co_await settings.getSettingSafe(settings_keys::kDirectoryPath);
    const std::optional<QString> catalogName = co_await settings.getSettingSafe(settings_keys::kCatalogName);
    if (!self)
        co_return;
    if (!oldRoot || oldRoot->isEmpty()) {
        m_platform->showNotice(S::current().options_migrate_directory_error_missing(), kInfoTitle, SnackBarType::info);
        co_return;
    }

    const directory_migration_rules::MigrationTarget target =
        directory_migration_rules::migrationTarget(*picked, *oldRoot, catalogName.value_or(QString()));
    if (target.isSameLocation()) {
        m_platform->showNotice(S::current().options_migrate_directory_error_same(), kInfoTitle, SnackBarType::info);
        co_return;
    }

    const bool writable = co_await m_platform->testWriteAccess(*picked);
    if (!self)
        co_return;
    if (!writable) {
        m_platform->showNotice(S::current().options_directory_no_write_access(), kErrorTitle, SnackBarType::error);
        co_return;
    }

    setRunning(true);
    m_statusText.reset();
    emit changed();

    const DirectoryMigrationResult result = co_await m_database.directoryPaths().migrateDirectoryPaths(
        target.newCatalogFolder, target.newCatalogName, target.newRoot, target.oldCatalogFolder);
    if (!self)
        co_return;
    co_await m_platform->createBookmark(target.newRoot);
    if (!self)
        co_return;

    m_statusText = S::current().options_migrate_directory_result(result.orders, result.clients);
    emit changed();
    emit catalogMoved(target.newRoot, target.newCatalogName);
    m_platform->showNotice(S::current().options_migrate_directory_success(target.newCatalogFolder), kSuccessTitle,
                           SnackBarType::success);
}

void DirectoryMigrationState::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    emit changed();
}

} // namespace quorvel::app
