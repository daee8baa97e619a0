#include "app/stats/advanced/advanced_statistics_state.h"

#include "app/core/detached_task.h"
#include "app/core/unicode_text.h"
#include "app/data/db/database_helper.h"
#include "app/data/db/date_format_preferences.h"
#include "app/data/db/preference_keys.h"
#include "app/data/stores/client_columns.h"
#include "app/data/stores/order_columns.h"
#include "app/l10n/s.h"
#include "app/stats/advanced/tracked_app_entries.h"
#include "engine/prefs/preferences.h"
#include "engine/time/clock.h"

#include <QPointer>

#include <algorithm>
#include <array>

namespace quorvel::app {

namespace {

const QString kAllTimeMode = QStringLiteral("all_time");
const QString kOrdersOnlyMode = QStringLiteral("orders_only");

} // namespace

AdvancedStatisticsState::AdvancedStatisticsState(Services services, QObject *parent)
    : QObject(parent), m_database(services.database), m_preferences(services.preferences),
      m_flushSampler(std::move(services.flushSampler)), m_reloadSampler(std::move(services.reloadSampler)),
      m_today(std::move(services.today))
{
    if (!m_today)
        m_today = [] { return engine::Clock::instance().now().toLocalTime().date(); };
}

void AdvancedStatisticsState::start()
{
    runDetached(loadSettings());
    runDetached(loadClients());
}

QCoro::Task<> AdvancedStatisticsState::loadSettings()
{
    m_enabled = m_preferences.getBool(preference_keys::kAdvancedStatsEnabled).value_or(false);
    m_allTime = m_preferences.getString(preference_keys::kAdvancedStatsMode) != kOrdersOnlyMode;
    m_trackedApps = m_preferences.getStringList(preference_keys::kAdvancedStatsTrackedApps).value_or(QStringList());
    emit changed();
    co_await refreshNow();
}

QCoro::Task<> AdvancedStatisticsState::loadClients()
{
    QPointer<AdvancedStatisticsState> self(this);
    ClientStore &clients = m_database.clients();
    const engine::Rows rows = co_await clients.getClients();
    if (!self)
        co_return;
    m_clients = rows;
    emit changed();
}

QCoro::Task<> AdvancedStatisticsState::refreshNow()
{
    QPointer<AdvancedStatisticsState> self(this);
    const std::function<QCoro::Task<>()> flush = m_flushSampler;
    if (flush)
        co_await flush();
    if (self)
        reloadStats();
}

void AdvancedStatisticsState::reloadStats()
{
    ++m_query;
    if (!m_enabled) {
        m_rows.clear();
        m_loading = false;
        m_lastDataTime.reset();
        emit changed();
        return;
    }
    m_loading = true;
    m_rows.clear();
    emit changed();
    runDetached(fetchStats());
    runDetached(loadLastDataTimestamp());
}

std::optional<AppUsageStore::DateRange> AdvancedStatisticsState::currentRange() const
{
    return resolveRange(m_range, m_today());
}

QCoro::Task<> AdvancedStatisticsState::fetchStats()
{
    QPointer<AdvancedStatisticsState> self(this);
    const int query = m_query;
    AppUsageStore &usage = m_database.appUsage();
    QList<UsageRow> rows;
    try {
        const engine::Rows found = co_await usage.getAppUsageSummary(m_clientId, m_orderId, currentRange());
        for (const engine::Row &row : found) {
            const QVariant name = row.value(QStringLiteral("app_name"));
            const qint64 seconds = row.value(QStringLiteral("total_seconds")).toLongLong();
            if (seconds > 0)
                rows.append({name.isNull() ? QStringLiteral("Unknown") : name.toString(), seconds});
        }
    } catch (const std::exception &error) {
        qWarning("[AdvancedStatistics] The usage could not be read: %s", error.what());
        rows.clear();
    }
    if (!self || query != m_query)
        co_return;
    // The other applications come last, where the ring draws them: with the applications too small for a slice.
    std::stable_partition(rows.begin(), rows.end(), [](const UsageRow &row) { return row.appName != kOtherApp; });
    m_rows = rows;
    m_loading = false;
    emit changed();
}

QCoro::Task<> AdvancedStatisticsState::loadLastDataTimestamp()
{
    QPointer<AdvancedStatisticsState> self(this);
    const int query = m_query;
    AppUsageStore &usage = m_database.appUsage();
    const std::optional<QDateTime> latest =
        co_await usage.getLatestAppUsageTimestamp(m_clientId, m_orderId, currentRange());
    if (!self || query != m_query)
        co_return;
    m_lastDataTime = latest;
    emit changed();
}

void AdvancedStatisticsState::setRange(Range range)
{
    m_range = range;
    reloadStats();
}

void AdvancedStatisticsState::setClient(std::optional<qint64> clientId)
{
    m_clientId = clientId;
    m_orderId.reset();
    runDetached(loadOrdersForClient(clientId));
    reloadStats();
}

void AdvancedStatisticsState::setOrder(std::optional<qint64> orderId)
{
    m_orderId = orderId;
    reloadStats();
}

QCoro::Task<> AdvancedStatisticsState::loadOrdersForClient(std::optional<qint64> clientId)
{
    QPointer<AdvancedStatisticsState> self(this);
    if (!clientId) {
        m_orders.clear();
        m_orderId.reset();
        emit changed();
        co_return;
    }
    OrderQueries &queries = m_database.orderQueries();
    const engine::Rows orders = co_await queries.getOrdersForClient(*clientId);
    if (!self || m_clientId != clientId)
        co_return;
    m_orders = orders;
    m_orderId.reset();
    emit changed();
}

QCoro::Task<> AdvancedStatisticsState::setEnabled(bool enabled)
{
    m_preferences.setBool(preference_keys::kAdvancedStatsEnabled, enabled);
    if (m_reloadSampler)
        m_reloadSampler();
    m_enabled = enabled;
    reloadStats();
    co_return;
}

QCoro::Task<> AdvancedStatisticsState::setAllTime(bool allTime)
{
    m_preferences.setString(preference_keys::kAdvancedStatsMode, allTime ? kAllTimeMode : kOrdersOnlyMode);
    if (m_reloadSampler)
        m_reloadSampler();
    m_allTime = allTime;
    reloadStats();
    co_return;
}

QCoro::Task<> AdvancedStatisticsState::setTrackedApps(QStringList entries)
{
    QPointer<AdvancedStatisticsState> self(this);
    engine::Preferences &preferences = m_preferences;
    const std::function<void()> reload = m_reloadSampler;
    m_trackedApps = entries;
    emit changed();
    preferences.setStringList(preference_keys::kAdvancedStatsTrackedApps, entries);
    co_await preferences.flush();
    if (reload)
        reload();
}

QString AdvancedStatisticsState::rangeLabel(Range range)
{
    const S s = S::current();
    switch (range) {
    case Range::today:
        return s.advanced_stats_range_today();
    case Range::week:
        return s.advanced_stats_range_week();
    case Range::month:
        return s.advanced_stats_range_month();
    case Range::all:
        return s.advanced_stats_range_all();
    }
    return QString();
}

QCoro::Task<QString> AdvancedStatisticsState::rangeValueForExport()
{
    DateFormatPreferences &formats = DateFormatPreferences::instance();
    co_await formats.initialize();
    std::optional<AppUsageStore::DateRange> range = currentRange();
    const Range kind = m_range;
    if (kind == Range::all) {
        AppUsageStore &usage = m_database.appUsage();
        range = co_await usage.getAppUsageDateRange(m_clientId, m_orderId);
    }
    if (!range)
        co_return rangeLabel(kind);
    const QString start = formats.format(range->start, DatePatternStyle::date);
    const QString end = formats.format(range->end, DatePatternStyle::date);
    co_return start == end ? start : start + QStringLiteral(" - ") + end;
}

QString AdvancedStatisticsState::clientLabel() const
{
    const S s = S::current();
    if (!m_clientId)
        return s.advanced_stats_client_all();
    for (const engine::Row &client : m_clients) {
        if (client.value(QStringLiteral("id")).toLongLong() != *m_clientId)
            continue;
        const QVariant name = client.value(client_columns::kName);
        return name.isNull() ? s.advanced_stats_client_unknown() : name.toString();
    }
    return s.advanced_stats_client_unknown();
}

std::optional<QString> AdvancedStatisticsState::orderLabelForExport() const
{
    if (!m_clientId)
        return std::nullopt;
    const S s = S::current();
    if (!m_orderId)
        return s.advanced_stats_order_all();
    for (const engine::Row &order : m_orders)
        if (order.value(QStringLiteral("id")).toLongLong() == *m_orderId)
            return orderLabel(order);
    return s.advanced_stats_order_fallback(QString::number(*m_orderId));
}

std::optional<AppUsageStore::DateRange> AdvancedStatisticsState::resolveRange(Range range, const QDate &today)
{
    const QDateTime end(today, QTime(0, 0));
    switch (range) {
    case Range::today:
        return AppUsageStore::DateRange{end, end};
    case Range::week:
        return AppUsageStore::DateRange{QDateTime(today.addDays(1 - today.dayOfWeek()), QTime(0, 0)), end};
    case Range::month:
        return AppUsageStore::DateRange{QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0)), end};
    case Range::all:
        return std::nullopt;
    }
    return std::nullopt;
}

QColor AdvancedStatisticsState::colorAt(int index)
{
    static const std::array<QRgb, 24> kPalette{0xFF9C27B0, 0xFF03A9F4, 0xFFFF9800, 0xFF4CAF50, 0xFFF44336, 0xFF3F51B5,
                                               0xFF8BC34A, 0xFF00BCD4, 0xFFE91E63, 0xFF607D8B, 0xFF795548, 0xFFCDDC39,
                                               0xFFFF5722, 0xFF009688, 0xFF8E24AA, 0xFF3949AB, 0xFF1E88E5, 0xFF039BE5,
                                               0xFF00897B, 0xFF43A047, 0xFFFDD835, 0xFFFB8C00, 0xFF6D4C41, 0xFF546E7A};
    return QColor::fromRgba(kPalette[std::size_t(index) % kPalette.size()]);
}

QString AdvancedStatisticsState::displayAppName(const QString &appName, const QString &language)
{
    if (appName != kOtherApp)
        return appName;
    if (language == QLatin1String("pl"))
        return QStringLiteral("Inne");
    if (language == QLatin1String("es"))
        return QStringLiteral("Otros");
    if (language == QLatin1String("de"))
        return QStringLiteral("Andere");
    if (language == QLatin1String("fr"))
        return QStringLiteral("Autres");
    return QStringLiteral("Other");
}

QString AdvancedStatisticsState::orderLabel(const engine::Row &order)
{
    const QVariant number = order.value(order_columns::kNumber);
    const QString description = order.value(order_columns::kDescription).toString();
    const QString numberText = number.isNull() ? QString() : number.toString();
    // The number and the description are the user's: each isolated inside the label (UnicodeText::shownIsolated).
    if (!numberText.isEmpty())
        return (QStringLiteral("#") + UnicodeText::shownIsolated(numberText) + QLatin1Char(' ') +
                UnicodeText::shownIsolated(description))
            .trimmed();
    if (!description.isEmpty())
        return description;
    return S::current().advanced_stats_order_fallback(order.value(QStringLiteral("id")).toString());
}

std::optional<QString> AdvancedStatisticsState::bundleIdForAppName(const QString &appName) const
{
    const QString wanted = appName.toLower();
    for (const QString &entry : m_trackedApps)
        if (tracked_app_entries::trackedAppLabel(entry).toLower() == wanted)
            return tracked_app_entries::trackedBundleId(entry);
    return std::nullopt;
}

} // namespace quorvel::app
