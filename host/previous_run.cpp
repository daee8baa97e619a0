#include "host/previous_run.h"

#include "engine/db/database_error.h"
#include "engine/db/sql_executor.h"
#include "engine/platform/application_files.h"
#include "engine/prefs/preferences.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QUrl>

namespace quorvel::host {

namespace {

using engine::ApplicationFiles;

const QString kConnectionName = QStringLiteral("quorvel-previous-run");

bool hasUserRow(const QString &databasePath)
{
    bool found = false;
    {
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnectionName);
        // "immutable": SQLite reads the file as it is, taking no lock and leaving no journal beside it.
        QUrl uri = QUrl::fromLocalFile(QFileInfo(databasePath).absoluteFilePath());
        uri.setQuery(QStringLiteral("immutable=1"));
        connection.setDatabaseName(uri.toString(QUrl::FullyEncoded));
        connection.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        if (connection.open()) {
            try {
                engine::SqlExecutor sql(connection);
                engine::QueryOptions firstRow;
                firstRow.limit = 1;
                found = sql.tableExists(ApplicationFiles::kUserTable) &&
                        !sql.query(ApplicationFiles::kUserTable, firstRow).isEmpty();
            } catch (const engine::DatabaseError &) {
                found = false; // not a database of ours, or not readable: no sign of an earlier run
            }
            connection.close();
        }
    }
    QSqlDatabase::removeDatabase(kConnectionName);
    return found;
}

} // namespace

PreviousRun::Files PreviousRun::applicationFiles()
{
    return {ApplicationFiles::preferencesFilePath(), ApplicationFiles::databaseFilePath()};
}

bool PreviousRun::found(const Files &files)
{
    if (!QFileInfo(files.database).isFile())
        return false;
    if (engine::Preferences::readBool(files.preferences, ApplicationFiles::kHasRunBeforeKey).value_or(false))
        return true;
    return hasUserRow(files.database);
}

} // namespace quorvel::host
