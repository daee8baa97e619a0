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

#include <QDateTime>
#include <QDebug>

#include <qcoro/qcorosignal.h>

#include <algorithm>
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
    m_foreground.setChangeListener([this] { foregroundChanged(); });
    // The screens that change these keys need not tell the sampler: it follows them.
    connect(&m_preferences, &engine::Preferences::changed, this, [this](const QString &key) {
        if (key == keys::kAdvancedStatsEnabled || key == keys::kAdvancedStatsMode ||
            key == keys::kAdvancedStatsTrackedApps)
            reloadSettings();
    });
}

AdvancedStatsService::~AdvancedStatsService()
{
    m_foreground.setChangeListener(nullptr);
}

void AdvancedStatsService::initialize(TimerService &timer)
{
    countStandingSeconds();
    disconnect(m_timerConnection);
    m_timerService = &timer;
    m_timerConnection = connect(&timer, &TimerService::runStateChanged, this, [this] { timerRunStateChanged(); });
    loadPreferences();
    m_initialized = true;
    applyState();
}

void AdvancedStatsService::reloadSettings()
{
    // The seconds that have passed count under the preferences they passed under.
    countStandingSeconds();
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
        // What stands counts under the preferences and the timer as they are now.
        if (m_standing) {
            if (const std::optional<ActiveAppHelper::AppInfo> &kept = m_foreground.kept())
                m_standing = standingOf(*kept);
        }
        return;
    }
    stopTimers();
    if (!m_pending.isEmpty())
        runDetached(flushPending());
}

void AdvancedStatsService::startTimers()
{
    m_active = true;
    if (!m_sampleTimer && !m_standing)
        m_sampleTimer = m_timers.joinBeat(kSampleInterval, [this] { sampleTick(); });
    if (!m_flushTimer)
        m_flushTimer = m_timers.startPeriodic(kFlushInterval, [this] { runDetached(flushPending()); });
}

void AdvancedStatsService::stopTimers()
{
    m_active = false;
    m_sampleTimer.reset();
    m_flushTimer.reset();
    m_standing.reset();
    m_countedTo.reset();
}

void AdvancedStatsService::sampleTick()
{
    // A host slower than a second gets fewer samples, never a backlog of them.
    if (m_isSampling || !m_enabled)
        return;
    const std::chrono::microseconds now = m_timers.elapsed();
    // The first sample sets the seconds: one each second from it on.
    if (!m_countedTo)
        m_countedTo = now - kSampleInterval;
    // The host's last answer stands until the window in front changes: the second counts without asking.
    if (const std::optional<ActiveAppHelper::AppInfo> &kept = m_foreground.kept()) {
        const ActiveAppHelper::AppInfo app = *kept;
        record(app, now);
        stand(app);
        return;
    }
    m_isSampling = true;
    runDetached(sample(now));
}

QCoro::Task<> AdvancedStatsService::sample(std::chrono::microseconds askedAt)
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
        // The second asked about is not counted.
        if (m_countedTo)
            countSeconds(askedAt, std::nullopt);
        logFailure(QStringLiteral("sampling"), errorText(failure));
        co_return;
    }
    m_lastFailure.clear();
    record(app, askedAt);
    // The seconds that went by while the host was asked are not counted.
    const std::chrono::microseconds waited = m_timers.elapsed() - askedAt;
    if (m_countedTo && waited >= kSampleInterval)
        *m_countedTo += (waited / kSampleInterval) * kSampleInterval;
    if (const std::optional<ActiveAppHelper::AppInfo> &kept = m_foreground.kept())
        stand(*kept);
}

void AdvancedStatsService::record(const ActiveAppHelper::AppInfo &app, std::chrono::microseconds at)
{
    if (m_countedTo) {
        countSeconds(at, standingOf(app));
        return;
    }
    // Turned off while the host was asked: the sample counts alone.
    m_countedTo = at - kSampleInterval;
    countSeconds(at, standingOf(app));
    m_countedTo.reset();
}

AdvancedStatsService::Standing AdvancedStatsService::standingOf(const ActiveAppHelper::AppInfo &app) const
{
    const QString name = app.value(names::kAppNameKey);
    if (name.trimmed().isEmpty() || name == kUnknownApp)
        return std::nullopt;
    const std::optional<qint64> orderId = resolveOrderId();
    if (!orderId)
        return std::nullopt;
    const auto bundleId = app.constFind(names::kBundleIdKey);
    const QString counted =
        matchTrackedApp(m_trackedApps, name,
                        bundleId == app.constEnd() ? std::nullopt : std::optional<QString>(*bundleId))
            .value_or(kOtherApps);
    return std::make_pair(counted, *orderId);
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

void AdvancedStatsService::countSeconds(std::chrono::microseconds until, const Standing &standing)
{
    if (!m_countedTo || until < *m_countedTo + kSampleInterval)
        return;
    const qint64 seconds = (until - *m_countedTo) / kSampleInterval;
    const std::chrono::microseconds first = *m_countedTo + kSampleInterval;
    *m_countedTo += seconds * kSampleInterval;
    if (!standing)
        return;
    // Each second on the local day it fell on: the clock tells the time of `now`, the seconds lie before it.
    const std::chrono::microseconds now = m_timers.elapsed();
    QDateTime at = m_clock.now().toLocalTime().addMSecs(
        -std::chrono::duration_cast<std::chrono::milliseconds>(now - first).count());
    for (qint64 left = seconds; left > 0;) {
        const QDate day = at.date();
        const qint64 toNextDay = at.msecsTo(QDateTime(day.addDays(1), QTime(0, 0)));
        const qint64 onThisDay = std::min(left, std::max<qint64>(1, (toNextDay + 999) / 1000));
        m_pending[UsageKey{day.toString(Qt::ISODate), standing->first, standing->second}] += onThisDay;
        left -= onThisDay;
        at = at.addMSecs(onThisDay * 1000);
    }
}

void AdvancedStatsService::countStandingSeconds()
{
    if (m_standing)
        countSeconds(m_timers.elapsed(), *m_standing);
}

void AdvancedStatsService::stand(const ActiveAppHelper::AppInfo &app)
{
    // Off, or turned off and on again while the host was asked: the next second of the beat starts over.
    if (!m_active || !m_countedTo)
        return;
    // Until the host tells of another window in front, nothing is asked and nothing wakes the sampler each second.
    m_standing = standingOf(app);
    m_sampleTimer.reset();
}

void AdvancedStatsService::foregroundChanged()
{
    if (!m_standing)
        return;
    countSeconds(m_timers.elapsed(), *m_standing);
    m_standing.reset();
    // The new window is asked about at the next second of the beat.
    if (m_active && !m_sampleTimer)
        m_sampleTimer = m_timers.joinBeat(kSampleInterval, [this] { sampleTick(); });
}

void AdvancedStatsService::timerRunStateChanged()
{
    if (!m_standing)
        return;
    // The seconds so far count on the order they passed on; those to come on the order now.
    countSeconds(m_timers.elapsed(), *m_standing);
    if (const std::optional<ActiveAppHelper::AppInfo> &kept = m_foreground.kept())
        m_standing = standingOf(*kept);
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
    countStandingSeconds();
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
