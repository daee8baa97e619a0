// The command center is one of the main screen's two dashboards.
#include "app/orders/command_center/command_center.h"
#include "app/shell/page_registry.h"

namespace quorvel::app {
namespace {
const PageRegistration kCommandCenter(PageRegistry::Dashboard::commandCenter,
                                      [](const PageServices &services, const QString &key,
                                         QWidget *parent) -> QWidget * {
                                          return new CommandCenter(key, services.context, services.database, parent);
                                      });
} // namespace
} // namespace quorvel::app
