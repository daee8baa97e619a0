#pragma once

#include "app/games/common/game_screen.h"
#include "app/games/pixel_worm/pixel_worm_game.h"

#include <QTimer>

namespace quorvel::app {

struct GameServices;
class PixelWormBoard;

// The "Pixel Worm" screen: a game starts as soon as the screen opens; the timer steps the worm at the game's
// interval (restarted at each speed-up), the keys steer and pause it, and the end offers another game or the way out.
class SnakeEasterEgg : public GameScreen {
    Q_OBJECT

public:
    explicit SnakeEasterEgg(const GameServices &services, QWidget *parent = nullptr);

    PixelWormGame &game() { return m_game; }
    const PixelWormGame &game() const { return m_game; }
    QTimer &gameTimer() { return m_timer; }
    PixelWormBoard *board() const { return m_board; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startGame();
    void updateGame();
    void gameOver();
    void handleKeyEvent(QKeyEvent *event);

    PixelWormGame m_game;
    QTimer m_timer;
    PixelWormBoard *m_board = nullptr;
};

} // namespace quorvel::app
