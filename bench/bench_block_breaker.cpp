// One frame of Block Breaker at its busiest, as on the 428-pixel panel: one tick of the rules and the whole screen
// painted into an image of its size, with twelve full rows of bricks, power-ups of every kind falling, a volley of
// laser shots and the wide red paddle. A frame should stay under 4 ms.
#include "app/games/block_breaker/arkanoid_easter_egg.h"
#include "app/ui/page/full_page.h"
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

namespace {

using Game = BlockBreakerGame;

// Lays out the busiest field the rules allow; the tick then moves everything without clearing a brick.
void fillField(Game &game)
{
    game.startGame();
    game.setLevel(12, Game::kMaxRows);
    game.activatePowerUp(Game::PowerUpType::Laser);
    game.activatePowerUp(Game::PowerUpType::ExtendPaddle);
    game.activatePowerUp(Game::PowerUpType::ExtendPaddle);
    game.setBall(200, 430, 3, -5);
    for (int i = 0; i < 24; ++i)
        game.addPowerUp({30.0 + 15 * i, 380.0 + 5 * i, Game::PowerUpType(i % Game::kPowerUpTypes)});
    for (int i = 0; i < 60; ++i)
        game.addBullet({25.0 + 6 * i, 380.0 + 2 * i});
}

void BM_BlockBreakerFrame(benchmark::State &state)
{
    QWidget window;
    window.resize(428, 650);
    window.show();
    auto *screen = new ArkanoidEasterEgg(GameServices{});
    FullPage::push(&window, screen);
    QCoreApplication::processEvents();
    QImage image(screen->size(), QImage::Format_ARGB32_Premultiplied);
    Game &game = screen->game();
    for (auto _ : state) {
        fillField(game);
        game.step();
        QPainter painter(&image);
        screen->render(&painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["bricks"] = game.bricksLeft();
    state.counters["powerUps"] = game.powerUps().size();
    state.counters["bullets"] = game.bullets().size();
}

} // namespace

BENCHMARK(BM_BlockBreakerFrame)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return quorvel::bench::runWidgetBenchmarks(argc, argv);
}
