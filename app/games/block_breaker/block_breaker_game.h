#pragma once

#include <QList>

#include <array>
#include <functional>
#include <optional>

namespace quorvel::app {

class GameRandom;

// Block Breaker's rules without widgets. Everything is in field units: the field is 400 wide and 570 high, x to the
// right and y downwards from its top-left corner; speeds are units per tick (one tick is 16 ms).
class BlockBreakerGame {
public:
    enum class PowerUpType { ExtendPaddle, Laser, SlowBall, FastBall };
    static constexpr int kPowerUpTypes = 4;

    struct PowerUp {
        double x = 0; // centre
        double y = 0;
        PowerUpType type = PowerUpType::ExtendPaddle;
        double speed = 2;
    };
    struct Bullet {
        double x = 0;
        double y = 0;
        double speed = 8;
    };
    // A fading text over the field: the number it shows while time is above 0.
    struct Banner {
        double time = 0;
        std::optional<int> number;
        bool showing() const { return number.has_value() && time > 0; }
    };

    static constexpr double kFieldWidth = 400;
    static constexpr double kFieldHeight = 570;
    static constexpr double kBallRadius = 6;
    static constexpr double kPaddleHeight = 12;
    static constexpr double kPaddleTop = 508; // the paddle's bottom edge is 50 above the field's bottom
    static constexpr double kPaddleBottom = 520;
    static constexpr double kPaddleWidth = 80;
    static constexpr double kPaddleMaxWidth = 160;
    static constexpr int kColumns = 8;
    static constexpr int kStartRows = 4;
    static constexpr int kMaxRows = 12;
    static constexpr double kBrickWidth = 45; // hit area; drawn 43 wide
    static constexpr double kBrickHeight = 20;
    static constexpr double kBannerTime = 2.4;
    static constexpr int kTickMs = 16;

    static double brickLeft(int column) { return 20 + 45.0 * column; }
    static double brickTop(int row) { return 80 + 24.0 * row; }
    // How long each effect lasts once caught, in milliseconds.
    static int powerUpDurationMs(PowerUpType type);

    struct Callbacks {
        std::function<void()> paddleHit; // the ball bounced off the paddle
        std::function<void()> gameOver;  // the last life is lost
    };

    explicit BlockBreakerGame(GameRandom &random);

    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }

    // A new game: the ball on the paddle, 3 lives, level 1 with 4 rows, the level banner showing 1.
    void startGame();
    // One tick of the game loop; does nothing unless a game is running and not paused.
    void step();
    // The power-up timers' time: `ms` milliseconds pass (also while paused); each timer that runs out fires.
    void elapse(int ms);
    // The effect's timer fires now.
    void expirePowerUp(PowerUpType type);

    void releaseBall();
    void shoot();
    // One keyboard step of 8 units left (-1) or right (+1), at once.
    void movePaddle(int direction);
    // The pointer hovers over the field at x (field units): the paddle glides to centre under it.
    void aimPaddleAt(double fieldX);
    // A click on the field: launches the ball while it rests on the paddle, otherwise fires the laser.
    void handleClick();
    // Space: launches the ball while it rests on the paddle in a running game, otherwise pauses or resumes.
    void handleSpace();
    void pauseGame();

    bool isRunning() const { return m_running; }
    bool isPaused() const { return m_paused; }
    int score() const { return m_score; }
    int lives() const { return m_lives; }
    int level() const { return m_level; }
    int rows() const { return m_rows; }
    bool isBallAttached() const { return m_ballAttached; }
    double paddleX() const { return m_paddleX; }
    double paddleWidth() const { return m_paddleWidth; }
    double paddleTargetX() const { return m_paddleTargetX; }
    double ballX() const { return m_ballX; }
    double ballY() const { return m_ballY; }
    double ballDx() const { return m_ballDx; }
    double ballDy() const { return m_ballDy; }
    bool isLaserActive() const { return m_laserActive; }
    const QList<PowerUp> &powerUps() const { return m_powerUps; }
    const QList<Bullet> &bullets() const { return m_bullets; }
    bool hasBrick(int row, int column) const { return m_bricks[row][column]; }
    int bricksLeft() const;
    const Banner &levelBanner() const { return m_levelBanner; }
    const Banner &lifeLostBanner() const { return m_lifeLostBanner; }
    // Milliseconds left on the effect's timer; none when it is not running.
    std::optional<int> powerUpTimeLeft(PowerUpType type) const { return m_timers[int(type)]; }
    // Milliseconds until the first effect's timer runs out; none while no effect runs.
    std::optional<int> nextPowerUpExpiry() const;
    // Whether a step would change nothing on the field: no game running, the game paused, or the ball resting on a
    // paddle that stands at its target with no banner fading. Only the effects' timers go on (elapse()).
    bool isStill() const;

    // For tests and the bench: place things directly.
    void setBall(double x, double y, double dx, double dy);
    void setPaddle(double x, double width);
    void setBrick(int row, int column, bool present) { m_bricks[row][column] = present; }
    void clearBricks();
    void addPowerUp(const PowerUp &powerUp) { m_powerUps.append(powerUp); }
    void addBullet(const Bullet &bullet) { m_bullets.append(bullet); }
    void activatePowerUp(PowerUpType type);
    void setLevel(int level, int rows);
    void setLives(int lives) { m_lives = lives; }

private:
    void smoothPaddleTowardTarget();
    void syncBallToPaddle();
    void attachBallToPaddle();
    void resetPaddlePosition();
    void clampPaddlePosition();
    void checkBrickCollisions();
    void maybeDropPowerUp(double x, double y);
    void destroyBrick(int row, int column);
    void updatePowerUps();
    void updateBullets();
    bool checkBulletBrickCollision(const Bullet &bullet);
    bool allBricksDestroyed() const;
    void loseLife();
    void nextLevel();
    void gameOver();
    void clearEffects();
    void initializeBricks();

    GameRandom &m_random;
    Callbacks m_callbacks;

    bool m_running = false;
    bool m_paused = false;
    int m_score = 0;
    int m_lives = 3;
    int m_level = 1;
    bool m_ballAttached = true;
    double m_paddleX = 160;
    double m_paddleWidth = kPaddleWidth;
    double m_paddleTargetX = 160;
    double m_ballX = 200;
    double m_ballY = 502;
    double m_ballDx = 0;
    double m_ballDy = 0;
    QList<PowerUp> m_powerUps;
    bool m_laserActive = false;
    QList<Bullet> m_bullets;
    std::array<std::optional<int>, kPowerUpTypes> m_timers;
    std::array<std::array<bool, kColumns>, kMaxRows> m_bricks{};
    int m_rows = kStartRows;
    Banner m_lifeLostBanner;
    Banner m_levelBanner;
};

} // namespace quorvel::app
