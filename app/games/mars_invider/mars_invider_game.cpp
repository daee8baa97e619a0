#include "app/games/mars_invider/mars_invider_game.h"

#include "app/games/common/game_random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorvel::app {

using namespace mars_invider;

namespace {

constexpr int kStarCount = 80;
constexpr double kGravity = 1050;
constexpr double kDropGravity = 2350;
constexpr double kJumpSpeed = -520;
constexpr double kAcceleration = 420;
constexpr double kBraking = 520;
constexpr double kMaxHorizontalSpeed = 240;
constexpr double kMinRoverX = 40;
constexpr double kMaxRoverX = 480;
constexpr double kShotCooldown = 0.18;
constexpr double kForwardBulletSpeed = 560;
constexpr double kVerticalBulletSpeed = 420;
constexpr double kBaseStartX = 860;
constexpr int kEnemyPoints = 120;
constexpr int kRockPoints = 40;

// Boxes overlap when each one's left edge is left of the other's right edge and each one's top is above the
// other's bottom: touching does not count.
bool overlaps(const QRectF &a, const QRectF &b)
{
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

QRectF pickupBox(const Pickup &pickup, double width, double height)
{
    return {pickup.x, pickup.y, width, height};
}

void tickDown(double &time)
{
    time = std::max(0.0, time - kStep);
}

void tickDown(Banner &banner)
{
    tickDown(banner.time);
    if (banner.time == 0)
        banner.number.reset();
}

} // namespace

MarsInviderGame::MarsInviderGame(GameRandom &random) : m_random(random)
{
    initStars();
    startGame();
}

int MarsInviderGame::levelForDistance(double distance)
{
    return int(std::floor(distance / kLevelDistance)) + 1;
}

double MarsInviderGame::speedForLevel(int level)
{
    return 230 + 22 * (level - 1);
}

int MarsInviderGame::distanceMetres() const
{
    return int(std::floor(m_state.distance / 10));
}

void MarsInviderGame::initStars()
{
    m_state.stars.clear();
    for (int i = 0; i < kStarCount; ++i) {
        Star star;
        star.x = kFieldWidth * m_random.nextDouble();
        star.y = 230 * m_random.nextDouble();
        star.radius = 1 + 1.6 * m_random.nextDouble();
        star.drift = 0.15 + 0.65 * m_random.nextDouble();
        m_state.stars.append(star);
    }
}

void MarsInviderGame::startGame()
{
    QList<Star> stars = std::move(m_state.stars);
    m_state = State();
    m_state.stars = std::move(stars);
}

void MarsInviderGame::step()
{
    if (!canAct())
        return;
    State &s = m_state;
    const int level = levelForDistance(s.distance);
    if (level != s.level) {
        s.level = level;
        s.speed = speedForLevel(level);
        s.levelBanner = {level, kLevelBannerTime};
    }

    const double before = s.distance;
    s.distance += s.speed * kStep;
    s.score += int(std::floor(s.distance / 10) - std::floor(before / 10));

    if (std::fmod(s.distance, kLevelDistance) > kBaseStretch && s.baseLevel != s.level) {
        s.bases.append(BaseStructure{kBaseStartX});
        s.baseLevel = s.level;
    }

    tickDown(s.shotCooldown);
    tickDown(s.safeTime);
    tickDown(s.verticalFireTime);
    tickDown(s.shieldTime);
    tickDown(s.levelBanner);
    tickDown(s.crashBanner);
    tickDown(s.extraLifeBanner);
    s.obstacleTimer -= kStep;
    s.enemyTimer -= kStep;
    s.crateTimer -= kStep;
    s.shieldCapsuleTimer -= kStep;
    s.lifeCapsuleTimer -= kStep;

    updateStars();
    updateRover();
    updateHorizontalMovement();
    updateObstacles();
    updateEnemies();
    updateBullets();
    updatePickups(s.ammoCrates, 0.8, 420, 266);
    updatePickups(s.shieldCapsules, 0.75, 360, 256);
    updatePickups(s.lifeCapsules, 0.78, 350, 254);
    updateBases();
    spawnEntities();
    handleCollisions();
}

void MarsInviderGame::updateStars()
{
    for (Star &star : m_state.stars) {
        star.x -= m_state.speed * star.drift * kStep;
        if (star.x < -2) {
            star.x = kFieldWidth + 40 * m_random.nextDouble();
            star.y = 230 * m_random.nextDouble();
        }
    }
}

void MarsInviderGame::updateRover()
{
    State &s = m_state;
    const double gravity = s.dropHeld && !isOnGround() ? kDropGravity : kGravity;
    s.verticalSpeed += gravity * kStep;
    s.roverY += s.verticalSpeed * kStep;
    if (s.roverY > kGroundY) {
        s.roverY = kGroundY;
        s.verticalSpeed = 0;
    }
}

void MarsInviderGame::updateHorizontalMovement()
{
    State &s = m_state;
    const int direction = (s.forwardHeld ? 1 : 0) - (s.backwardHeld ? 1 : 0);
    if (direction != 0) {
        s.horizontalSpeed += kAcceleration * direction * kStep;
    } else if (std::abs(s.horizontalSpeed) > 1) {
        const double braked = s.horizontalSpeed - std::copysign(kBraking * kStep, s.horizontalSpeed);
        s.horizontalSpeed = std::signbit(braked) == std::signbit(s.horizontalSpeed) ? braked : 0;
    } else {
        s.horizontalSpeed = 0;
    }
    s.horizontalSpeed = std::clamp(s.horizontalSpeed, -kMaxHorizontalSpeed, kMaxHorizontalSpeed);
    const double moved = s.roverX + s.horizontalSpeed * kStep;
    s.roverX = std::clamp(moved, kMinRoverX, kMaxRoverX);
    if (s.roverX != moved)
        s.horizontalSpeed = 0;
}

void MarsInviderGame::updateObstacles()
{
    for (Obstacle &obstacle : m_state.obstacles)
        obstacle.x -= m_state.speed * kStep;
    m_state.obstacles.removeIf([](const Obstacle &o) { return o.x + o.width < -40; });
}

void MarsInviderGame::updateEnemies()
{
    for (Enemy &enemy : m_state.enemies) {
        enemy.x -= 0.9 * m_state.speed * kStep;
        enemy.phase += 2.2 * kStep;
        enemy.y += 14 * std::sin(enemy.phase) * kStep;
    }
    m_state.enemies.removeIf([](const Enemy &e) { return e.x + e.radius < -40; });
}

void MarsInviderGame::updateBullets()
{
    for (Bullet &bullet : m_state.bullets) {
        bullet.x += bullet.vx * kStep;
        bullet.y += bullet.vy * kStep;
    }
    m_state.bullets.removeIf([](const Bullet &b) { return b.x > 680 || b.x < -40 || b.y < -60 || b.y > 420; });
}

void MarsInviderGame::updatePickups(QList<Pickup> &pickups, double drift, double gravity, double landingY)
{
    for (Pickup &pickup : pickups) {
        pickup.x -= drift * m_state.speed * kStep;
        if (pickup.landed)
            continue;
        pickup.vy += gravity * kStep;
        pickup.y += pickup.vy * kStep;
        if (pickup.y >= landingY) {
            pickup.y = landingY;
            pickup.vy = 0;
            pickup.landed = true;
        }
    }
    pickups.removeIf([](const Pickup &p) { return p.x < -80; });
}

void MarsInviderGame::updateBases()
{
    for (BaseStructure &base : m_state.bases)
        base.x -= m_state.speed * kStep;
    m_state.bases.removeIf([](const BaseStructure &b) { return b.x + kBaseWidth < -100; });
}

void MarsInviderGame::spawnEntities()
{
    State &s = m_state;
    const int difficulty = std::max(s.level - 1, 0);
    if (s.obstacleTimer <= 0) {
        Obstacle obstacle;
        const double craterChance = std::min(0.25 + 0.06 * difficulty, 0.65);
        if (m_random.nextDouble() < craterChance) {
            obstacle.type = ObstacleType::Crater;
            obstacle.x = kFieldWidth + 160 * m_random.nextDouble();
            obstacle.width = 52 + 46 * m_random.nextDouble();
        } else {
            obstacle.type = ObstacleType::Rock;
            obstacle.x = kFieldWidth + 120 * m_random.nextDouble();
            obstacle.width = 18 + 14 * m_random.nextDouble();
            obstacle.height = 16 + 12 * m_random.nextDouble();
        }
        s.obstacles.append(obstacle);
        s.obstacleTimer = 0.95 - std::min(0.035 * s.level, 0.55) + 0.35 * m_random.nextDouble();
    }
    if (s.enemyTimer <= 0) {
        Enemy enemy;
        enemy.x = kFieldWidth + 240 * m_random.nextDouble();
        enemy.y = 70 + 110 * m_random.nextDouble();
        enemy.radius = 12 + 7 * m_random.nextDouble();
        enemy.phase = 2 * std::numbers::pi * m_random.nextDouble();
        s.enemies.append(enemy);
        s.enemyTimer = 1.85 - std::min(0.09 * difficulty, 1.15) + 0.9 * m_random.nextDouble();
    }
    if (s.crateTimer <= 0) {
        s.ammoCrates.append({700 + 140 * m_random.nextDouble(), 30, -90, false});
        s.crateTimer = 7 + 6 * m_random.nextDouble();
    }
    if (s.shieldCapsuleTimer <= 0) {
        s.shieldCapsules.append({760 + 160 * m_random.nextDouble(), 10, -100, false});
        s.shieldCapsuleTimer = 16 + 12 * m_random.nextDouble();
    }
    if (s.lifeCapsuleTimer <= 0) {
        s.lifeCapsules.append({730 + 120 * m_random.nextDouble(), 12, -80, false});
        s.lifeCapsuleTimer = 22 + 14 * m_random.nextDouble();
    }
}

void MarsInviderGame::handleCollisions()
{
    State &s = m_state;
    if (s.safeTime <= 0) {
        const bool shielded = s.shieldTime > 0;
        const QRectF rover = roverRect();
        for (const Obstacle &obstacle : s.obstacles) {
            bool hit = false;
            if (obstacle.type == ObstacleType::Rock)
                hit = overlaps(rover, obstacle.box());
            else
                hit = isOnGround() && rover.left() < obstacle.x + obstacle.width && obstacle.x < rover.right();
            if (hit && !shielded) {
                crash();
                return;
            }
        }
        for (const Enemy &enemy : s.enemies) {
            const QRectF box(enemy.x - enemy.radius, enemy.y - enemy.radius, 2 * enemy.radius, 2 * enemy.radius);
            if (overlaps(rover, box) && !shielded) {
                crash();
                return;
            }
        }
        auto firstLanded = [&rover](const QList<Pickup> &pickups, double width, double height) -> qsizetype {
            for (qsizetype i = 0; i < pickups.size(); ++i) {
                if (pickups[i].landed && overlaps(rover, pickupBox(pickups[i], width, height)))
                    return i;
            }
            return -1;
        };
        if (const qsizetype i = firstLanded(s.ammoCrates, kAmmoCrateWidth, kAmmoCrateHeight); i >= 0)
            collectAmmoCrate(i);
        if (const qsizetype i = firstLanded(s.shieldCapsules, kShieldCapsuleWidth, kShieldCapsuleHeight); i >= 0)
            collectShieldCapsule(i);
        if (const qsizetype i = firstLanded(s.lifeCapsules, kLifeCapsuleWidth, kLifeCapsuleHeight); i >= 0)
            collectLifeCapsule(i);
    }
    handleBulletHits();
}

void MarsInviderGame::handleBulletHits()
{
    State &s = m_state;
    QList<bool> bulletSpent(s.bullets.size(), false);
    QList<bool> enemyDown(s.enemies.size(), false);
    QList<bool> obstacleDown(s.obstacles.size(), false);
    QList<bool> crateDown(s.ammoCrates.size(), false);
    for (qsizetype b = 0; b < s.bullets.size(); ++b) {
        const Bullet &bullet = s.bullets[b];
        // A target already hit in this step is gone for the later bullets: it counts once.
        bool hitEnemy = false;
        for (qsizetype e = 0; e < s.enemies.size(); ++e) {
            const Enemy &enemy = s.enemies[e];
            if (!enemyDown[e] && std::hypot(enemy.x - bullet.x, enemy.y - bullet.y) <= enemy.radius) {
                enemyDown[e] = true;
                bulletSpent[b] = true;
                s.score += kEnemyPoints;
                hitEnemy = true;
                break;
            }
        }
        if (hitEnemy)
            continue;
        const QRectF box = bullet.box();
        for (qsizetype o = 0; o < s.obstacles.size(); ++o) {
            const Obstacle &obstacle = s.obstacles[o];
            if (obstacle.type == ObstacleType::Rock && !obstacleDown[o] && overlaps(box, obstacle.box())) {
                obstacleDown[o] = true;
                bulletSpent[b] = true;
                s.score += kRockPoints;
                break;
            }
        }
        for (qsizetype c = 0; c < s.ammoCrates.size(); ++c) {
            if (!crateDown[c] && overlaps(box, pickupBox(s.ammoCrates[c], kAmmoCrateWidth, kAmmoCrateHeight))) {
                crateDown[c] = true;
                bulletSpent[b] = true;
                break;
            }
        }
    }
    auto dropMarked = [](auto &list, const QList<bool> &marked) {
        qsizetype i = 0;
        list.removeIf([&](const auto &) { return marked[i++]; });
    };
    dropMarked(s.bullets, bulletSpent);
    dropMarked(s.enemies, enemyDown);
    dropMarked(s.obstacles, obstacleDown);
    dropMarked(s.ammoCrates, crateDown);
}

void MarsInviderGame::collectAmmoCrate(qsizetype index)
{
    m_state.verticalFireTime = kPickupTime;
    m_state.ammoCrates.removeAt(index);
}

void MarsInviderGame::collectShieldCapsule(qsizetype index)
{
    m_state.shieldTime = kPickupTime;
    m_state.shieldCapsules.removeAt(index);
}

void MarsInviderGame::collectLifeCapsule(qsizetype index)
{
    ++m_state.lives;
    m_state.extraLifeBanner = {m_state.lives, kExtraLifeBannerTime};
    m_state.lifeCapsules.removeAt(index);
}

void MarsInviderGame::crash()
{
    State &s = m_state;
    if (s.safeTime > 0)
        return;
    --s.lives;
    s.safeTime = kSafeTime;
    if (s.lives <= 0) {
        gameOver();
        return;
    }
    s.crashBanner = {s.lives, kCrashBannerTime};
    s.roverX = kRoverStartX;
    s.roverY = kGroundY;
    s.horizontalSpeed = 0;
    s.verticalSpeed = 0;
    s.forwardHeld = false;
    s.backwardHeld = false;
    s.dropHeld = false;
    s.verticalFireTime = 0;
    s.shieldTime = 0;
    s.bullets.clear();
    s.obstacles.clear();
    s.enemies.clear();
    s.ammoCrates.clear();
    s.shieldCapsules.clear();
    s.lifeCapsules.clear();
    s.bases.clear();
    s.baseLevel = 0;
}

void MarsInviderGame::gameOver()
{
    m_state.over = true;
}

void MarsInviderGame::jump()
{
    if (canAct() && isOnGround())
        m_state.verticalSpeed = kJumpSpeed;
}

void MarsInviderGame::shoot()
{
    State &s = m_state;
    if (!canAct() || s.shotCooldown != 0)
        return;
    s.shotCooldown = kShotCooldown;
    s.bullets.append({s.roverX + 52, s.roverY - 14.3, kForwardBulletSpeed, 0});
    if (s.verticalFireTime > 0)
        s.bullets.append({s.roverX + 21, s.roverY - 22, 0, -kVerticalBulletSpeed});
}

bool MarsInviderGame::setForwardPressed(bool pressed)
{
    if (m_state.forwardHeld == pressed)
        return false;
    m_state.forwardHeld = pressed;
    return true;
}

bool MarsInviderGame::setBackwardPressed(bool pressed)
{
    if (m_state.backwardHeld == pressed)
        return false;
    m_state.backwardHeld = pressed;
    return true;
}

bool MarsInviderGame::setDropPressed(bool pressed)
{
    if (m_state.dropHeld == pressed)
        return false;
    m_state.dropHeld = pressed;
    return true;
}

bool MarsInviderGame::togglePause()
{
    if (m_state.over)
        return false;
    m_state.paused = !m_state.paused;
    return true;
}

QRectF MarsInviderGame::roverRect() const
{
    return {m_state.roverX, m_state.roverY - kRoverHeight, kRoverWidth, kRoverHeight};
}

bool MarsInviderGame::isOnGround() const
{
    return std::abs(m_state.roverY - kGroundY) < 0.5 && std::abs(m_state.verticalSpeed) < 0.5;
}

} // namespace quorvel::app
