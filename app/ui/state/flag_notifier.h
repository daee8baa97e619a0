#pragma once

#include "app/ui/state/value_notifier.h"

namespace quorvel::app {

// An observable boolean, false at first.
class FlagNotifier : public ValueNotifier<bool> {
public:
    using ValueNotifier::ValueNotifier;
};

} // namespace quorvel::app
