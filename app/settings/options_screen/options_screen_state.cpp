#include "app/settings/options_screen/options_screen_state.h"

#include "app/core/detached_task.h"
#include "app/data/db/database_helper.h"
#include "app/data/db/date_format_preferences.h"
#include "app/data/db/settings_keys.h"
#include "app/data/storage/storage_health_service.h"
#include "app/l10n/s.h"
#include "app/settings/directory_migration/directory_migration_state.h"
#include "app/settings/folders/custom_directory_rules.h"
#include "app/settings/folders/settings_folder_platform.h"

#include <QDebug>
#include <QPointer>

namespace quorvel::app {

namespace {

const QString kErrorTitle = QStringLiteral("Błąd");
const QString kTrue = QStringLiteral("true");
const QString kFalse = QStringLiteral("false");

QString errorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

// A stored text that is blank counts as not set.
std::optional<QString> nonEmpty(const std::optional<QString> &value)
{
    if (!value || value->isEmpty())
        return std::nullopt;
    return value;
}

} // namespace

OptionsScreenState::OptionsScreenState(Services services, QObject *parent)
    : QObject(parent), m_database(services.database), m_dateFormats(services.dateFormats),
      m_folders(std::move(services.folders)), m_applicationVersion(std::move(services.applicationVersion)),
      m_migration(new DirectoryMigrationState(m_database, m_folders, this))
{
    connect(m_migration, &DirectoryMigrationState::changed, this, &OptionsScreenState::changed);
    connect(m_migration, &DirectoryMigrationState::catalogMoved, this,
            [this](const QString &root, const QString &catalogName) {
                m_ordersRoot = nonEmpty(root);
                m_folderName = catalogName;
                emit changed();
            });
}

OptionsScreenState::~OptionsScreenState() = default;

void OptionsScreenState::start()
{
    m_shownDateFormat = m_dateFormats.option();
    connect(&m_dateFormats, &DateFormatPreferences::changed, this, [this] {
        m_shownDateFormat = m_dateFormats.option();
        emit changed();
    });
    runDetached(loadSettings());
    runDetached(loadCustomDirectories());
    loadAppVersion();
    connect(&m_database.storageHealth(), &StorageHealthService::statusChanged, this,
            [this](const StorageHealthResult &result) {
                m_latestStorage = result;
                emit changed();
            });
    runDetached(refreshStorageStatus());
}

void OptionsScreenState::toggleSection(Section section)
{
    bool &expanded = m_expanded[std::size_t(section)];
    expanded = !expanded;
    emit changed();
}

bool OptionsScreenState::tapHeader()
{
    ++m_headerTaps;
    if (m_headerTaps < kGameMenuTaps)
        return false;
    m_headerTaps = 0;
    return true;
}

void OptionsScreenState::setFolderName(const QString &name)
{
    if (m_folderName == name)
        return;
    m_folderName = name;
    emit changed();
}

QString OptionsScreenState::selectedPathValue() const
{
    if (!m_ordersRoot || m_ordersRoot->isEmpty())
        return QStringLiteral("-");
    if (m_folderName.isEmpty())
        return *m_ordersRoot;
    return *m_ordersRoot + QLatin1Char('/') + m_folderName;
}

QCoro::Task<> OptionsScreenState::refreshStorageStatus(bool force)
{
    if (m_storageRefreshRunning)
        co_return;
    QPointer<OptionsScreenState> self(this);
    StorageHealthService &health = m_database.storageHealth();
    m_storageRefreshRunning = true;
    emit changed();
    const StorageHealthResult result = co_await health.ensureHealthy(force);
    if (!self)
        co_return;
    m_latestStorage = result;
    m_storageRefreshRunning = false;
    emit changed();
}

QCoro::Task<> OptionsScreenState::selectDirectory()
{
    QPointer<OptionsScreenState> self(this);
    const std::shared_ptr<SettingsFolderPlatform> folders = m_folders;
    SettingsStore &settings = m_database.settings();
    try {
        const std::optional<QString> picked = co_await folders->pickDirectory(S::current().optionsselect_directory());
        if (!picked)
            co_return;
        const bool writable = co_await folders->testWriteAccess(*picked);
        if (!writable) {
            folders->showNotice(S::current().options_directory_no_write_access(), kErrorTitle, SnackBarType::error);
            co_return;
        }
        if (self) {
            m_ordersRoot = nonEmpty(*picked);
            emit changed();
        }
        co_await settings.insertOrUpdateSetting(settings_keys::kDirectoryPath, *picked);
        runDetached(folders->createBookmark(*picked));
    } catch (const std::exception &error) {
        folders->showNotice(QStringLiteral("Błąd podczas wybierania ścieżki: ") + errorText(error), kErrorTitle,
                            SnackBarType::error);
    }
}

void OptionsScreenState::setOpenFolderAfterOrderCreation(bool open)
{
    m_openFolderAfterOrderCreation = open;
    emit changed();
    runDetached(m_database.settings().insertOrUpdateSetting(settings_keys::kOpenFolderAfterOrderCreation,
                                                            open ? kTrue : kFalse));
}

void OptionsScreenState::setCopyConfirmationText(bool copy)
{
    m_copyConfirmationText = copy;
    emit changed();
    runDetached(
        m_database.settings().insertOrUpdateSetting(settings_keys::kCopyOrderConfirmationText, copy ? kTrue : kFalse));
}

OptionsScreenState::AddResult OptionsScreenState::addDirectory(const QString &name)
{
    if (m_customDirectories.size() >= custom_directory_rules::kMaxEntries)
        return AddResult::limit;
    if (name.trimmed().isEmpty())
        return AddResult::unchanged;
    const QString clean = custom_directory_rules::sanitizeDirectoryName(name);
    if (clean.isEmpty())
        return AddResult::refused;
    if (m_customDirectories.contains(clean))
        return AddResult::unchanged;
    m_customDirectories.append(clean);
    emit changed();
    saveCustomDirectories();
    return AddResult::added;
}

void OptionsScreenState::removeDirectory(const QString &name)
{
    if (!m_customDirectories.removeOne(name))
        return;
    emit changed();
    saveCustomDirectories();
}

void OptionsScreenState::saveCustomDirectories()
{
    // Each write is one transaction, run in the order asked: the last list asked for is the one stored.
    const QString value = custom_directory_rules::join(m_customDirectories);
    SettingsStore &settings = m_database.settings();
    runDetached([](SettingsStore &store, QString stored) -> QCoro::Task<> {
        try {
            co_await store.insertOrUpdateSetting(settings_keys::kCustomDirectories, stored);
        } catch (const std::exception &error) {
            qWarning() << "[OptionsScreen] Could not store the subfolders:" << error.what();
        }
    }(settings, value));
}

QCoro::Task<> OptionsScreenState::loadSettings()
{
    QPointer<OptionsScreenState> self(this);
    SettingsStore &settings = m_database.settings();
    try {
        // A register that never stored a value has no row for it: that is "not set", not a failure.
        const std::optional<QString> root = co_await settings.getSettingSafe(settings_keys::kDirectoryPath);
        if (!self)
            co_return;
        m_ordersRoot = nonEmpty(root);
        const std::optional<QString> catalog = co_await settings.getSettingSafe(settings_keys::kCatalogName);
        if (!self)
            co_return;
        m_folderName = catalog.value_or(QString());
        const std::optional<QString> rate = co_await settings.getSettingSafe(settings_keys::kDefaultRate);
        if (!self)
            co_return;
        bool isNumber = false;
        const double parsed = rate ? rate->toDouble(&isNumber) : 0.0;
        m_defaultRate = isNumber ? std::optional<double>(parsed) : std::nullopt;
        const bool halfHour = co_await settings.getUseHalfHourPricing();
        const std::optional<QString> openFolder =
            co_await settings.getSettingSafe(settings_keys::kOpenFolderAfterOrderCreation);
        const std::optional<QString> copyText =
            co_await settings.getSettingSafe(settings_keys::kCopyOrderConfirmationText);
        if (!self)
            co_return;
        m_halfHourPricing = halfHour;
        m_openFolderAfterOrderCreation = !openFolder || *openFolder == kTrue;
        m_copyConfirmationText = copyText == kTrue;
        emit changed();
        co_await refreshStorageStatus();
    } catch (const std::exception &error) {
        if (self)
            showError(QStringLiteral("Błąd podczas ładowania ustawień: ") + errorText(error));
    }
}

QCoro::Task<> OptionsScreenState::loadCustomDirectories()
{
    QPointer<OptionsScreenState> self(this);
    SettingsStore &settings = m_database.settings();
    try {
        const std::optional<QString> stored = co_await settings.getSettingSafe(settings_keys::kCustomDirectories);
        if (!self || !stored)
            co_return;
        m_customDirectories = custom_directory_rules::parse(stored);
        emit changed();
    } catch (const std::exception &error) {
        qWarning() << "[OptionsScreen] Could not load the subfolders:" << error.what();
    }
}

void OptionsScreenState::loadAppVersion()
{
    const QString version = m_applicationVersion ? m_applicationVersion() : QString();
    if (version.isEmpty()) {
        qDebug().noquote() << "Failed to load app version: no version number";
        return;
    }
    m_versionText = QStringLiteral("v") + version;
    emit changed();
}

void OptionsScreenState::showError(const QString &message)
{
    m_folders->showNotice(message, kErrorTitle, SnackBarType::error);
}

} // namespace quorvel::app
