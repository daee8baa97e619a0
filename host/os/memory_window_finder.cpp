#include "host/os/memory_window_finder.h"

namespace quorvel::host {

std::optional<WindowFinder::Window> MemoryWindowFinder::windowOfProcess(qint64 pid)
{
    m_lookups.append(pid);
    const auto found = m_windows.find(pid);
    if (found == m_windows.end())
        return std::nullopt;
    if (found->lookupsBeforeShown > 0) {
        --found->lookupsBeforeShown;
        return std::nullopt;
    }
    return found->window;
}

void MemoryWindowFinder::addWindow(qint64 pid, Window window, int lookupsBeforeShown)
{
    m_windows.insert(pid, Shown{window, lookupsBeforeShown});
}

} // namespace quorvel::host
