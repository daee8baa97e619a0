#pragma once

#include <QtGlobal>

#include <cstdint>
#include <optional>

namespace quorvel::host {

// Finds the window of a program this program started and brings it to the user: nothing else on the desktop is
// looked for, whatever its name or title.
class WindowFinder {
public:
    using Window = std::uint32_t;

    virtual ~WindowFinder() = default;

    // The topmost shown window, belonging to no other window, of the process or of one it started in turn (a child,
    // a grandchild); nothing while there is none.
    virtual std::optional<Window> windowOfProcess(qint64 pid) = 0;
    // Shows the window (restored when minimised), raises it and gives it the keyboard focus, as far as the desktop
    // lets it.
    virtual void activate(Window window) = 0;
};

} // namespace quorvel::host
