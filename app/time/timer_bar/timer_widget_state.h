#pragma once

#include "app/platform/popover_resize_channel.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace quorvel::engine {
class BinaryMessenger;
class PeriodicTimer;
class Preferences;
class TimerSource;
} // namespace quorvel::engine

namespace quorvel::app {

class TimerService;
class WindowVisibilityService;

// The timer bar's working state, apart from its look: play/pause, the two-step stop, the compact window, the
// pomodoro switch, and pause by application. With `sync_with_apps` on, the timer counts only while a tracked
// application (or this program) is in front: once a second, while the window is shown, the application in front is
// asked for; any other one pauses the timer and makes its text blink, and coming back resumes it. Only a pause this
// state made itself is resumed: a pause or stop of the user (here or on a session chip) is never undone. While the
// window is shown it follows the timer's and the settings' changes as they come; hidden, it runs no timer at all.
class TimerWidgetState : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kMonitorInterval{1000};
    static constexpr std::chrono::milliseconds kBlinkInterval{500};
    // What counts as the application in front when it cannot be learnt.
    static inline const QString kUnknownApp = QStringLiteral("Unknown");

    struct Services {
        TimerService &timer;
        // Completes the bound session: writes its unsaved seconds and unbinds it.
        std::function<QCoro::Task<>()> stopActiveSession;
        engine::Preferences &preferences;
        WindowVisibilityService &visibility;
        // The host: which application is in front, and the panel's height.
        engine::BinaryMessenger &messenger;
        // Null: the process's timer source.
        engine::TimerSource *timers = nullptr;
    };

    explicit TimerWidgetState(Services services, QObject *parent = nullptr);
    ~TimerWidgetState() override;

    // Pauses what runs (the bound session or the plain timer), or starts it again.
    void playPause();
    // A bound session is completed; else a first stop keeps the plain timer's time and a second one sets it to zero.
    // A compact window gets its full height back.
    QCoro::Task<> stop();
    void toggleCompact();
    void togglePomodoro();

    TimerService &timer() const { return m_services.timer; }
    bool isCompact() const { return m_isCompact; }
    bool started() const { return m_started; }
    bool stopped() const { return m_stopped; }
    bool pausedByUser() const { return m_pausedByUser; }
    // The timer stands because another application came to the front.
    bool pausedByApp() const { return m_pausedByApp; }
    // The time text is in the red phase of its blink.
    bool blinkOn() const { return m_blinkOn; }
    bool isBlinking() const { return bool(m_blinkTimer); }
    bool syncWithApps() const { return m_syncWithApps; }
    QStringList trackedApps() const { return m_trackedApps; }
    // It follows the timer's and the settings' changes (while the window is shown), and looks once a second at the
    // application in front.
    bool isRefreshing() const { return m_following; }
    bool isMonitoring() const { return bool(m_monitorTimer); }
    // A question to the host about the application in front waits for its answer.
    bool isAskingForeground() const { return m_checking; }

signals:
    // Anything the bar draws from this state changed.
    void changed();

private:
    void loadPreferences();
    void ensureMonitoringIfNeeded();
    void syncSessionState();
    void startMonitoringActiveApp();
    void cancelMonitoring();
    void monitorTick();
    QCoro::Task<> checkActiveApp();
    QCoro::Task<QString> getActiveApp();
    // The timer follows the application in front only when it was started here or a session is bound, and neither
    // the user's stop nor the user's pause holds it.
    bool followsForeground() const;
    void resumeForWork();
    void pauseForOtherApp();
    void startBlinking();
    void stopBlinking();
    void handleVisibility(bool visible);
    void leaveCompact();
    bool isSessionBound() const;

    Services m_services;
    engine::TimerSource &m_timers;
    PopoverResizeChannel m_resize;

    bool m_isCompact = false;
    bool m_started = false;
    bool m_stopped = false;
    bool m_pausedByUser = false;
    bool m_pausedByApp = false;
    // The session that was bound when this state paused the timer (none: the plain timer).
    std::optional<QString> m_pausedSessionKey;
    std::unique_ptr<engine::PeriodicTimer> m_monitorTimer;
    std::unique_ptr<engine::PeriodicTimer> m_blinkTimer;
    bool m_blinkOn = false;
    bool m_syncWithApps = false;
    QStringList m_trackedApps;
    bool m_following = false;
    std::optional<QString> m_lastSessionKey;
    // A question to the host about the application in front is still open; ticks meanwhile ask nothing.
    bool m_checking = false;
};

} // namespace quorvel::app
