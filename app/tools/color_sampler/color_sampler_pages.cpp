// The colour sampler is page 10 of the bottom sheet.
#include "app/shell/bottom_sheet_notifier.h"
#include "app/shell/page_registry.h"
#include "app/tools/color_sampler/color_sampler_tool.h"
#include "engine/channels/binary_messenger.h"
#include "engine/prefs/preferences.h"

namespace quorvel::app {
namespace {

const PageRegistration kColorSamplerPage(BottomSheetNotifier::kColorSampler, [](const PageServices &) -> QWidget * {
    return new ColorSamplerTool(engine::Preferences::instance(), engine::BinaryMessenger::instance());
});

} // namespace
} // namespace quorvel::app
