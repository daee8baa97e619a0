#include "app/settings/backups/backup_settings.h"

#include "app/data/backup/backup_error.h"
#include "app/data/backup/backup_health.h"
#include "app/data/db/database_helper.h"
#include "app/data/storage/file_system_error.h"
#include "app/l10n/s.h"
#include "app/platform/finder_utils.h"
#include "app/platform/no_file_manager_error.h"
#include "app/settings/backups/import_failure_text.h"
#include "app/settings/page/settings_page_platform.h"
#include "engine/secure/secure_store.h"

#include <QFileInfo>
#include <QPointer>

namespace quorvel::app {

namespace {

QString errorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

BackupSettings::BackupSettings(DatabaseHelper &database, std::shared_ptr<SettingsPagePlatform> platform,
                               QObject *parent)
    : QObject(parent), m_database(database), m_platform(std::move(platform))
{
    connect(&m_database.backups().health(), &BackupHealth::changed, this, &BackupSettings::changed);
}

std::optional<QString> BackupSettings::backupTrouble() const
{
    return m_database.backups().health().automaticFailure();
}

void BackupSettings::showSuccess(const QString &message)
{
    m_platform->showNotice(message, S::current().common_ok_title(), SnackBarType::success);
}

void BackupSettings::showError(const QString &message)
{
    m_platform->showNotice(message, S::current().common_error_title(), SnackBarType::error);
}

QString BackupSettings::lastBackupLine() const
{
    const S s = S::current();
    if (!m_lastBackupTime)
        return s.options_db_last_backup_none();
    return s.options_db_last_backup(m_lastBackupTime->toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

QString BackupSettings::backupFolderLabel() const
{
    if (m_backupFolder && !m_backupFolder->isEmpty())
        return *m_backupFolder;
    return S::current().options_db_backup_dir_default_label();
}

QString BackupSettings::passwordStatusLine() const
{
    const S s = S::current();
    switch (m_passwordState) {
    case BackupService::PasswordState::set:
        return s.options_db_password_set_status();
    case BackupService::PasswordState::locked:
        return s.options_db_password_locked_status();
    case BackupService::PasswordState::unreadable:
        return s.options_db_password_unreadable_status();
    case BackupService::PasswordState::notSet:
        break;
    }
    return s.options_db_password_not_set_status();
}

bool BackupSettings::canForgetPassword() const
{
    switch (m_passwordState) {
    case BackupService::PasswordState::set:
    case BackupService::PasswordState::locked:
        return true;
    case BackupService::PasswordState::unreadable:
        return m_encryptionOn;
    case BackupService::PasswordState::notSet:
        break;
    }
    return false;
}

QCoro::Task<> BackupSettings::loadAll()
{
    QPointer<BackupSettings> self(this);
    BackupService &backups = m_database.backups();
    // The preferences answer at once; the keyring may take its time, so it comes last and alone.
    m_autoBackupOn = backups.isAutoBackupEnabled();
    m_backupFolder = backups.getAutoBackupDirectory();
    co_await loadLastBackupInfo();
    const bool encryption = backups.isBackupEncryptionEnabled();
    const BackupService::PasswordStatus status = co_await backups.backupPasswordStatus();
    if (!self)
        co_return;
    // A keyring that is locked or cannot be read leaves the switch as stored, and the password line says that it is
    // not known now (never that none is set). Backups need the password only while encryption is on: only then is
    // the keyring's trouble an error to tell.
    m_encryptionOn = encryption;
    m_passwordState = status.state;
    emit changed();
    if (!encryption)
        co_return;
    if (status.state == BackupService::PasswordState::locked)
        showError(S::current().options_db_password_read_error(S::current().options_db_keyring_locked()));
    else if (status.state == BackupService::PasswordState::unreadable)
        showError(S::current().options_db_password_read_error(status.detail));
}

QCoro::Task<> BackupSettings::loadLastBackupInfo()
{
    const QVariantMap info = m_database.backups().getLastBackupInfo();
    const QString stamp = info.value(QStringLiteral("timestamp")).toString();
    const QDateTime time = QDateTime::fromString(stamp, Qt::ISODateWithMs);
    m_lastBackupTime = stamp.isEmpty() || !time.isValid() ? std::nullopt : std::optional(time);
    const QVariant path = info.value(QStringLiteral("path"));
    m_lastBackupPath = path.isNull() ? std::nullopt : std::optional(path.toString());
    emit changed();
    co_return;
}

QCoro::Task<> BackupSettings::toggleAutoBackup(bool enabled)
{
    QPointer<BackupSettings> self(this);
    DatabaseHelper &database = m_database;
    database.backups().setAutoBackupEnabled(enabled);
    if (enabled)
        database.backupScheduler().start();
    else
        database.backupScheduler().stop();
    if (!self)
        co_return;
    m_autoBackupOn = enabled;
    emit changed();
    const S s = S::current();
    showSuccess(enabled ? s.options_db_auto_backup_enabled_toast() : s.options_db_auto_backup_disabled_toast());
}

QCoro::Task<> BackupSettings::selectAutoBackupDirectory()
{
    QPointer<BackupSettings> self(this);
    const std::shared_ptr<SettingsPagePlatform> platform = m_platform;
    BackupService &backups = m_database.backups();
    try {
        const std::optional<QString> picked =
            co_await platform->pickDirectory(S::current().options_db_backup_dir_picker_title());
        if (!picked)
            co_return;
        const bool writable = co_await platform->testWriteAccess(*picked);
        if (!writable) {
            if (self)
                showError(S::current().options_db_backup_dir_no_write_error());
            co_return;
        }
        if (!backups.setAutoBackupDirectory(picked->trimmed()))
            throw std::runtime_error("the preference store cannot be written");
        co_await platform->createBookmark(*picked);
        if (!self)
            co_return;
        m_backupFolder = backups.getAutoBackupDirectory();
        emit changed();
        showSuccess(S::current().options_db_backup_dir_set_success());
    } catch (const std::exception &error) {
        if (self)
            showError(S::current().options_db_backup_dir_set_error(errorText(error)));
    }
}

void BackupSettings::clearAutoBackupDirectory()
{
    m_database.backups().setAutoBackupDirectory(std::nullopt);
    m_backupFolder.reset();
    emit changed();
    showSuccess(S::current().options_db_backup_dir_reset_success());
}

QCoro::Task<> BackupSettings::openBackupDirectory(QString path)
{
    QPointer<BackupSettings> self(this);
    SettingsStore &settings = m_database.settings();
    QString failure;
    try {
        co_await FinderUtils::openDirectory(settings, path);
    } catch (const FileSystemError &) {
        failure = S::current().error_cannot_open_directory_message();
    } catch (const NoFileManagerError &) {
        failure = S::current().error_open_directory_no_file_manager();
    } catch (const std::exception &) {
        failure = S::current().error_open_directory_unknown();
    }
    if (self && !failure.isEmpty())
        m_platform->showNotice(failure, S::current().error_cannot_open_directory_title(), SnackBarType::error);
}

QCoro::Task<> BackupSettings::toggleBackupEncryption(bool enabled)
{
    QPointer<BackupSettings> self(this);
    BackupService &backups = m_database.backups();
    const S s = S::current();
    if (!enabled) {
        backups.setBackupEncryptionEnabled(false);
        if (!self)
            co_return;
        m_encryptionOn = false;
        emit changed();
        showSuccess(s.options_db_encryption_disabled_toast());
        co_return;
    }
    const bool stored =
        co_await storeNewPassword(s.options_db_password_dialog_set_title(), s.options_db_encryption_enabled_toast());
    // Cancelled or refused: the box shows what is stored.
    if (!stored && self) {
        m_encryptionOn = backups.isBackupEncryptionEnabled();
        emit changed();
    }
}

QCoro::Task<> BackupSettings::changeBackupPassword()
{
    const S s = S::current();
    co_await storeNewPassword(s.options_db_password_dialog_change_title(), s.options_db_password_save_success());
}

QCoro::Task<bool> BackupSettings::storeNewPassword(QString title, QString success)
{
    QPointer<BackupSettings> self(this);
    const std::shared_ptr<SettingsPagePlatform> platform = m_platform;
    BackupService &backups = m_database.backups();
    const std::optional<QString> password =
        co_await platform->promptForBackupPassword(S::current().common_save(), true, title);
    if (!password)
        co_return false;
    // A password set or changed also switches encryption on, once the keyring holds it. A refused write leaves
    // everything as stored, and the switch shows it.
    try {
        co_await backups.setBackupEncryptionPassword(*password);
    } catch (const std::exception &error) {
        const QString failure = QString::fromUtf8(error.what());
        if (self) {
            m_encryptionOn = backups.isBackupEncryptionEnabled();
            emit changed();
            showError(S::current().options_db_password_store_error(failure));
        }
        co_return false;
    }
    if (!backups.setBackupEncryptionEnabled(true)) {
        if (self) {
            m_encryptionOn = backups.isBackupEncryptionEnabled();
            m_passwordState = BackupService::PasswordState::set;
            emit changed();
            showError(
                S::current().options_db_password_store_error(QStringLiteral("the preference store cannot be written")));
        }
        co_return false;
    }
    if (self) {
        m_encryptionOn = true;
        m_passwordState = BackupService::PasswordState::set;
        emit changed();
        showSuccess(success);
    }
    co_return true;
}

QCoro::Task<> BackupSettings::forgetBackupPassword()
{
    QPointer<BackupSettings> self(this);
    BackupService &backups = m_database.backups();
    // A keyring that does not remove the password (locked, or not answering) changes nothing, and says why.
    std::optional<QString> failure;
    try {
        co_await backups.clearBackupEncryptionPassword();
    } catch (const engine::SecureStoreLocked &) {
        failure = S::current().options_db_keyring_locked();
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (failure) {
        if (self)
            showError(S::current().options_db_password_forget_error(*failure));
        co_return;
    }
    backups.setBackupEncryptionEnabled(false);
    if (!self)
        co_return;
    m_encryptionOn = false;
    m_passwordState = BackupService::PasswordState::notSet;
    emit changed();
    showSuccess(S::current().options_db_password_forget_success());
}

QCoro::Task<> BackupSettings::runDatabaseBackupNow()
{
    if (isBusy())
        co_return;
    QPointer<BackupSettings> self(this);
    BackupService &backups = m_database.backups();
    m_backupRunning = true;
    emit changed();
    try {
        // Known to be missing: said at once. A keyring locked or unreadable when the page loaded is asked again by
        // the backup, which says why when it still cannot read it.
        if (m_encryptionOn && m_passwordState == BackupService::PasswordState::notSet)
            throw BackupError(BackupError::Kind::State, S::current().options_db_missing_password_error());
        const BackupService::Outcome outcome = co_await backups.runBackup(true);
        if (!self)
            co_return;
        // A copy kept beside the database, when the chosen folder could not take it, is the last backup written.
        if (outcome.path)
            co_await loadLastBackupInfo();
        // A backup asked for by hand that wrote nothing, or that did not reach the chosen folder, failed: the notice
        // says why, and where a copy was kept instead.
        if (!outcome.path || outcome.failure)
            throw BackupError(BackupError::Kind::State,
                              outcome.failure.value_or(QStringLiteral("No backup file was written")));
        showSuccess(S::current().options_db_backup_now_saved(*outcome.path));
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        showError(S::current().options_db_backup_now_error(errorText(error)));
    }
    if (!self)
        co_return;
    m_backupRunning = false;
    emit changed();
}

QString BackupSettings::importFolder() const
{
    // Where the backups are: the chosen folder, that of the last backup, or beside the database (where they go when
    // no folder is chosen or it cannot be written).
    QStringList candidates;
    if (m_backupFolder)
        candidates << *m_backupFolder;
    if (m_lastBackupPath)
        candidates << QFileInfo(*m_lastBackupPath).absolutePath();
    candidates << QFileInfo(m_database.databaseFilePath()).absolutePath();
    for (const QString &folder : std::as_const(candidates)) {
        if (QFileInfo(folder).isDir())
            return folder;
    }
    return QString();
}

QCoro::Task<> BackupSettings::importDatabaseBackup()
{
    if (isBusy())
        co_return;
    QPointer<BackupSettings> self(this);
    const std::shared_ptr<SettingsPagePlatform> platform = m_platform;
    DatabaseImporter &importer = m_database.importer();
    const S s = S::current();
    m_importRunning = true;
    emit changed();
    try {
        const std::optional<QString> file = co_await platform->pickBackupFile(importFolder());
        // A pipe or device is refused before anything is asked or read.
        if (file)
            co_await DatabaseImporter::checkFile(*file);
        std::optional<QString> password;
        bool go = file.has_value();
        if (go && file->toLower().endsWith(QStringLiteral(".enc"))) {
            password = co_await platform->promptForBackupPassword(s.options_db_password_dialog_import_cta(), false,
                                                                  s.options_db_password_dialog_enter_title());
            go = password.has_value();
        }
        if (go) {
            co_await importer.importDatabaseFromFile(*file, password);
            if (self)
                showSuccess(s.options_db_import_success());
        }
    } catch (const std::exception &error) {
        if (self)
            showError(s.options_db_import_error(import_failure_text::of(error)));
    }
    if (!self)
        co_return;
    m_importRunning = false;
    emit changed();
}

} // namespace quorvel::app
