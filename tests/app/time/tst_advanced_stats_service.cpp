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
