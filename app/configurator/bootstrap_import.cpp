#include "app/configurator/bootstrap_import.h"

#include "app/data/db/database_helper.h"
#include "app/data/db/date_format_preferences.h"
#include "app/data/db/preference_keys.h"
#include "app/data/db/settings_keys.h"
#include "app/data/storage/order_folder_format.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "engine/prefs/preferences.h"

#include <QDebug>
#include <QDir>

#include <climits>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace quorvel::app {

namespace names = engine::channel_names;

namespace {

const QString kDefaultCatalog = QStringLiteral("Orders");

// The answers as the import reads them; each one absent unless the host gave it.
struct BootstrapAnswers {
    std::optional<QString> language;
    std::optional<QString> dateFormat;
    std::optional<QString> directoryPath;
    std::optional<QString> catalogName;
    std::optional<QString> hourlyRate;
    std::optional<QString> monthlyGoal;
    std::optional<QString> clientName;
    std::optional<QString> logoPath;
    std::optional<int> orderFormatPreset;
};

// A text answer: absent when the key is missing or null. Any other type stops the import before anything is written.
std::optional<QString> textAnswer(const QVariantMap &data, const QString &key)
{
    const QVariant value = data.value(key);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.typeId() != QMetaType::QString)
        throw std::invalid_argument(
            QStringLiteral("the answer \"%1\" is not a text (type %2)").arg(key, value.typeName()).toStdString());
    return value.toString();
}

// The naming preset: an integer as the channel carries it (32 or 64 bits). A number beyond int's range names no
// preset of its own, like every number but 1 and 2, so it reads as 0. Any other type, the text "1" included, is no
// preset at all.
std::optional<int> presetAnswer(const QVariant &value)
{
    if (value.typeId() == QMetaType::Int)
        return value.toInt();
    if (value.typeId() == QMetaType::LongLong) {
        const qlonglong number = value.toLongLong();
        return number >= INT_MIN && number <= INT_MAX ? static_cast<int>(number) : 0;
    }
    return std::nullopt;
}

BootstrapAnswers readAnswers(const QVariant &data)
{
    if (data.typeId() != QMetaType::QVariantMap)
        throw std::invalid_argument(
            QStringLiteral("the answers are not a map (type %1)").arg(data.typeName()).toStdString());
    const QVariantMap map = data.toMap();
    BootstrapAnswers answers;
    answers.language = textAnswer(map, names::kLanguageAnswer);
    answers.dateFormat = textAnswer(map, names::kDateFormatAnswer);
    answers.directoryPath = textAnswer(map, names::kDirectoryPathAnswer);
    answers.catalogName = textAnswer(map, names::kCatalogNameAnswer);
    answers.hourlyRate = textAnswer(map, names::kHourlyRateAnswer);
    answers.monthlyGoal = textAnswer(map, names::kMonthlyGoalAnswer);
    answers.clientName = textAnswer(map, names::kClientNameAnswer);
    answers.logoPath = textAnswer(map, names::kLogoPathAnswer);
    answers.orderFormatPreset = presetAnswer(map.value(names::kOrderFormatPresetAnswer));
    return answers;
}

// Amounts are written with a decimal point; answers of older set-ups may carry a decimal comma ("12,50"). A text
// with exactly one comma and no point gets a point in its place; every other text stays as it is.
QString withDecimalPoint(const QString &amount)
{
    if (amount.count(QLatin1Char(',')) != 1 || amount.contains(QLatin1Char('.')))
        return amount;
    QString text = amount;
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}

// The monthly goal as a number: blanks around the text are ignored; a text that is not one finite decimal number
// ("25 00", letters, "inf") gives 0.
double monthlyGoal(const std::optional<QString> &text)
{
    bool parsed = false;
    const double goal = withDecimalPoint(text.value_or(QString()).trimmed()).toDouble(&parsed);
    return parsed && std::isfinite(goal) ? goal : 0.0;
}

// The orders root as the settings keep it: the absolute path in its clean form. A relative path would put the
// orders tree wherever the program happens to be started, so it is not taken.
std::optional<QString> ordersRoot(const std::optional<QString> &answer)
{
    if (!answer || answer->isEmpty())
        return std::nullopt;
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(*answer));
    if (clean.startsWith(QLatin1Char(':')) || !QDir::isAbsolutePath(clean)) {
        qWarning("[BootstrapImport] The orders folder is not an absolute path; the default folder stays");
        return std::nullopt;
    }
    return clean;
}

} // namespace

BootstrapImport::BootstrapImport(engine::BinaryMessenger &messenger, DatabaseHelper &database,
                                 engine::Preferences &preferences, DateFormatPreferences &dateFormat)
    : m_messenger(messenger), m_database(database), m_preferences(preferences), m_dateFormat(dateFormat)
{
}

QCoro::Task<> BootstrapImport::consumeBootstrapData()
{
    try {
        co_await importAnswers();
    } catch (const engine::MissingPluginException &) {
        qInfo("[BootstrapImport] No host serves the configurator's answers; nothing imported");
    } catch (const std::exception &error) {
        qWarning("[BootstrapImport] The configurator's answers were not imported: %s", error.what());
    } catch (...) {
        qWarning("[BootstrapImport] The configurator's answers were not imported");
    }
}

QCoro::Task<> BootstrapImport::importAnswers()
{
    const engine::MethodChannel channel(names::kBootstrap, m_messenger);
    const QVariant noArguments;
    const QVariant data = co_await channel.invokeMethod(names::kGetBootstrapData, noArguments);
    if (!data.isValid() || data.isNull())
        co_return; // the host holds no answers
    const BootstrapAnswers answers = readAnswers(data);

    if (answers.language && !answers.language->isEmpty()) {
        m_preferences.setString(preference_keys::kSelectedLanguage, *answers.language);
        if (!co_await m_preferences.flush())
            throw std::runtime_error("the language cannot be stored in the preference file");
    }

    if (answers.dateFormat && !answers.dateFormat->isEmpty()) {
        const DateFormatOption option = DateFormatPreferences::optionFromId(answers.dateFormat);
        co_await m_dateFormat.setFormat(option);
    }

    SettingsStore &settings = m_database.settings();
    const std::optional<QString> root = ordersRoot(answers.directoryPath);
    if (root)
        co_await settings.insertOrUpdateSetting(settings_keys::kDirectoryPath, *root);

    const QString catalog = answers.catalogName.value_or(kDefaultCatalog);
    if (!catalog.isEmpty())
        co_await settings.insertOrUpdateSetting(settings_keys::kCatalogName, catalog);

    if (answers.orderFormatPreset) {
        const OrderFolderFormat format = OrderFolderFormat::forPreset(*answers.orderFormatPreset);
        co_await format.save(settings);
    }

    if (answers.hourlyRate && !answers.hourlyRate->isEmpty()) {
        const QString rate = withDecimalPoint(*answers.hourlyRate);
        co_await settings.insertOrUpdateSetting(settings_keys::kDefaultRate, rate);
    }

    // The user's company row: the first client's name, the logo and the goal; no address and no tax number yet.
    // Empty texts are never null texts: company_name holds no NULL.
    const double goal = monthlyGoal(answers.monthlyGoal);
    const QString clientName = answers.clientName.value_or(QStringLiteral(""));
    const QString logoPath = answers.logoPath.value_or(QStringLiteral(""));
    const QString none = QStringLiteral("");
    co_await settings.insertOrUpdateUser(clientName, none, none, logoPath, goal);

    if (!clientName.isEmpty())
        co_await addFirstClient(clientName, logoPath);

    co_await channel.invokeMethod(names::kClearBootstrapData, noArguments);
}

QCoro::Task<> BootstrapImport::addFirstClient(QString name, QString logoPath)
{
    // The client matters more than its folder: one that cannot be made (no orders drive, a name that is no folder
    // name) leaves the client without a folder path.
    QString folder = QStringLiteral("");
    try {
        folder = co_await m_database.files().createClientDirectory(name);
    } catch (const std::exception &) {
        qWarning("[BootstrapImport] The first client's folder was not created; the client is added without one");
    }
    // A client of this name already there (an earlier import that stopped before its end) stays as it is.
    co_await m_database.clients().insertClient(name, logoPath, folder);
}

} // namespace quorvel::app
