#pragma once

#include "engine/db/database.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace quorvel::app {

// Reading a setting that the table does not hold.
class SettingNotFound : public std::runtime_error {
public:
    explicit SettingNotFound(const QString &key)
        : std::runtime_error((QStringLiteral("Setting not found: ") + key).toStdString())
    {
    }
};

// The settings table behind an in-memory cache, and the user's own company row. The table has no
// unique index on `key`, so writes look for the key first and update every row that carries it.
class SettingsStore {
public:
    using DatabaseProvider = std::function<QCoro::Task<std::shared_ptr<engine::Database>>()>;

    explicit SettingsStore(DatabaseProvider database);

    QCoro::Task<std::optional<QString>> getSetting(QString key, bool throwOnMissing = true);
    QCoro::Task<std::optional<QString>> getSettingSafe(QString key);
    QCoro::Task<> insertOrUpdateSetting(QString key, QString value);

    QCoro::Task<bool> shouldOpenFolderAfterOrderCreation();
    QCoro::Task<bool> shouldCopyOrderConfirmationText();
    QCoro::Task<bool> getUseHalfHourPricing();

    QCoro::Task<std::optional<engine::Row>> getUser();
    QCoro::Task<> insertOrUpdateUser(QString companyName, QString address, QString nip, QString logoPath,
                                     double monthlyRevenueGoal);

    // Puts a value into the cache (or removes the key when the value is absent); keeps the half-hour
    // flag in step with its setting.
    void cacheSettingValue(const QString &key, const std::optional<QString> &value);
    // Empties the cache when the file behind it changes; a read or a write still under way then is not cached
    // when it ends, since it may belong to the file that went.
    void clearCache()
    {
        m_cache.clear();
        ++m_cacheGeneration;
    }
    bool halfHourPricing() const { return m_halfHourPricing; }
    void resetHalfHourPricing() { m_halfHourPricing = true; }

private:
    QCoro::Task<bool> booleanSetting(QString key, bool fallback);

    DatabaseProvider m_database;
    QHash<QString, QString> m_cache;
    quint64 m_cacheGeneration = 0;
    bool m_halfHourPricing = true;
};

} // namespace quorvel::app
