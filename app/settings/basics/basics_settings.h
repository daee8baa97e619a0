#pragma once

#include "app/data/storage/storage_health_result.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace quorvel::app {

class DatabaseHelper;
class RootNotifier;
class SettingsPagePlatform;

// The Basics card's values and actions, free of widgets: the orders root folder and the orders folder's name, the
// storage probe's last result, the hourly rate and the monthly goal as their fields show them, billing by half hours,
// the company's logo, and "Save User Data". Results that come after the page closed are dropped.
class BasicsSettings : public QObject {
    Q_OBJECT
public:
    // `root` starts the main screen afresh after a save; none: a save leaves the page open.
    BasicsSettings(DatabaseHelper &database, std::shared_ptr<SettingsPagePlatform> platform, RootNotifier *root,
                   QObject *parent = nullptr);

    // Follows the storage probe's results.
    void followStorage();

    // The orders root folder (setting directory_path), none when not set or empty.
    std::optional<QString> ordersRoot() const { return m_ordersRoot; }
    // The folder name field as typed; stored only by saving the user data.
    QString folderName() const { return m_folderName; }
    void setFolderName(const QString &name);
    // The orders folder moved elsewhere: its new root and name.
    void takeMovedCatalog(const QString &root, const QString &catalogName);
    // "-" without a root folder, else the orders folder that new folders go into: the root followed by "/" and the
    // folder name (the default name while the field is empty).
    QString selectedPathValue() const;
    // Whether the folder selectedPathValue names exists, as the disk last answered; none before it answered, without a
    // root folder or when the disk did not answer in time.
    std::optional<bool> shownFolderExists() const { return m_shownFolderExists; }
    // Looks at the disk again for the shown folder.
    QCoro::Task<> checkShownFolder();
    std::optional<double> defaultRate() const { return m_defaultRate; }
    bool halfHourPricing() const { return m_halfHourPricing; }
    // Stores the half-hour billing at once; a failing write is ignored.
    void setHalfHourPricing(bool halfHour);

    // The figures as their amount fields show them (the stored amounts unrounded) and the user's row as loaded.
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

    std::optional<StorageHealthResult> latestStorage() const { return m_latestStorage; }
    bool isStorageRefreshRunning() const { return m_storageRefreshRunning; }
    // Asks the storage probe (forced: a new probe, else the last result when recent); a refresh while one runs does
    // nothing.
    QCoro::Task<> refreshStorageStatus(bool force = false);

    // The root folder choice: a folder from the user, the write test, then the setting. A folder named like the orders
    // folder that holds the register's client folders is taken as the orders folder itself (its parent is stored, see
    // orders_root_rules); when the register's client folders then lie outside the orders folder that new folders go
    // into, a notice says so. Ends in a notice on every failure; none reaches the caller.
    QCoro::Task<> selectDirectory();

    // Reads the root folder, the folder name, the rate and the half-hour billing; a failure reaches the caller and
    // leaves what was not read yet as it was.
    QCoro::Task<> loadSettings();
    // Reads the user's row: the company, the logo and the goal; a failure ends in a notice.
    QCoro::Task<> loadUser();

signals:
    void changed();

private:
    QCoro::Task<> writeUserRow();

    DatabaseHelper &m_database;
    std::shared_ptr<SettingsPagePlatform> m_platform;
    RootNotifier *m_root;

    std::optional<QString> m_ordersRoot;
    QString m_folderName;
    std::optional<double> m_defaultRate;
    bool m_halfHourPricing = true;
    QString m_rateText;
    QString m_goalText;
    std::optional<double> m_storedGoal;
    QString m_companyName;
    std::optional<QString> m_logoPath;
    std::optional<StorageHealthResult> m_latestStorage;
    std::optional<bool> m_shownFolderExists;
    int m_shownFolderGeneration = 0;
    bool m_storageRefreshRunning = false;
};

} // namespace quorvel::app
