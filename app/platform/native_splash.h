#pragma once

#include <qcoro/qcorotask.h>

namespace quorvel::engine {
class BinaryMessenger;
}

namespace quorvel::app {

// Asks the host to take its splash window away; nothing when there is no host or no splash.
QCoro::Task<> hideNativeSplash(engine::BinaryMessenger &messenger);

} // namespace quorvel::app
