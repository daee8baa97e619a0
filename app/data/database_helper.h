#pragma once

#include "app/data/client_store.h"
#include "app/data/database_recovery_info.h"
#include "app/data/order_queries.h"
#include "app/data/order_store.h"
#include "app/data/session_store.h"
#include "app/data/settings_store.h"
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
    // present and usable. Restoring from backups is not built yet, so this reports nothing.
    QCoro::Task<std::optional<DatabaseRecoveryInfo>> ensureDatabaseIntegrity();

    // Starts the daily backup check. Backups are not built yet: this does nothing so far.
    void startDailyBackupScheduler() {}

    // Lets the current connection go and empties the settings cache: every path that drops or
    // replaces the connection (a new folder, a restore, an import) comes through here.
    void dropConnection();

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
};

} // namespace quorvel::app
