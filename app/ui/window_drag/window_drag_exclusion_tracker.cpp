#include "app/ui/window_drag/window_drag_exclusion_tracker.h"

#include "app/ui/window_drag/window_drag_exclusion_registry.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace quorvel::app {

WindowDragExclusionTracker::WindowDragExclusionTracker(QWidget *widget, Timing timing)
    : QObject(widget), m_widget(widget), m_timing(timing)
{
    widget->installEventFilter(this);
}

WindowDragExclusionTracker::~WindowDragExclusionTracker()
{
    // The widget is going (it owns the tracker): its pointer serves only as the key.
    WindowDragExclusionRegistry::instance().removeRegion(m_widget);
}

bool WindowDragExclusionTracker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_widget)
        return false;
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ParentChange:
        update();
        break;
    case QEvent::Hide:
        WindowDragExclusionRegistry::instance().removeRegion(m_widget);
        break;
    default:
        break;
    }
    return false;
}

void WindowDragExclusionTracker::update()
{
    if (m_timing == Timing::immediately) {
        WindowDragExclusionRegistry::instance().updateRegion(m_widget);
        return;
    }
    if (m_updateScheduled)
        return;
    m_updateScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_updateScheduled = false;
        WindowDragExclusionRegistry::instance().updateRegion(m_widget);
    });
}

} // namespace quorvel::app
