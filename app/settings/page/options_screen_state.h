#pragma once

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace quorvel::engine {
class BinaryMessenger;
class Preferences;
} // namespace quorvel::engine

namespace quorvel::app {

class AppearanceSettings;
class BackupSettings;
class BasicsSettings;
class DatabaseHelper;
class DateFormatPreferences;
class FolderSettings;
class IntegrationSettings;
class RootNotifier;
class SettingsPagePlatform;
class ThemeNotifier;

// What the settings page shows and changes, free of widgets: the sections' frame (which are open), the header's
// version and its taps, and each section's own part. It lives while the page is shown: the page builds it anew at
// every opening (all sections collapsed, no header taps counted) and results that come after it are dropped.
// Settings are read and written through the database's settings; notices go through the folder platform, which also
// picks folders for the page.
class OptionsScreenState : public QObject {
    Q_OBJECT
public:
    enum class Section { basics, appearance, folders, database, integrations };
    static constexpr int kSectionCount = 5;
    // Header taps, at any pace, that open the game menu.
    static constexpr int kGameMenuTaps = 3;

    struct Services {
        DatabaseHelper &database;
        DateFormatPreferences &dateFormats;
        std::shared_ptr<SettingsPagePlatform> folders;
        // The program's version number; empty when it is not known.
        std::function<QString()> applicationVersion;
        engine::Preferences &preferences;
        // The primary colour; none: the colour cannot be changed here.
        ThemeNotifier *theme = nullptr;
        // The application's root, which changes the language and starts the main screen afresh; none: a language is
        // only stored, and a save leaves the page open.
        RootNotifier *root = nullptr;
        // The host's channels; none: the program's.
        engine::BinaryMessenger *messenger = nullptr;
        // Where an installed Adobe Bridge is looked for; unset: the program's search.
        std::function<std::optional<QString>()> locateBridge;
    };

    explicit OptionsScreenState(Services services, QObject *parent = nullptr);
    ~OptionsScreenState() override;

    // Follows the date format and the storage probe's results, and starts every section's loads without waiting for
    // any.
    void start();

    bool isExpanded(Section section) const { return m_expanded[std::size_t(section)]; }
    void toggleSection(Section section);

    // Counts a tap on the header; true when it is the third, which opens the game menu and starts a new count.
    bool tapHeader();
    int headerTaps() const { return m_headerTaps; }

    // "v" and the version number, or empty while it is not known.
    QString versionText() const { return m_versionText; }

    BasicsSettings &basics() const { return *m_basics; }
    AppearanceSettings &appearance() const { return *m_appearance; }
    FolderSettings &folderSettings() const { return *m_folderSettings; }
    BackupSettings &backups() const { return *m_backups; }
    IntegrationSettings &integrations() const { return *m_integrations; }
    engine::Preferences &preferences() const { return m_preferences; }
    SettingsPagePlatform &folders() const { return *m_folders; }

    // The settings rows the Basics and Folders cards show, read one after another, then the storage probe; a failure
    // ends in a notice and leaves what was not read yet as it was.
    QCoro::Task<> loadSettings();
    void loadAppVersion();

signals:
    void changed();

private:
    std::shared_ptr<SettingsPagePlatform> m_folders;
    std::function<QString()> m_applicationVersion;
    engine::Preferences &m_preferences;
    BasicsSettings *m_basics;
    AppearanceSettings *m_appearance;
    FolderSettings *m_folderSettings;
    BackupSettings *m_backups;
    IntegrationSettings *m_integrations;

    std::array<bool, kSectionCount> m_expanded{};
    int m_headerTaps = 0;
    QString m_versionText;
};

} // namespace quorvel::app
