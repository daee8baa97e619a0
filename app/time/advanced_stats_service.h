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

namespace quorvel::engine {
class Clock;
class PeriodicTimer;
class Preferences;
class TimerSource;
} // namespace quorvel::engine

namespace quorvel::app {

class AppUsageStore;
class TimerService;

// Measures how long each application is in front. While its preference is on it takes once a second which
// application that is (asking the host only after the window in front has changed, when the host tells of changes)
// and adds a second to a counter of the day, the application and the order whose session runs on the timer; every three
// minutes it adds the counters to the stored usage. Tracked applications count under their own names, all others
// together under "__other__". A change of its preferences takes effect at once; turning it off writes what was counted.
// Counters that could not be written stay counted and go with the next write.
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
    // Sampling and writing on their timers.
    bool isSamplingActive() const { return bool(m_sampleTimer); }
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

    void loadPreferences();
    void applyState();
    void startTimers();
    void stopTimers();
    void sampleTick();
    QCoro::Task<> sample();
    void record(const ActiveAppHelper::AppInfo &app);
    std::optional<qint64> resolveOrderId() const;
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
    std::unique_ptr<engine::PeriodicTimer> m_sampleTimer;
    std::unique_ptr<engine::PeriodicTimer> m_flushTimer;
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
