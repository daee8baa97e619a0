#pragma once

#include "engine/channels/method_call.h"
#include "engine/time/timer_source.h"

#include <QVariant>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <list>
#include <memory>

namespace quorvel::engine {
class BinaryMessenger;
class MethodChannel;
} // namespace quorvel::engine

namespace quorvel::host {

class WindowFinder;

// "com.quorvel/windowFocus": brings forward the window of a program the application has just started (Adobe Bridge
// showing a folder), named by the process id that starting it gave. The program may take a moment to show its window,
// so it is looked for again a few times. Only a window of that process, or of one it started, is ever brought
// forward: a window of another program is left alone whatever its title says, and no other program is allowed to
// take the focus.
class WindowFocusChannel {
public:
    static constexpr int kAttempts = 15;
    static constexpr std::chrono::milliseconds kRetryDelay{150};

    WindowFocusChannel(engine::BinaryMessenger &messenger, WindowFinder &finder,
                       engine::TimerSource &timers = engine::TimerSource::instance());
    // A search still running answers false.
    ~WindowFocusChannel();

private:
    struct Search;

    QCoro::Task<QVariant> answer(const engine::MethodCall &call);
    // True once the process's window is found and brought forward; false when it shows none in time.
    QCoro::Task<QVariant> focusWindowOf(qint64 pid);
    bool tryFocus(qint64 pid);
    void retry(Search *search);
    void finish(Search *search, bool found);

    WindowFinder &m_finder;
    engine::TimerSource &m_timers;
    std::list<std::unique_ptr<Search>> m_searches;
    std::unique_ptr<engine::MethodChannel> m_channel;
};

} // namespace quorvel::host
