#include "app/time/timer_bar/timer_widget_state.h"

#include "app/core/detached_task.h"
#include "app/data/db/preference_keys.h"
#include "app/platform/active_app_helper.h"
#include "app/platform/window_visibility_service.h"
#include "app/time/timer_bar/timer_bar_rules.h"
#include "app/time/timer_service.h"
#include "engine/prefs/preferences.h"
#include "engine/time/timer_source.h"

#include <QDebug>
#include <QPointer>

namespace quorvel::app {

TimerWidgetState::TimerWidgetState(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services)),
      m_timers(m_services.timers ? *m_services.timers : engine::TimerSource::instance()), m_resize(m_services.messenger)
{
    loadPreferences();
    // A change made in the settings reaches the bar at once, not only at its next start.
    connect(&m_services.preferences, &engine::Preferences::changed, this, [this](const QString &key) {
        if (key != preference_keys::kSyncWithApps && key != preference_keys::kTrackedApps)
            return;
        loadPreferences();
        ensureMonitoringIfNeeded();
    });
    // A session bound, paused or ended anywhere reaches the bar with the timer's own notice, not by a poll.
    connect(&m_services.timer, &TimerService::changed, this, &TimerWidgetState::ensureMonitoringIfNeeded);
    connect(&m_services.visibility, &WindowVisibilityService::visibleChanged, this,
            &TimerWidgetState::handleVisibility);
    m_following = m_services.visibility.visible();
    ensureMonitoringIfNeeded();
}

TimerWidgetState::~TimerWidgetState() = default;

void TimerWidgetState::loadPreferences()
{
    m_syncWithApps = m_services.preferences.getBool(preference_keys::kSyncWithApps).value_or(false);
    m_trackedApps = m_services.preferences.getStringList(preference_keys::kTrackedApps).value_or(QStringList());
}

bool TimerWidgetState::isSessionBound() const
{
    return timer().activeSessionId().has_value();
}

void TimerWidgetState::playPause()
{
    TimerService &timer = this->timer();
    m_pausedByApp = false;
    if (timer.isRunning()) {
        if (isSessionBound())
            timer.pauseChipSession();
        else
            timer.stop();
        stopBlinking();
        m_pausedByUser = true;
    } else if (!isSessionBound()) {
        m_started = true;
        m_stopped = false;
        m_pausedByUser = false;
        startMonitoringActiveApp();
        timer.start(); // the plain timer goes on from its time
    } else {
        timer.resumeChipSession();
        m_started = true;
        startMonitoringActiveApp();
        m_pausedByUser = false;
        m_stopped = false;
    }
    emit changed();
}

QCoro::Task<> TimerWidgetState::stop()
{
    QPointer<TimerWidgetState> self(this);
    TimerService &timer = this->timer();
    m_pausedByApp = false;
    if (isSessionBound()) {
        m_stopped = true;
        m_pausedByUser = false;
        emit changed();
        if (m_services.stopActiveSession) {
            try {
                co_await m_services.stopActiveSession();
            } catch (const std::exception &error) {
                qWarning() << "[TimerWidget] completing the running session failed:" << error.what();
            }
        }
        if (!self)
            co_return;
        stopBlinking();
    } else if (m_stopped) {
        timer.stop();
        timer.reset();
        cancelMonitoring();
        stopBlinking();
        m_stopped = false;
        m_started = false;
        m_pausedByUser = false;
    } else {
        timer.stop();
        stopBlinking();
        m_stopped = true;
        m_pausedByUser = false;
    }
    leaveCompact();
    emit changed();
}

void TimerWidgetState::leaveCompact()
{
    if (!m_isCompact)
        return;
    runDetached(m_resize.resetPopoverSize());
    m_isCompact = false;
}

void TimerWidgetState::toggleCompact()
{
    // Not awaited: without a host the bar still changes its mode.
    runDetached(m_isCompact ? m_resize.resetPopoverSize() : m_resize.resizePopoverToTimerHeight());
    m_isCompact = !m_isCompact;
    emit changed();
}

void TimerWidgetState::togglePomodoro()
{
    if (timer().isPomodoroActive())
        timer().stopPomodoro();
    else
        timer().startPomodoro();
    emit changed();
}

void TimerWidgetState::ensureMonitoringIfNeeded()
{
    if (!m_following)
        return;
    syncSessionState();
    if (!m_syncWithApps) {
        cancelMonitoring();
        stopBlinking();
        return;
    }
    if (!m_monitorTimer)
        startMonitoringActiveApp();
}

void TimerWidgetState::syncSessionState()
{
    const std::optional<QString> key = timer_bar_rules::sessionKey(timer());
    if (key == m_lastSessionKey)
        return;
    m_lastSessionKey = key;
    // A newly bound session is followed at once, whatever was stopped or paused before it.
    if (key && (m_stopped || m_pausedByUser)) {
        m_stopped = false;
        m_pausedByUser = false;
        emit changed();
    }
}

void TimerWidgetState::startMonitoringActiveApp()
{
    if (m_monitorTimer)
        return;
    if (m_started || isSessionBound())
        m_monitorTimer = m_timers.joinBeat(kMonitorInterval, [this] { monitorTick(); });
}

void TimerWidgetState::cancelMonitoring()
{
    m_monitorTimer.reset();
}

bool TimerWidgetState::followsForeground() const
{
    return (m_started || isSessionBound()) && !m_stopped && !m_pausedByUser;
}

void TimerWidgetState::monitorTick()
{
    if (m_checking)
        return;
    runDetached(checkActiveApp());
}

QCoro::Task<> TimerWidgetState::checkActiveApp()
{
    const bool sync = m_services.preferences.getBool(preference_keys::kSyncWithApps).value_or(false);
    if (sync != m_syncWithApps)
        m_syncWithApps = sync;
    if (!m_syncWithApps || !(m_started || isSessionBound())) {
        stopBlinking();
        co_return;
    }
    if (!followsForeground())
        co_return;

    QPointer<TimerWidgetState> self(this);
    m_checking = true;
    const QString name = co_await getActiveApp();
    if (!self)
        co_return;
    m_checking = false;
    // What may have changed during the wait: the checks stopped (window hidden, second stop, pause by application
    // turned off), the user stopped or paused, the session went.
    if (!m_monitorTimer)
        co_return;
    if (!m_syncWithApps || !(m_started || isSessionBound())) {
        stopBlinking();
        co_return;
    }
    if (!followsForeground())
        co_return;
    if (timer_bar_rules::isTrackedApp(name, m_trackedApps))
        resumeForWork();
    else
        pauseForOtherApp();
}

QCoro::Task<QString> TimerWidgetState::getActiveApp()
{
    engine::BinaryMessenger &messenger = m_services.messenger;
    try {
        co_return co_await ActiveAppHelper::getActiveAppName(messenger);
    } catch (const std::exception &error) {
        qDebug() << "[TimerWidget] the application in front is not known:" << error.what();
    } catch (...) {
        qDebug() << "[TimerWidget] the application in front is not known";
    }
    co_return kUnknownApp;
}

void TimerWidgetState::resumeForWork()
{
    TimerService &timer = this->timer();
    // Only the pause made here, of the same session (or of the plain timer), is undone; a stopwatch stopped in any
    // other way was stopped by the user.
    if (m_pausedByApp && !timer.isRunning() && timer_bar_rules::sessionKey(timer) == m_pausedSessionKey) {
        if (isSessionBound())
            timer.resumeChipSession();
        else
            timer.start();
    }
    m_pausedByApp = false;
    m_pausedSessionKey.reset();
    stopBlinking();
    emit changed();
}

void TimerWidgetState::pauseForOtherApp()
{
    TimerService &timer = this->timer();
    if (timer.isRunning()) {
        m_pausedSessionKey = timer_bar_rules::sessionKey(timer);
        if (isSessionBound())
            timer.pauseChipSession();
        else
            timer.stop();
        m_pausedByApp = true;
    } else if (m_pausedByApp && timer_bar_rules::sessionKey(timer) != m_pausedSessionKey) {
        m_pausedByApp = false; // the session paused here is gone; what stands now was not stopped here
        m_pausedSessionKey.reset();
    }
    if (m_pausedByApp)
        startBlinking();
    else
        stopBlinking();
    emit changed();
}

void TimerWidgetState::startBlinking()
{
    // A blink that runs keeps its rhythm: a later check does not start it over.
    if (m_blinkTimer)
        return;
    m_blinkTimer = m_timers.startPeriodic(kBlinkInterval, [this] {
        m_blinkOn = !m_blinkOn;
        emit changed();
    });
}

void TimerWidgetState::stopBlinking()
{
    const bool wasShown = m_blinkTimer || m_blinkOn;
    m_blinkTimer.reset();
    m_blinkOn = false;
    if (wasShown)
        emit changed();
}

void TimerWidgetState::handleVisibility(bool visible)
{
    m_following = visible;
    if (visible) {
        ensureMonitoringIfNeeded();
        return;
    }
    // Hidden: the checks stop, the timer itself counts on.
    m_monitorTimer.reset();
    stopBlinking();
}

} // namespace quorvel::app
