#pragma once

#include "app/games/common/game_services.h"

#include <QList>
#include <QString>

#include <functional>

namespace quorvel::app {

class GameScreen;

// One line of the game menu: the game's title and how its screen is made.
struct GameEntry {
    QString title;
    std::function<GameScreen *(const GameServices &services)> create;
};

// The games of the menu, in the menu's order.
QList<GameEntry> gameEntries();

} // namespace quorvel::app
