// The DPI calculator is page 7 of the bottom sheet.
#include "app/shell/bottom_sheet_notifier.h"
#include "app/shell/page_registry.h"
#include "app/tools/dpi_calculator/dpi_calculator.h"

namespace quorvel::app {
namespace {

const PageRegistration kDpiCalculatorPage(BottomSheetNotifier::kDpiCalculator,
                                          [](const PageServices &) -> QWidget * { return new DpiCalculator; });

} // namespace
} // namespace quorvel::app
