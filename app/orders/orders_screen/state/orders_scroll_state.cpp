#include "app/orders/orders_screen/state/orders_scroll_state.h"

#include "app/orders/orders_screen/orders_screen_rules.h"

namespace quorvel::app {

bool OrdersScrollState::followPosition(double position, bool singleOrderMode)
{
    const bool show = !singleOrderMode && orders_screen_rules::showsScrollToTop(position);
    if (show == m_showScrollToTop)
        return false;
    m_showScrollToTop = show;
    return true;
}

bool OrdersScrollState::setScrollingToTop(bool running, bool far)
{
    if (running == m_isScrollingToTop && far == m_isFarScrollToTop)
        return false;
    m_isScrollingToTop = running;
    m_isFarScrollToTop = far;
    return true;
}

} // namespace quorvel::app
