#include "app/games/block_breaker/arkanoid_easter_egg.h"
#include "app/games/blocks/tetris_easter_egg.h"
#include "app/games/cosmic_void/asteroids_easter_egg.h"
#include "app/games/mars_invider/lunar_patrol_easter_egg.h"
#include "app/games/menu/game_entry.h"
#include "app/games/pixel_worm/snake_easter_egg.h"

namespace quorvel::app {

namespace {

template <typename Screen> GameEntry entry(const char *title)
{
    return GameEntry{QString::fromUtf8(title),
                     [](const GameServices &services) -> GameScreen * { return new Screen(services); }};
}

} // namespace

QList<GameEntry> gameEntries()
{
    return {entry<TetrisEasterEgg>("Blocks"), entry<ArkanoidEasterEgg>("Block Breaker"),
            entry<SnakeEasterEgg>("Pixel Worm"), entry<AsteroidsEasterEgg>("Cosmic Void"),
            entry<LunarPatrolEasterEgg>("Mars Invider")};
}

} // namespace quorvel::app
