#pragma once

#include <QList>
#include <QRectF>

#include <optional>

namespace quorvel::app {

// The whole state of a Mars Invider run, in the units of the 640 x 360 field (x to the right, y downwards, the
// ground line at y 280) and per second of game time.
namespace mars_invider {

inline constexpr double kFieldWidth = 640;
inline constexpr double kFieldHeight = 360;
inline constexpr double kGroundY = 280;
inline constexpr double kStep = 1.0 / 60.0;

inline constexpr double kRoverWidth = 46;
inline constexpr double kRoverHeight = 22;
inline constexpr double kRoverStartX = 110;

inline constexpr double kAmmoCrateWidth = 24;
inline constexpr double kAmmoCrateHeight = 16;
inline constexpr double kShieldCapsuleWidth = 26;
inline constexpr double kShieldCapsuleHeight = 24;
inline constexpr double kLifeCapsuleWidth = 28;
inline constexpr double kLifeCapsuleHeight = 26;
inline constexpr double kBaseWidth = 200;
inline constexpr double kBaseHeight = 80;

inline constexpr double kLevelDistance = 2600;
inline constexpr double kBaseStretch = 2050;
inline constexpr double kPickupTime = 6;
inline constexpr double kSafeTime = 1.2;
inline constexpr double kLevelBannerTime = 2.4;
inline constexpr double kCrashBannerTime = 1.8;
inline constexpr double kExtraLifeBannerTime = 1.8;

enum class ObstacleType { Crater, Rock };

struct Obstacle {
    ObstacleType type = ObstacleType::Rock;
    double x = 0; // left edge
    double width = 0;
    double height = 0; // 0 for a crater

    // A rock's box, standing on the ground.
    QRectF box() const { return {x, kGroundY - height, width, height}; }
};

struct Enemy {
    double x = 0; // centre
    double y = 0;
    double radius = 0;
    double phase = 0; // radians
};

struct Bullet {
    double x = 0; // top-left corner
    double y = 0;
    double vx = 0;
    double vy = 0;

    bool isVertical() const { return vx > -1 && vx < 1; }
    QRectF box() const { return isVertical() ? QRectF(x, y, 2, 8) : QRectF(x, y, 8, 2); }
};

struct Star {
    double x = 0;
    double y = 0;
    double radius = 0;
    double drift = 0;
};

// An ammo crate or a capsule: thrown in from the right, falling until it lands.
struct Pickup {
    double x = 0; // top-left corner
    double y = 0;
    double vy = 0;
    bool landed = false;
};

struct BaseStructure {
    double x = 0; // left edge
};

// A banner's number and the time it has left; no number: not shown.
struct Banner {
    std::optional<int> number;
    double time = 0;
};

struct State {
    bool paused = false;
    bool over = false;
    int score = 0;
    int lives = 3;
    int level = 1;
    double distance = 0;
    double speed = 230;
    double roverY = kGroundY;     // bottom of the rover
    double verticalSpeed = 0;     // positive downwards
    double roverX = kRoverStartX; // left edge of the rover
    double horizontalSpeed = 0;
    bool forwardHeld = false;
    bool backwardHeld = false;
    bool dropHeld = false;
    double safeTime = 0;
    double shotCooldown = 0;
    double obstacleTimer = 0.6;
    double enemyTimer = 1.2;
    double crateTimer = 6;
    double shieldCapsuleTimer = 14;
    double lifeCapsuleTimer = 20;
    double verticalFireTime = 0;
    double shieldTime = 0;
    int baseLevel = 0;
    Banner levelBanner;
    Banner crashBanner;
    Banner extraLifeBanner;
    QList<Obstacle> obstacles;
    QList<Enemy> enemies;
    QList<Bullet> bullets;
    QList<Pickup> ammoCrates;
    QList<Pickup> shieldCapsules;
    QList<Pickup> lifeCapsules;
    QList<BaseStructure> bases;
    QList<Star> stars;
};

} // namespace mars_invider
} // namespace quorvel::app
