#pragma once

namespace quorvel::app {

class FlagNotifier;

// Anonymous mode: while it is on, the dashboards cover their figures with AnonymousBlurLayer. The panels that offer
// the switch set the flag from the stored preference and store it back; this class only holds it.
class AnonymousModeController {
public:
    // The application-wide flag, true in anonymous mode; off at start.
    static FlagNotifier &notifier();
};

} // namespace quorvel::app
