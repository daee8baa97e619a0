#include "app/games/block_breaker/block_breaker_game.h"

#include "app/games/common/game_random.h"

#include <algorithm>
#include <cmath>

namespace quorvel::app {

namespace {

constexpr double kBannerStep = 1.0 / 60.0;
constexpr double kDropChance = 0.15;
constexpr double kPaddleSmoothing = 0.35;
constexpr double kKeyStep = 8;
constexpr double kExtendStep = 30;

void fadeBanner(BlockBreakerGame::Banner &banner)
{
    // 2.4 less 144 sixtieths leaves a rounding crumb above 0; a banner of 2.4 lasts exactly 144 ticks.
    banner.time -= kBannerStep;
    if (banner.time < 1e-9)
        banner.time = 0;
    if (banner.time == 0)
        banner.number.reset();
}

} // namespace

int BlockBreakerGame::powerUpDurationMs(PowerUpType type)
{
    switch (type) {
    case PowerUpType::ExtendPaddle:
    case PowerUpType::Laser:
        return 15000;
    case PowerUpType::SlowBall:
        return 10000;
    case PowerUpType::FastBall:
        return 8000;
    }
    return 0;
}

BlockBreakerGame::BlockBreakerGame(GameRandom &random) : m_random(random)
{
    initializeBricks();
    startGame();
}

void BlockBreakerGame::startGame()
{
    attachBallToPaddle();
    m_score = 0;
    m_lives = 3;
    m_level = 1;
    m_rows = kStartRows;
    m_paddleWidth = kPaddleWidth;
    resetPaddlePosition();
    syncBallToPaddle();
    clearEffects();
    m_running = true;
    m_paused = false;
    m_lifeLostBanner = {};
    m_levelBanner = {kBannerTime, 1};
    initializeBricks();
}

void BlockBreakerGame::step()
{
    if (!m_running || m_paused)
        return;
    smoothPaddleTowardTarget();
    fadeBanner(m_lifeLostBanner);
    fadeBanner(m_levelBanner);
    if (m_ballAttached) {
        syncBallToPaddle();
        return;
    }

    m_ballX += m_ballDx;
    m_ballY += m_ballDy;

    if (m_ballX <= kBallRadius || m_ballX >= kFieldWidth - kBallRadius) {
        m_ballDx = -m_ballDx;
        m_ballX = m_ballX > kBallRadius ? kFieldWidth - kBallRadius : kBallRadius;
    }
    if (m_ballY <= kBallRadius) {
        m_ballDy = -m_ballDy;
        m_ballY = kBallRadius;
    }
    // Only a ball on its way down meets the paddle; where it meets it alone sets the angle.
    if (m_ballY + kBallRadius >= kPaddleTop && m_ballY - kBallRadius <= kPaddleBottom &&
        m_ballX >= m_paddleX - kBallRadius && m_ballX <= m_paddleX + m_paddleWidth + kBallRadius && m_ballDy > 0) {
        m_ballDy = -std::abs(m_ballDy);
        m_ballDx = ((m_ballX - m_paddleX) / m_paddleWidth - 0.5) * 8;
        m_ballY = kPaddleTop - kBallRadius;
        if (m_callbacks.paddleHit)
            m_callbacks.paddleHit();
    }

    updatePowerUps();
    updateBullets();
    checkBrickCollisions();

    if (m_ballY > kFieldHeight)
        loseLife();
    if (allBricksDestroyed())
        nextLevel();
}

void BlockBreakerGame::elapse(int ms)
{
    // The timers run out in the order of their time left.
    for (;;) {
        int next = -1;
        for (int i = 0; i < kPowerUpTypes; ++i) {
            if (m_timers[i] && *m_timers[i] <= ms && (next < 0 || *m_timers[i] < *m_timers[next]))
                next = i;
        }
        if (next < 0)
            break;
        const int spent = *m_timers[next];
        for (auto &timer : m_timers) {
            if (timer)
                *timer -= spent;
        }
        ms -= spent;
        expirePowerUp(PowerUpType(next));
    }
    for (auto &timer : m_timers) {
        if (timer)
            *timer -= ms;
    }
}

void BlockBreakerGame::expirePowerUp(PowerUpType type)
{
    m_timers[int(type)].reset();
    switch (type) {
    case PowerUpType::ExtendPaddle:
        m_paddleWidth = kPaddleWidth;
        clampPaddlePosition();
        break;
    case PowerUpType::Laser:
        m_laserActive = false;
        break;
    case PowerUpType::SlowBall:
        m_ballDx *= 2;
        m_ballDy *= 2;
        break;
    case PowerUpType::FastBall:
        m_ballDx /= 1.5;
        m_ballDy /= 1.5;
        break;
    }
}

void BlockBreakerGame::activatePowerUp(PowerUpType type)
{
    switch (type) {
    case PowerUpType::ExtendPaddle:
        m_paddleWidth = std::min(m_paddleWidth + kExtendStep, kPaddleMaxWidth);
        clampPaddlePosition();
        break;
    case PowerUpType::Laser:
        m_laserActive = true;
        break;
    case PowerUpType::SlowBall:
        m_ballDx *= 0.5;
        m_ballDy *= 0.5;
        break;
    case PowerUpType::FastBall:
        m_ballDx *= 1.5;
        m_ballDy *= 1.5;
        break;
    }
    // A second catch of a kind restarts its timer, which then undoes one factor only.
    m_timers[int(type)] = powerUpDurationMs(type);
}

void BlockBreakerGame::releaseBall()
{
    if (!m_ballAttached || !m_running || m_paused)
        return;
    const double speed = 0.5 * m_level + 2.5;
    m_ballDy = -speed;
    m_ballDx = speed * 0.6 * (m_random.nextInt(2) == 0 ? -1 : 1);
    m_ballAttached = false;
}

void BlockBreakerGame::shoot()
{
    if (!m_laserActive || !m_running || m_paused)
        return;
    m_bullets.append({m_paddleX + m_paddleWidth / 2, kPaddleTop});
}

void BlockBreakerGame::movePaddle(int direction)
{
    if (!m_running || m_paused)
        return;
    m_paddleX = std::clamp(m_paddleX + kKeyStep * direction, 0.0, kFieldWidth - m_paddleWidth);
    m_paddleTargetX = m_paddleX;
}

void BlockBreakerGame::aimPaddleAt(double fieldX)
{
    if (!m_running || m_paused)
        return;
    m_paddleTargetX = std::clamp(fieldX - m_paddleWidth / 2, 0.0, kFieldWidth - m_paddleWidth);
}

void BlockBreakerGame::handleClick()
{
    if (m_ballAttached)
        releaseBall();
    else
        shoot();
}

void BlockBreakerGame::handleSpace()
{
    if (m_ballAttached && m_running)
        releaseBall();
    else
        pauseGame();
}

void BlockBreakerGame::pauseGame()
{
    m_paused = !m_paused;
}

int BlockBreakerGame::bricksLeft() const
{
    int count = 0;
    for (int row = 0; row < m_rows; ++row)
        count += int(std::count(m_bricks[row].begin(), m_bricks[row].end(), true));
    return count;
}

std::optional<int> BlockBreakerGame::nextPowerUpExpiry() const
{
    std::optional<int> next;
    for (const std::optional<int> &timer : m_timers)
        if (timer && (!next || *timer < *next))
            next = timer;
    return next;
}

bool BlockBreakerGame::isStill() const
{
    if (!m_running || m_paused)
        return true;
    // A resting ball holds the power-ups and shots where they are (step() moves only the paddle and the banners).
    return m_ballAttached && m_paddleX == m_paddleTargetX && !m_levelBanner.showing() && !m_lifeLostBanner.showing();
}

void BlockBreakerGame::setBall(double x, double y, double dx, double dy)
{
    m_ballAttached = false;
    m_ballX = x;
    m_ballY = y;
    m_ballDx = dx;
    m_ballDy = dy;
}

void BlockBreakerGame::setPaddle(double x, double width)
{
    m_paddleWidth = width;
    m_paddleX = x;
    m_paddleTargetX = x;
}

void BlockBreakerGame::clearBricks()
{
    for (auto &row : m_bricks)
        row.fill(false);
}

void BlockBreakerGame::setLevel(int level, int rows)
{
    m_level = level;
    m_rows = std::clamp(rows, 1, kMaxRows);
    initializeBricks();
}

void BlockBreakerGame::smoothPaddleTowardTarget()
{
    const double diff = m_paddleTargetX - m_paddleX;
    if (std::abs(diff) < 0.1)
        m_paddleX = m_paddleTargetX;
    else
        m_paddleX = std::clamp(m_paddleX + kPaddleSmoothing * diff, 0.0, kFieldWidth - m_paddleWidth);
}

void BlockBreakerGame::syncBallToPaddle()
{
    m_ballX = m_paddleX + m_paddleWidth / 2;
    m_ballY = kPaddleTop - kBallRadius;
}

void BlockBreakerGame::attachBallToPaddle()
{
    m_ballAttached = true;
    m_ballDx = 0;
    m_ballDy = 0;
    syncBallToPaddle();
}

void BlockBreakerGame::resetPaddlePosition()
{
    m_paddleX = kFieldWidth / 2 - m_paddleWidth / 2;
    m_paddleTargetX = m_paddleX;
}

void BlockBreakerGame::clampPaddlePosition()
{
    m_paddleX = std::clamp(m_paddleX, 0.0, kFieldWidth - m_paddleWidth);
    m_paddleTargetX = m_paddleX;
}

void BlockBreakerGame::checkBrickCollisions()
{
    for (int row = 0; row < m_rows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            if (!m_bricks[row][column])
                continue;
            const double left = brickLeft(column);
            const double top = brickTop(row);
            if (m_ballX - kBallRadius <= left + kBrickWidth && m_ballX + kBallRadius >= left &&
                m_ballY - kBallRadius <= top + kBrickHeight && m_ballY + kBallRadius >= top) {
                destroyBrick(row, column);
                // Bounce off the side the ball is further out on, measured against the brick's proportions.
                if (std::abs(m_ballX - (left + kBrickWidth / 2)) / kBrickWidth >
                    std::abs(m_ballY - (top + kBrickHeight / 2)) / kBrickHeight)
                    m_ballDx = -m_ballDx;
                else
                    m_ballDy = -m_ballDy;
                return;
            }
        }
    }
}

void BlockBreakerGame::destroyBrick(int row, int column)
{
    m_bricks[row][column] = false;
    m_score += (m_rows - row) * 10;
    maybeDropPowerUp(brickLeft(column) + kBrickWidth / 2, brickTop(row) + kBrickHeight);
}

void BlockBreakerGame::maybeDropPowerUp(double x, double y)
{
    if (m_random.nextDouble() >= kDropChance)
        return;
    m_powerUps.append({x, y, PowerUpType(m_random.nextInt(kPowerUpTypes))});
}

void BlockBreakerGame::updatePowerUps()
{
    for (auto it = m_powerUps.begin(); it != m_powerUps.end();) {
        it->y += it->speed;
        // Only the centre counts: a circle that overlaps the paddle's end is lost.
        if (it->y >= kPaddleTop && it->y <= kPaddleBottom && it->x >= m_paddleX && it->x <= m_paddleX + m_paddleWidth) {
            const PowerUpType type = it->type;
            it = m_powerUps.erase(it);
            activatePowerUp(type);
        } else if (it->y > kFieldHeight) {
            it = m_powerUps.erase(it);
        } else {
            ++it;
        }
    }
}

void BlockBreakerGame::updateBullets()
{
    for (auto it = m_bullets.begin(); it != m_bullets.end();) {
        it->y -= it->speed;
        if (checkBulletBrickCollision(*it) || it->y < 0)
            it = m_bullets.erase(it);
        else
            ++it;
    }
}

bool BlockBreakerGame::checkBulletBrickCollision(const Bullet &bullet)
{
    for (int row = 0; row < m_rows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            if (!m_bricks[row][column])
                continue;
            const double left = brickLeft(column);
            const double top = brickTop(row);
            if (bullet.x >= left && bullet.x <= left + kBrickWidth && bullet.y >= top &&
                bullet.y <= top + kBrickHeight) {
                destroyBrick(row, column);
                return true;
            }
        }
    }
    return false;
}

bool BlockBreakerGame::allBricksDestroyed() const
{
    return bricksLeft() == 0;
}

void BlockBreakerGame::loseLife()
{
    --m_lives;
    m_paddleWidth = kPaddleWidth;
    resetPaddlePosition();
    clearEffects();
    if (m_lives > 0) {
        m_lifeLostBanner = {kBannerTime, m_lives};
        attachBallToPaddle();
    } else {
        gameOver();
    }
}

void BlockBreakerGame::nextLevel()
{
    ++m_level;
    m_rows = std::min(m_rows + 1, kMaxRows);
    m_paddleWidth = kPaddleWidth;
    resetPaddlePosition();
    clearEffects();
    initializeBricks();
    attachBallToPaddle();
    m_levelBanner = {kBannerTime, m_level};
    m_score += 100 * m_level;
}

void BlockBreakerGame::gameOver()
{
    m_timers.fill(std::nullopt);
    m_running = false;
    if (m_callbacks.gameOver)
        m_callbacks.gameOver();
}

void BlockBreakerGame::clearEffects()
{
    m_laserActive = false;
    m_powerUps.clear();
    m_bullets.clear();
    m_timers.fill(std::nullopt);
}

void BlockBreakerGame::initializeBricks()
{
    for (int row = 0; row < kMaxRows; ++row)
        m_bricks[row].fill(row < m_rows);
}

} // namespace quorvel::app
