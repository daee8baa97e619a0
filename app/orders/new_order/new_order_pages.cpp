// The new-order form is page 0 of the bottom sheet.
#include "app/orders/new_order/add_order_screen.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/shell/page_registry.h"

namespace quorvel::app {
namespace {
const PageRegistration kAddOrderPage(BottomSheetNotifier::kAddOrder, [](const PageServices &services) -> QWidget * {
    return new AddOrderScreen(services.context, services.database);
});
} // namespace
} // namespace quorvel::app
