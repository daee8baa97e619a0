#include "engine/platform/application_files.h"

#include <QStandardPaths>

namespace quorvel::engine {

QString ApplicationFiles::preferencesFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QLatin1Char('/') +
           kPreferencesFileName;
}

QString ApplicationFiles::databaseFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/') + kDatabaseFileName;
}

} // namespace quorvel::engine
