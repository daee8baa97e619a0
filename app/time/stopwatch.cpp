#include "app/time/stopwatch.h"

#include "engine/time/timer_source.h"

namespace quorvel::app {

Stopwatch::Stopwatch(engine::TimerSource &source) : m_source(source) {}

void Stopwatch::start()
{
    if (m_running)
        return;
    m_startedAt = m_source.elapsed();
    m_running = true;
}

void Stopwatch::stop()
{
    if (!m_running)
        return;
    m_banked += m_source.elapsed() - m_startedAt;
    m_running = false;
}

void Stopwatch::reset()
{
    m_banked = std::chrono::microseconds(0);
    m_startedAt = m_source.elapsed();
}

std::chrono::microseconds Stopwatch::elapsed() const
{
    return m_running ? m_banked + (m_source.elapsed() - m_startedAt) : m_banked;
}

} // namespace quorvel::app
