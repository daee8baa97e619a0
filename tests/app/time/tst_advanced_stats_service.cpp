#include "app/data/db/database_helper.h"
#include "app/data/db/preference_keys.h"
#include "app/data/stores/app_usage_store.h"
#include "app/time/advanced_stats_service.h"
#include "app/time/timer_service.h"
#include "engine/channels/binary_messenger.h"
#include "engine/prefs/preferences.h"
#include "host/channels/active_app_channel.h"
#include "host/os/memory_desktop_apps.h"
#include "tests/support/await.h"
#include "tests/support/fresh_database.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/test_environment.h"
#include "tests/support/ticking_clock.h"

#include <QDir>
#include <QTest>

#include <stdexcept>

using namespace quorvel;
using app::AdvancedStatsService;
using quorvel::tests::await;
using namespace std::chrono_literals;

namespace keys = app::preference_keys;

namespace {

const QDateTime kMorning(QDate(2025, 3, 10), QTime(9, 0));
const QString kEditorPath = QStringLiteral("/opt/tools/editor");
const QString kFigmaPath = QStringLiteral("/usr/bin/figma-linux");
constexpr qint64 kOrder = 42;

// A database that cannot be reached.
QCoro::Task<std::shared_ptr<engine::Database>> unreachableDatabase()
{
    throw std::runtime_error("disk I/O error");
    co_return std::shared_ptr<engine::Database>();
}

// The sampler over a desktop of tests behind the host's real channel, the hand-moved timers and a clock that moves
// with them, the root timer on the same timers, and the usage kept in a fresh database (which can be made to fail).
struct Fixture {
    explicit Fixture(const QDateTime &start = kMorning) : clock(start, timers)
    {
        static int databases = 0;
        database.open(QStringLiteral("usage%1-").arg(++databases));
    }

    QStringList storedUsage() const
    {
        return database.file().rows(QStringLiteral(
            "SELECT date, app_name, order_id, seconds FROM app_usage_daily ORDER BY date, app_name, order_id"));
    }

    void turnOn(const QString &mode = QString(), const QStringList &tracked = QStringList())
    {
        preferences.setBool(keys::kAdvancedStatsEnabled, true);
        if (!mode.isNull())
            preferences.setString(keys::kAdvancedStatsMode, mode);
        preferences.setStringList(keys::kAdvancedStatsTrackedApps, tracked);
    }

    void showWindow(const QString &path, const QString &desktopName, const QString &title = QStringLiteral("Window"))
    {
        if (!desktopName.isEmpty())
            desktop.setDisplayName(path, desktopName);
        desktop.setActiveWindow(host::DesktopApps::Window{1, path, title});
        // The host's word of the change reaches the sampler before its next second.
        QCoreApplication::sendPostedEvents();
    }

    // Logging on, the editor in front, and the sampler started.
    void startSamplingTheEditor()
    {
        turnOn();
        showWindow(kEditorPath, QStringLiteral("Editor"));
        sampler.initialize(timer);
    }

    // Seconds of sampling, each answered by the host (and each write finished) before the next one; how many of them
    // asked the host.
    int sampleFor(int seconds)
    {
        int asked = 0;
        for (int i = 0; i < seconds; ++i) {
            timers.advance(1s);
            asked += sampler.isSampling();
            if (!QTest::qWaitFor([this] { return !sampler.isSampling() && !sampler.isFlushing(); }, 5000))
                return -1;
        }
        return asked;
    }

    // Moves the time on to `at` (from the start), stopping at each whole second, where a sample each second falls;
    // each sample is answered (and each write finished) before the time goes on.
    void runUntil(std::chrono::milliseconds at)
    {
        while (timers.elapsed() < at) {
            const auto nextSecond = std::chrono::floor<std::chrono::seconds>(timers.elapsed()) + 1s;
            timers.advance(std::min<std::chrono::microseconds>(nextSecond, at) - timers.elapsed());
            QVERIFY(QTest::qWaitFor([this] { return !sampler.isSampling() && !sampler.isFlushing(); }, 5000));
        }
    }

    // One step of a script: "<seconds> <what>", where what is a window put in front ("editor", "figma", "title" for a
    // window known by its title alone, "none"), the session ("session start|pause|resume|stop"), the plain timer
    // ("plain start"), the tracked entries ("track <entry>"), the sampler's setting ("off", "on"), a write ("flush") or
    // nothing (the time alone).
    void play(const QString &step)
    {
        const QStringList words = step.split(QLatin1Char(' '));
        runUntil(std::chrono::milliseconds(qRound64(words[0].toDouble() * 1000)));
        const QString what = words.value(1);
        const QString detail = words.value(2);
        if (what.isEmpty())
            return; // the time alone
        if (what == QLatin1String("editor"))
            showWindow(kEditorPath, QStringLiteral("Editor"));
        else if (what == QLatin1String("figma"))
            showWindow(kFigmaPath, QStringLiteral("Figma"));
        else if (what == QLatin1String("title"))
            showWindow(QString(), QString(), QStringLiteral("Remote desktop"));
        else if (what == QLatin1String("none")) {
            desktop.setActiveWindow(std::nullopt);
            QCoreApplication::sendPostedEvents();
        } else if (what == QLatin1String("session") && detail == QLatin1String("start"))
            timer.startChipSession(0, 0, kOrder, std::nullopt, 7, QStringLiteral("Plakat"), QStringLiteral("work"),
                                   clock.now());
        else if (what == QLatin1String("session") && detail == QLatin1String("pause"))
            timer.pauseChipSession();
        else if (what == QLatin1String("session") && detail == QLatin1String("resume"))
            timer.resumeChipSession();
        else if (what == QLatin1String("session") && detail == QLatin1String("stop"))
            timer.stopChipSession();
        else if (what == QLatin1String("plain"))
            timer.start();
        else if (what == QLatin1String("track"))
            preferences.setStringList(keys::kAdvancedStatsTrackedApps, {detail});
        else if (what == QLatin1String("off") || what == QLatin1String("on"))
            preferences.setBool(keys::kAdvancedStatsEnabled, what == QLatin1String("on"));
        else if (what == QLatin1String("flush"))
            await(sampler.flushNow());
        else
            QTest::qFail(qPrintable(QStringLiteral("unknown step ") + step), __FILE__, __LINE__);
        QVERIFY(QTest::qWaitFor([this] { return !sampler.isFlushing(); }, 5000));
    }

    tests::FreshDatabase database;
    QTemporaryDir preferencesDir;
    engine::Preferences preferences{preferencesDir.filePath(QStringLiteral("preferences.ini"))};
    engine::BinaryMessenger messenger;
    host::MemoryDesktopApps desktop;
    host::ActiveAppChannel hostChannel{messenger, desktop};
    tests::ManualTimerSource timers;
    tests::TickingClock clock;
    app::TimerService timer{&timers};
    bool failing = false;
    app::AppUsageStore store{
        [this] { return failing ? unreachableDatabase() : app::DatabaseHelper::instance().database(); }};
    AdvancedStatsService sampler{store, preferences, messenger, &timers, &clock};
};

} // namespace

// Which application, day and order each foreground second is counted under, and when the counters are written.
class TestAdvancedStatsService : public QObject {
    Q_OBJECT

private slots:
    void countedUnder_data()
    {
        QTest::addColumn<QString>("mode"); // null: the preference is absent
        QTest::addColumn<QStringList>("tracked");
        QTest::addColumn<QString>("path");        // the foreground program; "" with no title: no window in front
        QTest::addColumn<QString>("desktopName"); // what the desktop calls it
        QTest::addColumn<QString>("session");     // "none", "running", "paused" or "plain" (the timer alone)
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QStringList>("expected");

        const QStringList editor{QStringLiteral("bundle:/opt/tools/editor|Editor")};
        QTest::newRow("bundle entry: its label, whatever the name")
            << QString() << editor << kEditorPath << "Untitled - Notes"
            << "none" << kMorning << QStringList{"2025-03-10|Editor|-1|3"};
        QTest::newRow("bundle entry without a label: the desktop's name")
            << QString() << QStringList{"bundle:/opt/tools/editor"} << kEditorPath << "Text Editor"
            << "none" << kMorning << QStringList{"2025-03-10|Text Editor|-1|3"};
        QTest::newRow("bundle entry of another program: other")
            << QString() << editor << "/usr/bin/figma"
            << "Figma"
            << "none" << kMorning << QStringList{"2025-03-10|__other__|-1|3"};
        QTest::newRow("plain name: the entry's own text")
            << QString() << QStringList{" figma "} << "/usr/bin/figma-linux"
            << "Figma"
            << "none" << kMorning << QStringList{"2025-03-10|figma|-1|3"};
        QTest::newRow("first matching entry decides")
            << QString() << QStringList{"", "photo", "bundle:/opt/adobe/ps|Photoshop"} << "/opt/adobe/ps"
            << "Adobe Photoshop 2024"
            << "none" << kMorning << QStringList{"2025-03-10|photo|-1|3"};
        QTest::newRow("no tracked entries: other") << QString() << QStringList() << kEditorPath << "Editor"
                                                   << "none" << kMorning << QStringList{"2025-03-10|__other__|-1|3"};
        QTest::newRow("orders only, no session: nothing") << "orders_only" << editor << kEditorPath << "Editor"
                                                          << "none" << kMorning << QStringList();
        QTest::newRow("orders only, the plain timer: nothing") << "orders_only" << editor << kEditorPath << "Editor"
                                                               << "plain" << kMorning << QStringList();
        QTest::newRow("orders only, paused chip: nothing") << "orders_only" << editor << kEditorPath << "Editor"
                                                           << "paused" << kMorning << QStringList();
        QTest::newRow("orders only, running session: its order")
            << "orders_only" << editor << kEditorPath << "Editor"
            << "running" << kMorning << QStringList{"2025-03-10|Editor|42|3"};
        QTest::newRow("all time, no session: order -1") << "all_time" << editor << kEditorPath << "Editor"
                                                        << "none" << kMorning << QStringList{"2025-03-10|Editor|-1|3"};
        QTest::newRow("all time, paused chip: order -1")
            << "all_time" << editor << kEditorPath << "Editor"
            << "paused" << kMorning << QStringList{"2025-03-10|Editor|-1|3"};
        QTest::newRow("all time, running session: its order")
            << "all_time" << editor << kEditorPath << "Editor"
            << "running" << kMorning << QStringList{"2025-03-10|Editor|42|3"};
        QTest::newRow("another mode text is all time") << "sometimes" << editor << kEditorPath << "Editor"
                                                       << "none" << kMorning << QStringList{"2025-03-10|Editor|-1|3"};
        QTest::newRow("Unknown is not counted")
            << QString() << QStringList() << QString() << QString() << "running" << kMorning << QStringList();
        QTest::newRow("midnight splits the days") << QString() << editor << kEditorPath << "Editor"
                                                  << "none" << QDateTime(QDate(2025, 3, 10), QTime(23, 59, 58))
                                                  << QStringList{"2025-03-10|Editor|-1|1", "2025-03-11|Editor|-1|2"};
    }

    void countedUnder()
    {
        QFETCH(QString, mode);
        QFETCH(QStringList, tracked);
        QFETCH(QString, path);
        QFETCH(QString, desktopName);
        QFETCH(QString, session);
        QFETCH(QDateTime, start);
        QFETCH(QStringList, expected);

        Fixture f(start);
        f.turnOn(mode, tracked);
        if (!path.isEmpty())
            f.showWindow(path, desktopName);
        if (session != QLatin1String("none") && session != QLatin1String("plain"))
            f.timer.startChipSession(0, 0, kOrder, std::nullopt, 7, QStringLiteral("Plakat"), QStringLiteral("work"),
                                     start);
        if (session == QLatin1String("paused"))
            f.timer.pauseChipSession();
        if (session == QLatin1String("plain"))
            f.timer.start();
        f.sampler.initialize(f.timer);

        f.sampleFor(3);
        await(f.sampler.flushNow());
        QCOMPARE(f.storedUsage(), expected);
    }

    // Each second counts the window in front at that second, while the host (and the desktop) is asked about a
    // window only when the desktop has put another one in front; a window known by its title alone, which may change
    // while it stays in front, is asked for each second.
    void secondsFollowTheWindowInFront_askedOncePerChange()
    {
        Fixture f;
        f.turnOn(QString(), {QStringLiteral("bundle:/opt/tools/editor|Editor"), QStringLiteral("figma")});
        f.showWindow(kEditorPath, QStringLiteral("Editor"));
        f.sampler.initialize(f.timer);
        QCOMPARE(f.sampleFor(3), 1);
        f.showWindow(QStringLiteral("/usr/bin/figma-linux"), QStringLiteral("Figma"));
        QCOMPARE(f.sampleFor(2), 1);
        f.showWindow(kEditorPath, QStringLiteral("Editor"));
        QCOMPARE(f.sampleFor(4), 1);
        f.showWindow(QString(), QString(), QStringLiteral("Remote desktop"));
        QCOMPARE(f.sampleFor(3), 3);
        await(f.sampler.flushNow());
        QCOMPARE(f.storedUsage(),
                 (QStringList{"2025-03-10|Editor|-1|7", "2025-03-10|__other__|-1|3", "2025-03-10|figma|-1|2"}));
        QCOMPARE(f.desktop.activeWindowRequests(), 3 + 3);
    }

    // Whatever happens between two seconds (another window in front, the session started, paused or stopped, the
    // plain timer started over it, midnight, the tracked applications or the setting changed, a write), the stored
    // rows are those of a sample taken each second: each second counts once, under what stood at that second. The
    // seconds fall on whole seconds from the start; a step at a whole second comes after that second's sample.
    void countsWhatASampleEachSecondCounts_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("windows change between seconds and on one")
            << "all_time" << kMorning
            << QStringList{"3.4 figma", "7 editor", "9.5 title", "12.5 editor", "16.2 none", "18 editor", "20.5"}
            << QStringList{"2025-03-10|Editor|-1|11", "2025-03-10|__other__|-1|3", "2025-03-10|figma|-1|4"};
        QTest::newRow("the session starts, pauses, resumes and stops between seconds")
            << "all_time" << kMorning
            << QStringList{"2.5 session start", "5.3 session pause", "7.8 session resume", "10.1 session stop", "12"}
            << QStringList{"2025-03-10|Editor|-1|6", "2025-03-10|Editor|42|6"};
        QTest::newRow("orders only: the running session's seconds")
            << "orders_only" << kMorning
            << QStringList{"2.5 session start", "5.3 session pause", "7.8 session resume", "10.1 session stop", "12"}
            << QStringList{"2025-03-10|Editor|42|6"};
        QTest::newRow("the plain timer started over the running session")
            << "all_time" << kMorning << QStringList{"1.5 session start", "4.5 plain start", "7"}
            << QStringList{"2025-03-10|Editor|-1|4", "2025-03-10|Editor|42|3"};
        QTest::newRow("midnight between seconds")
            << "all_time" << QDateTime(QDate(2025, 3, 10), QTime(23, 59, 56)) << QStringList{"2.5 figma", "6"}
            << QStringList{"2025-03-10|Editor|-1|2", "2025-03-10|figma|-1|1", "2025-03-11|figma|-1|3"};
        QTest::newRow("the tracked applications change between seconds")
            << "all_time" << kMorning << QStringList{"4.5 track figma", "8"}
            << QStringList{"2025-03-10|Editor|-1|4", "2025-03-10|__other__|-1|4"};
        QTest::newRow("turned off and on again between seconds")
            << "all_time" << kMorning << QStringList{"3.5 off", "6.2 on", "9"} << QStringList{"2025-03-10|Editor|-1|5"};
        QTest::newRow("writes between seconds")
            << "all_time" << kMorning << QStringList{"2.5 flush", "4.7 figma", "5.2 flush", "7.9 flush", "9"}
            << QStringList{"2025-03-10|Editor|-1|4", "2025-03-10|figma|-1|5"};
        QTest::newRow("an hour in front of one window, written every three minutes")
            << "all_time" << kMorning << QStringList{"3600.5 figma", "3602"}
            << QStringList{"2025-03-10|Editor|-1|3600", "2025-03-10|figma|-1|2"};
    }

    void countsWhatASampleEachSecondCounts()
    {
        QFETCH(QString, mode);
        QFETCH(QDateTime, start);
        QFETCH(QStringList, script);
        QFETCH(QStringList, expected);

        Fixture f(start);
        f.turnOn(mode, {QStringLiteral("bundle:/opt/tools/editor|Editor"), QStringLiteral("figma")});
        f.showWindow(kEditorPath, QStringLiteral("Editor"));
        f.sampler.initialize(f.timer);
        for (const QString &step : script)
            f.play(step);
        // The last write, as at the program's end: the seconds up to it count.
        await(f.sampler.flushNow());
        QCOMPARE(f.storedUsage(), expected);
    }

    // While the host's answer stands nothing wakes the sampler each second. The host's word of another window in front
    // counts the seconds up to it at once, and the next second asks about the new window.
    void sleepsWhileTheHostsAnswerStands_andTakesAChangeAtOnce()
    {
        Fixture f;
        f.startSamplingTheEditor();
        QCOMPARE(f.sampleFor(1), 1);
        QCOMPARE(f.timers.activeTimers(), 1); // the three-minute write alone
        QCOMPARE(f.sampleFor(59), 0);
        QCOMPARE(f.timers.activeTimers(), 1);

        f.timers.advance(500ms);
        f.showWindow(kFigmaPath, QStringLiteral("Figma"));
        QCOMPARE(f.timers.activeTimers(), 2); // on the beat again
        await(f.sampler.flushNow());
        QCOMPARE(f.storedUsage(), QStringList{"2025-03-10|__other__|-1|60"});
        QCOMPARE(f.sampleFor(1), 1);
        QCOMPARE(f.timers.activeTimers(), 1);
        QCOMPARE(f.desktop.activeWindowRequests(), 2);
        f.sampleFor(9);
        await(f.sampler.flushNow());
        QCOMPARE(f.storedUsage(), QStringList{"2025-03-10|__other__|-1|70"});
    }

    void nothingIsCountedBeforeInitializingOrWithoutAHost()
    {
        Fixture f;
        f.turnOn();
        f.showWindow(kEditorPath, QStringLiteral("Editor"));
        f.timers.advance(5s);
        QVERIFY(!f.sampler.isSamplingActive());

        engine::BinaryMessenger noHost;
        AdvancedStatsService alone(f.store, f.preferences, noHost, &f.timers, &f.clock);
        alone.initialize(f.timer);
        for (int i = 0; i < 3; ++i) {
            f.timers.advance(1s);
            QTRY_VERIFY_WITH_TIMEOUT(!alone.isSampling(), 5000);
        }
        await(alone.flushNow());
        QCOMPARE(f.storedUsage(), QStringList());
    }

    void followsItsSetting_andTurningItOffWritesAtOnce()
    {
        Fixture f;
        f.showWindow(kEditorPath, QStringLiteral("Editor"));
        f.sampler.initialize(f.timer);
        QVERIFY(!f.sampler.isSamplingActive());

        f.preferences.setBool(keys::kAdvancedStatsEnabled, true);
        QVERIFY(f.sampler.isSamplingActive());
        f.sampleFor(4);
        QCOMPARE(f.storedUsage(), QStringList());

        f.preferences.setBool(keys::kAdvancedStatsEnabled, false);
        QVERIFY(!f.sampler.isSamplingActive());
        QTRY_COMPARE(f.storedUsage(), QStringList{"2025-03-10|__other__|-1|4"});
        f.timers.advance(600s);
        await(f.sampler.flushNow());
        QCOMPARE(f.storedUsage(), QStringList{"2025-03-10|__other__|-1|4"});
    }

    void writesEveryThreeMinutes()
    {
        Fixture f;
        f.startSamplingTheEditor();
        f.sampleFor(180);
        QTRY_COMPARE(f.storedUsage(), QStringList{"2025-03-10|__other__|-1|180"});
        f.sampleFor(180);
        QTRY_COMPARE(f.storedUsage(), QStringList{"2025-03-10|__other__|-1|360"});
    }

    void aHostSlowerThanASecond_getsFewerSamples()
    {
        Fixture f;
        f.startSamplingTheEditor();
        f.timers.advance(5s); // the host answers none of these before the next second comes
        QTRY_VERIFY_WITH_TIMEOUT(!f.sampler.isSampling(), 5000);
        await(f.sampler.flushNow());
        QCOMPARE(f.storedUsage(), QStringList{"2025-03-10|__other__|-1|1"});
    }

    void twoFlushesTogether_writeOnce()
    {
        Fixture f;
        f.startSamplingTheEditor();
        f.sampleFor(3);

        QCoro::Task<> first = f.sampler.flushNow();
        QVERIFY(f.sampler.isFlushing());
        QCoro::Task<> second = f.sampler.flushNow();
        // The second returns once the first has landed, without writing again.
        await(std::move(second));
        QCOMPARE(f.storedUsage(), QStringList{"2025-03-10|__other__|-1|3"});
        await(std::move(first));
        await(f.sampler.flushNow());
        QCOMPARE(f.storedUsage(), QStringList{"2025-03-10|__other__|-1|3"});

        f.sampleFor(2);
        await(f.sampler.flushNow());
        QCOMPARE(f.storedUsage(), QStringList{"2025-03-10|__other__|-1|5"});
    }

    void countersOfAFailedWrite_areKeptForTheNext()
    {
        Fixture f;
        f.turnOn(QString(), QStringList{QStringLiteral("editor")});
        f.showWindow(kEditorPath, QStringLiteral("Editor"));
        f.sampler.initialize(f.timer);
        f.sampleFor(3);

        f.failing = true;
        await(f.sampler.flushNow());
        QVERIFY(!f.sampler.isFlushing());
        f.sampleFor(2);
        f.preferences.setBool(keys::kAdvancedStatsEnabled, false); // turning off writes, and fails again
        QTRY_VERIFY(!f.sampler.isFlushing());
        QCOMPARE(f.storedUsage(), QStringList());

        f.failing = false;
        await(f.sampler.flushNow());
        QCOMPARE(f.storedUsage(), QStringList{"2025-03-10|editor|-1|5"});
    }
};

QUORVEL_TEST_MAIN(TestAdvancedStatsService)
#include "tst_advanced_stats_service.moc"
