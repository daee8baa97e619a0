#include "engine/time/timer_source.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

namespace quorvel::engine {

namespace {

class QtPeriodicTimer final : public PeriodicTimer {
public:
    QtPeriodicTimer(std::chrono::milliseconds interval, std::function<void()> tick) : m_timer(new QTimer)
    {
        m_timer->setTimerType(Qt::PreciseTimer);
        m_timer->setInterval(interval);
        QObject::connect(m_timer, &QTimer::timeout, m_timer, std::move(tick));
        m_timer->start();
    }
    ~QtPeriodicTimer() override
    {
        // The handle may go while its own tick runs: the timer is stopped now and deleted once that tick is over.
        if (m_timer) {
            m_timer->stop();
            m_timer->disconnect();
            m_timer->deleteLater();
        }
    }

private:
    QPointer<QTimer> m_timer;
};

class SystemTimerSource final : public TimerSource {
public:
    SystemTimerSource() { m_started.start(); }
    std::chrono::microseconds elapsed() const override
    {
        return std::chrono::microseconds(m_started.nsecsElapsed() / 1000);
    }
    std::unique_ptr<PeriodicTimer> startPeriodic(std::chrono::milliseconds interval,
                                                 std::function<void()> tick) override
    {
        return std::make_unique<QtPeriodicTimer>(interval, std::move(tick));
    }

private:
    QElapsedTimer m_started;
};

TimerSource *g_source = nullptr;

} // namespace

TimerSource &TimerSource::instance()
{
    static SystemTimerSource system;
    return g_source ? *g_source : system;
}

void TimerSource::setInstance(TimerSource *source)
{
    g_source = source;
}

} // namespace quorvel::engine
