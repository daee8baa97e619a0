#include "app/configurator/configurator_answers.h"

#include "app/data/db/date_format_preferences.h"
#include "app/data/storage/file_system_error.h"
#include "app/data/storage/order_folder_format.h"
#include "app/data/storage/path_guard.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace quorvel::app {

namespace {

const QString kStep = QStringLiteral("step");
const QString kLanguage = QStringLiteral("language");
const QString kDateFormat = QStringLiteral("dateFormat");
const QString kDirectoryPath = QStringLiteral("directoryPath");
const QString kCatalogName = QStringLiteral("catalogName");
const QString kHourlyRate = QStringLiteral("hourlyRate");
const QString kMonthlyGoal = QStringLiteral("monthlyGoal");
const QString kClientName = QStringLiteral("clientName");
const QString kOrderFormatPreset = QStringLiteral("orderFormatPreset");
const QString kLogoPath = QStringLiteral("logoPath");

// The value of a key when it is present and not null; throws when it is of another type.
std::optional<QString> textOf(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.typeId() != QMetaType::QString)
        throw std::invalid_argument(("\"" + key + "\" is not a text").toStdString());
    return value.toString();
}

std::optional<int> intOf(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toInt();
    default:
        throw std::invalid_argument(("\"" + key + "\" is not a whole number").toStdString());
    }
}

void addAnswers(QVariantMap &map, const ConfiguratorAnswers &answers)
{
    map.insert(kLanguage, answers.language);
    map.insert(kDateFormat, optionId(answers.dateFormat));
    map.insert(kDirectoryPath, answers.directoryPath);
    map.insert(kCatalogName, answers.catalogName);
    map.insert(kHourlyRate, answers.hourlyRate);
    map.insert(kMonthlyGoal, answers.monthlyGoal);
    map.insert(kClientName, answers.clientName);
    map.insert(kOrderFormatPreset, answers.orderFormatPreset);
    map.insert(kLogoPath, answers.logoPath ? QVariant(*answers.logoPath) : QVariant());
}

} // namespace

QVariantMap ConfiguratorAnswers::progressMessage() const
{
    QVariantMap map;
    map.insert(kStep, step);
    addAnswers(map, *this);
    return map;
}

QVariantMap ConfiguratorAnswers::completionMessage() const
{
    QVariantMap map;
    addAnswers(map, *this);
    return map;
}

ConfiguratorAnswers ConfiguratorAnswers::fromProgress(const QVariantMap &progress)
{
    ConfiguratorAnswers answers;
    answers.step = intOf(progress, kStep).value_or(0);
    answers.language = textOf(progress, kLanguage).value_or(QStringLiteral("en"));
    answers.dateFormat = DateFormatPreferences::optionFromId(textOf(progress, kDateFormat));
    answers.directoryPath = textOf(progress, kDirectoryPath).value_or(QString());
    answers.catalogName = textOf(progress, kCatalogName).value_or(kDefaultCatalogName);
    answers.hourlyRate = textOf(progress, kHourlyRate).value_or(QString());
    answers.monthlyGoal = textOf(progress, kMonthlyGoal).value_or(QString());
    answers.clientName = textOf(progress, kClientName).value_or(QString());
    answers.orderFormatPreset = intOf(progress, kOrderFormatPreset).value_or(0);
    answers.logoPath = textOf(progress, kLogoPath);
    return answers;
}

QString catalogFolderPath(const QString &root, const QString &catalogName)
{
    const QString name = PathGuard::component(catalogName.trimmed(), QStringLiteral("catalog name"));
    return QDir::cleanPath(root.trimmed() + QLatin1Char('/') + name);
}

bool createCatalogFolder(const QString &root, const QString &catalogName)
{
    try {
        const QString folder = catalogFolderPath(root, catalogName);
        if (PathGuard::depthInside(folder, root.trimmed()) != 1)
            return false;
        if (QFileInfo(folder).isDir())
            return true;
        return QDir().mkpath(folder) && QFileInfo(folder).isDir();
    } catch (const FileSystemError &) {
        return false;
    }
}

QString previewForPreset(int preset, const QString &clientName, const QString &orderNumber, const QDateTime &now,
                         DateFormatOption dateFormat)
{
    return OrderFolderFormat::forPreset(preset).buildName(clientName, QString(), now, orderNumber, dateFormat);
}

} // namespace quorvel::app
