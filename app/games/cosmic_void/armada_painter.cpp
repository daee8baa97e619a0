#include "app/games/cosmic_void/armada_painter.h"

#include "app/games/cosmic_void/cosmic_void_colors.h"
#include "app/games/cosmic_void/cosmic_void_game.h"
#include "app/ui/theme/app_fonts.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cmath>

namespace quorvel::app {

namespace colors = cosmic_void_colors;

namespace {

constexpr double kWidth = CosmicVoidGame::kFieldWidth;
constexpr double kHeight = CosmicVoidGame::kFieldHeight;

struct Star {
    QPointF centre;
    double radius;
};

// The same faint dots on every frame, from a generator seeded with 1.
const std::array<Star, 70> &stars()
{
    static const std::array<Star, 70> pattern = [] {
        std::array<Star, 70> made{};
        QRandomGenerator generator(1);
        for (Star &star : made)
            star = {QPointF(generator.generateDouble() * kWidth, generator.generateDouble() * kHeight),
                    0.3 + generator.generateDouble() * 1.0};
        return made;
    }();
    return pattern;
}

QFont pixelFont(int pixelSize, double letterSpacing = 0)
{
    QFont font = AppFonts::pixelifySans(pixelSize, QFont::Bold);
    if (letterSpacing > 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

QColor withOpacity(QRgb rgb, double opacity)
{
    QColor colour = QColor::fromRgba(rgb);
    colour.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return colour;
}

} // namespace

ArmadaPainter::ArmadaPainter(const CosmicVoidGame &game)
    : m_aliens(game.aliens()), m_boss(game.boss()), m_playerShots(game.playerShots()), m_enemyShots(game.enemyShots()),
      m_gifts(game.gifts()), m_playerX(game.playerX()), m_shield(game.hasShield()), m_wings(game.hasWings()),
      m_paused(game.paused())
{
    if (game.levelBanner() && game.levelBannerTime() > 0)
        m_levelBanner = Banner{QStringLiteral("LEVEL %1").arg(*game.levelBanner()),
                               std::clamp(game.levelBannerTime() / CosmicVoidGame::kBannerTime, 0.0, 1.0),
                               colors::kLightBlueAccent};
    if (game.hasMessage() && game.messageTime() > 0)
        m_messageBanner = Banner{game.message(), std::clamp(game.messageTime() / CosmicVoidGame::kBannerTime, 0.0, 1.0),
                                 game.messageColour()};
}

void ArmadaPainter::paint(QPainter &painter, const QRectF &target) const
{
    painter.save();
    painter.setClipRect(target);
    painter.translate(target.topLeft());
    painter.scale(target.width() / kWidth, target.height() / kHeight);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawBackground(painter);
    drawAliens(painter);
    drawBoss(painter);
    drawGifts(painter);
    drawPlayer(painter);
    drawShots(painter);
    drawBanners(painter);
    if (m_paused)
        drawPauseOverlay(painter);
    painter.restore();
}

void ArmadaPainter::drawBackground(QPainter &painter) const
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(0xFFFFFFFF, 0.12));
    for (const Star &star : stars())
        painter.drawEllipse(star.centre, star.radius, star.radius);
}

void ArmadaPainter::drawAliens(QPainter &painter) const
{
    if (m_aliens.isEmpty())
        return;
    painter.setFont(pixelFont(14));
    for (const Alien &alien : m_aliens) {
        const QRectF tile(alien.x, alien.y, CosmicVoidGame::kTileWidth, CosmicVoidGame::kTileHeight);
        painter.setOpacity(std::clamp(0.9 + 0.1 * std::sin(6 * alien.age), 0.0, 1.0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(alien.colour));
        painter.drawRoundedRect(tile, 6, 6);
        painter.setOpacity(1);
        painter.setPen(Qt::black);
        painter.drawText(tile, Qt::AlignCenter, QString(alien.letter));
    }
}

void ArmadaPainter::drawBoss(QPainter &painter) const
{
    if (!m_boss)
        return;
    const Boss &boss = *m_boss;
    const QRectF body(boss.x, boss.y, Boss::kWidth, Boss::kHeight);
    QLinearGradient fill(body.topLeft(), body.topRight());
    fill.setColorAt(0, QColor::fromRgba(colors::kBossLight));
    fill.setColorAt(1, QColor::fromRgba(colors::kBossDark));
    painter.setBrush(fill);
    painter.setPen(QPen(Qt::white, 3));
    painter.drawRoundedRect(body, 18, 18);

    painter.setPen(Qt::NoPen);
    const double top = boss.y - 14;
    painter.setBrush(withOpacity(0xFFFFFFFF, 0.24));
    painter.drawRect(QRectF(boss.x, top, Boss::kWidth, 8));
    const double health = boss.maxHitPoints > 0 ? std::clamp(boss.hitPoints / boss.maxHitPoints, 0.0, 1.0) : 0.0;
    painter.setBrush(QColor::fromRgba(colors::kRedAccent));
    painter.drawRect(QRectF(boss.x, top, Boss::kWidth * health, 8));
}

void ArmadaPainter::drawGifts(QPainter &painter) const
{
    if (m_gifts.isEmpty())
        return;
    painter.setFont(pixelFont(12));
    for (const GiftDrop &gift : m_gifts) {
        QRgb colour = colors::kGreenAccent;
        QString mark = QStringLiteral("+");
        if (gift.type == GiftType::Wings) {
            colour = colors::kDeepOrangeAccent;
            mark = QStringLiteral("W");
        } else if (gift.type == GiftType::Shield) {
            colour = colors::kCyanAccent;
            mark = QStringLiteral("S");
        }
        const QPointF centre(gift.x, gift.y);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(colour, 0.15));
        painter.drawEllipse(centre, 13, 13);
        painter.setBrush(QColor::fromRgba(colour));
        painter.drawEllipse(centre, 9, 9);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(gift.x - 9, gift.y - 9, 18, 18), Qt::AlignCenter, mark);
    }
}

void ArmadaPainter::drawPlayer(QPainter &painter) const
{
    const double x = m_playerX;
    const double base = CosmicVoidGame::kShipBottom;
    if (m_wings) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(colors::kDeepOrangeAccent, 0.7));
        const std::array<QPointF, 3> left = {QPointF(x + 6, base), QPointF(x - 18, 464), QPointF(x + 6, 456)};
        const std::array<QPointF, 3> right = {QPointF(x + 32, base), QPointF(x + 56, 464), QPointF(x + 32, 456)};
        painter.drawPolygon(left.data(), int(left.size()));
        painter.drawPolygon(right.data(), int(right.size()));
    }

    QLinearGradient fill(QPointF(x, 0), QPointF(x + CosmicVoidGame::kShipWidth, 0));
    fill.setColorAt(0, QColor::fromRgba(colors::kCyan));
    fill.setColorAt(1, QColor::fromRgba(colors::kIndigo));
    const std::array<QPointF, 3> ship = {QPointF(x + 19, 434), QPointF(x + 32, base), QPointF(x + 6, base)};
    painter.setBrush(fill);
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPolygon(ship.data(), int(ship.size()));

    if (m_shield) {
        painter.setBrush(withOpacity(colors::kCyanAccent, 0.25));
        painter.setPen(QPen(QColor::fromRgba(colors::kCyanAccent), 2));
        painter.drawEllipse(QPointF(x + 19, 454), 36, 36);
    }
}

void ArmadaPainter::drawShots(QPainter &painter) const
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(colors::kCyanAccent));
    for (const Projectile &shot : m_playerShots)
        painter.drawRoundedRect(QRectF(shot.x, shot.y, shot.width, shot.height), 3, 3);
    painter.setBrush(QColor::fromRgba(colors::kOrangeAccent));
    for (const Projectile &shot : m_enemyShots)
        painter.drawRoundedRect(QRectF(shot.x, shot.y, shot.width, shot.height), 3, 3);
}

void ArmadaPainter::drawBanners(QPainter &painter) const
{
    if (m_levelBanner)
        drawBanner(painter, *m_levelBanner, kHeight * 0.32);
    if (m_messageBanner)
        drawBanner(painter, *m_messageBanner, kHeight * 0.5);
}

void ArmadaPainter::drawBanner(QPainter &painter, const Banner &banner, double centreY) const
{
    const QFont font = pixelFont(26, 1.6);
    painter.setFont(font);
    const double width = kWidth * 0.9;
    const int flags = Qt::AlignHCenter | Qt::TextWordWrap;
    const QRectF bounds = QFontMetricsF(font).boundingRect(QRectF(0, 0, width, kHeight), flags, banner.text);
    const QRectF box((kWidth - width) / 2, centreY - bounds.height() / 2, width, bounds.height());
    painter.setPen(withOpacity(banner.colour, banner.opacity));
    painter.drawText(box, flags, banner.text);
}

void ArmadaPainter::drawPauseOverlay(QPainter &painter) const
{
    const QRectF field(0, 0, kWidth, kHeight);
    painter.fillRect(field, withOpacity(0xFF000000, 0.54));
    painter.setFont(pixelFont(24));
    painter.setPen(Qt::white);
    painter.drawText(field, Qt::AlignCenter, QStringLiteral("PAUSED\nP to continue"));
}

} // namespace quorvel::app
