#include "app/ui/window_drag/window_drag_overlay.h"

#include "app/ui/window_drag/window_drag_exclusion_registry.h"

#include <QApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QWindow>

namespace quorvel::app {

WindowDragOverlay::WindowDragOverlay(std::function<void()> onStartDrag, QWidget *parent)
    : QWidget(parent), m_onStartDrag(std::move(onStartDrag))
{
    setObjectName(QStringLiteral("windowDragOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // The pointer's events reach the window before any widget; watching them there leaves their delivery as it is.
    qApp->installEventFilter(this);
}

WindowDragOverlay::~WindowDragOverlay()
{
    qApp->removeEventFilter(this);
}

bool WindowDragOverlay::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    // Each event once, as it arrives at this widget's window, never again on its way through the widgets.
    if (!watched->isWindowType() || watched != window()->windowHandle())
        return false;
    if (!isVisible() || !isEnabled()) {
        cancelPendingDrag();
        return false;
    }
    const auto *mouse = static_cast<QMouseEvent *>(event);
    // A window's coordinates are those of its top-level widget.
    const QPointF position = mouse->position();
    if (type == QEvent::MouseButtonPress) {
        // A further button pressed while one is held is no new press.
        if (mouse->buttons() == mouse->button())
            handlePointerDown(position, mouse->buttons());
    } else if (type == QEvent::MouseMove) {
        handlePointerMove(position);
    } else {
        cancelPendingDrag();
    }
    return false;
}

void WindowDragOverlay::handlePointerDown(const QPointF &windowPosition, Qt::MouseButtons buttons)
{
    const QPointF local = windowPosition - QPointF(mapTo(window(), QPoint(0, 0)));
    if (local.x() < 0 || local.x() >= width() || local.y() < 0 || local.y() >= height()) {
        // A press outside the strip is none of the overlay's business.
        return;
    }
    if (!(buttons & Qt::LeftButton) || width() <= 0 || height() <= 0 ||
        WindowDragExclusionRegistry::instance().shouldBlock(windowPosition)) {
        cancelPendingDrag();
        return;
    }
    if (local.x() >= m_leftExclusion && local.x() <= width() - m_rightExclusion) {
        m_isDragPending = true;
        m_pressPosition = local;
    } else {
        cancelPendingDrag();
    }
}

void WindowDragOverlay::handlePointerMove(const QPointF &windowPosition)
{
    if (!m_isDragPending)
        return;
    const QPointF local = windowPosition - QPointF(mapTo(window(), QPoint(0, 0)));
    const QPointF from = m_pressPosition.value_or(local);
    if (QLineF(from, local).length() < m_dragThreshold)
        return;
    m_isDragPending = false;
    if (m_onStartDrag)
        m_onStartDrag();
}

void WindowDragOverlay::cancelPendingDrag()
{
    m_isDragPending = false;
    m_pressPosition.reset();
}

} // namespace quorvel::app
