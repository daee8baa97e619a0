#include "app/settings/basics/basics_settings.h"

#include "app/core/amount_text.h"
#include "app/core/detached_task.h"
#include "app/data/db/database_helper.h"
#include "app/data/db/settings_keys.h"
#include "app/data/storage/storage_health_service.h"
#include "app/data/stores/user_columns.h"
#include "app/l10n/s.h"
#include "app/settings/basics/user_logo.h"
#include "app/settings/page/settings_page_platform.h"
#include "app/settings/stored_setting.h"
#include "app/shell/root_notifier.h"

#include <QLocale>
#include <QPointer>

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
            });
}

void BasicsSettings::setFolderName(const QString &name)
{
    if (m_folderName == name)
        return;
    m_folderName = name;
    emit changed();
}

void BasicsSettings::takeMovedCatalog(const QString &root, const QString &catalogName)
{
    m_ordersRoot = nonEmpty(root);
    m_folderName = catalogName;
    emit changed();
}

QString BasicsSettings::selectedPathValue() const
{
    if (!m_ordersRoot || m_ordersRoot->isEmpty())
        return QStringLiteral("-");
    if (m_folderName.isEmpty())
        return *m_ordersRoot;
    return *m_ordersRoot + QLatin1Char('/') + m_folderName;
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
    try {
        const std::optional<QString> picked = co_await folders->pickDirectory(S::current().optionsselect_directory());
        if (!picked)
            co_return;
        const bool writable = co_await folders->testWriteAccess(*picked);
        if (!writable) {
            folders->showError(S::current().options_directory_no_write_access());
            co_return;
        }
        if (self) {
            m_ordersRoot = nonEmpty(*picked);
            emit changed();
        }
        co_await settings.insertOrUpdateSetting(settings_keys::kDirectoryPath, *picked);
        runDetached(folders->createBookmark(*picked));
    } catch (const std::exception &error) {
        folders->showError(QStringLiteral("Błąd podczas wybierania ścieżki: ") + errorText(error));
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
            m_platform->showInfo(QStringLiteral("Musisz wybrać ścieżkę do katalogu przed zapisaniem danych."));
            co_return;
        }
        if (m_rateText.isEmpty()) {
            m_platform->showInfo(QStringLiteral("Musisz podać stawkę godzinową."));
            co_return;
        }
        if (m_goalText.isEmpty()) {
            m_platform->showInfo(QStringLiteral("Musisz podać miesięczny cel przychodów."));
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
        notices->showSuccess(QStringLiteral("Dane zapisane pomyślnie."));
        if (m_root)
            m_root->requestFreshHome();
    } catch (const std::exception &error) {
        notices->showError(QStringLiteral("Błąd podczas zapisywania danych: ") + errorText(error));
    }
}

QCoro::Task<> BasicsSettings::pickLogoFile()
{
    QPointer<BasicsSettings> self(this);
    const std::shared_ptr<SettingsPagePlatform> platform = m_platform;
    const std::optional<QString> picked = co_await platform->pickImageFile(QStringLiteral("Wybierz logo klienta"));
    if (!self)
        co_return;
    if (!picked) {
        m_platform->showInfo(QStringLiteral("Wybór pliku został anulowany."));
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
            m_platform->showError(QStringLiteral("Błąd podczas ładowania danych użytkownika: ") + errorText(error));
    }
}

} // namespace quorvel::app
