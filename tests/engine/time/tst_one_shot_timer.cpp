#include "engine/time/one_shot_timer.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/test_environment.h"

#include <QTest>

using namespace quorvel;
using namespace std::chrono_literals;

class TestOneShotTimer : public QObject {
    Q_OBJECT

private slots:
    // The call comes once, at its delay; a timer stopped or destroyed before then never calls.
    void callsOnceAtItsDelay()
    {
        tests::ManualTimerSource timers;
        int calls = 0;
        engine::OneShotTimer timer(&timers);
        timer.start(500ms, [&] { ++calls; });
        timers.advance(499ms);
        QCOMPARE(calls, 0);
        timers.advance(1ms);
        QCOMPARE(calls, 1);
        QVERIFY(!timer.isActive());
        timers.advance(10s);
        QCOMPARE(calls, 1);
        QCOMPARE(timers.activeTimers(), 0);

        timer.start(500ms, [&] { ++calls; });
        timer.stop();
        {
            engine::OneShotTimer gone(&timers);
            gone.start(500ms, [&] { ++calls; });
        }
        timers.advance(10s);
        QCOMPARE(calls, 1);
    }

    // Started again from its own call, each wait is measured anew (here 3 s, then 5 s, then 2 s).
    void rearmsFromItsOwnCall()
    {
        tests::ManualTimerSource timers;
        engine::OneShotTimer timer(&timers);
        QList<std::chrono::microseconds> firedAt;
        QList<std::chrono::milliseconds> waits{3s, 5s, 2s};
        std::function<void()> call = [&] {
            firedAt << timers.elapsed();
            if (!waits.isEmpty())
                timer.start(waits.takeFirst(), call);
        };
        timer.start(1s, call);
        timers.advance(1min);
        QCOMPARE(firedAt, (QList<std::chrono::microseconds>{1s, 4s, 9s, 11s}));
        QCOMPARE(timers.activeTimers(), 0);
    }
};

QUORVEL_TEST_MAIN(TestOneShotTimer)
#include "tst_one_shot_timer.moc"
