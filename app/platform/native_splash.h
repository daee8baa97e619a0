#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace quorvel::engine {
class BinaryMessenger;
}

namespace quorvel::app {

// Asks the host to take its splash window away; nothing when there is no host or no splash.
QCoro::Task<> hideNativeSplash(engine::BinaryMessenger &messenger);

// Asks the host's splash to show what holds the start up and how far it has come (done of total steps) in place of
// its endless bar; nothing when there is no host or no splash.
QCoro::Task<> showNativeSplashProgress(engine::BinaryMessenger &messenger, QString title, QString detail, int done,
                                       int total);

// Tells the host that the start's dashboard has drawn its figures, for its log; nothing when there is no host.
QCoro::Task<> tellStartFiguresDrawn(engine::BinaryMessenger &messenger);

} // namespace quorvel::app
