// The add-correction page is page 1 of the bottom sheet.
#include "app/orders/add_correction/add_correction_screen.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/shell/page_registry.h"

namespace quorvel::app {
namespace {
const PageRegistration kAddCorrectionPage(BottomSheetNotifier::kAddCorrection,
                                          [](const PageServices &) -> QWidget * { return new AddCorrectionScreen; });
} // namespace
} // namespace quorvel::app
