#include "app/ui/sheet/sheet_slide.h"

#include <QtMath>

#include <algorithm>

namespace quorvel::app {

void SheetSlide::slide(int from, int to, int durationMs, QEasingCurve curve, std::function<void(int)> place,
                       std::function<void()> done)
{
    stop();
    m_from = from;
    m_to = to;
    m_durationMs = std::max(1, durationMs);
    m_curve = std::move(curve);
    m_place = std::move(place);
    m_done = std::move(done);
    m_lastFrame = 0;
    m_shownMs = 0;
    start();
}

void SheetSlide::showFirstStep()
{
    if (state() != Running || m_shownMs > 0)
        return;
    m_shownMs = std::min(kFirstStepMs, m_durationMs);
    // The ticks count from the step shown: the first one that comes within it moves nothing further.
    m_lastFrame = std::max(m_lastFrame, kFirstStepMs);
    place();
}

void SheetSlide::updateCurrentTime(int currentTime)
{
    m_shownMs += std::clamp(currentTime - m_lastFrame, 0, kLongestStepMs);
    m_lastFrame = std::max(m_lastFrame, currentTime);
    place();
}

void SheetSlide::place()
{
    const double progress = std::min(1.0, double(m_shownMs) / m_durationMs);
    if (m_place)
        m_place(m_from + qRound((m_to - m_from) * m_curve.valueForProgress(progress)));
    if (progress < 1.0)
        return;
    stop();
    // Told after stopping, as what it does may delete the sheet and this slide with it.
    if (const std::function<void()> done = m_done)
        done();
}

} // namespace quorvel::app
