#pragma once

#include "app/data/stores/app_usage_delta.h"
#include "app/platform/active_app_helper.h"
#include "app/platform/active_app_watch.h"
#include "app/time/advanced_stats_mode.h"
#include "app/time/tracked_usage_entry.h"
#include "engine/channels/binary_messenger.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

namespace quorvel::engine {
class Clock;
class PeriodicTimer;
class Preferences;
class TimerSource;
} // namespace quorvel::engine

namespace quorvel::app {

class AppUsageStore;
class TimerService;

// Measures how long each application is in front. While its preference is on it counts a second each second, from its
// first sample on, under the day, the application in front and the order whose session runs on the timer; every three
// minutes it adds the counters to the stored usage. Tracked applications count under their own names, all others
// together under "__other__". A change of its preferences takes effect at once; turning it off writes what was counted.
// Counters that could not be written stay counted and go with the next write.
//
// The application in front is asked of the host on the one-second beat. While the host keeps its answer until it tells
// of another window in front, the sampler leaves the beat and sleeps: the seconds that pass count under what stands,
// and are counted up whenever something they depend on changes (the window in front, the timer's session or whether it
// runs, the preferences) and before each write, each second on the day it falls on. After a change it joins the beat
// again and asks at its next second. The seconds so counted are the ones a sample each second would have counted.
class AdvancedStatsService : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSampleInterval{1000};
    static constexpr std::chrono::milliseconds kFlushInterval{180000};
    // The name all untracked applications are counted under.
    static inline const QString kOtherApps = QStringLiteral("__other__");
    // What the host calls an application it cannot tell; such seconds are not counted.
    static inline const QString kUnknownApp = QStringLiteral("Unknown");

    // Reads its preferences at once; samples nothing before initialize(). With no timer source or clock, the
    // process-wide ones.
    AdvancedStatsService(AppUsageStore &store, engine::Preferences &preferences,
                         engine::BinaryMessenger &messenger = engine::BinaryMessenger::instance(),
                         engine::TimerSource *timers = nullptr, const engine::Clock *clock = nullptr,
                         QObject *parent = nullptr);
    ~AdvancedStatsService() override;

    // Takes the timer whose running session the seconds are booked on, and starts sampling when it is on.
    void initialize(TimerService &timer);
    // Reads the preferences again; once initialised, starts or stops sampling to follow them (stopping writes the
    // counters).
    void reloadSettings();
    // Writes the counters. When a write is already under way it waits for that one instead of writing again.
    QCoro::Task<> flushNow();

    bool isInitialized() const { return m_initialized; }
    bool isEnabled() const { return m_enabled; }
    AdvancedStatsMode mode() const { return m_mode; }
    const QList<TrackedUsageEntry> &trackedApps() const { return m_trackedApps; }
    // Counting seconds and writing them on their timer.
    bool isSamplingActive() const { return m_active; }
    // A sample is waiting for the host's answer.
    bool isSampling() const { return m_isSampling; }
    bool isFlushing() const { return m_isFlushing; }

signals:
    // A write of the counters has ended, written or not.
    void flushFinished();

private:
    struct UsageKey {
        QString date; // "yyyy-MM-dd", local
        QString appName;
        qint64 orderId = -1;
        bool operator==(const UsageKey &) const = default;
    };
    friend size_t qHash(const UsageKey &key, size_t seed) noexcept
    {
        return qHashMulti(seed, key.date, key.appName, key.orderId);
    }
    using Counters = QHash<UsageKey, qint64>;
    // What a second counts under: the application's counted name and the order; nothing when it does not count.
    using Standing = std::optional<std::pair<QString, qint64>>;

    void loadPreferences();
    void applyState();
    void startTimers();
    void stopTimers();
    void sampleTick();
    QCoro::Task<> sample(std::chrono::microseconds askedAt);
    void record(const ActiveAppHelper::AppInfo &app, std::chrono::microseconds at);
    Standing standingOf(const ActiveAppHelper::AppInfo &app) const;
    std::optional<qint64> resolveOrderId() const;
    // Counts the seconds not counted yet up to `until` (the timer source's time) under `standing`.
    void countSeconds(std::chrono::microseconds until, const Standing &standing);
    // Counts the seconds that have passed under the host's standing answer, if one stands.
    void countStandingSeconds();
    void stand(const ActiveAppHelper::AppInfo &app);
    void foregroundChanged();
    void timerRunStateChanged();
    QCoro::Task<> flushPending();
    Counters takePending();
    QList<AppUsageDelta> deltasOf(const Counters &counters) const;
    void mergeBack(const Counters &counters);
    void logFailure(const QString &what, const QString &error);

    AppUsageStore &m_store;
    engine::Preferences &m_preferences;
    engine::BinaryMessenger &m_messenger;
    ActiveAppWatch m_foreground;
    engine::TimerSource &m_timers;
    const engine::Clock &m_clock;
    QPointer<TimerService> m_timerService;
    QMetaObject::Connection m_timerConnection;
    std::unique_ptr<engine::PeriodicTimer> m_sampleTimer;
    std::unique_ptr<engine::PeriodicTimer> m_flushTimer;
    bool m_active = false;
    // The seconds of the sampler fall one second apart from its first sample on; the last one counted (or passed
    // over), on the timer source's time. Nothing before the first sample.
    std::optional<std::chrono::microseconds> m_countedTo;
    // While the host's answer stands: what each second counts under until something changes.
    std::optional<Standing> m_standing;
    bool m_enabled = false;
    AdvancedStatsMode m_mode = AdvancedStatsMode::AllTime;
    QList<TrackedUsageEntry> m_trackedApps;
    bool m_initialized = false;
    bool m_isSampling = false;
    bool m_isFlushing = false;
    Counters m_pending;
    QString m_lastFailure;
};

} // namespace quorvel::app
