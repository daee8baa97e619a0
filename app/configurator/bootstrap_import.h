#pragma once

#include <qcoro/qcorotask.h>

namespace quorvel::app {

// The one-time import of the first-run configurator's answers, handed over by the host's bootstrap
// channel at the first normal start. The import is not built yet: consumeBootstrapData() imports
// nothing so far. It never raises.
class BootstrapImport {
public:
    static QCoro::Task<> consumeBootstrapData();
};

} // namespace quorvel::app
