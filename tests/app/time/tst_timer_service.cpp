#include "app/core/error_only_logger.h"
#include "app/time/module_sound_player.h"
#include "app/time/timer_service.h"
#include "tests/support/await.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <qcoro/qcorotimer.h>

using namespace quorvel::app;
using quorvel::tests::ManualTimerSource;
using namespace std::chrono_literals;

namespace {

// Records the sounds asked for; fails each of them as the failure it points to says: before or after its first wait,
// or for want of an audio output.
class RecordingPlayer final : public SoundPlayer {
public:
    enum class Failure { None, AtOnce, Later, NoOutput };
    RecordingPlayer(QStringList *played, const Failure *failure) : m_played(played), m_failure(failure) {}

    QCoro::Task<> play(QString name) override
    {
        m_played->append(name);
        if (*m_failure == Failure::AtOnce)
            throw SoundError("no audio output device");
        if (*m_failure == Failure::NoOutput)
            throw NoAudioOutput("no audio output device for the sound");
        if (*m_failure == Failure::Later) {
            co_await QCoro::sleepFor(1ms);
            throw SoundError("the audio device went away");
        }
    }

private:
    QStringList *m_played;
    const Failure *m_failure;
};

const char *stateName(PomodoroState state)
{
    switch (state) {
    case PomodoroState::Work:
        return "work";
    case PomodoroState::ShortBreak:
        return "shortBreak";
    case PomodoroState::LongBreak:
        return "longBreak";
    case PomodoroState::Stopped:
        return "stopped";
    }
    return "";
}

// A timer service on a hand-moved clock, with its sounds recorded.
struct Fixture {
    explicit Fixture(RecordingPlayer::Failure failure = RecordingPlayer::Failure::None)
        : failure(failure), timer(&source, std::make_unique<RecordingPlayer>(&played, &this->failure))
    {
    }
    void advance(std::chrono::microseconds by) { source.advance(by); }

    ManualTimerSource source;
    QStringList played;
    RecordingPlayer::Failure failure; // what the next sounds do
    TimerService timer;
};

const QDateTime kStart(QDate(2026, 3, 2), QTime(9, 0));

} // namespace

class TestTimerService : public QObject {
    Q_OBJECT
    QTemporaryDir m_support;

    QString errorLog() const
    {
        QString log;
        const QDir logs(m_support.path() + QStringLiteral("/logs"));
        for (const QString &name : logs.entryList(QDir::Files)) {
            QFile file(logs.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                log += QString::fromUtf8(file.readAll());
        }
        return log;
    }

private slots:
    void initTestCase() { ErrorOnlyLogger::instance().initialize(m_support.path()); }

    void formatDuration_data()
    {
        QTest::addColumn<qint64>("micros");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << qint64(0) << "00:00:00";
        QTest::newRow("fraction dropped") << qint64(59'999'999) << "00:00:59";
        QTest::newRow("an hour less a second") << qint64(3'599'000'000) << "00:59:59";
        QTest::newRow("a day is not wrapped") << qint64(90'061'000'000) << "25:01:01";
        QTest::newRow("100 hours") << qint64(360'000'000'000) << "100:00:00";
        QTest::newRow("negative shows its size") << qint64(-61'500'000) << "00:01:01";
    }
    void formatDuration()
    {
        QFETCH(qint64, micros);
        QFETCH(QString, expected);
        QCOMPARE(TimerService::formatDuration(std::chrono::microseconds(micros)), expected);
    }

    void countdownAwareText_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("planned"); // -1: no budget given
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("budget left at once") << 10 << 30 << 60 << qint64(0) << "-00:49:30";
        QTest::newRow("budget left ten seconds on") << 10 << 30 << 60 << qint64(10'000) << "-00:49:20";
        QTest::newRow("fraction of a second") << 10 << 30 << 60 << qint64(10'999) << "-00:49:19";
        QTest::newRow("budget already spent") << 70 << 0 << 60 << qint64(0) << "+00:10:00";
        QTest::newRow("last second of the budget") << 0 << 0 << 1 << qint64(59'500) << "-00:00:00";
        QTest::newRow("half a second over") << 0 << 0 << 1 << qint64(60'500) << "-00:00:00";
        QTest::newRow("first whole second over") << 0 << 0 << 1 << qint64(61'000) << "+00:00:01";
        QTest::newRow("100 hours over the budget") << 0 << 0 << 60 << qint64(363'600'000) << "+100:00:00";
        QTest::newRow("budget clamped") << 0 << 0 << 2'000'000 << qint64(0) << "-16666:40:00";
        QTest::newRow("no budget, nothing stored") << 0 << 0 << -1 << qint64(5'000) << "00:00:05";
        QTest::newRow("no budget, stored time counts") << 5 << 10 << -1 << qint64(50'000) << "00:06:00";
        QTest::newRow("a budget of 0 given is none") << 0 << 0 << 0 << qint64(360'000'000) << "100:00:00";
    }
    void countdownAwareText()
    {
        QFETCH(int, minutes);
        QFETCH(int, seconds);
        QFETCH(int, planned);
        QFETCH(qint64, elapsedMs);
        QFETCH(QString, expected);
        Fixture f;
        f.timer.startChipSession(minutes, seconds, 7, planned >= 0 ? std::optional(planned) : std::nullopt, 3,
                                 QStringLiteral("Logo"), QStringLiteral("work"), kStart);
        f.advance(std::chrono::milliseconds(elapsedMs));
        QCOMPARE(f.timer.countdownAwareFormattedTime(), expected);
        QCOMPARE(f.timer.countdown().has_value(), planned > 0);
    }

    void plainTimer_showsHundredHoursAndTicksEverySecond()
    {
        Fixture f;
        QSignalSpy changes(&f.timer, &TimerService::changed);
        f.timer.start();
        QCOMPARE(changes.size(), 0); // the ticker tells, not start
        f.advance(3500ms);
        QCOMPARE(changes.size(), 3);
        f.advance(360'000s - 3500ms);
        QCOMPARE(f.timer.currentFormattedTime(), QStringLiteral("100:00:00"));
        QCOMPARE(f.timer.countdownAwareFormattedTime(), QStringLiteral("100:00:00"));
        f.timer.stop();
        QCOMPARE(f.source.activeTimers(), 0);
    }

    // With nothing showing the time no timer runs for it; the time counts on, and showing it tells at once.
    void hiddenTime_isNotTicked_andCountsOn()
    {
        Fixture f;
        QSignalSpy changes(&f.timer, &TimerService::changed);
        f.timer.start();
        f.advance(2500ms);
        QCOMPARE(changes.size(), 2);

        f.timer.setTimeShown(false);
        QCOMPARE(f.source.activeTimers(), 0);
        f.advance(600s);
        QCOMPARE(changes.size(), 2);
        QVERIFY(f.timer.isRunning());
        // Paused and started again unseen: still nothing ticks.
        f.timer.stop();
        f.timer.resume();
        QCOMPARE(f.source.activeTimers(), 0);
        const qsizetype beforeShown = changes.size();

        f.timer.setTimeShown(true);
        QCOMPARE(changes.size(), beforeShown + 1);
        QCOMPARE(f.timer.currentFormattedTime(), QStringLiteral("00:10:02"));
        f.advance(1000ms);
        QCOMPARE(changes.size(), beforeShown + 2);

        // A stopped timer shown again has nothing new to tell.
        f.timer.stop();
        f.timer.setTimeShown(false);
        f.timer.setTimeShown(true);
        QCOMPARE(changes.size(), beforeShown + 3);
        QCOMPARE(f.source.activeTimers(), 0);
    }

    void startAfterStop_continuesAndOnlyResetClears()
    {
        Fixture f;
        f.timer.start();
        f.advance(90s);
        f.timer.stop();
        f.advance(30s);
        QVERIFY(!f.timer.isRunning());
        f.timer.start();
        f.advance(10s);
        QCOMPARE(f.timer.currentFormattedTime(), QStringLiteral("00:01:40"));
        f.timer.reset();
        QCOMPARE(f.timer.currentFormattedTime(), QStringLiteral("00:00:00"));
        QVERIFY(f.timer.isRunning());
    }

    void bindingWhilePlainTimerRuns_startsFromZero()
    {
        Fixture f;
        f.timer.start();
        f.advance(40s);
        f.timer.startChipSession(0, 0, 7, std::nullopt, 3, QStringLiteral("Logo"), QStringLiteral("work"), kStart);
        f.advance(2s);
        QCOMPARE(f.timer.currentFormattedTime(), QStringLiteral("00:00:02"));
        QVERIFY(f.timer.isSessionActive(3, QStringLiteral("work")));
        QVERIFY(!f.timer.isSessionActive(3, QStringLiteral("correction")));
        QCOMPARE(f.source.activeTimers(), 1);
    }

    void plainStart_dropsTheBindingWithoutResetting()
    {
        Fixture f;
        f.timer.startChipSession(5, 10, 7, 60, 3, QStringLiteral("Logo"), QStringLiteral("work"), kStart);
        f.advance(4s);
        f.timer.stop();
        f.timer.start();
        QVERIFY(!f.timer.activeSessionId());
        QVERIFY(!f.timer.countdown());
        QCOMPARE(f.timer.activeSessionMinutes(), 0);
        QCOMPARE(f.timer.currentFormattedTime(), QStringLiteral("00:00:04"));
        QCOMPARE(f.timer.consumeActiveSessionDeltaSeconds(), 0);
    }

    // Whether the stopwatch runs and the session it is bound to are told at once, also where changed() waits for the
    // ticker; what leaves both as they were is not told.
    void runStateChanged_toldOfEachChangeOfRunOrBinding_data()
    {
        QTest::addColumn<QString>("before"); // "stopped", "plain", "session" or "paused"
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("told");

        QTest::newRow("plain start from stopped") << "stopped"
                                                  << "start" << true;
        QTest::newRow("plain start over a running session") << "session"
                                                            << "start" << true;
        QTest::newRow("plain start while the plain timer runs") << "plain"
                                                                << "start" << false;
        QTest::newRow("stop of a running timer") << "plain"
                                                 << "stop" << true;
        QTest::newRow("stop of a stopped timer") << "stopped"
                                                 << "stop" << false;
        QTest::newRow("session started") << "stopped"
                                         << "startChipSession" << true;
        QTest::newRow("session paused") << "session"
                                        << "pauseChipSession" << true;
        QTest::newRow("session resumed") << "paused"
                                         << "resumeChipSession" << true;
        QTest::newRow("paused session stopped") << "paused"
                                                << "stopChipSession" << true;
        QTest::newRow("reset of a running session") << "session"
                                                    << "reset" << false;
        QTest::newRow("session's start moved") << "session"
                                               << "resetActiveSessionStartTime" << false;
        QTest::newRow("pomodoro started") << "session"
                                          << "startPomodoro" << false;
    }

    void runStateChanged_toldOfEachChangeOfRunOrBinding()
    {
        QFETCH(QString, before);
        QFETCH(QString, action);
        QFETCH(bool, told);
        Fixture f;
        if (before == QLatin1String("plain"))
            f.timer.start();
        if (before == QLatin1String("session") || before == QLatin1String("paused"))
            f.timer.startChipSession(0, 0, 7, std::nullopt, 3, QStringLiteral("Logo"), QStringLiteral("work"), kStart);
        if (before == QLatin1String("paused"))
            f.timer.pauseChipSession();
        f.advance(2s);

        QSignalSpy runStates(&f.timer, &TimerService::runStateChanged);
        if (action == QLatin1String("start"))
            f.timer.start();
        else if (action == QLatin1String("stop"))
            f.timer.stop();
        else if (action == QLatin1String("startChipSession"))
            f.timer.startChipSession(0, 0, 8, std::nullopt, 4, QStringLiteral("Flyer"), QStringLiteral("work"), kStart);
        else if (action == QLatin1String("pauseChipSession"))
            f.timer.pauseChipSession();
        else if (action == QLatin1String("resumeChipSession"))
            f.timer.resumeChipSession();
        else if (action == QLatin1String("stopChipSession"))
            f.timer.stopChipSession();
        else if (action == QLatin1String("reset"))
            f.timer.reset();
        else if (action == QLatin1String("resetActiveSessionStartTime"))
            f.timer.resetActiveSessionStartTime(kStart.addSecs(60));
        else if (action == QLatin1String("startPomodoro"))
            f.timer.startPomodoro();
        QCOMPARE(runStates.size() > 0, told);
    }

    void consume_handsOutEachSecondOnce()
    {
        Fixture f;
        QCOMPARE(f.timer.consumeActiveSessionDeltaSeconds(), 0); // unbound
        f.timer.startChipSession(0, 20, 7, std::nullopt, 3, QStringLiteral("Logo"), QStringLiteral("work"), kStart);
        f.advance(1500ms);
        QCOMPARE(f.timer.consumeActiveSessionDeltaSeconds(), 1);
        QCOMPARE(f.timer.consumeActiveSessionDeltaSeconds(), 0); // the same second
        f.advance(400ms);
        QCOMPARE(f.timer.consumeActiveSessionDeltaSeconds(), 0);
        f.advance(100ms);
        QCOMPARE(f.timer.consumeActiveSessionDeltaSeconds(), 1);
        QCOMPARE(f.timer.activeSessionElapsed(), 22s); // the stored seconds, not the stored minutes
        f.timer.pauseChipSession();
        f.advance(30s);
        QCOMPARE(f.timer.consumeActiveSessionDeltaSeconds(), 0); // a paused stopwatch yields nothing
        f.timer.resumeChipSession();
        f.advance(3s);
        QCOMPARE(f.timer.consumeActiveSessionDeltaSeconds(), 3);
    }

    void stopChipSession_unbindsAndResets()
    {
        Fixture f;
        f.timer.startChipSession(5, 10, 7, 60, 3, QStringLiteral("Logo"), QStringLiteral("work"), kStart);
        f.timer.resetActiveSessionStartTime(kStart.addSecs(60));
        QCOMPARE(f.timer.activeSessionStart(), kStart.addSecs(60));
        f.advance(4s);
        QSignalSpy changes(&f.timer, &TimerService::changed);
        f.timer.stopChipSession();
        QVERIFY(changes.size() >= 1);
        QVERIFY(!f.timer.isRunning());
        QVERIFY(!f.timer.activeSessionId() && !f.timer.activeSessionType() && !f.timer.activeSessionOrderId());
        QVERIFY(!f.timer.activeSessionDescription() && !f.timer.activeSessionStart() && !f.timer.countdown());
        QCOMPARE(f.timer.activeSessionMinutes() + f.timer.activeSessionSeconds(), 0);
        QCOMPARE(f.timer.currentFormattedTime(), QStringLiteral("00:00:00"));
        QCOMPARE(f.source.activeTimers(), 0);
        f.timer.resetActiveSessionStartTime(kStart); // unbound: ignored
        QVERIFY(!f.timer.activeSessionStart());
    }

    // Each row: the phase after a switch, its length, the count then.
    void pomodoro_cyclesThreeShortBreaksThenALongOne()
    {
        Fixture f;
        f.timer.startPomodoro();
        QCOMPARE(f.played, QStringList{QStringLiteral("start")});
        QCOMPARE(f.timer.pomodoroFormattedTime(), QStringLiteral("00:20:00"));
        struct Phase {
            PomodoroState state;
            std::chrono::seconds length;
            int count;
        };
        const Phase cycle[] = {{PomodoroState::ShortBreak, 300s, 1}, {PomodoroState::Work, 1200s, 1},
                               {PomodoroState::ShortBreak, 300s, 2}, {PomodoroState::Work, 1200s, 2},
                               {PomodoroState::ShortBreak, 300s, 3}, {PomodoroState::Work, 1200s, 3},
                               {PomodoroState::LongBreak, 1200s, 4}, {PomodoroState::Work, 1200s, 0},
                               {PomodoroState::ShortBreak, 300s, 1}};
        std::chrono::seconds length = 1200s;
        PomodoroState state = PomodoroState::Work;
        for (const Phase &next : cycle) {
            f.advance(length);
            // The phase shows its full length down to zero and changes on the following tick.
            QCOMPARE(stateName(f.timer.pomodoroState()), stateName(state));
            QCOMPARE(f.timer.pomodoroFormattedTime(), QStringLiteral("00:00:00"));
            const int sounds = f.played.size();
            f.advance(1s);
            QCOMPARE(stateName(f.timer.pomodoroState()), stateName(next.state));
            QCOMPARE(f.timer.pomodoroRemaining(), next.length);
            QCOMPARE(f.timer.pomodoroTotal(), next.length);
            QCOMPARE(f.timer.pomodoroCount(), next.count);
            QCOMPARE(f.played.size(), sounds + 1);
            QCOMPARE(f.played.last(), QStringLiteral("end"));
            QVERIFY(f.timer.isPomodoroActive());
            length = next.length;
            state = next.state;
        }
        QCOMPARE(f.source.activeTimers(), 1);
    }

    void pomodoro_progressAndStopAndRestart()
    {
        Fixture f;
        f.timer.startPomodoro();
        f.advance(300s);
        QCOMPARE(f.timer.pomodoroWorkProgress(), 0.25);
        QCOMPARE(f.timer.pomodoroProgress(), 0.25);
        QCOMPARE(f.timer.pomodoroBreakProgress(), 0.0);
        f.advance(901s); // into the first short break
        f.advance(60s);
        QCOMPARE(stateName(f.timer.pomodoroState()), "shortBreak");
        QCOMPARE(f.timer.pomodoroBreakProgress(), 0.2);
        QCOMPARE(f.timer.pomodoroWorkProgress(), 0.0);
        f.timer.stopPomodoro();
        QCOMPARE(stateName(f.timer.pomodoroState()), "stopped");
        QCOMPARE(f.timer.pomodoroRemaining(), 0s);
        QCOMPARE(f.timer.pomodoroCount(), 1); // kept until the next start
        QCOMPARE(f.timer.pomodoroProgress(), 0.0);
        QCOMPARE(f.source.activeTimers(), 0);
        f.timer.startPomodoro();
        QCOMPARE(stateName(f.timer.pomodoroState()), "work");
        QCOMPARE(f.timer.pomodoroRemaining(), 1200s);
        QCOMPARE(f.timer.pomodoroCount(), 0);
    }

    void pomodoro_neverTouchesTheStopwatch()
    {
        Fixture f;
        f.timer.startChipSession(0, 0, 7, std::nullopt, 3, QStringLiteral("Logo"), QStringLiteral("work"), kStart);
        f.timer.startPomodoro();
        f.advance(1500s); // work and into a break
        QCOMPARE(f.timer.currentFormattedTime(), QStringLiteral("00:25:00"));
        f.timer.stopPomodoro();
        QVERIFY(f.timer.isRunning());
    }

    void failingSound_doesNotStopTheCycle_data()
    {
        QTest::addColumn<int>("failure");
        QTest::newRow("fails at once") << int(RecordingPlayer::Failure::AtOnce);
        QTest::newRow("fails after waiting") << int(RecordingPlayer::Failure::Later);
    }
    void failingSound_doesNotStopTheCycle()
    {
        QFETCH(int, failure);
        const qsizetype logged = errorLog().count(QStringLiteral("Async Error: "));
        Fixture f(static_cast<RecordingPlayer::Failure>(failure));
        f.timer.startPomodoro();
        f.advance(1201s);
        f.advance(301s);
        QCOMPARE(stateName(f.timer.pomodoroState()), "work");
        QCOMPARE(f.timer.pomodoroCount(), 1);
        QCOMPARE(f.played.size(), 3);
        // The failures go to the error log as uncaught asynchronous errors, the late ones once their wait is over.
        QTRY_VERIFY2(errorLog().count(QStringLiteral("Async Error: ")) == logged + 3, qPrintable(errorLog()));
    }

    // Without an audio output the first sound says so in the error log and the sounds after it do not, however many
    // starts and phases come; once a sound has played, an output that goes away again is said again.
    void missingAudioOutput_isLoggedOnce()
    {
        const QString missing = QStringLiteral("Async Error: no audio output device");
        const qsizetype logged = errorLog().count(missing);
        Fixture f(RecordingPlayer::Failure::NoOutput);
        for (int start = 0; start < 3; ++start) {
            f.timer.startPomodoro();
            f.advance(1201s);
            f.timer.stopPomodoro();
        }
        QCOMPARE(f.played.size(), 6);
        QTRY_COMPARE(errorLog().count(missing), logged + 1);
        QCOMPARE(stateName(f.timer.pomodoroState()), "stopped");

        f.failure = RecordingPlayer::Failure::None; // an output is plugged in: the start sound plays
        f.timer.startPomodoro();
        f.failure = RecordingPlayer::Failure::NoOutput; // and taken away again
        f.advance(1201s);
        f.advance(301s);
        QCOMPARE(f.played.size(), 9);
        QTRY_COMPARE(errorLog().count(missing), logged + 2);
    }

    void soundAssets_areBuiltInWaveFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("asset");
        QTest::newRow("start") << "start"
                               << "qrc:/assets/sounds/pomodoro_start.wav";
        QTest::newRow("end") << "end"
                             << "qrc:/assets/sounds/pomodoro_end.wav";
        QTest::newRow("any other name") << "other"
                                        << "qrc:/assets/sounds/pomodoro_end.wav";
    }
    void soundAssets_areBuiltInWaveFiles()
    {
        QFETCH(QString, name);
        QFETCH(QString, asset);
        const QUrl url = SoundPlayer::assetFor(name);
        QCOMPARE(url.toString(), asset);
        QFile file(QLatin1Char(':') + url.path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray header = file.read(12);
        QVERIFY(header.startsWith("RIFF") && header.endsWith("WAVE"));
        QVERIFY(file.size() > 1000);
    }

    // On this machine there may be no audio device: playing then fails with a SoundError, and never hangs.
    void realPlayer_loadsItsModuleAndPlaysOrFailsCleanly()
    {
        ModuleSoundPlayer player;
        for (const QString &name : {SoundPlayer::kStart, SoundPlayer::kEnd}) {
            try {
                quorvel::tests::await(player.play(name));
            } catch (const SoundError &error) {
                QVERIFY2(!QByteArray(error.what()).contains("sound module"), error.what());
                qInfo() << "sound" << name << "not played:" << error.what();
            }
        }
    }

    void modulePlayer_withoutItsModule_failsWithSoundErrorEachTime()
    {
        ModuleSoundPlayer player(QDir(m_support.path()).filePath(QStringLiteral("missing/libquorvel_sound.so")));
        for (int attempt = 0; attempt < 2; ++attempt)
            QVERIFY_THROWS_EXCEPTION(SoundError, quorvel::tests::await(player.play(SoundPlayer::kStart)));
    }
};

QUORVEL_TEST_MAIN(TestTimerService)
#include "tst_timer_service.moc"
