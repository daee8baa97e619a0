#pragma once

#include "app/time/sound_player.h"
#include "app/time/stopwatch.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace quorvel::engine {
class PeriodicTimer;
class TimerSource;
} // namespace quorvel::engine

namespace quorvel::app {

enum class PomodoroState { Work, ShortBreak, LongBreak, Stopped };

// The program's working time: a stopwatch that runs free (the plain timer) or for one bound session, the countdown
// of that session's time budget, and a pomodoro cycle with its own countdown and sounds. One lives at the root for the
// life of the interface; it tells its listeners of every change, and once a second while something counts and the
// running time is shown somewhere.
class TimerService : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kWorkPhase{1200};
    static constexpr std::chrono::seconds kShortBreak{300};
    static constexpr std::chrono::seconds kLongBreak{1200};
    static constexpr int kWorkPeriodsBeforeLongBreak = 4;
    static constexpr qint64 kCountdownLimitSeconds = 60'000'000;
    static constexpr std::chrono::milliseconds kTick{1000};

    // With no source the process-wide one; with no player the Qt Multimedia one, made at the first sound.
    explicit TimerService(engine::TimerSource *source = nullptr, std::unique_ptr<SoundPlayer> sounds = nullptr,
                          QObject *parent = nullptr);
    ~TimerService() override;

    // Binds a session: its stored time, identity, description and start; the budget countdown when planned
    // minutes (at least 1) are given. The stopwatch starts again from zero for it.
    void startChipSession(int minutes, int seconds, qint64 orderId, std::optional<int> plannedMinutes, qint64 sessionId,
                          const QString &description, const QString &sessionType, const QDateTime &start);
    // Stops and resets the stopwatch and unbinds the session.
    void stopChipSession();
    void pauseChipSession();
    void resumeChipSession();
    void resetActiveSessionStartTime(const QDateTime &start);
    // The whole stopwatch seconds of the bound session not handed out before; 0 when nothing is bound. Each
    // second is handed out once.
    int consumeActiveSessionDeltaSeconds();
    // The stopwatch's time plus the bound session's stored seconds (its stored minutes are not included).
    std::chrono::microseconds activeSessionElapsed() const;
    bool isSessionActive(qint64 sessionId, const QString &sessionType) const;

    bool isRunning() const { return m_stopwatch.isRunning(); }
    // The plain timer: drops the binding without writing it and runs the stopwatch on from where it stands.
    void start();
    void stop();
    void resume();
    void reset();
    // Whether anything shows the running time (the window is shown). While nothing does, the once-a-second notice of
    // the stopwatch stops, and the time counts on unseen; shown again, the listeners hear of it at once. The
    // pomodoro's countdown ticks either way: its phases end on time.
    void setTimeShown(bool shown);

    std::optional<qint64> activeSessionId() const { return m_activeSessionId; }
    std::optional<QString> activeSessionType() const { return m_activeSessionType; }
    std::optional<qint64> activeSessionOrderId() const { return m_activeSessionOrderId; }
    int activeSessionMinutes() const { return m_activeSessionMinutes; }
    int activeSessionSeconds() const { return m_activeSessionSeconds; }
    std::optional<QString> activeSessionDescription() const { return m_activeSessionDescription; }
    std::optional<QDateTime> activeSessionStart() const { return m_activeSessionStart; }
    std::optional<std::chrono::seconds> countdown() const { return m_countdown; }
    std::chrono::microseconds elapsed() const { return m_stopwatch.elapsed(); }

    // HH:MM:SS of the stopwatch; of the budget left ("-") or overrun ("+"); of the pomodoro phase left.
    QString currentFormattedTime() const;
    QString countdownAwareFormattedTime() const;
    QString pomodoroFormattedTime() const;
    // Whole hours (two digits at least, never wrapped at 24), minutes and seconds of a duration's size.
    static QString formatDuration(std::chrono::microseconds duration);

    void startPomodoro();
    void stopPomodoro();
    int pomodoroCount() const { return m_pomodoroCount; }
    bool isPomodoroActive() const { return m_isPomodoroActive; }
    std::chrono::seconds pomodoroRemaining() const { return m_pomodoroRemaining; }
    std::chrono::seconds pomodoroTotal() const { return m_pomodoroTotal; }
    PomodoroState pomodoroState() const { return m_pomodoroState; }
    double pomodoroProgress() const;
    double pomodoroWorkProgress() const;
    double pomodoroBreakProgress() const;

signals:
    void changed();
    // Whether the stopwatch runs, or the session it is bound to, has changed: told at once, where changed() may wait
    // for the next tick (the plain timer's start).
    void runStateChanged();

private:
    struct RunState {
        bool running = false;
        std::optional<qint64> sessionId;
        std::optional<QString> sessionType;
        std::optional<qint64> orderId;
        bool operator==(const RunState &) const = default;
    };

    RunState runState() const;
    // Tells runStateChanged() when the run state is no longer `before`.
    void tellRunState(const RunState &before);
    void startStopwatch();
    void startTicker();
    void clearBinding();
    void startPhase(PomodoroState phase, std::chrono::seconds length);
    void pomodoroTick();
    void finishPhase();
    void playSound(const QString &name);

    engine::TimerSource &m_source;
    Stopwatch m_stopwatch;
    std::unique_ptr<engine::PeriodicTimer> m_ticker;
    bool m_timeShown = true;
    std::unique_ptr<SoundPlayer> m_audioPlayer;
    // Shared with the sounds still playing: a missing audio output has been written to the error log.
    std::shared_ptr<bool> m_missingOutputReported = std::make_shared<bool>(false);
    std::optional<std::chrono::seconds> m_countdown;
    std::optional<qint64> m_activeSessionId;
    std::optional<QString> m_activeSessionType;
    std::optional<qint64> m_activeSessionOrderId;
    int m_activeSessionMinutes = 0;
    int m_activeSessionSeconds = 0;
    std::optional<QString> m_activeSessionDescription;
    std::optional<QDateTime> m_activeSessionStart;
    qint64 m_consumedSeconds = 0;
    std::unique_ptr<engine::PeriodicTimer> m_pomodoroTimer;
    int m_pomodoroCount = 0;
    bool m_isPomodoroActive = false;
    std::chrono::seconds m_pomodoroRemaining{0};
    std::chrono::seconds m_pomodoroTotal{0};
    PomodoroState m_pomodoroState = PomodoroState::Stopped;
};

} // namespace quorvel::app
