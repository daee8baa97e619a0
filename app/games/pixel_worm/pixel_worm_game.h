#pragma once

#include <QList>
#include <QPoint>

namespace quorvel::app {

class GameRandom;

// The rules of Pixel Worm, free of widgets and clocks: a worm on a 25 x 25 grid moves one cell per step, grows by one
// cell for every food it eats, speeds up every 50 points and dies on the grid's edge or on its own body. The screen
// runs `tick()` from a periodic timer of `interval()` milliseconds and restarts that timer when a step speeds up.
class PixelWormGame {
public:
    enum class Direction { Up, Down, Left, Right };

    // What one step did, for the screen that owns the timer.
    enum class StepResult {
        Idle,     // not running, or paused: nothing moved
        Moved,    // the worm moved and kept its length
        Ate,      // the worm ate and grew by one cell
        SpedUp,   // the worm ate, and the interval is now shorter: restart the timer
        GameOver, // the move would have left the grid or hit the body; it was not applied
    };

    static constexpr int kGridSize = 25;
    static constexpr int kStartInterval = 300;
    static constexpr int kFastestInterval = 100;
    static constexpr int kIntervalStep = 20;
    static constexpr int kPointsPerFood = 10;
    static constexpr int kPointsPerSpeedUp = 50;
    static constexpr QPoint kStartCell{12, 12};
    // The food cell while no cell is free (the worm covers the whole grid).
    static constexpr QPoint kNoFood{-1, -1};

    explicit PixelWormGame(GameRandom &random);

    // A new game: a worm of one cell in the middle heading right, a fresh food, score 0, 300 ms, running.
    void startGame();

    // One tick of the timer: a step while the game runs and is not paused, nothing otherwise.
    StepResult tick();
    // One step of the worm, whatever the running and paused flags say.
    StepResult step();

    // A key press (Qt::Key): the arrows and W, A, S, D turn the worm while the game runs and is not paused, unless
    // the turn would reverse the direction last set; Space pauses or resumes in any state. Other keys do nothing.
    void handleKey(int key);
    // Flips the paused flag.
    void pauseGame();

    // A cell of the grid drawn uniformly (x, then y), drawn again while it lies on the worm; kNoFood when the worm
    // covers every cell.
    QPoint generateFood();
    bool isSnakePosition(QPoint cell) const;

    const QList<QPoint> &body() const { return m_body; }
    QPoint head() const { return m_body.isEmpty() ? kNoFood : m_body.constFirst(); }
    Direction direction() const { return m_direction; }
    QPoint food() const { return m_food; }
    int score() const { return m_score; }
    int interval() const { return m_interval; }
    // The speed shown: round((400 - interval) / 10), 10 at the start and 30 at the fastest.
    int speed() const;
    bool isRunning() const { return m_running; }
    bool isPaused() const { return m_paused; }

    // Lays out a running game at a given point (tests and benches): the body head first, the heading and the food.
    void setPosition(const QList<QPoint> &body, Direction direction, QPoint food);

private:
    void gameOver();

    GameRandom &m_random;
    QList<QPoint> m_body;
    Direction m_direction = Direction::Right;
    QPoint m_food = kNoFood;
    bool m_running = false;
    bool m_paused = false;
    int m_score = 0;
    int m_interval = kStartInterval;
};

} // namespace quorvel::app
