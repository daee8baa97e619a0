// One frame of Mars Invider at the panel's size (428 x 650): a step of the game and the whole screen rendered into an
// image, with as much on the field as the rules let come at once: the obstacles and enemies of the fastest spawns,
// the bullets of continuous fire with vertical fire, a crate, both capsules and a base, the 80 stars, the shield's
// glow and all three banners with both pills. The goal is at most 4 ms.
#include "app/games/common/game_random.h"
#include "app/games/mars_invider/lunar_patrol_easter_egg.h"
#include "app/games/mars_invider/mars_invider_field.h"
#include "app/ui/theme/app_fonts.h"
#include "bench/widget_bench_main.h"
#include "engine/widgets/font_loader.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace quorvel;
using namespace quorvel::app;
using namespace quorvel::app::mars_invider;

namespace {

// About twice what the spawn intervals and the time each thing takes to cross the field allow: at most 5 obstacles,
// 3 enemies, 6 forward and 4 vertical bullets, one crate, one capsule of each kind and one base.
State busiestScene(const State &start)
{
    State s = start;
    s.level = 16;
    s.speed = MarsInviderGame::speedForLevel(16);
    s.distance = 15 * 2600 + 100;
    s.roverX = 200;
    s.roverY = 230;
    s.verticalSpeed = -100;
    s.shieldTime = 4;
    s.verticalFireTime = 4;
    s.safeTime = 0.6;
    s.obstacleTimer = s.enemyTimer = s.crateTimer = s.shieldCapsuleTimer = s.lifeCapsuleTimer = 1e9;
    s.levelBanner = {16, 1.5};
    s.crashBanner = {3, 1.0};
    s.extraLifeBanner = {4, 1.0};
    for (int i = 0; i < 10; ++i) {
        const bool crater = i % 2 == 0;
        s.obstacles.append({crater ? ObstacleType::Crater : ObstacleType::Rock, 260.0 + 75 * i, crater ? 90.0 : 30.0,
                            crater ? 0.0 : 26.0});
        s.enemies.append({60.0 + 64 * i, 80.0 + 9 * i, 18, 0.3 * i});
    }
    for (int i = 0; i < 12; ++i)
        s.bullets.append({260.0 + 34 * i, 215.8, 560, 0});
    for (int i = 0; i < 8; ++i)
        s.bullets.append({221, 200.0 - 30 * i, 0, -420});
    for (int i = 0; i < 2; ++i) {
        s.ammoCrates.append({300.0 + 200 * i, 100.0 + 166 * i, 0, i == 1});
        s.shieldCapsules.append({350.0 + 200 * i, 60.0 + 196 * i, 0, i == 1});
        s.lifeCapsules.append({420.0 + 180 * i, 80.0 + 174 * i, 0, i == 1});
        s.bases.append(BaseStructure{-50.0 + 380 * i});
    }
    return s;
}

void BM_MarsInviderFrame(benchmark::State &state)
{
    LunarPatrolEasterEgg screen(GameServices{nullptr, &GameRandom::system()});
    screen.resize(428, 650);
    screen.show();
    QCoreApplication::processEvents();
    const State scene = busiestScene(screen.game().state());
    QImage image(screen.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        screen.game().mutableState() = scene;
        screen.tick();
        QPainter painter(&image);
        screen.render(&painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["objects"] =
        double(scene.obstacles.size() + scene.enemies.size() + scene.bullets.size() + scene.ammoCrates.size() +
               scene.shieldCapsules.size() + scene.lifeCapsules.size() + scene.bases.size() + scene.stars.size());
    if (qEnvironmentVariableIsSet("QUORVEL_PNG_DIR"))
        image.save(qEnvironmentVariable("QUORVEL_PNG_DIR") + QStringLiteral("/mars-invider-bench-frame.png"));
}
BENCHMARK(BM_MarsInviderFrame)->Unit(benchmark::kMicrosecond);

// The parts of a frame: the step alone, and the field alone painted at its size on the screen.
void BM_MarsInviderStep(benchmark::State &state)
{
    MarsInviderGame game(GameRandom::system());
    const State scene = busiestScene(game.state());
    for (auto _ : state) {
        game.mutableState() = scene;
        game.step();
        benchmark::DoNotOptimize(game.state().score);
    }
}
BENCHMARK(BM_MarsInviderStep)->Unit(benchmark::kMicrosecond);

void BM_MarsInviderFieldPaint(benchmark::State &state)
{
    LunarPatrolEasterEgg screen(GameServices{nullptr, &GameRandom::system()});
    screen.resize(428, 650);
    screen.show();
    QCoreApplication::processEvents();
    screen.game().mutableState() = busiestScene(screen.game().state());
    const QRectF field = screen.field()->fieldRect();
    QImage image(field.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.scale(field.width() / kFieldWidth, field.height() / kFieldHeight);
        screen.field()->paintField(painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_MarsInviderFieldPaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return quorvel::bench::runWidgetBenchmarks(argc, argv);
}
