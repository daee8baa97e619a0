#pragma once

#include "app/data/db/date_format_option.h"
#include "app/data/storage/storage_health_result.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>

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

class BackupSettings;
class DatabaseHelper;
class DateFormatPreferences;
class DirectoryMigrationState;
class IntegrationSettings;
class RootNotifier;
class SettingsPagePlatform;
class ThemeNotifier;

// What the settings page shows and changes, free of widgets. It lives while the page is shown: the page builds it
// anew at every opening (all sections collapsed, no header taps counted) and results that come after it are dropped.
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

    // The languages offered, in their order: code and name in the language itself.
    static const QList<std::pair<QString, QString>> &languages();
    // The names of the date formats in the drop-down.
    static QString dateFormatLabel(DateFormatOption option);

    explicit OptionsScreenState(Services services, QObject *parent = nullptr);
    ~OptionsScreenState() override;

    // Takes the date format, follows its changes and the storage probe's results, and starts every load without
    // waiting for any.
    void start();

    bool isExpanded(Section section) const { return m_expanded[std::size_t(section)]; }
    void toggleSection(Section section);

    // Counts a tap on the header; true when it is the third, which opens the game menu and starts a new count.
    bool tapHeader();
    int headerTaps() const { return m_headerTaps; }

    // "v" and the version number, or empty while it is not known.
    QString versionText() const { return m_versionText; }
    DateFormatOption shownDateFormat() const { return m_shownDateFormat; }

    // The orders root folder (setting directory_path), none when not set or empty.
    std::optional<QString> ordersRoot() const { return m_ordersRoot; }
    // The Basics card's folder name field as typed; stored only by saving the user data.
    QString folderName() const { return m_folderName; }
    void setFolderName(const QString &name);
    // "-" without a root folder, else the root followed by "/" and the folder name when that is not empty.
    QString selectedPathValue() const;
    std::optional<double> defaultRate() const { return m_defaultRate; }
    bool halfHourPricing() const { return m_halfHourPricing; }
    // Stores the half-hour billing at once; a failing write is ignored.
    void setHalfHourPricing(bool halfHour);

    // The Basics card's figures as their amount fields show them (the stored amounts unrounded) and the user's row as
    // loaded.
    QString rateText() const { return m_rateText; }
    void setRateText(const QString &text);
    QString goalText() const { return m_goalText; }
    void setGoalText(const QString &text);
    QString companyName() const { return m_companyName; }
    std::optional<QString> logoPath() const { return m_logoPath; }
    // A root folder, a folder name, a rate and a goal, both amounts (unchanged, they are the stored ones to the last
    // digit).
    bool isSaveEnabled() const;
    // "Save User Data": the folder name, the user's row and the settings stored together, then a fresh main screen.
    QCoro::Task<> saveUserData();
    // The logo box's click: a picture from the user, made the logo.
    QCoro::Task<> pickLogoFile();
    // The picture made the logo: stored beside the database and in the user's row at once.
    QCoro::Task<> scaleImage(QString path);

    QString languageCode() const { return m_languageCode; }
    // Stores the language and switches the interface to it.
    QCoro::Task<> setLanguage(QString code);
    // Makes the format current everywhere (and stores it).
    QCoro::Task<> setDateFormat(DateFormatOption option);
    bool showBadges() const { return m_showBadges; }
    void setShowBadges(bool show);
    // The primary colour of the interface; the default one without a theme.
    QColor primaryColor() const;
    void setPrimaryColor(const QColor &color);

    std::optional<StorageHealthResult> latestStorage() const { return m_latestStorage; }
    bool isStorageRefreshRunning() const { return m_storageRefreshRunning; }
    // Asks the storage probe (forced: a new probe, else the last result when recent); a refresh while one runs does
    // nothing.
    QCoro::Task<> refreshStorageStatus(bool force = false);

    // The root folder choice: a folder from the user, the write test, then the setting. Ends in a notice on every
    // failure; none reaches the caller.
    QCoro::Task<> selectDirectory();

    bool openFolderAfterOrderCreation() const { return m_openFolderAfterOrderCreation; }
    void setOpenFolderAfterOrderCreation(bool open);
    bool copyConfirmationText() const { return m_copyConfirmationText; }
    void setCopyConfirmationText(bool copy);

    QStringList customDirectories() const { return m_customDirectories; }
    enum class AddResult { added, unchanged, limit, refused };
    // Adds the name made safe (custom_directory_rules::sanitizeDirectoryName) unless the list is full, the name is
    // blank or cannot be a folder, or it is there already; stores the list when added.
    AddResult addDirectory(const QString &name);
    // Removes the first entry equal to the name and stores the list.
    void removeDirectory(const QString &name);

    DirectoryMigrationState &migration() const { return *m_migration; }
    BackupSettings &backups() const { return *m_backups; }
    IntegrationSettings &integrations() const { return *m_integrations; }
    engine::Preferences &preferences() const { return m_preferences; }
    SettingsPagePlatform &folders() const { return *m_folders; }
    DatabaseHelper &database() const { return m_database; }

    // The loads of the start, each on its own; a failure leaves what it had not set yet as it was.
    QCoro::Task<> loadSettings();
    QCoro::Task<> loadCustomDirectories();
    QCoro::Task<> loadUser();
    QCoro::Task<> loadBadgeSettings();
    void loadSelectedLanguage();
    void loadAppVersion();

signals:
    void changed();

private:
    void showError(const QString &message);
    void showInfo(const QString &message);
    QCoro::Task<> writeUserRow();
    void saveCustomDirectories();

    DatabaseHelper &m_database;
    DateFormatPreferences &m_dateFormats;
    std::shared_ptr<SettingsPagePlatform> m_folders;
    std::function<QString()> m_applicationVersion;
    engine::Preferences &m_preferences;
    ThemeNotifier *m_theme;
    RootNotifier *m_root;
    DirectoryMigrationState *m_migration;
    BackupSettings *m_backups;
    IntegrationSettings *m_integrations;

    std::array<bool, kSectionCount> m_expanded{};
    int m_headerTaps = 0;
    QString m_versionText;
    DateFormatOption m_shownDateFormat = DateFormatOption::dmyDots;

    std::optional<QString> m_ordersRoot;
    QString m_folderName;
    std::optional<double> m_defaultRate;
    bool m_halfHourPricing = true;
    QString m_rateText;
    QString m_goalText;
    std::optional<double> m_storedGoal;
    QString m_companyName;
    std::optional<QString> m_logoPath;
    QString m_languageCode = QStringLiteral("en");
    bool m_showBadges = false;
    std::optional<StorageHealthResult> m_latestStorage;
    bool m_storageRefreshRunning = false;
    bool m_openFolderAfterOrderCreation = true;
    bool m_copyConfirmationText = false;
    QStringList m_customDirectories;
};

} // namespace quorvel::app
