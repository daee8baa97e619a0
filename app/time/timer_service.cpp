#include "app/time/timer_service.h"

#include "app/core/detached_task.h"
#include "app/core/error_only_logger.h"
#include "app/time/module_sound_player.h"
#include "engine/time/timer_source.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace quorvel::app {

namespace {
using std::chrono::microseconds;
using std::chrono::seconds;

qint64 wholeSeconds(microseconds duration)
{
    return std::chrono::duration_cast<seconds>(duration).count(); // truncated toward zero
}

double phaseProgress(seconds total, seconds remaining)
{
    if (total.count() == 0)
        return 0.0;
    return static_cast<double>(total.count() - remaining.count()) / static_cast<double>(total.count());
}

// Plays the sound; a missing audio output is let through to the error log only when `missingReported` is not set
// yet, and sets it. A sound that plays clears it, so an output that goes away again is reported again.
QCoro::Task<> playReportingMissingOutputOnce(SoundPlayer &player, QString name, std::shared_ptr<bool> missingReported)
{
    try {
        co_await player.play(std::move(name));
    } catch (const NoAudioOutput &) {
        if (*missingReported)
            co_return;
        *missingReported = true;
        throw;
    }
    *missingReported = false;
}
} // namespace

TimerService::TimerService(engine::TimerSource *source, std::unique_ptr<SoundPlayer> sounds, QObject *parent)
    : QObject(parent), m_source(source ? *source : engine::TimerSource::instance()), m_stopwatch(m_source),
      m_audioPlayer(std::move(sounds))
{
}

TimerService::~TimerService() = default;

void TimerService::startChipSession(int minutes, int seconds, qint64 orderId, std::optional<int> plannedMinutes,
                                    qint64 sessionId, const QString &description, const QString &sessionType,
                                    const QDateTime &start)
{
    const RunState before = runState();
    m_activeSessionSeconds = seconds;
    m_activeSessionId = sessionId;
    m_activeSessionType = sessionType;
    m_activeSessionOrderId = orderId;
    m_activeSessionMinutes = minutes;
    m_activeSessionDescription = description;
    m_activeSessionStart = start;
    m_consumedSeconds = 0;
    if (plannedMinutes && *plannedMinutes >= 1) {
        const qint64 left = qint64(*plannedMinutes) * 60 - (qint64(minutes) * 60 + seconds);
        m_countdown = std::chrono::seconds(std::clamp(left, -kCountdownLimitSeconds, kCountdownLimitSeconds));
    } else {
        m_countdown.reset();
    }
    m_stopwatch.reset();
    startStopwatch();
    tellRunState(before);
    emit changed();
}

void TimerService::stopChipSession()
{
    const RunState before = runState();
    stop();
    m_stopwatch.reset();
    clearBinding();
    m_activeSessionDescription.reset();
    m_activeSessionStart.reset();
    m_consumedSeconds = 0;
    tellRunState(before);
    emit changed();
}

void TimerService::clearBinding()
{
    m_activeSessionId.reset();
    m_activeSessionType.reset();
    m_activeSessionOrderId.reset();
    m_activeSessionMinutes = 0;
    m_activeSessionSeconds = 0;
    m_countdown.reset();
}

void TimerService::pauseChipSession()
{
    if (m_activeSessionId)
        stop();
}

void TimerService::resumeChipSession()
{
    if (m_activeSessionId)
        resume();
}

void TimerService::resetActiveSessionStartTime(const QDateTime &start)
{
    if (!m_activeSessionId)
        return;
    m_activeSessionStart = start;
    emit changed();
}

int TimerService::consumeActiveSessionDeltaSeconds()
{
    if (!m_activeSessionId)
        return 0;
    const qint64 now = wholeSeconds(m_stopwatch.elapsed());
    const qint64 delta = now - m_consumedSeconds;
    if (delta <= 0)
        return 0;
    m_consumedSeconds = now;
    return static_cast<int>(std::min<qint64>(delta, std::numeric_limits<int>::max()));
}

std::chrono::microseconds TimerService::activeSessionElapsed() const
{
    return m_stopwatch.elapsed() + std::chrono::seconds(m_activeSessionSeconds);
}

bool TimerService::isSessionActive(qint64 sessionId, const QString &sessionType) const
{
    return m_activeSessionId == sessionId && m_activeSessionType == sessionType;
}

void TimerService::start()
{
    const RunState before = runState();
    clearBinding();
    startStopwatch();
    tellRunState(before);
}

void TimerService::stop()
{
    if (!m_stopwatch.isRunning())
        return;
    const RunState before = runState();
    m_stopwatch.stop();
    m_ticker.reset();
    tellRunState(before);
    emit changed();
}

void TimerService::resume()
{
    if (m_stopwatch.isRunning())
        return;
    const RunState before = runState();
    startStopwatch();
    tellRunState(before);
    emit changed();
}

TimerService::RunState TimerService::runState() const
{
    return RunState{m_stopwatch.isRunning(), m_activeSessionId, m_activeSessionType, m_activeSessionOrderId};
}

void TimerService::tellRunState(const RunState &before)
{
    if (runState() != before)
        emit runStateChanged();
}

void TimerService::reset()
{
    m_stopwatch.reset();
    m_countdown.reset();
    emit changed();
}

void TimerService::startStopwatch()
{
    if (m_stopwatch.isRunning())
        return;
    m_stopwatch.start();
    startTicker();
}

void TimerService::startTicker()
{
    m_ticker.reset();
    if (m_timeShown && m_stopwatch.isRunning())
        m_ticker = m_source.joinBeat(kTick, [this] { emit changed(); }); // one wake-up with the other seconds
}

void TimerService::setTimeShown(bool shown)
{
    if (shown == m_timeShown)
        return;
    m_timeShown = shown;
    startTicker();
    // What the listeners drew when they were hidden is behind by the time that passed since.
    if (shown && m_stopwatch.isRunning())
        emit changed();
}

QString TimerService::formatDuration(std::chrono::microseconds duration)
{
    const qint64 total = std::abs(wholeSeconds(duration));
    return QStringLiteral("%1:%2:%3")
        .arg(total / 3600, 2, 10, QLatin1Char('0'))
        .arg(total / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(total % 60, 2, 10, QLatin1Char('0'));
}

QString TimerService::currentFormattedTime() const
{
    return formatDuration(m_stopwatch.elapsed());
}

QString TimerService::countdownAwareFormattedTime() const
{
    const microseconds elapsed = m_stopwatch.elapsed();
    if (m_countdown) {
        const microseconds remaining = *m_countdown - elapsed;
        return (wholeSeconds(remaining) < 0 ? QStringLiteral("+") : QStringLiteral("-")) + formatDuration(remaining);
    }
    if (m_activeSessionId && (m_activeSessionMinutes > 0 || m_activeSessionSeconds > 0))
        return formatDuration(std::chrono::minutes(m_activeSessionMinutes) + seconds(m_activeSessionSeconds) + elapsed);
    return formatDuration(elapsed);
}

QString TimerService::pomodoroFormattedTime() const
{
    return formatDuration(m_pomodoroRemaining);
}

void TimerService::startPomodoro()
{
    m_isPomodoroActive = true;
    m_pomodoroCount = 0;
    startPhase(PomodoroState::Work, kWorkPhase);
    playSound(SoundPlayer::kStart);
    emit changed();
}

void TimerService::stopPomodoro()
{
    m_isPomodoroActive = false;
    m_pomodoroTimer.reset();
    m_pomodoroRemaining = seconds(0);
    m_pomodoroState = PomodoroState::Stopped;
    emit changed();
}

void TimerService::startPhase(PomodoroState phase, std::chrono::seconds length)
{
    m_pomodoroTotal = length;
    m_pomodoroRemaining = length;
    m_pomodoroState = phase;
    m_pomodoroTimer.reset();
    m_pomodoroTimer = m_source.startPeriodic(kTick, [this] { pomodoroTick(); });
    emit changed();
}

void TimerService::pomodoroTick()
{
    if (m_pomodoroRemaining.count() >= 1) {
        m_pomodoroRemaining -= seconds(1);
        emit changed();
        return;
    }
    finishPhase();
}

void TimerService::finishPhase()
{
    m_pomodoroTimer.reset();
    playSound(SoundPlayer::kEnd);
    switch (m_pomodoroState) {
    case PomodoroState::Work:
        ++m_pomodoroCount;
        if (m_pomodoroCount >= kWorkPeriodsBeforeLongBreak)
            startPhase(PomodoroState::LongBreak, kLongBreak);
        else
            startPhase(PomodoroState::ShortBreak, kShortBreak);
        break;
    case PomodoroState::ShortBreak:
        startPhase(PomodoroState::Work, kWorkPhase);
        break;
    case PomodoroState::LongBreak:
        m_pomodoroCount = 0;
        startPhase(PomodoroState::Work, kWorkPhase);
        break;
    case PomodoroState::Stopped:
        break;
    }
}

double TimerService::pomodoroWorkProgress() const
{
    return m_pomodoroState == PomodoroState::Work ? phaseProgress(m_pomodoroTotal, m_pomodoroRemaining) : 0.0;
}

double TimerService::pomodoroBreakProgress() const
{
    const bool onBreak = m_pomodoroState == PomodoroState::ShortBreak || m_pomodoroState == PomodoroState::LongBreak;
    return onBreak ? phaseProgress(m_pomodoroTotal, m_pomodoroRemaining) : 0.0;
}

double TimerService::pomodoroProgress() const
{
    return m_pomodoroState == PomodoroState::Work ? pomodoroWorkProgress() : pomodoroBreakProgress();
}

void TimerService::playSound(const QString &name)
{
    if (!m_audioPlayer)
        m_audioPlayer = std::make_unique<ModuleSoundPlayer>();
    // A sound that fails is written to the error log, a missing audio output once; the cycle goes on without it.
    try {
        runDetached(playReportingMissingOutputOnce(*m_audioPlayer, name, m_missingOutputReported));
    } catch (...) {
        ErrorOnlyLogger::instance().logAsyncError(std::current_exception());
    }
}

} // namespace quorvel::app
