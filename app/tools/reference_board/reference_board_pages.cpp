// The reference board is page 9 of the bottom sheet.
#include "app/shell/app_context.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/shell/page_registry.h"
#include "app/tools/reference_board/reference_board_screen.h"
#include "app/tools/reference_board/reference_board_store.h"
#include "engine/time/timer_source.h"

namespace quorvel::app {
namespace {

const PageRegistration
kReferenceBoardPage(BottomSheetNotifier::kReferenceBoard, [](const PageServices &services) -> QWidget * {
    return new ReferenceBoardScreen(services.context.dropZones(), ReferenceBoardStore::instance(),
                                    engine::TimerSource::instance());
});

} // namespace
} // namespace quorvel::app
