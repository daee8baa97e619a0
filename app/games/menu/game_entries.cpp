#include "app/games/menu/game_entry.h"

// Each game is listed once its folder holds it.
#if __has_include("app/games/blocks/tetris_easter_egg.h")
#include "app/games/blocks/tetris_easter_egg.h"
#define QUORVEL_HAS_BLOCKS
#endif
#if __has_include("app/games/block_breaker/arkanoid_easter_egg.h")
#include "app/games/block_breaker/arkanoid_easter_egg.h"
#define QUORVEL_HAS_BLOCK_BREAKER
#endif
#if __has_include("app/games/pixel_worm/snake_easter_egg.h")
#include "app/games/pixel_worm/snake_easter_egg.h"
#define QUORVEL_HAS_PIXEL_WORM
#endif
#if __has_include("app/games/cosmic_void/asteroids_easter_egg.h")
#include "app/games/cosmic_void/asteroids_easter_egg.h"
#define QUORVEL_HAS_COSMIC_VOID
#endif
#if __has_include("app/games/mars_invider/lunar_patrol_easter_egg.h")
#include "app/games/mars_invider/lunar_patrol_easter_egg.h"
#define QUORVEL_HAS_MARS_INVIDER
#endif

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
    QList<GameEntry> entries;
#ifdef QUORVEL_HAS_BLOCKS
    entries.append(entry<TetrisEasterEgg>("Blocks"));
#endif
#ifdef QUORVEL_HAS_BLOCK_BREAKER
    entries.append(entry<ArkanoidEasterEgg>("Block Breaker"));
#endif
#ifdef QUORVEL_HAS_PIXEL_WORM
    entries.append(entry<SnakeEasterEgg>("Pixel Worm"));
#endif
#ifdef QUORVEL_HAS_COSMIC_VOID
    entries.append(entry<AsteroidsEasterEgg>("Cosmic Void"));
#endif
#ifdef QUORVEL_HAS_MARS_INVIDER
    entries.append(entry<LunarPatrolEasterEgg>("Mars Invider"));
#endif
    return entries;
}

} // namespace quorvel::app
