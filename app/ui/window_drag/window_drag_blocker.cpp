#include "app/ui/window_drag/window_drag_blocker.h"

#include "app/ui/window_drag/window_drag_exclusion_tracker.h"

#include <QVBoxLayout>

namespace quorvel::app {

WindowDragBlocker::WindowDragBlocker(QWidget *child, QWidget *parent) : QWidget(parent), m_child(child)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_child)
        layout->addWidget(m_child);
    new WindowDragExclusionTracker(this, WindowDragExclusionTracker::Timing::afterLayout);
}

} // namespace quorvel::app
