#pragma once

#include <QMutex>
#include <QObject>

#include <optional>

namespace quorvel::app {

// How far the upgrade of the database file to this version has come, for whoever shows it while the user waits: the
// upgrade tells its steps from the database's thread as it goes, and they are heard on the thread this object lives
// on. A start that begins to listen while an upgrade already runs asks running() where it stands.
class SchemaUpgradeProgress : public QObject {
    Q_OBJECT
public:
    struct Steps {
        int done = 0;
        int total = 0;
        bool operator==(const Steps &other) const = default;
    };

    // From any thread: `done` of `total` steps are behind (0 as the upgrade begins).
    void report(int done, int total);
    // From any thread: the upgrade is over, done or rolled back.
    void end();
    // The last steps told while an upgrade runs; nothing when none runs.
    std::optional<Steps> running() const;

signals:
    void advanced(int done, int total);
    void ended();

private:
    mutable QMutex m_mutex;
    std::optional<Steps> m_running;
};

} // namespace quorvel::app
