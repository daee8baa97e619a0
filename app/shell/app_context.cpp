#include "app/shell/app_context.h"

#include "app/shell/root_notifier.h"

#include "app/data/db/database_helper.h"
#include "app/data/db/date_format_preferences.h"
#include "app/orders/deadline_alert_service.h"
#include "app/orders/order_navigation_notifier.h"
#include "app/platform/quick_look_service.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/shell/drop_zone_manager.h"
#include "app/shell/floating_buttons/button_state_notifier.h"
#include "app/shell/floating_buttons/drag_buttons_visibility_notifier.h"
#include "app/time/advanced_stats_service.h"
#include "app/time/chip_list.h"
#include "app/time/timer_service.h"
#include "app/ui/state/change_notifier.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/theme_notifier.h"
#include "engine/prefs/preferences.h"

namespace quorvel::app {

namespace {
AppContext *g_current = nullptr;

template <typename Holder> Holder &lazily(std::unique_ptr<Holder> &holder)
{
    if (!holder)
        holder = std::make_unique<Holder>();
    return *holder;
}
} // namespace

AppContext::AppContext(DatabaseHelper &database, QObject *parent) : QObject(parent), m_database(database)
{
    g_current = this;
    AppColors::setThemeLookup([this] { return &theme(); });
}

AppContext::~AppContext()
{
    if (g_current == this) {
        g_current = nullptr;
        AppColors::setThemeLookup({});
    }
}

AppContext *AppContext::current()
{
    return g_current;
}

DateFormatPreferences &AppContext::dateFormatPreferences()
{
    return DateFormatPreferences::instance();
}

OrderNavigationNotifier &AppContext::orderNavigation()
{
    return lazily(m_orderNavigation);
}

ThemeNotifier &AppContext::theme()
{
    return lazily(m_theme);
}

TimerService &AppContext::timer()
{
    return lazily(m_timer);
}

ChipList &AppContext::chips()
{
    if (!m_chips)
        m_chips = std::make_unique<ChipList>(m_database.sessions(), m_database.settings(), timer());
    return *m_chips;
}

AdvancedStatsService &AppContext::advancedStats()
{
    if (!m_advancedStats)
        m_advancedStats =
            std::make_unique<AdvancedStatsService>(m_database.appUsage(), engine::Preferences::instance());
    return *m_advancedStats;
}

DeadlineAlertService &AppContext::deadlineAlerts()
{
    if (!m_deadlineAlerts)
        m_deadlineAlerts = std::make_unique<DeadlineAlertService>(m_database.orderQueries());
    return *m_deadlineAlerts;
}

DeadlineNotifier &AppContext::deadlines()
{
    return lazily(m_deadlines);
}

TotalCostNotifier &AppContext::totalCost()
{
    return lazily(m_totalCost);
}

} // namespace quorvel::app

namespace quorvel::app {

RootNotifier &AppContext::root()
{
    return lazily(m_root);
}

BottomSheetNotifier &AppContext::bottomSheet()
{
    return lazily(m_bottomSheet);
}

DragButtonsVisibilityNotifier &AppContext::dragButtonsVisibility()
{
    return lazily(m_dragButtonsVisibility);
}

ButtonStateNotifier &AppContext::buttonState()
{
    if (!m_buttonState) {
        m_buttonState = std::make_unique<ButtonStateNotifier>();
        // Pages 1, 3 and 4 have no floating button, so the dialog never lists them.
        for (int id = 0; id <= 9; ++id)
            m_buttonState->setButtonExcluded(id, id == 1 || id == 3 || id == 4);
        for (int id = 0; id <= 9; ++id)
            m_buttonState->setButtonManageable(id);
    }
    return *m_buttonState;
}

DropZoneManager &AppContext::dropZones()
{
    return DropZoneManager::instance();
}

QuickLookService &AppContext::quickLook()
{
    return QuickLookService::instance();
}

void AppContext::reportFiguresDrawn()
{
    if (m_figuresDrawn)
        return;
    m_figuresDrawn = true;
    emit figuresDrawn();
}

} // namespace quorvel::app
