#include "app/core/detached_task.h"
#include "tests/support/test_environment.h"

#include <QTest>
#include <QTimer>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

using namespace quorvel::app;
using namespace std::chrono_literals;

namespace {
QCoro::Task<> finishAfter(std::chrono::milliseconds delay, bool *finished)
{
    co_await QCoro::sleepFor(delay);
    *finished = true;
}

// Waits for a signal that nobody sends.
QCoro::Task<> never(QTimer *idle)
{
    co_await qCoro(idle, &QTimer::timeout);
}
} // namespace

// The one blocking wait, at quit: it runs the event loop until the task ends, and no longer than its limit.
class TestDetachedTask : public QObject {
    Q_OBJECT
private slots:
    void runAndWaitWithin_waitsForTheTask()
    {
        bool finished = false;
        QVERIFY(runAndWaitWithin(finishAfter(30ms, &finished), 5000ms));
        QVERIFY(finished);
    }

    void runAndWaitWithin_givesUpAtItsLimit()
    {
        QTimer idle;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!runAndWaitWithin(never(&idle), 50ms));
        QVERIFY(clock.elapsed() < 5000);
    }
};

QUORVEL_TEST_MAIN(TestDetachedTask)
#include "tst_detached_task.moc"
