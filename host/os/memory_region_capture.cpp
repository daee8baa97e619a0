#include "host/os/memory_region_capture.h"

namespace quorvel::host {

bool MemoryRegionCapture::start(Done done)
{
    if (m_done || !m_available)
        return false;
    ++m_starts;
    m_done = std::move(done);
    return true;
}

void MemoryRegionCapture::finish(std::optional<QImage> pixels)
{
    if (const Done done = std::exchange(m_done, nullptr))
        done(std::move(pixels));
}

} // namespace quorvel::host
