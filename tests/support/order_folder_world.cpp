#include "tests/support/order_folder_world.h"

#include "app/data/db/database_helper.h"
#include "app/data/db/table_names.h"
#include "tests/support/await.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace quorvel::tests {

namespace {
const QString kWorkFolder = QStringLiteral("Buyer_10.00-18-03-2024");

QString orNull(const std::optional<qint64> &value)
{
    return value ? QString::number(*value) : QStringLiteral("NULL");
}
} // namespace

OrderFolderWorld::OrderFolderWorld(const QString &base) : m_base(base)
{
    app::DatabaseHelper &helper = app::DatabaseHelper::instance();
    helper.resetForTests();
    helper.setDatabasePath(databaseFolder());
    await(helper.settings().insertOrUpdateSetting(QStringLiteral("directory_path"), root()));
    QDir().mkpath(catalog());
}

SqliteFile OrderFolderWorld::file() const
{
    return SqliteFile(QDir(databaseFolder()).filePath(app::tables::kFileName));
}

QString OrderFolderWorld::quoted(const std::optional<QString> &text)
{
    if (!text)
        return QStringLiteral("NULL");
    return QLatin1Char('\'') + QString(*text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

qint64 OrderFolderWorld::addClient(const QString &name) const
{
    file().exec(QStringLiteral("INSERT INTO klient (nazwa) VALUES (%1)").arg(quoted(name)));
    return file().scalar(QStringLiteral("SELECT max(id) FROM klient")).toLongLong();
}

QString OrderFolderWorld::makeOrderFolder(const QString &client, const QString &folderName) const
{
    const QString work =
        catalog() + QLatin1Char('/') + client + QLatin1Char('/') + folderName + QLatin1Char('/') + kWorkFolder;
    QDir().mkpath(work);
    return work;
}

qint64 OrderFolderWorld::addOrder(std::optional<qint64> clientId, std::optional<int> number,
                                  std::optional<QString> path, std::optional<QString> date, const QString &description,
                                  bool deleted) const
{
    file().exec(QStringLiteral("INSERT INTO zlecenie (klient_id, numer_zlecenia, sciezka_katalogu, data_zlecenia, "
                               "opis_zlecenia, nazwisko_osoby_zamawiajacej, is_deleted) VALUES (%1, %2, %3, %4, %5, "
                               "'Buyer', %6)")
                    .arg(orNull(clientId), number ? QString::number(*number) : QStringLiteral("NULL"), quoted(path),
                         quoted(date), quoted(description), deleted ? QStringLiteral("1") : QStringLiteral("0")));
    return file().scalar(QStringLiteral("SELECT max(id) FROM zlecenie")).toLongLong();
}

qint64 OrderFolderWorld::addOrderWithFolder(qint64 clientId, const QString &client, int number) const
{
    return addOrder(clientId, number, makeOrderFolder(client, client + QLatin1Char('.') + QString::number(number)));
}

QStringList OrderFolderWorld::storedPaths() const
{
    return file().rows(QStringLiteral("SELECT id, sciezka_katalogu FROM zlecenie WHERE is_deleted = 0 ORDER BY id"));
}

QStringList OrderFolderWorld::orderFolders() const
{
    QStringList folders;
    const QDir catalogDir(catalog());
    for (const QString &client : catalogDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString &folder : QDir(catalogDir.filePath(client)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            folders.append(client + QLatin1Char('/') + folder);
    folders.sort();
    return folders;
}

QStringList OrderFolderWorld::disagreements() const
{
    QStringList found;
    QSet<QString> known;
    for (const QString &row : storedPaths()) {
        const QString path = row.section(QLatin1Char('|'), 1);
        if (path == QLatin1String("NULL") || path.isEmpty())
            continue;
        if (!QFileInfo(path).isDir())
            found.append(QStringLiteral("stored path names no folder: ") + path);
        known.insert(QDir(catalog()).relativeFilePath(QFileInfo(path).absolutePath()));
    }
    for (const QString &folder : orderFolders())
        if (!known.contains(folder))
            found.append(QStringLiteral("folder no order names: ") + folder);
    return found;
}

} // namespace quorvel::tests
