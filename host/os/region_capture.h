#pragma once

#include <QImage>

#include <functional>
#include <optional>

namespace quorvel::host {

// Lets the user pick a region of the screens and hands over its pixels. One pick at a time.
class RegionCapture {
public:
    // The picked region's pixels, or none when the user cancelled.
    using Done = std::function<void(std::optional<QImage> pixels)>;

    virtual ~RegionCapture() = default;

    // Starts a pick; `done` runs once when it ends. False, and `done` never runs, when a pick is already running
    // or none can start (no screen).
    virtual bool start(Done done) = 0;
    virtual bool isActive() const = 0;
    // Ends a running pick as cancelled.
    virtual void cancel() = 0;
};

} // namespace quorvel::host
