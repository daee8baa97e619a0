#include "app/stats/dashboard/statistics_widget_state.h"

#include "app/core/detached_task.h"
#include "app/data/db/database_helper.h"
#include "app/data/db/preference_keys.h"
#include "app/data/db/settings_keys.h"
#include "app/data/stores/statistics_keys.h"
#include "app/orders/command_center/anonymous_mode_controller.h"
#include "app/orders/order_navigation_notifier.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/ui/state/flag_notifier.h"
#include "engine/prefs/preferences.h"

#include <QPointer>

#include <exception>

namespace quorvel::app {

namespace keys = statistics_keys;
namespace rules = statistics_panel_rules;

namespace {

// Every figure's first period: this month, but the late orders of this week.
QHash<QString, QString> initialPeriods()
{
    QHash<QString, QString> periods;
    for (const QString &key : StatisticsWidgetState::dataKeys())
        periods.insert(key, keys::kCurrentMonth);
    periods.insert(rules::kLateOrders, keys::kCurrentWeek);
    return periods;
}

} // namespace

StatisticsWidgetState::Sources StatisticsWidgetState::sourcesOf(DatabaseHelper &database)
{
    DatabaseHelper *db = &database;
    Sources sources;
    sources.statistics = [db](QString period) { return db->statistics().getStatistics(std::move(period)); };
    sources.notIncludedOrdersCount = [db] { return db->statistics().getNotIncludedOrdersCount(); };
    sources.clientAverageRating = [db](qint64 clientId) { return db->clients().getClientAverageRating(clientId); };
    sources.setting = [db](QString key) { return db->settings().getSetting(std::move(key)); };
    sources.clients = [db] { return db->clients().getClients(); };
    return sources;
}

const QStringList &StatisticsWidgetState::dataKeys()
{
    static const QStringList keysInOrder{
        keys::kNewOrders,          keys::kNewClients,           keys::kAverageOrderValue,
        keys::kMostFrequentClient, keys::kMostProfitableClient, rules::kRevenueChart,
        keys::kRevenuePercent,     rules::kLateOrders};
    return keysInOrder;
}

StatisticsWidgetState::StatisticsWidgetState(Sources sources, engine::Preferences &preferences,
                                             BottomSheetNotifier *bottomSheet, OrderNavigationNotifier *navigation,
                                             QObject *parent)
    : QObject(parent), m_sources(std::move(sources)), m_preferences(preferences), m_bottomSheet(bottomSheet),
      m_navigation(navigation), m_periods(initialPeriods())
{
}

StatisticsWidgetState::~StatisticsWidgetState() = default;

void StatisticsWidgetState::start()
{
    refreshStatistics();
    // Anonymous mode as stored, told to every panel that shows figures.
    const bool anonymous = m_preferences.getBool(preference_keys::kAnonymousMode).value_or(false);
    AnonymousModeController::notifier().setValue(anonymous);
    setAnonymous(anonymous);
    runDetached(loadBadgeSettings());
    m_panelMode = rules::panelModeFrom(m_preferences);
    // The command center switches the same mode while this panel is shown.
    connect(&AnonymousModeController::notifier(), &ChangeNotifier::changed, this,
            [this] { setAnonymous(AnonymousModeController::notifier().value()); });
}

std::optional<double> StatisticsWidgetState::cachedRating(qint64 clientId) const
{
    const auto found = m_ratings.constFind(clientId);
    return found == m_ratings.constEnd() ? std::nullopt : std::optional(*found);
}

QCoro::Task<double> StatisticsWidgetState::fetchClientRating(qint64 clientId)
{
    if (const std::optional<double> cached = cachedRating(clientId))
        co_return *cached;
    QPointer<StatisticsWidgetState> self(this);
    const double rating = co_await m_sources.clientAverageRating(clientId);
    if (self)
        m_ratings.insert(clientId, rating);
    co_return rating;
}

void StatisticsWidgetState::onIntervalChanged(const QString &dataKey)
{
    const auto period = m_periods.find(dataKey);
    if (period != m_periods.end()) {
        *period = rules::nextInterval(*period, dataKey);
        emit modesChanged();
    }
    refreshStatistics();
}

void StatisticsWidgetState::toggleRevenueType()
{
    m_revenueMode =
        m_revenueMode == rules::RevenueMode::percent ? rules::RevenueMode::amount : rules::RevenueMode::percent;
    emit modesChanged();
}

void StatisticsWidgetState::toggleMostFrequentClient()
{
    m_clientMode = rules::nextClientMode(m_clientMode);
    emit modesChanged();
    refreshStatistics();
}

void StatisticsWidgetState::toggleAnonymousMode()
{
    const bool anonymous = !m_anonymous;
    AnonymousModeController::notifier().setValue(anonymous);
    setAnonymous(anonymous);
    m_preferences.setBool(preference_keys::kAnonymousMode, anonymous);
}

void StatisticsWidgetState::setAnonymous(bool anonymous)
{
    if (anonymous == m_anonymous)
        return;
    m_anonymous = anonymous;
    emit anonymousChanged(anonymous);
}

void StatisticsWidgetState::cycleCalendarMode()
{
    m_panelMode = rules::nextPanelMode(m_panelMode);
    emit modesChanged();
    m_preferences.setInt(preference_keys::kCalendarViewMode, m_panelMode);
}

QCoro::Task<> StatisticsWidgetState::openNotIncludedOrders()
{
    QPointer<StatisticsWidgetState> self(this);
    std::optional<qint64> clientId;
    if (const std::optional<int> selected = m_preferences.getInt(preference_keys::kSelectedClientId)) {
        clientId = *selected;
    } else {
        const engine::Rows clients = co_await m_sources.clients();
        if (!clients.isEmpty())
            clientId = clients.first().value(QStringLiteral("id")).toLongLong();
    }
    if (!clientId || !self)
        co_return;
    if (m_navigation) {
        OrderNavigationRequest request;
        request.clientId = int(*clientId);
        request.showInList = true;
        request.onlyNotInStatement = true;
        m_navigation->setRequest(request);
    }
    if (m_bottomSheet)
        m_bottomSheet->openBottomSheetWithIndex(BottomSheetNotifier::kOrders);
}

void StatisticsWidgetState::refreshStatistics()
{
    runDetached(loadStatistics());
}

QCoro::Task<> StatisticsWidgetState::loadStatistics()
{
    QPointer<StatisticsWidgetState> self(this);
    ++m_loadsStarted;
    // The periods as they stand when the load starts, in the order they are read; the previous month only while the
    // chart shows this month.
    const bool comparison = m_periods.value(rules::kRevenueChart) == keys::kCurrentMonth;
    QStringList asked;
    for (const QString &dataKey : dataKeys()) {
        asked.append(m_periods.value(dataKey));
        if (dataKey == rules::kRevenueChart && comparison)
            asked.append(keys::kPreviousMonth);
    }
    // Figure, the data key whose answer holds it, and the value stored when the answer lacks it.
    struct Taken {
        QString figure;
        QString from;
        QVariant absent;
    };
    const QList<Taken> taken{{keys::kNewOrders, keys::kNewOrders, {}},
                             {keys::kAverageOrderValue, keys::kAverageOrderValue, {}},
                             {keys::kMostFrequentClient, keys::kMostFrequentClient, {}},
                             {keys::kMostFrequentClientId, keys::kMostFrequentClient, {}},
                             {keys::kMostProfitableClient, keys::kMostProfitableClient, {}},
                             {keys::kMostProfitableClientId, keys::kMostProfitableClient, {}},
                             {keys::kNewClients, keys::kNewClients, 0},
                             {keys::kRevenuePercent, keys::kRevenuePercent, 0.0},
                             {keys::kRevenueAmount, keys::kRevenuePercent, 0.0},
                             {keys::kLateOrdersCount, rules::kLateOrders, 0}};
    // Figures of the same period share one reading of it: a new panel reads this month once, not seven times.
    QHash<QString, QVariantMap> read;
    QList<QVariantMap> answers;
    int notIncluded = 0;
    try {
        for (const QString &period : std::as_const(asked)) {
            if (!read.contains(period)) {
                read.insert(period, co_await m_sources.statistics(period));
                if (!self)
                    co_return;
            }
            answers.append(read.value(period));
        }
        notIncluded = co_await m_sources.notIncludedOrdersCount();
    } catch (const std::exception &error) {
        qWarning("[StatisticsWidget] The figures were not loaded: %s", error.what());
        if (self && !m_loaded) {
            m_loaded = true;
            emit figuresChanged();
        }
        co_return;
    }
    if (!self)
        co_return;
    // The answers in the order of dataKeys(), the previous month's apart.
    QHash<QString, QVariantMap> byKey;
    QVariantMap previousMonth;
    qsizetype next = 0;
    for (const QString &dataKey : dataKeys()) {
        byKey.insert(dataKey, answers.at(next++));
        if (dataKey == rules::kRevenueChart && comparison)
            previousMonth = answers.at(next++);
    }
    QVariantMap figures;
    for (const Taken &entry : taken)
        figures.insert(entry.figure, byKey.value(entry.from).value(entry.figure, entry.absent));
    figures.insert(keys::kRevenue, byKey.value(rules::kRevenueChart).value(keys::kRevenue));
    figures.insert(rules::kRevenuePreviousMonth, previousMonth.value(keys::kRevenue, QVariantList()));
    figures.insert(rules::kNotIncludedOrdersCount, notIncluded);
    m_figures = figures;
    m_loaded = true;
    emit figuresChanged();
}

QCoro::Task<> StatisticsWidgetState::loadBadgeSettings()
{
    QPointer<StatisticsWidgetState> self(this);
    bool badges = false;
    try {
        const std::optional<QString> value = co_await m_sources.setting(settings_keys::kShowBadges);
        badges = value == QStringLiteral("true");
    } catch (const std::exception &) {
        // No value, or none that reads: the badges stay off.
    }
    if (!self || badges == m_badges)
        co_return;
    m_badges = badges;
    emit modesChanged();
}

} // namespace quorvel::app
