#include "app/platform/native_splash.h"

#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"

namespace quorvel::app {

QCoro::Task<> hideNativeSplash(engine::BinaryMessenger &messenger)
{
    try {
        const engine::MethodChannel channel(engine::channel_names::kSplash, messenger);
        co_await channel.invokeMethod(engine::channel_names::kHideSplash);
    } catch (const std::exception &) {
        // No splash to hide.
    }
}

} // namespace quorvel::app
