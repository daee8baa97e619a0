#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

namespace quorvel::engine {
class Preferences;
} // namespace quorvel::engine

namespace quorvel::app {

class AdvancedStatsService;

// The settings page's copy of the app-usage sampling preferences: on or off, which seconds it logs, and the tracked
// applications. It starts off, logging all the time, with no applications; load() reads the preferences, and every
// change is saved whole by save(), after which the sampler is told to read them again.
class AdvancedStatsSettings : public QObject {
    Q_OBJECT
public:
    struct Services {
        engine::Preferences &preferences;
        // Asked after every save, not awaited: the sampler reads the preferences again. Unset: nobody to tell.
        std::function<void()> reloadSampler;
    };

    // The reload of this sampler, harmless once it is gone.
    static std::function<void()> reloadOf(AdvancedStatsService &sampler);

    explicit AdvancedStatsSettings(Services services, QObject *parent = nullptr);

    bool isEnabled() const { return m_enabled; }
    // true: "all_time"; false: "orders_only".
    bool logsAllTime() const { return m_allTime; }
    const QStringList &trackedApps() const { return m_trackedApps; }

    // Reads the three preferences: absent, the sampling is off, logs all the time (as does any mode but
    // "orders_only") and tracks nothing.
    void load();
    // Each of these changes one value and saves them all.
    void setEnabled(bool enabled);
    void setLogsAllTime(bool allTime);
    void setTrackedApps(const QStringList &entries);
    // Writes the flag, the mode and the list in this order, then asks the sampler to reload. A write that fails ends
    // the save there: what was written stays, and the sampler is not asked. True when all three were written.
    bool save();

signals:
    void changed();

private:
    engine::Preferences &m_preferences;
    std::function<void()> m_reloadSampler;
    bool m_enabled = false;
    bool m_allTime = true;
    QStringList m_trackedApps;
};

} // namespace quorvel::app
