#pragma once

#include <QAbstractAnimation>
#include <QEasingCurve>

#include <functional>

namespace quorvel::app {

// The slide of a sheet from one top edge to another over a time, eased. Each frame advances it by the time since the
// frame before, but by kLongestStepMs at most: a frame that comes late (a page built for the first time on a busy
// machine) moves the sheet one step on, so the slide is always seen, never found already at its end.
class SheetSlide : public QAbstractAnimation {
public:
    static constexpr int kLongestStepMs = 40;
    // The step of a first frame shown at once (one frame at 60 Hz).
    static constexpr int kFirstStepMs = 16;

    explicit SheetSlide(QObject *parent = nullptr) : QAbstractAnimation(parent) {}

    // Starts a slide from `from` to `to`: `place` is told each frame's top edge, `done` once the slide is at `to`.
    void slide(int from, int to, int durationMs, QEasingCurve curve, std::function<void(int)> place,
               std::function<void()> done);

    // Shows the slide's first step now, as a frame of its own, rather than at the animation's next tick; the ticks
    // go on from there. For a slide that must be seen to begin at once, before work queued meanwhile is done.
    void showFirstStep();

    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int currentTime) override;

private:
    void place();

    int m_from = 0;
    int m_to = 0;
    int m_durationMs = 0;
    QEasingCurve m_curve;
    std::function<void(int)> m_place;
    std::function<void()> m_done;
    // The time of the frame before, and how much of the slide has been shown.
    int m_lastFrame = 0;
    int m_shownMs = 0;
};

} // namespace quorvel::app
