// The orders screen is page 2 of the bottom sheet.
#include "app/orders/orders_screen/orders_card_screen.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/shell/page_registry.h"

namespace quorvel::app {
namespace {
const PageRegistration kOrdersPage(BottomSheetNotifier::kOrders, [](const PageServices &services) -> QWidget * {
    return new OrdersCardScreen(services.context, services.database);
});
} // namespace
} // namespace quorvel::app
