#pragma once

class QWidget;

namespace quorvel::host {

// Keeps a shown top-level window out of the task bar and the pager. On X11 the window manager is
// asked for the skip-taskbar and skip-pager states; elsewhere the tool window type has to do.
class TaskbarPresence {
public:
    // Asks the X server for the names of those states ahead, before the window is shown, without waiting: the
    // answers come while the window is mapped, where asking after the show waits behind the mapping.
    static void prepare();
    static void hideFromTaskbar(QWidget &window);
};

} // namespace quorvel::host
