#include "app/shell/native_splash.h"

#include "app/shell/channel_names.h"
#include "engine/channels/method_channel.h"

namespace quorvel::app {

QCoro::Task<> hideNativeSplash(engine::BinaryMessenger &messenger)
{
    try {
        const engine::MethodChannel channel(channel_names::kSplash, messenger);
        co_await channel.invokeMethod(channel_names::kHideSplash);
    } catch (const std::exception &) {
        // No splash to hide.
    }
}

} // namespace quorvel::app
