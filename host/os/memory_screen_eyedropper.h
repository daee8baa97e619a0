#pragma once

#include "host/os/screen_eyedropper.h"

namespace quorvel::host {

// A pick of tests: it runs until the test picks a colour or cancels.
class MemoryScreenEyedropper : public ScreenEyedropper {
public:
    bool start(Done done) override;
    bool isActive() const override { return static_cast<bool>(m_done); }
    void cancel() override { finish(std::nullopt); }

    // Ends the running pick with this colour (none: cancelled); nothing when no pick runs.
    void finish(std::optional<QColor> color);
    // Whether a pick can start at all (a host without a window for it cannot).
    void setAvailable(bool available) { m_available = available; }
    int startCount() const { return m_starts; }

private:
    Done m_done;
    bool m_available = true;
    int m_starts = 0;
};

} // namespace quorvel::host
