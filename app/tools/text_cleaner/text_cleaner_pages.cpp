// The text cleaner is page 6 of the bottom sheet.
#include "app/shell/bottom_sheet_notifier.h"
#include "app/shell/page_registry.h"
#include "app/tools/text_cleaner/text_cleaner_page.h"

namespace quorvel::app {
namespace {

const PageRegistration kTextCleanerPage(BottomSheetNotifier::kTextProcessor,
                                        [](const PageServices &) -> QWidget * { return new TextCleanerPage; });

} // namespace
} // namespace quorvel::app
