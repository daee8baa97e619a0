#pragma once

#include <QWidget>

namespace quorvel::app {

// Wraps a control that lies in the window-drag strip and must keep its own clicks: it shows the child unchanged,
// filling the blocker, and keeps the blocker's rectangle (window coordinates) in WindowDragExclusionRegistry, so a
// press on it never starts a window drag. The rectangle is taken again shortly after the blocker is shown, moved
// or resized; it is withdrawn while the blocker is hidden and when it is destroyed.
class WindowDragBlocker : public QWidget {
    Q_OBJECT
public:
    explicit WindowDragBlocker(QWidget *child, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }

private:
    QWidget *m_child;
};

} // namespace quorvel::app
