#pragma once

#include "host/os/window_finder.h"
#include "host/os/x11_desktop.h"

namespace quorvel::host {

// Windows of an X11 desktop by the process that made them (_NET_WM_PID, on this machine), brought forward through
// the window manager (_NET_ACTIVE_WINDOW). Without an X11 display nothing is ever found.
class X11WindowFinder : public WindowFinder {
public:
    std::optional<Window> windowOfProcess(qint64 pid) override;
    void activate(Window window) override;

private:
    X11Desktop m_desktop;
};

} // namespace quorvel::host
