#pragma once

#include "app/games/cosmic_void/cosmic_void_game.h"

#include <QString>

namespace quorvel::app::test {

// The aliens' letters in their order, as one text.
inline QString lettersOf(const QList<Alien> &aliens)
{
    QString text;
    for (const Alien &alien : aliens)
        text.append(alien.letter);
    return text;
}

} // namespace quorvel::app::test
