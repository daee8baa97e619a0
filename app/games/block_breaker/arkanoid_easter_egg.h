#pragma once

#include "app/games/block_breaker/block_breaker_game.h"
#include "app/games/common/game_screen.h"
#include "app/games/common/game_services.h"
#include "app/ui/dialog/quorvel_dialog.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>

class QScrollArea;

namespace quorvel::app {

class BlockBreakerBoard;

// The "Block Breaker" screen: a game starts as soon as it opens, with the ball resting on the paddle.
class ArkanoidEasterEgg : public GameScreen {
    Q_OBJECT

public:
    explicit ArkanoidEasterEgg(const GameServices &services, QWidget *parent = nullptr);
    ~ArkanoidEasterEgg() override;

    BlockBreakerGame &game() { return m_game; }
    BlockBreakerBoard *board() const { return m_board; }
    // The game loop's timer (16 ms): it runs while something on the field moves, and stops once a game is over and
    // while the field stands still (paused, or the ball resting on the paddle with nothing else to move).
    const QTimer &loopTimer() const { return m_loop; }
    // While the loop stands, the timer that wakes the screen when a power-up's effect runs out; idle otherwise.
    const QTimer &effectTimer() const { return m_effectEnd; }
    // The "Game Over!" dialog while it is open.
    QuorvelDialog *gameOverDialog() const { return m_gameOverDialog; }

    // One tick of the loop: the power-up timers' time passes, the game steps (unless paused), the screen redraws;
    // then the loop goes on only while the field still moves.
    void tick(int elapsedMs = BlockBreakerGame::kTickMs);

private:
    void startGame();
    void gameOver();
    void pulsePaddle();
    // Runs the loop while the field moves; stops it while the field stands still, waking only for an effect's end.
    void followTheField();

    BlockBreakerGame m_game;
    BlockBreakerBoard *m_board = nullptr;
    QScrollArea *m_scroll = nullptr;
    QTimer m_loop;
    QTimer m_effectEnd;
    QElapsedTimer m_sinceTick;
    QVariantAnimation m_pulse;
    bool m_pulseRising = false;
    QPointer<QuorvelDialog> m_gameOverDialog;
};

} // namespace quorvel::app
