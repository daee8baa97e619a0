#include "app/games/cosmic_void/cosmic_void_game.h"

#include "app/games/common/game_random.h"
#include "app/games/cosmic_void/cosmic_void_colors.h"

#include <algorithm>
#include <cmath>

namespace quorvel::app {

namespace colors = cosmic_void_colors;

namespace {

constexpr double kPlayerShotWidth = 4;
constexpr double kPlayerShotHeight = 12;
constexpr double kPlayerShotSpeed = -460;
constexpr double kPlayerShotTop = 436;
constexpr double kAlienShotWidth = 4;
constexpr double kAlienShotHeight = 14;
constexpr double kBossShotWidth = 6;
constexpr double kBossShotHeight = 16;
constexpr double kGiftFall = 1; // per step

struct Box {
    double left, top, right, bottom;
};

// Touching edges do not count.
bool overlaps(const Box &a, const Box &b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

Box boxOf(const Projectile &shot)
{
    return {shot.x, shot.y, shot.x + shot.width, shot.y + shot.height};
}

Box boxOf(const Alien &alien)
{
    return {alien.x, alien.y, alien.x + CosmicVoidGame::kTileWidth, alien.y + CosmicVoidGame::kTileHeight};
}

Box boxOf(const Boss &boss)
{
    return {boss.x, boss.y, boss.x + Boss::kWidth, boss.y + Boss::kHeight};
}

Box boxOf(const GiftDrop &gift)
{
    const double half = CosmicVoidGame::kGiftBox / 2;
    return {gift.x - half, gift.y - half, gift.x + half, gift.y + half};
}

double countDown(double time)
{
    return std::max(0.0, time - CosmicVoidGame::kTick);
}

} // namespace

const QString &CosmicVoidGame::glyphs()
{
    static const QString text = QStringLiteral("Lorem ipsum dolor sit amet").toUpper().remove(QLatin1Char(' '));
    return text;
}

CosmicVoidGame::CosmicVoidGame(GameRandom &random) : m_random(random), m_messageColour(colors::kRedAccent) {}

bool CosmicVoidGame::held(Control control) const
{
    switch (control) {
    case Control::Left:
        return m_leftHeld;
    case Control::Right:
        return m_rightHeld;
    case Control::Fire:
        return m_fireHeld;
    }
    return false;
}

void CosmicVoidGame::setHeld(Control control, bool held)
{
    switch (control) {
    case Control::Left:
        m_leftHeld = held;
        break;
    case Control::Right:
        m_rightHeld = held;
        break;
    case Control::Fire:
        m_fireHeld = held;
        break;
    }
}

void CosmicVoidGame::startGame()
{
    m_score = 0;
    m_lives = 3;
    m_level = 1;
    m_boss.reset();
    m_playerShots.clear();
    m_enemyShots.clear();
    m_gifts.clear();
    resetPlayer();
    spawnAlienWave();
    m_running = true;
    m_paused = false;
    m_shieldTime = 0;
    m_wingsTime = 0;
    m_giftTimer = 8;
    m_message.reset();
    m_messageColour = colors::kRedAccent;
    m_messageTime = 0;
    m_levelBanner = 1;
    m_levelBannerTime = kBannerTime;
}

void CosmicVoidGame::togglePause()
{
    if (m_running)
        m_paused = !m_paused;
}

void CosmicVoidGame::step()
{
    if (!m_running || m_paused)
        return;
    // A game that ends inside a step ends the step there, so the last life is lost (and reported) once.
    updatePlayer();
    if (m_boss)
        updateBoss();
    else
        updateAliens();
    if (!m_running)
        return;
    updateProjectiles();
    updateGifts();
    m_giftTimer -= kTick;
    if (m_giftTimer <= 0)
        dropGift();

    m_shieldTime = countDown(m_shieldTime);
    m_wingsTime = countDown(m_wingsTime);
    m_messageTime = countDown(m_messageTime);
    m_levelBannerTime = countDown(m_levelBannerTime);
    if (m_messageTime == 0)
        m_message.reset();
    if (m_levelBannerTime == 0)
        m_levelBanner.reset();

    handleCollisions();
    if (!m_running)
        return;
    checkProgress();
}

void CosmicVoidGame::resetPlayer()
{
    m_playerX = kShipStartX;
    m_leftHeld = false;
    m_rightHeld = false;
    m_fireHeld = false;
    m_coolDown = 0;
}

void CosmicVoidGame::updatePlayer()
{
    if (m_leftHeld)
        m_playerX -= kShipStep;
    if (m_rightHeld)
        m_playerX += kShipStep;
    m_playerX = std::clamp(m_playerX, kShipMinX, kShipMaxX);
    m_coolDown = countDown(m_coolDown);
    if (!m_fireHeld || m_coolDown > 0)
        return;
    const bool wings = hasWings();
    const auto fire = [this](double offset) {
        m_playerShots.append(
            {m_playerX + 17 + offset, kPlayerShotTop, kPlayerShotSpeed, kPlayerShotWidth, kPlayerShotHeight});
    };
    if (wings) {
        fire(-16);
        fire(0);
        fire(16);
    } else {
        fire(0);
    }
    m_coolDown = wings ? 0.18 : 0.22;
}

void CosmicVoidGame::spawnAlienWave()
{
    m_boss.reset();
    m_aliens.clear();
    const int rows = std::min(m_level / 3 + 3, 5);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const auto [letter, colour] = nextGlyph();
            m_aliens.append(
                {39.0 + 48 * column, 90.0 + 40 * row, letter, 1 + 0.2 * row + 0.15 * (m_level - 1), colour, 0});
        }
    }
    m_armadaDirection = 1;
    m_armadaSpeed = 40 + 6 * m_level;
    m_alienShotTimer = std::max(2.6 - 0.18 * m_level, 1.2);
}

std::pair<QChar, QRgb> CosmicVoidGame::nextGlyph()
{
    const QString &text = glyphs();
    if (m_glyphIndex >= text.size())
        m_glyphIndex = 0;
    const QChar letter = text.at(m_glyphIndex++);
    return {letter, colors::kArmada.at(letter.unicode() % colors::kArmada.size())};
}

void CosmicVoidGame::updateAliens()
{
    if (m_aliens.isEmpty())
        return;
    bool atEdge = false;
    for (Alien &alien : m_aliens) {
        alien.age += kTick;
        alien.x += m_armadaSpeed * m_armadaDirection / 60;
        atEdge = atEdge || alien.x <= 12 || alien.x + kTileWidth >= 388;
    }
    if (atEdge) {
        m_armadaDirection = -m_armadaDirection;
        for (Alien &alien : m_aliens)
            alien.y += 18;
    }
    const bool invading = std::any_of(m_aliens.cbegin(), m_aliens.cend(),
                                      [](const Alien &alien) { return alien.y + kTileHeight >= kInvasionLine; });
    if (invading) {
        if (!hasShield()) {
            loseLife();
            return;
        }
        for (Alien &alien : m_aliens)
            alien.y -= 30;
    }
    m_alienShotTimer -= kTick;
    if (m_alienShotTimer <= 0) {
        const Alien &shooter = m_aliens.at(m_random.nextInt(int(m_aliens.size())));
        m_enemyShots.append(
            {shooter.x + 15, shooter.y + kTileHeight, 140.0 + 8 * m_level, kAlienShotWidth, kAlienShotHeight});
        m_alienShotTimer = std::max(1.9 - 0.1 * m_level, 0.65);
    }
}

void CosmicVoidGame::spawnBoss()
{
    const double hitPoints = 120 + 40 * m_level;
    m_boss = Boss{115, 80, hitPoints, hitPoints, 45.0 + 6 * m_level, 0};
    m_bossShotTimer = std::max(1.6 - 0.08 * m_level, 0.8);
}

void CosmicVoidGame::updateBoss()
{
    Boss &boss = *m_boss;
    boss.x += boss.speed / 60;
    if (boss.x <= 16 || boss.x + Boss::kWidth >= 384)
        boss.speed = -boss.speed;
    boss.phase += 0.02;
    boss.y = 70 + 18 * std::sin(boss.phase);
    m_bossShotTimer -= kTick;
    if (m_bossShotTimer <= 0) {
        for (int i = -1; i <= 1; ++i)
            m_enemyShots.append(
                {boss.x + 82 + 20 * i, boss.y + Boss::kHeight, 220.0 + 12 * m_level, kBossShotWidth, kBossShotHeight});
        m_bossShotTimer = std::max(1.4 - 0.08 * m_level, 0.7);
    }
}

void CosmicVoidGame::updateProjectiles()
{
    for (Projectile &shot : m_playerShots)
        shot.y += shot.speed / 60;
    for (Projectile &shot : m_enemyShots)
        shot.y += shot.speed / 60;
    m_playerShots.removeIf([](const Projectile &shot) { return shot.y + shot.height < -20; });
    m_enemyShots.removeIf([](const Projectile &shot) { return shot.y > 520; });
}

void CosmicVoidGame::updateGifts()
{
    for (GiftDrop &gift : m_gifts)
        gift.y += kGiftFall;
    m_gifts.removeIf([](const GiftDrop &gift) { return gift.collected || gift.y > 530; });
}

void CosmicVoidGame::dropGift()
{
    const auto type = GiftType(m_random.nextInt(3));
    m_gifts.append({40 + 320 * m_random.nextDouble(), -20, type, false});
    m_giftTimer = 8 + 8 * m_random.nextDouble();
}

void CosmicVoidGame::applyGift(GiftType type)
{
    switch (type) {
    case GiftType::Life:
        ++m_lives;
        showMessage(QStringLiteral("EXTRA LIFE!  %1 TOTAL").arg(m_lives), colors::kGreenAccent);
        break;
    case GiftType::Wings:
        m_wingsTime = 9;
        break;
    case GiftType::Shield:
        m_shieldTime = 7;
        break;
    }
}

void CosmicVoidGame::handleCollisions()
{
    const Box ship{m_playerX, kShipTop, m_playerX + kShipWidth, kShipBottom};

    // The lists are walked by index and each removal steps back, so a shot or tile removed (or a list emptied by a
    // lost life or a beaten boss) is never looked at again.
    for (qsizetype i = 0; i < m_enemyShots.size(); ++i) {
        if (!overlaps(boxOf(m_enemyShots.at(i)), ship))
            continue;
        m_enemyShots.removeAt(i--);
        if (!hasShield()) {
            loseLife();
            return;
        }
    }

    for (qsizetype i = 0; i < m_playerShots.size(); ++i) {
        const Box shot = boxOf(m_playerShots.at(i));
        const auto tile = std::find_if(m_aliens.begin(), m_aliens.end(),
                                       [&shot](const Alien &alien) { return overlaps(shot, boxOf(alien)); });
        if (tile != m_aliens.end()) {
            m_playerShots.removeAt(i--);
            tile->hitPoints -= 1;
            if (tile->hitPoints <= 0) {
                m_aliens.erase(tile);
                m_score += 40 + 4 * m_level;
            }
            continue;
        }
        if (m_boss && overlaps(shot, boxOf(*m_boss))) {
            m_playerShots.removeAt(i--);
            m_boss->hitPoints -= 6;
            if (m_boss->hitPoints <= 0)
                handleBossDefeat();
        }
    }

    for (GiftDrop &gift : m_gifts) {
        if (gift.collected || !overlaps(boxOf(gift), ship))
            continue;
        gift.collected = true;
        applyGift(gift.type);
    }
}

void CosmicVoidGame::checkProgress()
{
    if (m_aliens.isEmpty() && !m_boss)
        spawnBoss();
}

void CosmicVoidGame::handleBossDefeat()
{
    m_score += 500 + 120 * m_level;
    m_boss.reset();
    ++m_level;
    m_playerShots.clear();
    m_enemyShots.clear();
    m_gifts.clear();
    spawnAlienWave();
    m_levelBanner = m_level;
    m_levelBannerTime = kBannerTime;
}

void CosmicVoidGame::loseLife()
{
    --m_lives;
    if (m_lives <= 0) {
        gameOver();
        return;
    }
    m_playerShots.clear();
    m_enemyShots.clear();
    m_gifts.clear();
    m_shieldTime = 0;
    m_wingsTime = 0;
    m_giftTimer = 8;
    showMessage(QStringLiteral("LIFE LOST • %1 LEFT").arg(m_lives), colors::kRedAccent);
    resetPlayer();
}

void CosmicVoidGame::gameOver()
{
    m_running = false;
    if (m_onGameOver)
        m_onGameOver();
}

void CosmicVoidGame::showMessage(const QString &text, QRgb colour)
{
    m_message = text;
    m_messageColour = colour;
    m_messageTime = kBannerTime;
}

} // namespace quorvel::app
