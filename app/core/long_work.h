#pragma once

class QThreadPool;

namespace quorvel::app {

// Long computations of the program (cleaning a long text, for one) run on threads of its own, never on Qt's global
// pool: Qt's raster painting hands its parallel fills to that pool and waits for them, so work that holds every thread
// of it stops the window from painting. The pool is never destroyed; work on it checks a stop flag of its own.
QThreadPool *longWorkPool();

} // namespace quorvel::app
