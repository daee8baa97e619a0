#include "app/ui/window_drag/window_drag_exclusion_registry.h"

#include <QWidget>

namespace quorvel::app {

WindowDragExclusionRegistry &WindowDragExclusionRegistry::instance()
{
    static WindowDragExclusionRegistry registry;
    return registry;
}

void WindowDragExclusionRegistry::updateRegion(const QObject *owner, const QRectF &rect)
{
    const auto found = m_regions.constFind(owner);
    if (found != m_regions.constEnd() && *found == rect)
        return;
    m_regions.insert(owner, rect);
    notify();
}

void WindowDragExclusionRegistry::updateRegion(const QWidget *widget)
{
    if (!widget->isVisible() || widget->width() <= 0 || widget->height() <= 0)
        return;
    updateRegion(widget, QRectF(QPointF(widget->mapTo(widget->window(), QPoint(0, 0))), QSizeF(widget->size())));
}

void WindowDragExclusionRegistry::removeRegion(const QObject *owner)
{
    if (m_regions.remove(owner))
        notify();
}

int WindowDragExclusionRegistry::addListener(std::function<void()> listener)
{
    const int id = m_nextListener++;
    m_listeners.insert(id, std::move(listener));
    return id;
}

void WindowDragExclusionRegistry::removeListener(int id)
{
    m_listeners.remove(id);
}

void WindowDragExclusionRegistry::notify()
{
    // A listener may add or remove listeners.
    const QList<int> ids = m_listeners.keys();
    for (const int id : ids) {
        if (const std::function<void()> listener = m_listeners.value(id))
            listener();
    }
}

bool WindowDragExclusionRegistry::shouldBlock(const QPointF &windowPoint) const
{
    for (const QRectF &rect : m_regions) {
        if (rect.left() <= windowPoint.x() && windowPoint.x() < rect.right() && rect.top() <= windowPoint.y() &&
            windowPoint.y() < rect.bottom())
            return true;
    }
    return false;
}

} // namespace quorvel::app
