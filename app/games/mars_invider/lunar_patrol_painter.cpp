#include "app/games/mars_invider/lunar_patrol_painter.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

namespace quorvel::app {

using namespace mars_invider;
using namespace mars_invider_colors;

QColor mars_invider_colors::withOpacity(const QColor &color, double opacity)
{
    QColor result = color;
    result.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return result;
}

namespace {

const QColor kGround(0x2B, 0x2B, 0x2B);
const QColor kBase(0x3A, 0x3D, 0x4A);
const QColor kDoor(0xFF, 0xAB, 0x91);
const QColor kRock(0x9E, 0x9E, 0x9E);
const QColor kCrate(0xCC, 0x77, 0x22);
const QColor kRover(0xE0, 0xE0, 0xE0);

// The shield's glow grows with the time left, eased out.
double easeOut(double t)
{
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
        return c;
    }();
    return curve.valueForProgress(std::clamp(t, 0.0, 1.0));
}

} // namespace

LunarPatrolPainter::LunarPatrolPainter(const State &state, qint64 wallClockMs)
    : m_state(state), m_wallClockMs(wallClockMs)
{
}

void LunarPatrolPainter::paint(QPainter &painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintBackground(painter);
    paintBases(painter);
    paintObstacles(painter);
    paintPickups(painter);
    paintEnemiesAndBullets(painter);
    paintRover(painter);
    painter.restore();
}

void LunarPatrolPainter::paintBackground(QPainter &painter) const
{
    painter.fillRect(QRectF(0, 0, kFieldWidth, kFieldHeight), Qt::black);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(Qt::white, 0.7));
    for (const Star &star : m_state.stars)
        painter.drawEllipse(QPointF(star.x, star.y), star.radius, star.radius);

    painter.fillRect(QRectF(0, kGroundY, kFieldWidth, kFieldHeight - kGroundY), kGround);
    painter.setPen(QPen(withOpacity(Qt::white, 0.3), 2));
    painter.drawLine(QPointF(0, kGroundY), QPointF(kFieldWidth, kGroundY));
}

void LunarPatrolPainter::paintBases(QPainter &painter) const
{
    const QColor window = withOpacity(kLightBlue, 0.4);
    for (const BaseStructure &base : m_state.bases) {
        painter.fillRect(QRectF(base.x, 200, kBaseWidth, kBaseHeight), kBase);
        for (double offset : {12.0, 62.0, 112.0})
            painter.fillRect(QRectF(base.x + offset, 220, 18, 28), window);
        painter.fillRect(QRectF(base.x + kBaseWidth / 2 - 16, 252, 32, 28), kDoor);
    }
}

void LunarPatrolPainter::paintObstacles(QPainter &painter) const
{
    const QPen rockPen(withOpacity(Qt::black, 0.54), 2);
    const QPen craterPen(withOpacity(Qt::white, 0.12), 2);
    for (const Obstacle &obstacle : m_state.obstacles) {
        if (obstacle.type == ObstacleType::Rock) {
            painter.setPen(rockPen);
            painter.setBrush(kRock);
            painter.drawRoundedRect(obstacle.box(), 4, 4);
        } else {
            painter.setPen(craterPen);
            painter.setBrush(Qt::black);
            painter.drawEllipse(QRectF(obstacle.x, 272, obstacle.width, 16));
        }
    }
}

void LunarPatrolPainter::paintPickups(QPainter &painter) const
{
    const QPen thin(withOpacity(Qt::black, 0.45), 1);
    for (const Pickup &crate : m_state.ammoCrates) {
        painter.setPen(thin);
        painter.setBrush(kCrate);
        painter.drawRoundedRect(QRectF(crate.x, crate.y, kAmmoCrateWidth, kAmmoCrateHeight), 3, 3);
        painter.drawLine(QPointF(crate.x, crate.y + 8), QPointF(crate.x + kAmmoCrateWidth, crate.y + 8));
    }
    const QPen outline(Qt::white, 1.5);
    for (const Pickup &capsule : m_state.shieldCapsules) {
        painter.setPen(outline);
        painter.setBrush(kLightBlue);
        painter.drawRoundedRect(QRectF(capsule.x, capsule.y, kShieldCapsuleWidth, kShieldCapsuleHeight), 6, 6);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(Qt::white, 0.6));
        painter.drawEllipse(QPointF(capsule.x + 13, capsule.y + 12), 5, 5);
    }
    QPen plus(Qt::white, 2.5);
    plus.setCapStyle(Qt::RoundCap);
    for (const Pickup &capsule : m_state.lifeCapsules) {
        painter.setPen(outline);
        painter.setBrush(kGreenAccent);
        painter.drawRoundedRect(QRectF(capsule.x, capsule.y, kLifeCapsuleWidth, kLifeCapsuleHeight), 6, 6);
        painter.setPen(plus);
        const QPointF centre(capsule.x + 14, capsule.y + 13);
        painter.drawLine(centre - QPointF(6, 0), centre + QPointF(6, 0));
        painter.drawLine(centre - QPointF(0, 6), centre + QPointF(0, 6));
    }
}

void LunarPatrolPainter::paintEnemiesAndBullets(QPainter &painter) const
{
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(kCyan);
    for (const Enemy &enemy : m_state.enemies)
        painter.drawEllipse(QPointF(enemy.x, enemy.y), enemy.radius, enemy.radius);
    for (const Bullet &bullet : m_state.bullets)
        painter.fillRect(bullet.box(), kOrange);
}

void LunarPatrolPainter::paintRover(QPainter &painter) const
{
    const double x = m_state.roverX;
    const double y = m_state.roverY;
    const double top = y - kRoverHeight;
    if (m_state.shieldTime > 0) {
        const QPointF centre(x + kRoverWidth / 2, y - kRoverHeight / 2);
        const double radius = 38 + 16 * easeOut(std::min(m_state.shieldTime / kPickupTime, 1.0));
        QRadialGradient glow(centre, radius);
        glow.setColorAt(0, withOpacity(kLightBlue, 0.35));
        glow.setColorAt(1, Qt::transparent);
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(centre, radius, radius);
        painter.setPen(QPen(withOpacity(kLightBlue, 0.8), 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, radius - 6, radius - 6);
    }
    if (m_state.safeTime > 0 && (m_wallClockMs / 120) % 2 == 1)
        return;
    const QPen outline(withOpacity(Qt::black, 0.54), 2);
    painter.setPen(outline);
    painter.setBrush(kRover);
    painter.drawRoundedRect(QRectF(QPointF(x, top + 4), QPointF(x + 46, top + 20)), 5, 5);
    painter.setBrush(withOpacity(Qt::white, 0.7));
    painter.drawEllipse(QPointF(x + 10, y - 2), 5, 5);
    painter.drawEllipse(QPointF(x + 36, y - 2), 5, 5);
    painter.fillRect(QRectF(QPointF(x + 38, top + 10), QPointF(x + 50, top + 13)), kRover);
}

} // namespace quorvel::app
