#pragma once

#include <QObject>

namespace quorvel::engine {
class BinaryMessenger;
}

namespace quorvel::app {

class SchemaUpgradeProgress;

// While the start waits for the one-off upgrade of an older database file, the host's splash says that the database
// is being updated for the new version and how far the upgrade has come, in place of its endless bar. Heard from the
// moment it is made (an upgrade already under way is shown at once) until it goes; a start without an upgrade sends
// the host nothing.
class UpgradeSplash : public QObject {
public:
    UpgradeSplash(SchemaUpgradeProgress &progress, engine::BinaryMessenger &messenger, QObject *parent = nullptr);

    // The step a report of `done` of `total` steps behind names as the one being worked on, counted from 1.
    static int stepShown(int done, int total);

private:
    void show(int done, int total);

    engine::BinaryMessenger &m_messenger;
    bool m_textsLoaded = false;
};

} // namespace quorvel::app
