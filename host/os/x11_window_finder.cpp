#include "host/os/x11_window_finder.h"

#include "host/os/process_info.h"

namespace quorvel::host {

std::optional<WindowFinder::Window> X11WindowFinder::windowOfProcess(qint64 pid)
{
    if (pid <= 0)
        return std::nullopt;
    for (const X11Desktop::Window window : m_desktop.clientsTopFirst()) {
        if (!ProcessInfo::isSameOrDescendant(m_desktop.processId(window), pid))
            continue;
        // A dialog of the program is reached through its main window.
        if (m_desktop.belongsToAnotherWindow(window))
            continue;
        return window;
    }
    return std::nullopt;
}

void X11WindowFinder::activate(Window window)
{
    m_desktop.activate(window);
}

} // namespace quorvel::host
