#pragma once

#include "app/data/backup/backup_service.h"
#include "app/data/backup/daily_backup_scheduler.h"
#include "app/data/backup/database_importer.h"
#include "app/data/backup/database_recovery_info.h"
#include "app/data/backup/database_restorer.h"
#include "app/data/db/schema_upgrade_progress.h"
#include "app/data/db/settings_store.h"
#include "app/data/storage/file_manager.h"
#include "app/data/storage/storage_health_service.h"
#include "app/data/stores/app_usage_store.h"
#include "app/data/stores/client_store.h"
#include "app/data/stores/deadline_queries.h"
#include "app/data/stores/directory_path_migration.h"
#include "app/data/stores/order_queries.h"
#include "app/data/stores/order_store.h"
#include "app/data/stores/session_store.h"
#include "app/data/stores/statistics_queries.h"
#include "engine/db/database.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel::app {

// The one data-access object: owns the connection to Quorvel_DB.db, opens it on first use (creating
// or upgrading the file), and holds the stores that work on it, the backups, the storage probe and the
// orders folder tree. The program makes one (instance()); tests make their own.
class DatabaseHelper {
public:
    // The program's helper, for the assembly; screens and use cases are given theirs.
    static DatabaseHelper &instance();

    DatabaseHelper();
    ~DatabaseHelper();
    DatabaseHelper(const DatabaseHelper &) = delete;
    DatabaseHelper &operator=(const DatabaseHelper &) = delete;

    // A check of the file on its connection before anything is written into it (engine::OpenOptions::admit).
    using Admission = std::function<void(engine::SqlExecutor &)>;

    // The open connection; the first request opens the file and loads the half-hour flag.
    QCoro::Task<std::shared_ptr<engine::Database>> database();
    // The same for a file that must be ours: `admit`, when given, checks it first, and once open it must hold our
    // tables, or the request fails (a file refused is closed). All of it on the database's thread in one go; a
    // connection already open is checked on itself.
    QCoro::Task<std::shared_ptr<engine::Database>> ourDatabase(Admission admit = {});

    // Points the helper at another folder: the current connection is let go (it finishes what it was
    // asked and closes) and the settings cache is emptied; the next request opens the file there.
    void setDatabasePath(const QString &folder);
    QCoro::Task<QString> getDatabasePath();
    QString databaseFilePath() const;
    std::optional<QString> databaseFolder() const { return m_databaseFolder; }

    // Lets the current connection go and empties the settings cache: every path that drops or
    // replaces the connection (a new folder, a restore, an import) comes through here.
    void dropConnection();
    // The same, completing once the file is closed.
    QCoro::Task<> closeConnection();

    // The settings table and the user's company row, with the settings cache.
    SettingsStore &settings() { return m_settings; }
    // The operations on clients and orderers, orders, sessions with their pricing, the reading queries
    // over orders and the statistics, each on this helper's connection.
    ClientStore &clients() { return m_clients; }
    OrderStore &orders() { return m_orders; }
    SessionStore &sessions() { return m_sessions; }
    OrderQueries &orderQueries() { return m_orderQueries; }
    // The deadlines of the calendar and the open orders of the command center.
    DeadlineQueries &deadlineQueries() { return m_deadlineQueries; }
    // Seconds per day, application and order, written by the usage sampler.
    AppUsageStore &appUsage() { return m_appUsage; }
    // The dashboard's figures and the monthly archive's.
    StatisticsQueries &statistics() { return m_statistics; }
    // Rewrites the stored order and client folder paths after the orders catalog moved (the settings screen's
    // folder migration calls migrateDirectoryPaths).
    DirectoryPathMigration &directoryPaths() { return m_directoryPaths; }

    // Backups: writing them (daily and on demand), the start-up check that restores a damaged
    // database, and the import of a backup or another database file.
    BackupService &backups() { return m_backups; }
    DailyBackupScheduler &backupScheduler() { return m_scheduler; }
    DatabaseRestorer &restorer() { return m_restorer; }
    DatabaseImporter &importer() { return m_importer; }

    // How far the upgrade of an older file to this version has come, while one runs (an open does it, on the
    // database's thread, before the file can be used).
    SchemaUpgradeProgress &upgradeProgress() { return *m_upgradeProgress; }

    // Whether the orders catalog can be written now, and the orders folder tree on disk.
    StorageHealthService &storageHealth() { return *m_storageHealth; }
    FileManager &files() { return m_files; }

    // Test hook for the program's helper: back to the state of a fresh process (no folder, no
    // connection, empty cache, a fresh storage probe over the real file system).
    void resetForTests();

private:
    // `ours`: checked as ourDatabase says.
    QCoro::Task<std::shared_ptr<engine::Database>> connection(bool ours, Admission admit);
    QCoro::Task<std::shared_ptr<engine::Database>> initDatabase(bool ours, Admission admit);

    std::optional<QString> m_databaseFolder;
    // Shared with the upgrade that runs on the database's thread.
    std::shared_ptr<SchemaUpgradeProgress> m_upgradeProgress = std::make_shared<SchemaUpgradeProgress>();
    std::shared_ptr<engine::Database> m_connection;
    quint64 m_generation = 0;
    SettingsStore m_settings;
    ClientStore m_clients;
    OrderStore m_orders;
    SessionStore m_sessions;
    OrderQueries m_orderQueries;
    DeadlineQueries m_deadlineQueries;
    AppUsageStore m_appUsage;
    StatisticsQueries m_statistics;
    DirectoryPathMigration m_directoryPaths;
    BackupService m_backups;
    DailyBackupScheduler m_scheduler;
    DatabaseRestorer m_restorer;
    DatabaseImporter m_importer;
    std::unique_ptr<StorageHealthService> m_storageHealth;
    FileManager m_files;
};

} // namespace quorvel::app
