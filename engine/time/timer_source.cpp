#include "engine/time/timer_source.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <map>
#include <vector>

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

// One Qt timer for every joined timer of one interval: it runs while any of them is there.
class Beat {
public:
    struct Member {
        std::function<void()> tick;
        bool joined = true;
    };

    explicit Beat(std::chrono::milliseconds interval) : m_interval(interval) {}

    std::shared_ptr<Member> join(std::function<void()> tick)
    {
        auto member = std::make_shared<Member>(Member{std::move(tick)});
        m_members.push_back(member);
        // The timer goes with the application that it was made under.
        if (!m_timer) {
            m_timer = new QTimer(QCoreApplication::instance());
            m_timer->setTimerType(Qt::PreciseTimer);
            m_timer->setInterval(m_interval);
            QObject::connect(m_timer, &QTimer::timeout, m_timer, [this] { fire(); });
        }
        if (!m_timer->isActive())
            m_timer->start();
        return member;
    }

    void leave(const std::shared_ptr<Member> &member)
    {
        member->joined = false;
        std::erase(m_members, member);
        if (m_members.empty() && m_timer)
            m_timer->stop();
    }

private:
    void fire()
    {
        // A tick may make members join or leave, itself included: each member of this beat ticks once, if still there.
        const std::vector<std::shared_ptr<Member>> members = m_members;
        for (const std::shared_ptr<Member> &member : members) {
            if (member->joined)
                member->tick();
        }
    }

    std::chrono::milliseconds m_interval;
    QPointer<QTimer> m_timer;
    std::vector<std::shared_ptr<Member>> m_members;
};

class BeatMember final : public PeriodicTimer {
public:
    BeatMember(Beat &beat, std::function<void()> tick) : m_beat(beat), m_member(beat.join(std::move(tick))) {}
    ~BeatMember() override { m_beat.leave(m_member); }

private:
    Beat &m_beat;
    std::shared_ptr<Beat::Member> m_member;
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
    std::unique_ptr<PeriodicTimer> joinBeat(std::chrono::milliseconds interval, std::function<void()> tick) override
    {
        // The beats belong to the main thread's event loop; elsewhere a timer ticks on its own.
        QCoreApplication *application = QCoreApplication::instance();
        if (!application || QThread::currentThread() != application->thread())
            return startPeriodic(interval, std::move(tick));
        auto &beat = m_beats[interval.count()];
        if (!beat)
            beat = std::make_unique<Beat>(interval);
        return std::make_unique<BeatMember>(*beat, std::move(tick));
    }

private:
    QElapsedTimer m_started;
    std::map<qint64, std::unique_ptr<Beat>> m_beats;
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
