#include "app/shell/deadline_alert_service.h"

namespace quorvel::app {

void DeadlineAlertService::start() {}

void DeadlineAlertService::refresh() {}

} // namespace quorvel::app
