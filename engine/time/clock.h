#pragma once

#include <QDateTime>

namespace quorvel::engine {

// The source of the current time. Everything that waits on time reads a Clock, so tests can move it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;

    // The process-wide clock: the system clock unless a test installed another.
    static Clock &instance();
    static void setInstance(Clock *clock);
};

} // namespace quorvel::engine
