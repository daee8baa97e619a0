// The statistics view is one of the main screen's two dashboards.
#include "app/shell/page_registry.h"
#include "app/stats/dashboard/statistics_widget.h"

namespace quorvel::app {
namespace {
const PageRegistration kStatistics(PageRegistry::Dashboard::statistics,
                                   [](const PageServices &, const QString &key, QWidget *parent) -> QWidget * {
                                       return new StatisticsWidget(key, parent);
                                   });
} // namespace
} // namespace quorvel::app
