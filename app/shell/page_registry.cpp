#include "app/shell/page_registry.h"

#include "app/l10n/s.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/plain_label.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

// The title of a page whose screen is not part of the program yet; the sheet shows it alone.
QString pendingPageTitle(int index)
{
    const S s = S::current();
    switch (index) {
    case BottomSheetNotifier::kOrders:
        return s.drag_buttonlist_orders();
    case BottomSheetNotifier::kOptions:
        return s.opcje();
    case BottomSheetNotifier::kClients:
        return s.drag_buttonclient_profile();
    case BottomSheetNotifier::kTextProcessor:
        return s.drag_buttontext_cleaner();
    case BottomSheetNotifier::kDpiCalculator:
        return s.drag_buttondpi_calculator();
    case BottomSheetNotifier::kFormatSizes:
        return s.drag_buttonpopular_formats();
    case BottomSheetNotifier::kReferenceBoard:
        return s.drag_buttondashboard();
    case BottomSheetNotifier::kColorSampler:
        return s.color_sampler_tool_title();
    case BottomSheetNotifier::kAdvancedStatistics:
        return s.advanced_stats_title();
    default:
        return QString(); // page 3 is an empty box
    }
}

QWidget *titledPage(int index)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("bottomSheetPage%1").arg(index));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 14, 24, 24);
    const QString title = pendingPageTitle(index);
    if (!title.isEmpty()) {
        auto *label = new PlainLabel(title, page);
        label->setObjectName(QStringLiteral("pageTitle"));
        QFont font = label->font();
        font.setPointSize(AppFonts::kLargePoints);
        font.setBold(true);
        label->setFont(font);
        label->setStyleSheet(AppStyleSheets::textColor(AppColors::sheetText()));
        layout->addWidget(label);
    }
    layout->addStretch();
    return page;
}

} // namespace

PageRegistry &PageRegistry::builtIn()
{
    static PageRegistry registry;
    return registry;
}

void PageRegistry::registerPage(int index, PageFactory factory)
{
    m_pages[index] = std::move(factory);
}

void PageRegistry::registerDashboard(Dashboard dashboard, DashboardFactory factory)
{
    m_dashboards[dashboard] = std::move(factory);
}

QWidget *PageRegistry::createPage(int index, const PageServices &services) const
{
    const auto page = m_pages.find(index);
    if (page != m_pages.end())
        return page->second(services);
    return titledPage(index);
}

QWidget *PageRegistry::createDashboard(Dashboard dashboard, const PageServices &services, const QString &key,
                                       QWidget *parent) const
{
    const auto found = m_dashboards.find(dashboard);
    if (found != m_dashboards.end())
        return found->second(services, key, parent);
    auto *empty = new QWidget(parent);
    empty->setObjectName(key);
    return empty;
}

PageRegistration::PageRegistration(int index, PageRegistry::PageFactory factory)
{
    PageRegistry::builtIn().registerPage(index, std::move(factory));
}

PageRegistration::PageRegistration(PageRegistry::Dashboard dashboard, PageRegistry::DashboardFactory factory)
{
    PageRegistry::builtIn().registerDashboard(dashboard, std::move(factory));
}

} // namespace quorvel::app
