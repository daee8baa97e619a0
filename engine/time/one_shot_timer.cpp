#include "engine/time/one_shot_timer.h"

#include "engine/time/timer_source.h"

#include <algorithm>

namespace quorvel::engine {

OneShotTimer::OneShotTimer(TimerSource *source) : m_source(source) {}

OneShotTimer::~OneShotTimer() = default;

void OneShotTimer::start(std::chrono::milliseconds delay, std::function<void()> call)
{
    m_timer.reset();
    TimerSource &source = m_source ? *m_source : TimerSource::instance();
    m_timer = source.startPeriodic(std::max(delay, std::chrono::milliseconds(1)), [this, call = std::move(call)] {
        // The call is copied out first: stopping the periodic timer may destroy this function object.
        const std::function<void()> run = call;
        m_timer.reset();
        run();
    });
}

void OneShotTimer::stop()
{
    m_timer.reset();
}

} // namespace quorvel::engine
