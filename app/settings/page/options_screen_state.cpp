#include "app/settings/page/options_screen_state.h"

#include "app/core/amount_text.h"
#include "app/core/detached_task.h"
#include "app/data/db/database_helper.h"
#include "app/data/db/date_format_preferences.h"
#include "app/data/db/preference_keys.h"
#include "app/data/db/settings_keys.h"
#include "app/data/storage/storage_health_service.h"
#include "app/data/stores/user_columns.h"
#include "app/l10n/s.h"
#include "app/platform/finder_utils.h"
#include "app/settings/backups/backup_settings.h"
#include "app/settings/basics/user_logo.h"
#include "app/settings/directory_migration/directory_migration_state.h"
#include "app/settings/folders/custom_directory_rules.h"
#include "app/settings/integrations/integration_settings.h"
#include "app/settings/page/settings_page_platform.h"
#include "app/shell/root_notifier.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/theme_notifier.h"
#include "engine/channels/binary_messenger.h"
#include "engine/prefs/preferences.h"

#include <QDebug>
#include <QLocale>
#include <QPointer>

#include <cmath>

namespace quorvel::app {

namespace {

const QString kErrorTitle = QStringLiteral("Błąd");
const QString kInfoTitle = QStringLiteral("Info");
const QString kSuccessTitle = QStringLiteral("Sukces");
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

} // namespace

const QList<std::pair<QString, QString>> &OptionsScreenState::languages()
{
    static const QList<std::pair<QString, QString>> kLanguages{
        {QStringLiteral("pl"), QStringLiteral("Polski")},   {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("es"), QStringLiteral("Español")},  {QStringLiteral("de"), QStringLiteral("Deutsch")},
        {QStringLiteral("fr"), QStringLiteral("Français")},
    };
    return kLanguages;
}

QString OptionsScreenState::dateFormatLabel(DateFormatOption option)
{
    switch (option) {
    case DateFormatOption::dmyDots:
        return QStringLiteral("DD.MM.YYYY");
    case DateFormatOption::dmySlashes:
        return QStringLiteral("DD/MM/YYYY");
    case DateFormatOption::mdySlashes:
        return QStringLiteral("MM/DD/YYYY");
    case DateFormatOption::ymdDashes:
        return QStringLiteral("YYYY-MM-DD");
    }
    return QString();
}

OptionsScreenState::OptionsScreenState(Services services, QObject *parent)
    : QObject(parent), m_database(services.database), m_dateFormats(services.dateFormats),
      m_folders(std::move(services.folders)), m_applicationVersion(std::move(services.applicationVersion)),
      m_preferences(services.preferences), m_theme(services.theme), m_root(services.root),
      m_migration(new DirectoryMigrationState(m_database, m_folders, this)),
      m_backups(new BackupSettings(m_database, m_folders, this)),
      m_integrations(new IntegrationSettings(
          IntegrationSettings::Services{m_database, m_preferences, m_folders,
                                        services.messenger ? *services.messenger : engine::BinaryMessenger::instance(),
                                        services.locateBridge ? services.locateBridge
                                                              : [] { return FinderUtils::findWindowsBridgePath(); }},
          this))
{
    connect(m_integrations, &IntegrationSettings::changed, this, &OptionsScreenState::changed);
    connect(m_backups, &BackupSettings::changed, this, &OptionsScreenState::changed);
    connect(m_migration, &DirectoryMigrationState::changed, this, &OptionsScreenState::changed);
    if (m_theme)
        connect(m_theme, &ThemeNotifier::changed, this, &OptionsScreenState::changed);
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
    runDetached(loadUser());
    runDetached(loadCustomDirectories());
    loadSelectedLanguage();
    runDetached(loadBadgeSettings());
    loadAppVersion();
    runDetached(m_backups->loadAll());
    runDetached(m_integrations->loadBridgeSettings());
    m_integrations->loadTrackedApps();
    runDetached(m_integrations->initializeStartupLaunchPreference());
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
    const std::shared_ptr<SettingsPagePlatform> folders = m_folders;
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
        m_defaultRate = rate ? amount_text::parse(*rate) : std::nullopt;
        // The stored rate unrounded: 95.5 shows as 95.5, and saved unchanged it stays 95.5.
        m_rateText = m_defaultRate ? amount_text::shown(*m_defaultRate) : QString();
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

void OptionsScreenState::showInfo(const QString &message)
{
    m_folders->showNotice(message, kInfoTitle, SnackBarType::info);
}

void OptionsScreenState::setHalfHourPricing(bool halfHour)
{
    m_halfHourPricing = halfHour;
    emit changed();
    runDetached([](SettingsStore &store, bool value) -> QCoro::Task<> {
        try {
            co_await store.insertOrUpdateSetting(settings_keys::kUseHalfHourPricing, value ? kTrue : kFalse);
        } catch (const std::exception &error) {
            qWarning() << "[OptionsScreen] Could not store the half-hour billing:" << error.what();
        }
    }(m_database.settings(), halfHour));
}

void OptionsScreenState::setRateText(const QString &text)
{
    const QString kept = keptAmount(text, m_rateText);
    if (kept == m_rateText)
        return;
    m_rateText = kept;
    emit changed();
}

void OptionsScreenState::setGoalText(const QString &text)
{
    const QString kept = keptAmount(text, m_goalText);
    if (kept == m_goalText)
        return;
    m_goalText = kept;
    emit changed();
}

bool OptionsScreenState::isSaveEnabled() const
{
    return m_ordersRoot && !m_ordersRoot->isEmpty() && !m_folderName.isEmpty() &&
           savedAmount(m_rateText, m_defaultRate) && savedAmount(m_goalText, m_storedGoal);
}

QCoro::Task<> OptionsScreenState::writeUserRow()
{
    SettingsStore &settings = m_database.settings();
    const double goal = savedAmount(m_goalText, m_storedGoal).value_or(0.0);
    const QString company = m_companyName;
    const QString logo = m_logoPath.value_or(QString());
    co_await settings.insertOrUpdateUser(company, QString(), QString(), logo, goal);
}

QCoro::Task<> OptionsScreenState::saveUserData()
{
    QPointer<OptionsScreenState> self(this);
    SettingsStore &settings = m_database.settings();
    const std::shared_ptr<SettingsPagePlatform> notices = m_folders;
    try {
        co_await settings.insertOrUpdateSetting(settings_keys::kCatalogName, m_folderName);
        if (!self)
            co_return;
        if (!m_ordersRoot || m_ordersRoot->isEmpty()) {
            showInfo(QStringLiteral("Musisz wybrać ścieżkę do katalogu przed zapisaniem danych."));
            co_return;
        }
        if (m_rateText.isEmpty()) {
            showInfo(QStringLiteral("Musisz podać stawkę godzinową."));
            co_return;
        }
        if (m_goalText.isEmpty()) {
            showInfo(QStringLiteral("Musisz podać miesięczny cel przychodów."));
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
        co_await settings.insertOrUpdateSetting(settings_keys::kUseHalfHourPricing, m_halfHourPricing ? kTrue : kFalse);
        if (!self)
            co_return;
        co_await settings.insertOrUpdateSetting(settings_keys::kDirectoryPath, m_ordersRoot.value_or(QString()));
        if (!self)
            co_return;
        notices->showNotice(QStringLiteral("Dane zapisane pomyślnie."), kSuccessTitle, SnackBarType::success);
        if (m_root)
            m_root->requestFreshHome();
    } catch (const std::exception &error) {
        notices->showNotice(QStringLiteral("Błąd podczas zapisywania danych: ") + errorText(error), kErrorTitle,
                            SnackBarType::error);
    }
}

QCoro::Task<> OptionsScreenState::pickLogoFile()
{
    QPointer<OptionsScreenState> self(this);
    const std::shared_ptr<SettingsPagePlatform> platform = m_folders;
    const std::optional<QString> picked = co_await platform->pickImageFile(QStringLiteral("Wybierz logo klienta"));
    if (!self)
        co_return;
    if (!picked) {
        showInfo(QStringLiteral("Wybór pliku został anulowany."));
        co_return;
    }
    co_await scaleImage(*picked);
}

QCoro::Task<> OptionsScreenState::scaleImage(QString path)
{
    QPointer<OptionsScreenState> self(this);
    const std::shared_ptr<SettingsPagePlatform> platform = m_folders;
    DatabaseHelper &database = m_database;
    try {
        const QString databaseFile = co_await database.getDatabasePath();
        const std::optional<QString> stored = co_await user_logo::store(path, databaseFile);
        if (!self || !stored)
            co_return;
        m_logoPath = *stored;
        emit changed();
        co_await writeUserRow();
        platform->showSnackbar(QStringLiteral("Logo zostało zoptymalizowane i zapisane pomyślnie."));
    } catch (const std::exception &error) {
        platform->showSnackbar(QStringLiteral("Błąd podczas optymalizacji logo: ") + errorText(error));
    }
}

QCoro::Task<> OptionsScreenState::loadUser()
{
    QPointer<OptionsScreenState> self(this);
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
            showError(QStringLiteral("Błąd podczas ładowania danych użytkownika: ") + errorText(error));
    }
}

void OptionsScreenState::loadSelectedLanguage()
{
    m_languageCode = m_preferences.getString(preference_keys::kSelectedLanguage).value_or(QStringLiteral("en"));
    emit changed();
}

QCoro::Task<> OptionsScreenState::setLanguage(QString code)
{
    QPointer<OptionsScreenState> self(this);
    m_languageCode = code;
    emit changed();
    engine::Preferences &preferences = m_preferences;
    RootNotifier *root = m_root;
    preferences.setString(preference_keys::kSelectedLanguage, code);
    co_await preferences.flush();
    if (self && root)
        root->requestLocale(code);
}

QCoro::Task<> OptionsScreenState::setDateFormat(DateFormatOption option)
{
    m_shownDateFormat = option;
    emit changed();
    co_await m_dateFormats.setFormat(option);
}

QCoro::Task<> OptionsScreenState::loadBadgeSettings()
{
    QPointer<OptionsScreenState> self(this);
    SettingsStore &settings = m_database.settings();
    bool show = false;
    try {
        show = co_await settings.getSettingSafe(settings_keys::kShowBadges) == kTrue;
    } catch (const std::exception &error) {
        qWarning() << "[OptionsScreen] Could not read the goal indicators:" << error.what();
    }
    if (!self)
        co_return;
    m_showBadges = show;
    emit changed();
}

void OptionsScreenState::setShowBadges(bool show)
{
    m_showBadges = show;
    emit changed();
    runDetached([](SettingsStore &store, bool value) -> QCoro::Task<> {
        try {
            co_await store.insertOrUpdateSetting(settings_keys::kShowBadges, value ? kTrue : kFalse);
        } catch (const std::exception &error) {
            qWarning() << "[OptionsScreen] Could not store the goal indicators:" << error.what();
        }
    }(m_database.settings(), show));
}

QColor OptionsScreenState::primaryColor() const
{
    return m_theme ? m_theme->primaryColor() : AppColors::primary();
}

void OptionsScreenState::setPrimaryColor(const QColor &color)
{
    if (!m_theme)
        return;
    m_theme->setPrimaryColor(color);
    emit changed();
}

} // namespace quorvel::app
