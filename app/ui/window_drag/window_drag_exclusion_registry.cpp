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
    m_regions.insert(owner, rect);
}

void WindowDragExclusionRegistry::updateRegion(const QWidget *widget)
{
    if (!widget->isVisible() || widget->width() <= 0 || widget->height() <= 0)
        return;
    updateRegion(widget, QRectF(QPointF(widget->mapTo(widget->window(), QPoint(0, 0))), QSizeF(widget->size())));
}

void WindowDragExclusionRegistry::removeRegion(const QObject *owner)
{
    m_regions.remove(owner);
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
