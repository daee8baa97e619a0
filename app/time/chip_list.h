#pragma once

#include <qcoro/qcorotask.h>

namespace quorvel::app {

// The session chips of an order and the running session bound to the stopwatch. The main screen
// keeps the running session's time written through these two operations.
class ChipList {
public:
    // Adds the seconds counted since the previous call to the bound session's row. Nothing is bound
    // while the program has no stopwatch, so nothing is written.
    static QCoro::Task<> persistActiveSession();
    // Writes the bound session's last seconds, then stops and unbinds it. Nothing is bound while the
    // program has no stopwatch.
    static QCoro::Task<> stopActiveSession();
};

} // namespace quorvel::app
