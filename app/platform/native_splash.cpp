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

QCoro::Task<> showNativeSplashProgress(engine::BinaryMessenger &messenger, QString title, QString detail, int done,
                                       int total)
{
    QVariantMap report;
    report.insert(engine::channel_names::kTitleArgument, title);
    report.insert(engine::channel_names::kDetailArgument, detail);
    report.insert(engine::channel_names::kDoneArgument, done);
    report.insert(engine::channel_names::kTotalArgument, total);
    try {
        const engine::MethodChannel channel(engine::channel_names::kSplash, messenger);
        co_await channel.invokeMethod(engine::channel_names::kShowSplashProgress, report);
    } catch (const std::exception &) {
        // No splash to show it on: the start goes on all the same.
    }
}

QCoro::Task<> tellStartFiguresDrawn(engine::BinaryMessenger &messenger)
{
    try {
        const engine::MethodChannel channel(engine::channel_names::kSplash, messenger);
        co_await channel.invokeMethod(engine::channel_names::kStartFiguresDrawn);
    } catch (const std::exception &) {
        // No host to tell: only its log would have said it.
    }
}

} // namespace quorvel::app
