#pragma once

#include "app/games/common/game_screen.h"
#include "app/games/common/game_services.h"
#include "app/games/menu/game_entry.h"

#include <QList>

namespace quorvel::app {

class GameTitleEntry;

// The hidden game menu, opened over the settings page by the third click on its header: the games' titles over the
// night picture, each opening its game over the menu. Closing a game comes back here; closing the menu goes back to
// the settings page. The floating buttons stay hidden while it is open. Nothing of the games is kept.
class GameSelectionScreen : public GameScreen {
    Q_OBJECT
public:
    static constexpr int kInsetLeft = 40;
    static constexpr int kInsetTop = 200;
    static constexpr int kInsetRight = 40;
    static constexpr int kInsetBottom = 80;
    static constexpr int kTitleSpacing = 10;

    explicit GameSelectionScreen(const GameServices &services, QWidget *parent = nullptr);
    GameSelectionScreen(const GameServices &services, QList<GameEntry> entries, QWidget *parent = nullptr);

    const QList<GameEntry> &entries() const { return m_entries; }
    QList<GameTitleEntry *> titles() const { return m_titles; }

    // Opens the game of the entry over the menu; returns its screen.
    GameScreen *openGame(int index);

private:
    GameServices m_services;
    QList<GameEntry> m_entries;
    QList<GameTitleEntry *> m_titles;
};

} // namespace quorvel::app
