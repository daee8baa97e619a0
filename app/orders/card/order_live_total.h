#pragma once

#include "engine/db/row.h"

#include <QtGlobal>

namespace quorvel::app {

class ChipList;
class TimerService;

// An order's total while a session of it runs: the stored total with the running session priced at its minutes so
// far in place of its stored price. The minutes come from the timer alone (the minutes the session had when it was
// bound plus the whole minutes run since), so that the minutes written while it runs, which a reload brings into the
// session row, are not counted twice. Without a bound session of this order, or without its row, the stored total;
// never below 0.
double calculateLiveOrderTotalCost(qint64 orderId, const TimerService &timer, const ChipList &chips, double storedTotal,
                                   const engine::Rows &workSessions, const engine::Rows &correctionSessions);

} // namespace quorvel::app
