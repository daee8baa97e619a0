#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace quorvel::engine {

class PeriodicTimer;
class TimerSource;

// One delayed call on a TimerSource. start() arms it (again), stop() and destruction cancel it. When the call runs
// the timer already counts as stopped, so the call may start it again: that is how a wait that must be measured anew
// each time (the next midnight) is re-armed.
class OneShotTimer {
public:
    // Waits on the given source; with none, on TimerSource::instance() as it is at each start.
    explicit OneShotTimer(TimerSource *source = nullptr);
    ~OneShotTimer();
    OneShotTimer(const OneShotTimer &) = delete;
    OneShotTimer &operator=(const OneShotTimer &) = delete;

    // Calls `call` once after `delay` (at least 1 ms) on the calling thread's event loop; a pending call is dropped.
    void start(std::chrono::milliseconds delay, std::function<void()> call);
    void stop();
    bool isActive() const { return bool(m_timer); }

private:
    TimerSource *m_source;
    std::unique_ptr<PeriodicTimer> m_timer;
};

} // namespace quorvel::engine
