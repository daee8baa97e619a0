#pragma once

#include "app/data/backup/backup_service.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace quorvel::app {

class DatabaseHelper;
class SettingsPagePlatform;

// The Database card's values and actions, free of widgets: the daily backup, the last backup, the backup folder,
// encryption with its password, a backup on demand and the import of a backup. Every value lives in the preferences,
// the keyring or the database and is read and written through the data layer's backup service; this keeps the page's
// copy. Results that come after the page closed are dropped.
class BackupSettings : public QObject {
    Q_OBJECT
public:
    BackupSettings(DatabaseHelper &database, std::shared_ptr<SettingsPagePlatform> platform, QObject *parent = nullptr);

    std::optional<QString> backupFolder() const { return m_backupFolder; }
    // A backup or an import started here is under way: neither can start again until it ends.
    bool isBusy() const { return m_backupRunning || m_importRunning; }
    bool isBackupRunning() const { return m_backupRunning; }
    bool isEncryptionOn() const { return m_encryptionOn; }
    bool isPasswordSet() const { return m_passwordState == BackupService::PasswordState::set; }
    // What the keyring said of the password when last asked: a locked or unreadable keyring is not "not set".
    BackupService::PasswordState passwordState() const { return m_passwordState; }
    // The password line: set, not set, or why it is not known now.
    QString passwordStatusLine() const;
    // "Forget" is offered while a password may be stored: one is, the keyring is locked (it hides the one it holds),
    // or it cannot be read while encryption is on (and needs one).
    bool canForgetPassword() const;
    bool isAutoBackupOn() const { return m_autoBackupOn; }
    std::optional<QString> lastBackupPath() const { return m_lastBackupPath; }
    std::optional<QDateTime> lastBackupTime() const { return m_lastBackupTime; }

    // "Last backup: 2026-03-05 17:02", or that there is none.
    QString lastBackupLine() const;
    // Why the backups failed, until one is written (BackupHealth): the chosen folder that cannot take them, and where
    // a copy was kept instead.
    std::optional<QString> backupTrouble() const;
    // The chosen folder, or that backups go to the default one.
    QString backupFolderLabel() const;

    QCoro::Task<> loadAll();
    QCoro::Task<> loadLastBackupInfo();

    QCoro::Task<> toggleAutoBackup(bool enabled);
    QCoro::Task<> selectAutoBackupDirectory();
    void clearAutoBackupDirectory();
    QCoro::Task<> openBackupDirectory(QString path);
    QCoro::Task<> toggleBackupEncryption(bool enabled);
    QCoro::Task<> changeBackupPassword();
    QCoro::Task<> forgetBackupPassword();
    QCoro::Task<> runDatabaseBackupNow();
    QCoro::Task<> importDatabaseBackup();

signals:
    void changed();

private:
    // Asks for a password, stores it and switches encryption on; false when the user cancelled.
    QCoro::Task<bool> storeNewPassword(QString title, QString success);
    void showSuccess(const QString &message);
    void showError(const QString &message);

    // The folder the import's file picker opens in.
    QString importFolder() const;

    DatabaseHelper &m_database;
    std::shared_ptr<SettingsPagePlatform> m_platform;
    std::optional<QString> m_backupFolder;
    bool m_backupRunning = false;
    bool m_importRunning = false;
    bool m_encryptionOn = false;
    BackupService::PasswordState m_passwordState = BackupService::PasswordState::notSet;
    bool m_autoBackupOn = true;
    std::optional<QString> m_lastBackupPath;
    std::optional<QDateTime> m_lastBackupTime;
};

} // namespace quorvel::app
