#pragma once

#include "app/data/stores/app_usage_store.h"
#include "engine/db/row.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace quorvel::engine {
class Preferences;
} // namespace quorvel::engine

namespace quorvel::app {

class DatabaseHelper;

// What the app-usage page shows, free of widgets: how the seconds the usage sampler booked divide among the tracked
// applications for a range of days, optionally for one client or one of its orders; the sampler's switch, mode and
// tracked list. Only the newest query is shown; results that come after the page closed are dropped.
class AdvancedStatisticsState : public QObject {
    Q_OBJECT
public:
    enum class Range { today, week, month, all };

    struct UsageRow {
        QString appName;
        qint64 seconds = 0;
        bool operator==(const UsageRow &) const = default;
    };

    struct Services {
        DatabaseHelper &database;
        engine::Preferences &preferences;
        // Writes the seconds the sampler still holds; awaited before every refresh and export.
        std::function<QCoro::Task<>()> flushSampler;
        // Tells the sampler its preferences changed; not awaited.
        std::function<void()> reloadSampler;
        // Today, for the ranges; unset: the clock's.
        std::function<QDate()> today;
    };

    static inline const QString kOtherApp = QStringLiteral("__other__");

    explicit AdvancedStatisticsState(Services services, QObject *parent = nullptr);

    // Reads the preferences (then refreshes) and the clients, without waiting for either.
    void start();
    QCoro::Task<> loadSettings();
    QCoro::Task<> loadClients();
    // Writes the sampler's pending seconds, then reads the usage again.
    QCoro::Task<> refreshNow();
    void reloadStats();

    bool isEnabled() const { return m_enabled; }
    bool isAllTime() const { return m_allTime; }
    QStringList trackedApps() const { return m_trackedApps; }
    Range range() const { return m_range; }
    std::optional<qint64> clientId() const { return m_clientId; }
    std::optional<qint64> orderId() const { return m_orderId; }
    const engine::Rows &clients() const { return m_clients; }
    const engine::Rows &orders() const { return m_orders; }
    // The rows of the newest query, largest first, none of zero seconds; none while it runs.
    QList<UsageRow> rows() const { return m_rows; }
    bool isLoading() const { return m_loading; }
    std::optional<QDateTime> lastDataTime() const { return m_lastDataTime; }

    void setRange(Range range);
    // Another client clears the order; the client's orders are read anew.
    void setClient(std::optional<qint64> clientId);
    void setOrder(std::optional<qint64> orderId);
    QCoro::Task<> loadOrdersForClient(std::optional<qint64> clientId);
    QCoro::Task<> setEnabled(bool enabled);
    QCoro::Task<> setAllTime(bool allTime);
    // The dialog's list, stored; the list shown is not read again.
    QCoro::Task<> setTrackedApps(QStringList entries);

    // Texts of the export.
    QCoro::Task<QString> rangeValueForExport();
    QString clientLabel() const;
    std::optional<QString> orderLabelForExport() const;
    static QString rangeLabel(Range range);

    // The days of a range (both ends at midnight), none for all time; weeks start on Monday.
    static std::optional<AppUsageStore::DateRange> resolveRange(Range range, const QDate &today);
    // The colour of the row at that place in the list.
    static QColor colorAt(int index);
    // The application's name, with the other applications' key in the language given.
    static QString displayAppName(const QString &appName, const QString &language);
    // "#12 Poster", the description alone, or "Order " and the id.
    static QString orderLabel(const engine::Row &order);
    // The id a tracked application's label has in the list, or none.
    std::optional<QString> bundleIdForAppName(const QString &appName) const;

signals:
    void changed();

private:
    QCoro::Task<> fetchStats();
    QCoro::Task<> loadLastDataTimestamp();
    std::optional<AppUsageStore::DateRange> currentRange() const;

    DatabaseHelper &m_database;
    engine::Preferences &m_preferences;
    std::function<QCoro::Task<>()> m_flushSampler;
    std::function<void()> m_reloadSampler;
    std::function<QDate()> m_today;

    bool m_enabled = false;
    bool m_allTime = true;
    QStringList m_trackedApps;
    Range m_range = Range::today;
    std::optional<qint64> m_clientId;
    std::optional<qint64> m_orderId;
    engine::Rows m_clients;
    engine::Rows m_orders;
    QList<UsageRow> m_rows;
    bool m_loading = false;
    int m_query = 0;
    std::optional<QDateTime> m_lastDataTime;
};

} // namespace quorvel::app
