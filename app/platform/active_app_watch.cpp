#include "app/platform/active_app_watch.h"

#include "engine/channels/channel_names.h"

namespace quorvel::app {

namespace names = engine::channel_names;

namespace {

QCoro::Task<std::optional<ActiveAppHelper::AppInfo>> answered(std::optional<ActiveAppHelper::AppInfo> info)
{
    co_return info;
}

} // namespace

ActiveAppWatch::ActiveAppWatch(engine::BinaryMessenger &messenger)
    : m_messenger(messenger), m_channel(names::kActiveApp, messenger, engine::MethodChannel::End::application)
{
    m_channel.setMethodCallHandler([state = m_state](const engine::MethodCall &call) {
        if (call.method == names::kActiveAppChanged) {
            state->kept.reset();
            ++state->changes;
            // A copy: the listener may be replaced while it runs.
            if (const std::function<void()> changed = state->changed)
                changed();
        }
        return engine::MethodChannel::answered();
    });
}

ActiveAppWatch::~ActiveAppWatch()
{
    m_channel.setMethodCallHandler(nullptr);
}

QCoro::Task<std::optional<ActiveAppHelper::AppInfo>> ActiveAppWatch::current() const
{
    if (m_state->kept)
        return answered(m_state->kept);
    return ask(m_state, &m_messenger);
}

QCoro::Task<std::optional<ActiveAppHelper::AppInfo>> ActiveAppWatch::ask(std::shared_ptr<State> state,
                                                                         engine::BinaryMessenger *messenger)
{
    const quint64 changesBefore = state->changes;
    const std::optional<ActiveAppHelper::ActiveApp> app = co_await ActiveAppHelper::getActiveApp(*messenger);
    if (!app)
        co_return std::nullopt;
    // An answer given before a change the host told of meanwhile may be the window that has just left the front.
    if (app->keptUntilChange && state->changes == changesBefore)
        state->kept = app->info;
    co_return app->info;
}

} // namespace quorvel::app
