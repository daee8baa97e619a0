#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace quorvel::engine {

// A repeating timer handed out by a TimerSource. Destroying it stops the ticks; it may be destroyed from inside its
// own tick.
class PeriodicTimer {
public:
    virtual ~PeriodicTimer() = default;
};

// Monotonic time and repeating timers: what a stopwatch and a countdown wait on. Tests install a source they move
// by hand, so an hour of ticking takes no time.
class TimerSource {
public:
    virtual ~TimerSource() = default;

    // Time since an arbitrary origin; it never goes back, whatever the wall clock does.
    virtual std::chrono::microseconds elapsed() const = 0;
    // Calls `tick` every `interval` on the calling thread's event loop until the handle is destroyed.
    virtual std::unique_ptr<PeriodicTimer> startPeriodic(std::chrono::milliseconds interval,
                                                         std::function<void()> tick) = 0;
    // Like startPeriodic, for ticks whose phase nobody can tell (a clock redrawn each second, a sampler): every
    // timer of the same interval that joined ticks on one beat, so that one wake-up of the program serves them all.
    // The first tick comes with the beat's next one, within `interval` rather than exactly after it. A source that
    // keeps no beats starts a timer of its own.
    virtual std::unique_ptr<PeriodicTimer> joinBeat(std::chrono::milliseconds interval, std::function<void()> tick)
    {
        return startPeriodic(interval, std::move(tick));
    }

    // The process-wide source: the system's steady clock and event-loop timers unless a test installed another.
    static TimerSource &instance();
    static void setInstance(TimerSource *source);
};

} // namespace quorvel::engine
