#pragma once

#include "app/games/common/game_screen.h"
#include "app/games/common/game_services.h"
#include "app/games/cosmic_void/cosmic_void_game.h"
#include "app/ui/dialog/quorvel_dialog.h"

#include <QPointer>
#include <QTimer>

class QLabel;

namespace quorvel::app {

class CosmicVoidField;

// The Cosmic Void screen: the status line, the field with its badges, the hint, the keys and the game-over dialog
// over the rules of CosmicVoidGame, stepped every 16 ms while a game runs and is not paused.
class AsteroidsEasterEgg : public GameScreen {
    Q_OBJECT

public:
    explicit AsteroidsEasterEgg(const GameServices &services, QWidget *parent = nullptr);

    CosmicVoidGame &game() { return m_game; }
    CosmicVoidField *field() const { return m_field; }
    bool loopActive() const { return m_loop.isActive(); }
    // The open game-over dialog, if any.
    QuorvelDialog *gameOverDialog() const { return m_gameOverDialog; }
    // The three texts of the status line.
    QStringList statusTexts() const;

    // One tick of the loop: a step of a running game, then the screen redrawn.
    void tick();
    // Redraws the status line and the field from the game.
    void refresh();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startGame();
    void gameOver();
    // Returns whether the key was one of the game's.
    bool handleKeyEvent(QKeyEvent *event, bool pressed);

    CosmicVoidGame m_game;
    QTimer m_loop;
    bool m_started = false;
    QLabel *m_score = nullptr;
    QLabel *m_lives = nullptr;
    QLabel *m_level = nullptr;
    CosmicVoidField *m_field = nullptr;
    QPointer<QuorvelDialog> m_gameOverDialog;
};

} // namespace quorvel::app
