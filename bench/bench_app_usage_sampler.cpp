// What the app-usage sampling costs for each second it runs: 10,000 ticks of its one-second timer, each asking the
// host over the real channel (codec, messenger, event loop) which application is in front and counting it, with the
// three-minute writes to a database on disk among them. The CPU time per tick divided by one second is the share of
// a core the sampling takes; the process's CPU time includes the database's worker thread.
//
// These ticks run back to back with warm caches. What the running program pays for a second of sampling, woken from
// its sleep by the tick, is measured on the program itself by bench/idle_cpu.py (its "sampler alone" line).
//
// On an X server the host reads the real desktop as well: scripts/x11-session build/bench/bench_app_usage_sampler
// Instructions per tick: valgrind --tool=callgrind --toggle-collect='*runTicks*' build/bench/bench_app_usage_sampler
//   --benchmark_filter='BM_Ticks/0' --benchmark_min_time=0.001 (one iteration: the Ir total / 10,000).
#include "app/data/db/database_helper.h"
#include "app/data/db/preference_keys.h"
#include "app/data/stores/app_usage_store.h"
#include "app/time/advanced_stats_service.h"
#include "app/time/timer_service.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/prefs/preferences.h"
#include "host/channels/active_app_channel.h"
#include "host/os/x11_desktop_apps.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/ticking_clock.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

using namespace quorvel;
using namespace std::chrono_literals;

namespace {

constexpr int kTicks = 10000;
namespace names = engine::channel_names;

QCoro::Task<QVariant> answerForeground(engine::MethodCall)
{
    QVariantMap info;
    info.insert(names::kAppNameKey, QStringLiteral("Adobe Photoshop 2024"));
    info.insert(names::kBundleIdKey, QStringLiteral("/opt/adobe/photoshop/photoshop"));
    co_return info;
}

// `tracked` entries that do not match the foreground application, so each tick tries them all.
QStringList trackedEntries(int tracked)
{
    QStringList entries;
    for (int i = 0; i < tracked; ++i)
        entries << (i % 2 ? QStringLiteral("bundle:/opt/tool%1/tool|Tool %1").arg(i)
                          : QStringLiteral("program %1").arg(i));
    return entries;
}

QCoro::Task<> settle(QCoro::Task<> task, bool *done)
{
    co_await std::move(task);
    *done = true;
}

void waitFor(QCoro::Task<> task)
{
    bool done = false;
    settle(std::move(task), &done);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

QCoro::Task<> openDatabase()
{
    co_await app::DatabaseHelper::instance().database();
}

// The sampler on, over a fresh database, counting for a running session; the host answers through `messenger`.
struct Sampling {
    Sampling(engine::BinaryMessenger &messenger, int tracked)
        : clock(QDateTime(QDate(2025, 3, 10), QTime(9, 0)), timers),
          sampler(app::DatabaseHelper::instance().appUsage(), preferences, messenger, &timers, &clock)
    {
        app::DatabaseHelper::instance().setDatabasePath(dir.path());
        waitFor(openDatabase());
        preferences.setBool(app::preference_keys::kAdvancedStatsEnabled, true);
        preferences.setStringList(app::preference_keys::kAdvancedStatsTrackedApps, trackedEntries(tracked));
        timer.startChipSession(0, 0, 42, std::nullopt, 7, QStringLiteral("Plakat"), QStringLiteral("work"),
                               clock.now());
        sampler.initialize(timer);
    }
    ~Sampling()
    {
        waitFor(sampler.flushNow());
        app::DatabaseHelper::instance().resetForTests();
    }

    QTemporaryDir dir;
    engine::Preferences preferences{dir.filePath(QStringLiteral("preferences.ini"))};
    tests::ManualTimerSource timers;
    tests::TickingClock clock;
    app::TimerService timer{&timers};
    app::AdvancedStatsService sampler;
};

// Seconds of sampling, each answered before the next one, as a host that answers within the second is.
[[gnu::noinline]] void runTicks(Sampling &s, int ticks)
{
    for (int i = 0; i < ticks; ++i) {
        s.timers.advance(1s);
        while (s.sampler.isSampling())
            QCoreApplication::processEvents();
    }
    waitFor(s.sampler.flushNow());
}

void reportTicks(benchmark::State &state)
{
    // Seconds of CPU per tick (process time): times 100 it is the percentage of one core at one tick a second.
    state.counters["s_per_tick"] =
        benchmark::Counter(kTicks, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * kTicks);
}

// A made-up host that always names the same application: the sampler's own work and the channel's.
void BM_Ticks(benchmark::State &state)
{
    engine::BinaryMessenger messenger;
    engine::MethodChannel host(names::kActiveApp, messenger);
    host.setMethodCallHandler(answerForeground);
    Sampling s(messenger, static_cast<int>(state.range(0)));
    for (auto _ : state)
        runTicks(s, kTicks);
    reportTicks(state);
}
BENCHMARK(BM_Ticks)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The host's own channel reading the X11 desktop, with a window of this program in front: the whole cost of a
// second of sampling in the one process of the program. Needs an X server (scripts/x11-session).
void BM_TicksOnX11Desktop(benchmark::State &state)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        state.SkipWithError("no X11 display");
        return;
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("Sampled"));
    window.resize(200, 100);
    window.show();
    window.activateWindow();
    host::X11DesktopApps desktop;
    for (int i = 0; i < 100 && !desktop.activeWindow(); ++i)
        QTest::qWait(20);
    if (!desktop.activeWindow()) {
        state.SkipWithError("no window in front");
        return;
    }
    engine::BinaryMessenger messenger;
    host::ActiveAppChannel host(messenger, desktop);
    Sampling s(messenger, 0);
    for (auto _ : state)
        runTicks(s, kTicks);
    reportTicks(state);
}
BENCHMARK(BM_TicksOnX11Desktop)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char **argv)
{
    // On an X server the desktop's own answers are measured too; elsewhere without a display.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
