#pragma once

#include <QObject>

namespace quorvel::app {

// Asks the update server whether a newer version exists, once after the first frame and then every
// twelve hours. The check is not built yet: start() does nothing so far.
class UpdateChecker : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void start() {}
};

} // namespace quorvel::app
