#pragma once

#include "engine/time/clock.h"
#include "tests/support/manual_timer_source.h"

#include <QDateTime>

namespace quorvel::tests {

// A clock that moves with a ManualTimerSource: it tells its start plus the time the source has advanced, so timers
// and the wall clock stay together, across clock changes too (the elapsed time is added to the instant).
class TickingClock final : public engine::Clock {
public:
    TickingClock(QDateTime start, const ManualTimerSource &timers) : m_start(std::move(start)), m_timers(timers) {}
    QDateTime now() const override { return m_start.addMSecs(m_timers.elapsed().count() / 1000); }

private:
    QDateTime m_start;
    const ManualTimerSource &m_timers;
};

} // namespace quorvel::tests
