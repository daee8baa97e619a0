#include "host/os/eyedropper_overlay.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace quorvel::host {

namespace {

constexpr int kGrabTryMs = 50;
constexpr int kGrabTries = 40;

QPoint physicalPixel(QPointF point, qreal ratio)
{
    return QPoint(int(std::floor(point.x() * ratio)), int(std::floor(point.y() * ratio)));
}

} // namespace

EyedropperOverlay::EyedropperOverlay(QScreen *screen, QImage grab, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint),
      m_grab(std::move(grab)), m_ratio(m_grab.devicePixelRatio())
{
    setObjectName(QStringLiteral("eyedropperOverlay"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    if (screen) {
        setScreen(screen);
        setGeometry(screen->geometry());
    }
    m_grabRetry.setInterval(kGrabTryMs);
    connect(&m_grabRetry, &QTimer::timeout, this, &EyedropperOverlay::grabInput);
}

void EyedropperOverlay::cover(bool holdInput)
{
    m_wantsInput = holdInput;
    setAttribute(Qt::WA_ShowWithoutActivating, !holdInput);
    show();
    raise();
    if (holdInput)
        activateWindow();
}

void EyedropperOverlay::setPointer(std::optional<QPointF> point)
{
    if (point == m_pointer)
        return;
    const QRectF before = swatch();
    m_pointer = point;
    update(before.toAlignedRect());
    update(swatch().toAlignedRect());
}

QRectF EyedropperOverlay::swatchRect(QPointF pointer, QSizeF screen, qreal ratio)
{
    const QPoint cursor = physicalPixel(pointer, ratio);
    const int right = int(std::lround(screen.width() * ratio));
    const int bottom = int(std::lround(screen.height() * ratio));
    int x = cursor.x() + kSwatchOffset;
    int y = cursor.y() + kSwatchOffset;
    if (x > right - kSwatchSize)
        x = cursor.x() - kSwatchJump;
    if (y > bottom - kSwatchSize)
        y = cursor.y() - kSwatchJump;
    x = std::max(x, 0);
    y = std::max(y, 0);
    return QRectF(x / ratio, y / ratio, kSwatchSize / ratio, kSwatchSize / ratio);
}

QColor EyedropperOverlay::colorAt(const QImage &grab, QPointF point)
{
    if (grab.isNull())
        return QColor(Qt::black);
    const QPoint pixel = physicalPixel(point, grab.devicePixelRatio());
    const QRgb rgb =
        grab.pixel(std::clamp(pixel.x(), 0, grab.width() - 1), std::clamp(pixel.y(), 0, grab.height() - 1));
    return QColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

QRectF EyedropperOverlay::swatch() const
{
    if (!m_pointer)
        return QRectF();
    return swatchRect(*m_pointer, size(), devicePixelRatioF());
}

void EyedropperOverlay::paintSwatch(QPainter &painter, const QRectF &swatch) const
{
    const qreal unit = 1.0 / devicePixelRatioF(); // one physical pixel
    const QPointF corner = swatch.topLeft();
    const QRectF ring(corner + QPointF(kRingOuter, kRingOuter) * unit,
                      QSizeF(kRingEnd - kRingOuter, kRingEnd - kRingOuter) * unit);
    const QRectF inside = ring.adjusted(kRingWidth * unit, kRingWidth * unit, -kRingWidth * unit, -kRingWidth * unit);
    QPainterPath frame;
    frame.addRect(swatch);
    frame.addRect(ring);
    painter.fillPath(frame, frameColor()); // the ring itself stays the frozen desktop
    painter.fillRect(inside, colorAt(*m_pointer));
}

bool EyedropperOverlay::event(QEvent *event)
{
    // A key during a pick is the overlay's alone, whatever shortcut of the program it would trigger otherwise.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void EyedropperOverlay::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    painter.drawImage(QRectF(area), m_grab, QRectF(QPointF(area.topLeft()) * m_ratio, QSizeF(area.size()) * m_ratio));
    if (m_pointer)
        paintSwatch(painter, swatch());
}

void EyedropperOverlay::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit leftPressed(event->globalPosition());
    else if (event->button() == Qt::RightButton)
        emit cancelled();
}

void EyedropperOverlay::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    emit pointerMoved(event->globalPosition());
}

void EyedropperOverlay::keyPressEvent(QKeyEvent *event)
{
    event->accept(); // every other key does nothing while the pick runs
    if (event->key() == Qt::Key_Escape)
        emit cancelled();
}

void EyedropperOverlay::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_grabTries = 0;
    if (m_wantsInput)
        grabInput();
}

void EyedropperOverlay::hideEvent(QHideEvent *event)
{
    m_grabRetry.stop();
    if (QWindow *window = windowHandle(); window && m_wantsInput) {
        window->setKeyboardGrabEnabled(false);
        window->setMouseGrabEnabled(false);
    }
    m_holdsInput = false;
    QWidget::hideEvent(event);
}

void EyedropperOverlay::grabInput()
{
    QWindow *window = windowHandle();
    if (!window || !isVisible()) {
        m_grabRetry.stop();
        return;
    }
    const bool keyboard = window->setKeyboardGrabEnabled(true);
    const bool mouse = window->setMouseGrabEnabled(true);
    m_holdsInput = keyboard && mouse;
    if (m_holdsInput) {
        m_grabRetry.stop();
        setFocus(Qt::OtherFocusReason);
        return;
    }
    if (++m_grabTries >= kGrabTries) {
        m_grabRetry.stop();
        emit inputRefused();
        return;
    }
    if (!m_grabRetry.isActive())
        m_grabRetry.start();
}

} // namespace quorvel::host
