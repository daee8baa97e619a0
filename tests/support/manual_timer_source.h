#pragma once

#include "engine/time/timer_source.h"

#include <QtGlobal>

#include <algorithm>
#include <map>
#include <memory>

namespace quorvel::tests {

// A timer source moved by hand: advance() walks time forward and fires every periodic timer that falls due on the
// way, in time order, each at its own moment. Timers may be started or stopped from inside a tick.
class ManualTimerSource final : public engine::TimerSource {
public:
    ~ManualTimerSource() override
    {
        for (auto &[id, entry] : m_timers)
            *entry.alive = false;
    }

    std::chrono::microseconds elapsed() const override { return m_now; }

    std::unique_ptr<engine::PeriodicTimer> startPeriodic(std::chrono::milliseconds interval,
                                                         std::function<void()> tick) override
    {
        Q_ASSERT(interval.count() > 0);
        const quint64 id = ++m_lastId;
        auto alive = std::make_shared<bool>(true);
        m_timers[id] =
            Entry{m_now + interval, interval, std::make_shared<std::function<void()>>(std::move(tick)), alive};
        return std::make_unique<Handle>(this, id, alive);
    }

    void advance(std::chrono::microseconds by)
    {
        const std::chrono::microseconds target = m_now + by;
        while (true) {
            auto next = std::min_element(m_timers.begin(), m_timers.end(), [](const auto &a, const auto &b) {
                return a.second.due < b.second.due || (a.second.due == b.second.due && a.first < b.first);
            });
            if (next == m_timers.end() || next->second.due > target)
                break;
            m_now = next->second.due;
            next->second.due += next->second.interval;
            const auto tick = next->second.tick; // kept alive even if the tick stops its own timer
            (*tick)();
        }
        m_now = target;
    }

    int activeTimers() const { return static_cast<int>(m_timers.size()); }

private:
    struct Entry {
        std::chrono::microseconds due;
        std::chrono::milliseconds interval;
        std::shared_ptr<std::function<void()>> tick;
        std::shared_ptr<bool> alive;
    };

    class Handle final : public engine::PeriodicTimer {
    public:
        Handle(ManualTimerSource *source, quint64 id, std::shared_ptr<bool> alive)
            : m_source(source), m_id(id), m_alive(std::move(alive))
        {
        }
        ~Handle() override
        {
            if (*m_alive)
                m_source->m_timers.erase(m_id);
        }

    private:
        ManualTimerSource *m_source;
        quint64 m_id;
        std::shared_ptr<bool> m_alive;
    };

    std::chrono::microseconds m_now{0};
    quint64 m_lastId = 0;
    std::map<quint64, Entry> m_timers;
};

} // namespace quorvel::tests
