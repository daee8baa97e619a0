#pragma once

#include "app/games/common/game_screen.h"
#include "app/games/common/game_services.h"
#include "app/games/mars_invider/mars_invider_game.h"
#include "app/ui/dialog/quorvel_dialog.h"

#include <QPointer>
#include <QTimer>

class QLabel;

namespace quorvel::app {

class MarsInviderField;

// The Mars Invider screen: the status line, the field and the help lines. Runs the game's steps on a 16 ms timer,
// drives the rover from the keyboard and the pointer, and ends a run in the "Game Over!" dialog.
class LunarPatrolEasterEgg : public GameScreen {
    Q_OBJECT
public:
    explicit LunarPatrolEasterEgg(const GameServices &services, QWidget *parent = nullptr);
    ~LunarPatrolEasterEgg() override;

    MarsInviderGame &game() { return m_game; }
    MarsInviderField *field() const { return m_field; }
    const QTimer &loopTimer() const { return m_loopTimer; }
    // The open game-over dialog, if any.
    QuorvelDialog *gameOverDialog() const { return m_gameOverDialog; }
    // One tick of the loop timer: a step while the game runs, then the redraw.
    void tick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startGame();
    void gameOver();
    void togglePause();
    bool handleKey(QKeyEvent *event, bool pressed);
    void refresh();

    MarsInviderGame m_game;
    QTimer m_loopTimer;
    MarsInviderField *m_field = nullptr;
    QLabel *m_scoreLabel = nullptr;
    QLabel *m_livesLabel = nullptr;
    QLabel *m_levelLabel = nullptr;
    QPointer<QuorvelDialog> m_gameOverDialog;
};

} // namespace quorvel::app
