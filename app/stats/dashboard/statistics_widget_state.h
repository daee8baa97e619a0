#pragma once

#include "app/stats/dashboard/statistics_panel_rules.h"
#include "engine/db/row.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace quorvel::engine {
class Preferences;
}

namespace quorvel::app {

class BottomSheetNotifier;
class DatabaseHelper;
class OrderNavigationNotifier;

// What the statistics panel holds, free of widgets: the period of each figure, the figures of the last load, the
// revenue and client modes, anonymous mode, the badges setting, the panel tile's mode and the clients' ratings
// read so far. A new panel starts afresh; only anonymous mode and the tile's mode are kept, in the preferences.
class StatisticsWidgetState : public QObject {
    Q_OBJECT
public:
    // Where the figures come from; sourcesOf gives the data layer's.
    struct Sources {
        std::function<QCoro::Task<QVariantMap>(QString period)> statistics;
        std::function<QCoro::Task<int>()> notIncludedOrdersCount;
        std::function<QCoro::Task<double>(qint64 clientId)> clientAverageRating;
        // A settings value; throws when there is none.
        std::function<QCoro::Task<std::optional<QString>>(QString key)> setting;
        std::function<QCoro::Task<engine::Rows>()> clients;
    };
    static Sources sourcesOf(DatabaseHelper &database);

    // The figures whose periods the panel steps, in the order they are loaded.
    static const QStringList &dataKeys();

    StatisticsWidgetState(Sources sources, engine::Preferences &preferences, BottomSheetNotifier *bottomSheet,
                          OrderNavigationNotifier *navigation, QObject *parent = nullptr);
    ~StatisticsWidgetState() override;

    // What a new panel does: the first load, anonymous mode, the badges setting and the tile's mode.
    void start();

    QString period(const QString &dataKey) const { return m_periods.value(dataKey); }
    const QVariantMap &figures() const { return m_figures; }
    // Whether the first load has ended (with figures, or failed and showing none).
    bool isLoaded() const { return m_loaded; }
    int loadsStarted() const { return m_loadsStarted; }
    statistics_panel_rules::RevenueMode revenueMode() const { return m_revenueMode; }
    int clientMode() const { return m_clientMode; }
    bool isAnonymous() const { return m_anonymous; }
    bool showsBadges() const { return m_badges; }
    int panelMode() const { return m_panelMode; }

    // The rating read for the client, if it was.
    std::optional<double> cachedRating(qint64 clientId) const;
    // The client's average rating, from the ratings read so far or read now and kept; throws when the read fails.
    QCoro::Task<double> fetchClientRating(qint64 clientId);

    // Steps the period of the figure and loads every figure again.
    void onIntervalChanged(const QString &dataKey);
    void toggleRevenueType();
    // Most frequent client, most profitable client, new clients; then loads every figure again.
    void toggleMostFrequentClient();
    void toggleAnonymousMode();
    // The next view of the panel tile, stored.
    void cycleCalendarMode();
    // The orders screen on the unsettled orders of the client last chosen there, or of the first client.
    QCoro::Task<> openNotIncludedOrders();

    // One load of every figure; the figures change when it has read them all.
    QCoro::Task<> loadStatistics();

signals:
    // The figures of a load arrived (or the first load failed).
    void figuresChanged();
    // A period, the revenue or client mode, the badges or the tile's mode changed.
    void modesChanged();
    void anonymousChanged(bool anonymous);

private:
    QCoro::Task<> loadBadgeSettings();
    void refreshStatistics();
    void setAnonymous(bool anonymous);

    Sources m_sources;
    engine::Preferences &m_preferences;
    BottomSheetNotifier *m_bottomSheet;
    OrderNavigationNotifier *m_navigation;
    QHash<QString, QString> m_periods;
    int m_clientMode = 0;
    statistics_panel_rules::RevenueMode m_revenueMode = statistics_panel_rules::RevenueMode::percent;
    bool m_anonymous = false;
    QVariantMap m_figures;
    QHash<qint64, double> m_ratings;
    bool m_badges = false;
    int m_panelMode = statistics_panel_rules::kCalendarMode;
    bool m_loaded = false;
    int m_loadsStarted = 0;
};

} // namespace quorvel::app
