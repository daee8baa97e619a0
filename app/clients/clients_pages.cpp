// The clients screen is page 5 of the bottom sheet.
#include "app/clients/add_client_screen.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/shell/page_registry.h"

namespace quorvel::app {
namespace {
const PageRegistration kClientsPage(BottomSheetNotifier::kClients, [](const PageServices &services) -> QWidget * {
    return new AddClientScreen(services.context, services.database);
});
} // namespace
} // namespace quorvel::app
