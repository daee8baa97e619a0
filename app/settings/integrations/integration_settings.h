#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel::engine {
class BinaryMessenger;
class Preferences;
} // namespace quorvel::engine

namespace quorvel::app {

class DatabaseHelper;
class SettingsPagePlatform;

// The Integrations card's values and actions, free of widgets: Adobe Bridge as the program that opens folders, the
// applications that keep the timer counting ("Time only from apps"), and launch at login, which the desktop keeps
// (the desktop's state wins over the stored setting). Results that come after the page closed are dropped.
class IntegrationSettings : public QObject {
    Q_OBJECT
public:
    // Where an installed Bridge is looked for; none when there is none.
    using BridgeLocator = std::function<std::optional<QString>()>;

    struct Services {
        DatabaseHelper &database;
        engine::Preferences &preferences;
        std::shared_ptr<SettingsPagePlatform> platform;
        engine::BinaryMessenger &messenger;
        BridgeLocator locateBridge;
    };

    explicit IntegrationSettings(Services services, QObject *parent = nullptr);

    bool useBridge() const { return m_useBridge; }
    std::optional<QString> bridgePath() const { return m_bridgePath; }
    // The last component of the Bridge path, shown under the row; empty without a path.
    QString bridgeFileName() const;
    bool syncWithApps() const { return m_syncWithApps; }
    QStringList trackedApps() const { return m_trackedApps; }
    bool launchAtStartup() const { return m_launchAtStartup; }
    bool isStartupLaunchReady() const { return m_startupLaunchReady; }
    bool isStartupLaunchBusy() const { return m_startupLaunchBusy; }
    BridgeLocator bridgeLocator() const { return m_locateBridge; }

    QCoro::Task<> loadBridgeSettings();
    QCoro::Task<> saveBridgeSettings();
    // The search dialog found a Bridge, or the user skipped it; the box cleared by the user.
    void useFoundBridge(const QString &path);
    void skipBridge();
    QCoro::Task<> clearBridge();

    void loadTrackedApps();
    QCoro::Task<> saveTrackedApps();
    void setSyncWithApps(bool sync);
    // Whether a running application of that name is tracked: some entry, trimmed and in lower case, is its name.
    bool isAppTracked(const QString &name) const;
    // Appends the name as the desktop reports it, unless it is tracked already, and stores the list.
    QCoro::Task<> addTrackedApp(QString name);
    // Removes the first entry equal to the one given, and stores the list.
    QCoro::Task<> removeTrackedApp(QString entry);
    // The list as the applications dialog left it, stored.
    QCoro::Task<> setTrackedApps(QStringList entries);

    QCoro::Task<> initializeStartupLaunchPreference();
    QCoro::Task<> toggleStartupLaunch(bool enabled);

signals:
    void changed();

private:
    DatabaseHelper &m_database;
    engine::Preferences &m_preferences;
    std::shared_ptr<SettingsPagePlatform> m_platform;
    engine::BinaryMessenger &m_messenger;
    BridgeLocator m_locateBridge;

    bool m_useBridge = false;
    std::optional<QString> m_bridgePath;
    bool m_syncWithApps = false;
    QStringList m_trackedApps;
    bool m_launchAtStartup = false;
    bool m_startupLaunchReady = false;
    bool m_startupLaunchBusy = false;
};

} // namespace quorvel::app
