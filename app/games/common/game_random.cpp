#include "app/games/common/game_random.h"

#include <QRandomGenerator>

namespace quorvel::app {

double GameRandom::nextDouble()
{
    return QRandomGenerator::global()->generateDouble();
}

int GameRandom::nextInt(int bound)
{
    return bound <= 0 ? 0 : int(QRandomGenerator::global()->bounded(bound));
}

GameRandom &GameRandom::system()
{
    static GameRandom random;
    return random;
}

} // namespace quorvel::app
