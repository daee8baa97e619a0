#pragma once

#include <QColor>

#include <functional>
#include <optional>

namespace quorvel::host {

// Lets the user take the colour of one pixel of the screens: a click picks the pixel under the cursor, Escape or
// the right button cancels. Keys and clicks made during a pick reach no other window. One pick at a time.
class ScreenEyedropper {
public:
    // The picked pixel's colour (opaque), or none when the user cancelled or the pick could not hold the input.
    using Done = std::function<void(std::optional<QColor> color)>;

    virtual ~ScreenEyedropper() = default;

    // Starts a pick; `done` runs once when it ends. False, and `done` never runs, when a pick is already running or
    // the pick has no window to run in (no screen).
    virtual bool start(Done done) = 0;
    virtual bool isActive() const = 0;
    // Ends a running pick as cancelled.
    virtual void cancel() = 0;
};

} // namespace quorvel::host
