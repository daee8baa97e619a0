// One frame of Cosmic Void at the panel's size: a step of the rules plus the whole screen drawn into an image, with
// as much on the field as the rules allow at once: the full five-row armada (or the boss instead), the shots of
// triple volleys and of the enemies, gifts, shield, wings and both banners.
#include "app/games/common/game_services.h"
#include "app/games/cosmic_void/asteroids_easter_egg.h"
#include "app/games/cosmic_void/cosmic_void_game.h"
#include "app/ui/page/full_page.h"
#include "app/ui/theme/app_fonts.h"
#include "bench/widget_bench_main.h"
#include "engine/widgets/font_loader.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace quorvel;
using namespace quorvel::app;

namespace {

constexpr QSize kPanel(428, 650);

// Everything on the field that a frame redraws, put back before each step so every frame shows as much.
struct Scene {
    QList<Alien> aliens;
    std::optional<Boss> boss;
    QList<Projectile> playerShots;
    QList<Projectile> enemyShots;
    QList<GiftDrop> gifts;
};

Scene busyScene(CosmicVoidGame &game, bool boss)
{
    game.setLevelForTest(6);
    game.spawnAlienWave();
    if (boss) {
        game.aliensForTest().clear();
        game.spawnBoss();
    }
    Scene scene{game.aliens(), game.boss(), {}, {}, {}};
    // Triple volleys every 11 steps live about 60 steps: six volleys in the air, off the tiles' columns.
    for (int volley = 0; volley < 6; ++volley)
        for (int offset : {-16, 0, 16})
            scene.playerShots.append({170.0 + offset + 6 * volley, 430.0 - 70 * volley, -460, 4, 12});
    for (int shot = 0; shot < 12; ++shot)
        scene.enemyShots.append({30.0 + 28 * shot, 250.0 + 14 * shot, 180, shot % 3 ? 4.0 : 6.0, 14});
    scene.gifts = {
        {60, 120, GiftType::Life, false}, {200, 300, GiftType::Wings, false}, {340, 380, GiftType::Shield, false}};
    return scene;
}

void restore(CosmicVoidGame &game, const Scene &scene)
{
    game.aliensForTest() = scene.aliens;
    game.bossForTest() = scene.boss;
    game.playerShotsForTest() = scene.playerShots;
    game.enemyShotsForTest() = scene.enemyShots;
    game.giftsForTest() = scene.gifts;
    game.setShieldTimeForTest(5);
    game.setWingsTimeForTest(5);
    game.setAlienShotTimerForTest(10);
    game.setBossShotTimerForTest(10);
    game.setGiftTimerForTest(10);
    game.applyGift(GiftType::Life); // the message banner over the level banner of a new game
    game.setLivesForTest(3);
}

void frame(benchmark::State &state, bool boss)
{
    auto window = std::make_unique<QWidget>();
    window->resize(kPanel);
    auto *screen = new AsteroidsEasterEgg(GameServices{});
    FullPage::push(window.get(), screen);
    window->show();
    QApplication::processEvents();
    CosmicVoidGame &game = screen->game();
    const Scene scene = busyScene(game, boss);
    QImage image(screen->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        restore(game, scene);
        screen->tick();
        screen->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["tiles"] = double(scene.aliens.size());
    state.counters["shots"] = double(scene.playerShots.size() + scene.enemyShots.size());
    state.counters["height"] = screen->height();
}

void BM_CosmicVoidFrameFullArmada(benchmark::State &state)
{
    frame(state, false);
}

void BM_CosmicVoidFrameBoss(benchmark::State &state)
{
    frame(state, true);
}

BENCHMARK(BM_CosmicVoidFrameFullArmada)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CosmicVoidFrameBoss)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return quorvel::bench::runWidgetBenchmarks(argc, argv);
}
