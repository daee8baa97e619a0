#include "app/clients/client_visibility_toggle.h"

#include "app/core/detached_task.h"
#include "engine/time/timer_source.h"

#include <QDebug>
#include <QPointer>

#include <exception>

namespace quorvel::app {

ClientVisibilityToggle::ClientVisibilityToggle(bool switchOn, Hooks hooks, engine::TimerSource &timers, QObject *parent)
    : QObject(parent), m_hooks(std::move(hooks)), m_timers(timers), m_switchOn(switchOn)
{
}

ClientVisibilityToggle::~ClientVisibilityToggle() = default;

bool ClientVisibilityToggle::flip(bool switchOn)
{
    if (m_toggling)
        return false;
    m_toggling = true;
    m_switchOn = switchOn;
    emit changed();
    after(kFadeDelay, [this, switchOn] {
        m_faded = true;
        if (m_hooks.fadeOut)
            m_hooks.fadeOut();
        emit changed();
        after(kStoreDelay, [this, switchOn] { runDetached(finish(!switchOn)); });
    });
    return true;
}

void ClientVisibilityToggle::after(std::chrono::milliseconds delay, std::function<void()> then)
{
    // A repeating timer stopped at its first tick: the timer source has no other kind.
    m_wait = m_timers.startPeriodic(delay, [this, then = std::move(then)] {
        const std::function<void()> step = then; // the handle that owns this tick goes next
        m_wait.reset();
        step();
    });
}

QCoro::Task<> ClientVisibilityToggle::finish(bool hidden)
{
    QPointer<ClientVisibilityToggle> self(this);
    const Hooks hooks = m_hooks;
    std::exception_ptr failure;
    try {
        co_await hooks.store(hidden);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure && hooks.refreshAlerts) {
        try {
            co_await hooks.refreshAlerts();
        } catch (const std::exception &error) {
            qInfo() << "[ClientTile] The alert dot was not refreshed:" << error.what();
        }
    }
    // The list is read again also after a failed store, so the tile comes back where it was.
    if (self && hooks.reload)
        co_await hooks.reload();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace quorvel::app
