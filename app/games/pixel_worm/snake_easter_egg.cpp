#include "app/games/pixel_worm/snake_easter_egg.h"

#include "app/games/common/game_over_dialog.h"
#include "app/games/common/game_services.h"
#include "app/games/pixel_worm/pixel_worm_board.h"

#include <QKeyEvent>

namespace quorvel::app {

namespace {

const QColor kPlayAgainColor(0xFF4CAF50);

} // namespace

SnakeEasterEgg::SnakeEasterEgg(const GameServices &services, QWidget *parent)
    : GameScreen(QStringLiteral("Pixel Worm"), services.buttons, parent), m_game(services.randomSource())
{
    m_board = new PixelWormBoard(m_game);
    m_board->installEventFilter(this);
    setBody(m_board);
    // Ticks during a pause do nothing; the timer keeps running.
    connect(&m_timer, &QTimer::timeout, this, &SnakeEasterEgg::updateGame);
    startGame();
}

void SnakeEasterEgg::startGame()
{
    m_game.startGame();
    m_timer.start(m_game.interval());
    m_board->update();
}

void SnakeEasterEgg::updateGame()
{
    switch (m_game.tick()) {
    case PixelWormGame::StepResult::Idle:
        return;
    case PixelWormGame::StepResult::GameOver:
        gameOver();
        return;
    case PixelWormGame::StepResult::SpedUp:
        m_timer.start(m_game.interval());
        break;
    case PixelWormGame::StepResult::Moved:
    case PixelWormGame::StepResult::Ate:
        break;
    }
    m_board->update();
}

void SnakeEasterEgg::gameOver()
{
    m_timer.stop();
    m_board->update();
    const QString content =
        QStringLiteral("Final Score: %1\nWorm Length: %2").arg(m_game.score()).arg(m_game.body().size());
    showGameOverDialog(this, content,
                       {GameOverAction{QStringLiteral("Play Again"), kPlayAgainColor, [this] { startGame(); }},
                        GameOverAction{QStringLiteral("Exit"), QColor(Qt::white), [this] { closeScreen(); }}});
}

bool SnakeEasterEgg::eventFilter(QObject *watched, QEvent *event)
{
    // The keys reach the game through its body, which holds the focus; Escape is left to the screen.
    if (watched == m_board && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Escape) {
            handleKeyEvent(key);
            return true;
        }
    }
    return GameScreen::eventFilter(watched, event);
}

void SnakeEasterEgg::handleKeyEvent(QKeyEvent *event)
{
    // Every key is taken; a held key's repeats do nothing.
    event->accept();
    if (event->isAutoRepeat())
        return;
    m_game.handleKey(event->key());
    m_board->update();
}

} // namespace quorvel::app
