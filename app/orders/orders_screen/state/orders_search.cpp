#include "app/orders/orders_screen/state/orders_search.h"

#include <chrono>

namespace quorvel::app {

OrdersSearch::OrdersSearch(engine::TimerSource &timers) : m_pause(&timers) {}

bool OrdersSearch::takeText(const QString &text)
{
    if (text == m_text)
        return false;
    m_text = text;
    return true;
}

bool OrdersSearch::clearText()
{
    if (m_text.isEmpty())
        return false;
    m_text.clear();
    return true;
}

void OrdersSearch::startPause(std::function<void()> search)
{
    m_pause.start(std::chrono::milliseconds(kSearchDebounceMs), std::move(search));
}

} // namespace quorvel::app
