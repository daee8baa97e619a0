// What a game costs while its field stands still: each of the five games opened on the 428-pixel panel, left alone
// for a span of real time (2 s; QUORVEL_IDLE_SPAN_MS sets another) paused, and Block Breaker also on its "Tap to
// launch!" screen once the level banner has gone. Counted over the span: the process's CPU time (every thread) as a
// share of one core, the frames painted (paint events of the game's widgets) and the timer events delivered in the
// process, each per second. A field that does not move should cost next to nothing: no timer ticking, no frame
// drawn.
#include "app/games/block_breaker/arkanoid_easter_egg.h"
#include "app/games/block_breaker/block_breaker_board.h"
#include "app/games/blocks/tetris_easter_egg.h"
#include "app/games/cosmic_void/asteroids_easter_egg.h"
#include "app/games/mars_invider/lunar_patrol_easter_egg.h"
#include "app/games/pixel_worm/snake_easter_egg.h"
#include "app/ui/page/full_page.h"
#include "bench/widget_bench_main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>
#include <memory>

using namespace quorvel;
using namespace quorvel::app;

namespace {

int spanMs()
{
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("QUORVEL_IDLE_SPAN_MS", &ok);
    return ok && asked > 0 ? asked : 2000;
}

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Counts the paint events that reach the screen's widgets, and every timer event of the process (the games' loop
// timers are members of their screens, not children).
class EventCount : public QObject {
public:
    explicit EventCount(QObject *screen) : m_screen(screen) { qApp->installEventFilter(this); }
    ~EventCount() override { qApp->removeEventFilter(this); }
    int paints = 0;
    int timers = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Timer) {
            ++timers;
            return false;
        }
        if (event->type() != QEvent::Paint)
            return false;
        for (QObject *object = watched; object; object = object->parent()) {
            if (object == m_screen) {
                ++paints;
                break;
            }
        }
        return false;
    }

private:
    QObject *m_screen;
};

void runEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void press(Qt::Key key)
{
    QWidget *target = QApplication::focusWidget();
    if (!target)
        return;
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &up);
}

struct GameCase {
    // Opens the game's screen.
    std::function<GameScreen *()> open;
    // Brings the opened game to the state measured; false when it did not get there.
    std::function<bool(GameScreen *)> still;
};

void measure(benchmark::State &state, GameCase game)
{
    for (auto _ : state) {
        QWidget window;
        window.resize(428, 700);
        window.show();
        GameScreen *screen = game.open();
        FullPage::push(&window, screen);
        window.activateWindow();
        QElapsedTimer focus;
        focus.start();
        while (!(QApplication::focusWidget() && screen->isAncestorOf(QApplication::focusWidget())) &&
               focus.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Past the opening's animations.
        runEvents(300);
        if (!game.still(screen)) {
            state.SkipWithError("the game did not come to the state measured");
            break;
        }
        runEvents(200);
        const int span = spanMs();
        EventCount count(screen);
        const double cpuBefore = processCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        runEvents(span);
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        const double cpu = processCpuSeconds() - cpuBefore;
        state.counters["cpu_percent"] = 100.0 * cpu / seconds;
        state.counters["paints_per_s"] = count.paints / seconds;
        state.counters["timer_events_per_s"] = count.timers / seconds;
        delete screen;
    }
}

GameCase blockBreakerWaiting()
{
    return {[] { return new ArkanoidEasterEgg(GameServices{}); },
            [](GameScreen *screen) {
                auto *breaker = static_cast<ArkanoidEasterEgg *>(screen);
                // The level banner fades for 2.4 s after the start.
                QElapsedTimer banner;
                banner.start();
                while (breaker->game().levelBanner().showing() && banner.elapsed() < 5000)
                    runEvents(50);
                return breaker->game().isBallAttached() && !breaker->game().levelBanner().showing();
            }};
}

GameCase blockBreakerPaused()
{
    return {[] { return new ArkanoidEasterEgg(GameServices{}); },
            [](GameScreen *screen) {
                auto *breaker = static_cast<ArkanoidEasterEgg *>(screen);
                press(Qt::Key_Space); // launch
                runEvents(100);
                press(Qt::Key_Space); // pause
                return breaker->game().isPaused();
            }};
}

GameCase blocksPaused()
{
    return {[] { return new TetrisEasterEgg(GameServices{}); },
            [](GameScreen *screen) {
                auto *blocks = static_cast<TetrisEasterEgg *>(screen);
                press(Qt::Key_P);
                return blocks->game().isPaused();
            }};
}

GameCase cosmicVoidPaused()
{
    return {[] { return new AsteroidsEasterEgg(GameServices{}); },
            [](GameScreen *screen) {
                auto *cosmic = static_cast<AsteroidsEasterEgg *>(screen);
                press(Qt::Key_P);
                return cosmic->game().paused();
            }};
}

GameCase marsInviderPaused()
{
    return {[] { return new LunarPatrolEasterEgg(GameServices{}); },
            [](GameScreen *screen) {
                auto *mars = static_cast<LunarPatrolEasterEgg *>(screen);
                press(Qt::Key_P);
                return mars->game().state().paused;
            }};
}

GameCase pixelWormPaused()
{
    return {[] { return new SnakeEasterEgg(GameServices{}); },
            [](GameScreen *screen) {
                auto *worm = static_cast<SnakeEasterEgg *>(screen);
                press(Qt::Key_Space);
                return worm->game().isPaused();
            }};
}

} // namespace

BENCHMARK_CAPTURE(measure, BlockBreaker_waitingToLaunch, blockBreakerWaiting())->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(measure, BlockBreaker_paused, blockBreakerPaused())->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(measure, Blocks_paused, blocksPaused())->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(measure, CosmicVoid_paused, cosmicVoidPaused())->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(measure, MarsInvider_paused, marsInviderPaused())->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(measure, PixelWorm_paused, pixelWormPaused())->Iterations(1)->UseRealTime();

int main(int argc, char **argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
