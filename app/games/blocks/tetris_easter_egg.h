#pragma once

#include "app/games/blocks/blocks_game.h"
#include "app/games/blocks/blocks_painter.h"
#include "app/games/common/game_screen.h"

#include <QTimer>

class QKeyEvent;
class QScrollArea;
class QVariantAnimation;

namespace quorvel::app {

class BlocksCanvas;
struct GameServices;

// The screen of Blocks: a game starts as soon as it opens. It runs the game's clocks (the gravity timer, the drop
// pulse, the clear animation, the rotate wobble and the follow-up after a pass), takes the keys and draws the game
// through its canvas, which scrolls when the body is shorter than the well.
class TetrisEasterEgg : public GameScreen {
    Q_OBJECT

public:
    static constexpr int kDropPulseMs = 200;
    static constexpr int kClearMs = 500;
    static constexpr int kRotateWobbleMs = 150;

    explicit TetrisEasterEgg(const GameServices &services, QWidget *parent = nullptr);
    ~TetrisEasterEgg() override;

    BlocksGame &game() { return m_game; }
    BlocksCanvas *canvas() const { return m_canvas; }
    const QTimer &gravityTimer() const { return m_gravityTimer; }
    BlocksMotion motion() const;

    void startGame();
    void pauseGame();
    void handleKeyEvent(QKeyEvent *event);

private:
    void initializeAnimations();
    void playForwardThenReverse(QVariantAnimation *animation);
    void syncGravityTimer();
    void showGameOver();

    BlocksGame m_game;
    BlocksCanvas *m_canvas = nullptr;
    QScrollArea *m_scroll = nullptr;
    QTimer m_gravityTimer;
    QTimer m_followUpTimer;
    QVariantAnimation *m_dropAnimation = nullptr;
    QVariantAnimation *m_clearAnimation = nullptr;
    QVariantAnimation *m_rotateAnimation = nullptr;
};

} // namespace quorvel::app
