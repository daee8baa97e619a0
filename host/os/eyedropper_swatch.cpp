#include "host/os/eyedropper_swatch.h"

#include "host/os/eyedropper_overlay.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvel::host {

namespace {

// The ring and what it holds, in logical pixels of the swatch at `ratio`.
QRect swatchRing(qreal ratio)
{
    const int from = int(std::lround(EyedropperOverlay::kRingOuter / ratio));
    const int to = int(std::lround(EyedropperOverlay::kRingEnd / ratio));
    return QRect(QPoint(from, from), QPoint(to - 1, to - 1));
}

QRect swatchInside(qreal ratio)
{
    const int width = std::max(1, int(std::lround(EyedropperOverlay::kRingWidth / ratio)));
    return swatchRing(ratio).adjusted(width, width, -width, -width);
}

} // namespace

QRect EyedropperSwatch::Screen::physical() const
{
    return QRect(logical.topLeft(),
                 QSize(int(std::lround(logical.width() * ratio)), int(std::lround(logical.height() * ratio))));
}

EyedropperSwatch::EyedropperSwatch(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint |
                          Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("eyedropperSwatch"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

std::optional<EyedropperSwatch::Screen> EyedropperSwatch::screenAt(const QList<Screen> &screens, QPoint physical)
{
    std::optional<Screen> nearest;
    qint64 nearestDistance = std::numeric_limits<qint64>::max();
    for (const Screen &screen : screens) {
        const QRect area = screen.physical();
        if (area.contains(physical))
            return screen;
        // Between screens of different shapes the point is on none: the nearest one holds it.
        const qint64 dx = std::max({area.left() - physical.x(), 0, physical.x() - area.right()});
        const qint64 dy = std::max({area.top() - physical.y(), 0, physical.y() - area.bottom()});
        if (dx * dx + dy * dy < nearestDistance) {
            nearest = screen;
            nearestDistance = dx * dx + dy * dy;
        }
    }
    return nearest;
}

QRectF EyedropperSwatch::placeFor(const Screen &screen, QPoint physical)
{
    const QPointF corner = screen.logical.topLeft();
    const QPointF onScreen = (QPointF(physical) - corner) / screen.ratio;
    return EyedropperOverlay::swatchRect(onScreen, screen.logical.size(), screen.ratio).translated(corner);
}

void EyedropperSwatch::follow(QPoint pointer, const QColor &color)
{
    QList<Screen> screens;
    for (QScreen *screen : QGuiApplication::screens())
        screens.append(Screen{screen->geometry(), screen->devicePixelRatio()});
    const std::optional<Screen> screen = screenAt(screens, pointer);
    if (!screen)
        return;
    fitTo(screen->ratio);
    const QRectF place = placeFor(*screen, pointer);
    if (color != m_color) {
        m_color = color;
        update(swatchInside(m_ratio));
    }
    move(place.topLeft().toPoint());
    if (!isVisible())
        show();
    raise();
}

void EyedropperSwatch::fitTo(qreal ratio)
{
    if (ratio == m_ratio)
        return;
    m_ratio = ratio;
    const int side = int(std::lround(EyedropperOverlay::kSwatchSize / ratio));
    setFixedSize(side, side);
    // The ring is cut out of the window: there the desktop itself shows.
    setMask(QRegion(rect()).subtracted(QRegion(swatchRing(ratio))).united(QRegion(swatchInside(ratio))));
}

void EyedropperSwatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), EyedropperOverlay::frameColor());
    painter.fillRect(swatchInside(m_ratio > 0 ? m_ratio : 1.0), m_color);
}

} // namespace quorvel::host
