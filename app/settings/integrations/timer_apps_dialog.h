#pragma once

#include "engine/channels/binary_messenger.h"

class QWidget;

namespace quorvel::app {

class IntegrationSettings;
class TrackedAppsDialog;

// "Timer in applications": the tracked-applications dialog on the timer's list, which keeps applications by their
// name as the desktop reports it. A running application counts as listed when an entry, trimmed and in lower case,
// is its name; a tap adds its name unchanged.
class TimerAppsDialog {
public:
    static TrackedAppsDialog *showFor(QWidget *context, IntegrationSettings &settings,
                                      engine::BinaryMessenger &messenger = engine::BinaryMessenger::instance());
};

} // namespace quorvel::app
