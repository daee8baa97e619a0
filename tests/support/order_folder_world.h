#pragma once

#include "tests/support/sqlite_file.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::tests {

// An orders register with its folders on disk, for the folder-renaming tests: the application's DatabaseHelper
// points at base/db, the orders root is base/root (setting directory_path), the catalog base/root/Orders. Rows are
// written straight into the file, folders straight onto the disk.
class OrderFolderWorld {
public:
    // Starts afresh under base (made when missing): a new database, the settings, the catalog folder.
    explicit OrderFolderWorld(const QString &base);

    QString base() const { return m_base; }
    QString root() const { return m_base + QStringLiteral("/root"); }
    QString catalog() const { return root() + QStringLiteral("/Orders"); }
    QString databaseFolder() const { return m_base + QStringLiteral("/db"); }
    SqliteFile file() const;

    // A client row; its folder is made with the first order folder.
    qint64 addClient(const QString &name) const;
    // The order folder catalog/client/folderName with the work folder "Buyer_10.00-18-03-2024" in it; the work
    // folder's path.
    QString makeOrderFolder(const QString &client, const QString &folderName) const;
    // An order row; NULL for each value not given.
    qint64 addOrder(std::optional<qint64> clientId, std::optional<int> number, std::optional<QString> path,
                    std::optional<QString> date = QStringLiteral("2024-03-18T10:00:00"),
                    const QString &description = QString(), bool deleted = false) const;
    // The folder and the row of an order named as the default rule names it (client.number).
    qint64 addOrderWithFolder(qint64 clientId, const QString &client, int number) const;

    // The stored work folder of every order that is not deleted: "id|path".
    QStringList storedPaths() const;
    // The folders directly inside each client folder of the catalog: "client/folder", sorted.
    QStringList orderFolders() const;
    // What breaks the rule that the database and the disk agree: a stored path (of an order that is not deleted)
    // naming no folder, or a folder in a client folder that no order's stored path lies in.
    QStringList disagreements() const;

    static QString quoted(const std::optional<QString> &text);

private:
    QString m_base;
};

} // namespace quorvel::tests
