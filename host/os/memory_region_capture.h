#pragma once

#include "host/os/region_capture.h"

namespace quorvel::host {

// A pick of tests: it runs until the test picks pixels or cancels.
class MemoryRegionCapture : public RegionCapture {
public:
    bool start(Done done) override;
    bool isActive() const override { return static_cast<bool>(m_done); }
    void cancel() override { finish(std::nullopt); }

    // Ends the running pick with these pixels (none: cancelled).
    void finish(std::optional<QImage> pixels);
    // Whether a pick can start at all (a machine without screens cannot).
    void setAvailable(bool available) { m_available = available; }
    int startCount() const { return m_starts; }

private:
    Done m_done;
    bool m_available = true;
    int m_starts = 0;
};

} // namespace quorvel::host
