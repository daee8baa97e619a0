#include "app/shell/anonymous_mode_controller.h"

#include "app/shell/flag_notifier.h"

namespace quorvel::app {

FlagNotifier &AnonymousModeController::notifier()
{
    static FlagNotifier flag;
    return flag;
}

} // namespace quorvel::app
