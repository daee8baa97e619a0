#pragma once

#include "app/ui/state/value_notifier.h"

namespace quorvel::app {

// An observable real number, 0 at first.
class RealNotifier : public ValueNotifier<double> {
public:
    using ValueNotifier::ValueNotifier;
};

} // namespace quorvel::app
