#include "app/data/stores/directory_path_migration.h"

#include "app/data/db/settings_keys.h"
#include "app/data/db/settings_store.h"
#include "app/data/db/table_names.h"
#include "app/data/stores/client_columns.h"
#include "app/data/stores/order_columns.h"

#include <QRegularExpression>

#include <stdexcept>

namespace quorvel::app {

namespace {

const QChar kBackslash = u'\\';
const QChar kSlash = u'/';

bool isSeparator(QChar c)
{
    return c == kBackslash || c == kSlash;
}

// A drive letter and a colon, with at most one separator after it and nothing else.
bool isDriveRoot(const QString &path)
{
    static const QRegularExpression driveRoot(QStringLiteral("^[A-Za-z]:[\\\\/]?$"));
    return driveRoot.match(path).hasMatch();
}

QString withoutTrailingSeparators(QString path)
{
    while (!path.isEmpty() && isSeparator(path.back()))
        path.chop(1);
    return path;
}

QString withoutLeadingSeparators(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && isSeparator(text.at(start)))
        ++start;
    return text.mid(start);
}

// Adds the rewrite unless its old form is empty or already in the list.
void addCandidate(QList<PathMigrationCandidate> &candidates, const QString &oldForm, const QString &newForm)
{
    if (oldForm.isEmpty())
        return;
    for (const PathMigrationCandidate &candidate : std::as_const(candidates)) {
        if (candidate.oldPrefix == oldForm)
            return;
    }
    candidates.append({oldForm, newForm});
}

// Writes `value` under `key` in the settings table: every row of the key when there is one, a new row otherwise.
void storeSetting(engine::SqlExecutor &sql, const QString &key, const QString &value)
{
    engine::QueryOptions rowsOfKey;
    rowsOfKey.where = QStringLiteral("key = ?");
    rowsOfKey.whereArgs = QVariantList() << key;
    engine::Row row;
    row.insert(QStringLiteral("value"), value);
    if (sql.query(tables::kSettings, rowsOfKey).isEmpty()) {
        row.insert(QStringLiteral("key"), key);
        sql.insert(tables::kSettings, row);
    } else {
        sql.update(tables::kSettings, row, QStringLiteral("key = ?"), QVariantList() << key);
    }
}

// Rewrites the stored paths of one column; answers how many rows lay under the old folder.
int rewriteColumn(engine::SqlExecutor &sql, const QString &table, const QString &idColumn, const QString &pathColumn,
                  const QList<PathMigrationCandidate> &candidates)
{
    const QString select =
        QStringLiteral("SELECT %1, %2 FROM %3 WHERE %2 IS NOT NULL AND %2 != ''").arg(idColumn, pathColumn, table);
    const QString update = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(table, pathColumn, idColumn);
    int rewritten = 0;
    for (const engine::Row &row : sql.rawQuery(select)) {
        const QString stored = row.value(pathColumn).toString();
        const std::optional<QString> moved = DirectoryPathMigration::migratedPath(stored, candidates);
        if (!moved)
            continue;
        ++rewritten;
        if (*moved != stored)
            sql.rawUpdate(update, QVariantList() << *moved << row.value(idColumn));
    }
    return rewritten;
}

// The stored paths of one column (the rows the query selects, by id) that lie under the old folder, each with its
// rewritten form.
QList<MovedFolder> movedFolders(engine::SqlExecutor &sql, const QString &select,
                                const QList<PathMigrationCandidate> &candidates)
{
    QList<MovedFolder> moved;
    for (const engine::Row &row : sql.rawQuery(select)) {
        const QString stored = row.at(0).toString();
        if (const std::optional<QString> rewritten = DirectoryPathMigration::migratedPath(stored, candidates))
            moved.append({stored, *rewritten});
    }
    return moved;
}

QCoro::Task<FoldersToMove> readMovedFolders(engine::Database &db, QList<PathMigrationCandidate> candidates)
{
    return db.run([candidates = std::move(candidates)](engine::SqlExecutor &sql) {
        const QString clients = QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL AND %1 != '' ORDER BY %3")
                                    .arg(client_columns::kDirectoryPath, tables::kClient, client_columns::kId);
        const QString orders = QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL AND %1 != '' "
                                              "AND COALESCE(%3, 0) = 0 AND COALESCE(%4, 0) = 0 ORDER BY %5")
                                   .arg(order_columns::kFolderPath, tables::kOrder, order_columns::kIsDeleted,
                                        order_columns::kIsFinish, order_columns::kId);
        FoldersToMove folders;
        folders.clients = movedFolders(sql, clients, candidates);
        folders.orders = movedFolders(sql, orders, candidates);
        return folders;
    });
}

QCoro::Task<DirectoryMigrationResult> rewriteAll(engine::Database &db, QList<PathMigrationCandidate> candidates,
                                                 QString newRoot, QString newCatalogName)
{
    return db.transaction([candidates = std::move(candidates), newRoot = std::move(newRoot),
                           newCatalogName = std::move(newCatalogName)](engine::SqlExecutor &sql) {
        DirectoryMigrationResult result;
        result.orders = rewriteColumn(sql, tables::kOrder, order_columns::kId, order_columns::kFolderPath, candidates);
        result.clients =
            rewriteColumn(sql, tables::kClient, client_columns::kId, client_columns::kDirectoryPath, candidates);
        storeSetting(sql, settings_keys::kDirectoryPath, newRoot);
        storeSetting(sql, settings_keys::kCatalogName, newCatalogName);
        return result;
    });
}

} // namespace

DirectoryPathMigration::DirectoryPathMigration(DatabaseProvider database, SettingsStore &settings)
    : m_database(std::move(database)), m_settings(settings)
{
}

QString DirectoryPathMigration::trimTrailingSeparators(const QString &path)
{
    QString trimmed = path.trimmed();
    while (!trimmed.isEmpty() && isSeparator(trimmed.back()) && !isDriveRoot(trimmed))
        trimmed.chop(1);
    return trimmed;
}

QString DirectoryPathMigration::normalizeSeparators(const QString &path, QChar separator)
{
    const QString trimmed = trimTrailingSeparators(path);
    if (trimmed.isEmpty())
        return trimmed;
    const bool network = trimmed.startsWith(QStringLiteral("\\\\")) || trimmed.startsWith(QStringLiteral("//"));
    static const QRegularExpression separatorRun(QStringLiteral("[\\\\/]+"));
    QString normalized = trimmed;
    normalized.replace(separatorRun, QString(separator));
    if (network)
        normalized = QString(separator) + normalized;
    return normalized;
}

QList<PathMigrationCandidate> DirectoryPathMigration::buildPathMigrationCandidates(const QString &newPath,
                                                                                   const QString &oldPath)
{
    QList<PathMigrationCandidate> candidates;
    addCandidate(candidates, trimTrailingSeparators(oldPath), trimTrailingSeparators(newPath));
    addCandidate(candidates, normalizeSeparators(oldPath, kBackslash), normalizeSeparators(newPath, kBackslash));
    addCandidate(candidates, normalizeSeparators(oldPath, kSlash), normalizeSeparators(newPath, kSlash));
    return candidates;
}

std::optional<QString> DirectoryPathMigration::migratedPath(const QString &stored,
                                                            const QList<PathMigrationCandidate> &candidates)
{
    for (const PathMigrationCandidate &candidate : candidates) {
        const QString &old = candidate.oldPrefix;
        if (old.isEmpty() || stored.size() < old.size())
            continue;
        if (QStringView(stored).left(old.size()).compare(old, Qt::CaseInsensitive) != 0)
            continue;
        const QString rest = stored.mid(old.size());
        if (rest.isEmpty())
            return candidate.newPrefix;
        // Inside the old folder only when a separator follows it (or ends it, as a drive root's does).
        const bool oldEndsWithSeparator = isSeparator(old.back());
        if (!isSeparator(rest.front()) && !oldEndsWithSeparator)
            continue;
        const QChar separator = isSeparator(rest.front()) ? rest.front() : old.back();
        return withoutTrailingSeparators(candidate.newPrefix) + separator + withoutLeadingSeparators(rest);
    }
    return std::nullopt;
}

QCoro::Task<FoldersToMove> DirectoryPathMigration::foldersToMove(QString newPath, QString oldPath)
{
    if (oldPath == newPath)
        co_return FoldersToMove();
    const QList<PathMigrationCandidate> candidates = buildPathMigrationCandidates(newPath, oldPath);
    auto db = co_await m_database();
    co_return co_await readMovedFolders(*db, candidates);
}

QCoro::Task<DirectoryMigrationResult>
DirectoryPathMigration::migrateDirectoryPaths(QString newPath, QString newCatalogName, QString newRoot, QString oldPath)
{
    if (oldPath == newPath)
        co_return DirectoryMigrationResult();
    if (trimTrailingSeparators(newPath).isEmpty())
        throw std::invalid_argument("the new catalog folder is empty");
    const QList<PathMigrationCandidate> candidates = buildPathMigrationCandidates(newPath, oldPath);
    auto db = co_await m_database();
    const DirectoryMigrationResult result = co_await rewriteAll(*db, candidates, newRoot, newCatalogName);
    m_settings.cacheSettingValue(settings_keys::kDirectoryPath, newRoot);
    m_settings.cacheSettingValue(settings_keys::kCatalogName, newCatalogName);
    co_return result;
}

} // namespace quorvel::app
