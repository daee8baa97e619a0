#include "app/data/backup/backup_service.h"

#include "app/core/disk_work.h"
#include "app/data/backup/backup_encryption_service.h"
#include "app/data/backup/backup_error.h"
#include "app/data/backup/backup_files.h"
#include "app/data/backup/durable_files.h"
#include "app/data/backup/private_temp_folder.h"
#include "app/data/db/database_helper.h"
#include "app/data/db/preference_keys.h"
#include "app/data/storage/file_system_error.h"
#include "app/data/storage/folder_setting.h"
#include "app/data/storage/no_space.h"
#include "app/data/storage/storage_file_system.h"
#include "app/data/storage/storage_health_service.h"
#include "app/l10n/s.h"
#include "engine/prefs/preferences.h"
#include "engine/secure/secure_store.h"
#include "engine/time/clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <cerrno>

namespace quorvel::app {

namespace {

engine::Preferences &preferences()
{
    return engine::Preferences::instance();
}

BackupService::Outcome nothingWritten(bool dayDone = false)
{
    BackupService::Outcome outcome;
    outcome.dayDone = dayDone;
    return outcome;
}

BackupService::Outcome written(const QString &path)
{
    BackupService::Outcome outcome;
    outcome.path = path;
    outcome.dayDone = true;
    return outcome;
}

QString localTimestamp(const QDateTime &time)
{
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// The record of the latest backup, written in one go (built outside the coroutines: GCC 12 may destroy a braced list
// that sits in a coroutine body twice).
QList<std::pair<QString, QString>> lastBackupRecord(const QString &path, const QDateTime &now)
{
    return {{preference_keys::kLastBackupPath, path}, {preference_keys::kLastBackupTimestamp, localTimestamp(now)}};
}

QVariant orNull(const std::optional<QString> &value)
{
    return value ? QVariant(*value) : QVariant();
}

// A partial backup file, and the journal files SQLite keeps beside it while it writes one.
void removePartial(const QString &partial)
{
    QFile::remove(partial);
    for (const QString &companion : DurableFiles::companions(partial))
        QFile::remove(companion);
}

// What the user is told of a failed run: a full drive and a locked keyring in words of their own, anything else in
// the error's text.
QString failureText(const std::exception &error)
{
    if (dynamic_cast<const engine::SecureStoreLocked *>(&error))
        return S::current().backup_keyring_locked_error();
    return NoSpace::isCauseOf(error) ? S::current().backup_no_space_error() : QString::fromUtf8(error.what());
}

// The chosen folder is never made: the user picked a folder that was there, and one that is gone now is on a drive
// that is not connected (its empty mount point would take the backups onto the internal disk, where nobody looks
// for them).
void requireFolder(const QString &folder)
{
    if (const int error = BackupFiles::folderError(folder))
        FileSystemError::raise(QStringLiteral("Cannot find the backup folder"), folder, error);
}

// Writes a small file into the chosen folder and deletes it again: the error that stopped it, or nothing when the
// folder takes files. Runs off the UI thread.
std::optional<FileSystemError> checkBackupFolder(StorageFileSystem &disk, const QString &folder, const QString &probe)
{
    try {
        requireFolder(folder);
        disk.writeFile(probe, QByteArrayLiteral("quorvel backup folder check"));
    } catch (const FileSystemError &error) {
        try {
            disk.removeFile(probe);
        } catch (const std::exception &) {
            // Never made, or it cannot go either: the write's error is what counts.
        }
        return error;
    } catch (const std::exception &error) {
        return FileSystemError(QString::fromLocal8Bit(error.what()), folder);
    }
    try {
        disk.removeFile(probe);
    } catch (const std::exception &error) {
        qWarning("[DatabaseHelper] The backup folder's check file stays: %s", error.what());
    }
    return std::nullopt;
}

// Why a folder cannot take a backup, in the interface language: the system's words for what has none of its own.
QString backupFolderReason(const FileSystemError &error)
{
    const S s = S::current();
    const int code = error.osErrorCode();
    // A level of the path missing, or a file where a folder should be (a drive that is not connected).
    if (code == ENOENT || code == ENOTDIR || code == EEXIST)
        return s.backup_folder_reason_missing();
    switch (StorageHealthService::mapFileSystemException(error)) {
    case StorageHealthState::noDirectory:
        return s.backup_folder_reason_missing();
    case StorageHealthState::noAccess:
        return s.backup_folder_reason_no_access();
    case StorageHealthState::readOnly:
        return s.backup_folder_reason_read_only();
    case StorageHealthState::noSpace:
        return s.backup_folder_reason_no_space();
    default:
        break;
    }
    return error.text();
}

bool sameFolder(const QString &left, const QString &right)
{
    return QDir::cleanPath(QFileInfo(left).absoluteFilePath()) == QDir::cleanPath(QFileInfo(right).absoluteFilePath());
}

// Runs on the database's worker, so that no statement changes the file while it is copied.
QCoro::Task<> copyOnWorker(engine::Database &database, QString source, QString target)
{
    return database.run([source = std::move(source), target = std::move(target)](engine::SqlExecutor &) {
        DurableFiles::copy(source, target);
    });
}

} // namespace

BackupService::BackupService(DatabaseHelper &helper) : m_helper(helper), m_disk(StorageFileSystem::system()) {}

void BackupService::setFileSystem(std::shared_ptr<StorageFileSystem> fileSystem)
{
    m_disk = fileSystem ? std::move(fileSystem) : StorageFileSystem::system();
}

bool BackupService::isAutoBackupEnabled() const
{
    return preferences().getBool(preference_keys::kAutoBackupEnabled).value_or(true);
}

bool BackupService::setAutoBackupEnabled(bool enabled)
{
    return preferences().setBool(preference_keys::kAutoBackupEnabled, enabled);
}

std::optional<QString> BackupService::getAutoBackupDirectory() const
{
    const std::optional<QString> folder = preferences().getString(preference_keys::kAutoBackupDirectory);
    if (!folder || folder->trimmed().isEmpty())
        return std::nullopt;
    return FolderSetting::usable(folder, preference_keys::kAutoBackupDirectory);
}

bool BackupService::setAutoBackupDirectory(const std::optional<QString> &folder)
{
    if (!folder || folder->trimmed().isEmpty())
        return preferences().remove(preference_keys::kAutoBackupDirectory);
    return preferences().setString(preference_keys::kAutoBackupDirectory, folder->trimmed());
}

bool BackupService::isBackupEncryptionEnabled() const
{
    return preferences().getBool(preference_keys::kBackupEncryptionEnabled).value_or(false);
}

bool BackupService::setBackupEncryptionEnabled(bool enabled)
{
    return preferences().setBool(preference_keys::kBackupEncryptionEnabled, enabled);
}

QVariantMap BackupService::getLastBackupInfo() const
{
    QVariantMap info;
    info.insert(QStringLiteral("path"), orNull(preferences().getString(preference_keys::kLastBackupPath)));
    info.insert(QStringLiteral("timestamp"), orNull(preferences().getString(preference_keys::kLastBackupTimestamp)));
    return info;
}

QCoro::Task<std::optional<QString>> BackupService::getBackupEncryptionPassword()
{
    std::optional<QString> stored = co_await engine::SecureStore::instance().read(kPasswordKey);
    if (!stored || stored->trimmed().isEmpty())
        co_return std::nullopt;
    co_return stored;
}

QCoro::Task<bool> BackupService::hasBackupEncryptionPassword()
{
    const std::optional<QString> stored = co_await getBackupEncryptionPassword();
    co_return stored.has_value();
}

QCoro::Task<BackupService::PasswordStatus> BackupService::backupPasswordStatus()
{
    PasswordStatus status;
    try {
        const bool stored = co_await hasBackupEncryptionPassword();
        status.state = stored ? PasswordState::set : PasswordState::notSet;
    } catch (const engine::SecureStoreLocked &error) {
        status.state = PasswordState::locked;
        status.detail = QString::fromUtf8(error.what());
    } catch (const std::exception &error) {
        status.state = PasswordState::unreadable;
        status.detail = QString::fromUtf8(error.what());
    }
    co_return status;
}

QCoro::Task<> BackupService::setBackupEncryptionPassword(QString password)
{
    const QString trimmed = password.trimmed();
    if (trimmed.isEmpty())
        throw BackupError(BackupError::Kind::InvalidArgument, QStringLiteral("Password must not be empty"));
    co_await engine::SecureStore::instance().write(kPasswordKey, trimmed);
}

QCoro::Task<> BackupService::clearBackupEncryptionPassword()
{
    co_await engine::SecureStore::instance().remove(kPasswordKey);
}

QCoro::Task<std::optional<QString>> BackupService::autoBackupDatabase(bool force)
{
    const Outcome outcome = co_await runBackup(force);
    co_return outcome.path;
}

QCoro::Task<BackupService::Outcome> BackupService::runBackup(bool force)
{
    // One backup at a time: a timer tick and "Back up now" never write the same files at once.
    BackupLock::Guard guard = co_await m_lock.acquire();
    Outcome failed = nothingWritten();
    try {
        Outcome outcome = co_await writeBackup(force);
        // A chosen folder that cannot take the backup is told on the main screen, whoever asked for the backup,
        // until a backup reaches a folder that can.
        if (outcome.chosenFolderFailed && outcome.failure)
            m_health.recordAutomaticFailure(*outcome.failure, outcome.keptIn);
        else if (outcome.path)
            m_health.recordWritten();
        co_return outcome;
    } catch (const std::exception &error) {
        failed.failure = failureText(error);
        if (*failed.failure == QString::fromUtf8(error.what()))
            qWarning("[DatabaseHelper] Backup failed: %s", error.what());
        else
            qWarning("[DatabaseHelper] Backup failed: %s (%s)", qUtf8Printable(*failed.failure), error.what());
    }
    co_return failed;
}

QCoro::Task<BackupService::Outcome> BackupService::writeBackup(bool force)
{
    if (!force && !isAutoBackupEnabled())
        co_return nothingWritten();
    const QString databasePath = m_helper.databaseFilePath();
    const Target target = co_await resolveBackupTargetDirectory(databasePath);
    std::optional<QString> password;
    if (isBackupEncryptionEnabled()) {
        password = co_await getBackupEncryptionPassword();
        // Encryption without a password writes nothing: a failure to tell, never a backup quietly skipped.
        if (!password)
            throw BackupError(BackupError::Kind::State, S::current().backup_no_password_error());
    }
    if (target.trouble)
        co_return co_await keepBesideDatabase(*target.chosen, *target.trouble, databasePath, force, password);
    try {
        co_return co_await writeInto(target.folder, databasePath, force, password);
    } catch (const std::exception &error) {
        // A chosen folder whose drive fills while the backup is written cannot take it either.
        if (!target.chosen || !NoSpace::isCauseOf(error))
            throw;
        qWarning("[DatabaseHelper] The backup folder's drive is full: %s", error.what());
    }
    co_return co_await keepBesideDatabase(*target.chosen, S::current().backup_folder_reason_no_space(), databasePath,
                                          force, password);
}

QCoro::Task<BackupService::Outcome> BackupService::writeInto(QString folder, QString databasePath, bool force,
                                                             std::optional<QString> password)
{
    const QString target = QDir(folder).filePath(
        BackupFiles::backupFileName(engine::Clock::instance().now(), force, password.has_value()));
    if (!force && QFileInfo::exists(target))
        co_return nothingWritten(true);
    // What a killed run left takes room the new backup may need.
    removeStalePartials(folder);

    if (password) {
        const PrivateTempFolder temp(PrivateTempFolder::kBackupPrefix);
        const QString plainCopy = temp.filePath(kPlainCopyName);
        co_await createConsistentBackup(plainCopy, databasePath, Copy::scratch);
        co_await BackupEncryptionService::encryptFile(*password, plainCopy, target);
    } else {
        co_await createConsistentBackup(target, databasePath);
    }
    applyRetention(folder, target);

    preferences().setStrings(lastBackupRecord(target, engine::Clock::instance().now()));
    qInfo("[DatabaseHelper] Backup written: %s", qUtf8Printable(target));
    co_return written(target);
}

QCoro::Task<BackupService::Outcome> BackupService::keepBesideDatabase(QString chosen, QString trouble,
                                                                      QString databasePath, bool force,
                                                                      std::optional<QString> password)
{
    const QString dataFolder = QFileInfo(databasePath).absolutePath();
    const QString cause = S::current().backup_folder_unusable(chosen, trouble);
    qWarning("[DatabaseHelper] Backup failed: %s", qUtf8Printable(cause));
    Outcome outcome;
    outcome.chosenFolderFailed = true;
    outcome.failure = cause;
    if (sameFolder(chosen, dataFolder))
        co_return outcome;
    std::optional<QString> keptFailure;
    try {
        const Outcome kept = co_await writeInto(dataFolder, databasePath, force, password);
        outcome.path = kept.path;
        outcome.keptIn = dataFolder;
    } catch (const std::exception &error) {
        keptFailure = failureText(error);
        qWarning("[DatabaseHelper] No copy was kept beside the database either: %s", error.what());
    }
    const S s = S::current();
    outcome.failure =
        cause + QLatin1Char(' ') +
        (keptFailure ? s.backup_folder_copy_failed(dataFolder, *keptFailure) : s.backup_folder_copy_kept(dataFolder));
    co_return outcome;
}

QCoro::Task<BackupService::Target> BackupService::resolveBackupTargetDirectory(QString databasePath)
{
    Target target;
    target.folder = QFileInfo(databasePath).absolutePath();
    const std::optional<QString> stored = getAutoBackupDirectory();
    if (!stored)
        co_return target;
    target.chosen = *stored;
    QString chosen = *stored;
    try {
        const std::optional<QString> access = co_await m_folders.startAccessingSecurityScopedResourceSilently(*stored);
        chosen = access.value_or(*stored);
    } catch (const std::exception &error) {
        qWarning("[DatabaseHelper] The backup folder's access was not granted: %s", error.what());
    }
    target.trouble = co_await folderTrouble(chosen);
    if (!target.trouble)
        target.folder = chosen;
    co_return target;
}

QCoro::Task<std::optional<QString>> BackupService::folderTrouble(QString folder)
{
    const std::shared_ptr<StorageFileSystem> disk = m_disk;
    const QString probe =
        QDir(folder).filePath(QStringLiteral(".quorvel_backup_check_%1").arg(QCoreApplication::applicationPid()));
    QFuture<std::optional<FileSystemError>> check =
        QtConcurrent::run(diskWorkPool(), [disk, folder, probe] { return checkBackupFolder(*disk, folder, probe); });
    const std::optional<std::optional<FileSystemError>> checked =
        co_await awaitWithin(std::move(check), kFolderCheckLimit);
    if (!checked)
        co_return S::current().backup_folder_reason_timeout();
    if (!*checked)
        co_return std::nullopt;
    co_return backupFolderReason(**checked);
}

QCoro::Task<> BackupService::createConsistentBackup(QString targetPath, QString databasePath, Copy copy)
{
    const QString folder = QFileInfo(targetPath).absolutePath();
    if (!QDir().mkpath(folder))
        throw FileSystemError(QStringLiteral("Cannot create the backup folder"), folder);
    const QString partial = copy == Copy::durable ? DurableFiles::partialPath(targetPath) : targetPath;
    removePartial(partial);
    const std::shared_ptr<engine::Database> database = co_await m_helper.database();

    // The copy is assembled under a partial name and renamed into place whole, so a backup file is never half
    // written. The path is bound, never spliced into the statement.
    std::exception_ptr failure;
    bool vacuumed = false;
    bool noSpace = false;
    try {
        co_await database->execute(QStringLiteral("VACUUM INTO ?"), QVariantList() << partial);
        vacuumed = true;
        if (copy == Copy::durable)
            co_await DurableFiles::renameAsync(partial, targetPath);
        co_return;
    } catch (const std::exception &error) {
        failure = std::current_exception();
        noSpace = NoSpace::isCauseOf(error);
        if (!vacuumed && !noSpace)
            qWarning("[DatabaseHelper] VACUUM INTO failed, copying the file instead: %s", error.what());
    }
    removePartial(partial);
    // A copy that could not be put in place fails the backup; so does a full drive, where a copy of the whole file
    // would not fit either.
    if (vacuumed || noSpace)
        std::rethrow_exception(failure);
    try {
        co_await database->execute(QStringLiteral("PRAGMA wal_checkpoint(FULL)"));
    } catch (const std::exception &) {
        // Not in WAL mode or busy: the file copy follows all the same.
    }
    co_await copyOnWorker(*database, databasePath, targetPath);
}

void BackupService::removeStalePartials(const QString &folder)
{
    // Partial files are left only by a process that was killed while it wrote them.
    const QString partials = DurableFiles::partialPath(BackupFiles::kPrefix + QLatin1Char('*'));
    const QStringList patterns = QStringList{partials} + DurableFiles::companions(partials);
    for (const QFileInfo &stale : QDir(folder).entryInfoList(patterns, QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(stale.filePath());
}

void BackupService::applyRetention(const QString &folder, const QString &written)
{
    removeStalePartials(folder);
    for (const QFileInfo &victim : BackupFiles::retentionVictims(BackupFiles::listFolder(folder), written)) {
        if (!QFile::remove(victim.filePath()))
            throw FileSystemError(QStringLiteral("Cannot delete an old backup"), victim.filePath());
        qInfo("[DatabaseHelper] Old backup deleted: %s", qUtf8Printable(victim.fileName()));
    }
}

} // namespace quorvel::app
