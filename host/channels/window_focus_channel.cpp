#include "host/channels/window_focus_channel.h"

#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "host/os/window_finder.h"

#include <QFuture>
#include <QPromise>

#include <qcoro/qcorofuture.h>

namespace quorvel::host {

namespace names = engine::channel_names;

namespace {

QCoro::Task<QVariant> answerWhenSettled(QFuture<bool> found)
{
    const bool result = co_await found;
    co_return QVariant(result);
}

// The process the application started, from the call's arguments; 0 when they name none.
qint64 startedProcess(const QVariant &arguments)
{
    if (arguments.typeId() != QMetaType::QVariantMap)
        return 0;
    const QVariant pid = arguments.toMap().value(names::kPidArgument);
    if (pid.typeId() != QMetaType::Int && pid.typeId() != QMetaType::LongLong)
        return 0;
    return std::max<qint64>(0, pid.toLongLong());
}

} // namespace

struct WindowFocusChannel::Search {
    qint64 pid = 0;
    int attempts = 0;
    std::unique_ptr<engine::PeriodicTimer> timer;
    QPromise<bool> promise;
};

WindowFocusChannel::WindowFocusChannel(engine::BinaryMessenger &messenger, WindowFinder &finder,
                                       engine::TimerSource &timers)
    : m_finder(finder), m_timers(timers),
      m_channel(std::make_unique<engine::MethodChannel>(names::kWindowFocus, messenger))
{
    m_channel->setMethodCallHandler([this](engine::MethodCall call) { return answer(call); });
}

WindowFocusChannel::~WindowFocusChannel()
{
    m_channel->setMethodCallHandler(nullptr);
    while (!m_searches.empty())
        finish(m_searches.front().get(), false);
}

QCoro::Task<QVariant> WindowFocusChannel::answer(const engine::MethodCall &call)
{
    if (call.method != names::kFocusBridgeWindow)
        throw engine::MethodNotImplementedException();
    const qint64 pid = startedProcess(call.arguments);
    // Without the process there is no window of ours to look for.
    if (pid == 0)
        return engine::MethodChannel::answered(false);
    return focusWindowOf(pid);
}

QCoro::Task<QVariant> WindowFocusChannel::focusWindowOf(qint64 pid)
{
    if (tryFocus(pid))
        return engine::MethodChannel::answered(true);
    auto search = std::make_unique<Search>();
    search->pid = pid;
    search->attempts = 1;
    search->promise.start();
    QFuture<bool> found = search->promise.future();
    Search *running = search.get();
    search->timer = m_timers.startPeriodic(kRetryDelay, [this, running] { retry(running); });
    m_searches.push_back(std::move(search));
    return answerWhenSettled(found);
}

bool WindowFocusChannel::tryFocus(qint64 pid)
{
    const std::optional<WindowFinder::Window> window = m_finder.windowOfProcess(pid);
    if (!window)
        return false;
    m_finder.activate(*window);
    return true;
}

void WindowFocusChannel::retry(Search *search)
{
    // Every attempt is followed by a wait; the last wait over, the program has shown nothing.
    if (search->attempts == kAttempts) {
        finish(search, false);
        return;
    }
    ++search->attempts;
    if (tryFocus(search->pid))
        finish(search, true);
}

void WindowFocusChannel::finish(Search *search, bool found)
{
    search->promise.addResult(found);
    search->promise.finish();
    m_searches.remove_if([search](const std::unique_ptr<Search> &entry) { return entry.get() == search; });
}

} // namespace quorvel::host
