// The app-usage page is page 11 of the bottom sheet.
#include "app/shell/app_context.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/shell/page_registry.h"
#include "app/stats/advanced/advanced_statistics_screen.h"
#include "app/time/advanced_stats_service.h"
#include "engine/prefs/preferences.h"

#include <QPointer>

namespace quorvel::app {
namespace {

const PageRegistration
kAdvancedStatisticsPage(BottomSheetNotifier::kAdvancedStatistics, [](const PageServices &services) -> QWidget * {
    QPointer<AdvancedStatsService> sampler(&services.context.advancedStats());
    AdvancedStatisticsState::Services state{services.database,
                                            engine::Preferences::instance(),
                                            [sampler]() -> QCoro::Task<> {
                                                if (sampler)
                                                    co_await sampler->flushNow();
                                            },
                                            [sampler] {
                                                if (sampler)
                                                    sampler->reloadSettings();
                                            },
                                            {}};
    auto *page = new AdvancedStatisticsScreen(std::move(state), AdvancedStatisticsScreen::Hooks{});
    page->setObjectName(QStringLiteral("bottomSheetPage%1").arg(BottomSheetNotifier::kAdvancedStatistics));
    return page;
});

} // namespace
} // namespace quorvel::app
