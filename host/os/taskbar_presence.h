#pragma once

class QWidget;

namespace quorvel::host {

// Keeps a shown top-level window out of the task bar and the pager. On X11 the window manager is
// asked for the skip-taskbar and skip-pager states; elsewhere the tool window type has to do.
class TaskbarPresence {
public:
    static void hideFromTaskbar(QWidget &window);
};

} // namespace quorvel::host
