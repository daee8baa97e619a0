#pragma once

#include "app/games/cosmic_void/cosmic_void_records.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace quorvel::app {

class GameRandom;

// Every rule of Cosmic Void, without widgets: the ship, the letter armada, the boss, shots, gifts, lives and levels.
// step() is one tick of the game's timer and counts as 1/60 s of game time whatever the real interval; all times
// below are seconds of that game time.
class CosmicVoidGame {
public:
    static constexpr double kFieldWidth = 400;
    static constexpr double kFieldHeight = 500;
    static constexpr double kTick = 1.0 / 60.0;

    static constexpr double kShipWidth = 38;
    static constexpr double kShipTop = 440;
    static constexpr double kShipBottom = 468;
    static constexpr double kShipStartX = 181;
    static constexpr double kShipMinX = 8;
    static constexpr double kShipMaxX = 354;
    static constexpr double kShipStep = 260.0 / 60.0;

    static constexpr double kTileWidth = 34;
    static constexpr double kTileHeight = 24;
    static constexpr int kColumns = 7;
    static constexpr double kInvasionLine = 432;

    static constexpr double kBannerTime = 2.4;
    static constexpr double kGiftBox = 24;

    // The text whose letters the armada wears, upper-cased without its spaces.
    static const QString &glyphs();

    enum class Control { Left, Right, Fire };

    explicit CosmicVoidGame(GameRandom &random);

    // A new game: score 0, 3 lives, level 1, a fresh armada; the letters go on where the last game stopped.
    void startGame();
    // One tick; does nothing unless a game runs and is not paused.
    void step();
    // Pauses or resumes a running game; does nothing once the game is over.
    void togglePause();
    // A key of the ship held down or let go; takes effect in the next step.
    void setHeld(Control control, bool held);

    // Called once when the last life is gone.
    void setGameOverHandler(std::function<void()> handler) { m_onGameOver = std::move(handler); }

    bool running() const { return m_running; }
    bool paused() const { return m_paused; }
    int score() const { return m_score; }
    int lives() const { return m_lives; }
    int level() const { return m_level; }
    double playerX() const { return m_playerX; }
    double coolDown() const { return m_coolDown; }
    bool held(Control control) const;
    bool hasShield() const { return m_shieldTime > 0; }
    bool hasWings() const { return m_wingsTime > 0; }
    double shieldTime() const { return m_shieldTime; }
    double wingsTime() const { return m_wingsTime; }
    double giftTimer() const { return m_giftTimer; }
    double alienShotTimer() const { return m_alienShotTimer; }
    double bossShotTimer() const { return m_bossShotTimer; }
    double armadaDirection() const { return m_armadaDirection; }
    double armadaSpeed() const { return m_armadaSpeed; }
    int glyphIndex() const { return m_glyphIndex; }

    const QList<Alien> &aliens() const { return m_aliens; }
    const QList<Projectile> &playerShots() const { return m_playerShots; }
    const QList<Projectile> &enemyShots() const { return m_enemyShots; }
    const QList<GiftDrop> &gifts() const { return m_gifts; }
    const std::optional<Boss> &boss() const { return m_boss; }

    // The message banner's text while it shows (empty when none), its colour and time left.
    QString message() const { return m_message.value_or(QString()); }
    bool hasMessage() const { return m_message.has_value(); }
    QRgb messageColour() const { return m_messageColour; }
    double messageTime() const { return m_messageTime; }
    std::optional<int> levelBanner() const { return m_levelBanner; }
    double levelBannerTime() const { return m_levelBannerTime; }

    // Places of the game's world for tests and the bench; the game's own rules never call them.
    QList<Alien> &aliensForTest() { return m_aliens; }
    QList<Projectile> &playerShotsForTest() { return m_playerShots; }
    QList<Projectile> &enemyShotsForTest() { return m_enemyShots; }
    QList<GiftDrop> &giftsForTest() { return m_gifts; }
    std::optional<Boss> &bossForTest() { return m_boss; }
    void setPlayerXForTest(double x) { m_playerX = x; }
    void setLivesForTest(int lives) { m_lives = lives; }
    void setLevelForTest(int level) { m_level = level; }
    void setShieldTimeForTest(double time) { m_shieldTime = time; }
    void setWingsTimeForTest(double time) { m_wingsTime = time; }
    void setGiftTimerForTest(double time) { m_giftTimer = time; }
    void setAlienShotTimerForTest(double time) { m_alienShotTimer = time; }
    void setBossShotTimerForTest(double time) { m_bossShotTimer = time; }

    // The rules the screen and tests reach directly.
    void spawnAlienWave();
    void spawnBoss();
    void applyGift(GiftType type);

private:
    void resetPlayer();
    void updatePlayer();
    void updateAliens();
    void updateBoss();
    void updateProjectiles();
    void updateGifts();
    void dropGift();
    void handleCollisions();
    void checkProgress();
    void handleBossDefeat();
    void loseLife();
    void gameOver();
    void showMessage(const QString &text, QRgb colour);
    // The next letter of the armada and its colour.
    std::pair<QChar, QRgb> nextGlyph();

    GameRandom &m_random;
    std::function<void()> m_onGameOver;

    bool m_running = false;
    bool m_paused = false;
    int m_score = 0;
    int m_lives = 3;
    int m_level = 1;
    double m_playerX = kShipStartX;
    double m_coolDown = 0;
    bool m_leftHeld = false;
    bool m_rightHeld = false;
    bool m_fireHeld = false;

    QList<Alien> m_aliens;
    QList<Projectile> m_playerShots;
    QList<Projectile> m_enemyShots;
    QList<GiftDrop> m_gifts;
    std::optional<Boss> m_boss;

    double m_shieldTime = 0;
    double m_wingsTime = 0;
    double m_giftTimer = 8;
    std::optional<QString> m_message;
    double m_messageTime = 0;
    QRgb m_messageColour;
    std::optional<int> m_levelBanner;
    double m_levelBannerTime = 0;

    double m_armadaDirection = 1;
    double m_armadaSpeed = 60;
    double m_alienShotTimer = 1.8;
    double m_bossShotTimer = 1.5;
    int m_glyphIndex = 0;
};

} // namespace quorvel::app
