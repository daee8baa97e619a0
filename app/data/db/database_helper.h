#pragma once

#include "app/data/backup/backup_service.h"
#include "app/data/backup/daily_backup_scheduler.h"
#include "app/data/backup/database_importer.h"
#include "app/data/backup/database_recovery_info.h"
#include "app/data/backup/database_restorer.h"
#include "app/data/db/settings_store.h"
#include "app/data/stores/client_store.h"
#include "app/data/stores/order_queries.h"
#include "app/data/stores/order_store.h"
#include "app/data/stores/session_store.h"
#include "engine/db/database.h"

#include <QString>

#include <memory>
#include <optional>

namespace quorvel::app {

// The one data-access object: owns the connection to Quorvel_DB.db, opens it on first use (creating
// or upgrading the file), and answers the settings and the user's company row.
class DatabaseHelper {
public:
    static DatabaseHelper &instance();

    // The open connection; the first request opens the file and loads the half-hour flag.
    QCoro::Task<std::shared_ptr<engine::Database>> database();

    // Points the helper at another folder: the current connection is let go (it finishes what it was
    // asked and closes) and the settings cache is emptied; the next request opens the file there.
    void setDatabasePath(const QString &folder);
    QCoro::Task<QString> getDatabasePath();
    QString databaseFilePath() const;
    std::optional<QString> databaseFolder() const { return m_databaseFolder; }

    // The check of the database file before it is opened at start: absent when the file was
    // present and reads as a good database; otherwise whether a backup was put in its place.
    QCoro::Task<std::optional<DatabaseRecoveryInfo>> ensureDatabaseIntegrity()
    {
        return m_restorer.ensureDatabaseIntegrity();
    }

    // Daily backups: the periodic check runs while the application does (started without waiting).
    void startDailyBackupScheduler() { m_scheduler.start(); }
    void stopDailyBackupScheduler() { m_scheduler.stop(); }
    // The path of the backup written, or nothing; never throws. "Back up now" passes force.
    QCoro::Task<std::optional<QString>> autoBackupDatabase(bool force = false)
    {
        return m_backups.autoBackupDatabase(force);
    }
    bool isAutoBackupEnabled() const { return m_backups.isAutoBackupEnabled(); }
    bool setAutoBackupEnabled(bool enabled) { return m_backups.setAutoBackupEnabled(enabled); }
    std::optional<QString> getAutoBackupDirectory() const { return m_backups.getAutoBackupDirectory(); }
    bool setAutoBackupDirectory(const std::optional<QString> &folder)
    {
        return m_backups.setAutoBackupDirectory(folder);
    }
    bool isBackupEncryptionEnabled() const { return m_backups.isBackupEncryptionEnabled(); }
    bool setBackupEncryptionEnabled(bool enabled) { return m_backups.setBackupEncryptionEnabled(enabled); }
    QCoro::Task<std::optional<QString>> getBackupEncryptionPassword()
    {
        return m_backups.getBackupEncryptionPassword();
    }
    QCoro::Task<bool> hasBackupEncryptionPassword() { return m_backups.hasBackupEncryptionPassword(); }
    QCoro::Task<> setBackupEncryptionPassword(QString password)
    {
        return m_backups.setBackupEncryptionPassword(std::move(password));
    }
    QCoro::Task<> clearBackupEncryptionPassword() { return m_backups.clearBackupEncryptionPassword(); }
    QVariantMap getLastBackupInfo() const { return m_backups.getLastBackupInfo(); }

    // Replaces the database with the file (a backup or another database) and opens it again; throws on failure.
    QCoro::Task<> importDatabaseFromFile(QString file, std::optional<QString> password = std::nullopt)
    {
        return m_importer.importDatabaseFromFile(std::move(file), std::move(password));
    }

    BackupService &backups() { return m_backups; }
    DailyBackupScheduler &backupScheduler() { return m_scheduler; }
    DatabaseRestorer &restorer() { return m_restorer; }

    // Lets the current connection go and empties the settings cache: every path that drops or
    // replaces the connection (a new folder, a restore, an import) comes through here.
    void dropConnection();
    // The same, completing once the file is closed.
    QCoro::Task<> closeConnection();

    QCoro::Task<std::optional<QString>> getSetting(QString key, bool throwOnMissing = true)
    {
        return m_settings.getSetting(std::move(key), throwOnMissing);
    }
    QCoro::Task<std::optional<QString>> getSettingSafe(QString key)
    {
        return m_settings.getSettingSafe(std::move(key));
    }
    QCoro::Task<> insertOrUpdateSetting(QString key, QString value)
    {
        return m_settings.insertOrUpdateSetting(std::move(key), std::move(value));
    }
    void cacheSettingValue(const QString &key, const std::optional<QString> &value)
    {
        m_settings.cacheSettingValue(key, value);
    }
    QCoro::Task<bool> shouldOpenFolderAfterOrderCreation() { return m_settings.shouldOpenFolderAfterOrderCreation(); }
    QCoro::Task<bool> shouldCopyOrderConfirmationText() { return m_settings.shouldCopyOrderConfirmationText(); }
    QCoro::Task<bool> getUseHalfHourPricing() { return m_settings.getUseHalfHourPricing(); }
    QCoro::Task<std::optional<engine::Row>> getUser() { return m_settings.getUser(); }
    QCoro::Task<> insertOrUpdateUser(QString companyName, QString address, QString nip, QString logoPath,
                                     double monthlyRevenueGoal)
    {
        return m_settings.insertOrUpdateUser(std::move(companyName), std::move(address), std::move(nip),
                                             std::move(logoPath), monthlyRevenueGoal);
    }

    // Session pricing reads this without touching the database: the setting use_half_hour_pricing.
    bool halfHourPricing() const { return m_settings.halfHourPricing(); }

    // The operations on clients and orderers, orders, sessions with their pricing, and the reading
    // queries over orders, each on this helper's connection:
    // DatabaseHelper::instance().orders().insertOrder(...).
    ClientStore &clients() { return m_clients; }
    OrderStore &orders() { return m_orders; }
    SessionStore &sessions() { return m_sessions; }
    OrderQueries &orderQueries() { return m_orderQueries; }

    // Test hook: back to the state of a fresh process (no folder, no connection, empty cache).
    void resetForTests();

private:
    DatabaseHelper();
    QCoro::Task<std::shared_ptr<engine::Database>> initDatabase();

    std::optional<QString> m_databaseFolder;
    std::shared_ptr<engine::Database> m_connection;
    quint64 m_generation = 0;
    SettingsStore m_settings;
    ClientStore m_clients;
    OrderStore m_orders;
    SessionStore m_sessions;
    OrderQueries m_orderQueries;
    BackupService m_backups;
    DailyBackupScheduler m_scheduler;
    DatabaseRestorer m_restorer;
    DatabaseImporter m_importer;
};

} // namespace quorvel::app
