// The statistics view is one of the main screen's two dashboards.
#include "app/shell/page_registry.h"
#include "app/stats/dashboard/statistics_widget.h"

namespace quorvel::app {
namespace {
const PageRegistration kStatistics(PageRegistry::Dashboard::statistics,
                                   [](const PageServices &services, const QString &key, QWidget *parent) -> QWidget * {
                                       return new StatisticsWidget(key, services.context, services.database, parent);
                                   });
} // namespace
} // namespace quorvel::app
