#pragma once

#include "host/os/window_finder.h"

#include <QHash>
#include <QList>

namespace quorvel::host {

// Windows of tests: each process's window shows after a number of lookups, and activations are recorded.
class MemoryWindowFinder : public WindowFinder {
public:
    std::optional<Window> windowOfProcess(qint64 pid) override;
    void activate(Window window) override { m_activated.append(window); }

    // The process's window, found from its lookupsBeforeShown + 1st lookup on.
    void addWindow(qint64 pid, Window window, int lookupsBeforeShown = 0);
    // Every process looked for, in order.
    const QList<qint64> &lookups() const { return m_lookups; }
    const QList<Window> &activated() const { return m_activated; }

private:
    struct Shown {
        Window window = 0;
        int lookupsBeforeShown = 0;
    };
    QHash<qint64, Shown> m_windows;
    QList<qint64> m_lookups;
    QList<Window> m_activated;
};

} // namespace quorvel::host
