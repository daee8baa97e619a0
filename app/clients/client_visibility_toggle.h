#pragma once

#include <QObject>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

namespace quorvel::engine {
class PeriodicTimer;
class TimerSource;
} // namespace quorvel::engine

namespace quorvel::app {

// The course of hiding or showing a client from its tile's switch: the switch shows the new position at once and
// stays disabled; after 400 ms the tile fades out and collapses; 450 ms later the client's visibility is stored, the
// tray's alert dot is checked again and the list reloads, where the client then appears in the other list. A flip
// while a course runs is ignored. Waits on the timer source given, so tests move time by hand.
class ClientVisibilityToggle : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kFadeDelay{400};
    static constexpr std::chrono::milliseconds kStoreDelay{450};

    struct Hooks {
        // The tile fades out and collapses.
        std::function<void()> fadeOut;
        // Stores the client's visibility (hidden = the switch turned off).
        std::function<QCoro::Task<>(bool hidden)> store;
        // Checks the overdue deadlines again for the tray's alert dot; its failure is ignored.
        std::function<QCoro::Task<>()> refreshAlerts;
        // Reloads the client list without replaying its entry animation.
        std::function<QCoro::Task<>()> reload;
    };

    ClientVisibilityToggle(bool switchOn, Hooks hooks, engine::TimerSource &timers, QObject *parent = nullptr);
    ~ClientVisibilityToggle() override;

    // Starts a course towards the new position; false (nothing done) while one runs.
    bool flip(bool switchOn);

    bool switchOn() const { return m_switchOn; }
    bool isToggling() const { return m_toggling; }
    bool hasFaded() const { return m_faded; }

signals:
    void changed();

private:
    void after(std::chrono::milliseconds delay, std::function<void()> then);
    QCoro::Task<> finish(bool hidden);

    Hooks m_hooks;
    engine::TimerSource &m_timers;
    std::unique_ptr<engine::PeriodicTimer> m_wait;
    bool m_switchOn;
    bool m_toggling = false;
    bool m_faded = false;
};

} // namespace quorvel::app
