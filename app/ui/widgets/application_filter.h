#pragma once

#include <QApplication>

namespace quorvel::app {

// Installs one object of Filter (constructed with the application as its parent) as an event filter of the running
// application, once; later calls do nothing, and so does a call before the application exists.
template <typename Filter> void installApplicationFilterOnce()
{
    static Filter *installed = nullptr;
    if (installed || !qApp)
        return;
    installed = new Filter(qApp);
    qApp->installEventFilter(installed);
}

} // namespace quorvel::app
