#pragma once

namespace quorvel::app {

// The orders screen's way back to the top: whether its button shows, and whether a run to the top (a far one, which
// jumps first) is going on.
class OrdersScrollState {
public:
    // The list scrolled to `position` (logical pixels): the button shows far enough from the top, never while one
    // order is shown alone. True when that changed.
    bool followPosition(double position, bool singleOrderMode);
    // A run to the top started or ended; true when that changed.
    bool setScrollingToTop(bool running, bool far);

    bool showScrollToTop() const { return m_showScrollToTop; }
    bool isScrollingToTop() const { return m_isScrollingToTop; }
    bool isFarScrollToTop() const { return m_isFarScrollToTop; }

private:
    bool m_showScrollToTop = false;
    bool m_isScrollingToTop = false;
    bool m_isFarScrollToTop = false;
};

} // namespace quorvel::app
