#include "app/data/db/settings_store.h"

#include "app/data/db/settings_keys.h"
#include "app/data/db/table_names.h"
#include "app/data/stores/user_columns.h"

namespace quorvel::app {

namespace {
const QString kKey = QStringLiteral("key");
const QString kValue = QStringLiteral("value");
const QString kTrue = QStringLiteral("true");
const QString kFalse = QStringLiteral("false");

// The rows of one key, first row first (the table may hold a key twice).
engine::QueryOptions rowsOfKey(const QString &key)
{
    engine::QueryOptions options;
    options.where = QStringLiteral("key = ?");
    options.whereArgs = {key};
    options.orderBy = QStringLiteral("id");
    return options;
}

// Rows are built outside the coroutines: GCC 12 miscompiles brace lists inside coroutine bodies.
// A null text would be bound as SQL NULL, which the value column refuses: it is stored as "".
QVariant text(const QString &value)
{
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

engine::Row settingRow(const QString &key, const QString &value)
{
    return {{kKey, key}, {kValue, text(value)}};
}

engine::Row valueRow(const QString &value)
{
    return {{kValue, text(value)}};
}

void writeSetting(engine::SqlExecutor &sql, const QString &key, const QString &value)
{
    if (sql.query(tables::kSettings, rowsOfKey(key)).isEmpty())
        sql.insert(tables::kSettings, settingRow(key, value));
    else
        sql.update(tables::kSettings, valueRow(value), QStringLiteral("key = ?"), QVariantList() << key);
}

engine::Row userRow(const QString &companyName, const QString &address, const QString &nip, const QString &logoPath,
                    double monthlyRevenueGoal)
{
    // The company name may not be NULL: a name never given is stored empty.
    return {{user_columns::kCompanyName, text(companyName)},
            {user_columns::kAddress, address},
            {user_columns::kNip, nip},
            {user_columns::kLogoPath, logoPath},
            {user_columns::kMonthlyRevenueGoal, monthlyRevenueGoal}};
}
} // namespace

SettingsStore::SettingsStore(DatabaseProvider database) : m_database(std::move(database)) {}

QCoro::Task<std::optional<QString>> SettingsStore::getSetting(QString key, bool throwOnMissing)
{
    const auto cached = m_cache.constFind(key);
    if (cached != m_cache.constEnd())
        co_return *cached;
    const quint64 generation = m_cacheGeneration;
    auto db = co_await m_database();
    const engine::Rows rows = co_await db->query(tables::kSettings, rowsOfKey(key));
    if (!rows.isEmpty()) {
        const QString value = rows.first().value(kValue).toString();
        if (generation == m_cacheGeneration)
            cacheSettingValue(key, value);
        co_return value;
    }
    if (throwOnMissing)
        throw SettingNotFound(key);
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> SettingsStore::getSettingSafe(QString key)
{
    co_return co_await getSetting(std::move(key), false);
}

QCoro::Task<> SettingsStore::insertOrUpdateSetting(QString key, QString value)
{
    const quint64 generation = m_cacheGeneration;
    auto db = co_await m_database();
    // The look and the write are one transaction: two first writes of a key that overlap would otherwise both find
    // no row and insert one each, and a later start would read the older value.
    const auto write = [key, value](engine::SqlExecutor &sql) { writeSetting(sql, key, value); };
    co_await db->transaction(write);
    if (generation == m_cacheGeneration)
        cacheSettingValue(key, value);
}

void SettingsStore::cacheSettingValue(const QString &key, const std::optional<QString> &value)
{
    if (!value) {
        m_cache.remove(key);
        return;
    }
    m_cache.insert(key, *value);
    if (key == settings_keys::kUseHalfHourPricing)
        m_halfHourPricing = value->toLower() == kTrue;
}

QCoro::Task<bool> SettingsStore::booleanSetting(QString key, bool fallback)
{
    const std::optional<QString> value = co_await getSettingSafe(key);
    if (value)
        co_return value->toLower() == kTrue;
    co_await insertOrUpdateSetting(key, fallback ? kTrue : kFalse);
    co_return fallback;
}

QCoro::Task<bool> SettingsStore::shouldOpenFolderAfterOrderCreation()
{
    co_return co_await booleanSetting(settings_keys::kOpenFolderAfterOrderCreation, true);
}

QCoro::Task<bool> SettingsStore::shouldCopyOrderConfirmationText()
{
    co_return co_await booleanSetting(settings_keys::kCopyOrderConfirmationText, false);
}

QCoro::Task<bool> SettingsStore::getUseHalfHourPricing()
{
    // Reading or writing the setting through the cache also sets the half-hour flag.
    co_return co_await booleanSetting(settings_keys::kUseHalfHourPricing, true);
}

QCoro::Task<std::optional<engine::Row>> SettingsStore::getUser()
{
    auto db = co_await m_database();
    engine::QueryOptions firstRow;
    firstRow.orderBy = user_columns::kId;
    firstRow.limit = 1;
    const engine::Rows rows = co_await db->query(tables::kUser, firstRow);
    if (rows.isEmpty())
        co_return std::nullopt;
    co_return rows.first();
}

QCoro::Task<> SettingsStore::insertOrUpdateUser(QString companyName, QString address, QString nip, QString logoPath,
                                                double monthlyRevenueGoal)
{
    const engine::Row values = userRow(companyName, address, nip, logoPath, monthlyRevenueGoal);
    auto db = co_await m_database();
    const std::optional<engine::Row> first = co_await getUser();
    if (first)
        co_await db->update(tables::kUser, values, QStringLiteral("id = ?"),
                            QVariantList() << first->value(user_columns::kId));
    else
        co_await db->insert(tables::kUser, values);
}

} // namespace quorvel::app
