#include "app/settings/basics/basics_settings.h"

#include "app/core/amount_text.h"
#include "app/core/detached_task.h"
#include "app/core/disk_work.h"
#include "app/core/unicode_text.h"
#include "app/data/db/database_helper.h"
#include "app/data/db/settings_keys.h"
#include "app/data/storage/file_manager.h"
#include "app/data/storage/path_guard.h"
#include "app/data/storage/storage_health_service.h"
#include "app/data/stores/client_columns.h"
#include "app/data/stores/client_store.h"
#include "app/data/stores/user_columns.h"
#include "app/l10n/s.h"
#include "app/settings/basics/orders_root_rules.h"
#include "app/settings/basics/user_logo.h"
#include "app/settings/directory_migration/directory_migration_rules.h"
#include "app/settings/page/settings_page_platform.h"
#include "app/settings/stored_setting.h"
#include "app/shell/root_notifier.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QtConcurrentRun>

#include <cmath>

namespace quorvel::app {

namespace {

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

// The largest amount a field takes: below it, an amount with cents is stored and read back with the same cents.
constexpr double kLargestAmount = 10'000'000'000'000.0;

// What an amount field keeps of an edited text (the field's own rule); an edit it refuses leaves `current`.
QString keptAmount(const QString &text, const QString &current)
{
    return amount_text::kept(text).value_or(current);
}

// The amount a field's text stands for (the stored one while the text shows it unchanged), when it is one a save
// takes.
std::optional<double> savedAmount(const QString &text, std::optional<double> stored)
{
    const std::optional<double> amount = amount_text::value(text, stored);
    if (!amount || *amount < 0 || *amount > kLargestAmount)
        return std::nullopt;
    return amount;
}

// A stored amount as a setting's text keeps it: with a decimal point and as many digits as read back the same
// number (fifteen significant digits would round a large amount with cents).
QString settingText(double amount)
{
    return QString::number(amount, 'f', QLocale::FloatingPointShortest);
}

// A stored amount of a row; none when it is NULL or no number.
std::optional<double> storedAmount(const QVariant &value)
{
    bool ok = false;
    const double amount = value.toDouble(&ok);
    return ok && !value.isNull() && std::isfinite(amount) ? std::optional(amount) : std::nullopt;
}

// How long the picked folder may take to be looked at.
constexpr std::chrono::milliseconds kDiskLimit = StorageHealthService::kProbeTimeout;

// The register's client folders: the folders stored with the clients, and the names a client's folder is made
// under.
struct ClientFolders {
    QStringList stored;
    QStringList names;
};

ClientFolders clientFoldersOf(const engine::Rows &clients)
{
    ClientFolders folders;
    for (const engine::Row &client : clients) {
        const QString stored = client.value(client_columns::kDirectoryPath).toString();
        if (!stored.isEmpty()) {
            folders.stored.append(stored);
            folders.names.append(directory_migration_rules::lastComponent(stored));
        }
        if (PathGuard::makesFolderName(client.value(client_columns::kName).toString()))
            folders.names.append(PathGuard::component(client.value(client_columns::kName).toString(), QString()));
    }
    folders.names.removeDuplicates();
    folders.names.removeAll(QString());
    return folders;
}

// What a pick of the orders folder comes to: the root to store, the orders folder that new folders go into then, and
// the client folders that would stay out of it (how many, and where the first one lies).
struct PickedRoot {
    QString root;
    QString catalog;
    int clientsElsewhere = 0;
    QString elsewhere;
};

bool holdsAnyOf(const QString &folder, const QStringList &names)
{
    for (const QString &name : names)
        if (QFileInfo(folder + QLatin1Char('/') + name).isDir())
            return true;
    return false;
}

PickedRoot rootOfPick(const QString &picked, const QString &catalogName, const ClientFolders &clients)
{
    const QString folder = QDir::cleanPath(directory_migration_rules::trimTrailingSeparators(picked));
    const orders_root_rules::PickedFolder look{folder, holdsAnyOf(folder, clients.names),
                                               holdsAnyOf(folder + QLatin1Char('/') + catalogName, clients.names)};
    PickedRoot result;
    result.root = orders_root_rules::ordersRoot(look, catalogName);
    result.catalog = FileManager::catalogFolderOf(result.root, catalogName);
    for (const QString &stored : clients.stored) {
        if (!QFileInfo(stored).isDir() || PathGuard::isInside(stored, result.catalog))
            continue;
        if (result.clientsElsewhere++ == 0)
            result.elsewhere = directory_migration_rules::parentFolder(stored);
    }
    return result;
}

// Handed to the pool outside any coroutine body (GCC 12 may destroy a lambda's captures inside one twice).
QFuture<PickedRoot> rootOfPickLater(const QString &picked, const QString &catalogName, const ClientFolders &clients)
{
    return QtConcurrent::run(diskWorkPool(),
                             [picked, catalogName, clients] { return rootOfPick(picked, catalogName, clients); });
}

QFuture<bool> isFolderLater(const QString &path)
{
    return QtConcurrent::run(diskWorkPool(), [path] { return QFileInfo(path).isDir(); });
}

} // namespace

BasicsSettings::BasicsSettings(DatabaseHelper &database, std::shared_ptr<SettingsPagePlatform> platform,
                               RootNotifier *root, QObject *parent)
    : QObject(parent), m_database(database), m_platform(std::move(platform)), m_root(root)
{
}

void BasicsSettings::followStorage()
{
    connect(&m_database.storageHealth(), &StorageHealthService::statusChanged, this,
            [this](const StorageHealthResult &result) {
                m_latestStorage = result;
                emit changed();
                // A probe makes the orders folder when it is missing.
                runDetached(checkShownFolder());
            });
}

void BasicsSettings::setFolderName(const QString &name)
{
    if (m_folderName == name)
        return;
    m_folderName = name;
    emit changed();
    runDetached(checkShownFolder());
}

void BasicsSettings::takeMovedCatalog(const QString &root, const QString &catalogName)
{
    m_ordersRoot = nonEmpty(root);
    m_folderName = catalogName;
    emit changed();
    runDetached(checkShownFolder());
}

QString BasicsSettings::selectedPathValue() const
{
    if (!m_ordersRoot || m_ordersRoot->isEmpty())
        return QStringLiteral("-");
    // New folders go into the root joined with the name, the default name while none is given.
    return *m_ordersRoot + QLatin1Char('/') +
           (m_folderName.isEmpty() ? FileManager::kDefaultCatalogName : m_folderName);
}

QCoro::Task<> BasicsSettings::checkShownFolder()
{
    QPointer<BasicsSettings> self(this);
    const int generation = ++m_shownFolderGeneration;
    if (!m_ordersRoot || m_ordersRoot->isEmpty()) {
        m_shownFolderExists.reset();
        emit changed();
        co_return;
    }
    const std::optional<bool> exists = co_await awaitWithin(isFolderLater(selectedPathValue()), kDiskLimit);
    // Only the newest look counts: the root or the name may have changed while the disk answered.
    if (!self || generation != m_shownFolderGeneration)
        co_return;
    if (m_shownFolderExists == exists)
        co_return;
    m_shownFolderExists = exists;
    emit changed();
}

QCoro::Task<> BasicsSettings::refreshStorageStatus(bool force)
{
    if (m_storageRefreshRunning)
        co_return;
    QPointer<BasicsSettings> self(this);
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

QCoro::Task<> BasicsSettings::selectDirectory()
{
    QPointer<BasicsSettings> self(this);
    const std::shared_ptr<SettingsPagePlatform> folders = m_platform;
    SettingsStore &settings = m_database.settings();
    ClientStore &clients = m_database.clients();
    try {
        const std::optional<QString> picked = co_await folders->pickDirectory(S::current().optionsselect_directory());
        if (!picked)
            co_return;
        const bool writable = co_await folders->testWriteAccess(*picked);
        if (!writable) {
            folders->showError(S::current().options_directory_no_write_access());
            co_return;
        }
        // The orders folder the pick is measured against: the stored name (the one folders are made under now).
        const std::optional<QString> storedName = co_await settings.getSettingSafe(settings_keys::kCatalogName);
        const QString catalogName =
            storedName && !storedName->isEmpty() ? *storedName : FileManager::kDefaultCatalogName;
        const ClientFolders clientFolders = clientFoldersOf(co_await clients.getAllClients());
        const std::optional<PickedRoot> choice =
            co_await awaitWithin(rootOfPickLater(*picked, catalogName, clientFolders), kDiskLimit);
        if (!choice) {
            // The picked path opens the sentence: isolated, as every name from outside, it cannot turn the words.
            folders->showError(S::current().options_directory_not_answering(UnicodeText::shownIsolated(*picked)));
            co_return;
        }
        if (self) {
            m_ordersRoot = nonEmpty(choice->root);
            emit changed();
        }
        co_await settings.insertOrUpdateSetting(settings_keys::kDirectoryPath, choice->root);
        runDetached(folders->createBookmark(choice->root));
        // New order folders would go apart from the folders the clients have: the user hears of it.
        if (choice->clientsElsewhere > 0)
            folders->showInfo(S::current().options_directory_clients_elsewhere(
                UnicodeText::shownIsolated(choice->catalog), UnicodeText::shownIsolated(choice->elsewhere)));
        if (self)
            runDetached(self->checkShownFolder());
    } catch (const std::exception &error) {
        folders->showError(S::current().options_directory_select_error(errorText(error)));
    }
}

QCoro::Task<> BasicsSettings::loadSettings()
{
    QPointer<BasicsSettings> self(this);
    SettingsStore &settings = m_database.settings();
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
    m_defaultRate = rate ? amount_text::parse(*rate) : std::nullopt;
    // The stored rate unrounded: 95.5 shows as 95.5, and saved unchanged it stays 95.5.
    m_rateText = m_defaultRate ? amount_text::shown(*m_defaultRate) : QString();
    const bool halfHour = co_await settings.getUseHalfHourPricing();
    if (!self)
        co_return;
    m_halfHourPricing = halfHour;
    emit changed();
    runDetached(checkShownFolder());
}

void BasicsSettings::setHalfHourPricing(bool halfHour)
{
    m_halfHourPricing = halfHour;
    emit changed();
    stored_setting::storeSwitch(m_database.settings(), settings_keys::kUseHalfHourPricing, halfHour,
                                "the half-hour billing");
}

void BasicsSettings::setRateText(const QString &text)
{
    const QString kept = keptAmount(text, m_rateText);
    if (kept == m_rateText)
        return;
    m_rateText = kept;
    emit changed();
}

void BasicsSettings::setGoalText(const QString &text)
{
    const QString kept = keptAmount(text, m_goalText);
    if (kept == m_goalText)
        return;
    m_goalText = kept;
    emit changed();
}

bool BasicsSettings::isSaveEnabled() const
{
    return m_ordersRoot && !m_ordersRoot->isEmpty() && !m_folderName.isEmpty() &&
           savedAmount(m_rateText, m_defaultRate) && savedAmount(m_goalText, m_storedGoal);
}

QCoro::Task<> BasicsSettings::writeUserRow()
{
    SettingsStore &settings = m_database.settings();
    const double goal = savedAmount(m_goalText, m_storedGoal).value_or(0.0);
    const QString company = m_companyName;
    const QString logo = m_logoPath.value_or(QString());
    co_await settings.insertOrUpdateUser(company, QString(), QString(), logo, goal);
}

QCoro::Task<> BasicsSettings::saveUserData()
{
    QPointer<BasicsSettings> self(this);
    SettingsStore &settings = m_database.settings();
    const std::shared_ptr<SettingsPagePlatform> notices = m_platform;
    try {
        co_await settings.insertOrUpdateSetting(settings_keys::kCatalogName, m_folderName);
        if (!self)
            co_return;
        if (!m_ordersRoot || m_ordersRoot->isEmpty()) {
            m_platform->showInfo(S::current().options_basics_root_required());
            co_return;
        }
        if (m_rateText.isEmpty()) {
            m_platform->showInfo(S::current().options_basics_rate_required());
            co_return;
        }
        if (m_goalText.isEmpty()) {
            m_platform->showInfo(S::current().options_basics_goal_required());
            co_return;
        }
        co_await writeUserRow();
        if (!self)
            co_return;
        // Read at each step, as the fields stand then.
        co_await settings.insertOrUpdateSetting(settings_keys::kCatalogName, m_folderName);
        if (!self)
            co_return;
        if (const std::optional<double> rate = savedAmount(m_rateText, m_defaultRate))
            co_await settings.insertOrUpdateSetting(settings_keys::kDefaultRate, settingText(*rate));
        if (!self)
            co_return;
        co_await settings.insertOrUpdateSetting(settings_keys::kUseHalfHourPricing,
                                                stored_setting::switchText(m_halfHourPricing));
        if (!self)
            co_return;
        co_await settings.insertOrUpdateSetting(settings_keys::kDirectoryPath, m_ordersRoot.value_or(QString()));
        if (!self)
            co_return;
        notices->showSuccess(S::current().options_basics_saved());
        if (m_root)
            m_root->requestFreshHome();
    } catch (const std::exception &error) {
        notices->showError(S::current().options_basics_save_error(errorText(error)));
    }
}

QCoro::Task<> BasicsSettings::pickLogoFile()
{
    QPointer<BasicsSettings> self(this);
    const std::shared_ptr<SettingsPagePlatform> platform = m_platform;
    const std::optional<QString> picked = co_await platform->pickImageFile(S::current().options_logo_picker_title());
    if (!self)
        co_return;
    if (!picked) {
        m_platform->showInfo(S::current().options_logo_pick_cancelled());
        co_return;
    }
    co_await scaleImage(*picked);
}

QCoro::Task<> BasicsSettings::scaleImage(QString path)
{
    QPointer<BasicsSettings> self(this);
    const std::shared_ptr<SettingsPagePlatform> platform = m_platform;
    DatabaseHelper &database = m_database;
    try {
        const QString databaseFile = co_await database.getDatabasePath();
        const user_logo::Stored stored = co_await user_logo::store(path, databaseFile);
        if (!self)
            co_return;
        // A file that gives no logo is refused in the words the reference board uses for it.
        const S s = S::current();
        const QString fileName = QFileInfo(path).fileName();
        switch (stored.refusal) {
        case user_logo::Refusal::notAPicture:
            platform->showError(s.reference_board_invalid_file_message(UnicodeText::shownIsolated(fileName)));
            co_return;
        case user_logo::Refusal::tooLarge:
            platform->showError(s.reference_board_too_large_message(UnicodeText::shownIsolated(fileName)));
            co_return;
        case user_logo::Refusal::none:
            break;
        }
        m_logoPath = stored.path;
        emit changed();
        co_await writeUserRow();
        platform->showSnackbar(s.options_logo_saved());
    } catch (const std::exception &error) {
        platform->showSnackbar(S::current().options_logo_error(errorText(error)));
    }
}

QCoro::Task<> BasicsSettings::loadUser()
{
    QPointer<BasicsSettings> self(this);
    SettingsStore &settings = m_database.settings();
    try {
        const std::optional<engine::Row> user = co_await settings.getUser();
        if (!self || !user)
            co_return;
        m_companyName = user->value(user_columns::kCompanyName).toString();
        const QVariant logo = user->value(user_columns::kLogoPath);
        m_logoPath = logo.isNull() || logo.toString().isEmpty() ? std::nullopt : std::optional(logo.toString());
        m_storedGoal = storedAmount(user->value(user_columns::kMonthlyRevenueGoal));
        m_goalText = amount_text::shown(m_storedGoal.value_or(0.0));
        emit changed();
    } catch (const std::exception &error) {
        if (self)
            m_platform->showError(S::current().options_user_load_error(errorText(error)));
    }
}

} // namespace quorvel::app
