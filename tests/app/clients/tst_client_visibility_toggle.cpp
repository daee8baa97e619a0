#include "app/clients/client_visibility_toggle.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/test_environment.h"

#include <stdexcept>

using namespace quorvel;
using namespace quorvel::app;
using namespace std::chrono_literals;

namespace {
struct Calls {
    QStringList steps;
    bool storeFails = false;
};

QCoro::Task<> store(std::shared_ptr<Calls> calls, bool hidden)
{
    calls->steps.append(hidden ? QStringLiteral("store hidden") : QStringLiteral("store shown"));
    if (calls->storeFails)
        throw std::runtime_error("the disk is gone");
    co_return;
}

QCoro::Task<> note(std::shared_ptr<Calls> calls, QString step)
{
    calls->steps.append(step);
    co_return;
}
} // namespace

class TestClientVisibilityToggle : public QObject {
    Q_OBJECT
private slots:
    // The course's steps in order; a failed store still brings the list back, and skips the alert check.
    void course_data()
    {
        QTest::addColumn<bool>("storeFails");
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("stored") << false << QStringList{"fade", "store hidden", "alerts", "reload"};
        QTest::newRow("store fails") << true << QStringList{"fade", "store hidden", "reload"};
    }
    void course()
    {
        QFETCH(bool, storeFails);
        QFETCH(QStringList, steps);
        auto calls = std::make_shared<Calls>();
        calls->storeFails = storeFails;
        tests::ManualTimerSource timers;
        ClientVisibilityToggle::Hooks hooks;
        hooks.fadeOut = [calls] { calls->steps.append(QStringLiteral("fade")); };
        hooks.store = [calls](bool hidden) { return store(calls, hidden); };
        hooks.refreshAlerts = [calls] { return note(calls, QStringLiteral("alerts")); };
        hooks.reload = [calls] { return note(calls, QStringLiteral("reload")); };
        ClientVisibilityToggle toggle(true, hooks, timers);
        QVERIFY(toggle.flip(false));
        QVERIFY(toggle.isToggling() && !toggle.switchOn());
        timers.advance(850ms);
        QTRY_COMPARE(calls->steps, steps);
        QCOMPARE(timers.activeTimers(), 0);
    }
};

QUORVEL_TEST_MAIN(TestClientVisibilityToggle)
#include "tst_client_visibility_toggle.moc"
