#include "app/orders/card/order_live_total.h"

#include "app/data/stores/session_columns.h"
#include "app/time/chip_list.h"
#include "app/time/timer_service.h"

#include <algorithm>
#include <chrono>

namespace quorvel::app {

double calculateLiveOrderTotalCost(qint64 orderId, const TimerService &timer, const ChipList &chips, double storedTotal,
                                   const engine::Rows &workSessions, const engine::Rows &correctionSessions)
{
    const std::optional<qint64> sessionId = timer.activeSessionId();
    const std::optional<QString> type = timer.activeSessionType();
    if (!sessionId || !type)
        return storedTotal;
    if (const std::optional<qint64> boundOrder = timer.activeSessionOrderId(); boundOrder && *boundOrder != orderId)
        return storedTotal;
    const engine::Rows &sessions = *type == ChipList::kCorrectionType ? correctionSessions : workSessions;
    const auto row = std::find_if(sessions.begin(), sessions.end(), [&](const engine::Row &session) {
        return session.value(session_columns::kId).toLongLong() == *sessionId;
    });
    if (row == sessions.end())
        return storedTotal;
    const auto runMinutes = std::chrono::duration_cast<std::chrono::minutes>(timer.activeSessionElapsed());
    const int minutes = timer.activeSessionMinutes() + int(runMinutes.count());
    const double live =
        storedTotal + chips.calculateDynamicPrice(*row, minutes) - row->value(session_columns::kPrice).toDouble();
    return std::max(0.0, live);
}

} // namespace quorvel::app
