#include "app/time/advanced_stats_service.h"

#include "app/core/detached_task.h"
#include "app/data/db/preference_keys.h"
#include "app/data/stores/app_usage_columns.h"
#include "app/data/stores/app_usage_store.h"
#include "app/time/timer_service.h"
#include "engine/channels/channel_names.h"
#include "engine/prefs/preferences.h"
#include "engine/time/clock.h"
#include "engine/time/timer_source.h"

#include <QDebug>

#include <qcoro/qcorosignal.h>

#include <exception>

namespace quorvel::app {

namespace {

namespace keys = preference_keys;
namespace names = engine::channel_names;

// The application in front as the host tells it: the watch's answer, else the name alone.
QCoro::Task<ActiveAppHelper::AppInfo> askForeground(QCoro::Task<std::optional<ActiveAppHelper::AppInfo>> info,
                                                    engine::BinaryMessenger *messenger)
{
    if (std::optional<ActiveAppHelper::AppInfo> app = co_await std::move(info))
        co_return *app;
    ActiveAppHelper::AppInfo app;
    app.insert(names::kAppNameKey, co_await ActiveAppHelper::getActiveAppName(*messenger));
    co_return app;
}

QString errorText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("an unknown error");
    }
}

} // namespace

AdvancedStatsService::AdvancedStatsService(AppUsageStore &store, engine::Preferences &preferences,
                                           engine::BinaryMessenger &messenger, engine::TimerSource *timers,
                                           const engine::Clock *clock, QObject *parent)
    : QObject(parent), m_store(store), m_preferences(preferences), m_messenger(messenger), m_foreground(messenger),
      m_timers(timers ? *timers : engine::TimerSource::instance()), m_clock(clock ? *clock : engine::Clock::instance())
{
    loadPreferences();
    // The screens that change these keys need not tell the sampler: it follows them.
    connect(&m_preferences, &engine::Preferences::changed, this, [this](const QString &key) {
        if (key == keys::kAdvancedStatsEnabled || key == keys::kAdvancedStatsMode ||
            key == keys::kAdvancedStatsTrackedApps)
            reloadSettings();
    });
}

AdvancedStatsService::~AdvancedStatsService() = default;

void AdvancedStatsService::initialize(TimerService &timer)
{
    m_timerService = &timer;
    loadPreferences();
    m_initialized = true;
    applyState();
}

void AdvancedStatsService::reloadSettings()
{
    loadPreferences();
    if (m_initialized)
        applyState();
}

QCoro::Task<> AdvancedStatsService::flushNow()
{
    return flushPending();
}

void AdvancedStatsService::loadPreferences()
{
    m_enabled = m_preferences.getBool(keys::kAdvancedStatsEnabled).value_or(false);
    m_mode = advancedStatsModeFromText(m_preferences.getString(keys::kAdvancedStatsMode).value_or(QString()));
    m_trackedApps.clear();
    for (const QString &text : m_preferences.getStringList(keys::kAdvancedStatsTrackedApps).value_or(QStringList()))
        m_trackedApps.append(TrackedUsageEntry::parse(text));
}

void AdvancedStatsService::applyState()
{
    if (m_enabled) {
        startTimers();
        return;
    }
    stopTimers();
    if (!m_pending.isEmpty())
        runDetached(flushPending());
}

void AdvancedStatsService::startTimers()
{
    if (!m_sampleTimer)
        m_sampleTimer = m_timers.joinBeat(kSampleInterval, [this] { sampleTick(); });
    if (!m_flushTimer)
        m_flushTimer = m_timers.startPeriodic(kFlushInterval, [this] { runDetached(flushPending()); });
}

void AdvancedStatsService::stopTimers()
{
    m_sampleTimer.reset();
    m_flushTimer.reset();
}

void AdvancedStatsService::sampleTick()
{
    // A host slower than a second gets fewer samples, never a backlog of them.
    if (m_isSampling || !m_enabled)
        return;
    // Until the window in front changes, the host's last answer stands: the second counts without asking.
    if (const std::optional<ActiveAppHelper::AppInfo> &kept = m_foreground.kept()) {
        record(*kept);
        return;
    }
    m_isSampling = true;
    runDetached(sample());
}

QCoro::Task<> AdvancedStatsService::sample()
{
    QPointer<AdvancedStatsService> self(this);
    ActiveAppHelper::AppInfo app;
    std::exception_ptr failure;
    try {
        app = co_await askForeground(m_foreground.current(), &m_messenger);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_isSampling = false;
    if (failure) {
        logFailure(QStringLiteral("sampling"), errorText(failure));
        co_return;
    }
    m_lastFailure.clear();
    record(app);
}

void AdvancedStatsService::record(const ActiveAppHelper::AppInfo &app)
{
    const QString name = app.value(names::kAppNameKey);
    if (name.trimmed().isEmpty() || name == kUnknownApp)
        return;
    const std::optional<qint64> orderId = resolveOrderId();
    if (!orderId)
        return;
    const auto bundleId = app.constFind(names::kBundleIdKey);
    const QString counted =
        matchTrackedApp(m_trackedApps, name,
                        bundleId == app.constEnd() ? std::nullopt : std::optional<QString>(*bundleId))
            .value_or(kOtherApps);
    const QString date = m_clock.now().toLocalTime().date().toString(Qt::ISODate);
    m_pending[UsageKey{date, counted, *orderId}] += 1;
}

std::optional<qint64> AdvancedStatsService::resolveOrderId() const
{
    if (!m_timerService)
        return std::nullopt;
    if (m_timerService->activeSessionId() && m_timerService->isRunning())
        return m_timerService->activeSessionOrderId().value_or(app_usage_columns::kNoOrder);
    if (m_mode == AdvancedStatsMode::OrdersOnly)
        return std::nullopt;
    return app_usage_columns::kNoOrder;
}

QCoro::Task<> AdvancedStatsService::flushPending()
{
    QPointer<AdvancedStatsService> self(this);
    if (m_isFlushing) {
        // Two writes asked for together write once; the second returns when the first has landed.
        auto finished = qCoro(this, &AdvancedStatsService::flushFinished);
        co_await std::move(finished);
        co_return;
    }
    if (m_pending.isEmpty())
        co_return;
    m_isFlushing = true;
    // Seconds sampled from now on start new counters while this batch is written.
    const Counters batch = takePending();
    const QList<AppUsageDelta> deltas = deltasOf(batch);
    AppUsageStore *store = &m_store;
    std::exception_ptr failure;
    try {
        co_await store->upsertAppUsageDeltas(deltas);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // The batch lands whole or not at all, so a failed one is counted again, never lost.
    if (failure) {
        mergeBack(batch);
        logFailure(QStringLiteral("writing the usage"), errorText(failure));
    } else {
        m_lastFailure.clear();
    }
    m_isFlushing = false;
    emit flushFinished();
}

AdvancedStatsService::Counters AdvancedStatsService::takePending()
{
    Counters batch;
    batch.swap(m_pending);
    return batch;
}

QList<AppUsageDelta> AdvancedStatsService::deltasOf(const Counters &counters) const
{
    const QString updatedAt = m_clock.now().toLocalTime().toString(Qt::ISODateWithMs);
    QList<AppUsageDelta> deltas;
    deltas.reserve(counters.size());
    for (auto it = counters.constBegin(); it != counters.constEnd(); ++it) {
        AppUsageDelta delta;
        delta.day = it.key().date;
        delta.appName = it.key().appName;
        delta.orderId = it.key().orderId;
        delta.seconds = it.value();
        delta.updatedAt = updatedAt;
        deltas.append(delta);
    }
    return deltas;
}

void AdvancedStatsService::mergeBack(const Counters &counters)
{
    for (auto it = counters.constBegin(); it != counters.constEnd(); ++it)
        m_pending[it.key()] += it.value();
}

void AdvancedStatsService::logFailure(const QString &what, const QString &error)
{
    // A host or a database that keeps failing is told once, not every second.
    const QString line = what + QStringLiteral(" failed: ") + error;
    if (line == m_lastFailure)
        return;
    m_lastFailure = line;
    qDebug().noquote() << QStringLiteral("[AdvancedStatsService] ") + line;
}

} // namespace quorvel::app
