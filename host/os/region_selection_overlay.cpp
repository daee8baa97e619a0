#include "host/os/region_selection_overlay.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

#include <cmath>

namespace quorvel::host {

namespace {

// The host's own look for its full-screen overlays: the desktop dimmed, the picked region clear in a light frame.
const QColor kDim = QColor::fromRgba(0x8C000000);         // black at 55 %
const QColor kFrame = QColor::fromRgba(0xFFFFFFFF);       // white
const QColor kFrameShadow = QColor::fromRgba(0x99000000); // black at 60 %
const QColor kLabelBackground = QColor::fromRgba(0xD9202125);
const QColor kLabelText = QColor::fromRgba(0xFFFFFFFF);
constexpr int kLabelGap = 6;
constexpr int kGrabTryMs = 50;
constexpr int kGrabTries = 40;

} // namespace

RegionSelectionOverlay::RegionSelectionOverlay(QImage desktop, QRect area, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint),
      m_desktop(std::move(desktop)), m_area(area)
{
    setObjectName(QStringLiteral("regionSelectionOverlay"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setGeometry(area);
    m_grabRetry.setInterval(kGrabTryMs);
    connect(&m_grabRetry, &QTimer::timeout, this, &RegionSelectionOverlay::grabInput);
}

void RegionSelectionOverlay::cover()
{
    setGeometry(m_area);
    show();
    raise();
    activateWindow();
}

QRect RegionSelectionOverlay::selectionBetween(QPoint from, QPoint to)
{
    const int left = std::min(from.x(), to.x());
    const int top = std::min(from.y(), to.y());
    return QRect(left, top, std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
}

QImage RegionSelectionOverlay::pixelsOf(const QRect &region) const
{
    const qreal ratio = m_desktop.devicePixelRatio();
    const QRect pixels =
        QRect(QPoint(int(std::lround(region.left() * ratio)), int(std::lround(region.top() * ratio))),
              QSize(int(std::lround(region.width() * ratio)), int(std::lround(region.height() * ratio))))
            .intersected(m_desktop.rect());
    QImage copy = m_desktop.copy(pixels);
    copy.setDevicePixelRatio(1.0);
    return copy;
}

std::optional<QRect> RegionSelectionOverlay::selection() const
{
    if (!m_anchor)
        return std::nullopt;
    return selectionBetween(*m_anchor, m_pointer);
}

void RegionSelectionOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(rect(), m_desktop);
    const std::optional<QRect> region = selection();
    if (!region || region->isEmpty()) {
        painter.fillRect(rect(), kDim);
        return;
    }
    QPainterPath dimmed;
    dimmed.addRect(rect());
    QPainterPath clear;
    clear.addRect(*region);
    painter.fillPath(dimmed.subtracted(clear), kDim);

    // A frame just outside the region, so every picked pixel stays visible.
    const QRectF frame = QRectF(*region).adjusted(-0.5, -0.5, 0.5, 0.5);
    painter.setPen(QPen(kFrameShadow, 3));
    painter.drawRect(frame);
    painter.setPen(QPen(kFrame, 1));
    painter.drawRect(frame);

    // The size in pixels of the picture it will make, under the region (above it near the bottom of the screen).
    const qreal ratio = m_desktop.devicePixelRatio();
    const QString size =
        QStringLiteral("%1 × %2").arg(std::lround(region->width() * ratio)).arg(std::lround(region->height() * ratio));
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    const QRect text = painter.fontMetrics().boundingRect(size).adjusted(-6, -3, 6, 3);
    QRect label(QPoint(region->left(), region->bottom() + 1 + kLabelGap), text.size());
    if (label.bottom() > height())
        label.moveBottom(region->top() - kLabelGap);
    label.moveLeft(std::clamp(label.left(), 0, std::max(0, width() - label.width())));
    label.moveTop(std::clamp(label.top(), 0, std::max(0, height() - label.height())));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kLabelBackground);
    painter.drawRoundedRect(label, 4, 4);
    painter.setPen(kLabelText);
    painter.drawText(label, Qt::AlignCenter, size);
}

void RegionSelectionOverlay::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        m_anchor.reset();
        emit cancelled();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_anchor = event->position().toPoint();
    m_pointer = *m_anchor;
    update();
}

void RegionSelectionOverlay::mouseMoveEvent(QMouseEvent *event)
{
    m_pointer = event->position().toPoint();
    if (m_anchor)
        update();
}

void RegionSelectionOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_anchor)
        return;
    m_pointer = event->position().toPoint();
    const QRect region = selectionBetween(*m_anchor, m_pointer);
    m_anchor.reset();
    update();
    if (!region.isEmpty())
        emit picked(region);
}

void RegionSelectionOverlay::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        m_anchor.reset();
        emit cancelled();
        return;
    }
    event->accept(); // other keys do nothing while the overlay is up
}

void RegionSelectionOverlay::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_grabTries = 0;
    grabInput();
}

void RegionSelectionOverlay::grabInput()
{
    QWindow *window = windowHandle();
    m_holdsInput = false;
    if (!window || !isVisible()) {
        m_grabRetry.stop();
        return;
    }
    const bool keyboard = window->setKeyboardGrabEnabled(true);
    const bool mouse = window->setMouseGrabEnabled(true);
    m_holdsInput = keyboard && mouse;
    if ((keyboard && mouse) || ++m_grabTries >= kGrabTries) {
        m_grabRetry.stop();
        if (keyboard)
            setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!m_grabRetry.isActive())
        m_grabRetry.start();
}

} // namespace quorvel::host
