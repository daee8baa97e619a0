#include "app/orders/command_center/anonymous_mode_controller.h"

#include "app/ui/state/flag_notifier.h"

namespace quorvel::app {

FlagNotifier &AnonymousModeController::notifier()
{
    static FlagNotifier flag;
    return flag;
}

} // namespace quorvel::app
