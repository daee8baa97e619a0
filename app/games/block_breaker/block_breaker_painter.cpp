#include "app/games/block_breaker/block_breaker_painter.h"

#include "app/games/block_breaker/block_breaker_game.h"
#include "app/games/common/game_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "engine/widgets/gaussian_blur.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace quorvel::app {

namespace {

using Game = BlockBreakerGame;

constexpr QRgb kBorder = 0xFF3B3939;
constexpr qreal kBorderWidth = 2;
constexpr qreal kDrawnBrickWidth = 43;
constexpr qreal kPowerUpDiameter = 24;
constexpr int kPowerUpIconSize = 16;

// The blur radius of a soft shadow as a Gaussian's standard deviation.
qreal sigmaOfBlur(qreal blur)
{
    return blur > 0 ? blur * 0.57735 + 0.5 : 0;
}

struct PowerUpLook {
    QRgb color;
    const char *icon; // a ligature of the icon font
};

PowerUpLook lookOf(Game::PowerUpType type)
{
    switch (type) {
    case Game::PowerUpType::ExtendPaddle:
        return {0xFF4CAF50, "unfold_more"};
    case Game::PowerUpType::Laser:
        return {0xFFF44336, "flash_on"};
    case Game::PowerUpType::SlowBall:
        return {0xFF00BCD4, "speed"};
    case Game::PowerUpType::FastBall:
        return {0xFFFF9800, "fast_forward"};
    }
    return {0xFFFFFFFF, ""};
}

// An icon of the icon font centred on `centre`, `size` units high; nothing when the font is missing.
void paintIcon(QPainter &painter, const QPointF &centre, int size, const char *ligature, const QColor &color)
{
    if (!AppIcons::available())
        return;
    painter.setFont(AppIcons::font(size));
    painter.setPen(color);
    const QRectF box(centre.x() - size, centre.y() - size, 2.0 * size, 2.0 * size);
    painter.drawText(box, Qt::AlignCenter, QString::fromLatin1(ligature));
}

QFont gameFont(int pixelSize, qreal letterSpacing = 0)
{
    QFont font = AppFonts::pixelifySans(pixelSize, QFont::Bold);
    if (letterSpacing > 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

void paintCentredText(QPainter &painter, const QString &text, const QFont &font, const QColor &color)
{
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRectF(0, 0, Game::kFieldWidth, Game::kFieldHeight), Qt::AlignCenter, text);
}

qreal bannerOpacity(const Game::Banner &banner)
{
    return std::clamp(banner.time / Game::kBannerTime, 0.0, 1.0);
}

} // namespace

QColor BlockBreakerPainter::brickColor(int row)
{
    static constexpr std::array<QRgb, 12> kPalette{0xFFF44336, 0xFFFF9800, 0xFFFFEB3B, 0xFF4CAF50,
                                                   0xFF00BCD4, 0xFF2196F3, 0xFF9C27B0, 0xFFE91E63,
                                                   0xFF3F51B5, 0xFF009688, 0xFFCDDC39, 0xFFFFC107};
    return QColor::fromRgba(kPalette[std::size_t(row) % kPalette.size()]);
}

void BlockBreakerPainter::paint(QPainter &painter, const BlockBreakerGame &game, qreal scale, qreal devicePixelRatio,
                                qreal pulse)
{
    const qreal pixelsPerUnit = scale * devicePixelRatio;
    if (!qFuzzyCompare(pixelsPerUnit, m_pixelsPerUnit) || !qFuzzyCompare(scale, m_scale)) {
        m_pixelsPerUnit = pixelsPerUnit;
        m_scale = scale;
        m_glows.clear();
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF field(0, 0, Game::kFieldWidth, Game::kFieldHeight);
    painter.fillRect(field, Qt::black);
    painter.setPen(QPen(QColor::fromRgba(kBorder), kBorderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(field.adjusted(kBorderWidth / 2, kBorderWidth / 2, -kBorderWidth / 2, -kBorderWidth / 2));
    painter.setClipRect(field);

    paintBricks(painter, game);
    paintPowerUps(painter, game);
    paintBullets(painter, game);
    paintBall(painter, game);
    paintPaddle(painter, game, pulse);
    if (game.isBallAttached() && game.isRunning() && !game.isPaused())
        paintLaunchHint(painter);
    paintBanners(painter, game);
    if (game.isPaused())
        paintPause(painter);

    painter.restore();
}

void BlockBreakerPainter::paintGlow(QPainter &painter, const QRectF &box, qreal radius, const QColor &color,
                                    qreal spread, qreal blur)
{
    const qreal sigma = sigmaOfBlur(blur);
    const qreal margin = spread + 3 * sigma;
    const QString key = QStringLiteral("%1x%2/%3/%4/%5/%6")
                            .arg(box.width())
                            .arg(box.height())
                            .arg(radius)
                            .arg(color.rgba(), 0, 16)
                            .arg(spread)
                            .arg(blur);
    auto found = m_glows.constFind(key);
    if (found == m_glows.constEnd()) {
        const QSizeF units(box.width() + 2 * margin, box.height() + 2 * margin);
        QImage image(
            QSize(int(std::ceil(units.width() * m_pixelsPerUnit)), int(std::ceil(units.height() * m_pixelsPerUnit))),
            QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter shape(&image);
            shape.setRenderHint(QPainter::Antialiasing);
            shape.scale(m_pixelsPerUnit, m_pixelsPerUnit);
            shape.setPen(Qt::NoPen);
            shape.setBrush(color);
            shape.drawRoundedRect(
                QRectF(margin - spread, margin - spread, box.width() + 2 * spread, box.height() + 2 * spread),
                radius + spread, radius + spread);
        }
        QPixmap pixmap = QPixmap::fromImage(engine::gaussianBlur(image, sigma * m_pixelsPerUnit));
        pixmap.setDevicePixelRatio(m_pixelsPerUnit / m_scale);
        found = m_glows.insert(key, pixmap);
    }
    const QRectF target(box.x() - margin, box.y() - margin, found->width() / m_pixelsPerUnit,
                        found->height() / m_pixelsPerUnit);
    const QTransform transform = painter.worldTransform();
    if (transform.type() <= QTransform::TxScale && qFuzzyCompare(transform.m11(), m_scale) &&
        qFuzzyCompare(transform.m22(), m_scale)) {
        // Made at the size it is drawn: blitted without a transform, much faster than a scaled draw.
        painter.setWorldTransform(QTransform());
        painter.drawPixmap(transform.map(target.topLeft()).toPoint(), *found);
        painter.setWorldTransform(transform);
    } else {
        painter.drawPixmap(target, *found, QRectF(found->rect()));
    }
}

void BlockBreakerPainter::paintBricks(QPainter &painter, const BlockBreakerGame &game)
{
    painter.setPen(Qt::NoPen);
    for (int row = 0; row < game.rows(); ++row) {
        const QColor color = brickColor(row);
        const QColor glow = GameColors::withAlpha(color, 0.5);
        for (int column = 0; column < Game::kColumns; ++column) {
            if (!game.hasBrick(row, column))
                continue;
            const QRectF box(Game::brickLeft(column), Game::brickTop(row), kDrawnBrickWidth, Game::kBrickHeight);
            paintGlow(painter, box, 4, glow, 1, 4);
            painter.setBrush(color);
            painter.drawRoundedRect(box, 4, 4);
        }
    }
}

void BlockBreakerPainter::paintPowerUps(QPainter &painter, const BlockBreakerGame &game)
{
    for (const Game::PowerUp &powerUp : game.powerUps()) {
        const PowerUpLook look = lookOf(powerUp.type);
        const QColor color = QColor::fromRgba(look.color);
        const QRectF box(powerUp.x - kPowerUpDiameter / 2, powerUp.y - kPowerUpDiameter / 2, kPowerUpDiameter,
                         kPowerUpDiameter);
        paintGlow(painter, box, kPowerUpDiameter / 2, GameColors::withAlpha(color, 0.5), 2, 6);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(box);
        paintIcon(painter, box.center(), kPowerUpIconSize, look.icon, Qt::white);
    }
}

void BlockBreakerPainter::paintBullets(QPainter &painter, const BlockBreakerGame &game)
{
    const QColor color = QColor::fromRgba(0xFFFFEB3B);
    const QColor glow = QColor::fromRgba(0xFFFFFF00);
    for (const Game::Bullet &bullet : game.bullets()) {
        const QRectF box(bullet.x - 2, bullet.y - 8, 4, 16);
        paintGlow(painter, box, 2, glow, 1, 4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(box, 2, 2);
    }
}

void BlockBreakerPainter::paintBall(QPainter &painter, const BlockBreakerGame &game)
{
    const qreal r = Game::kBallRadius;
    const QRectF box(game.ballX() - r, game.ballY() - r, 2 * r, 2 * r);
    paintGlow(painter, box, r, GameColors::withAlpha(Qt::white, 0.54), 2, 8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(box);
}

void BlockBreakerPainter::paintPaddle(QPainter &painter, const BlockBreakerGame &game, qreal pulse)
{
    QRgb from = 0xFF2196F3;
    QRgb to = 0xFF03A9F4;
    if (game.isLaserActive()) {
        from = 0xFFF44336;
        to = 0xFFFF5252;
    } else if (game.paddleWidth() > Game::kPaddleWidth) {
        from = 0xFF4CAF50;
        to = 0xFF8BC34A;
    }
    const QRectF box(0, 0, game.paddleWidth(), Game::kPaddleHeight);
    painter.save();
    // The bounce pulse stretches the paddle (and its glow) up and down about its middle.
    painter.translate(game.paddleX(), Game::kPaddleTop + Game::kPaddleHeight / 2);
    painter.scale(1, 1 + 0.2 * pulse);
    painter.translate(0, -Game::kPaddleHeight / 2);
    paintGlow(painter, box, 6, GameColors::withAlpha(QColor::fromRgba(from), 0.5), 1, 8);
    QLinearGradient gradient(box.topLeft(), box.topRight());
    gradient.setColorAt(0, QColor::fromRgba(from));
    gradient.setColorAt(1, QColor::fromRgba(to));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(box, 6, 6);
    painter.restore();
}

void BlockBreakerPainter::paintLaunchHint(QPainter &painter)
{
    painter.fillRect(QRectF(0, 0, Game::kFieldWidth, Game::kFieldHeight), QColor(0, 0, 0, 38));
    const QFont font = gameFont(20);
    const QFontMetricsF metrics(font);
    const QString text = QStringLiteral("Tap to launch!");
    const qreal iconSize = 36;
    const qreal gap = 8;
    const qreal height = iconSize + gap + metrics.height();
    const qreal top = (Game::kFieldHeight - height) / 2;
    paintIcon(painter, QPointF(Game::kFieldWidth / 2, top + iconSize / 2), int(iconSize), "touch_app",
              GameColors::withAlpha(Qt::white, 0.7));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, top + iconSize + gap, Game::kFieldWidth, metrics.height()), Qt::AlignCenter, text);
}

void BlockBreakerPainter::paintBanners(QPainter &painter, const BlockBreakerGame &game)
{
    const Game::Banner &level = game.levelBanner();
    if (level.showing()) {
        painter.setOpacity(bannerOpacity(level));
        paintCentredText(painter, QStringLiteral("LEVEL %1").arg(*level.number), gameFont(28, 2),
                         QColor::fromRgba(0xFF40C4FF));
        painter.setOpacity(1);
    }
    const Game::Banner &lifeLost = game.lifeLostBanner();
    if (lifeLost.showing()) {
        painter.setOpacity(bannerOpacity(lifeLost));
        paintCentredText(painter, QStringLiteral("LIFE LOST \u2022 %1 LEFT").arg(*lifeLost.number), gameFont(22, 1.2),
                         QColor::fromRgba(0xFFFF5252));
        painter.setOpacity(1);
    }
}

void BlockBreakerPainter::paintPause(QPainter &painter)
{
    painter.fillRect(QRectF(0, 0, Game::kFieldWidth, Game::kFieldHeight), QColor(0, 0, 0, 138));
    paintCentredText(painter, QStringLiteral("PAUSED\nPress SPACE to continue"), gameFont(18), Qt::white);
}

} // namespace quorvel::app
