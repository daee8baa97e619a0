#pragma once

#include "app/data/backup/backup_health.h"
#include "app/data/backup/backup_lock.h"
#include "app/platform/platform_channel.h"

#include <QString>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace quorvel::app {

class DatabaseHelper;
class StorageFileSystem;

// Daily and on-demand copies of the database file into the backup folder, plain or as encrypted containers, with
// their preferences and the backup password. Of the backups in the folder the five newest remain.
class BackupService {
public:
    // Key of the secure credential store that holds the backup password, stored trimmed.
    static inline const QString kPasswordKey = QStringLiteral("backup_encryption_password");
    // The file a consistent copy is made into while an encrypted backup is written.
    static inline const QString kPlainCopyName = QStringLiteral("backup.db");

    explicit BackupService(DatabaseHelper &helper);

    // What one backup run did: the file written, whether the day's backup now exists, and for a run that failed
    // what the user is told (the lack of space named as such, in the interface language). A run whose chosen folder
    // could not take the backup failed, whatever it kept elsewhere: `failure` names that folder and why, and when a
    // copy was kept beside the database instead, `keptIn` names that folder (and `path` the copy, when this run
    // wrote it); the day is not done then, so the next check tries the chosen folder again.
    struct Outcome {
        std::optional<QString> path;
        bool dayDone = false;
        std::optional<QString> failure;
        bool chosenFolderFailed = false;
        std::optional<QString> keptIn;
    };
    // Where a run writes: the chosen folder when it takes a file, else the database's folder; `chosen` and
    // `trouble` (why the chosen folder cannot take it, in the interface language) when a chosen folder is unusable.
    struct Target {
        QString folder;
        std::optional<QString> chosen;
        std::optional<QString> trouble;
    };
    // How long the check that a small file can be written into the chosen folder may take.
    static constexpr std::chrono::milliseconds kFolderCheckLimit{5000};

    // The preferences answer at once; a setter gives false when the store could not be written.
    bool isAutoBackupEnabled() const;
    bool setAutoBackupEnabled(bool enabled);
    // The stored backup folder; absent when it is blank or not an absolute path (FolderSetting).
    std::optional<QString> getAutoBackupDirectory() const;
    bool setAutoBackupDirectory(const std::optional<QString> &folder);
    bool isBackupEncryptionEnabled() const;
    bool setBackupEncryptionEnabled(bool enabled);
    // "path" and "timestamp", each null when none is recorded.
    QVariantMap getLastBackupInfo() const;

    QCoro::Task<std::optional<QString>> getBackupEncryptionPassword();
    QCoro::Task<bool> hasBackupEncryptionPassword();
    // What the keyring says of the backup password: stored, not stored, or not known now because the keyring is
    // locked or cannot be read (`detail` holds the keyring's reason then). Never throws.
    enum class PasswordState { set, notSet, locked, unreadable };
    struct PasswordStatus {
        PasswordState state = PasswordState::notSet;
        QString detail;
    };
    QCoro::Task<PasswordStatus> backupPasswordStatus();
    // Throws BackupError "Password must not be empty" for a blank password and stores nothing then.
    QCoro::Task<> setBackupEncryptionPassword(QString password);
    QCoro::Task<> clearBackupEncryptionPassword();

    // The path of the backup written, or nothing on any failure; never throws. Without force only while daily
    // backups are on, and only when the day's file does not exist yet.
    QCoro::Task<std::optional<QString>> autoBackupDatabase(bool force = false);
    QCoro::Task<Outcome> runBackup(bool force);

    // The stored backup folder when it can be created and a small file written and deleted there (off the UI
    // thread, within kFolderCheckLimit), else the folder of the database file with the reason.
    QCoro::Task<Target> resolveBackupTargetDirectory(QString databasePath);
    // The file calls the check of the chosen folder goes through; null: the real file system.
    void setFileSystem(std::shared_ptr<StorageFileSystem> fileSystem);
    // A consistent copy of the open database ("VACUUM INTO"), or of its file when that fails for another reason than
    // a full drive, put in place whole. A scratch copy (the plaintext to be encrypted, in a private folder) is
    // neither renamed into place nor flushed to the disk: only the container made from it must survive a crash. On
    // failure no partial file stays (nor the journal files SQLite keeps beside one).
    enum class Copy { durable, scratch };
    QCoro::Task<> createConsistentBackup(QString targetPath, QString databasePath, Copy copy = Copy::durable);

    BackupLock &lock() { return m_lock; }
    // The cause of the last automatic backup that failed, until a backup is written.
    BackupHealth &health() { return m_health; }
    PlatformChannel &folders() { return m_folders; }

private:
    QCoro::Task<Outcome> writeBackup(bool force);
    // The backup written into the folder; nothing written (the day done) when the day's file exists there already.
    QCoro::Task<Outcome> writeInto(QString folder, QString databasePath, bool force, std::optional<QString> password);
    // The chosen folder failed for `trouble`: a copy beside the database (unless that is the folder that failed),
    // and the failure that names both.
    QCoro::Task<Outcome> keepBesideDatabase(QString chosen, QString trouble, QString databasePath, bool force,
                                            std::optional<QString> password);
    // Why the folder cannot take a backup, in the interface language; nothing when it can.
    QCoro::Task<std::optional<QString>> folderTrouble(QString folder);
    static void applyRetention(const QString &folder, const QString &written);
    // Partial backup files (and their journal files) that a killed run left in the folder.
    static void removeStalePartials(const QString &folder);

    DatabaseHelper &m_helper;
    std::shared_ptr<StorageFileSystem> m_disk;
    PlatformChannel m_folders;
    BackupLock m_lock;
    BackupHealth m_health;
};

} // namespace quorvel::app
