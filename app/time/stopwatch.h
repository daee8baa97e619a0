#pragma once

#include <chrono>

namespace quorvel::engine {
class TimerSource;
}

namespace quorvel::app {

// Elapsed working time on a monotonic source: started, stopped and reset like a hand stopwatch.
class Stopwatch {
public:
    explicit Stopwatch(engine::TimerSource &source);

    void start();
    void stop();
    // Back to zero; a running stopwatch goes on running from zero.
    void reset();

    bool isRunning() const { return m_running; }
    std::chrono::microseconds elapsed() const;

private:
    engine::TimerSource &m_source;
    bool m_running = false;
    std::chrono::microseconds m_banked{0};    // time of the runs that have ended
    std::chrono::microseconds m_startedAt{0}; // the source's time when the current run began
};

} // namespace quorvel::app
