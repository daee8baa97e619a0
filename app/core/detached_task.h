#pragma once

#include <qcoro/qcorotask.h>

namespace quorvel::app {

// Starts a task that nobody awaits; an exception it ends with is written to the error log as an
// uncaught asynchronous error instead of vanishing.
void runDetached(QCoro::Task<> task);

} // namespace quorvel::app
