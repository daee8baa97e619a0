#include "app/shell/window_drag_blocker.h"

#include "app/shell/window_drag_exclusion_registry.h"

#include <QEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace quorvel::app {

WindowDragBlocker::WindowDragBlocker(QWidget *child, QWidget *parent) : QWidget(parent), m_child(child)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_child)
        layout->addWidget(m_child);
}

WindowDragBlocker::~WindowDragBlocker()
{
    WindowDragExclusionRegistry::instance().removeRegion(this);
}

bool WindowDragBlocker::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ParentChange:
        scheduleRegionUpdate();
        break;
    case QEvent::Hide:
        WindowDragExclusionRegistry::instance().removeRegion(this);
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void WindowDragBlocker::scheduleRegionUpdate()
{
    // Taken once the pending layout has settled, as the frame ends.
    if (m_updateScheduled)
        return;
    m_updateScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_updateScheduled = false;
        updateRegion();
    });
}

void WindowDragBlocker::updateRegion()
{
    WindowDragExclusionRegistry::instance().updateRegion(this);
}

} // namespace quorvel::app
