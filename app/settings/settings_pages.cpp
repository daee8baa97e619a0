// The settings are page 4 of the bottom sheet.
#include "app/settings/advanced_stats/advanced_stats_settings.h"
#include "app/settings/page/options_screen.h"
#include "app/shell/app_context.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/shell/page_registry.h"

namespace quorvel::app {
namespace {

const PageRegistration kOptionsPage(BottomSheetNotifier::kOptions, [](const PageServices &services) -> QWidget * {
    auto *page = new OptionsScreen(OptionsScreen::Services{
        services.database, nullptr, nullptr, &services.context.theme(), &services.context.root(),
        AdvancedStatsSettings::reloadOf(services.context.advancedStats()), nullptr, nullptr,
        &services.context.dragButtonsVisibility()});
    page->setObjectName(QStringLiteral("bottomSheetPage%1").arg(BottomSheetNotifier::kOptions));
    return page;
});

} // namespace
} // namespace quorvel::app
