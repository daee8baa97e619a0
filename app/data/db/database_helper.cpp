#include "app/data/db/database_helper.h"

#include "app/data/db/database_schema.h"
#include "app/data/db/table_names.h"

#include <QDir>

#include <utility>

namespace quorvel::app {

DatabaseHelper &DatabaseHelper::instance()
{
    static DatabaseHelper helper;
    return helper;
}

DatabaseHelper::DatabaseHelper()
    : m_settings([this] { return database(); }), m_clients([this] { return database(); }),
      m_orders([this] { return database(); }),
      m_sessions([this] { return database(); },
                 [this](QString key) { return m_settings.getSettingSafe(std::move(key)); },
                 [this] { return m_settings.halfHourPricing(); }),
      m_orderQueries([this] { return database(); }), m_deadlineQueries([this] { return database(); }),
      m_appUsage([this] { return database(); }), m_statistics([this] { return database(); }),
      m_directoryPaths([this] { return database(); }, m_settings), m_backups(*this), m_scheduler(m_backups),
      m_restorer(*this, m_backups), m_importer(*this, m_backups),
      m_storageHealth(std::make_unique<StorageHealthService>(m_settings)), m_files(m_settings, *m_storageHealth)
{
}

DatabaseHelper::~DatabaseHelper() = default;

namespace {

// What an admitted file must hold once open.
void requireOurTables(engine::SqlExecutor &db)
{
    if (DatabaseSchema::layoutOf(db) != DatabaseSchema::Layout::ours)
        throw engine::DatabaseError(QStringLiteral("the database opened without its tables"));
}

} // namespace

QCoro::Task<std::shared_ptr<engine::Database>> DatabaseHelper::database()
{
    return connection(false, {});
}

QCoro::Task<std::shared_ptr<engine::Database>> DatabaseHelper::ourDatabase(Admission admit)
{
    return connection(true, std::move(admit));
}

QCoro::Task<std::shared_ptr<engine::Database>> DatabaseHelper::connection(bool ours, Admission admit)
{
    if (m_connection && ours) {
        Admission check = [admit](engine::SqlExecutor &db) {
            if (admit)
                admit(db);
            requireOurTables(db);
        };
        co_await m_connection->run(std::move(check));
    }
    while (!m_connection) {
        const quint64 generation = m_generation;
        std::shared_ptr<engine::Database> opened = co_await initDatabase(ours, admit);
        if (generation != m_generation) {
            // The connection was dropped while this file was opening: open the one asked for now. A caller that
            // asked after the drop may have taken the same instance (one per file) already; it stays open for it.
            if (opened != m_connection)
                opened->closeLater();
            continue;
        }
        // A caller that asked before a drop closed the instance this caller shares: open the file afresh.
        if (!opened->isOpen())
            continue;
        if (!m_connection) {
            m_connection = opened;
            m_settings.clearCache();
            co_await m_settings.getUseHalfHourPricing();
        }
    }
    // as_const: QCoro 0.8 moves from a non-const lvalue given to co_return.
    co_return std::as_const(m_connection);
}

QCoro::Task<std::shared_ptr<engine::Database>> DatabaseHelper::initDatabase(bool ours, Admission admit)
{
    engine::OpenOptions options;
    options.version = tables::kVersion;
    options.onCreate = &DatabaseSchema::onCreate;
    options.onUpgrade = [progress = m_upgradeProgress](engine::SqlExecutor &db, int oldVersion, int) {
        try {
            DatabaseSchema::upgrade(db, oldVersion,
                                    [&progress](int done, int total) { progress->report(done, total); });
        } catch (...) {
            progress->end();
            throw;
        }
        progress->end();
    };
    options.onOpen = &DatabaseSchema::onOpen;
    // The register is written from its first use: a file or drive it cannot be written on is told at the start.
    options.writable = true;
    options.roomToFill = &DatabaseSchema::roomToComplete;
    if (ours) {
        options.admit = std::move(admit);
        options.onOpen = [](engine::SqlExecutor &db) {
            DatabaseSchema::onOpen(db);
            requireOurTables(db);
        };
    }
    co_return co_await engine::Database::open(databaseFilePath(), std::move(options));
}

void DatabaseHelper::setDatabasePath(const QString &folder)
{
    m_databaseFolder = folder;
    dropConnection();
    // The next check claims the folder it opens.
    m_restorer.releaseDataFolder();
}

void DatabaseHelper::dropConnection()
{
    ++m_generation;
    if (m_connection) {
        m_connection->closeLater();
        m_connection.reset();
    }
    m_settings.clearCache();
}

QString DatabaseHelper::databaseFilePath() const
{
    return QDir(m_databaseFolder.value_or(engine::Database::defaultFolder())).filePath(tables::kFileName);
}

QCoro::Task<QString> DatabaseHelper::getDatabasePath()
{
    co_return databaseFilePath();
}

QCoro::Task<> DatabaseHelper::closeConnection()
{
    ++m_generation;
    const std::shared_ptr<engine::Database> connection = std::exchange(m_connection, nullptr);
    m_settings.clearCache();
    if (connection)
        co_await connection->close();
}

void DatabaseHelper::resetForTests()
{
    m_scheduler.stop();
    dropConnection();
    m_restorer.setDeepCheckHoldForTests({});
    m_restorer.setFolderClaimWaitForTests(DatabaseRestorer::kFolderClaimWait);
    // What an earlier test's backups left untold is not this one's.
    m_backups.health().recordWritten();
    m_backups.setFileSystem(nullptr);
    m_databaseFolder.reset();
    m_settings.resetHalfHourPricing();
    m_storageHealth->resetForTests();
}

} // namespace quorvel::app
