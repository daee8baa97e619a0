#pragma once

#include "app/platform/active_app_helper.h"
#include "engine/channels/method_channel.h"

#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel::app {

// The application in front, asked of the host once for each window the desktop puts in front. The host keeps its
// answer about a window until another one comes to the front, says so in the answer, and then tells the
// application's end of the active-app channel; such an answer is kept here as long, so a question each second costs
// nothing until the window in front changes. Only one watch listens on a messenger at a time.
class ActiveAppWatch {
public:
    explicit ActiveAppWatch(engine::BinaryMessenger &messenger);
    ~ActiveAppWatch();
    ActiveAppWatch(const ActiveAppWatch &) = delete;
    ActiveAppWatch &operator=(const ActiveAppWatch &) = delete;

    // The application in front as the host last answered, while the host keeps that answer; nothing otherwise.
    const std::optional<ActiveAppHelper::AppInfo> &kept() const { return m_state->kept; }

    // The kept answer, else the host's answer, kept when the host keeps it and told of no change while it was asked.
    // The question needs nothing of this object once asked.
    QCoro::Task<std::optional<ActiveAppHelper::AppInfo>> current() const;

    // Called each time the host tells of another window in front, once the kept answer is dropped; an empty function
    // stops the calls.
    void setChangeListener(std::function<void()> listener) { m_state->changed = std::move(listener); }

private:
    struct State {
        std::optional<ActiveAppHelper::AppInfo> kept;
        quint64 changes = 0;
        std::function<void()> changed;
    };

    static QCoro::Task<std::optional<ActiveAppHelper::AppInfo>> ask(std::shared_ptr<State> state,
                                                                    engine::BinaryMessenger *messenger);

    engine::BinaryMessenger &m_messenger;
    engine::MethodChannel m_channel;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace quorvel::app
