// What the program pays for each second of app-usage sampling, measured the way the program lives it: the real
// one-second beat of the event loop over a stretch of wall time (QUORVEL_LIVE_SECONDS, 20 by default), with a second
// of sleep between two samples as in the program, the host's own channel reading the window in front, a running
// session on the timer (its time not shown, as with the panel hidden), the sampler's preferences with tracked
// applications, and its three-minute write into a register of a year of usage (219,000 rows).
//
// On an X server the window in front is a real one of another process (this program started again with
// --show-window) and the host reads it through the program's X11 desktop:
//     scripts/x11-session build/bench/bench_app_usage_sampler
// Without a display the host is the desktop of tests, and the X11 cases are skipped.
//
// Per second of wall time, each live case reports the main thread's CPU time (cpu_us/s: what the kernel spends on
// waking it included, which is most of a second that does little), the whole process's (process_us/s: the database's
// thread, the X connection's reader), the real time the main thread is awake (awake_us/s: on a processor or ready and
// waiting for one) and its wake-ups (wakeups/s, context switches).
// Anchors in the same run: the program asleep (nothing ticks), an empty member of the one-second beat (the least any
// work done each second costs: the wake-up alone), the raw X11 questions for the window in front and its process on a
// connection of their own, and the raw sqlite3 write of one second's row through a statement prepared once on the
// same register, each write its own transaction (what a write each second would cost).
#include "app/data/db/database_helper.h"
#include "app/data/db/preference_keys.h"
#include "app/data/stores/app_usage_delta.h"
#include "app/data/stores/app_usage_store.h"
#include "app/time/advanced_stats_service.h"
#include "app/time/timer_service.h"
#include "bench/large_register.h"
#include "bench/load_average.h"
#include "engine/channels/binary_messenger.h"
#include "engine/prefs/preferences.h"
#include "engine/time/timer_source.h"
#include "host/channels/active_app_channel.h"
#include "host/os/memory_desktop_apps.h"
#include "host/os/x11_desktop_apps.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>
#include <sqlite3.h>
#include <xcb/xcb.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

using namespace quorvel;
using namespace std::chrono_literals;

namespace {

namespace keys = app::preference_keys;

constexpr qint64 kOrder = 7;
// Seconds between two windows taking the front in the case that changes them.
constexpr int kSecondsPerWindow = 5;

int liveSeconds()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("QUORVEL_LIVE_SECONDS", &ok);
    return ok && seconds > 0 ? seconds : 20;
}

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

double cpuSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Context switches of the calling thread, voluntary and not: its wake-ups.
qint64 threadSwitches()
{
    QFile status(QStringLiteral("/proc/thread-self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    qint64 switches = 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("voluntary_ctxt_switches") || line.startsWith("nonvoluntary_ctxt_switches"))
            switches += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    }
    return switches;
}

// The calling thread's real time awake: on a processor, or ready and waiting for one (schedstat, nanoseconds).
double awakeSeconds()
{
    QFile schedstat(QStringLiteral("/proc/thread-self/schedstat"));
    if (!schedstat.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = schedstat.readAll().trimmed().split(' ');
    return fields.size() < 2 ? 0 : double(fields[0].toLongLong() + fields[1].toLongLong()) / 1e9;
}

void runEventLoopFor(std::chrono::milliseconds wait)
{
    QEventLoop loop;
    QTimer::singleShot(wait, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Another program's window, as the window in front: this program started again with --show-window.
class OtherWindow {
public:
    explicit OtherWindow(const QString &title)
    {
        m_process.setProgram(QCoreApplication::applicationFilePath());
        m_process.setArguments({QStringLiteral("--show-window"), title});
        m_process.start();
        if (m_process.waitForStarted(5000) && m_process.waitForReadyRead(10000))
            m_id = m_process.readLine().trimmed().toUInt();
    }
    ~OtherWindow()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    std::uint32_t id() const { return m_id; }

private:
    QProcess m_process;
    std::uint32_t m_id = 0;
};

// The raw X11 connection of the anchors and of the window changes: its own, apart from the program's.
class RawX11 {
public:
    RawX11() : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_activeWindow = atom("_NET_ACTIVE_WINDOW");
        m_wmPid = atom("_NET_WM_PID");
    }
    ~RawX11() { xcb_disconnect(m_connection); }
    RawX11(const RawX11 &) = delete;
    RawX11 &operator=(const RawX11 &) = delete;

    bool isOpen() const { return m_root != 0; }

    std::uint32_t cardinal(std::uint32_t window, xcb_atom_t property, xcb_atom_t type)
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, property, type, 0, 1), nullptr);
        std::uint32_t value = 0;
        if (reply && xcb_get_property_value_length(reply) >= 4)
            value = *static_cast<const std::uint32_t *>(xcb_get_property_value(reply));
        free(reply);
        return value;
    }
    std::uint32_t activeWindow() { return cardinal(m_root, m_activeWindow, XCB_ATOM_WINDOW); }
    std::uint32_t processOf(std::uint32_t window) { return cardinal(window, m_wmPid, XCB_ATOM_CARDINAL); }

    // Asks the window manager to put the window in front, as a pager does.
    void activate(std::uint32_t window)
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = m_activeWindow;
        event.data.data32[0] = 2;
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
        xcb_flush(m_connection);
    }

    bool waitUntilActive(std::uint32_t window)
    {
        for (int i = 0; i < 200; ++i) {
            if (activeWindow() == window)
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

private:
    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, std::uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return atom;
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_root = 0;
    xcb_atom_t m_activeWindow = XCB_ATOM_NONE;
    xcb_atom_t m_wmPid = XCB_ATOM_NONE;
};

// Puts two windows in front in turn from a thread of its own, every few seconds, until it goes.
class WindowChanger {
public:
    WindowChanger(std::uint32_t first, std::uint32_t second)
        : m_thread([this, first, second] {
              RawX11 x11;
              std::unique_lock lock(m_mutex);
              for (int turn = 1; !m_stop; ++turn) {
                  if (m_wake.wait_for(lock, std::chrono::seconds(kSecondsPerWindow), [this] { return m_stop; }))
                      break;
                  x11.activate(turn % 2 ? second : first);
                  ++m_changes;
              }
          })
    {
    }
    ~WindowChanger()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    int changes() const { return m_changes; }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::atomic<int> m_changes{0};
    std::thread m_thread;
};

// The register of a year of usage (365 days x 30 applications x 20 orders), made once.
struct Register {
    Register() : path(bench::writeAppUsageRegister(dir.path(), bench::AppUsageYear{365, 30, 20, 5})) {}
    QTemporaryDir dir;
    QString path;
};

std::unique_ptr<Register> g_register;

Register &usageRegister()
{
    if (!g_register)
        g_register = std::make_unique<Register>();
    return *g_register;
}

// The host's end: the X11 desktop with two other programs' windows, or the desktop of tests with one window.
struct Host {
    Host()
    {
        if (onX11()) {
            x11 = std::make_unique<RawX11>();
            first = std::make_unique<OtherWindow>(QStringLiteral("Sampled one"));
            second = std::make_unique<OtherWindow>(QStringLiteral("Sampled two"));
            desktop = std::make_unique<host::X11DesktopApps>();
        } else {
            auto memory = std::make_unique<host::MemoryDesktopApps>();
            memory->setDisplayName(QStringLiteral("/opt/adobe/photoshop/photoshop"), QStringLiteral("Photoshop"));
            memory->setActiveWindow(host::DesktopApps::Window{1, QStringLiteral("/opt/adobe/photoshop/photoshop"),
                                                              QStringLiteral("Poster.psd")});
            desktop = std::move(memory);
        }
        channel = std::make_unique<host::ActiveAppChannel>(messenger, *desktop);
    }
    // Puts the first window in front; false when the window manager does not.
    bool frontFirst()
    {
        if (!x11)
            return true;
        if (!x11->isOpen() || !first->id() || !second->id())
            return false;
        x11->activate(first->id());
        return x11->waitUntilActive(first->id());
    }

    engine::BinaryMessenger messenger;
    std::unique_ptr<RawX11> x11;
    std::unique_ptr<OtherWindow> first;
    std::unique_ptr<OtherWindow> second;
    std::unique_ptr<host::DesktopApps> desktop;
    std::unique_ptr<host::ActiveAppChannel> channel;
};

// Made at its first use, ended before the application: its windows' programs and the desktop need the application.
std::unique_ptr<Host> g_host;

Host &theHost()
{
    if (!g_host)
        g_host = std::make_unique<Host>();
    return *g_host;
}

QCoro::Task<> openDatabase()
{
    co_await app::DatabaseHelper::instance().database();
}

// Tracked applications as a user keeps them: a few, one of them the program in front.
QStringList trackedEntries()
{
    QStringList entries;
    for (int i = 0; i < 8; ++i)
        entries << QStringLiteral("bundle:/opt/tool%1/tool|Tool %1").arg(i);
    entries << QStringLiteral("bundle:%1|Sampled").arg(QCoreApplication::applicationFilePath())
            << QStringLiteral("bundle:/opt/adobe/photoshop/photoshop|Photoshop") << QStringLiteral("figma");
    return entries;
}

// The sampler on, over the register, counting for a running session whose time is not shown; with the real timers
// and clock of the program.
struct Sampling {
    explicit Sampling(engine::BinaryMessenger &messenger)
        : sampler(app::DatabaseHelper::instance().appUsage(), preferences, messenger)
    {
        QCoro::waitFor(openDatabase());
        preferences.setBool(keys::kAdvancedStatsEnabled, true);
        preferences.setStringList(keys::kAdvancedStatsTrackedApps, trackedEntries());
        timer.startChipSession(0, 0, kOrder, std::nullopt, 3, QStringLiteral("Poster"), QStringLiteral("work"),
                               QDateTime::currentDateTime());
        timer.setTimeShown(false);
        sampler.initialize(timer);
    }
    ~Sampling() { QCoro::waitFor(sampler.flushNow()); }

    QTemporaryDir dir;
    engine::Preferences preferences{dir.filePath(QStringLiteral("preferences.ini"))};
    app::TimerService timer;
    app::AdvancedStatsService sampler;
};

enum class Live { Asleep, EmptyBeat, Sampler, SamplerOnBeat, SamplerWindowsChanging };

// Wall-clock seconds of the program in the given state, after a settling second or two; figures per second.
void BM_LiveSeconds(benchmark::State &state, Live live)
{
    usageRegister();
    Host &host = theHost();
    if (live == Live::SamplerWindowsChanging && !host.x11) {
        state.SkipWithError("changes windows on an X server only");
        return;
    }
    if (!host.frontFirst()) {
        state.SkipWithError("the window manager put no window in front");
        return;
    }
    const bool sampling = live == Live::Sampler || live == Live::SamplerOnBeat || live == Live::SamplerWindowsChanging;
    std::unique_ptr<engine::PeriodicTimer> beat;
    if (live == Live::EmptyBeat || live == Live::SamplerOnBeat)
        beat = engine::TimerSource::instance().joinBeat(1s, [] {});
    std::optional<Sampling> sampler;
    if (sampling)
        sampler.emplace(host.messenger);
    runEventLoopFor(2500ms); // the first samples asked and answered, the start's work done
    std::unique_ptr<WindowChanger> changer;
    if (live == Live::SamplerWindowsChanging)
        changer = std::make_unique<WindowChanger>(host.first->id(), host.second->id());

    const int seconds = liveSeconds();
    for (auto _ : state) {
        const double awake0 = awakeSeconds();
        const double thread0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const double process0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const qint64 switches0 = threadSwitches();
        QElapsedTimer wall;
        wall.start();
        runEventLoopFor(std::chrono::seconds(seconds));
        const double elapsed = double(wall.nsecsElapsed()) / 1e9;
        state.SetIterationTime(elapsed);
        state.counters["cpu_us/s"] = (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread0) / elapsed * 1e6;
        state.counters["process_us/s"] = (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0) / elapsed * 1e6;
        state.counters["awake_us/s"] = (awakeSeconds() - awake0) / elapsed * 1e6;
        state.counters["wakeups/s"] = double(threadSwitches() - switches0) / elapsed;
    }
    if (changer)
        state.counters["changes"] = changer->changes();
    changer.reset();
    sampler.reset();
    beat.reset();
}
BENCHMARK_CAPTURE(BM_LiveSeconds, asleep, Live::Asleep)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_LiveSeconds, empty_beat, Live::EmptyBeat)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_LiveSeconds, sampler, Live::Sampler)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_LiveSeconds, sampler_on_a_beat, Live::SamplerOnBeat)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_LiveSeconds, sampler_windows_changing, Live::SamplerWindowsChanging)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

QCoro::Task<> writeBatch(app::AppUsageStore &store, QList<app::AppUsageDelta> deltas)
{
    co_await store.upsertAppUsageDeltas(std::move(deltas));
}

// The sampler's three-minute write into the register: three minutes of counters on three applications of today's
// running order. Per second of sampling it costs a 180th of this.
void BM_ThreeMinuteWrite(benchmark::State &state)
{
    usageRegister();
    QCoro::waitFor(openDatabase());
    app::AppUsageStore &store = app::DatabaseHelper::instance().appUsage();
    const QString day = QDate::currentDate().toString(Qt::ISODate);
    const QString stamp = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    QList<app::AppUsageDelta> batch;
    for (const auto &[name, seconds] :
         {std::pair{QStringLiteral("Sampled"), 120}, std::pair{QStringLiteral("figma"), 50},
          std::pair{QStringLiteral("__other__"), 10}})
        batch.append(app::AppUsageDelta{day, name, kOrder, seconds, stamp});
    for (auto _ : state)
        QCoro::waitFor(writeBatch(store, batch));
    state.counters["per_second_of_sampling"] = benchmark::Counter(
        180.0 * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ThreeMinuteWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// Anchor: the raw sqlite3 write of one second's row, through a statement prepared once, on the same register.
void BM_RawSqliteSecondRow(benchmark::State &state)
{
    Register &reg = usageRegister();
    sqlite3 *db = nullptr;
    sqlite3_open(reg.path.toUtf8().constData(), &db);
    sqlite3_stmt *upsert = nullptr;
    sqlite3_prepare_v2(
        db,
        "INSERT INTO app_usage_daily (date, app_name, order_id, seconds, updated_at) VALUES (?, ?, ?, 1, ?) "
        "ON CONFLICT(date, app_name, order_id) DO UPDATE SET seconds = seconds + 1, "
        "updated_at = excluded.updated_at",
        -1, &upsert, nullptr);
    const QByteArray day = QDate::currentDate().toString(Qt::ISODate).toUtf8();
    const QByteArray stamp = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8();
    for (auto _ : state) {
        sqlite3_bind_text(upsert, 1, day.constData(), int(day.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, "Sampled", -1, SQLITE_STATIC);
        sqlite3_bind_int64(upsert, 3, kOrder);
        sqlite3_bind_text(upsert, 4, stamp.constData(), int(stamp.size()), SQLITE_STATIC);
        if (sqlite3_step(upsert) != SQLITE_DONE)
            state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_reset(upsert);
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteSecondRow)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Anchor: the raw X11 questions of a sample, the window in front and its process, on a connection of their own.
void BM_RawX11ActiveWindow(benchmark::State &state)
{
    if (!theHost().x11 || !theHost().frontFirst()) {
        state.SkipWithError("no X server with a window in front");
        return;
    }
    RawX11 x11;
    for (auto _ : state)
        benchmark::DoNotOptimize(x11.processOf(x11.activeWindow()));
}
BENCHMARK(BM_RawX11ActiveWindow)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The window of the other program: shows it, tells its id and waits to be ended.
int showWindow(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QString::fromLocal8Bit(argv[2]));
    window.resize(320, 200);
    window.show();
    std::printf("%llu\n", static_cast<unsigned long long>(window.winId()));
    std::fflush(stdout);
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--show-window") == 0)
        return showWindow(argc, argv);
    // On an X server the desktop's own answers are measured; elsewhere without a display.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::AddCustomContext("load_average_at_start", bench::loadAverage());
    benchmark::AddCustomContext("live_seconds", std::to_string(liveSeconds()));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_host.reset();
    app::DatabaseHelper::instance().resetForTests();
    g_register.reset();
    std::printf("load average at the end: %s\n", bench::loadAverage().c_str());
    return 0;
}
