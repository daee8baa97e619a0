#include "app/shell/bottom_sheet_pages.h"

#include "app/l10n/s.h"
#include "app/orders/new_order/add_order_screen.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_style_sheets.h"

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
        return QString(); // the correction page and page 3 are empty boxes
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
        auto *label = new QLabel(title, page);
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

QWidget *BottomSheetPages::create(int index)
{
    if (index == BottomSheetNotifier::kAddOrder)
        return new AddOrderScreen;
    return titledPage(index);
}

} // namespace quorvel::app
