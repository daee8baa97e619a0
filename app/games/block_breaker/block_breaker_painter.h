#pragma once

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QRectF>

class QPainter;

namespace quorvel::app {

class BlockBreakerGame;

// Draws Block Breaker's field in field units (400 by 570) on a painter already moved to the field's top-left corner
// and scaled to the screen. The soft glows are blurred once per shape, colour and scale and kept.
class BlockBreakerPainter {
public:
    static QColor brickColor(int row);

    // `scale` is the field's scale on screen and `devicePixelRatio` the target's, so the glows are made at the size
    // they are drawn; `pulse` is the paddle's bounce pulse, 0 to 1.
    void paint(QPainter &painter, const BlockBreakerGame &game, qreal scale, qreal devicePixelRatio, qreal pulse);

private:
    // A rounded box's glow: the box grown by `spread` on each side and blurred by `blur` (a blur radius).
    void paintGlow(QPainter &painter, const QRectF &box, qreal radius, const QColor &color, qreal spread, qreal blur);
    void paintBricks(QPainter &painter, const BlockBreakerGame &game);
    void paintPowerUps(QPainter &painter, const BlockBreakerGame &game);
    void paintBullets(QPainter &painter, const BlockBreakerGame &game);
    void paintBall(QPainter &painter, const BlockBreakerGame &game);
    void paintPaddle(QPainter &painter, const BlockBreakerGame &game, qreal pulse);
    void paintLaunchHint(QPainter &painter);
    void paintBanners(QPainter &painter, const BlockBreakerGame &game);
    void paintPause(QPainter &painter);

    qreal m_pixelsPerUnit = 1;
    qreal m_scale = 1;
    QHash<QString, QPixmap> m_glows;
};

} // namespace quorvel::app
