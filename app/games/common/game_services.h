#pragma once

#include "app/games/common/game_random.h"

namespace quorvel::app {

class DragButtonsVisibilityNotifier;

// What the game menu and every game screen are handed.
struct GameServices {
    // The floating buttons, hidden while a game screen is open; none in a screen shown alone.
    DragButtonsVisibilityNotifier *buttons = nullptr;
    // The games' random draws; none: the system's generator.
    GameRandom *random = nullptr;

    GameRandom &randomSource() const { return random ? *random : GameRandom::system(); }
};

} // namespace quorvel::app
