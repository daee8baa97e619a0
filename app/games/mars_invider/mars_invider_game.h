#pragma once

#include "app/games/mars_invider/mars_invider_state.h"

#include <QRectF>
#include <QString>

namespace quorvel::app {

class GameRandom;

// The rules of Mars Invider: a rover drives over the ground while rocks, craters, flying enemies, ammo crates and
// capsules scroll past. Knows no widget and no clock: step() is one tick of 1/60 s of game time, and every random
// draw goes through the GameRandom handed in.
class MarsInviderGame {
public:
    // Makes the stars and starts a game.
    explicit MarsInviderGame(GameRandom &random);

    const mars_invider::State &state() const { return m_state; }
    // For tests and benchmarks that set up a scene.
    mars_invider::State &mutableState() { return m_state; }

    // Every item back to its start value; the stars stay.
    void startGame();
    // One tick of the game; does nothing while paused or over.
    void step();

    void jump();
    void shoot();
    // Each answers whether the flag changed.
    bool setForwardPressed(bool pressed);
    bool setBackwardPressed(bool pressed);
    bool setDropPressed(bool pressed);
    // Answers whether anything changed (nothing once the game is over).
    bool togglePause();

    QRectF roverRect() const;
    bool isOnGround() const;

    // The distance as shown to the player, in metres.
    int distanceMetres() const;
    // The level of a distance, and the ground speed of a level.
    static int levelForDistance(double distance);
    static double speedForLevel(int level);

private:
    void initStars();
    void updateStars();
    void updateRover();
    void updateHorizontalMovement();
    void updateObstacles();
    void updateEnemies();
    void updateBullets();
    void updatePickups(QList<mars_invider::Pickup> &pickups, double drift, double gravity, double landingY);
    void updateBases();
    void spawnEntities();
    void handleCollisions();
    void handleBulletHits();
    void collectAmmoCrate(qsizetype index);
    void collectShieldCapsule(qsizetype index);
    void collectLifeCapsule(qsizetype index);
    void crash();
    void gameOver();
    bool canAct() const { return !m_state.paused && !m_state.over; }

    GameRandom &m_random;
    mars_invider::State m_state;
};

} // namespace quorvel::app
