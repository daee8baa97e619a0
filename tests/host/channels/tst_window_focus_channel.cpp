#include "engine/channels/binary_messenger.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "host/channels/window_focus_channel.h"
#include "host/os/memory_window_finder.h"
#include "tests/host/host_panel.h"
#include "tests/support/await.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/test_environment.h"

#include <qcoro/qcorotask.h>

using namespace quorvel;
using namespace std::chrono_literals;
using host::MemoryWindowFinder;
using host::WindowFocusChannel;
using quorvel::tests::ManualTimerSource;

namespace {

namespace names = engine::channel_names;

constexpr qint64 kStarted = 4321;
constexpr host::WindowFinder::Window kBridgeWindow = 0x1a00007;

QVariant pid(const QVariant &value)
{
    return QVariantMap{{QStringLiteral("pid"), value}};
}

// The answer of one call, once it has come.
struct Answer {
    std::optional<QVariant> value;
    std::exception_ptr error;
    bool done() const { return value || error; }
};

QCoro::Task<> callFocus(engine::BinaryMessenger &messenger, QVariant arguments, std::shared_ptr<Answer> answer)
{
    const engine::MethodChannel channel(names::kWindowFocus, messenger);
    try {
        answer->value = co_await channel.invokeMethod(names::kFocusBridgeWindow, arguments);
    } catch (...) {
        answer->error = std::current_exception();
    }
}

void processEvents()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// "com.quorvel/windowFocus": the window of the program the application started, looked for a few times.
class TestWindowFocusChannel : public QObject {
    Q_OBJECT
    engine::BinaryMessenger m_messenger;
    ManualTimerSource m_timers;
    std::unique_ptr<MemoryWindowFinder> m_finder;
    std::unique_ptr<WindowFocusChannel> m_channel;

    // Sends the call and moves time on in steps of the channel's wait until it is answered.
    QVariant focus(const QVariant &arguments, std::chrono::milliseconds *waited)
    {
        auto answer = std::make_shared<Answer>();
        QCoro::Task<> call = callFocus(m_messenger, arguments, answer);
        std::chrono::milliseconds elapsed{0};
        processEvents();
        for (int step = 0; step < 100 && !answer->done(); ++step) {
            m_timers.advance(WindowFocusChannel::kRetryDelay);
            elapsed += WindowFocusChannel::kRetryDelay;
            processEvents();
        }
        *waited = elapsed;
        if (answer->error)
            std::rethrow_exception(answer->error);
        return answer->value.value_or(QVariant(QStringLiteral("<no answer>")));
    }

private slots:
    void init()
    {
        m_finder = std::make_unique<MemoryWindowFinder>();
        m_channel = std::make_unique<WindowFocusChannel>(m_messenger, *m_finder, m_timers);
    }

    void cleanup()
    {
        m_channel.reset();
        m_finder.reset();
    }

    void startedProgramsWindow_isBroughtForwardOnceItShows_data()
    {
        QTest::addColumn<int>("lookupsBeforeShown");
        QTest::addColumn<int>("waits");
        QTest::newRow("already shown: no wait") << 0 << 0;
        QTest::newRow("shows on the fifth look") << 4 << 4;
        QTest::newRow("shows on the last look") << 14 << 14;
    }

    void startedProgramsWindow_isBroughtForwardOnceItShows()
    {
        QFETCH(int, lookupsBeforeShown);
        QFETCH(int, waits);
        m_finder->addWindow(kStarted, kBridgeWindow, lookupsBeforeShown);
        std::chrono::milliseconds waited{0};
        QCOMPARE(focus(pid(kStarted), &waited), QVariant(true));
        QCOMPARE(m_finder->activated(), QList<host::WindowFinder::Window>{kBridgeWindow});
        QCOMPARE(m_finder->lookups(), QList<qint64>(lookupsBeforeShown + 1, kStarted));
        QCOMPARE(waited, waits * WindowFocusChannel::kRetryDelay);
    }

    void programWithoutWindow_answersFalseAfterTheLastWait()
    {
        m_finder->addWindow(kStarted, kBridgeWindow, 15); // would show on a sixteenth look
        std::chrono::milliseconds waited{0};
        QCOMPARE(focus(pid(kStarted), &waited), QVariant(false));
        QCOMPARE(m_finder->lookups(), QList<qint64>(15, kStarted));
        QCOMPARE(waited, 2250ms);
        QVERIFY(m_finder->activated().isEmpty());
        QCOMPARE(m_timers.activeTimers(), 0);
    }

    // A window that is not the started program's is never brought forward: without the process there is nothing
    // to look for.
    void withoutTheStartedProcess_nothingIsLookedFor_data()
    {
        QTest::addColumn<QVariant>("arguments");
        QTest::newRow("no arguments") << QVariant();
        QTest::newRow("no pid") << QVariant(QVariantMap{});
        QTest::newRow("pid not a number") << pid(QStringLiteral("4321"));
        QTest::newRow("pid zero") << pid(0);
        QTest::newRow("pid negative") << pid(-4);
    }

    void withoutTheStartedProcess_nothingIsLookedFor()
    {
        QFETCH(QVariant, arguments);
        m_finder->addWindow(kStarted, kBridgeWindow);
        std::chrono::milliseconds waited{0};
        QCOMPARE(focus(arguments, &waited), QVariant(false));
        QCOMPARE(waited, 0ms);
        QVERIFY(m_finder->lookups().isEmpty());
        QVERIFY(m_finder->activated().isEmpty());
    }

    void closingTheWindow_answersARunningSearch()
    {
        auto answer = std::make_shared<Answer>();
        QCoro::Task<> call = callFocus(m_messenger, pid(kStarted), answer);
        m_timers.advance(300ms);
        QCoreApplication::processEvents();
        QVERIFY(m_finder->lookups().size() >= 1);
        m_channel.reset();
        QTRY_VERIFY(answer->done());
        QCOMPARE(answer->value, std::optional<QVariant>(false));
    }

    void unknownMethod_isNotImplemented()
    {
        QVERIFY_THROWS_EXCEPTION(
            engine::MethodNotImplementedException,
            tests::await(
                engine::MethodChannel(names::kWindowFocus, m_messenger).invokeMethod(QStringLiteral("focus"))));
    }

    void popover_servesTheChannel()
    {
        tests::HostPanel panel;
        host::MemoryWindowFinder *windows = panel.windows;
        windows->addWindow(kStarted, kBridgeWindow);
        QVERIFY(panel.create());
        QCOMPARE(panel.invoke(names::kWindowFocus, names::kFocusBridgeWindow, pid(kStarted)), QVariant(true));
        QCOMPARE(windows->activated(), QList<host::WindowFinder::Window>{kBridgeWindow});
    }
};

QUORVEL_TEST_MAIN(TestWindowFocusChannel)
#include "tst_window_focus_channel.moc"
