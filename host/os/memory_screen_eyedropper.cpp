#include "host/os/memory_screen_eyedropper.h"

namespace quorvel::host {

bool MemoryScreenEyedropper::start(Done done)
{
    if (m_done || !m_available)
        return false;
    ++m_starts;
    m_done = std::move(done);
    return true;
}

void MemoryScreenEyedropper::finish(std::optional<QColor> color)
{
    if (const Done done = std::exchange(m_done, nullptr))
        done(std::move(color));
}

} // namespace quorvel::host
