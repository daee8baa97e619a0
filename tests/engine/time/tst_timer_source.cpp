#include "engine/time/timer_source.h"
#include "tests/support/test_environment.h"

#include <QTest>
#include <QTimer>

#include <memory>

using namespace quorvel;
using namespace std::chrono_literals;

namespace {

constexpr std::chrono::milliseconds kInterval{40};

int activeQtTimers()
{
    int active = 0;
    for (const QTimer *timer : QCoreApplication::instance()->findChildren<QTimer *>())
        active += timer->isActive() ? 1 : 0;
    return active;
}

} // namespace

// The system's timers: ticks joined on one beat come in one wake-up of the program.
class TestTimerSource : public QObject {
    Q_OBJECT

private slots:
    // A timer that joins later ticks in the same pass as the first one, not at a phase of its own; one Qt timer runs
    // for both, and none once both have left.
    void joinedTimers_tickInOnePass()
    {
        engine::TimerSource &source = engine::TimerSource::instance();
        const int timersBefore = activeQtTimers();
        bool firstJustTicked = false;
        int firstTicks = 0;
        auto first = source.joinBeat(kInterval, [&] {
            ++firstTicks;
            firstJustTicked = true;
            // Cleared as soon as the event loop gets to run anything else.
            QTimer::singleShot(0, [&] { firstJustTicked = false; });
        });
        QTest::qWait(15);
        QList<bool> secondWithFirst;
        auto second = source.joinBeat(kInterval, [&] { secondWithFirst.append(firstJustTicked); });
        QCOMPARE(activeQtTimers(), timersBefore + 1);

        QTRY_VERIFY(secondWithFirst.size() >= 3);
        QVERIFY(!secondWithFirst.contains(false));
        QVERIFY(firstTicks >= 3);

        first.reset();
        const qsizetype ticks = secondWithFirst.size();
        QTRY_VERIFY(secondWithFirst.size() > ticks + 1); // the second ticks on alone
        second.reset();
        QCOMPARE(activeQtTimers(), timersBefore);
    }

    // A member may leave in its own tick, or make another leave: neither ticks again, the others go on.
    void membersLeavingInATick_tickNoMore()
    {
        engine::TimerSource &source = engine::TimerSource::instance();
        std::unique_ptr<engine::PeriodicTimer> self, other, stays;
        int selfTicks = 0, otherTicks = 0, staysTicks = 0;
        self = source.joinBeat(kInterval, [&] {
            ++selfTicks;
            self.reset();
            other.reset();
        });
        other = source.joinBeat(kInterval, [&] { ++otherTicks; });
        stays = source.joinBeat(kInterval, [&] { ++staysTicks; });

        QTRY_VERIFY(staysTicks >= 3);
        QCOMPARE(selfTicks, 1);
        QCOMPARE(otherTicks, 0);
        stays.reset();
    }
};

QUORVEL_TEST_MAIN(TestTimerSource)
#include "tst_timer_source.moc"
