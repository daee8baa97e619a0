#include "app/settings/directory_migration/directory_migration_state.h"

#include "app/core/disk_work.h"
#include "app/core/unicode_text.h"
#include "app/data/db/database_helper.h"
#include "app/data/db/settings_keys.h"
#include "app/data/storage/file_manager.h"
#include "app/data/storage/folder_setting.h"
#include "app/data/storage/storage_health_service.h"
#include "app/l10n/s.h"
#include "app/settings/directory_migration/directory_migration_rules.h"
#include "app/settings/directory_migration/migration_copy_check.h"

#include <QDebug>
#include <QDir>
#include <QPointer>
#include <QtConcurrentRun>

#include <stdexcept>

namespace quorvel::app {

namespace {

// How long the picked folder may take to be looked at, and the folders of the copy to be looked for in it.
constexpr std::chrono::milliseconds kDiskLimit = StorageHealthService::kProbeTimeout;
constexpr std::chrono::milliseconds kCheckLimit{30000};

// Handed to the pool outside any coroutine body (GCC 12 may destroy a lambda's captures inside one twice).
QFuture<MigrationCopyCheck::Place> locateLater(const QString &picked, const QString &catalogFolder)
{
    return QtConcurrent::run(diskWorkPool(),
                             [picked, catalogFolder] { return MigrationCopyCheck::locate(picked, catalogFolder); });
}

QFuture<MigrationCopyCheck::Missing> missingLater(const FoldersToMove &folders, const QString &oldCatalogFolder)
{
    return QtConcurrent::run(
        diskWorkPool(), [folders, oldCatalogFolder] { return MigrationCopyCheck::missing(folders, oldCatalogFolder); });
}

// The move to a candidate, when the folders built afterwards (root and catalog name joined) are the candidate: not so
// for a root of the file system, nor for a folder whose name could not be a catalog name.
std::optional<directory_migration_rules::MigrationTarget> targetAt(const QString &candidate,
                                                                   const QString &oldCatalogFolder)
{
    const directory_migration_rules::MigrationTarget target =
        directory_migration_rules::migrationTarget(candidate, oldCatalogFolder);
    if (target.newRoot.isEmpty() || target.newCatalogName.isEmpty())
        return std::nullopt;
    try {
        if (FileManager::catalogFolderOf(target.newRoot, target.newCatalogName) != QDir::cleanPath(candidate))
            return std::nullopt;
    } catch (const FileSystemError &) {
        return std::nullopt;
    }
    return target;
}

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
        m_platform->showError(S::current().options_migrate_directory_generic_error());
    setRunning(false);
}

QCoro::Task<> DirectoryMigrationState::migrate()
{
    QPointer<DirectoryMigrationState> self(this);
    SettingsStore &settings = m_database.settings();

    const std::optional<QString> picked =
        co_await m_platform->pickDirectory(S::current().options_migrate_directory_picker_title());
    if (!self || !picked)
        co_return;

    // A setting never written has no row: the folder counts as not set, as when it is blank or relative (the folders
    // were then built in the documents folder). Trying again would not help, so the user is told what to set rather
    // than given the generic error.
    const std::optional<QString> storedRoot = co_await settings.getSettingSafe(settings_keys::kDirectoryPath);
    const std::optional<QString> oldRoot = FolderSetting::usable(storedRoot, settings_keys::kDirectoryPath);
    if (!self)
        co_return;
    if (!oldRoot || oldRoot->isEmpty()) {
        m_platform->showInfo(S::current().options_migrate_directory_error_missing());
        co_return;
    }
    // The orders folder in use, exactly where its client and order folders were built.
    const QString oldCatalogFolder = co_await FileManager::catalogFolder(settings);
    if (!self)
        co_return;

    const std::optional<MigrationCopyCheck::Place> place =
        co_await awaitWithin(locateLater(*picked, oldCatalogFolder), kDiskLimit);
    if (!self)
        co_return;
    if (!place)
        throw std::runtime_error("the picked folder did not answer in time");
    if (place->inUse) {
        m_platform->showInfo(S::current().options_migrate_directory_error_same());
        co_return;
    }

    const bool writable = co_await m_platform->testWriteAccess(*picked);
    if (!self)
        co_return;
    if (!writable) {
        m_platform->showError(S::current().options_directory_no_write_access());
        co_return;
    }

    setRunning(true);
    m_statusText.reset();
    emit changed();

    // The first candidate that holds every folder the stored paths will point to; nothing is rewritten otherwise.
    std::optional<directory_migration_rules::MigrationTarget> target;
    std::optional<MigrationCopyCheck::Missing> firstMissing;
    for (const QString &candidate : place->candidates) {
        const std::optional<directory_migration_rules::MigrationTarget> possible =
            targetAt(candidate, oldCatalogFolder);
        if (!possible)
            continue;
        const FoldersToMove folders =
            co_await m_database.directoryPaths().foldersToMove(possible->newCatalogFolder, oldCatalogFolder);
        if (!self)
            co_return;
        const std::optional<MigrationCopyCheck::Missing> missing =
            co_await awaitWithin(missingLater(folders, oldCatalogFolder), kCheckLimit);
        if (!self)
            co_return;
        if (!missing)
            throw std::runtime_error("the new place did not answer in time");
        if (missing->missing == 0) {
            target = possible;
            break;
        }
        if (!firstMissing)
            firstMissing = missing;
    }
    if (!target) {
        // Without a folder of the orders folder's name inside it, a picked folder that cannot be the orders folder
        // (the root of the file system) lacks just that one.
        const MigrationCopyCheck::Missing missing = firstMissing.value_or(
            MigrationCopyCheck::Missing{QDir::cleanPath(place->candidates.last() + QLatin1Char('/') +
                                                        directory_migration_rules::lastComponent(oldCatalogFolder)),
                                        1, 1});
        m_platform->showError(
            // The path names the user's folders: isolated inside the sentence, as every name from outside.
            S::current().options_migrate_directory_error_copy_missing(UnicodeText::shownIsolated(missing.first),
                                                                      missing.missing, missing.checked));
        co_return;
    }

    const DirectoryMigrationResult result = co_await m_database.directoryPaths().migrateDirectoryPaths(
        target->newCatalogFolder, target->newCatalogName, target->newRoot, target->oldCatalogFolder);
    if (!self)
        co_return;
    co_await m_platform->createBookmark(target->newRoot);
    if (!self)
        co_return;

    m_statusText = S::current().options_migrate_directory_result(result.orders, result.clients);
    emit changed();
    emit catalogMoved(target->newRoot, target->newCatalogName);
    m_platform->showSuccess(S::current().options_migrate_directory_success(target->newCatalogFolder));
}

void DirectoryMigrationState::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    emit changed();
}

} // namespace quorvel::app
