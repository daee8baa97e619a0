// The format page is page 8 of the bottom sheet.
#include "app/shell/bottom_sheet_notifier.h"
#include "app/shell/page_registry.h"
#include "app/tools/format_sizes/format_size_calculator.h"

namespace quorvel::app {
namespace {

const PageRegistration kFormatSizesPage(BottomSheetNotifier::kFormatSizes,
                                        [](const PageServices &) -> QWidget * { return new FormatSizeCalculator; });

} // namespace
} // namespace quorvel::app
